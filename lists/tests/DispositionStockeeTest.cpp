// A users list's column layout as the display-settings extension stores it (ranks, shown flags,
// widths at the screen's resolution, the one sorted column), read back by a list panel: the stored
// order, widths and sort, and the panel's own save read back through the same store.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/PUSerialisationColonnes.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/pictograms/DeclarerPictogrammes.h"

namespace orv {
namespace {

TEST(DispositionStockee, AUsersLayoutOfTheDisplaySettingsReadsInAListPanel) {
  TRessourcesDessinEssai ressources;
  auto forme = std::make_unique<TForm>(nullptr);
  TKBSkinListe* panneau = CreerSkinListe<TKBSkinListe>(forme.get());
  panneau->SetParent(forme.get());
  panneau->SetBounds(0, 0, 800, 300);
  panneau->SetDpiControle(120);
  TKerbelListe& l = panneau->Liste();
  l.SetDimensions(1, 4, false);
  // The 25 columns of the users list and the columns of two families of users.
  std::vector<String> cles;
  for (int32_t c = 0; c < 25; ++c) cles.push_back(Format(u"ColUtilisateur%d", {c}));
  cles.push_back(u"ColUtilisateurFamille/12");
  cles.push_back(u"ColUtilisateurFamille/14");
  for (const String& cle : cles) l.AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(cle, 40));
  TListOptions options = l.Options();
  options.Inclure(goColSizing);
  l.SetOptions(options);
  auto modele = Creer<TInterfaceurListeEssai>(true, 3, nullptr);
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));

  // As the extension fills it from its file at 120 DPI: the columns in reverse order, the family 14
  // hidden, widths of 50 + the column's index, the family 12 sorted and the others marked 0.
  auto disposition = CreerPossede<TPUSerialisationColonnes>(u"ListeUtilisateurs");
  TImplPersistanceColonnes& c = disposition->Colonnes();
  c.SetDPIMemorise(120);
  for (size_t i = 0; i < cles.size(); ++i) {
    c.SetRang(cles[i], static_cast<int32_t>(cles.size() - i));
    c.SetVisible(cles[i], cles[i] != u"ColUtilisateurFamille/14");
    c.SetLargeur(cles[i], 50 + static_cast<int32_t>(i), 120);
    c.SetTri(cles[i], cles[i] == u"ColUtilisateurFamille/12" ? 1 : 0);
  }
  ASSERT_TRUE(panneau->ChargerColonnes(*disposition->Persistance(), 1 | 2 | 4 | 32));
  std::vector<String> affichees;
  for (const TAbstractInfoColonne* colonne : l.ColonnesAffichees()) affichees.push_back(colonne->Nom);
  std::vector<String> attendues{u"ColUtilisateurFamille/12"};
  for (int32_t i = 24; i >= 0; --i) attendues.push_back(cles[static_cast<size_t>(i)]);
  EXPECT_EQ(affichees, attendues);
  EXPECT_EQ(l.InfoColonneParNom(u"ColUtilisateur3")->Largeur, 53);
  EXPECT_EQ(panneau->GetNombreTris(), 1);
  EXPECT_EQ(panneau->GetColonneTri(1), u"ColUtilisateurFamille/12");

  // The panel's own save gives the same order (the hidden column keeps its place), the sort and
  // the widths at the resolution it writes.
  auto sauvee = CreerPossede<TPUSerialisationColonnes>(u"ListeUtilisateurs");
  panneau->SauverColonnes(*sauvee->Persistance(), 1 | 2 | 4 | 32);
  std::vector<String> parRang = sauvee->Persistance()->ListeColonnesParRang();
  ASSERT_EQ(parRang.size(), cles.size());
  std::vector<String> ordre(cles.rbegin(), cles.rend());
  EXPECT_EQ(parRang, ordre);
  EXPECT_EQ(sauvee->Persistance()->GetColonneDeTri(1), u"ColUtilisateurFamille/12");
  bool visible = true;
  EXPECT_TRUE(sauvee->Persistance()->GetVisible(u"ColUtilisateurFamille/14", visible));
  EXPECT_FALSE(visible);
  const int32_t dpi = sauvee->Colonnes().GetDPIMemorise();
  int32_t largeur = 0;
  EXPECT_TRUE(sauvee->Persistance()->GetTailleEnPX(u"ColUtilisateur3", largeur, dpi));
  EXPECT_EQ(largeur, 53);
  delete panneau;
}

}  // namespace
}  // namespace orv
