/*
 * Measures a tip wrapped at a scaled 250 pixels and opens it at the given point, shifting it
 * vertically when it would pass the right side.
 */
#include "ui/controls/KBInfoTypeWindow.h"

#include "ui/drawing/Dpi.h"

namespace orv {

TInfoTipWindow::TInfoTipWindow(TWinControl* AEdit) : THintWindow(AEdit), FControl(AEdit) { SetColor(clWhite); }

void TInfoTipWindow::DisplayHint(StringView AText, const TRect& ARect, TPoint APoint) {
  const TRect taille = CalcHintRect(AdapterAuDPIEcran(250), AText, nullptr);
  const int largeur = taille.Width(), hauteur = taille.Height();
  int y = APoint.Y;
  if (APoint.X + largeur > ARect.Right) {
    // A tip exactly as high as the room above goes below.
    if (ARect.Top < APoint.Y - hauteur)
      y = APoint.Y - hauteur;
    else
      y = APoint.Y + Height();
  }
  ActivateHint(TRect{APoint.X, y, APoint.X + largeur, y + hauteur}, AText);
}

}  // namespace orv
