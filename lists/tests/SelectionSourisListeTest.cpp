// What the user selects and how the mouse reaches it: the selection model
// (rows, cells, blocks, columns, the click rule) with what the data and the
// panel are told; presses, moves and releases driven as a user would (clicks
// with Shift and Ctrl, drags, a column border, a title dragged, a double
// click, a right click, a title click that sorts); the links of mail and link
// cells opened through a fake desktop opener; a split cell's edition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/InfosLibelle.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/controls/KBDrawControls.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/forms/I_Saisies.h"
#include "ui/html/DocumentHtml.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

using JournalSelection = std::vector<std::string>;

// A grid that logs the editors and creations the mouse starts.
class ListeSouris : public TKerbelListe {
public:
  using TKerbelListe::TKerbelListe;
  std::vector<std::string>* Journal = nullptr;

protected:
  void LancerEditionCellule(const TListCoord& ACellule) override {
    Journal->push_back("Edition " + std::to_string(ACellule.X) + " " + std::to_string(ACellule.Y));
  }
  void LancerCreationLigne(const TListCoord& ACellule) override {
    Journal->push_back("Creation " + std::to_string(ACellule.X) + " " + std::to_string(ACellule.Y));
  }

public:
  // The drawn control a test places over ZoneSonde.
  TDrawControl* Sonde = nullptr;
  TRect ZoneSonde;

  // A grouped row a test declares: its row, its record, its arrow and
  // buttons as horizontal ranges [gauche, droite).
  int32_t LigneCumul = -1;
  TypeInfoCumul Cumul;
  std::pair<int32_t, int32_t> Fleche{0, 0}, Bouton{0, 0};

protected:
  bool GetInfoCumulLigne(int32_t ARow, TypeInfoCumul& AInfo) override {
    if (ARow != LigneCumul) return false;
    AInfo = Cumul;
    return true;
  }
  bool DansFlecheCumul(int32_t, int32_t AX) override { return AX >= Fleche.first && AX < Fleche.second; }
  int32_t BoutonCumulEnX(int32_t, int32_t AX) override { return AX >= Bouton.first && AX < Bouton.second ? 0 : -1; }
  void DeployerLigneCumul(int32_t ARow, bool ADeployer) override {
    Journal->push_back("Deployer " + std::to_string(ARow) + " " + std::to_string(ADeployer));
  }
  TDrawControl* ControleDessineEnPoint(TPoint APoint, int32_t) override {
    const bool dedans = APoint.X >= ZoneSonde.Left && APoint.X < ZoneSonde.Right && APoint.Y >= ZoneSonde.Top &&
                        APoint.Y < ZoneSonde.Bottom;
    return dedans ? Sonde : nullptr;
  }
};

// Four text columns of 80 pixels (the first fixed) over ten articles, one
// title row, shown in a form; the model logs into the panel's journal.
struct GrilleSouris {
  explicit GrilleSouris(bool AAvecModele = true, int32_t ALignes = 10) : Forme(std::make_unique<TForm>(nullptr)) {
    Panneau.SansAutoHauteursTitre = true;
    Forme->SetBounds(10, 10, 500, 360);
    Liste = CreerListe<ListeSouris>(Forme.get(), &Panneau);
    Liste->Journal = &Panneau.Journal;
    Liste->SetParent(Forme.get());
    Liste->SetDimensions(1, ALignes + 1, false);
    Liste->SetBounds(0, 0, 420, 320);
    for (int32_t i = 0; i < 4; ++i) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 80);
      Colonnes.push_back(colonne.get());
      Liste->AjouterColonne(std::move(colonne));
    }
    Liste->SetFixedCols(1);
    if (AAvecModele) {
      Modele = Creer<TInterfaceurListeEssai>(true, ALignes, &Panneau.Journal);
      Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    }
    Forme->Show();
    TraiterEvenements();
    Liste->SetFocus();
    TraiterEvenements();
    Panneau.Journal.clear();
  }
  ~GrilleSouris() { Liste->Terminer(); }
  TPoint Centre(int32_t ACol, int32_t ARow) {
    const TRect r = Liste->CellRect(ACol, ARow, false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Clic(int32_t ACol, int32_t ARow, TShiftState AShift = {}, TMouseButton ABouton = mbLeft) {
    SimulerClic(*Liste, Centre(ACol, ARow), ABouton, AShift);
    TraiterEvenements();
    AvancerTemps(1000);  // no double click with the next one
  }
  std::vector<uint32_t> Lignes() const { return Liste->TableauSelection(); }
  void Selectionner(std::initializer_list<uint32_t> ALignes) {
    Liste->DefinirSelection(TypeEnsemble<uint32_t>(ALignes));
    Panneau.Journal.clear();
  }

  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  ListeSouris* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
};

using Lignes = std::vector<uint32_t>;

void Repeindre(GrilleSouris& AG) {
  AG.Liste->Invalidate();
  TraiterEvenements();
}

TPoint Decale(TPoint AP, int ADx, int ADy) { return TPoint{AP.X + ADx, AP.Y + ADy}; }

// ---------------------------------------------------------------------------
// The model

TEST(SelectionListe, TheSameSetStillEmptiesTheCellsAndTellsThePanelButNotTheData) {
  GrilleSouris g;
  g.Selectionner({3, 5});
  g.Liste->SelectionCellules().Ajouter(TListCoord{2, 4});
  g.Liste->DefinirSelection(TypeEnsemble<uint32_t>{3, 5});
  EXPECT_TRUE(g.Liste->SelectionCellules().EstVide());
  EXPECT_EQ(g.Panneau.Journal, (JournalSelection{"ActualiserAffichageSelection"}));
  // A hidden row is left out before the data hears of the set.
  g.Liste->SetHauteurLigne(4, 0);
  g.Panneau.Journal.clear();
  g.Liste->DefinirSelection(TypeEnsemble<uint32_t>{3, 4, 5, 6});
  EXPECT_EQ(g.Lignes(), (Lignes{3, 5, 6}));
  EXPECT_EQ(g.Panneau.Entrees("AffecterSelection"), (JournalSelection{"AffecterSelection 3 5 6"}));
}

TEST(SelectionListe, ShiftRangesFromTheAnchorAndCtrlMovesIt) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  // Nothing selected: a range has nowhere to start.
  EXPECT_TRUE(l.SelectionnerAuClic({2, 4}, TShiftState{ssShift}));
  EXPECT_TRUE(g.Lignes().empty());
  // After a click, the anchor falls back to the smallest selected row.
  l.SelectionnerAuClic({2, 3}, {});
  l.SelectionnerAuClic({2, 6}, TShiftState{ssShift});
  EXPECT_EQ(g.Lignes(), (Lignes{3, 4, 5, 6}));
  EXPECT_EQ(g.Panneau.Entrees("SurRequeteSelectionBloc").size(), 1u);
  // Ctrl adds row 9 and makes it the anchor: the next range replaces the rows.
  l.SelectionnerAuClic({2, 9}, TShiftState{ssCtrl});
  EXPECT_EQ(g.Lignes(), (Lignes{3, 4, 5, 6, 9}));
  EXPECT_EQ(l.AncreSelection(), 9u);
  l.SelectionnerAuClic({2, 7}, TShiftState{ssShift});
  EXPECT_EQ(g.Lignes(), (Lignes{7, 8, 9}));
  // Ctrl on a selected row takes it out.
  l.SelectionnerAuClic({2, 8}, TShiftState{ssCtrl});
  EXPECT_EQ(g.Lignes(), (Lignes{7, 9}));
  // Without multiple selection, Ctrl only deselects.
  l.SetZiZOptions({});
  l.SelectionnerAuClic({2, 2}, TShiftState{ssCtrl});
  EXPECT_EQ(g.Lignes(), (Lignes{7, 9}));
  l.SelectionnerAuClic({2, 9}, TShiftState{ssCtrl});
  EXPECT_EQ(g.Lignes(), (Lignes{7}));
  // A title or a fixed column is not a click on data.
  EXPECT_FALSE(l.SelectionnerAuClic({2, 0}, {}));
  EXPECT_FALSE(l.SelectionnerAuClic({0, 3}, {}));
}

TEST(SelectionListe, WithoutSelectionAClickOnlyMovesTheCurrentCell) {
  GrilleSouris g;
  g.Liste->SetZiZOptions({SansSelection});
  EXPECT_TRUE(g.Liste->SelectionnerAuClic({2, 4}, {}));
  EXPECT_EQ(g.Liste->Current(), (TListCoord{2, 4}));
  EXPECT_TRUE(g.Lignes().empty());
}

TEST(SelectionListe, ABlockKeepsItsAnchorCornerFirst) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetOptions(l.Options().Inclure(goCellSelect));
  l.SelectionnerBlocCellules({3, 6}, {1, 2});
  const TGridCellsSelection& cellules = l.SelectionCellules();
  ASSERT_EQ(cellules.Count(), 15);
  EXPECT_EQ(cellules[0], (TListCoord{3, 6}));
  EXPECT_EQ(cellules[14], (TListCoord{1, 2}));
  EXPECT_EQ(g.Panneau.Entrees("SurRequeteSelectionBloc").size(), 1u);
  // The same block again changes nothing and asks nothing.
  g.Panneau.Journal.clear();
  l.SelectionnerBlocCellules({3, 6}, {1, 2});
  EXPECT_TRUE(g.Panneau.Entrees("SurRequeteSelectionBloc").empty());
  // Shift+click grows the block from the first listed cell; Ctrl toggles one.
  l.SelectionnerAuClic({2, 8}, TShiftState{ssShift});
  EXPECT_EQ(cellules.Count(), 2 * 3);
  EXPECT_EQ(cellules[0], (TListCoord{3, 6}));
  l.SelectionnerAuClic({3, 7}, TShiftState{ssCtrl});
  EXPECT_FALSE(cellules.Contient(TListCoord{3, 7}));
  // A plain click: the cell alone.
  l.SelectionnerAuClic({1, 1}, {});
  ASSERT_EQ(cellules.Count(), 1);
  EXPECT_EQ(cellules[0], (TListCoord{1, 1}));
}

TEST(SelectionListe, AColumnTakesEveryDataRowAndGivesBackItsCellsAlone) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetHauteurLigne(4, 0);
  l.SelectionnerColonneSeule(2);
  EXPECT_EQ(l.SelectionCellules().Count(), 10);
  EXPECT_TRUE(l.SelectionCellules().Contient(TListCoord{2, 4}));
  l.SelectionCellules().Ajouter(TListCoord{3, 2});
  l.SelectionnerColonne(2, false);
  ASSERT_EQ(l.SelectionCellules().Count(), 1);
  EXPECT_EQ(l.SelectionCellules()[0], (TListCoord{3, 2}));
  // Two columns at once, given in either order.
  l.SelectionnerColonnes(3, 1);
  EXPECT_EQ(l.SelectionCellules().Count(), 3 * 10 + 0);
  EXPECT_TRUE(l.GetInfoColonneAffichee(1)->Selected);
  EXPECT_FALSE(l.GetInfoColonneAffichee(0)->Selected);
}

TEST(SelectionListe, LoadedRowsAreAddedSilently) {
  GrilleSouris g;
  g.Selectionner({2});
  g.Liste->ChargerSelection({7, 2, 5});
  EXPECT_EQ(g.Lignes(), (Lignes{2, 5, 7}));
  EXPECT_TRUE(g.Panneau.Journal.empty());
}

// ---------------------------------------------------------------------------
// The mouse

TEST(SourisListe, AClickSelectsARowShiftAndCtrlExtendIt) {
  GrilleSouris g;
  g.Clic(2, 3);
  EXPECT_EQ(g.Lignes(), (Lignes{3}));
  const TPoint p = g.Centre(2, 3);
  EXPECT_EQ(g.Panneau.Entrees("AppuiSouris"),
            (JournalSelection{"AppuiSouris 0 " + std::to_string(p.X) + " " + std::to_string(p.Y)}));
  EXPECT_EQ(g.Panneau.Entrees("RelacheSouris").size(), 1u);
  EXPECT_EQ(g.Panneau.Entrees("ClicGrille").size(), 1u);
  g.Clic(1, 6, TShiftState{ssShift});
  EXPECT_EQ(g.Lignes(), (Lignes{3, 4, 5, 6}));
  g.Clic(3, 9, TShiftState{ssCtrl});
  EXPECT_EQ(g.Lignes(), (Lignes{3, 4, 5, 6, 9}));
  g.Clic(2, 2);
  EXPECT_EQ(g.Lignes(), (Lignes{2}));
  EXPECT_EQ(g.Liste->Current(), (TListCoord{2, 2}));
}

TEST(SourisListe, ACellModeClickSelectsTheCellAndADragGrowsABlockFromTheSecondCell) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetOptions(l.Options().Inclure(goCellSelect).Inclure(goRangeSelect));
  SimulerSouris(l, ActionSouris::Appui, mbLeft, g.Centre(1, 2));
  ASSERT_EQ(l.SelectionCellules().Count(), 1);
  // The first cell reached only is noted.
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, g.Centre(2, 3));
  EXPECT_EQ(l.SelectionCellules().Count(), 1);
  EXPECT_EQ(l.EtatSouris(), 0);
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, g.Centre(2, 4));
  EXPECT_EQ(l.SelectionCellules().Count(), 2 * 3);
  EXPECT_EQ(l.SelectionCellules()[0], (TListCoord{1, 2}));
  EXPECT_EQ(l.EtatSouris(), 5);
  SimulerSouris(l, ActionSouris::Relache, mbLeft, g.Centre(2, 4));
  EXPECT_EQ(l.EtatSouris(), 0);
  EXPECT_EQ(l.SelectionCellules().Count(), 2 * 3);
  AvancerTemps(1000);
  // Shift grows the block from its first cell, Ctrl takes one cell out.
  g.Clic(3, 5, TShiftState{ssShift});
  EXPECT_EQ(l.SelectionCellules().Count(), 3 * 4);
  EXPECT_EQ(l.SelectionCellules()[0], (TListCoord{1, 2}));
  g.Clic(2, 3, TShiftState{ssCtrl});
  EXPECT_EQ(l.SelectionCellules().Count(), 3 * 4 - 1);
  EXPECT_FALSE(l.SelectionCellules().Contient(TListCoord{2, 3}));
}

TEST(SourisListe, DraggingOverRowsSelectsThemUnlessTheRowsAreDragged) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetOptions(l.Options().Inclure(goRangeSelect));
  SimulerSouris(l, ActionSouris::Appui, mbLeft, g.Centre(2, 2));
  // Within the double-click distance nothing starts.
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, Decale(g.Centre(2, 2), 2, 1));
  EXPECT_EQ(l.EtatSouris(), 0);
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, g.Centre(2, 5));
  SimulerSouris(l, ActionSouris::Relache, mbLeft, g.Centre(2, 5));
  EXPECT_EQ(g.Lignes(), (Lignes{2, 3, 4, 5}));
  AvancerTemps(1000);
  l.SetZiZOptions({AvecMultiSelec, AvecDragMulti});
  SimulerSouris(l, ActionSouris::Appui, mbLeft, g.Centre(2, 7));
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, g.Centre(2, 9));
  SimulerSouris(l, ActionSouris::Relache, mbLeft, g.Centre(2, 9));
  EXPECT_EQ(g.Lignes(), (Lignes{7}));
}

TEST(SourisListe, APlainClickNarrowsASelectionKeptForADragAndARightClickKeepsIt) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetZiZOptions({AvecMultiSelec, AvecDragMulti});
  g.Selectionner({3, 5, 8});
  // The press keeps the three (they could be dragged); the release narrows.
  SimulerSouris(l, ActionSouris::Appui, mbLeft, g.Centre(2, 5));
  EXPECT_EQ(g.Lignes(), (Lignes{3, 5, 8}));
  SimulerSouris(l, ActionSouris::Relache, mbLeft, g.Centre(2, 5));
  EXPECT_EQ(g.Lignes(), (Lignes{5}));
  AvancerTemps(1000);
  // Released with Ctrl: the selection stays.
  g.Selectionner({3, 5, 8});
  SimulerSouris(l, ActionSouris::Appui, mbLeft, g.Centre(2, 5));
  SimulerSouris(l, ActionSouris::Relache, mbLeft, g.Centre(2, 5), TShiftState{ssCtrl});
  EXPECT_EQ(g.Lignes(), (Lignes{3, 5, 8}));
  AvancerTemps(1000);
  // Right: a selected row keeps the three, another row is selected alone.
  g.Clic(2, 8, {}, mbRight);
  EXPECT_EQ(g.Lignes(), (Lignes{3, 5, 8}));
  g.Clic(2, 4, {}, mbRight);
  EXPECT_EQ(g.Lignes(), (Lignes{4}));
}

TEST(SourisListe, ThePanelChoosesCellsOrRowsForEachClick) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  std::vector<TypeCellSelectKind> departs;
  g.Panneau.SurGenre = [&departs](const TListCoord& ACellule, TypeCellSelectKind ADepart) {
    departs.push_back(ADepart);
    return ACellule.X == 3 ? ctkCell : ctkRow;
  };
  g.Clic(3, 4);
  EXPECT_TRUE(l.Options().Contient(goCellSelect));
  ASSERT_EQ(l.SelectionCellules().Count(), 1);
  EXPECT_EQ(l.SelectionCellules()[0], (TListCoord{3, 4}));
  g.Clic(2, 6);
  EXPECT_FALSE(l.Options().Contient(goCellSelect));
  EXPECT_EQ(g.Lignes(), (Lignes{6}));
  EXPECT_TRUE(l.SelectionCellules().EstVide());
  // The hover feedback asks the panel too as the pointer comes: each click's
  // start kind once it is asked again.
  departs.erase(std::unique(departs.begin(), departs.end()), departs.end());
  EXPECT_EQ(departs, (std::vector<TypeCellSelectKind>{ctkRow, ctkCell}));
}

TEST(SourisListe, ADrawnControlTakesTheClickButNotAPressOnAColumnBorder) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetOptions(l.Options().Inclure(goColSizing));
  auto boite =
      CreerControleDessine<TDrawEdit>(&l, &l.BitmapPeinture().Canvas(), &l.GetCanvasControle(), false, crDefault);
  boite->FName = u"Boite";
  l.Sonde = l.EnregistrerControle(std::move(boite), dckInnerCells);
  const TRect colonne = l.CellRect(2, 0, false);
  l.ZoneSonde = TRect{colonne.Left, 0, colonne.Right + 6, l.CellRect(2, 5, false).Bottom};
  // On the border the sizing goes first.
  SimulerSouris(l, ActionSouris::Appui, mbLeft, TPoint{colonne.Right, colonne.Top + 3});
  EXPECT_EQ(l.EtatSouris(), 2);
  EXPECT_EQ(l.ControleCapture(), nullptr);
  SimulerSouris(l, ActionSouris::Relache, mbLeft, TPoint{colonne.Right, colonne.Top + 3});
  AvancerTemps(1000);
  g.Panneau.Journal.clear();
  // Inside, the control has the click; the panel hears no press nor release.
  g.Clic(2, 3);
  EXPECT_EQ(g.Panneau.Entrees("SurClicControleDessine"),
            (JournalSelection{"SurClicControleDessine Boite 3 C2 " + std::to_string(dckInnerCells)}));
  EXPECT_TRUE(g.Panneau.Entrees("RelacheSouris").empty());
  EXPECT_TRUE(g.Panneau.Entrees("AppuiSouris").empty());
  EXPECT_TRUE(g.Lignes().empty());
  EXPECT_EQ(l.ControleCapture(), nullptr);
}

TEST(SourisListe, AGroupedRowOpensByItsArrowOrADoubleClickAndHandsItsButtonToThePanel) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  const TRect cellule = l.CellRect(1, 5, false);
  l.LigneCumul = 5;
  l.Cumul.OptionsCumul = TypeOptionsCumul{ocDeployable};
  l.Fleche = {cellule.Left, cellule.Left + 12};
  l.Bouton = {cellule.Left + 20, cellule.Left + 32};
  const int y = (cellule.Top + cellule.Bottom) / 2;
  // A click on the arrow opens it at the release, selecting nothing.
  g.Clic(1, 5);  // on neither: nothing
  SimulerClic(l, TPoint{cellule.Left + 4, y});
  AvancerTemps(1000);
  EXPECT_EQ(g.Panneau.Entrees("Deployer"), (JournalSelection{"Deployer 5 1"}));
  EXPECT_TRUE(g.Lignes().empty());
  // A double click elsewhere on the row toggles it at the second press.
  g.Panneau.Journal.clear();
  AvancerTemps(0);
  SimulerClic(l, g.Centre(2, 5));
  SimulerClic(l, g.Centre(2, 5));
  AvancerTemps(1000);
  EXPECT_EQ(g.Panneau.Entrees("Deployer"), (JournalSelection{"Deployer 5 1"}));
  // Inside the arrow the second press does not toggle: each release does.
  g.Panneau.Journal.clear();
  SimulerClic(l, TPoint{cellule.Left + 4, y});
  SimulerClic(l, TPoint{cellule.Left + 4, y});
  AvancerTemps(1000);
  EXPECT_EQ(g.Panneau.Entrees("Deployer").size(), 2u);
  // The button reaches the panel when it listens, at the release.
  g.Panneau.ClicBoutonCumul = true;
  g.Panneau.Journal.clear();
  SimulerClic(l, TPoint{cellule.Left + 24, y});
  AvancerTemps(1000);
  EXPECT_EQ(g.Panneau.Entrees("SurClicBoutonCumul"), (JournalSelection{"SurClicBoutonCumul 5 0"}));
  EXPECT_TRUE(g.Panneau.Entrees("Deployer").empty());
  // A selectable grouped row is selected as a plain one.
  l.Cumul.OptionsCumul.Inclure(ocSelectionnable);
  g.Clic(2, 5);
  EXPECT_EQ(g.Lignes(), (Lignes{5}));
}

TEST(SourisListe, AColumnBorderDraggedSetsTheWidthAtTheRelease) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetOptions(l.Options().Inclure(goColSizing));
  struct Cas {
    int32_t Relache;  // from the column's left edge
    int32_t Largeur;
  };
  for (const Cas& c : {Cas{40, 40}, Cas{3, l.DefaultMinColWidth() > 3 ? l.DefaultMinColWidth() : 3}, Cas{1, 80}}) {
    SCOPED_TRACE(c.Relache);
    l.SetLargeurColonneAffichee(2, 80);
    l.Repaint();
    TraiterEvenements();
    const TRect colonne = l.CellRect(2, 0, false);
    const TPoint bord{colonne.Right, colonne.Top + 3};
    SimulerSouris(l, ActionSouris::Appui, mbLeft, bord);
    EXPECT_EQ(l.EtatSouris(), 2);
    // A move within the double-click distance shows nothing.
    SimulerSouris(l, ActionSouris::Deplacement, mbLeft, Decale(bord, -2, 0));
    EXPECT_FALSE(l.RetourVisuelDessine());
    SimulerSouris(l, ActionSouris::Deplacement, mbLeft, TPoint{colonne.Left + c.Relache, bord.Y});
    SimulerSouris(l, ActionSouris::Relache, mbLeft, TPoint{colonne.Left + c.Relache, bord.Y});
    EXPECT_EQ(l.GetLargeurColonneAffichee(2), c.Largeur);
    EXPECT_EQ(l.EtatSouris(), 0);
    AvancerTemps(1000);
  }
  // A press and release on the border without moving changes nothing.
  const TRect colonne = l.CellRect(2, 0, false);
  SimulerClic(l, TPoint{colonne.Right, colonne.Top + 3});
  EXPECT_EQ(l.GetLargeurColonneAffichee(2), 80);
}

TEST(SourisListe, ATitleDraggedMovesTheColumnAndTheCurrentCellFollows) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetOptions(l.Options().Inclure(goColMoving));
  l.SetCurrent(2, 3);
  SimulerSouris(l, ActionSouris::Appui, mbLeft, g.Centre(1, 0));
  EXPECT_EQ(l.EtatSouris(), 4);
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, Decale(g.Centre(1, 0), 2, 0));
  EXPECT_FALSE(l.RetourVisuelDessine());
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, g.Centre(3, 0));
  EXPECT_TRUE(l.RetourVisuelDessine());
  SimulerSouris(l, ActionSouris::Relache, mbLeft, g.Centre(3, 0));
  EXPECT_EQ(g.Panneau.Entrees("ColonneDeplacee"), (JournalSelection{"ColonneDeplacee 1 3"}));
  EXPECT_EQ(l.Current().X, 1);
  EXPECT_EQ(l.GetNomColonneAffichee(4), u"C1");
  // A moved title asks for no sort.
  EXPECT_TRUE(g.Panneau.Entrees("SurAutoriserTri").empty());
}

TEST(SourisListe, ARowDraggedByItsFixedCellMovesAndTheCurrentRowFollows) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetOptions(l.Options().Inclure(goRowMoving));
  l.SetCurrent(2, 4);
  SimulerSouris(l, ActionSouris::Appui, mbLeft, g.Centre(0, 2));
  EXPECT_EQ(l.EtatSouris(), 3);
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, g.Centre(0, 5));
  EXPECT_TRUE(l.RetourVisuelDessine());
  // Above the data rows the target stays.
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, g.Centre(0, 0));
  SimulerSouris(l, ActionSouris::Relache, mbLeft, g.Centre(0, 0));
  EXPECT_EQ(g.Panneau.Entrees("LigneDeplacee"), (JournalSelection{"LigneDeplacee 2 5"}));
  EXPECT_EQ(l.Current().Y, 3);
  EXPECT_EQ(l.EtatSouris(), 0);
  EXPECT_TRUE(g.Lignes().empty());
}

TEST(SourisListe, ADoubleClickStartsTheEditorAndAFailingPanelHandlerIsSwallowed) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetZiZOptions({AvecMultiSelec, AvecModification});
  g.Panneau.SurAppui = [] { throw Exception(u"gestionnaire en défaut"); };
  AvancerTemps(0);  // the two clicks on the injected clock: a double click under any load
  SimulerClic(l, g.Centre(2, 4));
  SimulerClic(l, g.Centre(2, 4));
  TraiterEvenements();
  EXPECT_EQ(g.Panneau.Entrees("Edition"), (JournalSelection{"Edition 2 4"}));
  EXPECT_EQ(g.Lignes(), (Lignes{4}));
  EXPECT_EQ(g.Panneau.Entrees("AppuiSouris").size(), 2u);
}

TEST(SourisListe, AClickOnTheCreationRowStartsACreationFromItsColumn) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetFixedRows(2);
  l.SetZiZOptions({AvecMultiSelec, AvecCreation});
  l.SetColonneCreation(2);
  Repeindre(g);
  g.Clic(1, 1);
  g.Clic(3, 1);
  EXPECT_EQ(g.Panneau.Entrees("Creation"), (JournalSelection{"Creation 3 1"}));
  EXPECT_TRUE(g.Lignes().empty());
}

TEST(SourisListe, ATitleClickTurnsTheSortRoundOnlyWithData) {
  for (bool avecModele : {true, false}) {
    SCOPED_TRACE(avecModele);
    GrilleSouris g(avecModele);
    g.Panneau.ColonnesTri = {2};  // C1
    g.Panneau.SensTris = {1};
    std::vector<int> sens;
    for (int i = 0; i < 3; ++i) {
      g.Clic(1, 0);
      sens.push_back(g.Panneau.SensTris[0]);
    }
    EXPECT_EQ(sens, avecModele ? (std::vector<int>{-1, 1, -1}) : (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(g.Panneau.Entrees("ColonneTriCourante").size(), 3u);
    // Another column: ascending there.
    g.Clic(3, 0);
    EXPECT_EQ(g.Panneau.ColonnesTri, (std::vector<int32_t>{4}));
    EXPECT_EQ(g.Panneau.SensTris[0], 1);
  }
}

TEST(SourisListe, ARefusedSortStopsAndTwoCursorsOpenTheMenuAtTheClick) {
  GrilleSouris g;
  g.Panneau.ColonnesTri = {2};
  g.Panneau.RefuserTri = true;
  g.Clic(1, 0);
  // The pointer coming over the title asks for the sort hint, then the click asks.
  EXPECT_EQ(g.Panneau.Entrees("SurAutoriserTri"), (JournalSelection{"SurAutoriserTri C1", "SurAutoriserTri C1"}));
  EXPECT_TRUE(g.Panneau.Entrees("ColonneTriCourante").empty());
  g.Panneau.RefuserTri = false;
  g.Panneau.ColonnesTri = {2, 3};
  g.Clic(2, 0);
  const TPoint ecran = g.Liste->ClientToScreen(g.Centre(2, 0));
  EXPECT_EQ(g.Panneau.Entrees("OuvrirMenuTri"),
            (JournalSelection{"OuvrirMenuTri " + std::to_string(ecran.X) + " " + std::to_string(ecran.Y)}));
  EXPECT_TRUE(g.Panneau.Entrees("PlacerCurseurTri").empty());
}

// ---------------------------------------------------------------------------
// Links

// A fake desktop opener first in PATH, logging its arguments one a line.
class LiensListe : public testing::Test {
protected:
  void SetUp() override {
    const std::filesystem::path script = FTemporaire / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> \""
                          << (FTemporaire / "journal").string() << "\"\necho >> \""
                          << (FTemporaire / "journal").string() << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    FEnvironnement.Definir("PATH", FTemporaire.Chemin().string() + ":" + (path ? path : ""));
  }
  std::string Journal() {
    const std::string j = std::filesystem::exists(FTemporaire / "journal") ? FTemporaire.Lire("journal") : "";
    std::filesystem::remove(FTemporaire / "journal");
    return j;
  }

  test::DossierTemporaire FTemporaire;
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(LiensListe, MailAndLinkCellsOpenOnlyWebAndMailAddresses) {
  GrilleSouris g;
  TypeDrawCell genre = dwMail;
  g.Colonnes[2]->Remplir = [&genre](uint32_t, TypeInfosCell& AInfos) { AInfos.FDrawCell = genre; };
  struct Cas {
    TypeDrawCell Genre;
    const char16_t* Texte;
    const char* Ouvert;
  };
  const Cas cas[] = {
      {dwMail, u"jean.dupont@exemple.fr", "[mailto:jean.dupont@exemple.fr]\n"},
      {dwMail, u"jean@exemple.fr?attach=notes.txt", ""},
      {dwLink, u"www.exemple.fr", "[http://www.exemple.fr]\n"},
      {dwLink, u"https://exemple.fr/aide?a=1", "[https://exemple.fr/aide?a=1]\n"},
      {dwLink, u"file://serveur/partage/notes.txt", ""},
      {dwLink, u"smb://serveur/partage", ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Texte));
    genre = c.Genre;
    g.Colonnes[2]->DefinirTexte(4, c.Texte);
    g.Clic(2, 4);
    EXPECT_EQ(Journal(), c.Ouvert);
  }
  // A right click opens nothing.
  genre = dwMail;
  g.Colonnes[2]->DefinirTexte(4, u"jean.dupont@exemple.fr");
  g.Clic(2, 4, {}, mbRight);
  EXPECT_EQ(Journal(), "");
  // A link cell with its own procedure runs it instead.
  genre = dwLink;
  std::vector<std::string> appels;
  g.Colonnes[2]->Remplir = [&appels](uint32_t, TypeInfosCell& AInfos) {
    AInfos.FDrawCell = dwLink;
    AInfos.FLinkProc = [&appels](uint32_t AArticle, StringView ATexte) {
      appels.push_back(std::to_string(AArticle) + " " + UTF8Encode(ATexte));
    };
  };
  g.Colonnes[2]->DefinirTexte(4, u"www.exemple.fr");
  g.Clic(2, 4);
  EXPECT_EQ(appels, (std::vector<std::string>{"4 www.exemple.fr"}));
  EXPECT_EQ(Journal(), "");
}

TEST_F(LiensListe, AnHtmlLinkShowsTheHandAndOpensUnlessThePanelRefuses) {
  GrilleSouris g;
  THtmlDocument document;
  document.SetHTMLString(u"<a href=\"https://exemple.fr/aide\">aide en ligne</a>");
  g.Colonnes[2]->Remplir = [&document](uint32_t AArticle, TypeInfosCell& AInfos) {
    if (AArticle != 4) return;
    AInfos.FDrawCell = dwHtml;
    AInfos.FHtmlDoc = &document;
  };
  g.Liste->Invalidate();
  TraiterEvenements();
  const TRect cellule = g.Liste->CellRect(2, 4, false);
  const TPoint surLien{cellule.Left + 6, (cellule.Top + cellule.Bottom) / 2};
  ASSERT_FALSE(g.Liste->DocumentsHtmlPeints().empty());
  SimulerSouris(*g.Liste, ActionSouris::Deplacement, mbLeft, surLien);
  ASSERT_NE(g.Liste->NoeudLienSurvole(), nullptr);
  EXPECT_EQ(g.Liste->Cursor(), crHandPoint);
  bool refuser = true;
  g.Panneau.SurAvantNavigation = [&refuser](bool& AExecuter) { AExecuter = !refuser; };
  SimulerSouris(*g.Liste, ActionSouris::Deplacement, mbLeft, surLien);
  SimulerClic(*g.Liste, surLien);
  EXPECT_EQ(Journal(), "");
  AvancerTemps(1000);
  refuser = false;
  SimulerSouris(*g.Liste, ActionSouris::Deplacement, mbLeft, surLien);
  SimulerClic(*g.Liste, surLien);
  EXPECT_EQ(Journal(), "[https://exemple.fr/aide]\n");
  // Away from the link the hand goes.
  SimulerSouris(*g.Liste, ActionSouris::Deplacement, mbLeft, g.Centre(3, 6));
  EXPECT_EQ(g.Liste->NoeudLienSurvole(), nullptr);
  EXPECT_NE(g.Liste->Cursor(), crHandPoint);
}

TEST_F(LiensListe, TheSpreadsheetSendsTheSelectedCellsAtTheReleaseAndOpensNoLink) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  g.Colonnes[2]->Remplir = [](uint32_t, TypeInfosCell& AInfos) { AInfos.FDrawCell = dwLink; };
  g.Panneau.Tableur = true;
  l.SetOptions(l.Options().Inclure(goCellSelect));
  g.Clic(2, 4);
  ASSERT_EQ(l.SelectionCellules().Count(), 1);
  EXPECT_EQ(g.Panneau.Entrees("StatistiquesSelection"), (JournalSelection{"StatistiquesSelection 1"}));
  EXPECT_TRUE(g.Panneau.Entrees("RelacheSouris").empty());
  EXPECT_EQ(Journal(), "");
  g.Panneau.Tableur = false;
}

// ---------------------------------------------------------------------------
// Split cells, small painters

// A column whose cells are split in three parts (identifiers 7, -1, 9) and
// that logs the editions run on them.
class ColonneDecoupee : public TInfoColonneTexteEssai {
public:
  using TInfoColonneTexteEssai::TInfoColonneTexteEssai;
  std::vector<std::string> Editions;
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) override {
    TInfoColonneTexteEssai::GetInfosCell(AArticle, AEtat, AInfos);
    AInfos.FDrawCell = dwSplittedCell;
    AInfos.FSens = sHorizontal;
    for (int32_t id : {7, -1, 9}) {
      TypeInfosCell partie;
      partie.FDrawCell = dwTexte;
      partie.FTexte = IntToStr(id);
      partie.CustomIdEditionSplitted = id;
      AInfos.FSplittedCells.push_back(partie);
    }
    return true;
  }
  bool AppliquerProcedureEditionInfosCell(uint32_t, const TypeInfosCell& ACellule, TypeToucheDeValidation&,
                                          bool&) override {
    Editions.push_back("partie " + std::to_string(ACellule.CustomIdEditionSplitted));
    return true;
  }
  bool AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation&, bool&) override {
    Editions.push_back("cellule " + std::to_string(ACol) + " " + std::to_string(ARow));
    return true;
  }
};

TEST(EditionDecoupeeListe, ThePartsChosenByTheModeAreEditedAndThePopupComesBack) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  auto possedee = CreerColonne<ColonneDecoupee>(u"D", 90);
  ColonneDecoupee& colonne = *possedee;
  l.AjouterColonne(std::move(possedee));
  l.Repaint();
  TraiterEvenements();
  const int32_t col = l.RangAffichageColonne(l.NumeroColonne(u"D")) - 1;
  ASSERT_GE(col, 0);
  TypeToucheDeValidation resultat = tvRetour;
  bool continuer = false;
  std::vector<int32_t> ids;
  g.Panneau.Journal.clear();
  l.AppliquerEditionCellule(colonne, col, 3, resultat, continuer, 0, TRect(), ids);
  EXPECT_EQ(colonne.Editions, (std::vector<std::string>{"partie 7", "partie 9"}));
  EXPECT_EQ(g.Panneau.Journal, (JournalSelection{"SuspendreMenuContextuel", "RetablirMenuContextuel"}));
  // Mode 1: the part under the rectangle, its identifier kept for mode 2.
  colonne.Editions.clear();
  const TRect cellule = l.CellRect(col, 3, false);
  const TRect dansLaTroisieme{cellule.Right - 4, cellule.Top + 2, cellule.Right - 2, cellule.Top + 4};
  l.AppliquerEditionCellule(colonne, col, 3, resultat, continuer, 1, dansLaTroisieme, ids);
  EXPECT_EQ(colonne.Editions, (std::vector<std::string>{"partie 9"}));
  EXPECT_EQ(ids, (std::vector<int32_t>{9}));
  colonne.Editions.clear();
  l.AppliquerEditionCellule(colonne, col, 3, resultat, continuer, 2, TRect(), ids);
  EXPECT_EQ(colonne.Editions, (std::vector<std::string>{"partie 9"}));
  // A row without article: the column's own procedure.
  colonne.Editions.clear();
  l.AppliquerEditionCellule(colonne, col, 0, resultat, continuer, 0, TRect(), ids);
  EXPECT_EQ(colonne.Editions, (std::vector<std::string>{"cellule " + std::to_string(col) + " 0"}));
}

TEST(PetitsDessinsListe, TheEditFrameKeepsItsTopDuringACreation) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetFixedRows(2);
  l.SetZiZOptions({AvecMultiSelec, AvecCreation});
  l.MarquerEditionCellule({2, 1});
  Repeindre(g);
  const TRect cellule = l.CellRect(2, 1, false);
  const int x = (cellule.Left + cellule.Right) / 2;
  const TColor cadre = ColorToRGB(l.GetCouleurSurbrillance());
  auto pixel = [&l](int AX, int AY) { return ColorToRGB(l.BitmapPeinture().Canvas().Pixels(AX, AY)); };
  EXPECT_EQ(pixel(x, cellule.Top - 1), cadre);
  l.SetActionSouris(4);
  Repeindre(g);
  EXPECT_NE(pixel(x, cellule.Top - 1), cadre);
  EXPECT_EQ(pixel(x, cellule.Top), cadre);
  EXPECT_EQ(pixel(x, cellule.Bottom), cadre);
}

TEST(PetitsDessinsListe, TheLineOfTextAndTheDisplayedNames) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  const TRect r{10, 20, 110, 60};
  EXPECT_EQ(l.RectLigneTexte(r, 0), r);
  const TRect ligne = l.RectLigneTexte(r, 3);
  EXPECT_EQ(ligne.Left, 13);
  EXPECT_EQ(ligne.Right, 107);
  EXPECT_EQ(ligne.Top, 23);
  EXPECT_GT(ligne.Height(), 0);
  // Too low for the margins: the line is centred.
  const TRect basse{0, 0, 50, ligne.Height() + 2};
  EXPECT_EQ(l.RectLigneTexte(basse, 3).Top, 1);
  EXPECT_EQ(l.NomsColonnesAffichees(), (std::vector<String>{u"C0", u"C1", u"C2", u"C3"}));
  l.DimensionsChangees(4, 11);
  EXPECT_EQ(g.Panneau.Entrees("Redisposer").size(), 1u);
}

// ---------------------------------------------------------------------------
// Pictures

// The drawing resources and the light theme the pictures are made with.
struct DessinSouris {
  DessinSouris() { Dessin.Installer(); }
  ~DessinSouris() {}
  TDessinListeEssai Dessin;
};

TEST(SourisSkinListe, ATitleClickMovesThePanelsSortCursorThenTurnsItRound) {
  DessinSouris dessin;
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(10, 10, 600, 400);
  TKBSkinListe* panneau = CreerSkinListe<TKBSkinListe>(forme.get());
  panneau->SetParent(forme.get());
  panneau->SetBounds(0, 0, 500, 300);
  TKerbelListe& l = panneau->Liste();
  l.SetDimensions(1, 11, false);
  for (int32_t i = 0; i < 4; ++i) l.AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 80));
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 10, nullptr);
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  panneau->SetNombreTris(1);
  panneau->SetColonneTri(1, u"C0");
  forme->Show();
  TraiterEvenements();
  auto titre = [&l](StringView ANom) {
    const TRect r = l.CellRect(l.RangAffichageColonne(l.NumeroColonne(ANom)) - 1, 0, false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  SimulerClic(l, titre(u"C2"));
  AvancerTemps(1000);
  EXPECT_EQ(panneau->GetColonneTri(1), u"C2");
  EXPECT_EQ(panneau->GetCurseurTri(1).SensTri(), 1);
  SimulerClic(l, titre(u"C2"));
  AvancerTemps(1000);
  EXPECT_EQ(panneau->GetCurseurTri(1).SensTri(), -1);
  // The panel's handler may refuse.
  std::vector<std::string> demandes;
  panneau->OnAutoriserTri = [&demandes](TComponent&, int32_t, int32_t, StringView ANom, bool& AAccept) {
    demandes.push_back(UTF8Encode(ANom));
    AAccept = false;
  };
  SimulerClic(l, titre(u"C3"));
  EXPECT_EQ(panneau->GetColonneTri(1), u"C2");
  // The sort hint of the pointer coming, then the click.
  EXPECT_EQ(demandes, (std::vector<std::string>{"C3", "C3"}));
  delete panneau;
}

// Cells picked by Ctrl-clicks in an L: the frame runs round the shape, over
// the lines between its cells and into the inner corner, and not between
// two selected cells; row mode draws no frame.
TEST(CadresSelectionListe, CtrlClickedCellsInAnLGetOneOutline) {
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  l.SetZiZOptions({AvecMultiSelec});
  l.SetOptions(l.Options().Inclure(goCellSelect));
  g.Clic(1, 2);
  g.Clic(2, 2, TShiftState{ssCtrl});
  g.Clic(1, 3, TShiftState{ssCtrl});
  ASSERT_EQ(l.SelectionCellules().Count(), 3);
  Repeindre(g);
  const TColor cadre = ColorToRGB(l.GetCouleurSurbrillance());
  const auto pixel = [&l](int AX, int AY) { return ColorToRGB(l.BitmapPeinture().Canvas().Pixels(AX, AY)); };
  const TRect a = l.CellRect(1, 2, false), b = l.CellRect(2, 2, false), c = l.CellRect(1, 3, false);
  const int ya = (a.Top + a.Bottom) / 2, xa = (a.Left + a.Right) / 2;
  struct Cas {
    const char* Nom;
    TPoint Point;
    bool Cadre;
  };
  const Cas cas[] = {
      {"haut de A", {xa, a.Top}, true},
      {"haut, sur la ligne entre A et B", {(a.Right + b.Left) / 2, a.Top}, true},
      {"droite de B", {b.Right - 1, (b.Top + b.Bottom) / 2}, true},
      {"bas de B", {(b.Left + b.Right) / 2, b.Bottom - 1}, true},
      {"coin intérieur, dans A", {a.Right - 1, a.Bottom - 1}, true},
      {"droite de C, sur la ligne entre A et C", {c.Right - 1, (a.Bottom + c.Top) / 2}, true},
      {"gauche de C", {c.Left, (c.Top + c.Bottom) / 2}, true},
      {"entre A et B", {a.Right - 1, ya}, false},
      {"entre A et C", {xa, a.Bottom - 1}, false},
      {"cellule non choisie", {(b.Left + b.Right) / 2, c.Top + 2}, false},
  };
  for (const Cas& k : cas) EXPECT_EQ(pixel(k.Point.X, k.Point.Y) == cadre, k.Cadre) << k.Nom;
  // The same cells read in row mode: no frame.
  l.SetOptions(l.Options().Exclure(goCellSelect));
  Repeindre(g);
  EXPECT_NE(pixel(xa, a.Top), cadre);
}

// A column that records the double clicks on its bottom cells and the runs
// of its editor, with the cell the grid marked as edited meanwhile.
class TInfoColonneBandesEssai : public TInfoColonneTexteEssai {
public:
  using TInfoColonneTexteEssai::TInfoColonneTexteEssai;
  bool GetFixedInfosCell(uint32_t AArticle, TypeFixedCellKind, int32_t ARow, TListZiZDrawState&,
                         TypeInfosCell& AInfos) override {
    AInfos = TypeInfosCell().CreateStd(Nom + u" " + IntToStr(ARow) + u" " + IntToStr(static_cast<int32_t>(AArticle)));
    return true;
  }
  void DoubleClickFixedBottomRow(int32_t ACol, int32_t ABottomRow) override {
    Noter("bas " + std::to_string(ACol) + " " + std::to_string(ABottomRow));
  }
  bool AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation&, bool&) override {
    Noter("edition " + std::to_string(ACol) + " " + std::to_string(ARow));
    return true;
  }
  void Noter(std::string AAppel) {
    const TListCoord c = Liste->CelluleEditee();
    Appels.push_back(AAppel + (Liste->EditionEnCours() ? " marquee " + std::to_string(c.X) + " " + std::to_string(c.Y)
                                                       : " sans marque"));
  }
  TKerbelListe* Liste = nullptr;
  std::vector<std::string> Appels;
};

TEST(SourisSkinListe, DoubleClickedBandCellsRunTheirColumnMarkedAndARightTitleClickSorts) {
  DessinSouris dessin;
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(10, 10, 600, 400);
  TKBSkinListe* panneau = CreerSkinListe<TKBSkinListe>(forme.get());
  panneau->SetParent(forme.get());
  panneau->SetBounds(0, 0, 500, 300);
  TKerbelListe& l = panneau->Liste();
  l.SetDimensions(1, 6, false);
  std::vector<TInfoColonneBandesEssai*> colonnes;
  for (int32_t i = 0; i < 3; ++i) {
    auto colonne = CreerColonne<TInfoColonneBandesEssai>(u"C" + IntToStr(i), 80);
    colonne->Liste = &l;
    colonnes.push_back(colonne.get());
    l.AjouterColonne(std::move(colonne));
  }
  auto droitePossede = CreerColonne<TInfoColonneBandesEssai>(u"D", 60);
  TInfoColonneBandesEssai* droite = droitePossede.get();
  droite->Liste = &l;
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 5, nullptr);
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  panneau->AjouterColonneFixeDroite(std::move(droitePossede), 0);
  panneau->SetNombreLignesFixesBas(2);
  forme->Show();
  TraiterEvenements();
  panneau->Reorganiser();
  l.Invalidate();
  TraiterEvenements();
  const TListZiZDrawInfo& d = l.DrawInfoDisposition();
  ASSERT_GT(d.FSumFixedBottom, 0);
  const int32_t hauteurBas = d.FSumFixedBottom / 2;
  const TPoint bas1{colonnes[1]->FRect.Left + 5, d.ListBoundaryY + hauteurBas + hauteurBas / 2 + 1};
  const TPoint droiteLigne2{droite->FRect.Left + 5, (l.CellRect(0, 2, false).Top + l.CellRect(0, 2, false).Bottom) / 2};
  const TPoint droiteTitre{droite->FRect.Left + 5, l.CellRect(0, 0, false).Top + 3};
  const auto doubleClic = [&l](TPoint AP) {
    AvancerTemps(1000);
    SimulerClic(l, AP);
    SimulerClic(l, AP);
    TraiterEvenements();
  };
  // A single click does nothing; nor does a double click on a right column's title.
  SimulerClic(l, bas1);
  doubleClic(droiteTitre);
  EXPECT_TRUE(colonnes[1]->Appels.empty());
  EXPECT_TRUE(droite->Appels.empty());
  doubleClic(bas1);
  EXPECT_EQ(colonnes[1]->Appels, (std::vector<std::string>{"bas 1 1 marquee 1 7"}));
  doubleClic(droiteLigne2);
  EXPECT_EQ(droite->Appels, (std::vector<std::string>{"edition 0 2 marquee 0 2"}));
  // The marks are gone afterwards.
  EXPECT_FALSE(l.EditionEnCours());
  EXPECT_EQ(l.CelluleEditee(), (TListCoord{-1, -1}));
  EXPECT_TRUE(colonnes[0]->Appels.empty());
  // A click on the right column's title asks the panel to sort on it.
  std::vector<std::string> demandes;
  panneau->SetNombreTris(1);
  panneau->OnAutoriserTri = [&demandes](TComponent&, int32_t, int32_t, StringView ANom, bool&) {
    demandes.push_back(UTF8Encode(ANom));
  };
  AvancerTemps(1000);
  SimulerClic(l, droiteTitre);
  TraiterEvenements();
  EXPECT_EQ(demandes, (std::vector<std::string>{"D"}));
  delete panneau;
}

// A column whose bottom cells show a long total on row 0, a short one on
// row 1, or fail on row 0.
class TInfoColonneTotalLongEssai : public TInfoColonneTexteEssai {
public:
  using TInfoColonneTexteEssai::TInfoColonneTexteEssai;
  bool GetFixedInfosCell(uint32_t, TypeFixedCellKind, int32_t ARow, TListZiZDrawState&,
                         TypeInfosCell& AInfos) override {
    if (ARow == 0 && Echec) throw Exception(u"total illisible");
    AInfos = TypeInfosCell().CreateStd(ARow == 0 ? Long : String(u"7"));
    return true;
  }
  String Long = u"Total général des heures de la semaine";
  bool Echec = false;
};

TEST(LargeurCellulesBasListe, TheWidestBottomCellWidensTheColumnUnlessTheCaptionSpansIt) {
  DessinSouris dessin;
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(10, 10, 600, 400);
  TKBSkinListe* panneau = CreerSkinListe<TKBSkinListe>(forme.get());
  panneau->SetParent(forme.get());
  panneau->SetBounds(0, 0, 500, 300);
  TKerbelListe& l = panneau->Liste();
  l.SetDimensions(1, 6, false);
  std::vector<TInfoColonneTotalLongEssai*> colonnes;
  for (int32_t i = 0; i < 3; ++i) {
    auto colonne = CreerColonne<TInfoColonneTotalLongEssai>(u"C" + IntToStr(i), 60);
    colonne->NombreMaxChar = 200;
    colonnes.push_back(colonne.get());
    l.AjouterColonne(std::move(colonne));
  }
  colonnes[2]->Long = u"9";
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 5, nullptr);
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  forme->Show();
  TraiterEvenements();
  const auto largeur = [&](int32_t ACol, int32_t ADepart = 0) {
    int32_t resultat = ADepart, disponible = -2;
    l.LargeurCellulesBas(l.DrawInfoDisposition(), l.GetInfoColonneAffichee(ACol), ACol, resultat, disponible);
    EXPECT_EQ(disponible, panneau->Width() - panneau->LargeurHorsCellules());
    return resultat;
  };
  // Without bottom rows nothing is measured, and the automatic width ignores them.
  EXPECT_EQ(largeur(1), 0);
  const int32_t sansBas = l.AjusterLargeurColonne(1, false);
  panneau->SetNombreLignesFixesBas(2);
  panneau->Reorganiser();
  TraiterEvenements();
  const int32_t texte = l.Canvas().TextWidth(colonnes[1]->Long);
  const int32_t longue = largeur(1);
  EXPECT_GE(longue, texte);
  EXPECT_LT(longue, texte + texte / 4);
  EXPECT_LT(largeur(2), texte / 4);
  EXPECT_EQ(largeur(1, 2000), 2000);
  EXPECT_GT(l.AjusterLargeurColonne(1, false), sansBas);
  EXPECT_GE(l.AjusterLargeurColonne(1, false), longue);
  // A failing cell counts for nothing; the next row still does.
  colonnes[1]->Echec = true;
  const int32_t court = largeur(1);
  EXPECT_GT(court, 0);
  EXPECT_LT(court, texte / 4);
  colonnes[1]->Echec = false;
  // Under the caption that spans the two leading columns, column 1 shows no cell of its own.
  panneau->SetDecalageColonnes(2);
  EXPECT_EQ(largeur(1), 0);
  EXPECT_GE(largeur(0), texte);
  delete panneau;
}

// The pictures of the selection, the sort arrows and a moved column; with
// AEcran on a real X server, the form exposed and active first.
void VerifierImagesSelection(bool AEcran) {
  DessinSouris dessin;
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  GrilleSouris g;
  ListeSouris& l = *g.Liste;
  if (AEcran) {
    ASSERT_TRUE(AttendreFenetreActive(*g.Forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
    l.SetFocus();
    ASSERT_TRUE(AttendreFocus(l));
  }
  l.AppliquerJeuCouleurs(JeuxCouleurs()[0]);
  ASSERT_TRUE(l.Focused());
  // Selected by the mouse: a click, then Ctrl on two more rows.
  g.Clic(2, 3);
  g.Clic(2, 5, TShiftState{ssCtrl});
  g.Clic(2, 8, TShiftState{ssCtrl});
  ASSERT_EQ(g.Lignes(), (Lignes{3, 5, 8}));
  l.SetCurrent(2, 2);
  Repeindre(g);
  EXPECT_TRUE(ComparerAvecReference(l.BitmapPeinture(), "selection-lignes"));

  l.SetOptions(l.Options().Inclure(goCellSelect));
  l.SelectionnerBlocCellules({1, 2}, {2, 4});
  Repeindre(g);
  EXPECT_TRUE(ComparerAvecReference(l.BitmapPeinture(), "selection-cellules"));
  l.SetOptions(l.Options().Exclure(goCellSelect));

  // Level 1 on C1 ascending, level 2 on C2 descending; then the other way.
  g.Panneau.ColonnesTri = {2, 3};
  g.Modele->SetEtatTri(0x0201);
  Repeindre(g);
  EXPECT_TRUE(ComparerAvecReference(l.BitmapPeinture(), "fleches-tri"));
  g.Modele->SetEtatTri(0x0102);
  Repeindre(g);
  EXPECT_TRUE(ComparerAvecReference(l.BitmapPeinture(), "fleches-tri-inverses"));
  g.Panneau.ColonnesTri.clear();
  Repeindre(g);

  l.SetOptions(l.Options().Inclure(goColMoving));
  SimulerSouris(l, ActionSouris::Appui, mbLeft, g.Centre(1, 0));
  SimulerSouris(l, ActionSouris::Deplacement, mbLeft, g.Centre(3, 0));
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(l), "deplacement-colonne"));
  SimulerSouris(l, ActionSouris::Relache, mbLeft, g.Centre(3, 0));
  EXPECT_EQ(l.GetNomColonneAffichee(4), u"C1");
}

TEST(ImagesSelectionListe, SelectedRowsACellBlockSortArrowsAndAMovedColumn) { VerifierImagesSelection(false); }

// The title row's pixels over columns 1 and 2, both sorted (levels 1 and 2),
// with the data's sort directions AEtat, or without data.
std::vector<TColor> BandeTitresTries(bool AAvecModele, uint16_t AEtat) {
  GrilleSouris g(AAvecModele);
  if (AAvecModele) g.Modele->SetEtatTri(AEtat);
  g.Panneau.ColonnesTri = {2, 3};
  Repeindre(g);
  const TRect gauche = g.Liste->CellRect(1, 0, false), droite = g.Liste->CellRect(2, 0, false);
  std::vector<TColor> pixels;
  for (int y = gauche.Top; y < gauche.Bottom; ++y)
    for (int x = gauche.Left; x < droite.Right; ++x)
      pixels.push_back(ColorToRGB(g.Liste->BitmapPeinture().Canvas().Pixels(x, y)));
  return pixels;
}

TEST(ImagesSelectionListe, WithoutDataBothSortArrowsPointUp) {
  const std::vector<TColor> sansDonnees = BandeTitresTries(false, 0);
  EXPECT_EQ(sansDonnees, BandeTitresTries(true, 0x0101));
  EXPECT_NE(sansDonnees, BandeTitresTries(true, 0x0201));
  EXPECT_NE(sansDonnees, BandeTitresTries(true, 0x0102));
}

// Run by the next test, in a program of its own under Xvfb.
TEST(ImagesSelectionListeSousXvfb, TheSamePicturesOnARealScreen) {
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  VerifierImagesSelection(true);
}

TEST(ImagesSelectionListeXvfb, TheSamePicturesOnARealScreen) {
  SessionXvfb session;
  SessionXvfb::Resultat r = session.ExecuterEssai("ImagesSelectionListeSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
