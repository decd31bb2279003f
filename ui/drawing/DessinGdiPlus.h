// Smooth drawing with the tools of a canvas: the graphics object made on a
// canvas, pens and brushes copied from the canvas's own, rectangles moved in
// so that outlines stay inside, the smooth versions of the usual operations
// (each keeps the canvas state around it), rounded shapes made of paths, and
// the glyphs of check boxes, radio buttons and toggle switches. An alpha of
// 0 means opaque. GUI thread only, as canvases.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/GPGraphics.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {

// The hatch style that asks for a solid brush rather than a hatch.
inline constexpr uint8_t kHachurePleine = 53;

// A graphics object on the canvas: smoothed 8 x 8, high-quality compositing,
// pixels offset by half.
std::unique_ptr<TGPGraphics> CreerGraphicsGdiPlus(TCanvas& ACanvas);
// The colour resolved to RGB (system colours through the palette), opaque,
// or with the opacity AAlpha when it is not 0.
TGPColor CouleurGdiPlus(TColor ACouleur, uint8_t AAlpha);
// A pen of the canvas pen's colour (opaque), width and dash style (the
// styles without a dash of their own draw solid).
TGPPen CreerPenGdiPlus(const TPen& APen);
// kHachurePleine: a solid brush of the canvas brush colour with AAlpha; any
// other style: that hatch in the canvas pen colour (opaque) on the canvas
// brush colour with AAlpha.
TGPBrush CreerBrushGdiPlus(const TCanvas& ACanvas, uint8_t AHachure, uint8_t AAlpha);

TGPRect RectGdiPlus(const TRect& ARect);
// The rectangle moved in on every side by half the canvas pen's width,
// rounded up, so that an outline of that width centred on it stays inside.
TGPRect RectGdiPlusInterieur(const TCanvas& ACanvas, const TRect& ARect);
TRect RectDeRectGdiPlus(const TGPRect& ARect);

// The usual operations, smooth, with the canvas pen (outlines, drawn in the
// inner rectangle) and brush (fills, with AAlpha and the hatch style; nothing
// with a clear brush). Angles are degrees clockwise from the x axis.
void DessinerLignes(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints);
void RemplirPolygone(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints, uint8_t AAlpha,
                     uint8_t AHachure);
void RemplirSecteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float AAngleDepart,
                    float AAngleBalayage, uint8_t AAlpha, uint8_t AHachure);
void DessinerArc(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float AAngleDepart,
                 float AAngleBalayage);
void DessinerSecteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float AAngleDepart,
                     float AAngleBalayage);
void RemplirEllipse(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, uint8_t AHachure);
void DessinerEllipse(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect);
// Drawn with the default pixel offset, the graphics object's put back after.
void DessinerLigne(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint APoint1, TPoint APoint2);
// With the default pixel offset: filled unless the brush is clear, then
// outlined unless the pen is clear.
void DessinerRectangle(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, uint8_t AHachure);

// A pill in the inner rectangle: half circles as high as it at both ends,
// filled with the brush colour and AAlpha unless the brush is clear, outlined
// unless the pen is clear.
void DessinerPilule(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha);
// A tab: the two corners of side ACote (0 top, 1 right, 2 bottom, 3 left)
// rounded with arcs of ADiametre (at 96 DPI, scaled to the screen), the
// opposite side straight; filled with the brush colour and AAlpha.
void RemplirOngletArrondi(TCanvas& ACanvas, const TRect& ARect, int ACote, int ADiametre, uint8_t AAlpha);
// A rectangle with its four corners rounded with arcs of ADiametre (at
// 96 DPI, scaled), filled with the brush colour and AAlpha unless the brush
// is clear; outlined unless the pen is clear, a wide pen as nested one-pixel
// outlines.
void DessinerRectangleArrondiGdiPlus(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, int ADiametre);

// The frame, mark and background colours of a check box (AEtat.Genre 0) or
// a radio button or switch (1) in its state.
struct TCouleursControleCoche {
  TColor Cadre = clBlack;
  TColor Marque = clBlack;
  TColor Fond = clWhite;
  friend bool operator==(const TCouleursControleCoche&, const TCouleursControleCoche&) = default;
};
TCouleursControleCoche CouleursControleCoche(const TEtatDessinCoche& AEtat);

// The glyphs of the form controls in ARect; each sets the kind of AEtat
// itself. The check box is square on the rectangle's left and puts the
// canvas pen and brush colours back; the radio button leaves the canvas pen
// in its frame colour and width.
void DessinerCaseACocher(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TEtatDessinCoche AEtat);
void DessinerBoutonRadio(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TEtatDessinCoche AEtat);
// A pill track outlined AEpaisseurContour wide (at 96 DPI, scaled) and its
// knob, at the left end unchecked, at the right end checked.
void DessinerInterrupteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TEtatDessinCoche AEtat,
                          int AEpaisseurContour);

}  // namespace orv
