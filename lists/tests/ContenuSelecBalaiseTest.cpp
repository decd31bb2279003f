// The tree-shaped selection content: rows find their parent by level, special rows sort first, the
// user's changes become the rows' choice, and a rebuild keeps the choice and the expanded categories
// by reference, never by article number.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lists/selection/ContenuSelecBalaise.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

struct LigneBalaiseEssai {
  TypeGenreLigne Genre;
  uint32_t Numero;
  TypeIndentation Niveau;
  TypeCliquabiliteLigne Cliquabilite;
  TypeEtatCoche Check = cEtatDecoche;
  TypeSelectionLigne Selection = cSelectionInitiale;
};

// Adds the rows it is given at each rebuild; the name column shows "kind:number".
class TContenuBalaiseEssai : public TContenuSelecBalaise {
public:
  void RemplirLignes() override {
    ++Reconstructions;
    Articles.clear();
    for (const LigneBalaiseEssai& l : Lignes)
      Articles.push_back(GetTable().AjouterLigne(l.Genre, l.Numero, 0, l.Niveau, l.Cliquabilite, l.Check, l.Selection));
  }
  String GetTexteChamp(uint32_t, const TypeContenuLigne& ALigne, int32_t) override {
    return IntToStr(ALigne.GenreLigne) + u":" + IntToStr(static_cast<int32_t>(ALigne.NumeroRef));
  }
  // The texts of the rows shown, in order.
  std::vector<String> Textes(TListeSelec& AListe) {
    std::vector<String> textes;
    for (int32_t r = 0; r < AListe.NombreLignes(); ++r) textes.push_back(GetTexteCellule(AListe, 0, r));
    return textes;
  }
  std::vector<LigneBalaiseEssai> Lignes;
  std::vector<uint32_t> Articles;
  int32_t Reconstructions = 0;
};

constexpr TypeCliquabiliteLigne cCategorieOuverteEssai{cCategorie, cDeployee};

struct ListeBalaiseEssai {
  explicit ListeBalaiseEssai(TypeOptionsListeSelec AOptions, std::vector<LigneBalaiseEssai> ALignes) {
    contenu.Lignes = std::move(ALignes);
    liste = new TListeSelec(forme.get());
    liste->SetParent(forme.get());
    liste->SetColonnes({0}, {100}, {}, {});
    EXPECT_TRUE(liste->SetContenu(&contenu, AOptions));
  }
  const TypeContenuLigne& Ligne(size_t AIndice) {
    return *contenu.GetTable().Table().Contenu(contenu.Articles[AIndice]);
  }
  int32_t Rang(size_t AIndice) { return contenu.LigneDeArticle(contenu.Articles[AIndice]); }
  std::unique_ptr<TForm> forme = std::make_unique<TForm>(nullptr);
  TContenuBalaiseEssai contenu;
  TListeSelec* liste = nullptr;  // owned by the form
};

TEST(ContenuSelecBalaise, ARowHangsUnderTheLastRowAddedOneLevelUp) {
  ListeBalaiseEssai l({}, {{1, 1, 0, cCategorieOuverteEssai},
                           {2, 9, 2, {cNonSelectionnable}},
                           {1, 2, 1, cCategorieOuverteEssai},
                           {2, 3, 2, {}},
                           {1, 4, 1, cCategorieOuverteEssai},
                           {2, 5, 2, {}},
                           {1, 6, 0, cCategorieOuverteEssai}});
  struct Cas {
    size_t Ligne;
    int32_t Parent;  // index of the parent row, -1 for none
  };
  // Row 1 comes before any level-1 row: a top row.
  for (const Cas c : {Cas{0, -1}, Cas{1, -1}, Cas{2, 0}, Cas{3, 2}, Cas{4, 0}, Cas{5, 4}, Cas{6, -1}}) {
    SCOPED_TRACE(c.Ligne);
    EXPECT_EQ(l.Ligne(c.Ligne).FChampParente, c.Parent < 0 ? 0 : l.contenu.Articles[static_cast<size_t>(c.Parent)]);
  }
  // A selectable row below clears its categories' flag; category 6 holds none.
  EXPECT_FALSE(l.Ligne(0).FCumulSansEsclave);
  EXPECT_FALSE(l.Ligne(2).FCumulSansEsclave);
  EXPECT_TRUE(l.Ligne(6).FCumulSansEsclave);
  EXPECT_EQ(l.Ligne(0).NbSousNoeudsSelectionnables, 4);  // rows 2 to 5, at every depth
  EXPECT_EQ(l.Ligne(4).FOrdreCreation, 5);
  EXPECT_EQ(l.liste->NombreLignes(), 7);
}

TEST(ContenuSelecBalaise, SpecialRowsComeFirstInCreationOrderAndThePrefixPlacesARow) {
  ListeBalaiseEssai l({}, {});
  l.contenu.Lignes = {{2, 30, 0, {}}, {-1, 1, 0, {}}, {2, 10, 0, {}}, {2, 20, 0, {}},
                      {-1, 2, 0, {}}, {2, 40, 0, {}}, {2, 20, 0, {}}};
  // Sort texts by number, row 10 placed before the ordinary rows, row 40 given an index past the
  // rank characters (an ordinary row).
  l.contenu.GetTable().FMethodeStringTri = [](const TypeContenuLigne& ALigne, uint8_t& AIndice) {
    if (ALigne.NumeroRef == 10) AIndice = 1;
    if (ALigne.NumeroRef == 40) AIndice = 7;
    return IntToStr(100 - static_cast<int32_t>(ALigne.NumeroRef));
  };
  ASSERT_TRUE(l.liste->Actualiser(false));
  EXPECT_EQ(l.contenu.Textes(*l.liste),
            (std::vector<String>{u"-1:1", u"-1:2", u"2:10", u"2:40", u"2:30", u"2:20", u"2:20"}));
  EXPECT_EQ(l.Ligne(2).FStringTri, u"190");
  EXPECT_EQ(l.Ligne(5).FStringTri, u"560");
  EXPECT_EQ(l.Ligne(1).FStringTri, u"099");
  // Equal rows keep their creation order.
  EXPECT_LT(l.Rang(3), l.Rang(6));
}

TEST(ContenuSelecBalaise, TheUsersChangeIsReadAgainstTheInitialState) {
  struct Cas {
    TypeEtatCoche Initial, Courant;
    TypeSelectionLigne Attendu;
  };
  for (const Cas c :
       {Cas{cEtatDecoche, cEtatMixte, cSelectionPlus}, Cas{cEtatCoche, cEtatMixte, cSelectionMoins},
        Cas{cEtatCoche, cEtatCoche, cSelectionInitiale}, Cas{cEtatCoche, cEtatPseudoMixte, cSelectionMoins},
        Cas{cEtatDecoche, cEtatPseudoCoche, cSelectionPlus}}) {
    SCOPED_TRACE(static_cast<int>(c.Initial) * 10 + c.Courant);
    EXPECT_EQ(TContenuSelecBalaise::SelectionDeChangement(c.Initial, c.Courant), c.Attendu);
  }
}

TEST(ContenuSelecBalaise, ChecksBecomeTheChoiceAndTheCountsCountObjects) {
  // User 7 shows under both groups; group 3 is a total of its rows; 8 is hidden, 9 read only.
  ListeBalaiseEssai l({cSelecAvecCheck}, {{1, 1, 0, cCategorieOuverteEssai},
                                          {2, 7, 1, {}},
                                          {2, 5, 1, {}, cEtatCoche},
                                          {1, 2, 0, cCategorieOuverteEssai},
                                          {2, 7, 1, {}},
                                          {2, 8, 1, {cElementMasque}},
                                          {1, 3, 0, {cCategorie, cDeployee, cCumulableSiCheck, cNonSelectionnable}},
                                          {2, 9, 1, {cNonSelectionnable}},
                                          {2, 6, 1, {}, cEtatCoche}});
  TContenuBalaiseEssai& c = l.contenu;
  EXPECT_EQ(c.NombreElements(), 5);  // groups 1 and 2, users 7, 5 and 6
  EXPECT_EQ(c.FLibelleSelection(), u"2");
  EXPECT_EQ(c.GetEtatCoche(*l.liste, l.Rang(6)), cEtatPseudoCoche);  // its only visible selectable row is checked
  EXPECT_TRUE(c.AvecCoche(l.Rang(6)));
  EXPECT_FALSE(c.EstCocheLectureSeule(l.Rang(6)));
  EXPECT_FALSE(c.AvecCoche(l.Rang(7)));

  l.liste->InverserCoche(l.Rang(1), 0);  // user 7, on both rows
  l.liste->InverserCoche(l.Rang(2), 0);  // user 5 unchecked
  EXPECT_EQ(l.Ligne(1).Selection, cSelectionPlus);
  EXPECT_EQ(l.Ligne(4).Selection, cSelectionPlus);
  EXPECT_EQ(l.Ligne(2).Selection, cSelectionMoins);
  TypeEnsemble<uint32_t> references;
  c.GetReferencesDEtat(references, 2, cEtatCoche);
  EXPECT_EQ(references, (TypeEnsemble<uint32_t>{6, 7}));
  EXPECT_EQ(c.FLibelleSelection(), u"2");

  // Rebuilt with other article numbers (a new row first): the same users, and only they, stay
  // chosen.
  c.Lignes.insert(c.Lignes.begin(), LigneBalaiseEssai{2, 4, 0, {}});
  ASSERT_TRUE(l.liste->Actualiser(true));
  EXPECT_EQ(c.Reconstructions, 2);
  EXPECT_EQ(c.ArticlesSelectionnes(), (TypeEnsemble<uint32_t>{c.Articles[2], c.Articles[5]}));
  // Checked: user 7 twice, and user 6 of its own.
  EXPECT_EQ(l.liste->GetLignesSelectionnees(), (TypeLignesSelec{l.Rang(2), l.Rang(5), l.Rang(9)}));
  EXPECT_EQ(c.ArticlesDecoches(), (TypeEnsemble<uint32_t>{c.Articles[3]}));
  EXPECT_EQ(l.Ligne(2).Selection, cSelectionPlus);  // the choice read back is the user's still
  EXPECT_EQ(l.Ligne(3).Selection, cSelectionMoins);
  // A full refill forgets the choice.
  ASSERT_TRUE(l.liste->Actualiser(false));
  EXPECT_EQ(l.liste->GetLignesSelectionnees(), (TypeLignesSelec{l.Rang(3), l.Rang(9)}));
  EXPECT_EQ(c.ArticlesSelectionnes().Count(), 0);
  EXPECT_EQ(c.ArticlesDecoches().Count(), 0);
  EXPECT_EQ(l.Ligne(2).Selection, cSelectionInitiale);
}

TEST(ContenuSelecBalaise, ARebuildKeepsTheCategoriesStatesByReference) {
  ListeBalaiseEssai l({}, {{1, 1, 0, cCategorieOuverteEssai},
                           {2, 10, 1, {}},
                           {1, 2, 0, cCategorieOuverteEssai},
                           {2, 20, 1, {}},
                           {1, 3, 0, {cCategorie, cSansEffetSurToutDeployer}},
                           {2, 30, 1, {}}});
  TContenuBalaiseEssai& c = l.contenu;
  // The user collapses category 1 in the grid.
  c.GetTable().DeployerNumero(c.Articles[0], false);
  c.SurDeploiement(*l.liste, l.Rang(0), false);
  EXPECT_FALSE(l.Ligne(0).A(cDeployee));
  // A new category declared closed, holding the row to select, opens in a list without check column.
  c.Lignes.push_back({1, 4, 0, {cCategorie}});
  c.Lignes.push_back({2, 20, 1, {}});
  c.SelectionnerArticles(*l.liste, {c.Articles[3]});
  ASSERT_TRUE(l.liste->Actualiser(true));
  EXPECT_FALSE(l.Ligne(0).A(cDeployee));  // declared expanded, stays collapsed
  EXPECT_FALSE(l.Ligne(0).FEstDeploye);
  EXPECT_TRUE(l.Ligne(2).A(cDeployee));
  EXPECT_TRUE(l.Ligne(6).A(cDeployee));
  EXPECT_FALSE(l.Ligne(4).A(cDeployee));
  EXPECT_EQ(l.contenu.Textes(*l.liste), (std::vector<String>{u"1:1", u"1:2", u"2:20", u"1:3", u"1:4", u"2:20"}));
  // Expanding all leaves category 3 alone, and the test of it ignores it.
  EXPECT_FALSE(c.GetTable().EstToutDeploye());
  c.GetTable().ToutDeployer(true);
  c.GetTable().Actualiser();
  EXPECT_FALSE(l.Ligne(4).A(cDeployee));
  EXPECT_TRUE(c.GetTable().EstToutDeploye());
}

TEST(ContenuSelecBalaise, AContentWithoutRowsCountsNothingAndKeepsNothing) {
  ListeBalaiseEssai l({cSelecAvecCheck}, {});
  EXPECT_EQ(l.contenu.FLibelleExtraction(), u"0");
  EXPECT_EQ(l.contenu.FLibelleSelection(), u"0");
  EXPECT_FALSE(l.contenu.GetTable().EstToutDeploye());
  ASSERT_TRUE(l.liste->Actualiser(true));
  EXPECT_FALSE(l.contenu.FGarderSelection);
  EXPECT_EQ(l.liste->NombreLignes(), 0);
}

TEST(ContenuSelecBalaise, TheChoiceRulesFollowTheRowsFlags) {
  struct Cas {
    TypeCliquabiliteLigne Flags;
    bool AvecCoche;
    bool Selectionnable, CocheLectureSeule, Geree;
  };
  const TypeCliquabiliteLigne total{cNonSelectionnable, cCumulableSiCheck};
  for (const Cas cas :
       {Cas{{}, true, true, false, true}, Cas{{cNonSelectionnable}, true, false, true, false},
        Cas{total, true, true, true, true}, Cas{total, false, false, true, true},
        Cas{{cSelectionImposee}, true, false, true, false}, Cas{{cSelectionImposee}, false, true, true, false},
        Cas{{cNonMultiSelectionnable}, true, false, true, false},
        Cas{{cNonMultiSelectionnable}, false, true, true, false}}) {
    SCOPED_TRACE(static_cast<int>(cas.Flags.Octets()[0]) * 10 + cas.AvecCoche);
    ListeBalaiseEssai l(cas.AvecCoche ? TypeOptionsListeSelec{cSelecAvecCheck} : TypeOptionsListeSelec{},
                        {{2, 1, 0, cas.Flags}});
    EXPECT_EQ(l.contenu.EstSelectionnable(*l.liste, 0, 0), cas.Selectionnable);
    EXPECT_EQ(l.contenu.EstCocheLectureSeule(0), cas.CocheLectureSeule);
    EXPECT_EQ(l.contenu.CocheGeree(l.Ligne(0)), cas.Geree);
  }
}

TEST(ContenuSelecBalaise, ValidatingACreationInASingleChoiceListForgetsTheChosenRows) {
  ListeBalaiseEssai l({}, {{2, 1, 0, {}, cEtatDecoche, cSelectionPlus}, {2, 2, 0, {}}});
  EXPECT_EQ(l.liste->GetLignesSelectionnees(), (TypeLignesSelec{l.Rang(0)}));
  l.contenu.SurCreation(*l.liste, cValidationDebut);
  l.contenu.SurCreation(*l.liste, cValidationOk);
  EXPECT_EQ(l.contenu.GetTable().Table().NombreArticles(), 2);
  EXPECT_EQ(l.contenu.GetLigne(l.Rang(0)).Selection, cSelectionInitiale);
  EXPECT_EQ(l.contenu.GetLigne(-1).NumeroRef, 0u);
  EXPECT_EQ(std::get<int64_t>(l.contenu.GetLigne(7).InfosLibres), 0);
}

}  // namespace
}  // namespace orv
