#include "platform/vcl/GroupBox.h"

#include "platform/vcl/MiseEnPageTexte.h"

namespace orv {

namespace {

// The frame's width on each side: an etched line, light under dark.
constexpr int kCadreGroupe = 2;
// Where the caption starts in the top line.
constexpr int kRetraitTitreGroupe = 8;

}  // namespace

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csParentBackground, csDoubleClicks});
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::SetCaption(StringView AValue) {
  if (AValue == FCaption) return;
  FCaption = String(AValue);
  TexteModifie();
}

void TCustomGroupBox::TexteModifie() {
  Invalidate();
  Realign();
}

void TCustomGroupBox::FontChanged() { Realign(); }

void TCustomGroupBox::AdjustClientRect(TRect& ARect) {
  TCustomControl::AdjustClientRect(ARect);
  TCanvas& c = Canvas();
  c.SetFont(Font());
  ARect.Top += c.TextHeight(u"0");
  ARect.Left += kCadreGroupe;
  ARect.Top += kCadreGroupe;
  ARect.Right -= kCadreGroupe;
  ARect.Bottom -= kCadreGroupe;
}

void TCustomGroupBox::Paint() {
  TCanvas& c = Canvas();
  c.SetFont(Font());
  const int h = c.TextHeight(u"0");
  // The etched frame through the middle of the caption's line.
  TRect r = Rect(1, h / 2, Width(), Height());
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(clBtnHighlight);
  c.FrameRect(r);
  r = Rect(r.Left - 1, r.Top - 1, r.Right - 1, r.Bottom - 1);
  c.Brush().SetColor(clBtnShadow);
  c.FrameRect(r);
  if (FCaption.empty()) return;
  // The caption on the control's colour, which breaks the frame's line.
  TRect titre = Rect(kRetraitTitreGroupe, 0, 0, h);
  DrawTextW(c, FCaption, titre, DT_SINGLELINE | DT_CALCRECT);
  c.Brush().SetColor(Color());
  c.FillRect(titre);
  c.Brush().SetStyle(bsClear);
  if (!Enabled()) c.Font().SetColor(clGrayText);
  DrawTextW(c, FCaption, titre, DT_SINGLELINE);
}

}  // namespace orv
