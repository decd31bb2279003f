// Dragging rows and cells of the grid: within the grid, to another grid or
// control, or out of it to delete the selection. The grid decides when a
// drag starts (a pressed selected row, a title), asks its owner what each
// cell under the drag means, veils that cell green or red on its window, and
// reports the drop; the owner does the data work. The drag itself (the mouse
// kept, the image under the cursor) is the platform's.
#include <algorithm>
#include <exception>

#include "lists/grid/KerbelListe.h"
#include "platform/vcl/GPGraphics.h"
#include "platform/vcl/Moniteurs.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {

namespace {

// Values of FActionSouris that let a drag start. With 64 the drag may become a deletion or a move;
// with 8 only a deletion, since EssayerDebutGlisser tests for 64 before it asks about a move.
constexpr uint8_t kActionGlisser = 64;
constexpr uint8_t kActionSupprimer = 8;
constexpr unsigned kIntervalleDefilement = 250;
// Alpha out of 255, so the veil covers about 31 percent and the cell stays readable under it.
constexpr uint8_t kOpaciteVoile = 80;
constexpr TColor kVoileAccepte = RGB(0, 128, 0);
constexpr TColor kVoileRefuse = RGB(255, 0, 0);
// Insets of the drop marks, at 96 pixels per inch and zoom 1.
constexpr int32_t kRetraitTriangle = 3;
constexpr int32_t kTailleTriangleLigne = 7;

// An inverted rectangle counts as empty too. DragOver resets OverlayRect to an empty one, and
// DessinerVoileGlisser takes that to mean that the owner chose no area.
bool VoileVide(const TRect& ARect) { return ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top; }

// The right and bottom edges are outside: in a client area 200 wide, X = 199 is in and X = 200 is
// out.
bool PointDansRect(const TRect& ARect, TPoint APoint) {
  return APoint.X >= ARect.Left && APoint.X < ARect.Right && APoint.Y >= ARect.Top && APoint.Y < ARect.Bottom;
}

}  // namespace

// ---------------------------------------------------------------------------
// The start

bool TKerbelListe::EssayerDebutGlisser(TShiftState, int32_t, int32_t) {
  if (FActionSouris != kActionGlisser && FActionSouris != kActionSupprimer) return false;
  // The cell is looked up at the point where the button was pressed, not where the mouse is now,
  // so a quick move does not change what is dragged.
  TMetaInfosCell* cellule = GetMetaInfosCellSousPoint(FPointAppui, cCentral);
  if (!cellule || cellule->FPositionCell.X < 0 || cellule->FPositionCell.Y < 0) return false;
  const TListCoord appui = cellule->FPositionCell;
  // Read now: the owner's handlers below may paint, which fills the matrix anew.
  const TypeInfosCell& contenu = InfosMetaCellule(*cellule);
  const bool avecContenu = contenu.Initialized();
  const String hintContenu = contenu.FHint;  // the cell's own hint, not its text
  TypeInfoCumul cumul;
  // Title rows skip the group lookup and so count as detail. A group row counts as detail only at
  // the deepest level: level 3 of 3 is detail, level 2 of 3 is a group.
  const bool groupe = appui.Y >= FFixedRows && GetInfoCumulLigne(appui.Y, cumul);
  const bool detail = !groupe || cumul.FLevel == cumul.FLevelMax;

  // Deletion is tried first, and the owner is asked about a move only when deletion is ruled out.
  // A group row above the deepest level can be moved but not deleted.
  const bool suppression = detail && FZiZOptions.Contient(AvecSuppression) && AutoriserSuppression(appui);
  const bool deplacement = !suppression && FActionSouris == kActionGlisser && AutoriserDeplacement(appui);
  if (!suppression && !deplacement) return false;

  // Armed from here until DoStartDrag takes the object over or the drag is given up;
  // GlissementDefilant answers false meanwhile. FDragInfos[0] keeps the start cell and
  // FDragInfos[1] the last cell judged, where -1 makes the first real cell count as new.
  FGlisserArme = true;
  FDragInfos[1] = TListCoord{-1, -1};
  FDragInfos[0] = appui;
  // FObjetGlisseEnAttente owns the object until DoStartDrag releases it to the drag; FObjetGlisse
  // only points to it and must never free it.
  FObjetGlisseEnAttente = std::make_unique<TDragControlKerbel>(*this, suppression ? dlaSuppression : dlaAucun);
  FObjetGlisse = FObjetGlisseEnAttente.get();

  // The owner's title comes first. Failing that, a detail row gives its cell's hint, and a group
  // row gives its hint or its own text, but only with ocDraggable. A title still empty after
  // CreationGlisser stops the drag.
  String titre = FListePanneau ? FListePanneau->TitreGlisser(appui.X, appui.Y) : String();
  if (titre.empty()) {
    if (detail) {
      if (avecContenu) titre = hintContenu;
    } else if (cumul.OptionsCumul.Contient(ocDraggable)) {
      titre = avecContenu ? hintContenu : cumul.Texte;
    }
  }
  if (!FObjetGlisse) return false;  // a handler ended the drag meanwhile
  FObjetGlisse->Title = titre;
  // The owner may refuse here or change the title, which is why the title is read again from the
  // object below, and the pointer checked again.
  const bool cree = !FListePanneau || FListePanneau->CreationGlisser(appui, *FObjetGlisse);
  if (FObjetGlisse && cree && !FObjetGlisse->Title.empty()) {
    // Not immediate: the platform waits until the mouse has moved its default distance, so a plain
    // click does not become a drag and the object stays pending until DoStartDrag.
    BeginDrag(false, -1);
    return true;
  }
  AbandonnerGlisserArme();
  return false;
}

void TKerbelListe::AbandonnerGlisserArme() {
  // With no pending object there is nothing to give up, or the drag already owns it. FObjetGlisse
  // must then stay, as a running drag still uses it.
  if (!FObjetGlisseEnAttente) return;
  FObjetGlisseEnAttente.reset();
  FObjetGlisse = nullptr;
  FGlisserArme = false;
}

void TKerbelListe::DoStartDrag(TDragObject*& ADragObject) {
  if (FDragInfos[0].X == -1 || FDragInfos[0].Y == -1 || !FObjetGlisseEnAttente) {
    // Nothing to drag: the drag ends before it began.
    AbandonnerGlisserArme();
    EndDrag(false);
    return;
  }
  // The base class goes first, so that the grid's own object is the one left in ADragObject.
  TCustomControl::DoStartDrag(ADragObject);
  // The drag frees its object once it ends.
  ADragObject = FObjetGlisseEnAttente.release();
  // Stopped again in FinGlisser, which DoEndDrag reaches on success and on failure alike.
  DemarrerMinuterie(kMinuterieDefilementGlisser, kIntervalleDefilement);
  FGlisserArme = false;
  // The mouse may already have left the client area when the drag starts. The message is posted,
  // not sent, so it is handled only after this start has finished.
  TPoint curseur;
  if (GetCursorPos(curseur) && !PointDansRect(ClientRect(), ScreenToClient(curseur)))
    PostMessage(*this, WM_GLISSERHORSCONTROLE, 0, 0);
}

void TKerbelListe::GlisserHorsControle() {
  // The drag may have ended before the message came.
  if (!FObjetGlisse || DragObjetCourant() != FObjetGlisse) return;
  // Lowers the flag on every way out, also when a handler of the owner throws during DragOver.
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FGlisserHorsControle};
  FGlisserHorsControle = true;
  bool accepte = false;
  // The answer in accepte is dropped: what counts is the verdict DragOver leaves on the drag
  // object.
  DragOver(*FObjetGlisse, 0, 0, dsDragLeave, accepte);
}

bool TKerbelListe::GlissementDefilant() {
  // Only a drag under way with a moving action qualifies: an armed one has not started, and a
  // deletion or an undecided action has no place in the grid to aim at.
  if (!FObjetGlisse || FGlisserArme) return false;
  const TDragAction action = FObjetGlisse->LookDragAction();
  return action != dlaSuppression && action != dlaAucun;
}

// ---------------------------------------------------------------------------
// Over the grid

TListCoord TKerbelListe::CelluleSousGlisser(int32_t AX, int32_t AY) {
  const TListZiZDrawInfo& d = FDrawInfo;
  // Points off the scrolled cells are brought back to one of them. Over the titles or fixed
  // columns the first scrolled row or column is taken: with 2 title rows, a point on row 0 gives
  // row 2. Past the end, the column comes from the partial index and the row from the complete
  // one.
  TListCoord cellule = CalcCoordFromPoint(AX, AY, d);
  if (AX >= d.ListBoundaryX)
    cellule.X = d.FTabIndexCol[pcLeftCenter][vPartielle];
  else if (AX < d.FixedBoundaryX || cellule.X < 0)
    cellule.X = FFixedCols;
  if (AY >= d.ListBoundaryY)
    cellule.Y = d.FTabIndexRow[plTopFixedCenter][vComplete];
  else if (AY < d.FixedBoundaryY || cellule.Y < 0)
    cellule.Y = FFixedRows;
  return cellule;
}

void TKerbelListe::DragOver(TDragObject& ASource, int AX, int AY, TDragState AState, bool& AAccept) {
  TCustomControl::DragOver(ASource, AX, AY, AState, AAccept);
  auto* glisse = dynamic_cast<TDragControlKerbel*>(&ASource);
  if (!glisse) return;
  TControl* source = glisse->Control();
  // A drag from elsewhere needs AvecDragDrop on this grid, and on the source too if that is a
  // grid. On refusal AAccept keeps the base class's answer. The grid's own drags do not depend on
  // the option.
  if (source != this) {
    if (!FZiZOptions.Contient(AvecDragDrop)) return;
    if (const auto* autre = dynamic_cast<const TKerbelListe*>(source);
        autre && !autre->FZiZOptions.Contient(AvecDragDrop))
      return;
  }
  // A cancelled drag asks the owner nothing more: it repeats the last answer and has both windows
  // repainted without their veils.
  if (AState == dsDragLeave && glisse->Cancelling()) {
    AAccept = glisse->AcceptDrag();
    RafraichirEcran();
    if (TControl* cible = glisse->DragTarget(); cible && cible != this) cible->Invalidate();
    return;
  }
  const TListCoord cellule = glisse->DragTarget() == this ? CelluleSousGlisser(AX, AY) : TListCoord{-1, -1};
  if (cellule == FDragInfos[1] && AState == dsDragMove && !FGlisserHorsControle && !FRejugerGlisser) {
    // Still the same cell: the owner's judgement holds.
    AAccept = glisse->AcceptDrag();
    return;
  }
  // Recorded before the owner is asked, since the owner receives both cells of FDragInfos.
  FDragInfos[1] = cellule;
  FRejugerGlisser = false;
  // The verdict starts afresh for each judgement: refused, with no area and no line. Whatever the
  // owner leaves unset thus cannot carry over from the previous cell.
  glisse->SetLookDragAction(glisse->OnOrigin() ? dlaAucun : glisse->DefaultAction());
  glisse->OverlayRect = TRect{};
  glisse->OverlayLine = TDragControlKerbel::dlpNone;
  glisse->SetAcceptDrag(false);
  if (FListePanneau) FListePanneau->InfosSurvolGlisser(*glisse, AState, FDragInfos[0], FDragInfos[1]);
  AAccept = glisse->AcceptDrag();
  // The refresh has to come before the new veil, which is laid over the painted window.
  RafraichirEcran();
  if (AState != dsDragLeave) {
    const TDragAction action = glisse->LookDragAction();
    // A refused change of position is still veiled, in red; the other two actions are veiled only
    // when accepted, so they only show green.
    if (action == dlaChangerPosition || (AAccept && (action == dlaDeplacement || action == dlaInsererDedans)))
      DessinerVoileGlisser(*glisse, AAccept);
  }
  glisse->RecreateImgDrag(this, AState);
}

void TKerbelListe::DessinerVoileGlisser(TDragControlKerbel& AObjet, bool AAccepte) {
  // An area set by the owner is kept. Otherwise a dlaDeplacement veils the whole client area and
  // the other actions the target cell, widened to the full row when cells are not selected singly.
  if (VoileVide(AObjet.OverlayRect)) {
    if (AObjet.LookDragAction() == dlaDeplacement) {
      AObjet.OverlayRect = ClientRect();
    } else {
      TRect r = CellRect(FDragInfos[1].X, FDragInfos[1].Y, false);
      if (!FOptions.Contient(goCellSelect)) {
        r.Left = 0;
        r.Right = Width();
      }
      AObjet.OverlayRect = r;
    }
  }
  const TRect r = AObjet.OverlayRect;
  if (VoileVide(r)) return;
  const TColor couleur = AAccepte ? kVoileAccepte : kVoileRefuse;
  TCanvas& canvas = GetCanvasControle();
  // The window's overlay is transparent: the veil is laid with its own
  // opacity, for the window to blend it over the painting.
  {
    // The GDI+ object ends with this block, before the canvas draws on the same surface, because
    // GDI+ may hold drawing back until it is released.
    TGPGraphics graphiques(canvas);
    graphiques.FillRectangle(
        TGPSolidBrush(MakeColor(kOpaciteVoile, GetRValue(couleur), GetGValue(couleur), GetBValue(couleur))),
        TGPRect{r.Left, r.Top, r.Width(), r.Height()});
  }
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(couleur);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(couleur);
  switch (AObjet.OverlayLine) {
    case TDragControlKerbel::dlpInside: {
      // The triangle fills the cell's height less an inset above and below, made odd so that its
      // point has a middle pixel row. Cells too low for it get none.
      const int32_t retrait = ValeurZoomee(kRetraitTriangle);
      const int32_t taille = RendreImpair(r.Height() - 2 * retrait, false);
      if (taille > 0) DessinerTriangle(canvas, r.Left, r.Top + retrait, taille, otrDroite, couleur, couleur);
      break;
    }
    case TDragControlKerbel::dlpTop:
    case TDragControlKerbel::dlpBottom: {
      // The mark is two pixels thick and straddles the row's edge: for an edge at 40 it covers
      // pixel rows 39 and 40.
      const int32_t bord = AObjet.OverlayLine == TDragControlKerbel::dlpTop ? r.Top : r.Bottom;
      canvas.FillRect(TRect{r.Left, bord - 1, r.Right, bord + 1});
      // At zoom 1 and 96 pixels per inch the size is 7 and its half 3: for an edge at 40 the
      // triangle starts at 36 and its point falls on row 39, within the line.
      const int32_t taille = RendreImpair(ValeurZoomee(kTailleTriangleLigne), true);
      const int32_t demi = taille / 2;
      // Each triangle's point on the line.
      DessinerTriangle(canvas, r.Left, bord - demi - 1, taille, otrDroite, couleur, couleur);
      DessinerTriangle(canvas, r.Right - demi - 1, bord - demi - 1, taille, otrGauche, couleur, couleur);
      break;
    }
    case TDragControlKerbel::dlpNone: break;
  }
  FRetourVisuelDessine = true;
  PresenterFenetre();
}

// ---------------------------------------------------------------------------
// The end

void TKerbelListe::DragDrop(TDragObject& ASource, int AX, int AY) {
  TCustomControl::DragDrop(ASource, AX, AY);
  auto* glisse = dynamic_cast<TDragControlKerbel*>(&ASource);
  // Runs on the receiving grid, for drops from another control only. Drops of its own rows are
  // reported by DoEndDrag, and a deletion is left to the source.
  if (glisse && glisse->Dropped() && glisse->AcceptDrag() && glisse->Control() != this &&
      glisse->LookDragAction() != dlaSuppression)
    InfosGlisser(glisse, dtiReceiveDrop);
}

void TKerbelListe::DoEndDrag(TControl* ATarget, int AX, int AY) {
  try {
    TCustomControl::DoEndDrag(ATarget, AX, AY);
    if (ATarget && ATarget != this) ATarget->Invalidate();
    if (TDragControlKerbel* glisse = FObjetGlisse) {
      // DragPos is in screen coordinates and must be converted before it is compared with the
      // client area.
      const bool dehors = !PointDansRect(ClientRect(), ScreenToClient(glisse->DragPos()));
      const TDragAction action = glisse->LookDragAction();
      if (action == dlaSuppression && dehors) {
        Supprimer();
      } else if (glisse->AcceptDrag() && glisse->Dropped() && ATarget) {
        // The source reports a drop on another control as dtiOuterDrop, while a receiving grid
        // reports the same drop as dtiReceiveDrop. On the grid itself only a new position or an
        // insertion is reported.
        if (ATarget != this)
          InfosGlisser(glisse, dtiOuterDrop);
        else if (action == dlaChangerPosition || action == dlaInsererDedans)
          InfosGlisser(glisse, dtiExchangePos);
      }
    }
  } catch (...) {
    // The drag state must be cleared even if the base class or the owner throws, or the timer
    // would go on and FObjetGlisse would point to an object the drag has freed.
    FinGlisser();
    throw;
  }
  FinGlisser();
}

void TKerbelListe::FinGlisser() {
  ArreterMinuterie(kMinuterieDefilementGlisser);
  // -1 is the value DoStartDrag reads as nothing to drag.
  FDragInfos[0] = FDragInfos[1] = TListCoord{-1, -1};
  RelacherControlesDessines();
  FObjetGlisse = nullptr;
  // Frees an object that DoStartDrag never took over; one already released is the drag's to free,
  // so FObjetGlisse is only cleared.
  FObjetGlisseEnAttente.reset();
  FGlisserArme = false;
  FRejugerGlisser = false;
  // Without this, the old press could still satisfy the first test of EssayerDebutGlisser.
  FActionSouris = 0;
  RafraichirEcran();
}

}  // namespace orv
