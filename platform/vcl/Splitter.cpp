/*
 * Turns a drag of the bar into a new width or height for the sibling it touches. A left press
 * picks that sibling and fixes the drag's upper limit, moves turn the mouse position into a size,
 * and the release applies the last size and ends the drag. FControle is set only between press and
 * release, so a null one makes the move and release handlers return early.
 */
#include "platform/vcl/Splitter.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>

#include "platform/vcl/ControlsQt.h"

namespace orv {

struct TSplitter::Impl {
  // The line of an rsLine drag: a child of the parent's window, above the
  // other children, freed with the drag.
  std::unique_ptr<QWidget> Ligne;
};

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner), FImpl(std::make_unique<Impl>()) {
  // csCaptureMouse keeps the moves coming once the pointer leaves the 3-pixel bar.
  SetControlStyle({csCaptureMouse, csDoubleClicks});
  SetCursor(crHSplit);
  SetWidth(3);
  SetAlign(alLeft);
}

TSplitter::~TSplitter() = default;

// A floor of 1 also leaves -1 free as FAncienneTaille's mark for no size applied yet.
void TSplitter::SetMinSize(int AValue) { FMinSize = std::max(1, AValue); }

void TSplitter::RequestAlign() {
  TGraphicControl::RequestAlign();
  if (Cursor() != crHSplit && Cursor() != crVSplit) return;
  SetCursor(Align() == alTop || Align() == alBottom ? crVSplit : crHSplit);
}

void TSplitter::Paint() {
  TCanvas& c = Canvas();
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(Color());
  c.FillRect(ClientRect());
}

TControl* TSplitter::ControleResize() const {
  if (!Parent()) return nullptr;
  // Probes the pixel just outside the splitter and its margin. With Left 200 and no margin, alLeft
  // tests X 199, the last column of a control spanning 0 to 200, since rectangles exclude their
  // right and bottom edges.
  TPoint p{Left(), Top()};
  const int ml = AlignWithMargins() ? Margins().Left() : 0, mt = AlignWithMargins() ? Margins().Top() : 0;
  const int mr = AlignWithMargins() ? Margins().Right() : 0, mb = AlignWithMargins() ? Margins().Bottom() : 0;
  switch (Align()) {
    case alLeft: p.X -= ml + 1; break;
    case alRight: p.X += Width() + mr; break;
    case alTop: p.Y -= mt + 1; break;
    case alBottom: p.Y += Height() + mb; break;
    default: return nullptr;
  }
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    if (c == this || !c->Visible() || !c->Enabled() || c->Align() != Align()) continue;
    TRect r = c->BoundsRect();
    if (c->AlignWithMargins()) {
      r.Left -= c->Margins().Left(), r.Top -= c->Margins().Top();
      r.Right += c->Margins().Right(), r.Bottom += c->Margins().Bottom();
    }
    // A control shrunk to nothing is still found, on its edge by the splitter.
    if (r.Width() == 0) {
      if (Align() == alLeft || Align() == alTop)
        --r.Left;
      else
        ++r.Right;
    }
    if (r.Height() == 0) {
      if (Align() == alLeft || Align() == alTop)
        --r.Top;
      else
        ++r.Bottom;
    }
    if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) return c;
  }
  return nullptr;
}

void TSplitter::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TGraphicControl::MouseDown(AButton, AShift, AX, AY);
  if (AButton != mbLeft) return;
  FControle = ControleResize();
  if (!FControle) return;
  FAppui = FDernierPoint = TPoint{AX, AY};
  // The room left by the siblings aligned across the same axis (the splitter
  // included), the resized control's own size given back.
  const bool horizontal = Align() == alLeft || Align() == alRight;
  // With a client width of 600, MinSize 30, a 200-pixel control and a 3-pixel splitter, the limit
  // is 600 - 30 - 200 - 3 + 200 = 567.
  FTailleMax = (horizontal ? Parent()->ClientWidth() : Parent()->ClientHeight()) - FMinSize;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    const TControl* c = Parent()->Controls(i);
    if (!c->Visible()) continue;
    if (horizontal && (c->Align() == alLeft || c->Align() == alRight)) FTailleMax -= c->Width();
    if (!horizontal && (c->Align() == alTop || c->Align() == alBottom)) FTailleMax -= c->Height();
  }
  FTailleMax += horizontal ? FControle->Width() : FControle->Height();
  FNouvelleTaille = NouvelleTaille(AX, AY);
  if (FResizeStyle == rsLine) MontrerLigne(FNouvelleTaille);
}

// Needs FControle set. The mouse point is relative to the splitter: a 200-pixel alLeft control
// pressed at X 1 gives 210 for X 11, and once rsUpdate has moved the bar 10 pixels, X 1 still
// gives 210. The inner max keeps the clamp's bounds in order when the siblings leave less than
// MinSize.
int TSplitter::NouvelleTaille(int AX, int AY) const {
  switch (Align()) {
    case alLeft: return std::clamp(FControle->Width() + AX - FAppui.X, FMinSize, std::max(FMinSize, FTailleMax));
    case alRight: return std::clamp(FControle->Width() - (AX - FAppui.X), FMinSize, std::max(FMinSize, FTailleMax));
    case alTop: return std::clamp(FControle->Height() + AY - FAppui.Y, FMinSize, std::max(FMinSize, FTailleMax));
    default: return std::clamp(FControle->Height() - (AY - FAppui.Y), FMinSize, std::max(FMinSize, FTailleMax));
  }
}

void TSplitter::MouseMove(TShiftState AShift, int AX, int AY) {
  TGraphicControl::MouseMove(AShift, AX, AY);
  if (!FControle || !AShift.Contient(ssLeft)) return;
  // The toolkit repeats the last move, its point unchanged, once the
  // splitter has moved under the cursor: the same point again is no move.
  if (TPoint{AX, AY} == FDernierPoint) return;
  FDernierPoint = TPoint{AX, AY};
  FNouvelleTaille = NouvelleTaille(AX, AY);
  if (FResizeStyle == rsUpdate) AppliquerTaille();
  if (FResizeStyle == rsLine) MontrerLigne(FNouvelleTaille);
}

void TSplitter::MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TGraphicControl::MouseUp(AButton, AShift, AX, AY);
  if (!FControle || AButton != mbLeft) return;
  FImpl->Ligne.reset();
  // Must come before Terminer, which clears the FControle that AppliquerTaille dereferences.
  AppliquerTaille();
  Terminer();
}

void TSplitter::AppliquerTaille() {
  // Under rsUpdate the release finds its size already applied by the last move, so Moved does not
  // run twice for it.
  if (FNouvelleTaille == FAncienneTaille) return;
  TControl& c = *FControle;
  switch (Align()) {
    case alLeft: c.SetWidth(FNouvelleTaille); break;
    case alTop: c.SetHeight(FNouvelleTaille); break;
    // The control keeps its outer edge: it grows towards the splitter.
    case alRight:
      // Position and size change together while the parent's alignment is held off. A control at
      // 400, 200 wide, taking 250 moves to 350 and still ends at 600.
      Parent()->DisableAlign();
      c.SetBounds(c.Left() + c.Width() - FNouvelleTaille, c.Top(), FNouvelleTaille, c.Height());
      Parent()->EnableAlign();
      break;
    default:
      Parent()->DisableAlign();
      c.SetBounds(c.Left(), c.Top() + c.Height() - FNouvelleTaille, c.Width(), FNouvelleTaille);
      Parent()->EnableAlign();
      break;
  }
  FAncienneTaille = FNouvelleTaille;
  Moved();
}

void TSplitter::MontrerLigne(int ATaille) {
  if (!FImpl->Ligne) {
    // Beside the splitter's own window, in the window its parent gives its children.
    FImpl->Ligne = std::make_unique<QWidget>(WidgetQt(*this).parentWidget());
    // Without this the line could take the mouse events of the drag it shows.
    FImpl->Ligne->setAttribute(Qt::WA_TransparentForMouseEvents);
    FImpl->Ligne->setAutoFillBackground(true);
    QPalette palette = FImpl->Ligne->palette();
    palette.setColor(QPalette::Window, Qt::darkGray);
    FImpl->Ligne->setPalette(palette);
  }
  // Where the splitter would stand with the control at that size.
  const QRect ici = WidgetQt(*this).geometry();
  const bool horizontal = Align() == alLeft || Align() == alRight;
  const int actuelle = horizontal ? FControle->Width() : FControle->Height();
  // An alRight control going from 200 to 250 gives -50, so the line stands 50 pixels left of the
  // bar.
  const int decalage = (Align() == alLeft || Align() == alTop) ? ATaille - actuelle : actuelle - ATaille;
  FImpl->Ligne->setGeometry(ici.translated(horizontal ? decalage : 0, horizontal ? 0 : decalage));
  FImpl->Ligne->raise();
  FImpl->Ligne->show();
}

// Resetting the size to -1 makes the next drag apply its first size even if it equals the last one
// of this drag.
void TSplitter::Terminer() {
  FControle = nullptr;
  FAncienneTaille = -1;
}

void TSplitter::Moved() {
  if (OnMoved) OnMoved(*this);
}

}  // namespace orv
