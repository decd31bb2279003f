// A list panel over a display table of 1 000 users: the grid shows the table's rows in its order,
// and a sort from the titles re-orders them while the selected users stay selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/essais/TableAffUtilisateursEssai.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

TEST(GrilleTableAff, ASortFromTheTitlesKeepsTheSelectedUsers) {
  TRessourcesDessinEssai ressources;
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(10, 10, 600, 400);
  TKBSkinListe* panneau = CreerSkinListe<TKBSkinListe>(forme.get());
  panneau->SetParent(forme.get());
  panneau->SetBounds(0, 0, 500, 300);
  TKerbelListe& l = panneau->Liste();

  constexpr uint32_t kUtilisateurs = 1000;
  const char16_t* noms[] = {u"Martin", u"Bernard", u"Thomas", u"Petit", u"Robert", u"Richard", u"Durand", u"Dubois"};
  TTableAffUtilisateursEssai table(false);
  // One row more than the users, 1001 in all: the row counted in the grid is one ahead of the
  // table's, which starts at 0.
  l.SetDimensions(1, static_cast<int32_t>(kUtilisateurs) + 1, false);
  auto nom = CreerColonne<TInfoColonneTexteEssai>(u"Nom", 110);
  auto prenom = CreerColonne<TInfoColonneTexteEssai>(u"Prenom", 110);
  TInfoColonneTexteEssai* colonneNom = nom.get();
  TInfoColonneTexteEssai* colonnePrenom = prenom.get();
  for (uint32_t u = 1; u <= kUtilisateurs; ++u) {
    // 7 and 8 have no common factor, so the names come round in a cycle of eight users: user 1
    // gets index 7, Dubois, and user 2 gets index 6, Durand. Each name goes to 125 users, so a
    // sort by name meets many equal keys.
    const uint32_t article = table.Ajouter(u, noms[u * 7 % 8], u"p" + IntToStr(u));
    colonneNom->DefinirTexte(article, noms[u * 7 % 8]);
    colonnePrenom->DefinirTexte(article, u"p" + IntToStr(u));
  }
  l.AjouterColonne(std::move(nom));
  l.AjouterColonne(std::move(prenom));
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(table.Table().Interfaceur().get()));
  table.Actualiser();
  EXPECT_EQ(l.InterfaceurListe()->GetIndexAffichage()->NombreLignes(), static_cast<int32_t>(kUtilisateurs));
  EXPECT_EQ(table.NumeroArticleDeLigne(0), table.Table().ArticleAuRang(1));

  panneau->SurTrierColonnes = [&](TKBCustomSkinListe& APanneau, const TKBCustomSkinListe::TypeTrisChanges&) {
    // Columns are numbered from 1 in the grid and from 0 in the table: the name column, 1, becomes
    // 0.
    table.SetColonnesTri({APanneau.GetCurseurTri(1).NumeroColonne() - 1}, true);
  };
  panneau->SetNombreTris(1);
  l.SetLignesSelectionnees({2, 3, 4});
  // The selection holds grid rows, which stand for other users after a sort. Turning them into
  // article numbers, sorted, lets the same users compare equal wherever their rows went.
  const auto articlesSelectionnes = [&] {
    std::vector<uint32_t> articles;
    for (const uint32_t ligne : l.Selection().Elements())
      articles.push_back(table.NumeroArticleDeLigne(static_cast<int32_t>(ligne) - 1));
    std::sort(articles.begin(), articles.end());
    return articles;
  };
  const std::vector<uint32_t> avant = articlesSelectionnes();
  // Stops here if the selection is not complete, as two empty lists would compare equal below.
  ASSERT_EQ(avant.size(), 3u);

  panneau->AppliquerTri(panneau->GetCurseurTri(1), 1, 1);
  EXPECT_EQ(table.Table().Contenu(table.NumeroArticleDeLigne(0))->Nom, u"Bernard");
  EXPECT_EQ(articlesSelectionnes(), avant);
  panneau->AppliquerTri(panneau->GetCurseurTri(1), 1, -1);
  EXPECT_EQ(table.Table().Contenu(table.NumeroArticleDeLigne(0))->Nom, u"Thomas");
  EXPECT_EQ(articlesSelectionnes(), avant);

  // Locals die in reverse order, so the table would go before the form. The grid drops the table's
  // interface and the panel, whose sort handler refers to the table, is deleted while both still
  // exist.
  l.SetInterfaceurListe(nullptr);
  delete panneau;
}

}  // namespace
}  // namespace orv
