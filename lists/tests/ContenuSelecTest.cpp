// What a selection list gets from a content that overrides only what it must: hints, the general
// check box's state and the rows its click checks, deletion and validation permissions; the
// display option records; the simple content of the standard dialogs; which exceptions are offered.
#include <gtest/gtest.h>

#include <stdexcept>

#include "lists/selection/ListeSelec.h"

namespace orv {
namespace {

// Rows 0..4; rows 0 and 1 checked by the content; row 1's check is read-only; row 4 has no box.
class TContenuCochesEssai : public TContenuSelec {
public:
  TContenuCochesEssai() : TContenuSelec(false) {}
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  // Leaves both row sets as it got them, so the checks come from GetEtatCoche and not from the
  // fill.
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool) override {
    ANombre = 5;
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  // Reads Cochees at each call, so a test can flip the flag and change rows 0 and 1 without
  // another fill.
  TypeEtatCoche GetEtatCoche(TListeSelec&, int32_t ALigne) override {
    return Cochees && ALigne <= 1 ? cEtatCoche : cEtatDecoche;
  }
  bool AvecCoche(int32_t ALigne) override { return ALigne != 4; }
  bool EstCocheLectureSeule(int32_t ALigne) override { return ALigne == 1; }
  String GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    // One character per index, so this holds for 0 to 9 only: column 2, row 3 gives "c2l3".
    return u"c" + String(1, char16_t(u'0' + AColonne)) + u"l" + String(1, char16_t(u'0' + ALigne));
  }
  bool Cochees = true;
};

// A content with nothing but the two operations every content must give.
class TContenuMinimalEssai : public TContenuSelec {
public:
  TContenuMinimalEssai() : TContenuSelec(false) {}
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  // Refuses the fill and leaves the count alone; a test that needs rows must set their number on
  // the list itself.
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t&, bool) override { return false; }
};

struct ListeCochesEssai {
  ListeCochesEssai() { Liste.SetContenu(&Contenu, TypeOptionsListeSelec{cSelecAvecCheck}); }
  // Declared before Liste, so it is destroyed after the list that was given its address.
  TContenuCochesEssai Contenu;
  TListeSelec Liste{nullptr};
};

TEST(ContenuSelec, AMinimalContentGivesNoHintsAndAllowsWhatItsOptionsSay) {
  TContenuMinimalEssai c;
  TListeSelec l(nullptr);
  l.SetContenu(&c, {});
  l.SetNombreLignes(3);
  // Starts true so that the EXPECT_FALSE below proves the call writes it.
  bool forcer = true;
  EXPECT_EQ(c.GetHintCellule(l, -1, 0, forcer), u"");
  EXPECT_FALSE(forcer);
  EXPECT_EQ(c.GetHintCellule(l, 2, 0, forcer), u"");
  EXPECT_TRUE(c.AvecCoche(0));
  EXPECT_TRUE(c.EstCocheModifiable(0));
  EXPECT_EQ(c.GetHauteurLigne(l, 0), l.HauteurLigneDefaut());
  String message = u"x";
  EXPECT_FALSE(c.PeutSupprimer(l, {0}, message));
  EXPECT_EQ(message, u"");
  // The same request was refused under empty options; this option alone turns the answer to yes.
  l.SetOptions(TypeOptionsListeSelec{cSelecSupprSansInfoFantome});
  EXPECT_TRUE(c.PeutSupprimer(l, {0}, message));
  EXPECT_FALSE(c.PeutCommencerGlisser(l, 0, {}));
  EXPECT_EQ(c.RechercherTexte(l, u"a"), -2);
  // Both calls to EstValidable pass empty sets. The answer changes only once row 1 is selected in
  // the list, so it comes from the list's own selection and not from the arguments.
  EXPECT_FALSE(c.EstValidable(l, {}, {}));
  l.SetSelectionEtDecochees({1}, {});
  EXPECT_TRUE(c.EstValidable(l, {}, {}));
  EXPECT_TRUE(c.EstValidationParDoubleClic(l));
  int32_t precedente = 0, suivante = 0;
  c.GetLignesVoisines(l, 0, precedente, suivante);
  // Row 0 has no row above: the neighbour is plain row minus one, here -1, and callers must expect
  // it.
  EXPECT_EQ(precedente, -1);
  EXPECT_EQ(suivante, 1);
}

TEST(ContenuSelec, HintsFallBackOnTheTitleOrTheCellText) {
  ListeCochesEssai e;
  bool forcer = false;
  // Column 2 falls back on its cell text, while column -1 stands for no cell and must not reach
  // GetTexteCellule.
  EXPECT_EQ(e.Contenu.GetHintCellule(e.Liste, -1, 3, forcer), u"");
  EXPECT_EQ(e.Contenu.GetHintCellule(e.Liste, 2, 3, forcer), u"c2l3");
  EXPECT_EQ(e.Contenu.GetTexteRecherche(e.Liste, 1, 0), u"c1l0");
}

TEST(ContenuSelec, TheGeneralCheckStateComparesCheckedRowsWithRowsThatHaveABox) {
  ListeCochesEssai e;
  e.Contenu.Cochees = false;
  EXPECT_EQ(e.Contenu.GetEtatCocheGeneral(e.Liste), cEtatDecoche);
  // Rows 0 to 3 are the four with a box, read-only row 1 included: four checked against four gives
  // cEtatCoche, one or five against four gives mixed.
  e.Liste.SetSelectionEtDecochees({0, 1, 2, 3}, {});
  EXPECT_EQ(e.Contenu.GetEtatCocheGeneral(e.Liste), cEtatCoche);
  // Row 4 has no box but is checked too: mixed.
  e.Liste.SetSelectionEtDecochees({0, 1, 2, 3, 4}, {});
  EXPECT_EQ(e.Contenu.GetEtatCocheGeneral(e.Liste), cEtatMixte);
  e.Liste.SetSelectionEtDecochees({2}, {});
  EXPECT_EQ(e.Contenu.GetEtatCocheGeneral(e.Liste), cEtatMixte);
}

TEST(ContenuSelec, TheGeneralCheckBoxClickChecksByTheCurrentState) {
  ListeCochesEssai e;
  TypeLignesSelec lignes;
  // No row checked at the start: the editable rows, then the checked read-only ones (none).
  e.Contenu.Cochees = false;
  // Must follow the change of Cochees and precede the click, which works from the recorded initial
  // checks.
  e.Liste.ReleverEtatsCochesInitiaux();
  ASSERT_TRUE(e.Contenu.GetLignesCocheGenerale(e.Liste, cEtatDecoche, lignes));
  // Row 1 is missing because it is read-only and unchecked, row 4 because it has no box.
  EXPECT_EQ(lignes, (TypeLignesSelec{0, 2, 3}));
  // Rows 0 and 1 checked at the start, row 1 read-only.
  e.Contenu.Cochees = true;
  e.Liste.ReleverEtatsCochesInitiaux();
  const struct {
    TypeEtatCoche Etat;
    TypeLignesSelec Attendues;
  } cas[] = {
      {cEtatDecoche, {0, 1}},      // back to the initial checks
      {cEtatCoche, {1}},           // only what cannot be unchecked
      {cEtatMixte, {0, 2, 3, 1}},  // every editable row, then the read-only checked one
      {cEtatPseudoCoche, {7}},     // unchanged
  };
  for (const auto& c : cas) {
    // Row 7 does not exist in the list. Put back at each turn, it shows that the first three
    // states replace the content of the set, and that cEtatPseudoCoche leaves it alone while still
    // returning true.
    lignes = {7};
    ASSERT_TRUE(e.Contenu.GetLignesCocheGenerale(e.Liste, c.Etat, lignes));
    EXPECT_EQ(lignes, c.Attendues) << int(c.Etat);
  }
  e.Liste.SetOptions(TypeOptionsListeSelec{cSelecAvecCheck, cSelecSansCocheGenerale});
  // cEtatMixte gave four rows above, so the refusal can only come from the option.
  EXPECT_FALSE(e.Contenu.GetLignesCocheGenerale(e.Liste, cEtatMixte, lignes));
}

TEST(ContenuSelec, ApplyingACheckStateAsksEachRowFirst) {
  ListeCochesEssai e;
  // With no check coming from the content, the rows found checked below are those the call
  // applied.
  e.Contenu.Cochees = false;
  e.Contenu.AppliquerEtatCoche(e.Liste, cEtatCoche, {0, 2});
  EXPECT_EQ(e.Liste.LignesCochees(), (TypeLignesSelec{0, 2}));
}

TEST(ContenuSelec, DisplayOptionRecordsStartAsTheListExpects) {
  const TypeOptionsAffichageCellule fixe = TypeOptionsAffichageCellule::Create(nullptr, 5, true);
  EXPECT_EQ(fixe.FontColor, static_cast<TColor>(0x1FFFFFFF));
  // The merge range starts and ends on the record's own row, so nothing is merged yet.
  EXPECT_EQ(fixe.RowsViewAFusionner[0], 5);
  EXPECT_EQ(fixe.RowsViewAFusionner[1], 5);
  EXPECT_EQ(fixe.DecalageDroiteTexte, -1);
  EXPECT_TRUE(fixe.FConserverFondCelluleHtml);
  EXPECT_TRUE(fixe.GetState().Contient(gdFixed));
  EXPECT_TRUE(fixe.GetState().Contient(gdNotEditable));
  TypeOptionsAffichageCellule o = TypeOptionsAffichageCellule::Create(nullptr, 2, false);
  EXPECT_EQ(o.FontColor, 0);
  // Set first so that InitCumul is seen to clear it.
  o.EstEditable = true;
  o.InitCumul(3, false);
  EXPECT_FALSE(o.EstEditable);
  EXPECT_EQ(o.InfosCumul.FLevel, 3);
  // The deepest level is set one past the given level: 3 gives 4.
  EXPECT_EQ(o.InfosCumul.FLevelMax, 4);
  EXPECT_TRUE(o.FusionLigneEntiere);
  o.AfficherHtml(true);
  EXPECT_EQ(o.BrushStyle, bsClear);
  TypeOptionsAffichageTitre titre = TypeOptionsAffichageTitre::Create();
  titre.AjouterBoutonPopup(nullptr, u"Choisir", nullptr);
  ASSERT_EQ(titre.FBoutonsCellule.size(), 1u);
  EXPECT_EQ(titre.FBoutonsCellule[0].GenreBouton, GB_Popup);
}

TEST(ContenuSelec, ASimpleContentFillsNothingAndIsReadOnly) {
  TContenuSelecSimple c(false);
  TListeSelec l(nullptr);
  TypeLignesSelec selection{3}, decochees;
  // The count 9 and the selected row 3 are markers: Remplir answers true yet must leave both as
  // they were.
  int32_t nombre = 9;
  EXPECT_TRUE(c.Remplir(l, selection, decochees, nombre, true));
  EXPECT_EQ(nombre, 9);
  EXPECT_EQ(selection, (TypeLignesSelec{3}));
  EXPECT_TRUE(c.EstLectureSeule(l, 0, 0));
  EXPECT_TRUE(c.Valider(l, {}, {}));
}

TEST(ContenuSelec, OnlyTheProjectsExceptionsAreOfferedToTheContent) {
  class TContenuAvaleurEssai : public TContenuMinimalEssai {
  public:
    bool GererExceptionEdition(int32_t AGenre, const Exception&) override {
      Genre = AGenre;
      return true;
    }
    // Stays -1 as long as the hook has not been called, which tells an exception never offered
    // from one offered and declined.
    int32_t Genre = -1;
  } c;
  // std::runtime_error does not derive from Exception, so the answer is no without asking the
  // hook. The Exception below reaches it with its kind, and the hook's true is passed back.
  EXPECT_FALSE(c.OffrirExceptionEdition(cEditSelecCellule, std::runtime_error("x")));
  EXPECT_EQ(c.Genre, -1);
  EXPECT_TRUE(c.OffrirExceptionEdition(cEditSelecSuppression, Exception(u"refusé")));
  EXPECT_EQ(c.Genre, cEditSelecSuppression);
}

}  // namespace
}  // namespace orv
