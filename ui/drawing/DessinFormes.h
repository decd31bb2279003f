// Short codes in small coloured shapes (rectangles, circles, lozenges, "T"
// cards, regular polygons) sized around their text, the text fitted, cut and
// centred in them; labels shaped like an arrow, pill-shaped buttons, the
// three dots of a "more" mark and a plus sign in a circle. Each routine puts
// the canvas font, pen and brush back as it found them, except where said.
// GUI thread only.
#pragma once

#include <vector>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/GPGraphics.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {

// What a shape routine did or would do: where the text goes, the shape's
// rectangle after sizing, the pen and brush colours used.
struct TypeResultatForme {
  TRect RectTexte;
  TRect RectForme;
  TColor CouleurCadre = clBlack;
  TColor CouleurFond = clWhite;
  friend bool operator==(const TypeResultatForme&, const TypeResultatForme&) = default;
};

// The shape AForme in ARect with the text in bold, the font height made from
// the rectangle's height and shrunk (and the text cut, never below one
// character) until it fits; csRect and csRoundRect are widened instead,
// csCircle made round. The fill is ACouleurs.FClientColor, the outline
// ACouleurs.FBorderColor (two pixels for pEpais, the fill colour for pSans).
// With ACalculSeulement nothing is drawn; csInvalid and unknown shapes draw
// nothing either, not even the text. AAntiAlias draws the round and slanted
// shapes smoothly. The pen width is left at 1.
TypeResultatForme DessinerFormeAvecTexte(TCanvas& ACanvas, TypeCharShape AForme, const TRect& ARect,
                                         const TCtrlColors& ACouleurs, StringView AText, TypePerimetre APerimetre,
                                         bool ACalculSeulement, bool AAntiAlias);

// The ANombre vertices of the regular polygon inscribed in the circle of
// diameter ARect.Width() at the rectangle's top-left corner, the first at
// AAngleDepart (radians, clockwise on screen), then the first again.
std::vector<TPoint> PointsPolygoneRegulier(const TRect& ARect, int ANombre, double AAngleDepart);

// A label shaped like an arrow around the text, beginning (ADirection 0) or
// ending (1) at APoint and vertically centred on it, no wider than
// ALargeurMax (0: no limit); filled in ARemplissage, framed one pixel wide in
// ACadre. Answers the label's inner rectangle. The brush colour is put back,
// its style is left clear.
TRect DessinerEtiquetteFleche(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint APoint, int ALargeurMax,
                              StringView AText, int ADirection, TColor ARemplissage, TColor ACadre);

// A pill of the brush colour holding the text centred on one line and the
// picture (may be nil) on its left (ACoteImage 0) or right (1) side; outlined
// with the pen unless the pen is clear. ACoteImage 2 draws nothing.
void DessinerBoutonPilule(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, StringView AText,
                          const TGraphic* AImage, int ACoteImage);

// Three smooth dots of ADiametre in ACouleur (clNone, 0x1FFFFFFF: the
// theme's text colour), centred in the rectangle. The brush keeps that colour.
void DessinerTroisPoints(TCanvas& ACanvas, const TRect& ARect, int ADiametre, TColor ACouleur);

// A plus sign in a circle of ACouleur in the largest even square at the
// rectangle's top-left corner. The pen (then one pixel wide) and the brush
// keep that colour.
void DessinerSignePlus(TGPGraphics& AGraphics, TCanvas& ACanvas, TColor ACouleur, const TRect& ARect);

}  // namespace orv
