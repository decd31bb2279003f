/*
 * Drives a grid through its public calls and simulated wheel turns, then compares what it told its
 * surroundings with exact logs. A fake panel, a fake model and a fake column store write each call
 * they receive into a journal, so the tests check the order of the calls as well as their
 * presence. A fixture builds the form, the grid and the panel, and ends the grid before they go.
 * Tests that need the wheel, the focus or real paints show the form; the others leave it hidden.
 * Journals are cleared after the set-up, so that a comparison covers only the step under test.
 */
#include "lists/grid/KerbelListe.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/essais/PersistanceColonnesEssai.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/Dpi.h"
#include "ui/forms/I_Saisies.h"

namespace orv {
namespace {

using Journal = std::vector<std::string>;

// A grid that keeps its answers to the wheel, its paints and its completions.
class ListeSonde : public TKerbelListe {
public:
  using TKerbelListe::TKerbelListe;
  // One answer per wheel message, oldest first: true means that the grid took the message, false
  // that it left it to the platform.
  std::vector<bool> Reponses;
  // Paint does not call the inherited one, so this counts paint requests that got through and the
  // grid draws nothing here.
  int Peintures = 0;
  int Initialisations = 0;
  void Initialiser() override {
    // Counted before the inherited call, so a completion that raised would still be counted.
    ++Initialisations;
    TKerbelListe::Initialiser();
  }

protected:
  bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) override {
    // The inherited answer is recorded and returned unchanged, so the probe does not alter who
    // handles the wheel.
    Reponses.push_back(TKerbelListe::DoMouseWheelDown(AShift, AMousePos));
    return Reponses.back();
  }
  bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) override {
    Reponses.push_back(TKerbelListe::DoMouseWheelUp(AShift, AMousePos));
    return Reponses.back();
  }
  void Paint() override { ++Peintures; }
};

// A child window that counts its paints.
class EnfantSonde : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  // Tells whether a repaint of the grid reaches its child windows too; see the test of the update
  // bracket.
  int Peintures = 0;

protected:
  void Paint() override { ++Peintures; }
};

// A form holding a grid of its panel; shown when asked, so that the input
// reaches the grid through its window.
struct FormeListe {
  // With AMontrer false no window is shown, which is enough for tests of counts, permissions and
  // calls; wheel, focus and paint tests keep the default.
  explicit FormeListe(bool AMontrer = true) : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(10, 10, 400, 300);
    // The form is the grid's owner and frees it, so Liste stays a plain pointer.
    Liste = CreerListe<ListeSonde>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    if (AMontrer) {
      Forme->Show();
      // Lets the showing and the first paints finish, so that a test counts only what it causes
      // itself.
      TraiterEvenements();
    }
  }
  ~FormeListe() {
    // Runs while the form and the panel are still whole, because a destructor's body comes before
    // its members go. A test may have ended the grid already: a second call adds nothing to the
    // journals.
    if (Liste) Liste->Terminer();
  }
  // Declared before the form: members are destroyed in reverse order, so the panel outlives the
  // grid that keeps its address.
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  ListeSonde* Liste = nullptr;
};

TEST(KerbelListe, ANewGridHasItsConstructedState) {
  // The pixel sizes below hold at 96 DPI only, so the test stops at once on another setting.
  ASSERT_EQ(DPICourant(), 96);
  FormeListe f(false);
  ListeSonde& l = *f.Liste;
  EXPECT_EQ(l.ColCount(), 5);
  EXPECT_EQ(l.RowCount(), 5);
  EXPECT_EQ(l.FixedCols(), 1);
  EXPECT_EQ(l.FixedRows(), 1);
  EXPECT_EQ(l.Width(), 320);
  // Five rows of the default 18 pixels make 90; the lines between the rows are not added.
  EXPECT_EQ(l.Height(), 5 * 18);
  EXPECT_EQ(l.DefaultMinColWidth(), 5);
  EXPECT_EQ(l.DefaultColWidth(), 64);
  EXPECT_EQ(l.ListLineWidth(), 1);
  // The sets are compared as bytes, so moving an enumerator to another bit can fail here even when
  // the default members are the same.
  EXPECT_EQ(l.Options().Octets(), (std::array<uint8_t, 2>{0x0F, 0x10}));
  EXPECT_EQ(l.ZiZOptions().Octets(), (std::array<uint8_t, 1>{0x01}));
  // With one fixed column and one fixed row, cell (1,1) is the first that scrolls, and both the
  // view and the current cell start there.
  EXPECT_EQ(l.TopLeft(), (TListCoord{1, 1}));
  EXPECT_EQ(l.Current(), (TListCoord{1, 1}));
  EXPECT_EQ(l.Zoom(), 1);
  EXPECT_EQ(l.FacteurZoomHauteur(), 1.0);
  EXPECT_EQ(l.HauteurTitre(), 30);
  EXPECT_EQ(l.HauteurTitreGroupe(), 18);
  EXPECT_EQ(l.EcartSeparation(), 5);
  EXPECT_TRUE(l.ColWidthsEtendues().empty());
  EXPECT_TRUE(l.RowHeightsEtendues().empty());
  EXPECT_TRUE(l.EditableListe());
  EXPECT_TRUE(l.AvecZoom());
  EXPECT_EQ(l.InterfaceurListe(), nullptr);
  // Completed once, by the factory, which moved the first cell.
  EXPECT_EQ(l.Initialisations, 1);
  EXPECT_EQ(f.Panneau.Journal, (Journal{"TopLeftChanged"}));
  ASSERT_EQ(l.GetDragImages()->Count(), 1);
  EXPECT_EQ(l.GetDragImages()->Image(0).Width(), 1);
  // It buffers its own painting: nothing of the platform's, no style element.
  EXPECT_FALSE(l.DoubleBuffered());
  EXPECT_FALSE(l.ParentDoubleBuffered());
  EXPECT_FALSE(l.ControlStyle().Contient(csParentBackground));
  EXPECT_EQ(l.StyleElements(), TStyleElements{});
  // The row-height styles.
  l.SetStyleHauteurLignes(1);
  EXPECT_EQ(l.DefaultRowHeight(), 22);
  // Style 7 gives 26 pixels, the height that LignesColonnesListeTest.cpp also finds for style 2,
  // while style 1 gives 22.
  l.SetStyleHauteurLignes(7);
  EXPECT_EQ(l.DefaultRowHeight(), 26);
}

TEST(KerbelListe, SetDimensionsLowersTheFixedPartsAndResizesTheExtents) {
  FormeListe f(false);
  ListeSonde& l = *f.Liste;
  // One row with its own height makes the grid allocate an extent for each of its five rows; until
  // then the array is empty.
  l.SetHauteurLigne(2, 40);
  ASSERT_EQ(NombreEtendues(l.RowHeightsEtendues()), 5);
  f.Panneau.Journal.clear();
  // Zero columns are accepted here, and the fixed column has to go with them, as the checks below
  // show.
  l.SetDimensions(0, 8, false);
  EXPECT_EQ(l.ColCount(), 0);
  EXPECT_EQ(l.FixedCols(), 0);
  EXPECT_EQ(l.RowCount(), 8);
  EXPECT_EQ(NombreEtendues(l.RowHeightsEtendues()), 8);
  // Growing from 5 to 8 rows keeps the heights already stored: row 2 stays at 40, and the new row
  // 7 gets the default of 18.
  EXPECT_EQ(l.GetHauteurLigneStockee(2), 40);
  EXPECT_EQ(l.GetHauteurLigneStockee(7), 18);
  // The fixed columns went: the view starts again at the first column.
  EXPECT_EQ(l.LeftCol(), 0);
  // The panel hears that the row count will change before the relayout and that it has changed
  // after it. TopLeftChanged comes last, because the first visible column went from 1 to 0. The
  // incremental search is reset since no model is attached.
  EXPECT_EQ(f.Panneau.Journal,
            (Journal{"ActualiserVuesDependantes", "ReinitialiserRechercheIncrementale", "NombreLignesVaChanger",
                     "Redisposer", "NombreLignesChange", "TopLeftChanged"}));
  // With no rows left the extents are released altogether, not kept as an array of length zero.
  l.SetDimensions(3, 0, false);
  EXPECT_EQ(l.FixedRows(), 0);
  EXPECT_TRUE(l.RowHeightsEtendues().empty());
}

TEST(KerbelListe, AFailingRelayoutLeavesTheOldCounts) {
  FormeListe f(false);
  ListeSonde& l = *f.Liste;
  l.SetHauteurLigne(1, 30);
  // Raises only while the new count of 1000 is in place. The relayout that follows the return to 5
  // rows therefore passes, and the first exception reaches the caller.
  f.Panneau.SurRedisposer = [&] {
    if (l.RowCount() == 1000) throw std::runtime_error("trop grand");
  };
  f.Panneau.Journal.clear();
  EXPECT_THROW(l.SetDimensions(9, 1000, false), std::runtime_error);
  EXPECT_EQ(l.ColCount(), 5);
  EXPECT_EQ(l.RowCount(), 5);
  // The extents and the layout went back to the old counts too.
  EXPECT_EQ(NombreEtendues(l.RowHeightsEtendues()), 5);
  // One relayout failed with the new counts and one ran with the old counts put back. The notice
  // of a changed row count belongs to a relayout that succeeds, so it is absent.
  EXPECT_EQ(f.Panneau.Entrees("Redisposer").size(), 2u);
  EXPECT_TRUE(f.Panneau.Entrees("NombreLignesChange").empty());

  // Counts no extent could hold are refused before anything changes, even
  // without allocated extents.
  f.Panneau.SurRedisposer = nullptr;
  // Equal counts leave the extents allocated. Only the next call, with zero rows, releases them,
  // which sets up the case without extents.
  l.SetDimensions(5, 5, false);
  ASSERT_FALSE(l.RowHeightsEtendues().empty());
  l.SetDimensions(5, 0, false);
  ASSERT_TRUE(l.RowHeightsEtendues().empty());
  f.Panneau.Journal.clear();
  // Both calls raise before the panel hears anything: the journal stays empty and the counts stay
  // at 5 columns and 0 rows.
  EXPECT_THROW(l.SetDimensions(5, -1, false), EInvalidListOperation);
  EXPECT_THROW(l.SetDimensions(134217726, 5, false), EInvalidListOperation);
  EXPECT_EQ(l.RowCount(), 0);
  EXPECT_EQ(l.ColCount(), 5);
  EXPECT_TRUE(f.Panneau.Journal.empty());
}

TEST(KerbelListe, SetDimensionsTellsTheModelTheRowCountChanged) {
  FormeListe f(false);
  // The null journal means that this model logs nothing; the test reads its counter instead.
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 10, nullptr);
  f.Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  f.Panneau.Journal.clear();
  // The row count goes from 5 to 11, so the model is told once.
  f.Liste->SetDimensions(5, 11, false);
  EXPECT_EQ(modele->NombreLignesModifiees(), 1);
  // With a model, the incremental search is not reset.
  EXPECT_TRUE(f.Panneau.Entrees("ReinitialiserRechercheIncrementale").empty());
  // Only the column count changes here, from 5 to 6, so the model's counter must stay at 1.
  f.Liste->SetDimensions(6, 11, false);
  EXPECT_EQ(modele->NombreLignesModifiees(), 1);
}

TEST(KerbelListe, TheWheelWithCtrlZoomsAsFarAsSix) {
  FormeListe f;
  ListeSonde& l = *f.Liste;
  // Makes the grid large enough for the point (50, 50) used by the wheel turns to lie well inside
  // it.
  l.SetBounds(0, 0, 320, 200);
  // A wheel notch is 120. The zoom starts at 1, so five notches lead to the upper end, 6.
  for (int i = 0; i < 5; ++i) SimulerMolette(l, 120, TPoint{50, 50}, {ssCtrl});
  EXPECT_EQ(l.Zoom(), 6);
  EXPECT_GT(l.FacteurZoomHauteur(), 1.0);
  // Entrees picks the journal entries by a part of their text, so back() gives the latest state of
  // the button. At the upper end only zooming out remains active.
  EXPECT_EQ(f.Panneau.Entrees("ZoomPlus").back(), "ZoomPlus inactif");
  EXPECT_EQ(f.Panneau.Entrees("ZoomMoins").back(), "ZoomMoins actif");
  // One relayout per step that changed the zoom. The next notch, refused at 6, must not add
  // another.
  const size_t redispositions = f.Panneau.Entrees("Redisposer").size();
  EXPECT_EQ(redispositions, 5u);
  SimulerMolette(l, 120, TPoint{50, 50}, {ssCtrl});
  EXPECT_EQ(l.Zoom(), 6);
  EXPECT_EQ(f.Panneau.Entrees("Redisposer").size(), redispositions);
  // With Ctrl held the wheel zooms and does not scroll: the top row has not moved.
  EXPECT_EQ(l.TopRow(), 1);
  // Down again, to the normal size.
  for (int i = 0; i < 7; ++i) SimulerMolette(l, -120, TPoint{50, 50}, {ssCtrl});
  // Five of the seven notches lead from 6 back to 1, and the other two change nothing.
  EXPECT_EQ(l.Zoom(), 1);
  EXPECT_EQ(f.Panneau.Entrees("ZoomMoins").back(), "ZoomMoins inactif");
  // Exact equality is wanted: after going up and down the factor is 1.0 again, with no rounding
  // left over.
  EXPECT_EQ(l.FacteurZoomHauteur(), 1.0);
}

TEST(KerbelListe, NothingZoomsWithoutAVisibleBarOrDuringAMultiListExport) {
  FormeListe f;
  ListeSonde& l = *f.Liste;
  f.Panneau.BarreVisible = false;
  SimulerMolette(l, 120, TPoint{50, 20}, {ssCtrl});
  EXPECT_EQ(l.Zoom(), 1);
  EXPECT_TRUE(f.Panneau.Entrees("Zoom").empty());
  ASSERT_EQ(l.Reponses.size(), 1u);
  // The notch is taken although nothing zooms, so the platform does not treat it as an ordinary
  // turn of the wheel.
  EXPECT_TRUE(l.Reponses.back());
  f.Panneau.BarreVisible = true;
  f.Panneau.ExportMultiListes = true;
  // From here Zoomer is called directly. Each condition is set alone and lifted before the next,
  // so each refusal has one cause.
  l.Zoomer(1);
  EXPECT_EQ(l.Zoom(), 1);
  f.Panneau.ExportMultiListes = false;
  l.SetAvecZoom(false);
  l.Zoomer(1);
  EXPECT_EQ(l.Zoom(), 1);
  l.SetAvecZoom(true);
  // The argument is a number of steps added to the present zoom: 1 + 3 = 4.
  l.Zoomer(3);
  EXPECT_EQ(l.Zoom(), 4);
  // Returns to 1 whatever the zoom was, and sets both buttons again: zooming in is possible,
  // zooming out is not.
  l.ReinitialiserZoom(true);
  EXPECT_EQ(l.Zoom(), 1);
  EXPECT_EQ(l.FacteurZoomLargeur(), 1.0);
  EXPECT_EQ(f.Panneau.Entrees("ZoomPlus").back(), "ZoomPlus actif");
  EXPECT_EQ(f.Panneau.Entrees("ZoomMoins").back(), "ZoomMoins inactif");
}

TEST(KerbelListe, TheWheelScrollsOneRowANotchWithinTheRows) {
  FormeListe f;
  ListeSonde& l = *f.Liste;
  l.SetBounds(0, 0, 320, 200);
  // Forty rows do not fit in 200 pixels, so there is something to scroll.
  l.SetDimensions(5, 40, false);
  f.Panneau.Journal.clear();
  SimulerMolette(l, -120, TPoint{50, 50});
  EXPECT_EQ(l.TopRow(), 2);
  EXPECT_EQ(l.TopLeft().X, 1);
  // The first notice carries the old and the new top left cell and comes before the move; the
  // second follows it.
  EXPECT_EQ(f.Panneau.Journal, (Journal{"PreTopLeftChanged(1,1)(1,2)", "TopLeftChanged"}));
  SimulerMolette(l, 120, TPoint{50, 50});
  // The first notch up returns to row 1. This second one finds the view at its start: the row
  // stays, but the wheel is still taken.
  SimulerMolette(l, 120, TPoint{50, 50});
  EXPECT_EQ(l.TopRow(), 1);
  EXPECT_TRUE(l.Reponses.back());

  // At the last page the top row stays, and the wheel is still taken.
  const int32_t dernier = l.CalcMaxTopLeft().Y;
  EXPECT_GT(dernier, 30);
  l.SetTopRow(dernier);
  SimulerMolette(l, -120, TPoint{50, 50});
  EXPECT_EQ(l.TopRow(), dernier);
  EXPECT_TRUE(l.Reponses.back());
  // Rows 1..39 below the title: the last one is shown whole.
  EXPECT_LE((40 - dernier) * 19 + 19, 200);

  // A disabled bar leaves the wheel to the platform.
  f.Panneau.BarreActive = false;
  SimulerMolette(l, 120, TPoint{50, 50});
  EXPECT_EQ(l.TopRow(), dernier);
  EXPECT_FALSE(l.Reponses.back());
}

TEST(KerbelListe, HalfNotchesAddUp) {
  FormeListe f;
  ListeSonde& l = *f.Liste;
  l.SetBounds(0, 0, 320, 200);
  l.SetDimensions(5, 40, false);
  // Half a notch moves nothing but is kept: the second -60 completes -120 and scrolls one row.
  SimulerMolette(l, -60, TPoint{50, 50});
  EXPECT_EQ(l.TopRow(), 1);
  SimulerMolette(l, -60, TPoint{50, 50});
  EXPECT_EQ(l.TopRow(), 2);
}

TEST(KerbelListe, AttachingAndDetachingTheModelFollowsTheirOrders) {
  Journal journal;
  FormeListe f(false);
  {
    // The block drops the test's own reference, so afterwards the grid alone keeps the model
    // alive.
    Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 3, &journal);
    f.Panneau.Journal.clear();
    f.Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
    // The casts give the address of the interface part inside the grid, which is what the model
    // stores.
    EXPECT_EQ(modele->GetDrawControlManager(), static_cast<IDrawControlManager*>(f.Liste));
    EXPECT_EQ(modele->GetSelectionManager(), static_cast<ISelectionManagerListe*>(f.Liste));
  }
  // Attaching sets the two callbacks first, then the two managers.
  EXPECT_EQ(journal, (Journal{"SurActualisationDonnees", "SurDetachement", "DrawControlManager", "SelectionManager"}));
  EXPECT_EQ(f.Panneau.Journal, (Journal{"ReconstruireChoixTri", "QuitterModeTableur"}));
  journal.clear();
  f.Panneau.Journal.clear();
  f.Liste->SetInterfaceurListe(Ref<IInterfaceurListe>());
  // Detaching clears the managers first, in the reverse of their attaching order, then the
  // callbacks. The final entry shows that the grid held the last reference and let it go only
  // after all four links were cleared.
  EXPECT_EQ(journal, (Journal{"SelectionManager(nil)", "DrawControlManager(nil)", "SurActualisationDonnees(nil)",
                              "SurDetachement(nil)", "libere"}));
  // The sort choices are rebuilt when a model arrives, not when it leaves; spreadsheet mode is
  // left in both cases.
  EXPECT_EQ(f.Panneau.Journal, (Journal{"QuitterModeTableur"}));
  EXPECT_EQ(f.Liste->InterfaceurListe(), nullptr);
}

TEST(KerbelListe, TheModelsDetachSavesTheColumnOrderFirst) {
  // Outlives the grid, which still writes to it when it ends.
  Journal journal;
  FormeListe f(false);
  Ref<TPersistanceColonnesEssai> persistance = Creer<TPersistanceColonnesEssai>(true, &journal);
  // The saved order names columns the grid does not have. Merging with an empty grid keeps both,
  // in this order, as the ranks logged below show.
  persistance->OrdreSauve = {u"B", u"A"};
  f.Liste->SetPersistanceColonnes(Ref<IFournisseurPersistanceColonnes>(persistance));
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 3, &journal);
  f.Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  journal.clear();
  // Here the model starts the detachment, not the grid's owner. The column state has to be written
  // before the links are cleared.
  modele->SignalerDetachement();
  // The merged order, then the layout of the grid's columns (it has none here).
  EXPECT_EQ(journal, (Journal{"Colonne_B.Rang=1", "Colonne_A.Rang=2", "DPIMemorise=96", "Cumul=0", "NombreNiveaux=0",
                              "NiveauCourant=0", "SelectionManager(nil)", "DrawControlManager(nil)",
                              "SurActualisationDonnees(nil)", "SurDetachement(nil)"}));
  // The grid has let the model go, but the test's own reference keeps it alive, so no release is
  // logged and its callback can still be read.
  EXPECT_EQ(f.Liste->InterfaceurListe(), nullptr);
  EXPECT_FALSE(modele->GetSurDetachement());
}

TEST(KerbelListe, AChangeOfTheRowsClosesTheIncrementalSearch) {
  FormeListe f(false);
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 3, nullptr);
  f.Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  for (int32_t genre : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(genre);
    // Opened again on each turn, so that every kind of change meets a displayed search.
    f.Panneau.RechercheAffichee = true;
    f.Panneau.Journal.clear();
    modele->SignalerChangement(genre);
    // Kinds 0, 2 and 3 close the search, kinds 1 and 4 leave it open. The dependent views are
    // refreshed for each kind, after the closing if there is one.
    const bool ferme = genre == 0 || genre == 2 || genre == 3;
    const Journal attendu = ferme ? Journal{"FermerRechercheIncrementale", "ActualiserVuesDependantes"}
                                  : Journal{"ActualiserVuesDependantes"};
    EXPECT_EQ(f.Panneau.Journal, attendu);
  }
}

TEST(KerbelListe, TheModelReachesTheSelectionThroughItsManager) {
  FormeListe f(false);
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 5, nullptr);
  f.Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  // The rows come unsorted and with 4 twice; the selection holds each once, in ascending order.
  modele->GetSelectionManager()->AjouterLignesSelection({4, 2, 4});
  EXPECT_EQ(modele->GetSelectionManager()->LignesSelection(), (std::vector<uint32_t>{2, 4}));
  // The grid answers for its interfaces, without counting.
  IInterface* grille = static_cast<ISelectionManagerListe*>(f.Liste);
  EXPECT_TRUE(Supports<IDrawControlManager>(grille));
  // The grid uses a model but does not pass itself off as one.
  EXPECT_FALSE(Supports<IInterfaceurListe>(grille));
  // The debugging tools find its commands (the paint spy's and the data
  // interface's source) and texts.
  void* obj = nullptr;
  // QueryInterface fills an untyped pointer, so the cast after it must name the very interface
  // whose IID was asked for. The ASSERT keeps a failed query from being dereferenced.
  ASSERT_EQ(grille->QueryInterface(ICommandesDebug::IID, &obj), S_OK);
  std::unique_ptr<TDbgCommandList> commandes = static_cast<ICommandesDebug*>(obj)->CommandesDebug();
  ASSERT_NE(commandes, nullptr);
  EXPECT_EQ(commandes->Count(), 4);
  ASSERT_EQ(grille->QueryInterface(IInfoDebug::IID, &obj), S_OK);
  const std::unique_ptr<TypeDicoDebug> textes = static_cast<IInfoDebug*>(obj)->InfosDebug(TypeDebugGeneriques{dgInfos});
  ASSERT_NE(textes, nullptr);
  // Position 0 means that the text begins with this label; what follows is not checked.
  EXPECT_EQ(textes->Texte(dgInfos).find(u"FixedCols: "), 0u);
}

TEST(KerbelListe, Permissions) {
  FormeListe f(false);
  ListeSonde& l = *f.Liste;
  // Cells are given as column, then row: a plain data cell, a cell of the fixed column and a cell
  // of the title row.
  const TListCoord donnee{2, 2}, colonneFixe{0, 2}, titre{2, 0};
  EXPECT_FALSE(l.AutoriserSuppression(donnee));
  EXPECT_FALSE(l.AutoriserModification(donnee));
  EXPECT_FALSE(l.AutoriserDeplacement(donnee));
  EXPECT_FALSE(l.AutoriserCreation(titre));

  // With the options granted, the position still decides: the fixed column and the title row
  // refuse a deletion, and the fixed column refuses a move.
  l.SetZiZOptions({AvecSuppression, AvecModification, AvecDragDrop, AvecCreation});
  EXPECT_TRUE(l.AutoriserSuppression(donnee));
  EXPECT_FALSE(l.AutoriserSuppression(colonneFixe));
  EXPECT_FALSE(l.AutoriserSuppression(titre));
  EXPECT_TRUE(l.AutoriserModification(donnee));
  EXPECT_TRUE(l.AutoriserDeplacement(donnee));
  EXPECT_FALSE(l.AutoriserDeplacement(colonneFixe));
  EXPECT_TRUE(l.CreationOuModification());
  // The creation row is the last fixed row.
  EXPECT_TRUE(l.EstLigneCreation(titre));
  EXPECT_TRUE(l.AutoriserCreation(titre));
  EXPECT_FALSE(l.AutoriserCreation(donnee));
  // An open search refuses the creation before the panel is asked, which is why no request appears
  // in the journal.
  f.Panneau.RechercheAffichee = true;
  f.Panneau.Journal.clear();
  EXPECT_FALSE(l.AutoriserCreation(titre));
  EXPECT_TRUE(f.Panneau.Entrees("SurRequeteCreation").empty());
  f.Panneau.RechercheAffichee = false;

  // Making the fixed column selectable also opens it to deletion; the title row remains closed.
  l.SetZiZOptions({AvecSuppression, AvecSelectionFixedCol});
  EXPECT_TRUE(l.AutoriserSuppression(colonneFixe));
  EXPECT_FALSE(l.AutoriserSuppression(titre));

  // The panel's handlers have the last word.
  f.Panneau.SurRequete = [](const TListCoord& AC) { return AC.X != 3; };
  EXPECT_FALSE(l.AutoriserSuppression(TListCoord{3, 2}));
  EXPECT_TRUE(l.AutoriserSuppression(TListCoord{2, 2}));

  // Creating needs a handler.
  EXPECT_FALSE(l.Creer());
  // Creer passes on what the handler returns.
  f.Panneau.SurCreer = [] { return true; };
  EXPECT_TRUE(l.Creer());
}

TEST(KerbelListe, AGridWithoutPanelGrantsEverythingButCreation) {
  auto forme = std::make_unique<TForm>(nullptr);
  // No panel at all: the options alone decide the permissions, and the calls that would report to
  // a panel must cope with its absence.
  TKerbelListe* l = CreerListe(forme.get(), nullptr);
  l->SetZiZOptions({AvecSuppression, AvecModification, AvecDragDrop, AvecCreation});
  EXPECT_TRUE(l->AutoriserSuppression({2, 2}));
  EXPECT_TRUE(l->AutoriserModification({2, 2}));
  EXPECT_TRUE(l->AutoriserDeplacement({2, 2}));
  EXPECT_TRUE(l->AutoriserCreation({2, 0}));
  EXPECT_TRUE(l->AutoriserSelection({2, 2}, true));
  EXPECT_FALSE(l->Creer());
  // Without a panel the zoom stays at 1, even for a direct call.
  l->Zoomer(1);
  EXPECT_EQ(l->Zoom(), 1);
  l->SetDimensions(3, 9, false);
  EXPECT_EQ(l->RowCount(), 9);
}

TEST(KerbelListe, WhichCellsMayBeSelected) {
  FormeListe f(false);
  ListeSonde& l = *f.Liste;
  l.SetDimensions(5, 6, false);
  // A height of 0 hides row 3; the cases with that row expect a refusal.
  l.SetHauteurLigne(3, 0);
  struct Cas {
    TListCoord Cellule;
    // True leaves the fixed columns out: cell (0,2) is refused with it and accepted without it.
    bool SansColonnesFixes;
    bool Attendu;
  };
  // With 6 rows the valid ones are 0 to 5, so row 6 is the first outside and row -1 the last
  // before them.
  for (const Cas& c :
       {Cas{{2, 2}, true, true}, Cas{{0, 2}, true, false}, Cas{{0, 2}, false, true}, Cas{{2, 0}, false, false},
        Cas{{2, 3}, false, false}, Cas{{2, 6}, false, false}, Cas{{2, -1}, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.Cellule.X << "," << c.Cellule.Y);
    EXPECT_EQ(l.CelluleSelectionnable(c.Cellule, c.SansColonnesFixes), c.Attendu);
  }
  // This option wins over the argument that excludes the fixed columns.
  l.SetZiZOptions({AvecSelectionFixedCol});
  EXPECT_TRUE(l.CelluleSelectionnable({0, 2}, true));
  l.SetZiZOptions({SansSelection});
  EXPECT_FALSE(l.CelluleSelectionnable({2, 2}, false));
  // The spreadsheet mode looks at the height alone.
  f.Panneau.Tableur = true;
  EXPECT_TRUE(l.CelluleSelectionnable({2, 0}, false));
  EXPECT_FALSE(l.CelluleSelectionnable({2, 3}, false));
  f.Panneau.Tableur = false;
  l.SetZiZOptions({});
  // AutoriserSelection asks the panel for a plain cell.
  f.Panneau.SurRequete = [](const TListCoord&) { return false; };
  f.Panneau.Journal.clear();
  // CelluleSelectionnable answers from the grid's own state. The single journal entry comes from
  // AutoriserSelection, which asks the panel afterwards and follows its refusal.
  EXPECT_TRUE(l.CelluleSelectionnable({2, 2}, false));
  EXPECT_FALSE(l.AutoriserSelection({2, 2}, false));
  EXPECT_EQ(f.Panneau.Journal, (Journal{"SurRequeteSelection(2,2)"}));
}

TEST(KerbelListe, ModifyingAndDeletingSuspendPaintingEvenWhenTheHandlerRaises) {
  FormeListe f;
  ListeSonde& l = *f.Liste;
  bool suspendue = false;
  // The state is read inside the handler, because by the time Modifier has raised the suspension
  // is already lifted.
  f.Panneau.SurModifier = [&] {
    suspendue = l.PeintureSuspendue();
    throw std::runtime_error("refus");
  };
  EXPECT_THROW(l.Modifier(), std::runtime_error);
  EXPECT_TRUE(suspendue);
  EXPECT_FALSE(l.PeintureSuspendue());

  f.Panneau.SurSupprimer = [&] { throw std::runtime_error("refus"); };
  EXPECT_THROW(l.Supprimer(), std::runtime_error);
  EXPECT_FALSE(l.PeintureSuspendue());
  // The refresh follows a successful deletion, so a handler that raises leaves it out.
  EXPECT_TRUE(f.Panneau.Entrees("RafraichirContenu").empty());

  f.Panneau.SurSupprimer = nullptr;
  f.Panneau.Journal.clear();
  // Supprimer does not ask for permission: the journal below has no request, and no deletion
  // option was set. SupprimerSelection is the call that asks first.
  EXPECT_TRUE(l.Supprimer());
  EXPECT_TRUE(l.Focused());
  EXPECT_EQ(f.Panneau.Journal, (Journal{"SurSuppression", "RafraichirContenu"}));
}

TEST(KerbelListe, DeletingTheSelectionAsksForItsFirstRow) {
  FormeListe f;
  ListeSonde& l = *f.Liste;
  l.SetZiZOptions({AvecSuppression});
  // With nothing selected the panel is not even asked.
  l.SupprimerSelection();
  EXPECT_TRUE(f.Panneau.Entrees("Sur").empty());
  l.AjouterLignesSelection({4, 2});
  f.Panneau.Journal.clear();
  l.SupprimerSelection();
  // Rows were added as 4, then 2, but the question concerns row 2, the lowest. One question stands
  // for the whole selection.
  EXPECT_EQ(f.Panneau.Journal, (Journal{"SurRequeteSuppression(1,2)", "SurSuppression", "RafraichirContenu"}));
  f.Panneau.SurRequete = [](const TListCoord&) { return false; };
  f.Panneau.Journal.clear();
  l.SupprimerSelection();
  // A refusal ends the call after the question: neither the deletion nor the refresh follows.
  EXPECT_EQ(f.Panneau.Journal, (Journal{"SurRequeteSuppression(1,2)"}));
}

TEST(KerbelListe, NoInvalidationWhileTheUpdateBracketIsOpen) {
  FormeListe f;
  ListeSonde& l = *f.Liste;
  // The grid is given as the owner, which frees the child with it.
  auto* enfant = new EnfantSonde(&l);
  enfant->SetParent(&l);
  enfant->SetBounds(2, 2, 20, 10);
  TraiterEvenements();
  // Taken after the first paints have been processed, so later differences come from the calls
  // below.
  const int peintures = l.Peintures, peinturesEnfant = enfant->Peintures;
  l.DebutMiseAJour();
  // Dropped, not postponed: no paint arrives for it while the bracket is open.
  l.Invalidate();
  TraiterEvenements();
  EXPECT_EQ(l.Peintures, peintures);
  EXPECT_EQ(enfant->Peintures, peinturesEnfant);
  l.FinMiseAJour();
  l.Invalidate();
  TraiterEvenements();
  EXPECT_GT(l.Peintures, peintures);
  EXPECT_GT(enfant->Peintures, peinturesEnfant);
}

TEST(KerbelListe, GoingToACellAndLeavingAnEdit) {
  FormeListe f(false);
  ListeSonde& l = *f.Liste;
  int clics = 0;
  l.OnClick = [&](TComponent&) { ++clics; };
  // Going to a cell counts as one click on it.
  l.AllerCellule(3, 4);
  EXPECT_EQ(l.Current(), (TListCoord{3, 4}));
  EXPECT_EQ(clics, 1);
  // Column 5 equals the column count and row -1 lies before the first. Both are ignored without an
  // exception, and no click is raised.
  l.AllerCellule(5, 1);
  l.AllerCellule(1, -1);
  EXPECT_EQ(l.Current(), (TListCoord{3, 4}));
  EXPECT_EQ(clics, 1);
  // Harmless when no edit is running; (-1,-1) stands for no edited cell.
  l.AnnulerEtatEdition();
  EXPECT_FALSE(l.EditionEnCours());
  EXPECT_EQ(l.CelluleEditee(), (TListCoord{-1, -1}));
}

// An editor a column opens over the grid asks the grid, through the forms'
// routines, for its rectangle and its font size.
TEST(KerbelListe, AnEditorOverTheGridTakesTheCellsTextLineAndTheZoomedFont) {
  FormeListe f;
  ListeSonde& l = *f.Liste;
  l.SetBounds(0, 0, 320, 200);
  const TRect cellule = l.CellRect(2, 3, true);
  ASSERT_GT(cellule.Width(), 0);
  // The flag is false until the grid has replaced a proposed rectangle with its own, and true
  // after that.
  ASSERT_FALSE(l.RectEditionPersonnalise());
  const TRect ligne = AjusterRectangleSaisie(&l, cellule);
  EXPECT_EQ(ligne, l.RectZoneTexteCellule(2, 3, l.MargeCellule()));
  // The text line may be as high as the cell but not higher, and the next checks keep it within
  // the cell's sides.
  EXPECT_LT(ligne.Height(), cellule.Height() + 1);
  EXPECT_GE(ligne.Left, cellule.Left);
  EXPECT_LE(ligne.Right, cellule.Right);
  EXPECT_TRUE(l.RectEditionPersonnalise());
  // Outside the cells the proposal stands.
  const TRect dehors{-50, -50, -10, -30};
  EXPECT_EQ(AjusterRectangleSaisie(&l, dehors), dehors);

  // 99 is only the proposed size: the grid answers with its own zoomed size instead.
  const int32_t normale = TailleFonteSaisie(&l, 99);
  EXPECT_EQ(normale, l.TaillePoliceZoomee());
  SimulerMolette(l, 120, TPoint{50, 50}, {ssCtrl});
  // One zoom step, from 1 to 2, makes the font one unit larger.
  EXPECT_EQ(TailleFonteSaisie(&l, 99), normale + 1);
}

TEST(KerbelListe, EndingTheGridClosesItsPanelsViewsThenSavesAndDetaches) {
  Journal journal;
  Ref<TPersistanceColonnesEssai> persistance = Creer<TPersistanceColonnesEssai>(true, &journal);
  persistance->OrdreSauve = {u"A"};
  // The store, the model and their common journal are declared outside the block, so they can be
  // read once the grid is gone.
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 3, &journal);
  {
    FormeListe f(false);
    f.Liste->SetPersistanceColonnes(Ref<IFournisseurPersistanceColonnes>(persistance));
    f.Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
    journal.clear();
    f.Panneau.Journal.clear();
    f.Liste->Terminer();
    // The only call the panel gets when the grid ends.
    EXPECT_EQ(f.Panneau.Journal, (Journal{"FermerAffichagesGrille"}));
    // The order matters: the column state is written first, then ListeDetruite is logged, then the
    // links are cleared. ListeDetruite does not appear when the model itself asks to be detached.
    EXPECT_EQ(journal, (Journal{"Colonne_A.Rang=1", "DPIMemorise=96", "Cumul=0", "NombreNiveaux=0", "NiveauCourant=0",
                                "ListeDetruite", "SelectionManager(nil)", "DrawControlManager(nil)",
                                "SurActualisationDonnees(nil)", "SurDetachement(nil)"}));
    EXPECT_EQ(f.Liste->PersistanceColonnes(), nullptr);
    // Emptied inside the block, so that the fixture's second Terminer and the freeing of the grid
    // write into an empty journal.
    journal.clear();
  }
  // Freeing it afterwards asks nothing more.
  EXPECT_TRUE(journal.empty());
}

TEST(KerbelListe, AGridFreedWithoutEndingStillDetachesWithoutItsPanel) {
  Journal journal;
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 3, &journal);
  // Outlives the form, so that its journal can be read after the grid has been freed.
  TPanneauListeEssai panneau;
  {
    auto forme = std::make_unique<TForm>(nullptr);
    // Terminer is left out on purpose: freeing the form has to clear the model's four links by
    // itself, without a call to the panel.
    TKerbelListe* l = CreerListe(forme.get(), &panneau);
    l->SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
    journal.clear();
    panneau.Journal.clear();
  }
  EXPECT_TRUE(panneau.Journal.empty());
  EXPECT_EQ(journal, (Journal{"SelectionManager(nil)", "DrawControlManager(nil)", "SurActualisationDonnees(nil)",
                              "SurDetachement(nil)"}));
}

}  // namespace
}  // namespace orv
