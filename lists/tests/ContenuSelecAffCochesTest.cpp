// The choice rules of the generic content over a users-like display table: the rows of one user
// chosen together, a group's box derived from its members and spread to them, the general check
// box cycling by the records' own states, and records declared incompatible never left checked
// together.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "lists/essais/TableAffUtilisateursEssai.h"
#include "lists/selection/ContenuSelecAff.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

// A tree whose group rows either carry a box of their own derived from their members (the
// default), or are plain parents that only spread their check (APlainParents).
class TTableArbreAffEssai : public TTableAffUtilisateursEssai {
public:
  explicit TTableArbreAffEssai(bool AParentsSimples)
      : TTableAffUtilisateursEssai(true), FParentsSimples(AParentsSimples) {}
  void GetOptionsCumul(uint32_t ANumero, const TypeAffUtilisateurEssai& AContenu,
                       TypeOptionsAffichageCumul& AOptions) override {
    TTableAffUtilisateursEssai::GetOptionsCumul(ANumero, AContenu, AOptions);
    if (FParentsSimples && AContenu.FEstDeployable) {
      AOptions.Initialiser();
      AOptions.FPropagerCoche = true;
    }
  }

private:
  bool FParentsSimples;
};

// Each user's own state comes from the map (unchecked when absent).
class TContenuEtatsAffEssai : public TContenuSelecAff<TypeAffUtilisateurEssai> {
public:
  using TContenuSelecAff::TContenuSelecAff;
  TypeEtatCoche GetEtatCocheAff(TListeSelec&, uint32_t, const TypeAffUtilisateurEssai& AContenu) override {
    const auto etat = Naturels.find(AContenu.Numero);
    return etat == Naturels.end() ? cEtatDecoche : etat->second;
  }
  std::map<uint32_t, TypeEtatCoche> Naturels;
};

struct ListeEtatsAffEssai {
  ListeEtatsAffEssai(std::unique_ptr<TTableAffUtilisateursEssai> ATable,
                     std::map<uint32_t, TypeEtatCoche> ANaturels = {})
      : Table(*ATable), Contenu(false, std::move(ATable)) {
    Contenu.Naturels = std::move(ANaturels);
    Liste = new TListeSelec(Forme.get());
    Liste->SetParent(Forme.get());
    Liste->SetColonnes({cColNomEssai}, {100}, {}, {});
    Liste->SetColonnesTri(cColNomEssai, -1);
  }
  void Attacher(TypeOptionsListeSelec AOptions) { ASSERT_TRUE(Liste->SetContenu(&Contenu, AOptions)); }
  int32_t Ligne(uint32_t AArticle) const { return Table.LigneDeNumeroArticle(AArticle); }
  TypeLignesSelec Lignes(std::vector<uint32_t> AArticles) const {
    TypeLignesSelec lignes = Table.LignesDeNumerosArticles(AArticles);
    std::sort(lignes.begin(), lignes.end());
    return lignes;
  }
  TypeEtatCoche Etat(uint32_t AArticle) { return Liste->GetEtatCoche(Ligne(AArticle)); }
  // A click on a row's box, and on the general box in the title.
  void Cocher(uint32_t AArticle) { Liste->ClicCellule(-1, Ligne(AArticle), false, false, ++Temps * 1000); }
  void CocherTout() { Liste->ClicCellule(-1, -1, false, false, ++Temps * 1000); }
  // The grid's selection (data rows from 1) becomes these rows, as the user's clicks leave it.
  void Selectionner(std::vector<uint32_t> AArticles) {
    std::vector<int32_t> lignes;
    for (const int32_t l : Lignes(AArticles)) lignes.push_back(l + 1);
    Liste->Grille().SetLignesSelectionnees(lignes);
    Liste->ListeChoixSurSelection();
  }

  std::unique_ptr<TForm> Forme = std::make_unique<TForm>(nullptr);
  TTableAffUtilisateursEssai& Table;
  TContenuEtatsAffEssai Contenu;
  TListeSelec* Liste = nullptr;
  uint64_t Temps = 0;
};

TEST(ContenuSelecAffCoches, TheRowsOfOneUserAreChosenTogether) {
  auto table = std::make_unique<TTableAffUtilisateursEssai>(false);
  const uint32_t martinA = table->Ajouter(1, u"Martin", u"Léa", 0, false, u"Profs");
  const uint32_t dubois = table->Ajouter(2, u"Dubois", u"Hugo", 0, false, u"Profs");
  const uint32_t martinB = table->Ajouter(1, u"Martin", u"Léa", 0, false, u"Vie scolaire");
  ListeEtatsAffEssai e(std::move(table));
  e.Attacher(TypeOptionsListeSelec{cSelecAvecMultiSelection});
  // Three rows, two users.
  EXPECT_EQ(e.Contenu.FLibelleExtraction(), u"2");
  e.Selectionner({martinA});
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), e.Lignes({martinA, martinB}));
  e.Selectionner({martinA, martinB, dubois});
  EXPECT_EQ(e.Contenu.ReferencesCochees(), (std::vector<uint32_t>{1, 2}));
  // Taking one row of Martin out takes Martin out.
  e.Selectionner({martinA, dubois});
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), e.Lignes({dubois}));
  EXPECT_EQ(e.Contenu.ReferencesCochees(), (std::vector<uint32_t>{2}));
}

TEST(ContenuSelecAffCoches, AnEmptyTableIsFilledWithNoRowsAndNoChoice) {
  ListeEtatsAffEssai e(std::make_unique<TTableAffUtilisateursEssai>(false));
  e.Attacher(TypeOptionsListeSelec{cSelecAvecCheck});
  TypeLignesSelec selectionnees{3}, decochees{4};
  int32_t lignes = 7;
  for (const bool garder : {false, true}) {
    EXPECT_FALSE(e.Contenu.Remplir(*e.Liste, selectionnees, decochees, lignes, garder));
    EXPECT_EQ(lignes, 0);
    EXPECT_TRUE(selectionnees.empty());
    EXPECT_TRUE(decochees.empty());
  }
  EXPECT_EQ(e.Liste->GetEtatCoche(-1), cEtatDecoche);
}

// The general box by the users' own states: what each click leaves checked.
TEST(ContenuSelecAffCoches, TheGeneralBoxCyclesByTheRecordsOwnStates) {
  struct Cas {
    const char* Nom;
    std::map<uint32_t, TypeEtatCoche> Naturels;
    TypeEtatCoche Initial;
    std::vector<TypeEtatCoche> ApresClics;
  };
  const std::map<uint32_t, TypeEtatCoche> deux{{1, cEtatCoche}, {2, cEtatCoche}};
  const std::map<uint32_t, TypeEtatCoche> tous{{1, cEtatCoche}, {2, cEtatCoche}, {3, cEtatCoche}, {4, cEtatCoche}};
  const Cas cas[] = {
      {"none checked", {}, cEtatDecoche, {cEtatCoche, cEtatDecoche, cEtatCoche}},
      {"some checked", deux, cEtatMixte, {cEtatCoche, cEtatDecoche, cEtatMixte, cEtatCoche}},
      {"all checked", tous, cEtatCoche, {cEtatDecoche, cEtatCoche, cEtatDecoche}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto table = std::make_unique<TTableAffUtilisateursEssai>(false);
    std::vector<uint32_t> articles;
    for (uint32_t u = 1; u <= 4; ++u) articles.push_back(table->Ajouter(u, Format(u"U%d", {int32_t(u)}), u"P"));
    ListeEtatsAffEssai e(std::move(table), c.Naturels);
    e.Attacher(TypeOptionsListeSelec{cSelecAvecCheck});
    EXPECT_EQ(e.Liste->GetEtatCoche(-1), c.Initial);
    for (const TypeEtatCoche attendu : c.ApresClics) {
      e.CocherTout();
      ASSERT_EQ(e.Liste->GetEtatCoche(-1), attendu);
      // The rows follow: all, none, or each user's own state.
      for (const uint32_t a : articles) {
        const auto naturel = c.Naturels.find(e.Table.Table().Contenu(a)->Numero);
        const bool coche = attendu == cEtatCoche || (attendu == cEtatMixte && naturel != c.Naturels.end());
        EXPECT_EQ(e.Liste->EstCochee(e.Ligne(a)), coche) << a;
      }
    }
    // Once the user unchecked one of the users checked of their own, the click unchecks all.
    if (c.Initial == cEtatCoche) {
      e.CocherTout();
      e.Cocher(articles[0]);
      ASSERT_EQ(e.Liste->GetEtatCoche(-1), cEtatMixte);
      e.CocherTout();
      EXPECT_EQ(e.Liste->GetEtatCoche(-1), cEtatDecoche);
      EXPECT_TRUE(e.Liste->GetLignesSelectionnees().empty());
    }
  }
}

// Two groups of users under group rows that carry their own box.
struct ArbreAffEssai {
  explicit ArbreAffEssai(bool AParentsSimples) {
    auto table = std::make_unique<TTableArbreAffEssai>(AParentsSimples);
    G1 = table->Ajouter(100, u"G1", u"", 0, true);
    U1 = table->Ajouter(1, u"G1 Adam", u"", G1);
    U2 = table->Ajouter(2, u"G1 Bruno", u"", G1);
    G2 = table->Ajouter(200, u"G2", u"", 0, true);
    U3 = table->Ajouter(3, u"G2 Chloé", u"", G2);
    Liste = std::make_unique<ListeEtatsAffEssai>(std::move(table));
    Liste->Attacher(TypeOptionsListeSelec{cSelecAvecCheck});
  }
  std::unique_ptr<ListeEtatsAffEssai> Liste;
  uint32_t G1 = 0, U1 = 0, U2 = 0, G2 = 0, U3 = 0;
};

TEST(ContenuSelecAffCoches, AGroupBoxShowsItsMembersAndSpreadsToThem) {
  ArbreAffEssai a(false);
  ListeEtatsAffEssai& e = *a.Liste;
  ASSERT_EQ(e.Liste->NombreLignes(), 5);
  EXPECT_EQ(e.Etat(a.G1), cEtatDecoche);
  e.Cocher(a.U1);
  EXPECT_EQ(e.Etat(a.G1), cEtatPseudoMixte);
  e.Cocher(a.U2);
  EXPECT_EQ(e.Etat(a.G1), cEtatPseudoCoche);
  EXPECT_EQ(e.Etat(a.G2), cEtatDecoche);
  // A click on the group's box unchecks its members, a second checks them.
  e.Cocher(a.G1);
  EXPECT_EQ(e.Etat(a.G1), cEtatDecoche);
  EXPECT_EQ(e.Etat(a.U1), cEtatDecoche);
  EXPECT_EQ(e.Etat(a.U2), cEtatDecoche);
  e.Cocher(a.G1);
  EXPECT_EQ(e.Etat(a.U1), cEtatCoche);
  EXPECT_EQ(e.Etat(a.U2), cEtatCoche);
  EXPECT_EQ(e.Contenu.ReferencesCochees(), (std::vector<uint32_t>{1, 2}));
  // The general box: one group full, the other empty.
  EXPECT_EQ(e.Liste->GetEtatCoche(-1), cEtatMixte);
  // Collapsing a group keeps its members' checks; the list takes the rows left.
  TypeAffUtilisateurEssai g1 = e.Table.Table().LireArticle(a.G1);
  g1.FEstDeploye = false;
  e.Table.Table().ModifierArticle(a.G1, g1);
  e.Liste->ListeChoixSurDeploiement(e.Ligne(a.G1), false);
  ASSERT_EQ(e.Liste->NombreLignes(), 3);
  EXPECT_EQ(e.Contenu.ReferencesCochees(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(e.Etat(a.G1), cEtatPseudoCoche);
}

TEST(ContenuSelecAffCoches, UncheckingAMemberOfACheckedPlainParentUnchecksTheParentFirst) {
  ArbreAffEssai a(true);
  ListeEtatsAffEssai& e = *a.Liste;
  e.Cocher(a.G1);
  EXPECT_EQ(e.Etat(a.G1), cEtatCoche);
  EXPECT_EQ(e.Etat(a.U1), cEtatCoche);
  EXPECT_EQ(e.Etat(a.U2), cEtatCoche);
  e.Cocher(a.U1);
  EXPECT_EQ(e.Etat(a.G1), cEtatDecoche);
  EXPECT_EQ(e.Etat(a.U1), cEtatDecoche);
  EXPECT_EQ(e.Etat(a.U2), cEtatCoche);
  EXPECT_EQ(e.Contenu.ReferencesCochees(), (std::vector<uint32_t>{2}));
}

TEST(ContenuSelecAffCoches, RowsOfOneKeyUnderACollapsedParentAreLeftOutOfTheAssociatedRows) {
  auto table = std::make_unique<TTableAffUtilisateursEssai>(true);
  const uint32_t g1 = table->Ajouter(100, u"G1", u"", 0, true);
  const uint32_t g2 = table->Ajouter(200, u"G2", u"", 0, true);
  const uint32_t a1 = table->Ajouter(1, u"Adam", u"", g1);
  const uint32_t a2 = table->Ajouter(1, u"Adam", u"", g2);
  const uint32_t seul = table->Ajouter(2, u"Bruno", u"", g2);
  const uint32_t a3 = table->Ajouter(1, u"Adam", u"", 0);
  TypeAffUtilisateurEssai ferme = table->Table().LireArticle(g1);
  ferme.FEstDeploye = false;
  table->Table().ModifierArticle(g1, ferme);
  ListeEtatsAffEssai e(std::move(table));
  e.Attacher(TypeOptionsListeSelec{cSelecAvecCheck});
  ASSERT_LT(e.Ligne(a1), 0);
  const TypeLignesSelec attendues = e.Lignes({a2, a3});
  ASSERT_LT(attendues[0], attendues[1]);
  EXPECT_EQ(e.Contenu.GetLignesAssociees(e.Ligne(a3)), attendues);
  EXPECT_EQ(e.Contenu.GetLignesAssociees(e.Ligne(seul)), (TypeLignesSelec{e.Ligne(seul)}));
}

TEST(ContenuSelecAffCoches, CheckingAllLeavesOneRecordOfEachIncompatibleFamily) {
  auto table = std::make_unique<TTableAffUtilisateursEssai>(false);
  std::vector<uint32_t> articles;
  const char16_t* groupes[] = {u"A", u"B", u"A", u"B", u"A"};
  for (uint32_t u = 1; u <= 5; ++u)
    articles.push_back(table->Ajouter(u, Format(u"U%d", {int32_t(u)}), u"P", 0, false, groupes[u - 1]));
  ListeEtatsAffEssai e(std::move(table));
  e.Contenu.FMethodeComparaisonContenuLignes =
      [](const TypeAffUtilisateurEssai& AA, const TypeAffUtilisateurEssai& AB) { return AA.Groupes != AB.Groupes; };
  e.Attacher(TypeOptionsListeSelec{cSelecAvecCheck});
  e.CocherTout();
  // In the sort order (U1 to U5) the last of each family wins.
  EXPECT_EQ(e.Contenu.ReferencesCochees(), (std::vector<uint32_t>{4, 5}));
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), e.Lignes({articles[3], articles[4]}));
  // Checking U1 by hand unchecks U5, which it cannot stand beside.
  e.Cocher(articles[0]);
  EXPECT_EQ(e.Contenu.ReferencesCochees(), (std::vector<uint32_t>{1, 4}));
}

TEST(ContenuSelecAffCoches, ARecordTheFilterRefusesHasNoBoxToTick) {
  auto table = std::make_unique<TTableAffUtilisateursEssai>(false);
  const uint32_t refuse = table->Ajouter(1, u"Adam", u"P");
  const uint32_t accepte = table->Ajouter(2, u"Bruno", u"P");
  table->FFiltre = [](const TypeAffUtilisateurEssai& AContenu) { return AContenu.Numero != 1; };
  ListeEtatsAffEssai e(std::move(table));
  e.Attacher(TypeOptionsListeSelec{cSelecAvecCheck});
  e.Cocher(refuse);
  e.Cocher(accepte);
  EXPECT_EQ(e.Contenu.ReferencesCochees(), (std::vector<uint32_t>{2}));
  TBitmap image;
  image.SetSize(20, 20);
  EXPECT_FALSE(e.Contenu.DessinerCoche(*e.Liste, e.Ligne(refuse), TRect{}, cEtatDecoche, image.Canvas()));
  EXPECT_TRUE(e.Contenu.DessinerCoche(*e.Liste, e.Ligne(accepte), TRect{}, cEtatDecoche, image.Canvas()));
  // The general box checks only what may be checked.
  EXPECT_EQ(e.Liste->GetEtatCoche(-1), cEtatCoche);
  e.CocherTout();
  EXPECT_EQ(e.Contenu.ReferencesCochees(), (std::vector<uint32_t>{}));
  e.CocherTout();
  EXPECT_EQ(e.Contenu.ReferencesCochees(), (std::vector<uint32_t>{2}));
}

}  // namespace
}  // namespace orv
