// Rows dragged with the mouse as a user drags them: within a grid, onto a
// second grid, onto another control and out of the grid to delete them; the
// drag's start (its title), the owner asked once per cell, the drop reports,
// the veils drawn over the cell under the drag, and the list panel gathering
// the drags of its controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurCumulsEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/DragObject.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// The owner of a grid: its answers to the drag's questions, and what it heard.
class PanneauGlisser : public TPanneauListeEssai {
public:
  // Handed back for every cell of the grid. When it is empty the grid falls back on the hint of
  // the cell, and with neither no drag starts.
  String Titre;
  // Answer given when the drag object is made. False refuses the drag, but Creations has counted
  // the question by then, so a test can tell a refusal from a question that was not asked.
  bool Creer = true;
  int Creations = 0;
  // Judges the cell under the drag (action, acceptance, line); nothing when unset.
  std::function<void(TDragControlKerbel&, const TListCoord& ADestination)> Juger;
  // One question as the owner received it. Destination is (-1,-1) when the drag is told to be
  // outside without having been over a cell, while Origine stays the cell that was pressed.
  struct Survol {
    TDragState Etat;
    TListCoord Origine;
    TListCoord Destination;
  };
  std::vector<Survol> Survols;
  // One drop report. The drag object is left out on purpose: tests read these entries after the
  // release, when DragObjetCourant() is null again, so a kept pointer could not be relied on.
  struct Depot {
    TDropTargetInfo Cible;
    TListCoord Origine;
    TListCoord Destination;
  };
  std::vector<Depot> Depots;

  String TitreGlisser(int32_t, int32_t) override { return Titre; }
  bool CreationGlisser(const TListCoord&, TDragControlKerbel&) override {
    ++Creations;
    return Creer;
  }
  void InfosSurvolGlisser(TDragControlKerbel& AObjet, TDragState AEtat, const TListCoord& AOrigine,
                          const TListCoord& ADestination) override {
    // Recorded before Juger runs and also when Juger is unset. In that last case the owner leaves
    // the action, the acceptance and the line of the object as it found them.
    Survols.push_back(Survol{AEtat, AOrigine, ADestination});
    if (Juger) Juger(AObjet, ADestination);
  }
  void InfosGlisser(TDragObject*, TDropTargetInfo ACible, const TListCoord& AOrigine,
                    const TListCoord& ADestination) override {
    Depots.push_back(Depot{ACible, AOrigine, ADestination});
  }
  // The cells the owner was asked about while the drag moved.
  int SurvolsDe(const TListCoord& ACellule) const {
    // A dsDragLeave entry can carry a cell too, but it announces a departure and asks nothing
    // about the cell, so it is not counted.
    return static_cast<int>(std::count_if(Survols.begin(), Survols.end(), [&](const Survol& AS) {
      return AS.Etat != dsDragLeave && AS.Destination == ACellule;
    }));
  }
};

// Accepts every cell with AAction and ALigne.
std::function<void(TDragControlKerbel&, const TListCoord&)> Accepter(TDragAction AAction,
                                                                     TDragControlKerbel::TDropLinePosition ALigne) {
  // Captured by value: the returned function is stored in Juger and runs long after this call has
  // ended, when references to the parameters would dangle.
  return [AAction, ALigne](TDragControlKerbel& AObjet, const TListCoord&) {
    AObjet.SetLookDragAction(AAction);
    AObjet.SetAcceptDrag(true);
    AObjet.OverlayLine = ALigne;
  };
}

// The mouse of the tests: the platform's cursor is where the simulated input goes.
struct SourisGlisser {
  void Action(TControl& AControle, ActionSouris AAction, TPoint APoint) {
    // The old guard has to go before the new position is set. The argument of emplace is evaluated
    // before emplace destroys the former value, so without this reset the old guard would end
    // after the new cursor position was in place.
    Curseur.reset();
    // The cursor is placed in screen coordinates and the simulated event below gets client ones.
    // Both must name the same spot, since a drag looks for the control under the cursor while the
    // event goes to AControle.
    Curseur.emplace(DefinirPositionCurseurEssai(AControle.ClientToScreen(APoint)));
    SimulerSouris(AControle, AAction, mbLeft, APoint);
  }
  // Presses on a cell of AListe and moves out of the double-click
  // rectangle, within the cell: the drag is armed, and starts when the next
  // move goes past the threshold.
  void Presser(TKerbelListe& AListe, int32_t ACol, int32_t ARow) {
    // A simulated second separates this press from the one before it, longer than the usual
    // double-click time, so two presses in a row are not paired.
    AvancerTemps(1000);
    const TRect r = AListe.CellRect(ACol, ARow, false);
    const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    Action(AListe, ActionSouris::Appui, p);
    // In a column 100 pixels wide the press falls 50 pixels from the left edge and this move ends
    // at 58, still in the same cell. A test that releases without starting a drag must do so at
    // this same point.
    Action(AListe, ActionSouris::Deplacement, TPoint{p.X + 8, p.Y});
  }
  void Vers(TControl& AControle, TPoint APoint) {
    Action(AControle, ActionSouris::Deplacement, APoint);
    // Runs the messages that the move left pending, so the expectations that follow see their
    // effects. A test that must look before those messages are handled calls Action directly.
    TraiterEvenements();
  }
  void Relacher(TControl& AControle, TPoint APoint) {
    Action(AControle, ActionSouris::Relache, APoint);
    TraiterEvenements();
  }
  // Keeps the last cursor position in force between two actions; it is replaced at each action and
  // dropped with the struct.
  std::optional<GardeEssai> Curseur;
};

// Two grids side by side on a form (three text columns of 100 pixels, the
// first fixed, one title row, ten articles each), an edit under them, room
// of the form's own between them.
struct DeuxGrilles {
  DeuxGrilles() : Forme(std::make_unique<TForm>(nullptr)) {
    // Grid A covers x 0 to 340 and grid B 400 to 740, both down to y 300, and the edit begins at y
    // 330. The point (900, 500) used by NullePart is therefore past both the right and the bottom
    // edge.
    Forme->SetBounds(10, 10, 760, 380);
    A = Grille(PanneauA, ModeleA, 0);
    B = Grille(PanneauB, ModeleB, 400);
    Edition = new TEdit(Forme.get());
    Edition->SetParent(Forme.get());
    Edition->SetBounds(10, 330, 200, 24);
    Forme->Show();
    TraiterEvenements();
    // A title is set on both owners so that a drag can start by default; the tests about the start
    // replace or clear it.
    PanneauA.Titre = u"Élève";
    PanneauB.Titre = u"Élève";
  }
  ~DeuxGrilles() {
    // A failed ASSERT leaves the test at once, possibly in the middle of a drag. Escape ends that
    // drag while both grids still exist, and only then are they terminated.
    if (DragObjetCourant()) SimulerTouche(VK_ESCAPE);
    A->Terminer();
    B->Terminer();
  }
  TKerbelListe* Grille(PanneauGlisser& APanneau, Ref<TInterfaceurListeEssai>& AModele, int32_t AGauche) {
    APanneau.SansAutoHauteursTitre = true;
    TKerbelListe* l = CreerListe<TKerbelListe>(Forme.get(), &APanneau);
    l->SetParent(Forme.get());
    // Eleven rows are the title row 0 and rows 1 to 10 for the ten articles of the model below, so
    // article rows are numbered from 1 in the tests.
    l->SetDimensions(1, 11, false);
    l->SetBounds(AGauche, 0, 340, 300);
    for (int32_t i = 0; i < 3; ++i) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 100);
      // The raw pointer is taken before the move, which hands the column over to the grid and
      // leaves the local holder without it. It can be used as long as the grid keeps the column.
      Colonnes.push_back(colonne.get());
      l->AjouterColonne(std::move(colonne));
    }
    l->SetFixedCols(1);
    AModele = Creer<TInterfaceurListeEssai>(true, 10, &APanneau.Journal);
    l->SetInterfaceurListe(Ref<IInterfaceurListe>(AModele));
    // Replaces the whole set of options. AvecDragDrop is what lets a grid take part in the drag of
    // another one; a test removes it from B to show the difference.
    l->SetZiZOptions(TZiZOptions{AvecMultiSelec, AvecDragDrop});
    return l;
  }
  static TPoint Centre(TKerbelListe& AListe, int32_t ACol, int32_t ARow) {
    const TRect r = AListe.CellRect(ACol, ARow, false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Beyond the form: over no control.
  void NullePart() { M.Vers(*Forme, TPoint{900, 500}); }

  SourisGlisser M;
  // Declared before Forme, hence destroyed after it: the grids of the form hold the addresses of
  // these owners, and the models write to their journals. Moving them below the form would leave
  // both with dangling pointers during destruction.
  PanneauGlisser PanneauA;
  PanneauGlisser PanneauB;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* A = nullptr;
  TKerbelListe* B = nullptr;
  TEdit* Edition = nullptr;
  Ref<TInterfaceurListeEssai> ModeleA;
  Ref<TInterfaceurListeEssai> ModeleB;
  // Columns of both grids in order of creation: 0 to 2 belong to A and 3 to 5 to B, because the
  // constructor builds A first.
  std::vector<TInfoColonneTexteEssai*> Colonnes;
};

// ---------------------------------------------------------------------------
// The start

TEST(GlisserListe, TheDragStartsOnlyWithATitleAndTheOwnersConsent) {
  struct Cas {
    const char* Nom;
    const char16_t* TitrePanneau;
    const char16_t* HintCellule;
    bool Creer;
    const char16_t* TitreAttendu;  // nullptr: no drag
  };
  // The order of precedence, one case per step: the owner's title wins over the hint, the hint
  // serves when that title is empty, and a refusal wins over a title that is present.
  const Cas cas[] = {
      {"no title, no cell hint", u"", u"", true, nullptr},
      {"the owner's title", u"Deux élèves", u"", true, u"Deux élèves"},
      {"the cell's hint", u"", u"Un élève", true, u"Un élève"},
      {"the owner's title before the hint", u"Deux élèves", u"Un élève", true, u"Deux élèves"},
      {"refused by the owner", u"Deux élèves", u"", false, nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    DeuxGrilles g;
    g.PanneauA.Titre = c.TitrePanneau;
    g.PanneauA.Creer = c.Creer;
    const String hint = c.HintCellule;
    // The hint is given to every article, whatever its number. The form has already been shown by
    // now, so the repaint below makes the grid go through its cells again with this function in
    // place.
    g.Colonnes[1]->Remplir = [hint](uint32_t, TypeInfosCell& AInfos) { AInfos.FHint = hint; };
    g.A->Repaint();
    TraiterEvenements();
    g.M.Presser(*g.A, 1, 3);
    // Holds in all five cases, the one without a title included, and before the move that passes
    // the threshold. Consent is thus asked while the drag is being armed, not when it starts.
    EXPECT_EQ(g.PanneauA.Creations, 1) << "the owner is asked once the object is made";
    g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 1, 6));
    if (!c.TitreAttendu) {
      EXPECT_EQ(DragObjetCourant(), nullptr);
      EXPECT_EQ(g.A->ObjetGlisse(), nullptr);
      EXPECT_TRUE(g.PanneauA.Survols.empty());
      continue;
    }
    ASSERT_NE(g.A->ObjetGlisse(), nullptr);
    EXPECT_EQ(DragObjetCourant(), g.A->ObjetGlisse());
    EXPECT_EQ(g.A->ObjetGlisse()->Title, c.TitreAttendu);
    EXPECT_EQ(g.A->OrigineGlisser(), (TListCoord{1, 3}));
    // The scrolling timer lives exactly as long as the drag in this test: on once the drag has
    // started, off again after Escape, along with the origin going back to (-1,-1).
    EXPECT_TRUE(g.A->MinuterieActive(TKerbelListe::kMinuterieDefilementGlisser));
    SimulerTouche(VK_ESCAPE);
    TraiterEvenements();
    EXPECT_EQ(g.A->ObjetGlisse(), nullptr);
    EXPECT_EQ(g.A->OrigineGlisser(), (TListCoord{-1, -1}));
    EXPECT_FALSE(g.A->MinuterieActive(TKerbelListe::kMinuterieDefilementGlisser));
    EXPECT_TRUE(g.PanneauA.Depots.empty());
  }
}

TEST(GlisserListe, AHigherGroupedRowIsDraggedOnlyWhenDraggableUnderItsGroupingText) {
  for (const bool glissable : {true, false}) {
    SCOPED_TRACE(glissable);
    DeuxGrilles g;
    // With the owner's title out of the way, the title expected below can come from nowhere but
    // the text of the group.
    g.PanneauA.Titre.clear();
    Ref<TInterfaceurCumulsEssai> modele = Creer<TInterfaceurCumulsEssai>(2, dcLigne);
    modele->Ajouter(1, 0);
    modele->Ajouter(2, 1);
    modele->Ajouter(3, 1);
    // The text is set in both cases and ocDraggable in one of them, which shows that a grouping
    // text alone does not make the row draggable.
    modele->Ajuster = [glissable](TypeInfoCumul& ACumul) {
      ACumul.Texte = u"Groupe 1";
      if (glissable) ACumul.OptionsCumul.Inclure(ocDraggable);
    };
    g.A->SetNombreNiveaux(2);
    g.A->SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
    // The grid still has the eleven rows meant for the former model, so the row count is taken
    // anew from the grouped one before anything is pressed.
    g.A->DefinirNombreLignes(modele->NombreLignes(), 0, 0);
    g.A->Repaint();
    TraiterEvenements();
    g.M.Presser(*g.A, 2, 1);
    g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 2, 3));
    if (!glissable) {
      EXPECT_EQ(g.A->ObjetGlisse(), nullptr);
      continue;
    }
    ASSERT_NE(g.A->ObjetGlisse(), nullptr);
    EXPECT_EQ(g.A->ObjetGlisse()->Title, u"Groupe 1");
  }
}

TEST(GlisserListe, AButtonReleasedBeforeTheThresholdDropsTheArmedDrag) {
  DeuxGrilles g;
  g.M.Presser(*g.A, 1, 3);
  ASSERT_TRUE(g.A->GlisserArme());
  const TPoint p = DeuxGrilles::Centre(*g.A, 1, 3);
  // Released exactly where Presser left the mouse, 8 pixels right of the centre, so that the
  // release adds no travel that could pass the threshold.
  g.M.Relacher(*g.A, TPoint{p.X + 8, p.Y});
  EXPECT_FALSE(g.A->GlisserArme());
  EXPECT_EQ(g.A->ObjetGlisse(), nullptr);
  EXPECT_EQ(DragObjetCourant(), nullptr);
}

// ---------------------------------------------------------------------------
// Over the grids

TEST(GlisserListe, WithinOneCellTheOwnerIsAskedOnce) {
  DeuxGrilles g;
  g.PanneauA.Juger = Accepter(dlaChangerPosition, TDragControlKerbel::dlpTop);
  g.M.Presser(*g.A, 1, 3);
  const TRect r = g.A->CellRect(2, 6, false);
  // Four moves at 10, 30, 50 and 70 pixels inside a column 100 wide: the mouse moves each time but
  // the cell does not change, and a single question is expected.
  for (int dx : {10, 30, 50, 70}) g.M.Vers(*g.A, TPoint{r.Left + dx, (r.Top + r.Bottom) / 2});
  EXPECT_EQ(g.PanneauA.SurvolsDe(TListCoord{2, 6}), 1);
  EXPECT_EQ(g.A->DestinationGlisser(), (TListCoord{2, 6}));
  g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 2, 7));
  EXPECT_EQ(g.PanneauA.SurvolsDe(TListCoord{2, 7}), 1);
  // Over the title row the cell is the first data row's.
  g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 2, 0));
  EXPECT_EQ(g.A->DestinationGlisser(), (TListCoord{2, 1}));
  for (const PanneauGlisser::Survol& s : g.PanneauA.Survols) EXPECT_EQ(s.Origine, (TListCoord{1, 3}));
}

TEST(GlisserListe, HeldOverTheTitlesAPositionDragScrollsUpARowEachQuarterSecond) {
  for (const TDragAction action : {dlaChangerPosition, dlaAucun}) {
    SCOPED_TRACE(static_cast<int>(action));
    DeuxGrilles g;
    // Shortened so that the rows do not all fit and the grid has something to scroll when it
    // starts at row 5.
    g.A->SetBounds(0, 0, 340, 100);
    g.A->SetTopRow(5);
    g.A->Repaint();
    TraiterEvenements();
    // Accepter sets the acceptance to true for both actions. With dlaAucun the drag is accepted
    // and yet nothing scrolls, so it is the action that decides.
    g.PanneauA.Juger = Accepter(action, TDragControlKerbel::dlpTop);
    g.M.Presser(*g.A, 1, 6);
    g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 2, 6));
    g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 2, 0));
    AvancerTemps(250);
    // Nothing scrolls under a drag that would place nothing.
    EXPECT_EQ(g.A->TopRow(), action == dlaAucun ? 5 : 4);
    // No further mouse move is made: the timer alone repeats the step, taking the top row from 5
    // to 4 after 250 ms and to 3 after 500.
    AvancerTemps(250);
    EXPECT_EQ(g.A->TopRow(), action == dlaAucun ? 5 : 3);
  }
}

TEST(GlisserListe, OnTheSameGridOnlyAPositionChangeOrAnInsertionIsReported) {
  struct Cas {
    TDragAction Action;
    bool Rapport;
  };
  for (const Cas& c : {Cas{dlaChangerPosition, true}, Cas{dlaInsererDedans, true}, Cas{dlaDeplacement, false},
                       Cas{dlaExtraire, false}}) {
    SCOPED_TRACE(static_cast<int>(c.Action));
    DeuxGrilles g;
    // Acceptance and line are the same for the four actions, so the presence of a report depends
    // on the action alone.
    g.PanneauA.Juger = Accepter(c.Action, TDragControlKerbel::dlpInside);
    g.M.Presser(*g.A, 1, 3);
    g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 1, 6));
    g.M.Relacher(*g.A, DeuxGrilles::Centre(*g.A, 1, 6));
    EXPECT_EQ(DragObjetCourant(), nullptr);
    if (!c.Rapport) {
      EXPECT_TRUE(g.PanneauA.Depots.empty());
      continue;
    }
    ASSERT_EQ(g.PanneauA.Depots.size(), 1u);
    // Both reported actions arrive as dtiExchangePos: the target tells where the drop took place,
    // not which action was chosen. An owner that must tell them apart has to look at the drag
    // object.
    EXPECT_EQ(g.PanneauA.Depots[0].Cible, dtiExchangePos);
    EXPECT_EQ(g.PanneauA.Depots[0].Origine, (TListCoord{1, 3}));
    EXPECT_EQ(g.PanneauA.Depots[0].Destination, (TListCoord{1, 6}));
    EXPECT_TRUE(g.PanneauA.Entrees("SurSuppression").empty());
  }
}

TEST(GlisserListe, OnASecondGridTheReceiverGetsTheSendersOriginAndTheSenderAnOuterDrop) {
  for (const bool avecDragDrop : {true, false}) {
    SCOPED_TRACE(avecDragDrop);
    DeuxGrilles g;
    // The set is replaced, which drops AvecDragDrop from the receiver while the sender keeps it.
    // The drop then counts for neither side, so the sender hears no outer drop either.
    if (!avecDragDrop) g.B->SetZiZOptions(TZiZOptions{AvecMultiSelec});
    g.PanneauA.Juger = Accepter(dlaChangerPosition, TDragControlKerbel::dlpTop);
    g.PanneauB.Juger = Accepter(dlaChangerPosition, TDragControlKerbel::dlpBottom);
    g.M.Presser(*g.A, 1, 3);
    g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 1, 5));
    g.M.Vers(*g.B, DeuxGrilles::Centre(*g.B, 2, 6));
    g.M.Relacher(*g.B, DeuxGrilles::Centre(*g.B, 2, 6));
    if (!avecDragDrop) {
      // The second grid takes no part: nothing asked, nothing dropped.
      EXPECT_TRUE(g.PanneauB.Survols.empty());
      EXPECT_TRUE(g.PanneauB.Depots.empty());
      EXPECT_TRUE(g.PanneauA.Depots.empty());
      continue;
    }
    EXPECT_EQ(g.PanneauB.SurvolsDe(TListCoord{2, 6}), 1);
    ASSERT_EQ(g.PanneauB.Depots.size(), 1u);
    EXPECT_EQ(g.PanneauB.Depots[0].Cible, dtiReceiveDrop);
    // This cell belongs to the sender's grid, not to the one receiving the report; reading it as a
    // row of B would pick the wrong article.
    EXPECT_EQ(g.PanneauB.Depots[0].Origine, (TListCoord{1, 3}));
    EXPECT_EQ(g.PanneauB.Depots[0].Destination, (TListCoord{2, 6}));
    ASSERT_EQ(g.PanneauA.Depots.size(), 1u);
    EXPECT_EQ(g.PanneauA.Depots[0].Cible, dtiOuterDrop);
    EXPECT_EQ(g.PanneauA.Depots[0].Origine, (TListCoord{1, 3}));
  }
}

TEST(GlisserListe, EscapeOverASecondGridTakesItsVeilAwayWithoutAskingItsOwner) {
  DeuxGrilles g;
  g.PanneauB.Juger = Accepter(dlaChangerPosition, TDragControlKerbel::dlpBottom);
  g.M.Presser(*g.A, 1, 3);
  g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 1, 5));
  g.M.Vers(*g.B, DeuxGrilles::Centre(*g.B, 2, 6));
  EXPECT_TRUE(g.B->RetourVisuelDessine());
  // Taken after the hover and compared after Escape. The equality also excludes a dsDragLeave
  // entry, so the veil has to go without any call to the owner.
  const size_t questions = g.PanneauB.Survols.size();
  SimulerTouche(VK_ESCAPE);
  TraiterEvenements();
  EXPECT_FALSE(g.B->RetourVisuelDessine());
  EXPECT_EQ(g.PanneauB.Survols.size(), questions);
  EXPECT_TRUE(g.PanneauA.Depots.empty());
  EXPECT_TRUE(g.PanneauB.Depots.empty());
  EXPECT_EQ(g.A->ObjetGlisse(), nullptr);
}

TEST(GlisserListe, ASelectionDraggedOutAndReleasedIsDeletedWithoutDropReport) {
  for (const bool dehors : {true, false}) {
    SCOPED_TRACE(dehors);
    DeuxGrilles g;
    // AvecDragDrop is absent here: AvecSuppression is enough to start a drag, whose default action
    // is then the deletion.
    g.A->SetZiZOptions(TZiZOptions{AvecMultiSelec, AvecSuppression});
    g.M.Presser(*g.A, 1, 3);
    g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 1, 5));
    ASSERT_NE(g.A->ObjetGlisse(), nullptr);
    EXPECT_EQ(g.A->ObjetGlisse()->DefaultAction(), dlaSuppression);
    if (dehors) {
      g.NullePart();
      g.M.Relacher(*g.Forme, TPoint{900, 500});
    } else {
      g.M.Relacher(*g.A, DeuxGrilles::Centre(*g.A, 1, 5));
    }
    // The place of the release decides: outside the form the owner gets one deletion call, over
    // the grid itself none. The drag ends in both cases without a drop report.
    EXPECT_EQ(g.PanneauA.Entrees("SurSuppression").size(), dehors ? 1u : 0u);
    EXPECT_TRUE(g.PanneauA.Depots.empty());
    EXPECT_EQ(g.A->ObjetGlisse(), nullptr);
    EXPECT_EQ(g.A->ActionSouris(), 0);
  }
}

TEST(GlisserListe, ADropOnAnotherControlThatAcceptsIsAnOuterDrop) {
  DeuxGrilles g;
  int depots = 0;
  g.Edition->OnDragOver = [](TComponent&, TDragObject& ASource, int, int, TDragState, bool& AAccept) {
    auto* glisse = dynamic_cast<TDragControlKerbel*>(&ASource);
    // There are two acceptances, the flag of the event and the one held by the drag object, and
    // this handler sets both. The cast gives null for a drag of another kind, which is then
    // refused.
    AAccept = glisse != nullptr;
    if (glisse) glisse->SetAcceptDrag(true);
  };
  g.Edition->OnDragDrop = [&](TComponent&, TDragObject&, int, int) { ++depots; };
  g.M.Presser(*g.A, 1, 3);
  g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 1, 5));
  g.M.Vers(*g.Edition, TPoint{20, 10});
  g.M.Vers(*g.Edition, TPoint{30, 10});
  g.M.Relacher(*g.Edition, TPoint{30, 10});
  EXPECT_EQ(depots, 1);
  ASSERT_EQ(g.PanneauA.Depots.size(), 1u);
  // The edit handles the drop in its own event, and the grid that sent the row learns of it
  // separately, as a drop outside itself.
  EXPECT_EQ(g.PanneauA.Depots[0].Cible, dtiOuterDrop);
  EXPECT_TRUE(g.PanneauA.Entrees("SurSuppression").empty());
}

TEST(GlisserListe, ADragStartingOutsideTellsTheOwnerItIsOutside) {
  DeuxGrilles g;
  g.M.Presser(*g.A, 1, 3);
  // The mouse is already far when the drag starts.
  g.M.Action(*g.Edition, ActionSouris::Deplacement, TPoint{20, 10});
  // Checked before the pending messages run: the move alone starts the drag, and the call below
  // then lets the grid's message reach the owner.
  ASSERT_NE(g.A->ObjetGlisse(), nullptr);
  TraiterEvenements();
  // The grid never had the drag over it: only its message tells the owner.
  ASSERT_EQ(g.PanneauA.Survols.size(), 1u);
  EXPECT_EQ(g.PanneauA.Survols[0].Etat, dsDragLeave);
  EXPECT_EQ(g.PanneauA.Survols[0].Origine, (TListCoord{1, 3}));
  EXPECT_EQ(g.PanneauA.Survols[0].Destination, (TListCoord{-1, -1}));
}

// ---------------------------------------------------------------------------
// The veils

// The share of a band's pixels whose channel AC (0 red, 1 green) beats the others.
double PartTeinte(const TBitmap& AImage, const TRect& AZone, int AC) {
  // A copy is read because the image comes in as const and its pixels are reached through the
  // canvas.
  TBitmap copie;
  copie.Assign(AImage);
  int teintes = 0, total = 0;
  for (int y = AZone.Top; y < AZone.Bottom; ++y)
    for (int x = AZone.Left; x < AZone.Right; x += 3) {
      const TColor c = copie.Canvas().Pixels(x, y);
      const int r = GetRValue(c), v = GetGValue(c), b = GetBValue(c);
      ++total;
      // The margin of 8 over both other channels keeps greys and faint tints out: (200, 230, 200)
      // counts as green since 230 > 208, while (200, 206, 200) does not. One pixel in three is
      // sampled along each line.
      if (AC == 0 ? r > v + 8 && r > b + 8 : v > r + 8 && v > b + 8) ++teintes;
    }
  // An empty zone gives 0 instead of a division by zero, so a test expecting 0 should make sure
  // that its zone is not empty.
  return total ? static_cast<double>(teintes) / total : 0;
}

TEST(GlisserListe, TheCellUnderTheDragIsVeiledGreenWhenAcceptedAndRedWhenRefused) {
  DeuxGrilles g;
  g.PanneauA.Juger = [](TDragControlKerbel& AObjet, const TListCoord& ADestination) {
    // Row 5 takes the rows above it; row 7 refuses them inside.
    AObjet.SetLookDragAction(dlaChangerPosition);
    // Every row but the fifth is refused, so the move to row 7 changes acceptance and line
    // together.
    AObjet.SetAcceptDrag(ADestination.Y == 5);
    AObjet.OverlayLine = ADestination.Y == 5 ? TDragControlKerbel::dlpTop : TDragControlKerbel::dlpInside;
  };
  g.M.Presser(*g.A, 1, 3);
  g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 2, 5));
  const TRect r5 = g.A->CellRect(2, 5, false);
  ASSERT_NE(g.A->ObjetGlisse(), nullptr);
  // In row mode the veil spans the grid's width.
  EXPECT_EQ(g.A->ObjetGlisse()->OverlayRect, (TRect{0, r5.Top, g.A->Width(), r5.Bottom}));
  EXPECT_TRUE(g.A->RetourVisuelDessine());
  std::unique_ptr<TBitmap> accepte = CaptureControle(*g.A);
  // Inset from the edges of the row, so that the share is measured on the veil's surface; the same
  // band serves again below to check that the green has gone.
  const TRect bande5{0, r5.Top + 3, 300, r5.Bottom - 2};
  EXPECT_GT(PartTeinte(*accepte, bande5, 1), 0.9);
  EXPECT_EQ(PartTeinte(*accepte, TRect{0, r5.Bottom + 4, 300, r5.Bottom + 12}, 1), 0) << "the next row is clear";

  g.M.Vers(*g.A, DeuxGrilles::Centre(*g.A, 2, 7));
  std::unique_ptr<TBitmap> refuse = CaptureControle(*g.A);
  const TRect r7 = g.A->CellRect(2, 7, false);
  EXPECT_GT(PartTeinte(*refuse, TRect{40, r7.Top + 2, 300, r7.Bottom - 2}, 0), 0.9);
  EXPECT_EQ(PartTeinte(*refuse, bande5, 1), 0) << "the former veil went";

  // Both states side by side.
  TBitmap planche;
  // Two captures with a gap of 8 pixels between them; for a grid 340 wide that makes 688 pixels,
  // and the grey fill shows in the gap.
  planche.SetSize(accepte->Width() * 2 + 8, accepte->Height());
  planche.Canvas().Brush().SetColor(clGray);
  planche.Canvas().FillRect(Rect(0, 0, planche.Width(), planche.Height()));
  planche.Canvas().Draw(0, 0, *accepte);
  planche.Canvas().Draw(accepte->Width() + 8, 0, *refuse);
  EXPECT_TRUE(ComparerAvecReference(planche, "depot-voiles"));

  // Leaving the grid takes the veil away; so does the end of the drag.
  g.NullePart();
  EXPECT_FALSE(g.A->RetourVisuelDessine());
  // The veil is already gone while the drag goes on outside the form. Escape then ends the drag
  // itself, and the last check makes sure that this does not bring the veil back.
  SimulerTouche(VK_ESCAPE);
  TraiterEvenements();
  EXPECT_EQ(g.A->ObjetGlisse(), nullptr);
  EXPECT_FALSE(g.A->RetourVisuelDessine());
}

// ---------------------------------------------------------------------------
// The panel

// The panel's drawing needs the image cache of the application.
struct CacheImagesEssai {
  CacheImagesEssai() {
    DeclarerRessourcesDessin();
    DeclarerPictogrammes();
    ChargerPolicePikt();
    // A cache registered earlier is removed first, so that the one found under this identifier is
    // the one held here.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IGestionCacheImages::IID}, Ref<IInterface>(static_cast<IGestionCacheImages*>(Cache.get())));
  }
  // The body of the destructor runs before the members are destroyed, so the registration is
  // withdrawn while Cache still holds its object.
  ~CacheImagesEssai() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); }
  Ref<TGestionCacheImages> Cache = Creer<TGestionCacheImages>(true);
};

TEST(GlisserListe, ThePanelHearsTheDragsOfItsControlsAsItsOwn) {
  // Declared first so that it is destroyed last, after the form and its panel, which draw with it.
  const CacheImagesEssai cache;
  std::vector<std::string> journal;  // outlives the form, whose list logs as it goes
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(10, 10, 600, 400);
  TKBSkinListe* panneau = CreerSkinListe<TKBSkinListe>(forme.get());
  panneau->SetParent(forme.get());
  panneau->SetBounds(20, 20, 500, 300);
  TKerbelListe& l = panneau->Liste();
  l.SetDimensions(1, 11, false);
  for (int32_t i = 0; i < 3; ++i) l.AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 100));
  l.SetFixedCols(1);
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 10, &journal);
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  l.SetZiZOptions(TZiZOptions{AvecMultiSelec, AvecDragDrop});
  panneau->OnDragTitle = [](TComponent&, int32_t, int32_t) { return String(u"Élève"); };
  TDragControlKerbel* creee = nullptr;
  panneau->OnDragCreate = [&](TComponent&, const TListCoord&, TDragControlKerbel* AObjet) {
    creee = AObjet;
    return true;
  };
  int infos = 0;
  panneau->OnDragInfos = [&](TComponent&, TDragControlKerbel& AObjet, TDragState, const TListCoord&,
                             const TListCoord&) {
    ++infos;
    AObjet.SetLookDragAction(dlaChangerPosition);
    AObjet.SetAcceptDrag(true);
  };
  std::vector<TDropTargetInfo> depots;
  panneau->OnDropInfos = [&](TComponent&, TDragObject*, TDropTargetInfo ACible, const TListCoord&, const TListCoord&) {
    depots.push_back(ACible);
  };
  std::vector<TPoint> points;
  std::vector<TControl*> sources;
  panneau->OnDragOver = [&](TComponent&, TDragObject& ASource, int AX, int AY, TDragState, bool& AAccept) {
    points.push_back(TPoint{AX, AY});
    // Noted during the event because the panel replaces the grid as the dragged control just for
    // the relay; once the call is over, Control() names the grid again.
    sources.push_back(static_cast<TDragControlObject&>(ASource).Control());
    AAccept = true;
  };
  int fins = 0;
  panneau->OnEndDrag = [&](TComponent&, TControl*, int, int) { ++fins; };
  forme->Show();
  TraiterEvenements();
  SourisGlisser m;

  m.Presser(l, 1, 3);
  const TPoint p = DeuxGrilles::Centre(l, 1, 6);
  m.Vers(l, p);
  ASSERT_NE(l.ObjetGlisse(), nullptr);
  EXPECT_EQ(creee, l.ObjetGlisse());
  ASSERT_FALSE(points.empty());
  // The grid's point in the panel's coordinates, the panel named as the dragged control.
  EXPECT_EQ(points.back(), panneau->ScreenToClient(l.ClientToScreen(p)));
  EXPECT_EQ(sources.back(), panneau);
  EXPECT_EQ(l.ObjetGlisse()->Control(), &l) << "given back after the relay";
  EXPECT_GE(infos, 1);
  // Over the panel's vertical bar too.
  const size_t avantBarre = points.size();
  m.Vers(panneau->AscenseurV(), TPoint{4, 40});
  EXPECT_GT(points.size(), avantBarre);
  // Back over the grid before the release, so that the drop falls on the list the row came from.
  // Released over the bar, it would not test the exchange expected below.
  m.Vers(l, p);
  m.Relacher(l, p);
  EXPECT_EQ(depots, (std::vector<TDropTargetInfo>{dtiExchangePos}));
  EXPECT_EQ(fins, 1);
  EXPECT_EQ(DragObjetCourant(), nullptr);
}

}  // namespace
}  // namespace orv
