/*
 * Draws the small parts of controls on a canvas: captions, button faces, veils, radio buttons,
 * check boxes, triangles, arrows and cell text. The check, triangle, arrow and tick routines save
 * the pen's and brush's colours and styles, draw, put them back and answer a rectangle for the
 * caller's layout, while DessinerCaption and DessinerFondBouton6Etats leave their colours on the
 * canvas. The cell text goes through a chain: EcrireTexteCellule fills, EcrireTexteDecale shifts,
 * and EcrireTexteDansRect completes the format and draws.
 */
#include "ui/drawing/DessinCanvas.h"

#include <algorithm>
#include <span>

#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"

namespace orv {

namespace {

// The greys of the neutral palette the faces and form controls are drawn in.
constexpr TColor kDessinCanvasGris248 = RGB(248, 248, 248);
constexpr TColor kDessinCanvasGris246 = RGB(246, 246, 246);
constexpr TColor kDessinCanvasGris237 = RGB(237, 237, 237);
constexpr TColor kDessinCanvasGris226 = RGB(226, 226, 226);
// Named after its red part: this one and kDessinCanvasGris107 lean slightly to blue, unlike the
// other greys.
constexpr TColor kDessinCanvasGris217 = RGB(217, 219, 220);
constexpr TColor kDessinCanvasGris197 = RGB(197, 197, 197);
constexpr TColor kDessinCanvasGris107 = RGB(107, 110, 119);
constexpr TColor kDessinCanvasGris75 = RGB(75, 75, 75);
// The outline of a form control under the mouse.
constexpr TColor kDessinCanvasBleuSurvol = RGB(1, 117, 228);

// clNone means that the caller chose no colour.
TColor DessinCanvasOuDefaut(TColor ACouleur, TColor ADefaut) { return ACouleur == clNone ? ADefaut : ACouleur; }

// Pen, brush and mark colours of a form control in its state.
struct DessinCanvasCouleursCoche {
  TColor Stylo;
  TColor Pinceau;
  TColor Marque;
};

// The order of the tests is the priority: a disabled control is grey even under the mouse, and
// black on white takes no notice of the mouse.
DessinCanvasCouleursCoche DessinCanvasCouleursSelonEtat(const TEtatDessinCoche& AEtat) {
  if (!AEtat.Actif) return {kDessinCanvasGris107, kDessinCanvasGris237, kDessinCanvasGris107};
  if (AEtat.NoirSurBlanc) return {clBlack, clWhite, clBlack};
  if (AEtat.Survol) return {kDessinCanvasBleuSurvol, clWhite, kDessinCanvasGris75};
  return {kDessinCanvasGris75, clWhite, kDessinCanvasGris75};
}

// The outline of a form control: pen solid, colours of the state.
void DessinCanvasPreparerContour(TCanvas& ACanvas, const DessinCanvasCouleursCoche& ACouleurs) {
  ACanvas.Pen().SetStyle(psSolid);
  ACanvas.Pen().SetColor(ACouleurs.Stylo);
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Brush().SetColor(ACouleurs.Pinceau);
}

// The size of a triangle made odd: upward, downward for the corner.
int DessinCanvasTailleImpaire(int ATaille, uint8_t AOrientation) {
  // A size of 8 becomes 9, or 7 for the corner; an odd size is kept.
  return RendreImpair(ATaille, AOrientation != otrCoin);
}

// Where a piece AElement long starts between ADebut and AFin: at the start
// (placement 0), against the end (1) or centred (2); any other at the start.
int DessinCanvasPlacer(int ADebut, int AFin, int AElement, int APlacement) {
  switch (APlacement) {
    case 1: return AFin - AElement;
    // Between 10 and 30, a piece of 8 starts at 10 + 12 / 2 = 16. A piece of 24, longer than the
    // room, starts at 8 and sticks out on both sides.
    case 2: return ADebut + (AFin - ADebut - AElement) / 2;
    default: return ADebut;
  }
}

}  // namespace

TypeEtatStyloPinceau SauverStyloEtPinceau(const TCanvas& ACanvas) {
  return {ACanvas.Pen().Color(), ACanvas.Brush().Color(), ACanvas.Brush().Style(), ACanvas.Pen().Style()};
}

// The brush's style is put back after its colour: in the VCL, giving a colour to a clear brush
// makes it solid, which would undo a style restored first.
void RestaurerStyloEtPinceau(TCanvas& ACanvas, const TypeEtatStyloPinceau& AEtat) {
  ACanvas.Pen().SetColor(AEtat.CouleurStylo);
  ACanvas.Brush().SetColor(AEtat.CouleurPinceau);
  ACanvas.Brush().SetStyle(AEtat.StylePinceau);
  ACanvas.Pen().SetStyle(AEtat.StyleStylo);
}

// Answers the rectangle the text was given. An empty text answers an empty one and draws nothing,
// not even the background.
TRect DessinerCaption(TCanvas& ACanvas, TColor AFond, const TRect& ARect, StringView AText, int AHorizontal,
                      int AVertical, TypePCaptionFormat AFormat) {
  if (AText.empty()) return TRect{};
  // The font is chosen before the measure, which depends on it; any other format keeps the font
  // already on the canvas.
  switch (AFormat) {
    case pcfDefault: InitialiserPoliceStandard(&ACanvas.Font()); break;
    case pcfMainInformation: InitialiserPolice(&ACanvas.Font(), TFontStyles{fsBold}, 8, clWindowText); break;
    default: break;
  }
  ACanvas.Brush().SetColor(AFond);
  ACanvas.FillRect(ARect);

  // The margin narrows the room for the text on the left and right only; the background above
  // fills the whole rectangle.
  const int marge = AdapterAuDPIEcran(2);
  const TRect interieur{ARect.Left + marge, ARect.Top, ARect.Right - marge, ARect.Bottom};
  const auto alignement = static_cast<TypeAlignementTexte>(AHorizontal);
  const TFontStyles style = ACanvas.Font().Style();
  const TRect mesure =
      CalculerRectTexte(ACanvas, 0, 0, interieur.Width(), AText, alignement, style, TypeOptionsTexte{});
  // The text is measured, then a rectangle of that size is aligned in the room. The drawing below
  // must use the same alignment, style and options as the measure, or the text would no longer fit
  // its place.
  const TRect place = CalculerRectAligne(mesure.Width(), mesure.Height(), interieur, AHorizontal, AVertical);
  DessinerTexteDansRect(ACanvas, place, AText, alignement, style, TypeOptionsTexte{}, clNone);
  return place;
}

// Chooses the colours in two steps: the switch gives the font and the face without a frame, then a
// framed button adjusts its pen and brush for the state and the dark mode. The font colour stays
// on the canvas, ready for the button's text.
void DessinerFondBouton6Etats(TCanvas& ACanvas, const TRect& ARect, EnumFBITypeImage AEtat, bool AEncadre,
                              bool AGarderFonceEnfonce, TColor AFond, TColor ATexte, TColor ATexteEnfonce) {
  ATexteEnfonce = DessinCanvasOuDefaut(ATexteEnfonce, clWhite);
  ATexte = DessinCanvasOuDefaut(ATexte, GetCouleurPictogramme(true));
  const bool sombre = EstModeSombre();
  const bool enfonce = AEtat == FBITI_Click || AEtat == FBITI_Down;
  const bool survol = AEtat == FBITI_MouseOn || AEtat == FBITI_DownMouseOn;

  TColor police = ATexte;
  // AFond counts for the plain and disabled faces only; the mouse-over and pressed ones have fixed
  // greys.
  TColor pinceau = DessinCanvasOuDefaut(AFond, kDessinCanvasGris248);
  switch (AEtat) {
    case FBITI_Disabled:
      police = GetCouleurPictogramme(false);
      pinceau = DessinCanvasOuDefaut(AFond, kDessinCanvasGris237);
      break;
    case FBITI_Click:
    case FBITI_Down:
      police = ATexteEnfonce;
      pinceau = kDessinCanvasGris107;
      break;
    case FBITI_MouseOn: pinceau = sombre ? kDessinCanvasGris107 : kDessinCanvasGris226; break;
    case FBITI_DownMouseOn:
      police = ATexteEnfonce;
      pinceau = kDessinCanvasGris75;
      break;
    default: break;
  }
  ACanvas.Font().SetColor(police);
  ACanvas.Brush().SetColor(pinceau);
  if (!AEncadre) {
    ACanvas.FillRect(ARect);
    return;
  }

  TPen& stylo = ACanvas.Pen();
  // In dark mode only the outline is chosen here; the face keeps the brush from the switch.
  if (sombre) {
    stylo.SetColor(enfonce ? kDessinCanvasGris248 : survol ? kDessinCanvasGris226 : GetCouleurBordure());
  } else if (AEtat == FBITI_Disabled) {
    stylo.SetColor(kDessinCanvasGris217);
    ACanvas.Brush().SetColor(DessinCanvasOuDefaut(AFond, kDessinCanvasGris246));
  } else if (enfonce) {
    // With AGarderFonceEnfonce, the dark face from the switch stays and the pen is left as the
    // caller set it.
    if (!AGarderFonceEnfonce) {
      stylo.SetColor(GetCouleurNoire());
      ACanvas.Brush().SetColor(kDessinCanvasGris197);
    }
  } else if (survol) {
    stylo.SetColor(kDessinCanvasGris75);
    ACanvas.Brush().SetColor(kDessinCanvasGris226);
  } else {
    stylo.SetColor(kDessinCanvasGris107);
    ACanvas.Brush().SetColor(DessinCanvasOuDefaut(AFond, kDessinCanvasGris237));
  }
  const std::array<TPoint, 9> points = PointsOctogone(ARect);
  ACanvas.Polygon(points);
}

// A rectangle with its corners cut by two pixels, the first point repeated to close the outline.
// The right and bottom edges lie outside the rectangle, hence r - 1 and b - 1: for 0, 0, 10, 10
// the points are (2,0), (7,0), (9,2), (9,7), (7,9), (2,9), (0,7), (0,2) and (2,0).
std::array<TPoint, 9> PointsOctogone(const TRect& ARect) {
  const int l = ARect.Left, t = ARect.Top, r = ARect.Right, b = ARect.Bottom;
  return {TPoint{l + 2, t},     TPoint{r - 3, t}, TPoint{r - 1, t + 2}, TPoint{r - 1, b - 3}, TPoint{r - 3, b - 1},
          TPoint{l + 2, b - 1}, TPoint{l, b - 3}, TPoint{l, t + 2},     TPoint{l + 2, t}};
}

// The colour fills an off-screen bitmap of the rectangle's size, which is then blended over the
// canvas with one opacity for the whole surface.
void DessinerRectTransparent(TCanvas& ACanvas, uint8_t AOpacite, const TRect& ARect, TColor ACadre,
                             TColor ACouleurRemplissage) {
  const int largeur = ARect.Width(), hauteur = ARect.Height();
  // An empty or inverted rectangle stops here, before a bitmap is made for it.
  if (largeur <= 0 || hauteur <= 0) return;
  TBitmap voile;
  voile.SetPixelFormat(pf32bit);
  voile.SetSize(largeur, hauteur);
  voile.Canvas().Brush().SetStyle(bsSolid);
  voile.Canvas().Brush().SetColor(ACouleurRemplissage);
  voile.Canvas().FillRect(TRect{0, 0, largeur, hauteur});
  AlphaBlend(ACanvas, ARect.Left, ARect.Top, largeur, hauteur, voile, 0, 0, largeur, hauteur, AOpacite);
  // The frame comes after the blend, so it is drawn at full strength and not covered by the veil.
  if (ACadre != clNone) {
    ACanvas.Brush().SetColor(ACadre);
    ACanvas.FrameRect(ARect);
  }
}

void DessinerVoileColore(TCanvas& ACanvas, const TRect& ARect, int ANumero) {
  if (ANumero != 0 && ANumero != 1) return;
  // An opacity of 80 out of 255 lets about 69% of what lies beneath show through, in red for 0 and
  // green for 1; other numbers draw nothing.
  DessinerRectTransparent(ACanvas, 80, ARect, clNone, ANumero == 0 ? RGB(255, 0, 0) : RGB(0, 128, 0));
}

TRect DessinerBoutonRadio(TCanvas& ACanvas, int AX, int AY, int ATaille, const TEtatDessinCoche& AEtat) {
  // An odd size gives the circle a middle pixel for the dot; the rectangle answered can thus be
  // one pixel larger than the size asked for.
  ATaille = RendreImpair(ATaille, true);
  const TypeEtatStyloPinceau etat = SauverStyloEtPinceau(ACanvas);
  const DessinCanvasCouleursCoche couleurs = DessinCanvasCouleursSelonEtat(AEtat);
  DessinCanvasPreparerContour(ACanvas, couleurs);
  const TRect cadre{AX, AY, AX + ATaille, AY + ATaille};
  ACanvas.Ellipse(cadre);
  if (AEtat.Coche) {
    // The gap between circle and dot: a size of 13 gives 4, so a dot of 5. A size of 5 gives 2,
    // which would leave a dot of 1, so the gap falls to 0 and the mark fills the circle.
    int d = ATaille / 4 + 1;
    if (ATaille - 2 * d < 2) d = 0;
    ACanvas.Pen().SetColor(couleurs.Marque);
    ACanvas.Brush().SetColor(couleurs.Marque);
    ACanvas.Ellipse(AX + d, AY + d, AX + ATaille - d, AY + ATaille - d);
  }
  RestaurerStyloEtPinceau(ACanvas, etat);
  return cadre;
}

TRect DessinerCaseACocher(TCanvas& ACanvas, int AX, int AY, int ATaille, const TEtatDessinCoche& AEtat) {
  const TypeEtatStyloPinceau etat = SauverStyloEtPinceau(ACanvas);
  const DessinCanvasCouleursCoche couleurs = DessinCanvasCouleursSelonEtat(AEtat);
  DessinCanvasPreparerContour(ACanvas, couleurs);
  const TRect cadre{AX, AY, AX + ATaille, AY + ATaille};
  ACanvas.Rectangle(cadre);
  if (AEtat.Coche) {
    ACanvas.Pen().SetColor(couleurs.Marque);
    const int w = ACanvas.Pen().Width();
    ACanvas.Pen().SetWidth(1);
    const int m = w / 2 + 2;
    // The tick bends at a third of the box, but at least two pixels after its start, so that a
    // small box still shows two strokes.
    const int k = std::max(ATaille / 3, m + 2);
    // The thickness comes from 2 * w thin lines, each one pixel below the last. In a box of 13
    // with w = 1, m is 2 and k is 4: the first line goes through (2,6), (4,9) and (11,2), the
    // second through (2,7), (4,10) and (11,3).
    for (int i = 0; i < 2 * w; ++i) {
      const std::array<TPoint, 3> trait{TPoint{AX + m, AY + i + ATaille / 2},
                                        TPoint{AX + k, AY + i + ATaille - m - 2 * w},
                                        TPoint{AX + ATaille - m, AY + i + m}};
      ACanvas.Polyline(trait);
    }
  }
  RestaurerStyloEtPinceau(ACanvas, etat);
  return cadre;
}

// The space to reserve, from the same rounded size as DessinerTriangle: 8 becomes 9 and gives 5 by
// 10 for left or right, 10 by 5 for up or down; for the corner it becomes 7 and gives 7 by 7. The
// pen's width is not counted.
TSize TailleTriangle(int ATaille, uint8_t AOrientation) {
  const int s = DessinCanvasTailleImpaire(ATaille, AOrientation);
  switch (AOrientation) {
    case otrGauche:
    case otrDroite: return TSize{s / 2 + 1, s + 1};
    case otrHaut:
    case otrBas: return TSize{s + 1, s / 2 + 1};
    case otrCoin: return TSize{s, s};
    default: return TSize{0, 0};
  }
}

// ATaille is passed on as received, since TailleTriangle and DessinerTriangle both round it in the
// same way. An unknown orientation draws nothing and answers an empty rectangle.
TRect DessinerTriangleDansRect(TCanvas& ACanvas, const TRect& ARect, int ATaille, uint8_t AOrientation, int AHorizontal,
                               int AVertical, TColor ACouleurStylo, TColor ACouleurPinceau) {
  const TSize taille = TailleTriangle(ATaille, AOrientation);
  const int x = DessinCanvasPlacer(ARect.Left, ARect.Right, taille.cx, AHorizontal);
  const int y = DessinCanvasPlacer(ARect.Top, ARect.Bottom, taille.cy, AVertical);
  return DessinerTriangle(ACanvas, x, y, ATaille, AOrientation, ACouleurStylo, ACouleurPinceau);
}

TRect DessinerTriangle(TCanvas& ACanvas, int AX, int AY, int ATaille, uint8_t AOrientation, TColor ACouleurStylo,
                       TColor ACouleurPinceau) {
  if (AOrientation > otrCoin) return TRect{};
  const int s = DessinCanvasTailleImpaire(ATaille, AOrientation);
  // With s odd, the base of s + 1 is even and the tip at d + 1 falls on its middle: a size of 8
  // gives s = 9 and d = 4, a base from 0 to 10 and a tip at 5.
  const int d = s / 2;
  const TypeEtatStyloPinceau etat = SauverStyloEtPinceau(ACanvas);
  const int p = ACanvas.Pen().Width();
  std::array<TPoint, 3> points;
  TRect bornes;
  switch (AOrientation) {
    case otrGauche:
      points = {TPoint{AX + d + 1, AY}, TPoint{AX, AY + d + 1}, TPoint{AX + d + 1, AY + s + 1}};
      bornes = TRect{AX, AY, AX + d + 1, AY + s + 1};
      break;
    case otrDroite:
      points = {TPoint{AX, AY}, TPoint{AX + d + 1, AY + d + 1}, TPoint{AX, AY + s + 1}};
      bornes = TRect{AX, AY, AX + d + 1, AY + s + 1};
      break;
    case otrHaut:
      points = {TPoint{AX, AY + d + 1}, TPoint{AX + d + 1, AY}, TPoint{AX + s + 1, AY + d + 1}};
      bornes = TRect{AX, AY, AX + s + 1, AY + d + 1};
      break;
    case otrBas:
      points = {TPoint{AX, AY}, TPoint{AX + d + 1, AY + d + 1}, TPoint{AX + s + 1, AY}};
      // Here and for the corner the rectangle answered also counts the pen's width, unlike the
      // other three orientations.
      bornes = TRect{AX, AY, AX + s + 1 + p, AY + d + 1 + p};
      break;
    default:
      // The right angle is at the bottom right, so the triangle covers the lower right half of its
      // square.
      points = {TPoint{AX, AY + s}, TPoint{AX + s, AY + s}, TPoint{AX + s, AY}};
      bornes = TRect{AX, AY, AX + s + p, AY + s + p};
      break;
  }
  ACanvas.Pen().SetColor(ACouleurStylo);
  ACanvas.Brush().SetColor(ACouleurPinceau);
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Pen().SetStyle(psSolid);
  ACanvas.Polygon(points);
  RestaurerStyloEtPinceau(ACanvas, etat);
  return bornes;
}

TRect DessinerFleche(TCanvas& ACanvas, int AX, int AY, int ATaille, uint8_t AOrientation, TColor ACouleurStylo,
                     TColor ACouleurPinceau) {
  const int s = RendreImpair(ATaille, true);
  // The head starts at half the length and the shaft is inset by a third. With s = 9, d is 4 and e
  // is 3: the right arrow has its shaft between 3 and 7, its head from 0 to 10 and its tip at 5,
  // the middle of both.
  const int d = s / 2, e = s / 3;
  std::array<TPoint, 7> points;
  switch (AOrientation) {
    case otrGauche:
      points = {TPoint{AX, AY + d + 1},        TPoint{AX + d + 1, AY},         TPoint{AX + d + 1, AY + e},
                TPoint{AX + s, AY + e},        TPoint{AX + s, AY + s - e + 1}, TPoint{AX + d + 1, AY + s - e + 1},
                TPoint{AX + d + 1, AY + s + 1}};
      break;
    case otrDroite:
      points = {TPoint{AX, AY + e},         TPoint{AX + d, AY + e},     TPoint{AX + d, AY},
                TPoint{AX + s, AY + d + 1}, TPoint{AX + d, AY + s + 1}, TPoint{AX + d, AY + s - e + 1},
                TPoint{AX, AY + s - e + 1}};
      break;
    case otrHaut:
      points = {TPoint{AX, AY + d + 1},         TPoint{AX + d + 1, AY},
                TPoint{AX + s + 1, AY + d + 1}, TPoint{AX + s - e + 1, AY + d + 1},
                TPoint{AX + s - e + 1, AY + s}, TPoint{AX + e, AY + s},
                TPoint{AX + e, AY + d + 1}};
      break;
    case otrBas:
      points = {TPoint{AX, AY + d},         TPoint{AX + e, AY + d},         TPoint{AX + e, AY},
                TPoint{AX + s - e + 1, AY}, TPoint{AX + s - e + 1, AY + d}, TPoint{AX + s + 1, AY + d},
                TPoint{AX + d + 1, AY + s}};
      break;
    default: return TRect{};
  }
  const TypeEtatStyloPinceau etat = SauverStyloEtPinceau(ACanvas);
  // clNone keeps the colour already on the canvas, whereas DessinerTriangle sets both of its
  // colours as given.
  if (ACouleurStylo != clNone) ACanvas.Pen().SetColor(ACouleurStylo);
  if (ACouleurPinceau != clNone) ACanvas.Brush().SetColor(ACouleurPinceau);
  ACanvas.Pen().SetStyle(psSolid);
  ACanvas.Polygon(points);
  // The bounds start at the first point and widen over the others; the pen's width is not added.
  TRect bornes{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const TPoint& point : points) {
    bornes.Left = std::min(bornes.Left, point.X);
    bornes.Top = std::min(bornes.Top, point.Y);
    bornes.Right = std::max(bornes.Right, point.X);
    bornes.Bottom = std::max(bornes.Bottom, point.Y);
  }
  RestaurerStyloEtPinceau(ACanvas, etat);
  return bornes;
}

TRect DrawTick(TCanvas& ACanvas, int AX, int AY, int ATaille, uint8_t AType, TColor ACouleurStylo,
               TColor ACouleurPinceau) {
  // The arrow leaves before the state is saved, because DessinerFleche saves and restores it
  // itself.
  if (AType == tkArrow) return DessinerFleche(ACanvas, AX, AY, ATaille, otrDroite, ACouleurStylo, ACouleurPinceau);
  if (AType > tkArrow) return TRect{0, 0, 0, 0};
  const TypeEtatStyloPinceau etat = SauverStyloEtPinceau(ACanvas);
  if (ACouleurStylo != clNone) ACanvas.Pen().SetColor(ACouleurStylo);
  if (ACouleurPinceau != clNone) ACanvas.Brush().SetColor(ACouleurPinceau);
  ACanvas.Pen().SetStyle(psSolid);
  TRect bornes;
  switch (AType) {
    case tkCarre:
      bornes = TRect{AX, AY, AX + ATaille, AY + ATaille};
      ACanvas.Rectangle(bornes);
      break;
    case tkDisque:
      bornes = TRect{AX, AY, AX + ATaille, AY + ATaille};
      ACanvas.Ellipse(bornes);
      break;
    case tkBarre:
      bornes = TRect{AX, AY, AX + ATaille, AY + 2};
      ACanvas.Rectangle(bornes);
      break;
    default:
      bornes = TRect{AX, AY, AX + ATaille, AY + 1};
      // The thin line is drawn in a single colour, the pen's, so ACouleurPinceau has no effect on
      // it.
      ACanvas.Brush().SetColor(ACanvas.Pen().Color());
      ACanvas.Rectangle(bornes);
      break;
  }
  RestaurerStyloEtPinceau(ACanvas, etat);
  return bornes;
}

void EcrireTexteCellule(TCanvas& ACanvas, const TRect& ARect, StringView AText, unsigned AFormat, int ADx, int ADy) {
  // Without a device handle there is no fill and no format: the text is simply written from the
  // shifted corner. The two routines below have the same fallback.
  if (!ACanvas.HandleAllocated()) {
    ACanvas.TextOut(ARect.Left + ADx, ARect.Top + ADy, AText);
    return;
  }
  // The whole cell is filled with the current brush, not only the shifted part, so nothing of its
  // former content shows beside the text.
  ACanvas.FillRect(ARect);
  EcrireTexteDecale(ACanvas, ARect, ADx, ADy, AText, AFormat);
}

void EcrireTexteDecale(TCanvas& ACanvas, const TRect& ARect, int ADx, int ADy, StringView AText, unsigned AFormat) {
  if (!ACanvas.HandleAllocated()) {
    ACanvas.TextOut(ARect.Left + ADx, ARect.Top + ADy, AText);
    return;
  }
  // ADx is taken off both sides and ADy off the top only: a cell from 0 to 100 with ADx = 3 leaves
  // 3 to 97 for the text.
  EcrireTexteDansRect(ACanvas, TRect{ARect.Left + ADx, ARect.Top + ADy, ARect.Right - ADx, ARect.Bottom}, AText,
                      AFormat);
}

void EcrireTexteDansRect(TCanvas& ACanvas, const TRect& ARect, StringView AText, unsigned AFormat) {
  if (AText.empty()) return;
  if (!ACanvas.HandleAllocated()) {
    ACanvas.TextOut(ARect.Left, ARect.Top, AText);
    return;
  }
  // Transparent, so that the text does not paint boxes over the background already drawn; the
  // former mode is put back at the end.
  const int modeAvant = ACanvas.SetBkMode(TRANSPARENT);
  TRect rect = ARect;
  unsigned format = AFormat;
  const bool coupure = (format & DT_WORDBREAK) != 0;
  // A centred line too wide for its rectangle would lose both its ends, so it is drawn from the
  // left and its beginning stays readable. In a width of 50, a text of 47 stays centred (51 is not
  // below 51) and one of 48 does not.
  if ((format & DT_CENTER) != 0 && rect.Width() + 1 < ACanvas.TextWidth(AText) + 4 && !coupure) {
    format &= ~DT_CENTER;
    rect.Left += 3;
    rect.Right -= 3;
  }
  // Wrapped text is centred in height unless the bottom is asked for; a request for the top cannot
  // be seen, DT_TOP being 0. Other text is forced onto one line.
  if (coupure) {
    if ((format & DT_BOTTOM) == 0) format |= DT_VCENTER;
  } else {
    format |= DT_SINGLELINE;
  }
  // Without this flag, DrawText would take an "&" as the mark of an underlined letter and not show
  // it.
  format |= DT_NOPREFIX;
  // DrawText honours DT_VCENTER for a single line only, so the rectangle itself is moved to centre
  // wrapped text.
  if ((format & DT_VCENTER) != 0) CentrerTexteVerticalement(ACanvas, rect, AText, format, 0);
  DrawTextW(ACanvas, AText, rect, format);
  ACanvas.SetBkMode(modeAvant);
}

void CentrerTexteVerticalement(TCanvas& ACanvas, TRect& ARect, StringView AText, unsigned AFormat, int AMarge) {
  TRect calcul = ARect;
  // DT_CALCRECT draws nothing and rewrites the rectangle with the text's size, hence the copy.
  DrawTextW(ACanvas, AText, calcul, AFormat | DT_CALCRECT);
  int hauteurTexte = calcul.Height();
  const int hauteur = ARect.Height();
  int decalage;
  if (hauteur < hauteurTexte - 2 * AMarge) {
    const int hauteurLigne = TailleCaractereM(ACanvas).cy;
    // When not even one line fits, the rectangle is left as it is; the second test also keeps a
    // line height of 0 out of the remainder below.
    if (hauteur < hauteurLigne || hauteurLigne <= 0) return;
    const int place = hauteur - 2 * AMarge;
    // Cut to whole lines, so that no half line shows at the bottom: a height of 50 with lines of
    // 16 and no margin keeps 48, three lines.
    hauteurTexte = place - place % hauteurLigne;
    decalage = AMarge;
  } else {
    // A text of 16 in a height of 40 moves down by 12.
    decalage = (hauteur - hauteurTexte) / 2;
  }
  ARect = TRect{ARect.Left, ARect.Top + decalage, ARect.Right, ARect.Top + decalage + hauteurTexte};
}

}  // namespace orv
