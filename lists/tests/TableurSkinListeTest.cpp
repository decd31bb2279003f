// The list panel's spreadsheet mode: entering and leaving it with the
// grid's options kept aside, the statistics window from the registered
// factory, the clicks and drags of the user on the letters and numbers
// bands, and the bands as drawn.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/grid/GenStatsObjectListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/forms/KBForm.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// The statistics object over the grid, counting the cell lists it receives.
class TStatsEssai : public TGenStatsObjectListe {
public:
  using TGenStatsObjectListe::TGenStatsObjectListe;
  int Envois = 0;
  int Vidages = 0;
  // Borrowed list, null by default so nothing is logged. A test may point it at the window's own
  // list, so that the calls on the engine and on the window appear in a single order.
  std::vector<std::string>* Journal = nullptr;
  // The call is counted and logged before the real analysis runs, so both traces remain even if
  // that analysis throws. The cell list is moved on to the base class and must not be read here
  // afterwards.
  void AnalyserCellules(int32_t ANiveau, std::optional<std::vector<TypeInfosCell>> ACellules) override {
    ++Envois;
    if (Journal) Journal->push_back("AnalyserCellules " + std::to_string(ANiveau));
    TGenStatsObjectListe::AnalyserCellules(ANiveau, std::move(ACellules));
  }
  void Vider() override {
    ++Vidages;
    if (Journal) Journal->push_back("Vider");
    TGenStatsObjectListe::Vider();
  }
};

// The panel under test. It swaps in the counting statistics object through its creation hook and
// opens a direct way to the press handler; everything else is the real panel's behaviour.
class TSkinListeTableur : public TKBSkinListe {
public:
  using TKBSkinListe::TKBSkinListe;
  // Does not own the object: it is null until the panel has asked for its statistics, and then
  // usable only while some reference keeps them alive.
  TStatsEssai* StatsEssai = nullptr;
  Ref<TGenStatsObject> CreerStatistiques() override {
    // The typed pointer is noted before the reference is handed over as the base type, which is
    // how tests reach the counters without a cast.
    Ref<TStatsEssai> stats = Creer<TStatsEssai>(Liste());
    StatsEssai = stats.get();
    return Ref<TGenStatsObject>(stats);
  }
  // Calls the press handler with no simulated event in between, so that an exception thrown during
  // the press reaches the caller directly.
  void Appui(TShiftState AShift, TPoint APoint) { MouseDown(mbLeft, AShift, APoint.X, APoint.Y); }
};

// A window that only counts what it is told.
class TFicheStatsEssai : public TObjetInterfacable, public IFicheStats {
  ORV_CLASSE(TFicheStatsEssai, TObjetInterfacable, IFicheStats)
public:
  TFicheStatsEssai() : TObjetInterfacable(true), FForme(new TKBCustomForm(nullptr)) {
    FForme->SetBounds(0, 0, 200, 150);
  }
  TKBCustomForm* Fiche() override { return FForme; }
  void Actualiser() override {
    ++Actualisations;
    Journal.push_back("Actualiser");
  }
  void Reinitialiser() override { Journal.push_back("Reinitialiser"); }
  // Counted but left out of the journal: the drag test compares the journal's last four entries,
  // and this call would add one of its own.
  void SignalerSelectionEnCours() override { ++Changements; }
  bool AvecDonnees() override { return false; }
  int Actualisations = 0;
  int Changements = 0;
  std::vector<std::string> Journal;

private:
  TKBCustomForm* FForme;  // freed by its release
};

// Stands in for the registered factory and keeps references to the statistics it was given and to
// the last window it made. Both therefore stay readable after the panel has let go of them, until
// the factory itself goes or makes another window.
class TInstanciateurStatsEssai : public TObjetInterfacable, public IInstanciateurStatistiquesListe {
  ORV_CLASSE(TInstanciateurStatsEssai, TObjetInterfacable, IInstanciateurStatistiquesListe)
public:
  TInstanciateurStatsEssai() : TObjetInterfacable(true) {}
  Ref<IFicheStats> CreerFicheStatistiques(TKBCustomSkinListe&, Ref<TGenStatsObject> AStats) override {
    Stats = AStats;
    Derniere = Creer<TFicheStatsEssai>();
    return Ref<IFicheStats>(Derniere);
  }
  Ref<TGenStatsObject> Stats;
  Ref<TFicheStatsEssai> Derniere;
};

// A panel over eight text columns ("A" to "H") and ten articles, on a shown
// form, with a statistics factory registered while it lives.
struct PanneauTableur {
  // The earlier value of the option set below is already saved when this body starts, because
  // member initialisers run first. The factory is registered before the panel exists and before
  // its export menu is prepared.
  explicit PanneauTableur(bool AAvecFabrique = true) : Forme(std::make_unique<TForm>(nullptr)) {
    OptionsLibrairies().EspionStructureKerbel = true;
    Dessin.Installer();
    if (AAvecFabrique) {
      Fabrique = Creer<TInstanciateurStatsEssai>();
      DefinirInstanciateurStatistiquesListe(Ref<IInstanciateurStatistiquesListe>(Fabrique));
    }
    Forme->SetBounds(10, 10, 640, 360);
    Panneau = CreerSkinListe<TSkinListeTableur>(Forme.get());
    Panneau->SetParent(Forme.get());
    Panneau->SetBounds(0, 0, 600, 300);
    TKerbelListe& l = Panneau->Liste();
    // Eleven rows are the title row 0 and the ten articles, so article rows are numbered from 1 to
    // 10 in the tests.
    l.SetDimensions(1, 11, false);
    for (int32_t i = 0; i < 8; ++i) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 60);
      // The titles "T0" to "T7" differ from the letters "A" to "H" of the band, so the two cannot
      // be mistaken for each other.
      colonne->TitreLong = colonne->TitreCourt = u"T" + IntToStr(i);
      l.AjouterColonne(std::move(colonne));
    }
    Modele = Creer<TInterfaceurListeEssai>(true, 10, nullptr);
    l.SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    Panneau->PreparerMenuExport();
    Forme->Show();
    // Pending events are run after the form is shown and again after the layout, so that a test
    // starts with an empty queue and computes its click points on settled positions.
    TraiterEvenements();
    Panneau->Reorganiser();
    TraiterEvenements();
  }
  ~PanneauTableur() {
    // The panel goes first, while the form, the model and the factory still exist, since members
    // are destroyed only after this body. The factory and the option are shared by the whole
    // process: left as they are, they would change the tests that run next.
    delete Panneau;
    TraiterEvenements();
    DefinirInstanciateurStatistiquesListe(Ref<IInstanciateurStatistiquesListe>());
    OptionsLibrairies().EspionStructureKerbel = FEspion;
  }
  TKerbelListe& L() { return Panneau->Liste(); }
  // The middle of column ACol's letter, and of row ARow's number, in the panel.
  TPoint Lettre(int32_t ACol) {
    const TRect r = L().CellRect(ACol, 0, false);
    // CellRect answers in the grid's coordinates, so the grid's own offset is added to get the
    // panel's. The letters band lies between the panel's top and the grid's, hence half of Top.
    // With a grid at Left 40 and a cell from 60 to 120, X is 40 + 90 = 130. Meaningful only once
    // the mode is active and the band has its room.
    return TPoint{L().Left() + (r.Left + r.Right) / 2, L().Top() / 2};
  }
  TPoint Numero(int32_t ARow) {
    const TRect r = L().CellRect(0, ARow, false);
    // The same conversion with the axes exchanged: the numbers band lies left of the grid, and the
    // row's middle is shifted by the grid's top.
    return TPoint{L().Left() / 2, L().Top() + (r.Top + r.Bottom) / 2};
  }
  // The rows that hold selected cells, and whether each holds all ColCount cells.
  std::vector<int32_t> LignesCompletes() {
    // Only full rows are returned. A row with 7 of its 8 cells selected is left out, just like an
    // empty one, so an empty result does not prove that nothing is selected.
    std::vector<int32_t> lignes;
    for (int32_t r = 0; r < L().RowCount(); ++r) {
      int32_t n = 0;
      for (int32_t c = 0; c < L().ColCount(); ++c) n += L().SelectionCellules().Contient(TListCoord{c, r}) ? 1 : 0;
      if (n == L().ColCount()) lignes.push_back(r);
    }
    return lignes;
  }
  std::vector<int32_t> ColonnesMarquees() {
    // Reads the mark carried by each displayed column, not the selected cells; the results are
    // display positions counted from 0.
    std::vector<int32_t> colonnes;
    for (int32_t c = 0; c < L().ColonnesAffichees().Count(); ++c)
      if (L().GetInfoColonneAffichee(c)->Selected) colonnes.push_back(c);
    return colonnes;
  }

  std::unique_ptr<TForm> Forme;
  TDessinListeEssai Dessin;
  Ref<TInstanciateurStatsEssai> Fabrique;
  TSkinListeTableur* Panneau = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  // Initialised before the constructor's body changes the option, and const, so the destructor
  // gives back exactly the value found.
  const bool FEspion = OptionsLibrairies().EspionStructureKerbel;
};

TEST(TableurSkinListe, EnteringKeepsTheOptionsAsideAndLeavingGivesThemBackExactly) {
  PanneauTableur p;
  TListOptions options;
  for (TListOption o : {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goThumbTracking}) options.Inclure(o);
  // Five options make five bits: the low byte is 15 (bits 0 to 3) and the second is 16, which
  // shifted by 8 gives 4096, and 4096 + 15 = 4111. This pins the numbering of the options as well
  // as the set.
  ASSERT_EQ(options.Octets()[0] | options.Octets()[1] << 8, 4111);
  p.L().SetOptions(options);
  p.L().SetZiZOptions(TZiZOptions{SansSelection});
  const TRect avant = p.L().BoundsRect();
  p.Panneau->ActiverModeTableur();
  ASSERT_TRUE(p.Panneau->ModeTableur());
  TListOptions attendues = options;
  // The mode adds two options to the grid's own, whereas the ZiZ options are replaced as a whole:
  // SansSelection is gone while the mode lasts.
  attendues.Inclure(goRangeSelect);
  attendues.Inclure(goCellSelect);
  EXPECT_EQ(p.L().Options(), attendues);
  EXPECT_EQ(p.L().ZiZOptions(), (TZiZOptions{AvecMultiSelec, AvecSelectionFixedCol}));
  // The bands take room at the left and the top of the grid.
  EXPECT_GT(p.L().Left(), avant.Left);
  EXPECT_GT(p.L().Top(), avant.Top);
  // The statistics object comes with the mode itself, before any window is opened, and goes with
  // it.
  ASSERT_NE(p.Panneau->Stats(), nullptr);
  p.Panneau->QuitterModeTableur();
  EXPECT_FALSE(p.Panneau->ModeTableur());
  EXPECT_EQ(p.L().Options(), options);
  EXPECT_EQ(p.L().ZiZOptions(), TZiZOptions{SansSelection});
  EXPECT_EQ(p.L().BoundsRect(), avant);
  EXPECT_EQ(p.Panneau->Stats(), nullptr);
}

TEST(TableurSkinListe, TheStatisticsWindowKeepsTheModeUntilItCloses) {
  PanneauTableur p;
  TMenuItem* item = p.Panneau->AscenseurV().ItemModeTableur();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->Visible());
  item->Click();  // the export menu's mode item
  ASSERT_TRUE(p.Panneau->ModeTableur());
  ASSERT_NE(p.Panneau->FicheStats(), nullptr);
  EXPECT_EQ(item->Caption(), u"Quitter le mode \"Tableur et statistiques\"");
  // The window must work on the panel's own statistics object, not on a second one that would
  // never receive the cells.
  EXPECT_EQ(p.Fabrique->Stats.get(), p.Panneau->Stats());
  TKBCustomForm* fiche = p.Panneau->FicheStats()->Fiche();
  EXPECT_TRUE(fiche->Visible());

  p.Panneau->QuitterModeTableur();  // refused while the window is open
  EXPECT_TRUE(p.Panneau->ModeTableur());

  // The user closes the window: the mode ends with it.
  fiche->Close();
  TraiterEvenements();
  EXPECT_FALSE(p.Panneau->ModeTableur());
  EXPECT_EQ(p.Panneau->FicheStats(), nullptr);
  EXPECT_EQ(item->Caption(), u"Activer le mode \"Tableur et statistiques\"");

  // Through the menu item both ways.
  item->Click();
  ASSERT_TRUE(p.Panneau->ModeTableur());
  // The menu item leaves the mode even with the window open, closing it on the way, where
  // QuitterModeTableur alone was refused above.
  item->Click();
  EXPECT_FALSE(p.Panneau->ModeTableur());
  EXPECT_EQ(p.Panneau->FicheStats(), nullptr);
}

// With no factory registered the menu item still exists but is hidden, and asking for the
// statistics directly must not enter the mode either.
TEST(TableurSkinListe, WithoutAFactoryThereIsNoMode) {
  PanneauTableur p(false);
  TMenuItem* item = p.Panneau->AscenseurV().ItemModeTableur();
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->Visible());
  p.Panneau->OuvrirStatistiques();
  EXPECT_FALSE(p.Panneau->ModeTableur());
}

TEST(TableurSkinListe, ClicksOnTheNumbersSelectWholeRows) {
  PanneauTableur p;
  p.Panneau->ActiverModeTableur();
  TraiterEvenements();
  // The click goes to the panel, not to the grid, because the bands are the panel's own surface
  // around the grid.
  SimulerClic(*p.Panneau, p.Numero(3));
  TraiterEvenements();
  EXPECT_EQ(p.LignesCompletes(), std::vector<int32_t>{3});
  EXPECT_EQ(p.Panneau->AncreTableur(), (TListCoord{0, 3}));
  // Ctrl on a fully selected row unselects it; again selects it.
  SimulerClic(*p.Panneau, p.Numero(3), mbLeft, TShiftState{ssCtrl});
  TraiterEvenements();
  EXPECT_TRUE(p.L().SelectionCellules().EstVide());
  SimulerClic(*p.Panneau, p.Numero(3), mbLeft, TShiftState{ssCtrl});
  SimulerClic(*p.Panneau, p.Numero(5), mbLeft, TShiftState{ssCtrl});
  TraiterEvenements();
  EXPECT_EQ(p.LignesCompletes(), (std::vector<int32_t>{3, 5}));
  // Shift extends from the first selected row.
  SimulerClic(*p.Panneau, p.Numero(7), mbLeft, TShiftState{ssShift});
  TraiterEvenements();
  EXPECT_EQ(p.LignesCompletes(), (std::vector<int32_t>{3, 4, 5, 6, 7}));
  // The corner selects everything.
  SimulerClic(*p.Panneau, TPoint{2, 2});
  TraiterEvenements();
  // Ten and not eleven: the title row 0 stays out of the selection.
  EXPECT_EQ(p.LignesCompletes().size(), 10u);
}

TEST(TableurSkinListe, ClicksOnTheLettersSelectColumns) {
  PanneauTableur p;
  p.Panneau->ActiverModeTableur();
  TraiterEvenements();
  // Shift with no column marked: the column alone.
  SimulerClic(*p.Panneau, p.Lettre(5), mbLeft, TShiftState{ssShift});
  TraiterEvenements();
  EXPECT_EQ(p.ColonnesMarquees(), std::vector<int32_t>{5});
  // A plain click replaces the mark left on column 5, so the Shift click that follows extends from
  // 2.
  SimulerClic(*p.Panneau, p.Lettre(2));
  SimulerClic(*p.Panneau, p.Lettre(5), mbLeft, TShiftState{ssShift});
  TraiterEvenements();
  EXPECT_EQ(p.ColonnesMarquees(), (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(TKerbelListe::NomColonneTableur(2), u"C");
  EXPECT_EQ(TKerbelListe::NomColonneTableur(5), u"F");
  SimulerClic(*p.Panneau, p.Lettre(3), mbLeft, TShiftState{ssCtrl});
  TraiterEvenements();
  EXPECT_EQ(p.ColonnesMarquees(), (std::vector<int32_t>{2, 4, 5}));
  // Leaving the mode clears the marks.
  p.Panneau->QuitterModeTableur();
  EXPECT_TRUE(p.ColonnesMarquees().empty());
}

TEST(TableurSkinListe, ADragOverTheNumbersSelectsABlockAndSendsItsCellsOnce) {
  PanneauTableur p;
  p.Panneau->ActiverModeTableur();
  TraiterEvenements();
  TStatsEssai* stats = p.Panneau->StatsEssai;
  ASSERT_NE(stats, nullptr);
  SimulerSouris(*p.Panneau, ActionSouris::Appui, mbLeft, p.Numero(3));
  TraiterEvenements();
  // The press may send cells itself, so the counts below are compared with the value reached after
  // it.
  const int envoisApresAppui = stats->Envois;
  for (int32_t r = 4; r <= 7; ++r) {
    SimulerSouris(*p.Panneau, ActionSouris::Deplacement, mbLeft, p.Numero(r));
    TraiterEvenements();
  }
  EXPECT_EQ(p.L().EtatSouris(), 5);
  EXPECT_EQ(stats->Envois, envoisApresAppui);  // nothing counted while the drag extends
  EXPECT_EQ(p.LignesCompletes(), (std::vector<int32_t>{3, 4, 5, 6, 7}));
  SimulerSouris(*p.Panneau, ActionSouris::Relache, mbLeft, p.Numero(7));
  TraiterEvenements();
  EXPECT_EQ(stats->Envois, envoisApresAppui + 1);
  EXPECT_EQ(stats->FiltreNiveau(), -1);
  // Rows 3 to 7 over eight columns: 5 x 8 = 40 cells.
  EXPECT_EQ(stats->GetCellules().size(), 5u * 8u);
  EXPECT_EQ(p.L().EtatSouris(), 0);

  // With the window open: told when a drag starts, refreshed when its cells arrive.
  p.Panneau->OuvrirStatistiques();
  TFicheStatsEssai& fiche = *p.Fabrique->Derniere;
  stats->Journal = &fiche.Journal;
  SimulerSouris(*p.Panneau, ActionSouris::Appui, mbLeft, p.Numero(2));
  TraiterEvenements();
  const int actualisations = fiche.Actualisations;
  const int vidages = stats->Vidages;
  // A single move jumps from row 2 to row 4 without passing over 3, and the block must still hold
  // three rows, 24 cells.
  SimulerSouris(*p.Panneau, ActionSouris::Deplacement, mbLeft, p.Numero(4));
  TraiterEvenements();
  EXPECT_EQ(fiche.Changements, 1);
  EXPECT_EQ(stats->Vidages, vidages + 1);
  SimulerSouris(*p.Panneau, ActionSouris::Relache, mbLeft, p.Numero(4));
  TraiterEvenements();
  EXPECT_GT(fiche.Actualisations, actualisations);
  EXPECT_EQ(stats->GetCellules().size(), 3u * 8u);
  // The engine emptied and the window reset as the drag starts, the cells
  // analysed once at its end, then the window refreshed.
  ASSERT_GE(fiche.Journal.size(), 4u);
  // The size is asserted first because stepping back four entries in a shorter list would be
  // undefined. Only the tail is compared, as opening the window and the press may have logged
  // entries before it.
  const std::vector<std::string> fin(fiche.Journal.end() - 4, fiche.Journal.end());
  EXPECT_EQ(fin, (std::vector<std::string>{"Vider", "Reinitialiser", "AnalyserCellules -1", "Actualiser"}));
  // The journal belongs to the window, so it is detached before the window closes and the
  // statistics write nothing more into it.
  stats->Journal = nullptr;
  p.Panneau->FermerStatistiques(nullptr);
}

TEST(TableurSkinListe, TheHoverFollowsTheBandCellsAndTheCorner) {
  PanneauTableur p;
  p.Panneau->ActiverModeTableur();
  TraiterEvenements();
  int mouvements = 0;
  p.Panneau->OnMouseMove = [&](TComponent&, TShiftState, int, int) { ++mouvements; };
  // The empty shift state means no button is held, which makes this a hover and not a drag.
  SimulerSouris(*p.Panneau, ActionSouris::Deplacement, mbLeft, TPoint{2, 2}, TShiftState{});
  TraiterEvenements();
  // The corner has its own mark, -2 in both coordinates; a letter gives its column with row 0, and
  // a number gives column 0 with its row.
  EXPECT_EQ(p.Panneau->SurvolTableur(), (TListCoord{-2, -2}));
  const TPoint lettre = p.Lettre(3);
  SimulerSouris(*p.Panneau, ActionSouris::Deplacement, mbLeft, lettre, TShiftState{});
  TraiterEvenements();
  EXPECT_EQ(p.Panneau->SurvolTableur(), (TListCoord{3, 0}));
  EXPECT_EQ(mouvements, 0);  // the bands took both moves
  // Within the same letter the move is the owner's.
  SimulerSouris(*p.Panneau, ActionSouris::Deplacement, mbLeft, TPoint{lettre.X + 1, lettre.Y}, TShiftState{});
  TraiterEvenements();
  EXPECT_EQ(mouvements, 1);
  SimulerSouris(*p.Panneau, ActionSouris::Deplacement, mbLeft, p.Numero(6), TShiftState{});
  TraiterEvenements();
  EXPECT_EQ(p.Panneau->SurvolTableur(), (TListCoord{0, 6}));
}

TEST(TableurSkinListe, TheCursorComesBackWhenAHandlerFailsDuringAPress) {
  PanneauTableur p;
  p.Panneau->ActiverModeTableur();
  TraiterEvenements();
  const TCursor avant = Screen().Cursor();
  p.Panneau->OnAfficherInfos = [](TComponent&) { throw std::runtime_error("échec"); };
  // The press is made directly so that the handler's exception arrives here; a cursor changed for
  // the press must be restored on this path too.
  EXPECT_THROW(p.Panneau->Appui(TShiftState{}, p.Numero(2)), std::runtime_error);
  EXPECT_EQ(Screen().Cursor(), avant);
  // Removed so that events run while the fixture is destroyed cannot throw again.
  p.Panneau->OnAfficherInfos = nullptr;
}

TEST(TableurSkinListe, TheBandsAsDrawn) {
  PanneauTableur p;
  p.Panneau->ActiverModeTableur();
  TraiterEvenements();
  // The marked column and the two rows added with Ctrl put selected and plain cells of both bands
  // into one picture.
  SimulerClic(*p.Panneau, p.Lettre(2));
  SimulerClic(*p.Panneau, p.Numero(4), mbLeft, TShiftState{ssCtrl});
  SimulerClic(*p.Panneau, p.Numero(5), mbLeft, TShiftState{ssCtrl});
  p.Panneau->Invalidate();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*p.Panneau), "mode-tableur"));
}

}  // namespace
}  // namespace orv
