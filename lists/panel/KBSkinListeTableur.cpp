// The list panel's spreadsheet mode: the grid switched to cell selection
// with its options kept aside, a band of column letters above it and a band
// of row numbers at its left that select whole columns, rows or blocks, and
// the statistics window (from the registered factory) that computes figures
// on the selected cells. The mode cannot be left while the window is open.
#include <algorithm>
#include <set>

#include "lists/grid/GenStatsObjectListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Forms.h"
#include "ui/forms/KBForm.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

// The menu item shows the action it would take, so this caption stands while the mode is off and
// the next one while it is on.
inline constexpr char16_t RS_ActiverModeTableur[] = u"Activer le mode \"Tableur et statistiques\"";
inline constexpr char16_t RS_QuitterModeTableur[] = u"Quitter le mode \"Tableur et statistiques\"";

// A function-local static is built at its first use, so a registration made during program
// start-up does not depend on the order in which globals are initialised.
Ref<IInstanciateurStatistiquesListe>& InstanciateurStatistiquesGlobal() {
  static Ref<IInstanciateurStatistiquesListe> instanciateur;
  return instanciateur;
}

// The screen cursor of a press over the bands: put back when the press is
// handled, also when a handler raises.
class GardeCurseurEcran {
public:
  // Sablier saves nothing itself: it has to be called within the life of a guard, or the hourglass
  // would stay. Copying is forbidden so that one guard restores the cursor once.
  GardeCurseurEcran() : FAvant(Screen().Cursor()) {}
  ~GardeCurseurEcran() { Screen().SetCursor(FAvant); }
  GardeCurseurEcran(const GardeCurseurEcran&) = delete;
  GardeCurseurEcran& operator=(const GardeCurseurEcran&) = delete;
  static void Sablier() { Screen().SetCursor(crHourGlass); }

private:
  TCursor FAvant;
};

// Neither value can be a real cell, whose coordinates start at 0. They differ from each other so
// that resting on the corner is not taken for being nowhere.
inline constexpr TListCoord kAucuneCellule{-1, -1};
inline constexpr TListCoord kCoinTableur{-2, -2};

}  // namespace

// Takes over a reference to the factory and drops the former one. A null reference unregisters it,
// after which OuvrirStatistiques does nothing.
void DefinirInstanciateurStatistiquesListe(Ref<IInstanciateurStatistiquesListe> AInstanciateur) {
  InstanciateurStatistiquesGlobal() = std::move(AInstanciateur);
}

// The pointer is borrowed: the registration keeps the factory alive, so callers should not hold it
// across a new registration.
IInstanciateurStatistiquesListe* InstanciateurStatistiquesListe() { return InstanciateurStatistiquesGlobal().get(); }

// --- Entering and leaving ---

Ref<TGenStatsObject> TKBCustomSkinListe::CreerStatistiques() {
  return Ref<TGenStatsObject>(Creer<TGenStatsObjectListe>(*FListe));
}

// Entering twice would save the mode's own options over the user's, hence the early return. The
// statistics object is made before the flag is set, so a failure there leaves the mode off.
void TKBCustomSkinListe::ActiverModeTableur() {
  if (FModeTableur) return;
  FStats = CreerStatistiques();
  FModeTableur = true;
  // Both option changes go into one update, opened here when the grid has none running; an update
  // opened by a caller is left for that caller to end.
  const bool bracket = !FListe->MiseAJourEnCours();
  if (bracket) FListe->DebutMiseAJour();
  FOptionsSauvees = FListe->Options();
  FZiZOptionsSauvees = FListe->ZiZOptions();
  TListOptions options = FOptionsSauvees;
  options.Inclure(goRangeSelect);
  options.Inclure(goCellSelect);
  FListe->SetOptions(options);
  TZiZOptions zz;
  // These five options pass through if the grid had them, and the two added below are set in any
  // case. The others are off until QuitterModeTableur puts the saved set back.
  for (TZiZOption o : {AvecDragMulti, AvecCreation, AvecSuppression, AvecModification, AvecDragDrop})
    if (FZiZOptionsSauvees.Contient(o)) zz.Inclure(o);
  zz.Inclure(AvecMultiSelec);
  zz.Inclure(AvecSelectionFixedCol);
  FListe->SetZiZOptions(zz);
  if (bracket) FListe->FinMiseAJour();
  Reorganiser();
  DoPostResize();
}

// Refuses while the window is open; FermerStatistiques therefore empties FFicheStats before
// calling it. The flag falls before the layout is redone, so that the bands are no longer drawn.
void TKBCustomSkinListe::QuitterModeTableur() {
  if (!FModeTableur || FFicheStats) return;
  FModeTableur = false;
  FStats = Ref<TGenStatsObject>();
  EffacerMarquesStats();
  // During destruction the grid is not touched any more, so its options are not put back.
  if (FEnDestruction) return;
  FListe->SetRectsSurbrillance({});
  FListe->SetOptions(FOptionsSauvees);
  FListe->SetZiZOptions(FZiZOptionsSauvees);
  FAncreTableur = FSurvolTableur = kAucuneCellule;
  Reorganiser();
  DoPostResize();
}

void TKBCustomSkinListe::BasculerModeTableur() {
  if (FModeTableur) {
    // With a window open this already leaves the mode, and the next call then returns at once.
    // That next call serves a mode that has no window.
    FermerStatistiques(nullptr);
    QuitterModeTableur();
  } else {
    OuvrirStatistiques();
  }
}

// The mode is entered before the window is created because the window receives FStats, which
// ActiverModeTableur makes.
void TKBCustomSkinListe::OuvrirStatistiques() {
  if (FFicheStats) return;
  // Without a factory there is no window to compute anything: no mode.
  IInstanciateurStatistiquesListe* instanciateur = InstanciateurStatistiquesListe();
  if (!instanciateur) return;
  ActiverModeTableur();
  if (TMenuItem* item = FAscenseurV->ItemModeTableur()) item->SetCaption(RS_QuitterModeTableur);
  Ref<IFicheStats> fiche = instanciateur->CreerFicheStatistiques(*this, FStats);
  if (!fiche) return;
  FFicheStats = std::move(fiche);
  if (TKBCustomForm* forme = FFicheStats->Fiche()) {
    // The window's top left corner is put at the panel's top right corner, in screen coordinates.
    forme->PlacerEn(ClientToScreen(TPoint{Width(), 0}));
    forme->OnClose = [this](TComponent& ASender, TCloseAction& AAction) {
      // The form is only hidden by its own close; FermerStatistiques releases it.
      AAction = caHide;
      FermerStatistiques(&ASender);
    };
    forme->Show();
  }
}

void TKBCustomSkinListe::FermerStatistiques(TComponent* ASender) {
  if (!FFicheStats) return;
  // Moved to a local first: a close that comes back here while the form is being hidden finds no
  // window and returns, and QuitterModeTableur accepts to leave.
  Ref<IFicheStats> fiche = std::move(FFicheStats);
  FFicheStats = Ref<IFicheStats>();
  if (TKBCustomForm* forme = fiche->Fiche()) {
    // From the window's own close its handler is running: it stays, and finds no window.
    if (ASender != forme) forme->OnClose = nullptr;
    forme->Hide();
    // Release frees the form once its pending messages are handled, which matters when this runs
    // inside the form's own close handler.
    forme->Release();
  }
  if (TMenuItem* item = FAscenseurV ? FAscenseurV->ItemModeTableur() : nullptr) item->SetCaption(RS_ActiverModeTableur);
  QuitterModeTableur();
}

// --- The statistics ---

void TKBCustomSkinListe::EffacerMarquesStats() {
  // Also reached from QuitterModeTableur while the panel is being destroyed, when the columns must
  // not be walked.
  if (FEnDestruction || !FListe) return;
  for (int32_t n = 1; n <= FListe->NombreColonnes(); ++n) {
    TAbstractInfoColonne* colonne = FListe->GetInfoColonne(n);
    if (!colonne) continue;
    colonne->FStatInfosCell.clear();
    colonne->Selected = false;
    colonne->Highlighted = false;
  }
}

// The column marks go even outside the mode; the figures and the window are reset only within it.
void TKBCustomSkinListe::ReinitialiserStats() {
  EffacerMarquesStats();
  if (!FModeTableur) return;
  if (FStats) FStats->Vider();
  if (FFicheStats) FFicheStats->Reinitialiser();
}

void TKBCustomSkinListe::ReinitialiserStatsEtFiche() {
  ReinitialiserStats();
  if (FModeTableur && FFicheStats) FFicheStats->SignalerSelectionEnCours();
}

void TKBCustomSkinListe::ActualiserStatistiquesTableur() { FListe->ActualiserStatistiques(); }

// The figures are computed before the window refreshes, since it shows what FStats holds. Without
// a window they are still computed.
void TKBCustomSkinListe::StatistiquesSelection(const std::vector<TypeInfosCell>& ACellules) {
  if (!FModeTableur) return;
  if (FStats) FStats->AnalyserCellules(-1, ACellules);
  if (FFicheStats) FFicheStats->Actualiser();
}

// --- The bands ---

bool TKBCustomSkinListe::EstDansCoinTableur(int32_t AX, int32_t AY) {
  // The corner reaches down to the first data row, so it also takes in the strip beside the fixed
  // rows. Rectangles from CellRect are relative to the grid, while AX and AY are relative to the
  // panel.
  const TRect premiere = FListe->CellRect(FListe->LeftCol(), std::max(FListe->TopRow(), FListe->FixedRows()), false);
  return AX < FListe->Left() && AY < FListe->Top() + premiere.Top;
}

void TKBCustomSkinListe::DessinerEnTetesTableur() {
  if (!FModeTableur) return;
  TCanvas& canvas = Canvas();
  TListZiZDrawInfo d;
  FListe->CalcDrawInfo(d);
  const int32_t l = d.EffectiveHorzLineWidth;
  const int32_t v = d.EffectiveVertLineWidth;
  const int32_t bw = BorderWidth();
  const TColor c1 = FListe->CouleursEtat()[1];
  const TColor c2 = FListe->CouleursEtat()[2];
  const int32_t gauche = FListe->Left();
  const int32_t haut = FListe->Top();
  const int32_t basGrille = haut + FListe->Height();
  const int32_t droiteGrille = gauche + FListe->Width();
  canvas.Font().Assign(FListe->GetCanvasDessin().Font());
  canvas.Font().SetColor(FListe->CouleurTexteCellule(TListZiZDrawState{gdFixed}, clWindowText));
  canvas.Pen().SetColor(FListe->CouleurLignesFixes());
  canvas.Pen().SetStyle(psSolid);
  // Fills the cell, then writes with a clear brush so that the text does not paint its own
  // background. The text is centred: 16 wide in a cell of 40, it starts 12 from the left.
  const auto remplir = [&](const TRect& ARect, StringView ATexte) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(c2);
    canvas.FillRect(ARect);
    canvas.Brush().SetStyle(bsClear);
    const int32_t tw = canvas.TextWidth(ATexte), th = canvas.TextHeight(ATexte);
    canvas.TextOut(ARect.Left + (ARect.Width() - tw) / 2, ARect.Top + (ARect.Height() - th) / 2, ATexte);
  };
  const auto marque = [&](const TRect& ARect) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(c1);
    canvas.FillRect(ARect);
  };
  const int32_t fixes = FListe->FixedRows();
  // Row numbers start one line width below the last fixed row, or below the grid's top when there
  // is no fixed row.
  const int32_t y0 = haut + (fixes > 0 ? FListe->CellRectInfo(FListe->LeftCol(), fixes - 1, d, false).Bottom : 0) + l;
  const int32_t x0 = gauche + l;
  // The corner.
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(c2);
  canvas.FillRect(Rect(bw, 0, gauche - bw, y0 - l));
  // Rows and columns touched by the selection, gathered once: ten selected cells of one row give a
  // single entry, and the loops below only look them up.
  std::set<int32_t> lignes, colonnes;
  for (const TListCoord& c : FListe->SelectionCellules().Cellules()) {
    lignes.insert(c.Y);
    colonnes.insert(c.X);
  }
  // Row numbers.
  int32_t y = y0;
  // One row more than the last partly visible one is tried, within the grid; the loop also stops
  // at the grid's bottom edge, so nothing is drawn beyond it.
  const int32_t derniereLigne = std::min(d.GetIndexRow(plTopFixedCenter, vPartielle) + 1, FListe->RowCount() - 1);
  for (int32_t r = FListe->TopRow(); r <= derniereLigne && y < basGrille; ++r) {
    const int32_t h = FListe->GetHauteurLigne(r);
    // A hidden row takes neither height nor separating line; counting it would shift the numbers
    // below it away from their rows.
    if (h <= 0) continue;
    const TRect rect = Rect(bw, y, gauche - bw, std::min(y + h, basGrille));
    remplir(rect, FListe->NomLigneTableur(r));
    // A strip two pixels wide along the grid shows a selected row. It lies inside the cell just
    // filled, so it has to be drawn afterwards.
    if (lignes.contains(r)) marque(Rect(gauche - 2, rect.Top, gauche, rect.Bottom));
    y = rect.Bottom + l;
  }
  // Fixed column letters, then the scrolled ones.
  int32_t x = x0;
  for (int32_t c = 0; c < FListe->FixedCols(); ++c) {
    const TRect rect = Rect(x, bw, x + FListe->GetLargeurColonneAffichee(c), haut);
    remplir(rect, TKerbelListe::NomColonneTableur(c));
    x = rect.Right + v;
  }
  const int32_t derniereColonne = std::min(d.GetIndexCol(pcLeftCenter, vPartielle) + 1, FListe->ColCount() - 1);
  // Goes on from the x reached by the fixed columns. The last cell is cut at the grid's right
  // edge.
  for (int32_t c = FListe->LeftCol(); c <= derniereColonne && x < droiteGrille; ++c) {
    const TRect rect = Rect(x, bw, std::min(x + FListe->GetLargeurColonneAffichee(c), droiteGrille), haut);
    remplir(rect, TKerbelListe::NomColonneTableur(c));
    if (colonnes.contains(c)) marque(Rect(rect.Left, haut - 2, rect.Right, haut));
    x = rect.Right + v;
  }
}

// --- The panel's mouse ---

void TKBCustomSkinListe::MouseEnter() {
  TKBCustomSkinPanel::MouseEnter();
  // Forgetting the last hovered cell lets the next move highlight again, even over the same one.
  FSurvolTableur = kAucuneCellule;
}

void TKBCustomSkinListe::MouseLeave() {
  TKBCustomSkinPanel::MouseLeave();
  // The grid going with the panel makes the pointer leave: nothing to redraw then.
  if (FEnDestruction) return;
  if (FModeTableur) FSurvolTableur = FAncreTableur = kAucuneCellule;
  if (FListe) FListe->RafraichirEcran();
  Invalidate();
}

void TKBCustomSkinListe::AppuiBandesTableur(TShiftState AShift, int32_t AX, int32_t AY) {
  TGridCellsSelection& cellules = FListe->SelectionCellules();
  // Tested before the bands, because a point of the corner is also above or to the left of the
  // grid and would pass for a column or a row.
  if (EstDansCoinTableur(AX, AY)) {
    GardeCurseurEcran::Sablier();
    FListe->SelectionnerTout();
    return;
  }
  if (AY < FListe->Top()) {
    const int32_t c = FListe->MouseCoord(AX - FListe->Left(), 0).X;
    if (c < 0) return;
    // A column press stores row 0 in the anchor; SuivreBandesTableur relies on this to drag
    // columns rather than rows.
    FAncreTableur = FSurvolTableur = TListCoord{c, 0};
    GardeCurseurEcran::Sablier();
    TAbstractInfoColonne* colonne = FListe->GetInfoColonneAffichee(c);
    if (AShift.Contient(ssCtrl)) {
      // Ctrl toggles the column and leaves the others alone; a column without information counts
      // as not selected.
      FListe->SelectionnerColonne(c, !(colonne && colonne->Selected));
      SelectionChangee();
    } else if (AShift.Contient(ssShift)) {
      int32_t premiere = -1;
      // Shift extends from the leftmost selected column: with 2 and 5 selected, a press on 7 asks
      // for columns 2 to 7. If none is selected, the pressed column is taken alone.
      for (int32_t i = 0; i < FListe->ColonnesAffichees().Count() && premiere < 0; ++i)
        if (const TAbstractInfoColonne* ci = FListe->GetInfoColonneAffichee(i); ci && ci->Selected) premiere = i;
      if (premiere >= 0)
        FListe->SelectionnerColonnes(premiere, c);
      else
        FListe->SelectionnerColonneSeule(c);
    } else {
      FListe->SelectionnerColonneSeule(c);
    }
    return;
  }
  if (AX < FListe->Left()) {
    const int32_t r = FListe->MouseCoord(0, AY - FListe->Top()).Y;
    if (r < 0) return;
    FAncreTableur = FSurvolTableur = TListCoord{0, r};
    GardeCurseurEcran::Sablier();
    const int32_t nombre = FListe->ColCount();
    if (AShift.Contient(ssCtrl)) {
      // The cell of column 0 stands for the row. The row's cells are removed in both cases, so a
      // partly selected row is completed without duplicates and a selected one ends up cleared.
      const bool dejaSelectionnee = cellules.Contient(TListCoord{0, r});
      cellules.RetirerSi([r](const TListCoord& ACellule) { return ACellule.Y == r; });
      if (!dejaSelectionnee)
        for (int32_t c = 0; c < nombre; ++c) cellules.Ajouter(TListCoord{c, r});
    } else if (AShift.Contient(ssShift) && !cellules.EstVide()) {
      // The first cell held by the selection gives the row the block starts from, so the selection
      // must not be empty here.
      FListe->SelectionnerBlocCellules(TListCoord{0, cellules[0].Y}, TListCoord{nombre - 1, r});
    } else {
      cellules.Vider();
      for (int32_t c = 0; c < nombre; ++c) cellules.Ajouter(TListCoord{c, r});
    }
    // The cell set was changed directly in this branch, so the redraw and the change notice have
    // to be asked for here.
    FListe->Invalidate();
    SelectionChangee();
  }
}

void TKBCustomSkinListe::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  {
    // The inner block ends the guard before the focus moves and the inherited handler runs, so
    // neither sees the hourglass.
    GardeCurseurEcran curseur;
    if (FModeTableur && AButton == mbLeft) {
      // A press outside the bands leaves no anchor, and a drag from there selects nothing through
      // them.
      FAncreTableur = FSurvolTableur = kAucuneCellule;
      AppuiBandesTableur(AShift, AX, AY);
    }
  }
  if (FListe) DonnerFocus(FListe);
  TKBCustomSkinPanel::MouseDown(AButton, AShift, AX, AY);
}

// Returns true when the bands used the move, which then does not reach the inherited handler.
// Without a button it highlights what a click would select; with the left button it extends the
// selection from the anchor.
bool TKBCustomSkinListe::SuivreBandesTableur(TShiftState AShift, int32_t AX, int32_t AY) {
  const bool gauche = AShift.Contient(ssLeft);
  const TColor couleur = FListe->CouleurSelectionCourante();
  const int32_t gx = AX - FListe->Left(), gy = AY - FListe->Top();
  if (!gauche && EstDansCoinTableur(AX, AY)) {
    // The highlight is drawn once on entering the corner. The grid is refreshed first, so that
    // veils do not add up.
    if (FSurvolTableur != kCoinTableur) {
      FListe->RafraichirEcran();
      TRect r = FListe->ClientRect();
      r.Top = FListe->CellRect(FListe->LeftCol(), std::max(FListe->TopRow(), FListe->FixedRows()), false).Top;
      VoilerGrille(r, 30, couleur, couleur);
      FSurvolTableur = kCoinTableur;
    }
    return true;
  }
  TListCoord cellule;
  if (AY < FListe->Top()) {
    cellule = TListCoord{FListe->MouseCoord(gx, 0).X, 0};
    if (cellule.X < 0) cellule = kAucuneCellule;
  } else if (AX < FListe->Left()) {
    cellule = TListCoord{0, FListe->MouseCoord(0, gy).Y};
    if (cellule.Y < 0) cellule = kAucuneCellule;
  } else {
    cellule = FListe->MouseCoord(gx, gy);
  }
  // A move within the same cell ends here, which spares a new selection or redraw per pixel.
  if (cellule == kAucuneCellule || cellule == FSurvolTableur) return false;
  if (gauche) {
    // State 5 marks a drag from the bands: MouseUp looks for it to compute the figures once, at
    // the end, rather than at each cell crossed.
    FListe->SetEtatSouris(5);
    ReinitialiserStatsEtFiche();
    GardeCurseurEcran curseur;
    GardeCurseurEcran::Sablier();
    const int32_t nombre = FListe->ColCount();
    if (FAncreTableur != kAucuneCellule && cellule.Y >= 0 && cellule.X >= 0) {
      // A non-zero row in the anchor can only come from a press on the row numbers: whole rows are
      // then selected up to the pointer, otherwise whole columns.
      if (FAncreTableur.Y != 0)
        FListe->SelectionnerBlocCellules(TListCoord{0, FAncreTableur.Y}, TListCoord{nombre - 1, cellule.Y});
      else
        FListe->SelectionnerColonnes(FAncreTableur.X, cellule.X);
    }
  } else {
    FListe->SetEtatSouris(0);
    FListe->RafraichirEcran();
    TRect r{};
    if (AY < FListe->Top()) {
      r = FListe->CellRect(cellule.X, 0, true);
      // The rectangle of one title cell is stretched to the grid's full height; below, that of a
      // row is stretched to its full width.
      r.Bottom = FListe->Height();
    } else if (AX < FListe->Left()) {
      r = FListe->CellRect(0, cellule.Y, true);
      r.Right = FListe->Width();
    }
    VoilerGrille(r, 30, couleur, couleur);
  }
  FSurvolTableur = cellule;
  return true;
}

void TKBCustomSkinListe::MouseMove(TShiftState AShift, int AX, int AY) {
  // A move the bands took is not the owner's.
  if (FModeTableur && FListe && SuivreBandesTableur(AShift, AX, AY)) return;
  TKBCustomSkinPanel::MouseMove(AShift, AX, AY);
}

void TKBCustomSkinListe::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (FModeTableur && FListe && AButton == mbLeft) {
    // The state is read before it is reset, as it alone tells that a band drag has just ended.
    if (FListe->EtatSouris() == 5) FListe->ActualiserStatistiques();
    FListe->SetEtatSouris(0);
  }
  TKBCustomSkinPanel::MouseUp(AButton, AShift, AX, AY);
}

}  // namespace orv
