// The user's checks and selection over a content's own states: the toggle of each state, Shift
// ranges from each kind of anchor, the general check box, incompatible rows, the validation and
// what the host hears of it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// Rows whose content states a test gives; rows 0 and 1 are not compatible with each other.
class TContenuEtatsEssai : public TContenuSelec {
public:
  explicit TContenuEtatsEssai(std::vector<TypeEtatCoche> AEtats) : TContenuSelec(false), Etats(std::move(AEtats)) {}
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return Accepter; }
  // The list learns its row count from ANombre. The result decides what follows a refused
  // validation: true ends it with cValidationAbort, false lets it go on with the refilled rows.
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool AGarder) override {
    ++Remplissages;
    Garde = AGarder;
    ANombre = static_cast<int32_t>(Etats.size());
    return RienARemplir;
  }
  // The row is not checked against the size, so the list may ask for rows from 0 to the last one
  // reported by Remplir, and a test that shrinks Etats has to refill the list.
  TypeEtatCoche GetEtatCoche(TListeSelec&, int32_t ALigne) override { return Etats[static_cast<size_t>(ALigne)]; }
  bool SontCompatibles(TListeSelec&, int32_t ALigne, int32_t AAutre) override {
    // Among real rows, a sum of 1 is reached by the pair 0 and 1 alone, in either order, so the
    // relation is symmetric.
    return !(Exclusifs && ALigne + AAutre == 1);
  }
  bool AvecLignesIncompatibles(TListeSelec&) override { return Exclusifs; }
  bool TraiterChangementSelection(TListeSelec&, bool AAjout, bool, TypeLignesSelec&, TypeLignesSelec&) override {
    Ajouts.push_back(AAjout);
    return false;
  }
  bool EstSelectionnable(TListeSelec&, int32_t ALigne, int32_t) override { return ALigne != LigneRefusee; }
  void ControlerSelection(TListeSelec&, int32_t ALigne, int32_t AColonne, bool&) override {
    // The pair is stored as column then row, the reverse of the parameters; the expected values in
    // the tests follow that order.
    Controles.push_back({AColonne, ALigne});
  }
  void GetGenreSelection(TListeSelec&, int32_t, int32_t, int32_t& AGenre) override { AGenre = GenreSelection; }
  int32_t GetNombreLignesCocheesContenu(TListeSelec&) override { return NombreCochees; }
  uint64_t GetVersionEtatsCoches(TListeSelec&) override { return Version; }
  std::vector<TypeEtatCoche> Etats;
  // -1 tells the list that the content does not know the number, and the list then has to find it
  // from the states of the rows.
  int32_t NombreCochees = -1;
  uint64_t Version = 0;
  // INT32_MIN matches no row, so every row may be selected until a test names one to refuse.
  int32_t LigneRefusee = INT32_MIN;
  int32_t GenreSelection = 0;
  std::vector<std::pair<int32_t, int32_t>> Controles;
  std::vector<bool> Ajouts;
  bool Exclusifs = false;
  bool Accepter = true;
  bool RienARemplir = false;
  bool Garde = false;
  int32_t Remplissages = 0;
};

// Keeps what the list reports to its host: the number of selection changes, and the validation
// states in the order they arrive, so that a test can compare the whole sequence. The other
// notifications are ignored.
class THoteValidationEssai : public TObjetInterfacable, public IContainerListeSelec {
  ORV_CLASSE(THoteValidationEssai, TObjetInterfacable, IContainerListeSelec)
public:
  THoteValidationEssai() : TObjetInterfacable(false) {}
  void SurChangementSelection(TListeSelec&) override { ++Changements; }
  void SurFinValidation(TListeSelec&, TypeEtatValidation AEtat) override { Fins.push_back(AEtat); }
  void SurModificationLigne(TListeSelec&, int32_t, int32_t) override {}
  void SurEditionEnCours(TListeSelec&, bool) override {}
  void SurDemandeTaille(TListeSelec&, int32_t, int32_t) override {}
  int32_t Changements = 0;
  std::vector<TypeEtatValidation> Fins;
};

struct ListeEtatsEssai {
  explicit ListeEtatsEssai(std::vector<TypeEtatCoche> AEtats, TypeOptionsListeSelec AOptions = {cSelecAvecCheck})
      : Forme(std::make_unique<TForm>(nullptr)), Contenu(std::move(AEtats)) {
    // The form is passed as owner and frees the list, so the fixture keeps a plain pointer. The
    // form is not shown here; tests that need real cell rectangles size the list and show the form
    // themselves.
    Liste = new TListeSelec(Forme.get(), &Hote);
    Liste->SetParent(Forme.get());
    Liste->SetContenu(&Contenu, AOptions);
  }
  std::unique_ptr<TForm> Forme;
  THoteValidationEssai Hote;
  TContenuEtatsEssai Contenu;
  TListeSelec* Liste;
};

TEST(SelectionListeSelec, AClickTogglesEachStateAsTheUserExpects) {
  // The last two columns are the differences kept over the content's state, not the state shown. A
  // mixed row clicked once is checked and stands in LignesSelectionnees; clicked twice it is
  // unchecked and stands in LignesDecochees; the third click brings back the content's own state,
  // and the row leaves both sets. The pseudo states do not react to a click.
  const struct {
    TypeEtatCoche Contenu;
    int32_t Clics;
    TypeEtatCoche Attendu;
    bool Selectionnee, Decochee;
  } cas[] = {
      {cEtatDecoche, 1, cEtatCoche, true, false},
      {cEtatDecoche, 2, cEtatDecoche, false, false},
      {cEtatCoche, 1, cEtatDecoche, false, true},
      {cEtatCoche, 2, cEtatCoche, false, false},
      {cEtatMixte, 1, cEtatCoche, true, false},
      {cEtatMixte, 2, cEtatDecoche, false, true},
      {cEtatMixte, 3, cEtatMixte, false, false},
      {cEtatPseudoCoche, 1, cEtatPseudoCoche, false, false},
      {cEtatPseudoMixte, 1, cEtatPseudoMixte, false, false},
  };
  for (const auto& c : cas) {
    ListeEtatsEssai e({c.Contenu, cEtatDecoche});
    for (int32_t i = 0; i < c.Clics; ++i) e.Liste->InverserCoche(0, 1);
    EXPECT_EQ(e.Liste->GetEtatCoche(0), c.Attendu) << int(c.Contenu) << " x" << c.Clics;
    EXPECT_EQ(e.Liste->LignesSelectionnees().Contient(0), c.Selectionnee) << int(c.Contenu) << " x" << c.Clics;
    EXPECT_EQ(e.Liste->LignesDecochees().Contient(0), c.Decochee) << int(c.Contenu) << " x" << c.Clics;
  }
}

// Each case runs on rows 0 to 3 with the anchor at 1, row 2 checked by the content and row 3
// unchecked. With an unchecked anchor, row 2 loses the content's check, hence the empty result.
TEST(SelectionListeSelec, AShiftClickAppliesTheAnchorsStateToTheRange) {
  const struct {
    TypeEtatCoche Ancre;
    TypeLignesSelec Cochees;
  } cas[] = {
      {cEtatMixte, {1, 2, 3}},  // the anchor itself checked too
      {cEtatCoche, {1, 2, 3}},  // the others checked, the anchor as it was
      {cEtatDecoche, {}},       // the others unchecked
  };
  for (const auto& c : cas) {
    ListeEtatsEssai e({cEtatDecoche, c.Ancre, cEtatCoche, cEtatDecoche});
    e.Liste->ClicCellule(-1, 1, false, false, 1000);  // the anchor, toggled by the click
    // Clearing the user's changes leaves the anchor set by the click in place. Without this step
    // the range would follow the toggled state instead of the one under test: an unchecked anchor,
    // for example, would already be checked.
    e.Liste->SetSelectionEtDecochees({}, {});         // and back to its own state
    e.Liste->ClicCellule(-1, 3, true, false, 2000);
    EXPECT_EQ(e.Liste->GetLignesSelectionnees(), c.Cochees) << int(c.Ancre);
  }
}

TEST(SelectionListeSelec, TheGeneralCheckBoxClickFollowsTheGeneralState) {
  ListeEtatsEssai e({cEtatDecoche, cEtatDecoche, cEtatDecoche});
  // Row -1 is the general check box. With no row checked the click checks them all; with all of
  // them checked the next click clears them.
  e.Liste->ClicCellule(-1, -1, false, false, 10);
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), (TypeLignesSelec{0, 1, 2}));
  e.Liste->ClicCellule(-1, -1, false, false, 20);
  EXPECT_TRUE(e.Liste->GetLignesSelectionnees().empty());
}

TEST(SelectionListeSelec, CheckingARowUnchecksTheRowsItIsNotCompatibleWith) {
  ListeEtatsEssai e({cEtatDecoche, cEtatCoche, cEtatCoche});
  e.Contenu.Exclusifs = true;
  e.Liste->ClicCellule(-1, 0, false, false, 10);
  // GetLignesSelectionnees gives the rows as they stand, the content's checks included: row 2 is
  // there without a click. LignesDecochees holds the user's side, here row 1, which the content
  // still reports as checked.
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), (TypeLignesSelec{0, 2}));
  EXPECT_TRUE(e.Liste->LignesDecochees().Contient(1));
  EXPECT_GT(e.Hote.Changements, 0);
}

// The label counts the content's checked rows (asked once when the content knows their number),
// then the user's changes over them.
TEST(SelectionListeSelec, TheSelectionLabelAddsTheUsersChangesToTheContentsCount) {
  for (const int32_t nombreContenu : {-1, 2}) {
    SCOPED_TRACE(nombreContenu);
    ListeEtatsEssai e({cEtatCoche, cEtatDecoche, cEtatMixte, cEtatDecoche, cEtatDecoche});
    e.Contenu.NombreCochees = nombreContenu;
    // Rows 0 and 2 make the content's count, the mixed one included, and the result is the same
    // whether the list counts them or receives the number. The three toggles then give 2 - 1 + 1 +
    // 1 = 3.
    EXPECT_EQ(e.Liste->GetLibelleSelectionAvecCheck(), u"2");
    e.Liste->InverserCoche(0, 0);  // unchecked
    e.Liste->InverserCoche(1, 0);  // checked
    e.Liste->InverserCoche(3, 0);
    EXPECT_EQ(e.Liste->GetLibelleSelectionAvecCheck(), u"3");
  }
}

// With a content that stamps its states, the label keeps the difference the user's changes make:
// after each step it still counts exactly the rows shown checked.
TEST(SelectionListeSelec, TheSelectionLabelFollowsEveryChangeOfTheUsersRows) {
  ListeEtatsEssai e(
      {cEtatCoche, cEtatDecoche, cEtatMixte, cEtatDecoche, cEtatCoche, cEtatDecoche, cEtatPseudoCoche, cEtatDecoche});
  TListeSelec& l = *e.Liste;
  // The count and the stamp move together: raising Version is what tells the list that the states
  // it relied on have changed, and the count has to match the states by then. Each state other
  // than cEtatDecoche counts, the mixed and pseudo ones included.
  const auto changerContenu = [&] {
    e.Contenu.NombreCochees = 0;
    for (const TypeEtatCoche etat : e.Contenu.Etats) e.Contenu.NombreCochees += etat != cEtatDecoche;
    ++e.Contenu.Version;
  };
  const auto clic = [&](int32_t ALigne, bool AShift) { l.ClicCellule(-1, ALigne, AShift, false, 10); };
  changerContenu();
  // The steps run in order on the same list, each starting from the rows the previous one left,
  // and Exclusifs stays set once turned on. Moving a step changes what the later ones exercise.
  const struct {
    const char* Etape;
    std::function<void()> Action;
  } etapes[] = {
      {"read", [] {}},
      {"clicks",
       [&] {
         // Row 2 is mixed, so its two clicks go through checked to unchecked. Rows 1, 3, 4 and 6
         // are then shown checked, and the label has to say 4.
         for (const int32_t ligne : {0, 1, 2, 2, 3}) clic(ligne, false);
       }},
      {"shift range",
       [&] {
         clic(5, false);
         clic(7, true);
       }},
      {"incompatible row unchecked",
       [&] {
         e.Contenu.Exclusifs = true;
         clic(0, false);
       }},
      {"the content unchecks a row the user unchecked",
       [&] {
         // The user's uncheck of row 2 stops making a difference. Before, the label was the
         // content's 4, less 1 for row 2, plus 3 for rows 3, 5 and 7; now it is 3 plus 3, still 6.
         e.Contenu.Etats[2] = cEtatDecoche;
         changerContenu();
       }},
      {"the content checks a row the user checked",
       [&] {
         // The opposite case: row 7 moves from the user's additions to the content's count, so 4
         // plus rows 3 and 5 still makes 6. Adding the user's check again would give 7.
         e.Contenu.Etats[7] = cEtatCoche;
         changerContenu();
       }},
      {"general check box", [&] { clic(-1, false); }},
      {"rows given",
       [&] {
         l.SetLignesSelectionnees({1, 4, 6});
       }},
      {"refilled with fewer rows",
       [&] {
         e.Contenu.Etats.resize(5);
         changerContenu();
         // The refill has to follow the resize directly: until the list knows there are five rows,
         // it could ask for the states of rows 5 to 7, which the vector no longer holds.
         l.Actualiser(true);
       }},
      {"click after the refill", [&] { clic(3, false); }},
  };
  for (const auto& etape : etapes) {
    etape.Action();
    int32_t cochees = 0;
    // The expected number is recounted row by row from the states shown, independently of the
    // difference kept for the label. NombreLignes is read again at each step because the refill
    // reduces it.
    for (int32_t ligne = 0; ligne < l.NombreLignes(); ++ligne) cochees += l.GetEtatCoche(ligne) != cEtatDecoche;
    EXPECT_EQ(l.GetLibelleSelectionAvecCheck(), IntToStr(cochees)) << etape.Etape;
  }
}

TEST(SelectionListeSelec, APlainListTellsWhetherTheClickAdded) {
  // Empty options make a plain list: the rows given become an element of the grid's own selection,
  // and the content hears of it as an addition.
  ListeEtatsEssai e({cEtatDecoche, cEtatDecoche}, {});
  e.Liste->SetLignesSelectionnees({0});
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), (TypeLignesSelec{0}));
  EXPECT_EQ(e.Liste->Grille().Selection().Elements().size(), 1u);
  EXPECT_EQ(e.Contenu.Ajouts.back(), true);
}

TEST(SelectionListeSelec, ValidationByTheContentOrItsRefusal) {
  {
    ListeEtatsEssai e({cEtatDecoche, cEtatDecoche});
    e.Liste->InverserCoche(0, 1);
    EXPECT_TRUE(e.Liste->EstValidable());
    e.Liste->Valider();
    EXPECT_EQ(e.Hote.Fins, (std::vector<TypeEtatValidation>{cValidationOk}));
    // Read-only wins over cSelecToujoursValidable, even with a row checked by the user.
    e.Liste->SetOptions(TypeOptionsListeSelec{cSelecAvecCheck, cSelecLectureSeule, cSelecToujoursValidable});
    EXPECT_FALSE(e.Liste->EstValidable());
  }
  {
    ListeEtatsEssai e({cEtatDecoche, cEtatDecoche});
    // A refusal makes the list refill and reports cValidationDebut to the host, so the validation
    // stays open. The second attempt is refused as well, but its refill returns true, and the
    // validation ends with cValidationAbort.
    e.Contenu.Accepter = false;
    e.Liste->Valider();
    EXPECT_FALSE(e.Contenu.Garde);  // refilled without keeping the selection
    e.Contenu.RienARemplir = true;
    e.Liste->Valider();
    EXPECT_EQ(e.Hote.Fins, (std::vector<TypeEtatValidation>{cValidationDebut, cValidationAbort}));
  }
}

TEST(SelectionListeSelec, ADoubleClickAfterTheFirstCheckValidatesWithinTheDelay) {
  ListeEtatsEssai e({cEtatDecoche, cEtatDecoche});
  // The times are passed to ClicCellule, so the test does not depend on the clock. The first pair
  // is 1400 - 1000 = 400 apart, beyond the 300 allowed, and validates nothing; the second, 2200 -
  // 2000 = 200, does.
  e.Liste->FDelaiDoubleClic = 300;
  e.Liste->ClicCellule(-1, 1, false, false, 1000);
  e.Liste->ClicCellule(-1, 1, false, true, 1400);  // too late
  EXPECT_TRUE(e.Hote.Fins.empty());
  // Clearing the user's changes makes the click at 2000 a first check again, as the one at 1000
  // was.
  e.Liste->SetSelectionEtDecochees({}, {});
  e.Liste->ClicCellule(-1, 1, false, false, 2000);
  e.Liste->ClicCellule(-1, 1, false, true, 2200);
  EXPECT_EQ(e.Hote.Fins, (std::vector<TypeEtatValidation>{cValidationOk}));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(SelectionListeSelec, AMouseClickOnACheckBoxChecksItsRow) {
  ListeEtatsEssai e({cEtatDecoche, cEtatDecoche, cEtatDecoche});
  TListeSelec& l = *e.Liste;
  // The list gets a size and its form is shown before CellRect is called, since the click aims at
  // the middle of a real rectangle. GetLigneListe turns the content's row into the grid's.
  l.SetBounds(0, 0, 250, 200);
  e.Forme->Show();
  l.Rafraichir();
  TraiterEvenements();
  const TRect r = l.Grille().CellRect(0, l.GetLigneListe(1), false);
  SimulerClic(l.Grille(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  TraiterEvenements();
  EXPECT_EQ(l.GetLignesSelectionnees(), (TypeLignesSelec{1}));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(SelectionListeSelec, AClickInAPlainListSelectsTheRowForTheContent) {
  ListeEtatsEssai e({cEtatDecoche, cEtatDecoche, cEtatDecoche}, TypeOptionsListeSelec{cSelecAvecMultiSelection});
  TListeSelec& l = *e.Liste;
  l.SetBounds(0, 0, 250, 200);
  e.Forme->Show();
  l.Rafraichir();
  TraiterEvenements();
  const TRect r = l.Grille().CellRect(0, l.GetLigneListe(2), false);
  SimulerClic(l.Grille(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  TraiterEvenements();
  // The selection has to arrive in three places: the grid's own selection, the rows given by the
  // list, and the notifications to the content and the host.
  ASSERT_EQ(l.Grille().Selection().Count(), 1);
  EXPECT_EQ(l.GetLignesSelectionnees(), (TypeLignesSelec{2}));
  EXPECT_FALSE(e.Contenu.Ajouts.empty());
  EXPECT_GT(e.Hote.Changements, 0);
}

TEST(SelectionListeSelec, TheGridAsksTheContentWhetherACellMayBeSelected) {
  const struct {
    TypeOptionsListeSelec Options;
    TListCoord Cellule;  // grid coordinates: no title row, no fixed column
    bool Shift, Attendu;
    // Grid columns go through the list given to SetColonnes: with {4, 5}, X = 0 is content column
    // 4, X = 1 is 5, and X = 2 in a plain list is refused before the content hears of it. The
    // refused row 2 is still passed to the control. The check list accepts that same row without
    // asking.
    std::vector<std::pair<int32_t, int32_t>> Controles;  // (content column, row)
  } cas[] = {
      {{}, {1, 0}, false, true, {{5, 0}}},
      {{}, {0, 2}, false, false, {{4, 2}}},                  // the row the content refuses
      {{}, {2, 0}, false, false, {}},                        // beyond the shown columns
      {{cSelecAvecMultiSelection}, {0, 1}, true, true, {}},  // Shift extends: no control
      {{cSelecAvecMultiSelection}, {0, 1}, false, true, {{4, 1}}},
      {{cSelecAvecCheck}, {2, 2}, false, true, {}},  // a check list colours no selection
  };
  for (const auto& c : cas) {
    ListeEtatsEssai e({cEtatDecoche, cEtatDecoche, cEtatDecoche}, c.Options);
    e.Liste->SetColonnes({4, 5}, {60, 60}, {}, {});
    e.Contenu.LigneRefusee = 2;
    // The modifiers come from the case rather than the keyboard. The lambda refers to c, which
    // lives as long as the table, so it stays valid while the list exists.
    e.Liste->FModificateurs = [&c] { return c.Shift ? TShiftState{ssShift} : TShiftState{}; };
    EXPECT_EQ(e.Liste->ListeChoixSurRequeteSelection(c.Cellule), c.Attendu) << c.Cellule.X << "," << c.Cellule.Y;
    EXPECT_EQ(e.Contenu.Controles, c.Controles) << c.Cellule.X << "," << c.Cellule.Y;
  }
}

TEST(SelectionListeSelec, ACellSelectingListKeepsCellsAndLeavesTheRowsAlone) {
  ListeEtatsEssai e({cEtatDecoche, cEtatDecoche, cEtatDecoche}, TypeOptionsListeSelec{cSelecSelectionCellule});
  TListeSelec& l = *e.Liste;
  l.SetColonnes({4, 5}, {60, 60}, {}, {});
  l.AppliquerOptions();
  ASSERT_TRUE(l.Grille().Options().Contient(goCellSelect));
  l.Grille().SelectionnerCelluleSeule(TListCoord{1, l.GetLigneListe(2)});
  // Called directly, in place of the grid's notification, to turn the grid's selection into cells.
  // The kept cell has the content's column, 5, whereas ColonneCourante stays the grid's, 1.
  // LignesSelectionnees stays empty in this mode.
  l.ListeChoixSurSelection();
  ASSERT_EQ(l.CellulesSelectionnees().size(), 1u);
  EXPECT_EQ(l.CellulesSelectionnees()[0].Colonne, 5);
  EXPECT_EQ(l.CellulesSelectionnees()[0].Rang, 2);
  EXPECT_EQ(l.LignesSelectionnees().Count(), 0);
  EXPECT_EQ(l.LigneCourante(), 2);
  EXPECT_EQ(l.ColonneCourante(), 1);
  // What a click selects: the content's kind from the second row on, the grid's own before.
  e.Contenu.GenreSelection = static_cast<int32_t>(ctkCol);
  // The kind is passed by reference and keeps its value when the content is not consulted, so it
  // starts at ctkCell to show that row 0 leaves it alone and row 2 changes it.
  TypeCellSelectKind genre = ctkCell;
  l.ListeChoixSelectKind(TListCoord{0, 0}, genre);
  EXPECT_EQ(genre, ctkCell);
  l.ListeChoixSelectKind(TListCoord{0, 2}, genre);
  EXPECT_EQ(genre, ctkCol);
}

}  // namespace
}  // namespace orv

// --- The user's mouse and keys on a real screen

namespace orv {
namespace {

// Twenty users-like rows; the pencil and the bin are journaled.
class TContenuSourisSelecEssai : public TContenuSelec {
public:
  TContenuSourisSelecEssai() : TContenuSelec(false) {}
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool) override {
    ANombre = 20;
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  String GetTexteCellule(TListeSelec&, int32_t, int32_t ALigne) override { return Format(u"Utilisateur %d", {ALigne}); }
  // Only the start of an edit is journaled, and false is returned for each state.
  bool ValiderEditionLigne(TListeSelec&, TypeEtatValidation AEtat, int32_t& ALigne) override {
    if (AEtat == cValidationDebut) Journal.push_back(Format(u"crayon %d", {ALigne}));
    return false;
  }
  // Accepting here leads on to the confirmation, which refuses. The journal thus shows that Delete
  // reached the content, and with how many rows, while the list keeps its twenty.
  bool PeutSupprimer(TListeSelec&, const TypeLignesSelec& ALignes, String&) override {
    Journal.push_back(Format(u"supprimer %d", {static_cast<int32_t>(ALignes.size())}));
    return true;
  }
  // Never confirmed: nothing is deleted.
  bool ConfirmerSuppression(TListeSelec&, const TypeLignesSelec&) override { return false; }
  std::vector<String> Journal;
};

struct ListeSourisSelecEssai {
  // The content is set before the form is shown, and the pending events are handled last, so that
  // the tests start from a laid out grid whose cell rectangles can be clicked.
  explicit ListeSourisSelecEssai(TypeOptionsListeSelec AOptions) : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(20, 20, 300, 520);
    Liste = new TListeSelec(Forme.get(), &Hote);
    Liste->SetParent(Forme.get());
    Liste->SetBounds(0, 0, 280, 500);
    Liste->SetContenu(&Contenu, AOptions);
    Forme->Show();
    Liste->Rafraichir();
    TraiterEvenements();
  }
  // The column is the grid's but the row is the content's, converted here.
  TPoint Centre(int32_t AColonneGrille, int32_t ALigne) const {
    const TRect r = Liste->Grille().CellRect(AColonneGrille, Liste->GetLigneListe(ALigne), false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  std::unique_ptr<TForm> Forme;
  THoteValidationEssai Hote;
  TContenuSourisSelecEssai Contenu;
  TListeSelec* Liste;
};

// A void function shared by two suites, as the ASSERT macros require a void return. A failed one
// leaves this function at once, which ends the test since its body does nothing else.
void CocherALaSouris() {
  ListeSourisSelecEssai e({cSelecAvecCheck});
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreActive(*e.Forme));
  TKerbelListe& grille = e.Liste->Grille();
  SimulerClic(grille, e.Centre(0, 2));
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), (TypeLignesSelec{2}));
  // Time moves on between clicks so that two of them are not taken for a double click.
  AvancerTemps(1000);
  SimulerClic(grille, e.Centre(0, 5), mbLeft, {ssShift});
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), (TypeLignesSelec{2, 3, 4, 5}));
  AvancerTemps(1000);
  SimulerClic(grille, e.Centre(0, 9), mbLeft, {ssCtrl});
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), (TypeLignesSelec{2, 3, 4, 5, 9}));
  AvancerTemps(1000);
  // In a check list a plain click toggles its own row and leaves the others: row 3 goes, while 2,
  // 4, 5 and 9 stay.
  SimulerClic(grille, e.Centre(0, 3));
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), (TypeLignesSelec{2, 4, 5, 9}));
}

void SelectionnerEtAgirAuClavier() {
  ListeSourisSelecEssai e({cSelecAvecMultiSelection, cSelecEditableCrayon, cSelecSupprSansInfoFantome});
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreActive(*e.Forme));
  TKerbelListe& grille = e.Liste->Grille();
  SimulerClic(grille, e.Centre(0, 4));
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), (TypeLignesSelec{4}));
  SimulerClic(grille, e.Centre(0, 6), mbLeft, {ssCtrl});
  EXPECT_EQ(e.Liste->GetLignesSelectionnees(), (TypeLignesSelec{4, 6}));
  // Keys go to the control with the focus. On a real screen the focus arrives later, hence the
  // wait before the first key.
  grille.SetFocus();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(grille));
  SimulerTouche(VK_F1 + 1);  // F2
  SimulerTouche(VK_DELETE);
  TraiterEvenements();
  // F2 edits row 4, the first of the two selected rows, although row 6 was clicked last; Delete
  // applies to both rows.
  EXPECT_EQ(e.Contenu.Journal, (std::vector<String>{u"crayon 4", u"supprimer 2"}));
  // A double click on a selected row of a plain list validates it.
  AvancerTemps(1000);
  SimulerClic(grille, e.Centre(0, 8));
  // A double click reaches a control as press, release, double click, release: SimulerClic gives
  // the first two and these lines the rest.
  SimulerSouris(grille, ActionSouris::DoubleClic, mbLeft, e.Centre(0, 8));
  SimulerSouris(grille, ActionSouris::Relache, mbLeft, e.Centre(0, 8));
  TraiterEvenements();
  EXPECT_EQ(e.Hote.Fins, (std::vector<TypeEtatValidation>{cValidationOk}));
}

TEST(SelectionListeSelec, TheMouseChecksRowsRangesAndToggles) { CocherALaSouris(); }
TEST(SelectionListeSelec, TheMouseSelectsAndTheKeysEditAndDelete) { SelectionnerEtAgirAuClavier(); }
// Same bodies under a suite name of their own, which the filter below picks for the run on a real
// screen. In an ordinary run EstSousXvfb is false and the waits for activation and focus are
// skipped.
TEST(SelectionListeSelecSousXvfb, TheMouseChecksRowsRangesAndToggles) { CocherALaSouris(); }
TEST(SelectionListeSelecSousXvfb, TheMouseSelectsAndTheKeysEditAndDelete) { SelectionnerEtAgirAuClavier(); }

TEST(SelectionListeSelec, TheSameOnARealScreen) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("SelectionListeSelecSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code alone is not enough, since a filter that matches no test also ends with 0. The
  // number has to follow the suite: a third test in SelectionListeSelecSousXvfb would make this
  // check fail until it is updated.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
