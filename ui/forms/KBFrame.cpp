/*
 * Draws an optional caption over the frame's client area, announces the end of a burst of resizes
 * once, and matches the scroll bars to the outer size. Resize rearms a timer whose tick, or the
 * frame becoming visible first, leads through FinRedimensionnement to DoPostResize. The caption
 * setters only store and invalidate, so the caption's rectangle changes at the next paint.
 */
#include "ui/forms/KBFrame.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

// One millisecond lets the pending resizes of a burst come first.
constexpr unsigned kDelaiFinRedimensionnement = 1;

}  // namespace

TKBCustomFrame::TKBCustomFrame(TComponent* AOwner) : TCustomFrame(AOwner) {
  PreparerControleFenetre(this, {seClient, seBorder});
  InitialiserPoliceStandard(&Font());
  SetParentFont(false);
  SetParentBackground(false);
  SetParentColor(false);
  SetColor(GetCouleurFond());
}

// The timer has no owner and its handler captures this frame, so it goes before the base classes
// are torn down.
TKBCustomFrame::~TKBCustomFrame() { FTimerPostResize.reset(); }

void TKBCustomFrame::SetShowCaption(StringView AValue) {
  FShowCaption = String(AValue);
  Invalidate();
}

void TKBCustomFrame::SetShowCaptionFormat(TypePCaptionFormat AValue) {
  FShowCaptionFormat = AValue;
  Invalidate();
}

void TKBCustomFrame::SetShowCaptionHAlign(TAlignment AValue) {
  FShowCaptionHAlign = AValue;
  Invalidate();
}

void TKBCustomFrame::SetShowCaptionVAlign(TVerticalAlignment AValue) {
  FShowCaptionVAlign = AValue;
  Invalidate();
}

void TKBCustomFrame::PeindreFenetre() { PeindreCaption(); }

void TKBCustomFrame::PeindreCaption() {
  if (FShowCaption.empty()) {
    // Cleared so that ShowCaptionRect does not keep reporting the place of a caption that is gone.
    FShowCaptionRect = TRect{};
    return;
  }
  FShowCaptionRect = DessinerCaption(Canvas(), Color(), ClientRect(), FShowCaption, FShowCaptionHAlign,
                                     FShowCaptionVAlign, FShowCaptionFormat);
}

// --- Resizes ---

void TKBCustomFrame::Resize() {
  TCustomFrame::Resize();
  // Timers need the loop: a frame resized before the application exists
  // has nobody to tell yet.
  if (ComponentState().Contient(csLoading) || !Application()) return;
  if (!FTimerPostResize) {
    FTimerPostResize = std::make_unique<TTimer>(nullptr);
    FTimerPostResize->SetEnabled(false);
    FTimerPostResize->SetInterval(kDelaiFinRedimensionnement);
    FTimerPostResize->OnTimer = [this](TComponent&) { FinRedimensionnement(); };
  }
  // Off then on restarts the delay, so a resize arriving before the tick postpones it.
  FTimerPostResize->SetEnabled(false);
  FTimerPostResize->SetEnabled(true);
}

void TKBCustomFrame::FinRedimensionnement() {
  // A timer repeats until disabled. Its enabled state also marks a pending notification, so
  // clearing it first keeps one burst from being announced twice.
  FTimerPostResize->SetEnabled(false);
  DoPostResize();
}

void TKBCustomFrame::VisibleChanged() {
  TCustomFrame::VisibleChanged();
  if (Visible() && FTimerPostResize && FTimerPostResize->Enabled()) FinRedimensionnement();
}

void TKBCustomFrame::DoPostResize() {
  if (OnPostResize) OnPostResize(*this);
  // The caption is aligned within the client area, so a new size moves it.
  if (!FShowCaption.empty()) Invalidate();
}

// --- Scroll bars ---

void TKBCustomFrame::AdjustClientRect(TRect& ARect) {
  TCustomFrame::AdjustClientRect(ARect);
  MettreAJourBarresDefilement();
}

void TKBCustomFrame::AlignControls(TControl* AControl, TRect& ARect) {
  TCustomFrame::AlignControls(AControl, ARect);
  MettreAJourBarresDefilement();
}

void TKBCustomFrame::ChangeScale(int AM, int AD) {
  TCustomFrame::ChangeScale(AM, AD);
  MettreAJourBarresDefilement();
}

void TKBCustomFrame::MettreAJourBarresDefilement() {
  // Showing or hiding a bar realigns the frame, which comes back here.
  if (FMiseAJourBarres || ComponentState().Contient(csDesigning)) return;
  FMiseAJourBarres = true;
  // The comparison is strict: with a range of 400, a width of 399 shows the bar and 400 hides it.
  HorzScrollBar().SetVisible(Width() < HorzScrollBar().Range());
  VertScrollBar().SetVisible(Height() < VertScrollBar().Range());
  FMiseAJourBarres = false;
}

}  // namespace orv
