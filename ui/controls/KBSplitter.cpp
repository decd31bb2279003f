/*
 * Draws a thin two-line splitter grip and a separator line, and keeps the thickness of both fixed.
 * The splitter sets its thickness again after each alignment request, and entering or leaving it
 * with the mouse forces a repaint, in which Paint works out the hover state afresh. The separator
 * sets its thickness again after a rescale.
 */
#include "ui/controls/KBSplitter.h"

#include "platform/vcl/Moniteurs.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

constexpr int kEpaisseurSplitter = 8;
constexpr TColor kCouleurGripSurvolee = static_cast<TColor>(0x4B4B4B);

}  // namespace

TKBSplitter::TKBSplitter(TComponent* AOwner) : TSplitter(AOwner) {
  SetResizeStyle(rsUpdate);
  // The alignment given while the platform's splitter was being made did not reach this class.
  AjusterEpaisseur();
}

void TKBSplitter::RequestAlign() {
  TSplitter::RequestAlign();
  AjusterEpaisseur();
}

void TKBSplitter::AjusterEpaisseur() {
  // With neither split cursor the thickness is left alone, so this must run after the base class
  // has handled the alignment.
  if (Cursor() != crHSplit && Cursor() != crVSplit) return;
  if (Align() == alTop || Align() == alBottom)
    SetHeight(kEpaisseurSplitter);
  else
    SetWidth(kEpaisseurSplitter);
}

void TKBSplitter::Paint() {
  TPoint curseur;
  // The hover test compares screen coordinates, with the right and bottom edges excluded, so no
  // hover flag has to be kept.
  const TPoint origine = ClientToScreen(TPoint{0, 0});
  const bool survole = GetCursorPos(curseur) && curseur.X >= origine.X && curseur.X < origine.X + Width() &&
                       curseur.Y >= origine.Y && curseur.Y < origine.Y + Height();
  TCanvas& c = Canvas();
  c.Pen().SetStyle(psSolid);
  c.Pen().SetWidth(1);
  c.Pen().SetColor(survole ? kCouleurGripSurvolee : GetCouleurBordure());
  if (Cursor() == crHSplit) {
    c.MoveTo(3, 0);
    c.LineTo(3, Height());
    c.Pen().SetColor(clWhite);
    c.MoveTo(4, 0);
    c.LineTo(4, Height());
  } else {
    c.MoveTo(0, 3);
    c.LineTo(Width(), 3);
    c.Pen().SetColor(clWhite);
    c.MoveTo(0, 4);
    c.LineTo(Width(), 4);
  }
}

void TKBSplitter::MouseEnter() {
  TSplitter::MouseEnter();
  Repaint();
}

void TKBSplitter::MouseLeave() {
  TSplitter::MouseLeave();
  Repaint();
}

TKBLineSep::TKBLineSep(TComponent* AOwner) : TBevel(AOwner) { SetVertical(false); }

void TKBLineSep::SetVertical(bool AValue) {
  FVertical = AValue;
  if (FVertical) {
    SetShape(bsLeftLine);
    SetWidth(2);
  } else {
    SetShape(bsTopLine);
    SetHeight(2);
  }
}

void TKBLineSep::ChangeScale(int AM, int AD) {
  // The base class scales the bounds, thickness included, so the 2 pixels are put back afterwards.
  TBevel::ChangeScale(AM, AD);
  if (FVertical)
    SetWidth(2);
  else
    SetHeight(2);
}

}  // namespace orv
