// A users-like list over its display table: the rows of the table's order, computed columns on
// first display, a user in two groups checked on both of its rows, and the checks kept by article
// through a sort and a refill.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lists/essais/TableAffUtilisateursEssai.h"
#include "lists/selection/ContenuSelecAff.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

TEST(ContenuSelecAff, AUserInTwoGroupsIsCheckedOnBothRowsAndStaysCheckedThroughASort) {
  auto forme = std::make_unique<TForm>(nullptr);
  auto table = std::make_unique<TTableAffUtilisateursEssai>(false);
  TTableAffUtilisateursEssai& t = *table;
  const uint32_t martinA = t.Ajouter(1, u"Martin", u"Léa", 0, false, u"Profs");
  const uint32_t dubois = t.Ajouter(2, u"Dubois", u"Hugo");
  const uint32_t martinB = t.Ajouter(1, u"Martin", u"Léa", 0, false, u"Vie scolaire");
  TContenuSelecAff<TypeAffUtilisateurEssai> contenu(false, std::move(table));
  auto* liste = new TListeSelec(forme.get());
  liste->SetParent(forme.get());
  liste->SetColonnes({cColNomEssai, cColGroupesEssai}, {100, 100}, {}, {});
  liste->SetColonnesTri(cColNomEssai, -1);
  ASSERT_TRUE(liste->SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck}));
  ASSERT_EQ(liste->NombreLignes(), 3);
  EXPECT_EQ(contenu.GetTexteCellule(*liste, cColNomEssai, 0), u"Dubois");
  EXPECT_EQ(contenu.GetTexteCellule(*liste, cColGroupesEssai, 0), u"G2");  // computed on first display
  EXPECT_EQ(t.Calculs, 1);

  liste->InverserCoche(t.LigneDeNumeroArticle(martinA), 0);
  EXPECT_EQ(liste->GetLignesSelectionnees(),
            (TypeLignesSelec{t.LigneDeNumeroArticle(martinA), t.LigneDeNumeroArticle(martinB)}));

  t.Table().Interfaceur()->SetEtatTri(0x01FF);  // descending: Martin first
  ASSERT_TRUE(liste->Actualiser(true));
  ASSERT_EQ(t.NumeroArticleDeLigne(2), dubois);
  EXPECT_EQ(liste->GetLignesSelectionnees(), (TypeLignesSelec{0, 1}));
  EXPECT_EQ(contenu.ArticlesSelectionnes().Count(), 2);

  // The labels count objects: Martin once.
  EXPECT_EQ(contenu.NombreReferencesListees(), 2);
  EXPECT_EQ(contenu.ReferencesCochees(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(contenu.FLibelleSelection(), u"1");
  EXPECT_TRUE(contenu.EstValidationParDoubleClic(*liste));

  // Emptied and filled again: the old article numbers name nothing chosen; the saved reference
  // finds the chosen user again under his new numbers, and nobody else.
  t.Table().Vider();
  const uint32_t petit = t.Ajouter(3, u"Petit", u"Inès");
  const uint32_t martinC = t.Ajouter(1, u"Martin", u"Léa", 0, false, u"Profs");
  t.Ajouter(2, u"Dubois", u"Hugo");
  ASSERT_TRUE(liste->Actualiser(true));
  EXPECT_EQ(liste->GetLignesSelectionnees(), (TypeLignesSelec{t.LigneDeNumeroArticle(martinC)}));
  EXPECT_FALSE(contenu.ArticlesSelectionnes().Contient(petit));
  EXPECT_EQ(contenu.NombreReferencesListees(), 3);
  // A full refill forgets the choice.
  ASSERT_TRUE(liste->Actualiser(false));
  EXPECT_TRUE(liste->GetLignesSelectionnees().empty());
  EXPECT_TRUE(contenu.ReferencesCochees().empty());
}

// A concrete list's hooks: user 2 checked by nature, a click on the first-name column marks it, the
// typed search makes a record of the name.
class TContenuCrochetsAffEssai : public TContenuSelecAff<TypeAffUtilisateurEssai> {
public:
  using TContenuSelecAff::TContenuSelecAff;
  TypeEtatCoche GetEtatCocheAff(TListeSelec&, uint32_t, const TypeAffUtilisateurEssai& AContenu) override {
    return AContenu.Numero == 2 ? cEtatCoche : AContenu.Numero == 3 ? cEtatMixte : cEtatDecoche;
  }
  bool SurClicCelluleAff(TListeSelec&, uint32_t, TypeAffUtilisateurEssai& AContenu, int32_t, int32_t AColonne,
                         TShiftState, const TPoint&) override {
    if (AColonne != cColPrenomEssai) return false;
    AContenu.Prenom += u" *";
    return true;
  }
  void ApresModificationArticle(uint32_t ANumero, const TypeAffUtilisateurEssai&) override {
    Modifies.push_back(ANumero);
  }
  TypeAffUtilisateurEssai GetContenuRecherche(TListeSelec&, StringView ATexte, int32_t) override {
    TypeAffUtilisateurEssai contenu;
    contenu.Nom = String(ATexte);
    return contenu;
  }
  std::vector<uint32_t> Modifies;
};

TEST(ContenuSelecAff, TheConcreteListsHooksGiveStatesTakeClicksAndSearchTheSortColumn) {
  auto forme = std::make_unique<TForm>(nullptr);
  auto table = std::make_unique<TTableAffUtilisateursEssai>(false);
  TTableAffUtilisateursEssai& t = *table;
  const uint32_t martin = t.Ajouter(1, u"Martin", u"Léa", 0, false, u"G");
  const uint32_t dubois = t.Ajouter(2, u"Dubois", u"Hugo", 0, false, u"G");
  const uint32_t petit = t.Ajouter(3, u"Petit", u"Inès", 0, false, u"G");
  TContenuCrochetsAffEssai contenu(false, std::move(table));
  auto* liste = new TListeSelec(forme.get());
  liste->SetParent(forme.get());
  liste->SetColonnes({cColNomEssai, cColPrenomEssai}, {100, 100}, {}, {});
  liste->SetColonnesTri(cColNomEssai, -1);
  ASSERT_TRUE(liste->SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck, cSelecParseurSurColonneDeTri}));
  const int32_t ligneDubois = t.LigneDeNumeroArticle(dubois);
  EXPECT_EQ(liste->GetEtatCoche(ligneDubois), cEtatCoche);
  EXPECT_EQ(liste->GetEtatCoche(t.LigneDeNumeroArticle(martin)), cEtatDecoche);
  // The fill keeps who is checked of their own: mixed counts as checked by default, not totally.
  EXPECT_EQ(contenu.ArticlesCochesParDefaut(), (TypeEnsemble<uint32_t>{dubois, petit}));
  EXPECT_EQ(contenu.ArticlesTotalementCoches(), (TypeEnsemble<uint32_t>{dubois}));
  // The choice holds who is checked of their own; the first in the sort order is Dubois, then Petit
  // once Dubois is unchecked.
  EXPECT_EQ(contenu.ReferencesCochees(), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(contenu.PremiereReferenceCochee(), 2u);
  liste->InverserCoche(ligneDubois, 0);
  EXPECT_EQ(contenu.ReferencesCochees(), (std::vector<uint32_t>{3}));
  EXPECT_EQ(contenu.PremiereReferenceCochee(), 3u);
  liste->InverserCoche(ligneDubois, 0);
  // Dubois, Martin, Petit: "n" sorts after Martin, "zz" after everybody (the last row).
  struct Cas {
    const char16_t* Texte;
    int32_t Ligne;
  };
  for (const Cas& c : {Cas{u"Dubois", 0}, Cas{u"Ma", 1}, Cas{u"N", 2}, Cas{u"zz", 2}}) {
    SCOPED_TRACE(c.Ligne);
    EXPECT_EQ(contenu.RechercherTexte(*liste, c.Texte), c.Ligne);
  }
  contenu.SurClicCellule(*liste, ligneDubois, cColNomEssai, {}, {});
  EXPECT_TRUE(contenu.Modifies.empty());
  contenu.SurClicCellule(*liste, ligneDubois, cColPrenomEssai, {}, {});
  EXPECT_EQ(contenu.Modifies, (std::vector<uint32_t>{dubois}));
  EXPECT_EQ(contenu.GetTexteCellule(*liste, cColPrenomEssai, t.LigneDeNumeroArticle(dubois)), u"Hugo *");
}

}  // namespace
}  // namespace orv
