/*
 * Measures a text's width in a given font and converts a control's bounds to screen coordinates,
 * borrowing the screen's canvas for the first and the parent's coordinate system for the second.
 */
#include "ui/controls/KBUtilitairesAffichage.h"

#include "platform/vcl/Controls.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {

int TKBRetaillageObjet::LargeurTexteSelonPolice(const TFont& AFont, StringView ATexte) {
  // The screen's canvas is shared: whoever measures next finds its font as
  // it was.
  TCanvas& canvas = CanevasMesureEcran();
  TFont avant;
  avant.Assign(canvas.Font());
  // Declared after the saved font, so it is destroyed first and the font it refers to still
  // exists.
  struct Retablir {
    TCanvas& Canvas;
    const TFont& Police;
    ~Retablir() { Canvas.SetFont(Police); }
  } retablir{canvas, avant};
  canvas.SetFont(AFont);
  return canvas.TextWidth(ATexte);
}

TRect RectangleEcranControle(const TControl& AControle) {
  const TRect r = AControle.BoundsRect();
  const TWinControl* parent = AControle.Parent();
  if (!parent) return r;
  const TPoint hautGauche = parent->ClientToScreen(TPoint{r.Left, r.Top});
  const TPoint basDroite = parent->ClientToScreen(TPoint{r.Right, r.Bottom});
  return TRect{hautGauche.X, hautGauche.Y, basDroite.X, basDroite.Y};
}

}  // namespace orv
