// Text drawing and placement shared by everything that paints text, shapes
// and pictures on a canvas (list cells, captions, charts, pictograms, the
// HTML engine): how a text is cut, wrapped, aligned, given a one-pixel halo
// and measured (also at another resolution or by the ink of its glyphs), how
// a rectangle or a picture is placed inside another, the colour and shape
// descriptors, and the small shield pictogram of actions that need elevation.
// All of it runs in the GUI thread; integer divisions truncate toward zero.
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Ressources.h"

namespace orv {

// The colours of a control or a shape.
struct TCtrlColors {
  TColor FFontColor = 0;        // text
  TColor FClientColor = 0;      // fill of the control or shape
  TColor FBorderColor = 0;      // frame
  TColor FBackgroundColor = 0;  // what lies behind

  static TCtrlColors CreateMulti(TColor AFontColor, TColor AClientColor, TColor ABorderColor, TColor ABkgClr);
  // Text, fill and frame in AColor.
  static TCtrlColors CreateOne(TColor AColor, TColor ABkgClr);
  friend bool operator==(const TCtrlColors&, const TCtrlColors&) = default;
};

ORV_ENUMERATION(TypeCharShape, uint8_t, csInvalid, csRect, csFixedRect, csRoundRect, csLosange, csCircle, csTriangle,
                csFicheT, csPentagon, csHexagon, csOctogon);
// Outline thickness: thin, thick, none.
ORV_ENUMERATION(TypePerimetre, uint8_t, pFin, pEpais, pSans);

// A shape drawn with a text; csInvalid is no shape.
struct TShapeInfos {
  TypeCharShape FShape = csInvalid;
  TypePerimetre FPerimetre = pFin;
  String FText;
  String FHint;
  TCtrlColors Colors;

  // Clears the whole record, then sets the five fields.
  void CreateFull(TypeCharShape AShape, StringView AText, const TCtrlColors& ACtrlColors, StringView AHint,
                  TypePerimetre APerimetre);
  bool Initialized() const { return FShape != csInvalid; }
  // Strings emptied, every other field zero.
  void Reset();
};

// The drawing state of a check box, radio button or toggle switch: the
// skinned controls repaint only when it differs from the last one painted.
struct TEtatDessinCoche {
  bool Coche = false;
  bool Grise = false;  // the third state
  bool Actif = false;
  bool Survol = false;
  bool NoirSurBlanc = false;
  uint8_t Genre = 0;  // 0 check box, 1 radio button
  // Equal when the six bytes are.
  friend bool operator==(const TEtatDessinCoche&, const TEtatDessinCoche&) = default;
};

// The options of every text call (one byte: 1, 2, 4, 8).
ORV_ENUMERATION(TypeOptionTexte, uint8_t,
                otUneLigne,              // no word wrapping; the text is cut to 2000 characters
                otSansPointsSuspension,  // no "..." where the rectangle cuts the text
                otHalo,                  // a one-pixel halo around every glyph
                otAvecPrefixe);          // "&" marks the access key
using TypeOptionsTexte = KbSet<TypeOptionTexte, otUneLigne, otAvecPrefixe>;

// atFinAuPoint: the text ends at the point given (drawn to its left).
ORV_ENUMERATION(TypeAlignementTexte, uint8_t, atGauche, atDroite, atCentre, atFinAuPoint);

// The longest texts drawn or measured, in UTF-16 units.
inline constexpr size_t kLongueurMaxTexteUneLigne = 2000;
inline constexpr size_t kLongueurMaxTexte = 43679;

// The text cut to the longest drawn: 2000 units with otUneLigne, else 43679.
StringView TronquerTexteADessiner(StringView AText, TypeOptionsTexte AOptions);
// The DrawTextW format of an alignment and options (never DT_SINGLELINE).
unsigned FormatDrawText(TypeAlignementTexte AAlignement, TypeOptionsTexte AOptions);

// The rectangle the text occupies from (X, Y) in AWidth pixels (0: the
// text's own width); the canvas font takes AStyle.
TRect CalculerRectTexte(TCanvas& ACanvas, int AX, int AY, int AWidth, StringView AText, TypeAlignementTexte AAlignement,
                        TFontStyles AStyle, TypeOptionsTexte AOptions);
// Draws the text at (X, Y) within the maximum sizes (0: none); answers the
// rectangle it occupies (the empty rectangle at the point for an empty text
// or a negative maximum width, which draw nothing). On a canvas with a
// device, a text taller than one line shows whole lines only. AHalo is the
// halo colour for otHalo, clNone for the automatic one.
TRect DessinerTexteAuPoint(TCanvas& ACanvas, int AX, int AY, int ALargeurMax, int AHauteurMax, StringView AText,
                           TypeAlignementTexte AAlignement, TFontStyles AStyle, TypeOptionsTexte AOptions,
                           TColor AHalo);
TRect DessinerTexteLargeurMax(TCanvas& ACanvas, int AX, int AY, int ALargeurMax, StringView AText,
                              TypeAlignementTexte AAlignement, TFontStyles AStyle, TypeOptionsTexte AOptions,
                              TColor AHalo);
// At the rectangle's top-left corner, its width and height as the limits.
TRect DessinerTexteDansRect(TCanvas& ACanvas, const TRect& ARect, StringView AText, TypeAlignementTexte AAlignement,
                            TFontStyles AStyle, TypeOptionsTexte AOptions, TColor AHalo);
// Centred vertically in the rectangle and aligned by AAlignement (atGauche,
// atDroite or atCentre); a text wider than the rectangle is drawn from its
// left edge, cut to its width. Answers the rectangle drawn.
TRect DessinerTexteCentreDansRect(TCanvas& ACanvas, const TRect& ARect, StringView AText,
                                  TypeAlignementTexte AAlignement, TypeOptionsTexte AOptions, TColor AHalo);
// DrawTextW with AFormat, first at the eight neighbours in AHalo (clNone: the
// colour contrasting with the font's) when otHalo is set; with otUneLigne
// each draw is one line high (the height of "0"). Answers the last rectangle
// drawn.
TRect DessinerTexteDansRectAvecHalo(TCanvas& ACanvas, const TRect& ARect, StringView AText, unsigned AFormat,
                                    TypeOptionsTexte AOptions, TColor AHalo);
// TextOut at the eight neighbours of (X, Y) in AHalo, then at (X, Y) in
// ACouleurTexte, with a clear brush.
void EcrireTexteAvecHalo(TCanvas& ACanvas, int AX, int AY, StringView AText, TColor ACouleurTexte, TColor AHalo);
// Shrinks the canvas font until the text fits ATaille.cx pixels, starting at
// the cell height ATaille.cy and never below 3. ATaille receives the text's
// last measured size; answers whether it fits. The font keeps its height.
bool AjusterPoliceALaLargeur(TCanvas& ACanvas, TSize& ATaille, StringView AText);
// The size of "M" in the canvas font: its height is the line height.
TSize TailleCaractereM(TCanvas& ACanvas);

// The size of the text in the font at another resolution ((0, 0) without font).
TSize CalculerTailleTexteAuDPI(const TFont* AFont, StringView AText, int ADpi);
// The size of the rectangle DrawTextW computes from ARect with AFormat at
// another resolution ((0, 0) without font).
TSize CalculerTailleTexteFormateAuDPI(const TFont* AFont, StringView AText, const TRect& ARect, unsigned AFormat,
                                      int ADpi);

// The canvas ink is measured on: made on first use in the GUI thread, freed
// when the program ends.
TCanvas& CanevasMesureEcran();
// The box of the ink of the text drawn at (0, 0) in the canvas font, from its
// glyph outlines: ATaille its size, ADecalage its top-left corner. False when
// the outlines give no box: ATaille is then TextExtent and ADecalage (0, 0).
bool MesurerEncreTexte(TCanvas& ACanvas, StringView AText, TSize& ATaille, TPoint& ADecalage);

// A AWidth x AHeight rectangle placed in AConteneur: horizontally 0 left,
// 1 right, 2 centred with equal margins (one pixel wider when the difference
// is odd); vertically 0 top, 1 bottom, 2 centred at its exact height; any
// other value keeps the container's sides.
TRect CalculerRectAligne(int AWidth, int AHeight, const TRect& AConteneur, int AHorizontal, int AVertical);
// The picture fitted in the container, proportions kept, never enlarged.
// False, with (left, top, left, bottom) of the container, when there is no
// picture, it is empty or the container is narrower or lower than 1 pixel.
bool CalculerRectImage(const TRect& AConteneur, const TGraphic* AImage, int AHorizontal, int AVertical, TRect& ARect);
// Draws the picture fitted in the rectangle, at its own size when it fits,
// else stretched; answers the placed rectangle.
TRect DessinerImageDansRect(TCanvas& ACanvas, const TRect& ARect, const TGraphic* AImage, int AHorizontal,
                            int AVertical);
TRect DessinerImageDansCoordonnees(TCanvas& ACanvas, int ALeft, int ATop, int ARight, int ABottom,
                                   const TGraphic* AImage, int AHorizontal, int AVertical);

constexpr bool EstImpair(int64_t AN) { return AN % 2 != 0; }
constexpr bool EstPair(int64_t AN) { return AN % 2 == 0; }
// N when it already has the parity, else N + 1 (AVersLeHaut) or N - 1.
constexpr int RendreImpair(int AN, bool AVersLeHaut) { return EstImpair(AN) ? AN : (AVersLeHaut ? AN + 1 : AN - 1); }
constexpr int RendrePair(int AN, bool AVersLeHaut) { return EstPair(AN) ? AN : (AVersLeHaut ? AN + 1 : AN - 1); }

// The name of the shield picture among the program's resources (raw data,
// a 16 x 16 PNG with an opacity plane).
inline constexpr char16_t kRessourceBouclierUAC[] = u"BOUCLIERUAC";
// Loads the shield pictogram into the bitmap, transparent; false, the bitmap
// untouched, when the module holds no valid shield picture.
bool ChargerBouclierUAC(TBitmap& ABitmap, HMODULE AModule = HInstance());

}  // namespace orv
