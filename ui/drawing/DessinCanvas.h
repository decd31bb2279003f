// The small recurring elements of the skinned interface, painted at once on a
// canvas: caption strips, button faces in six states, translucent rectangles
// and veils, the check boxes and radio buttons of HTML forms, triangles,
// arrows and list markers, and the text of a list cell (which also writes to
// the recording canvas of the exports, that has no device). Colours may be
// clNone where the argument is optional. Nothing here keeps state between
// calls; everything runs in the GUI thread.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/object/TypeInfo.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {

// The six states of a button face.
ORV_ENUMERATION(EnumFBITypeImage, uint8_t, FBITI_Normal, FBITI_Disabled, FBITI_Click, FBITI_Down, FBITI_MouseOn,
                FBITI_DownMouseOn);

// The font of a caption: the standard font, "Arial" 8 bold in clWindowText,
// or the canvas font as the caller set it.
ORV_ENUMERATION(TypePCaptionFormat, uint8_t, pcfDefault, pcfMainInformation, pcfCustomized);

// The pen and brush a routine puts back when it is done (not the pen width).
struct TypeEtatStyloPinceau {
  TColor CouleurStylo = clBlack;
  TColor CouleurPinceau = clWhite;
  TBrushStyle StylePinceau = bsSolid;
  TPenStyle StyleStylo = psSolid;
  friend bool operator==(const TypeEtatStyloPinceau&, const TypeEtatStyloPinceau&) = default;
};

TypeEtatStyloPinceau SauverStyloEtPinceau(const TCanvas& ACanvas);
// Pen colour, brush colour, brush style, pen style, in that order.
void RestaurerStyloEtPinceau(TCanvas& ACanvas, const TypeEtatStyloPinceau& AEtat);

// The marker kinds of DrawTick: square, disc, bar two pixels high, line one
// pixel high, arrow pointing right.
inline constexpr uint8_t tkCarre = 0;
inline constexpr uint8_t tkDisque = 1;
inline constexpr uint8_t tkBarre = 2;
inline constexpr uint8_t tkLigne = 3;
inline constexpr uint8_t tkArrow = 4;

// Triangle orientations: pointing left, right, up, down, and the right-angled
// corner in the bottom-right. Arrows take the first four.
inline constexpr uint8_t otrGauche = 0;
inline constexpr uint8_t otrDroite = 1;
inline constexpr uint8_t otrHaut = 2;
inline constexpr uint8_t otrBas = 3;
inline constexpr uint8_t otrCoin = 4;

// Fills the rectangle in AFond and writes the text in it, two pixels (at
// 96 DPI) in from the left and right, placed by AHorizontal (0 left, 1 right,
// 2 centre) and AVertical (0 top, 1 bottom, 2 centre) in the font AFormat
// chooses. Answers the rectangle the text occupies; for an empty text the
// empty rectangle, nothing drawn.
TRect DessinerCaption(TCanvas& ACanvas, TColor AFond, const TRect& ARect, StringView AText, int AHorizontal,
                      int AVertical, TypePCaptionFormat AFormat);

// Paints the face of a button in state AEtat: filled, or outlined by the
// octagon of PointsOctogone when AEncadre, in the colours of the state and
// the theme. AFond, ATexte and ATexteEnfonce may be clNone (the state's own
// background; the pictogram colour; white). With AGarderFonceEnfonce a
// pressed framed face keeps its dark brush and the caller's pen in the light
// theme. Leaves the font colour, brush and pen for the caller's text.
void DessinerFondBouton6Etats(TCanvas& ACanvas, const TRect& ARect, EnumFBITypeImage AEtat, bool AEncadre,
                              bool AGarderFonceEnfonce, TColor AFond, TColor ATexte, TColor ATexteEnfonce);

// The outline of a framed face: the rectangle with its corners cut by two
// pixels, drawn inside its right and bottom edges; the last point is the first.
std::array<TPoint, 9> PointsOctogone(const TRect& ARect);

// Blends ACouleurRemplissage over the rectangle at the constant opacity
// AOpacite (0 leaves the canvas, 255 covers it), then frames it in ACadre
// unless clNone (the brush keeps that colour). Nothing for an empty rectangle.
void DessinerRectTransparent(TCanvas& ACanvas, uint8_t AOpacite, const TRect& ARect, TColor ACadre,
                             TColor ACouleurRemplissage);
// A red (ANumero 0) or green (1) veil at opacity 80, without frame; any other
// number draws nothing.
void DessinerVoileColore(TCanvas& ACanvas, const TRect& ARect, int ANumero);

// The radio button (its size made odd, upward) and the check box of an HTML
// form at (X, Y), in the colours of the state; answer the square drawn in.
// The pen and brush are put back; the check mark leaves a pen one pixel wide.
TRect DessinerBoutonRadio(TCanvas& ACanvas, int AX, int AY, int ATaille, const TEtatDessinCoche& AEtat);
TRect DessinerCaseACocher(TCanvas& ACanvas, int AX, int AY, int ATaille, const TEtatDessinCoche& AEtat);

// The width and height of a triangle of size ATaille (made odd: upward, or
// downward for the corner); (0, 0) for an unknown orientation.
TSize TailleTriangle(int ATaille, uint8_t AOrientation);
// The triangle placed in the rectangle by AHorizontal (0 left, 1 right,
// 2 centre) and AVertical (0 top, 1 bottom, 2 centre); answers its bounds.
TRect DessinerTriangleDansRect(TCanvas& ACanvas, const TRect& ARect, int ATaille, uint8_t AOrientation, int AHorizontal,
                               int AVertical, TColor ACouleurStylo, TColor ACouleurPinceau);
// A filled triangle at (X, Y); answers its bounds (the empty rectangle,
// nothing drawn, for an unknown orientation). Pen and brush are put back.
TRect DessinerTriangle(TCanvas& ACanvas, int AX, int AY, int ATaille, uint8_t AOrientation, TColor ACouleurStylo,
                       TColor ACouleurPinceau);
// A seven-point arrow at (X, Y), its colours set when not clNone; answers the
// smallest rectangle holding its points (the empty rectangle, nothing drawn,
// for an unknown orientation). Pen and brush are put back.
TRect DessinerFleche(TCanvas& ACanvas, int AX, int AY, int ATaille, uint8_t AOrientation, TColor ACouleurStylo,
                     TColor ACouleurPinceau);
// A list marker of kind AType at (X, Y), its colours set when not clNone;
// answers its bounds ((0, 0, 0, 0), nothing drawn, for an unknown kind). Pen
// and brush are put back.
TRect DrawTick(TCanvas& ACanvas, int AX, int AY, int ATaille, uint8_t AType, TColor ACouleurStylo,
               TColor ACouleurPinceau);

// The text of a list cell. On a canvas without device each only writes the
// text with TextOut at the rectangle's top-left corner moved by the offsets
// (EcrireTexteDansRect: the corner itself). Otherwise EcrireTexteCellule
// fills the rectangle with the brush first; EcrireTexteDecale writes in the
// rectangle moved in by ADx on the left and right and ADy from the top;
// EcrireTexteDansRect writes transparently, clipped to the rectangle, with
// the DrawTextW flags AFormat adjusted: a centred text wider than the
// rectangle is written from its left, 3 pixels in (unless it may wrap), a
// wrapped one is centred vertically (unless DT_BOTTOM), the others are one
// line, and "&" is never an access key.
void EcrireTexteCellule(TCanvas& ACanvas, const TRect& ARect, StringView AText, unsigned AFormat, int ADx, int ADy);
void EcrireTexteDecale(TCanvas& ACanvas, const TRect& ARect, int ADx, int ADy, StringView AText, unsigned AFormat);
void EcrireTexteDansRect(TCanvas& ACanvas, const TRect& ARect, StringView AText, unsigned AFormat);

// Moves the rectangle to the text's height, centred in it with at least
// AMarge above and below; a text taller than the room keeps its whole lines
// from the top margin, and a rectangle lower than a line is left as it is.
void CentrerTexteVerticalement(TCanvas& ACanvas, TRect& ARect, StringView AText, unsigned AFormat, int AMarge);

}  // namespace orv
