/*
 * Draws smooth shapes through GDI+ from the colours, widths and styles that a TCanvas holds at the
 * moment of the call. Pens and brushes are built afresh for each operation, so the canvas has to
 * be set up before the routine is called. Most routines draw on the caller's TGPGraphics, while
 * the pill, the tab and the rounded rectangle make one for the length of the call. Outlined shapes
 * are first moved in by half the pen, and rounded ones become closed paths made of arcs. The
 * control glyphs take their three colours from CouleursControleCoche, then size their parts as
 * fractions of the rectangle.
 */
#include "ui/drawing/DessinGdiPlus.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/drawing/Dpi.h"

namespace orv {

namespace {

constexpr TColor kDessinGPGris237 = RGB(237, 237, 237);
constexpr TColor kDessinGPGris197 = RGB(197, 197, 197);
// Slightly blue rather than neutral: only the red component is the 107 of the name.
constexpr TColor kDessinGPGris107 = RGB(107, 110, 119);
constexpr TColor kDessinGPBleuSurvol = RGB(1, 117, 228);
constexpr TColor kDessinGPMarqueGrisee = RGB(153, 153, 153);
constexpr TColor kDessinGPCadreCase = RGB(176, 176, 176);

// Halves to the even neighbour (the rounding mode of the moment is to nearest).
int DessinGPArrondi(double AValeur) { return static_cast<int>(std::nearbyint(AValeur)); }

// The canvas state kept around one operation.
class DessinGPEtatCanvas {
public:
  // The level answered by SaveDC is kept so that the destructor goes back to exactly that state,
  // on an exception as well as on a normal return.
  explicit DessinGPEtatCanvas(TCanvas& ACanvas) : FCanvas(ACanvas), FNiveau(ACanvas.SaveDC()) {}
  ~DessinGPEtatCanvas() { FCanvas.RestoreDC(FNiveau); }
  // A copy would restore the same level a second time, hence no copying.
  DessinGPEtatCanvas(const DessinGPEtatCanvas&) = delete;
  DessinGPEtatCanvas& operator=(const DessinGPEtatCanvas&) = delete;

private:
  TCanvas& FCanvas;
  int FNiveau;
};

// Moved in on every side by AMarge.
TGPRect DessinGPReduire(const TGPRect& ARect, int AMarge) {
  // The size loses the margin twice, once for each side: 20 x 10 at (5, 5) reduced by 2 becomes 16
  // x 6 at (7, 7).
  return TGPRect{ARect.X + AMarge, ARect.Y + AMarge, ARect.Width - 2 * AMarge, ARect.Height - 2 * AMarge};
}

// Half the thickness rounded up: 1 and 2 give 1, 3 gives 2. Rounding down would let an odd outline
// stick out by half a pixel.
int DessinGPRetrait(int AEpaisseur) { return AEpaisseur / 2 + AEpaisseur % 2; }

// A pill in the rectangle: the left half circle from the top down, the right
// one from the bottom up, closed.
TGPGraphicsPath DessinGPCheminPilule(const TGPRect& ARect) {
  // The end circles are as high as the rectangle, so the width must be at least the height; when
  // both are equal the pill is a circle.
  const int h = ARect.Height;
  TGPGraphicsPath chemin;
  // Both arcs turn anticlockwise. The first ends at the bottom left, the second begins at the
  // bottom right, and GDI+ joins them with the lower edge; closing the figure adds the upper one.
  chemin.AddArc(TGPRect{ARect.X, ARect.Y, h, h}, -90, -180);
  chemin.AddArc(TGPRect{ARect.X + ARect.Width - h, ARect.Y, h, h}, 90, -180);
  chemin.CloseFigure();
  return chemin;
}

// The d x d squares of the rounded corners of a rectangle, by corner.
struct DessinGPCoins {
  TGPRect HautGauche, HautDroit, BasDroit, BasGauche;
};

// The right and bottom squares stop one pixel short because TRect's far edges are exclusive. With
// Right 100 and d 8 they begin at 91 and end at 99, so a one-pixel outline still falls inside.
DessinGPCoins DessinGPCoinsArrondis(const TRect& ARect, int ADiametre) {
  const int d = ADiametre;
  return {TGPRect{ARect.Left, ARect.Top, d, d}, TGPRect{ARect.Right - d - 1, ARect.Top, d, d},
          TGPRect{ARect.Right - d - 1, ARect.Bottom - d - 1, d, d}, TGPRect{ARect.Left, ARect.Bottom - d - 1, d, d}};
}

// The arcs follow the perimeter clockwise, a quarter turn each, and GDI+ supplies the straight
// sides between them. In another order those joining lines would cross the shape. ADiametre is in
// screen pixels here, already scaled by the caller.
TGPGraphicsPath DessinGPCheminArrondi(const TRect& ARect, int ADiametre) {
  const DessinGPCoins coins = DessinGPCoinsArrondis(ARect, ADiametre);
  TGPGraphicsPath chemin;
  chemin.AddArc(coins.HautGauche, 180, 90);
  chemin.AddArc(coins.HautDroit, 270, 90);
  chemin.AddArc(coins.BasDroit, 0, 90);
  chemin.AddArc(coins.BasGauche, 90, 90);
  chemin.CloseFigure();
  return chemin;
}

}  // namespace

std::unique_ptr<TGPGraphics> CreerGraphicsGdiPlus(TCanvas& ACanvas) {
  auto graphics = std::make_unique<TGPGraphics>(ACanvas);
  graphics->SetSmoothingMode(SmoothingModeAntiAlias8x8);
  graphics->SetCompositingQuality(CompositingQualityHighQuality);
  // With the half offset whole coordinates fall on pixel edges, which keeps straight borders of
  // fills sharp. One-pixel lines need the opposite, see DessinerLigne.
  graphics->SetPixelOffsetMode(PixelOffsetModeHalf);
  return graphics;
}

TGPColor CouleurGdiPlus(TColor ACouleur, uint8_t AAlpha) {
  const TColor rgb = ColorToRGB(ACouleur) & 0xFFFFFF;  // clNone reads as white
  // TColor has red in its low byte, then green, then blue. As 0 stands for opaque, the faintest
  // opacity that can be asked for is 1.
  return MakeColor(AAlpha == 0 ? 255 : AAlpha, static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                   static_cast<uint8_t>(rgb >> 16));
}

TGPPen CreerPenGdiPlus(const TPen& APen) {
  TGPPen stylo(CouleurGdiPlus(APen.Color(), 0), static_cast<float>(APen.Width()));
  switch (APen.Style()) {
    case psDash: stylo.SetDashStyle(DashStyleDash); break;
    case psDot: stylo.SetDashStyle(DashStyleDot); break;
    case psDashDot: stylo.SetDashStyle(DashStyleDashDot); break;
    case psDashDotDot: stylo.SetDashStyle(DashStyleDashDotDot); break;
    case psUserStyle: stylo.SetDashStyle(DashStyleCustom); break;
    // psClear lands here too and gives a solid pen, so a routine that must draw no outline for it
    // tests the style before calling, as DessinerRectangle and DessinerPilule do.
    default: stylo.SetDashStyle(DashStyleSolid); break;
  }
  return stylo;
}

TGPBrush CreerBrushGdiPlus(const TCanvas& ACanvas, uint8_t AHachure, uint8_t AAlpha) {
  const TGPColor fond = CouleurGdiPlus(ACanvas.Brush().Color(), AAlpha);
  // Tested before the cast, since this value is not one of the GDI+ hatch styles.
  if (AHachure == kHachurePleine) return TGPSolidBrush(fond);
  return TGPHatchBrush(static_cast<THatchStyle>(AHachure), CouleurGdiPlus(ACanvas.Pen().Color(), 0), fond);
}

TGPRect RectGdiPlus(const TRect& ARect) { return TGPRect{ARect.Left, ARect.Top, ARect.Width(), ARect.Height()}; }

TGPRect RectGdiPlusInterieur(const TCanvas& ACanvas, const TRect& ARect) {
  // The width is read whatever the pen style, so even a clear pen moves the rectangle in. A pen of
  // 3 on a 20 x 20 rectangle at the origin gives 16 x 16 at (2, 2).
  return DessinGPReduire(RectGdiPlus(ARect), DessinGPRetrait(ACanvas.Pen().Width()));
}

TRect RectDeRectGdiPlus(const TGPRect& ARect) {
  return TRect{ARect.X, ARect.Y, ARect.X + ARect.Width, ARect.Y + ARect.Height};
}

// The points are used as given, without moving in: a wide pen spills half its width on either side
// of the line.
void DessinerLignes(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints) {
  const DessinGPEtatCanvas etat(ACanvas);
  AGraphics.DrawLines(CreerPenGdiPlus(ACanvas.Pen()), APoints);
}

void RemplirPolygone(TGPGraphics& AGraphics, TCanvas& ACanvas, std::span<const TPoint> APoints, uint8_t AAlpha,
                     uint8_t AHachure) {
  // CreerBrushGdiPlus reads only the brush colour, so without this test a clear brush would fill
  // like a solid one.
  if (ACanvas.Brush().Style() == bsClear) return;
  const DessinGPEtatCanvas etat(ACanvas);
  AGraphics.FillPolygon(CreerBrushGdiPlus(ACanvas, AHachure, AAlpha), APoints);
}

void RemplirSecteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float AAngleDepart,
                    float AAngleBalayage, uint8_t AAlpha, uint8_t AHachure) {
  if (ACanvas.Brush().Style() == bsClear) return;
  const DessinGPEtatCanvas etat(ACanvas);
  // Fills take the whole rectangle and outlines the inner one, so an outline drawn afterwards with
  // the same rectangle lies over the rim of the fill.
  AGraphics.FillPie(CreerBrushGdiPlus(ACanvas, AHachure, AAlpha), RectGdiPlus(ARect), AAngleDepart, AAngleBalayage);
}

void DessinerArc(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float AAngleDepart,
                 float AAngleBalayage) {
  const DessinGPEtatCanvas etat(ACanvas);
  AGraphics.DrawArc(CreerPenGdiPlus(ACanvas.Pen()), RectGdiPlusInterieur(ACanvas, ARect), AAngleDepart, AAngleBalayage);
}

void DessinerSecteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, float AAngleDepart,
                     float AAngleBalayage) {
  const DessinGPEtatCanvas etat(ACanvas);
  // Unlike DrawArc, DrawPie also draws the two radii, back to the centre of the inner rectangle's
  // ellipse.
  AGraphics.DrawPie(CreerPenGdiPlus(ACanvas.Pen()), RectGdiPlusInterieur(ACanvas, ARect), AAngleDepart, AAngleBalayage);
}

void RemplirEllipse(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, uint8_t AHachure) {
  if (ACanvas.Brush().Style() == bsClear) return;
  const DessinGPEtatCanvas etat(ACanvas);
  AGraphics.FillEllipse(CreerBrushGdiPlus(ACanvas, AHachure, AAlpha), RectGdiPlus(ARect));
}

void DessinerEllipse(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect) {
  const DessinGPEtatCanvas etat(ACanvas);
  // A pen of 2 on a 20 x 20 rectangle follows an 18 x 18 ellipse, and its outer edge then just
  // touches the rectangle.
  AGraphics.DrawEllipse(CreerPenGdiPlus(ACanvas.Pen()), RectGdiPlusInterieur(ACanvas, ARect));
}

void DessinerLigne(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint APoint1, TPoint APoint2) {
  const DessinGPEtatCanvas etat(ACanvas);
  const TPixelOffsetMode avant = AGraphics.GetPixelOffsetMode();
  // Here pixel centres are at whole coordinates, so a one-pixel line fills one row or column. With
  // the half offset it would straddle two and come out blurred.
  AGraphics.SetPixelOffsetMode(PixelOffsetModeDefault);
  AGraphics.DrawLine(CreerPenGdiPlus(ACanvas.Pen()), APoint1, APoint2);
  // The graphics object is the caller's and its modes are not part of what SaveDC keeps, so this
  // one is put back by hand.
  AGraphics.SetPixelOffsetMode(avant);
}

void DessinerRectangle(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, uint8_t AHachure) {
  const DessinGPEtatCanvas etat(ACanvas);
  const TPixelOffsetMode avant = AGraphics.GetPixelOffsetMode();
  AGraphics.SetPixelOffsetMode(PixelOffsetModeDefault);
  if (ACanvas.Brush().Style() != bsClear)
    AGraphics.FillRectangle(CreerBrushGdiPlus(ACanvas, AHachure, AAlpha), RectGdiPlus(ARect));
  // Drawn after the fill, which would otherwise cover the inner half of the outline.
  if (ACanvas.Pen().Style() != psClear)
    AGraphics.DrawRectangle(CreerPenGdiPlus(ACanvas.Pen()), RectGdiPlusInterieur(ACanvas, ARect));
  AGraphics.SetPixelOffsetMode(avant);
}

void DessinerPilule(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha) {
  const bool remplir = ACanvas.Brush().Style() != bsClear;
  const bool contour = ACanvas.Pen().Style() != psClear;
  // Leaves before a graphics object is made for nothing.
  if (!remplir && !contour) return;
  const std::unique_ptr<TGPGraphics> graphics = CreerGraphicsGdiPlus(ACanvas);
  // Fill and outline share this path, so the fill never shows outside the outline.
  const TGPGraphicsPath chemin = DessinGPCheminPilule(RectGdiPlusInterieur(ACanvas, ARect));
  if (remplir) graphics->FillPath(TGPSolidBrush(CouleurGdiPlus(ACanvas.Brush().Color(), AAlpha)), chemin);
  if (contour) graphics->DrawPath(CreerPenGdiPlus(ACanvas.Pen()), chemin);
}

void RemplirOngletArrondi(TCanvas& ACanvas, const TRect& ARect, int ACote, int ADiametre, uint8_t AAlpha) {
  // Any other side draws nothing, which leaves only side 3 for the default branch below.
  if (ACote < 0 || ACote > 3) return;
  const DessinGPCoins coins = DessinGPCoinsArrondis(ARect, AdapterAuDPIEcran(ADiametre));
  const int l = ARect.Left, t = ARect.Top, r = ARect.Right, b = ARect.Bottom;
  TGPGraphicsPath chemin;
  switch (ACote) {
    case 0:
      // The path runs clockwise: both top arcs, the right side as a joining line, the bottom edge,
      // then the left side when the figure is closed. r - 1 is where the right-hand arcs end.
      chemin.AddArc(coins.HautGauche, 180, 90);
      chemin.AddArc(coins.HautDroit, 270, 90);
      chemin.AddLine(r - 1, b, l, b);
      break;
    case 1:
      chemin.AddArc(coins.HautDroit, 270, 90);
      chemin.AddArc(coins.BasDroit, 0, 90);
      chemin.AddLine(l, b, l, t);
      break;
    case 2:
      chemin.AddArc(coins.BasDroit, 0, 90);
      chemin.AddArc(coins.BasGauche, 90, 90);
      chemin.AddLine(l, t, r - 1, t);
      break;
    default:
      // The left arcs are not neighbours on a clockwise path starting at the top left, so the
      // right side has to go in between them.
      chemin.AddArc(coins.HautGauche, 180, 90);
      chemin.AddLine(r - 1, t, r - 1, b);
      chemin.AddArc(coins.BasGauche, 90, 90);
      break;
  }
  chemin.CloseFigure();
  const std::unique_ptr<TGPGraphics> graphics = CreerGraphicsGdiPlus(ACanvas);
  graphics->FillPath(TGPSolidBrush(CouleurGdiPlus(ACanvas.Brush().Color(), AAlpha)), chemin);
}

void DessinerRectangleArrondiGdiPlus(TCanvas& ACanvas, const TRect& ARect, uint8_t AAlpha, int ADiametre) {
  const int d = AdapterAuDPIEcran(ADiametre);
  const std::unique_ptr<TGPGraphics> graphics = CreerGraphicsGdiPlus(ACanvas);
  if (ACanvas.Brush().Style() != bsClear)
    graphics->FillPath(TGPSolidBrush(CouleurGdiPlus(ACanvas.Brush().Color(), AAlpha)), DessinGPCheminArrondi(ARect, d));
  if (ACanvas.Pen().Style() == psClear) return;
  TGPPen stylo = CreerPenGdiPlus(ACanvas.Pen());
  // The pen width becomes a number of passes below, so each outline is one pixel wide.
  stylo.SetWidth(1);
  TRect rect = ARect;
  graphics->DrawPath(stylo, DessinGPCheminArrondi(rect, d));
  // Each pass draws twice, after narrowing the rectangle and again after lowering its height.
  // Moving all sides in at once would leave gaps in the corners, since the arcs keep the same
  // diameter. A pen of 3 makes two passes, five outlines in all, the last one 2 pixels in.
  for (int passe = 1; passe < ACanvas.Pen().Width(); ++passe) {
    rect.Left += 1;
    rect.Right -= 1;
    graphics->DrawPath(stylo, DessinGPCheminArrondi(rect, d));
    rect.Top += 1;
    rect.Bottom -= 1;
    graphics->DrawPath(stylo, DessinGPCheminArrondi(rect, d));
  }
}

TCouleursControleCoche CouleursControleCoche(const TEtatDessinCoche& AEtat) {
  // Inactive comes first, so neither the hover nor black on white changes a disabled control.
  if (!AEtat.Actif) return {kDessinGPGris197, AEtat.Grise ? kDessinGPGris197 : kDessinGPGris107, kDessinGPGris237};
  const TColor marque = AEtat.Grise ? kDessinGPMarqueGrisee : clBlack;
  if (AEtat.NoirSurBlanc) return {clBlack, marque, clWhite};
  // Hover wins over the kind; only without it do check boxes and round controls differ in their
  // frame.
  const TColor cadre = AEtat.Survol ? kDessinGPBleuSurvol : AEtat.Genre == 1 ? kDessinGPGris107 : kDessinGPCadreCase;
  return {cadre, marque, clWhite};
}

void DessinerCaseACocher(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TEtatDessinCoche AEtat) {
  // AEtat is a copy, so the caller's state keeps its own kind.
  AEtat.Genre = 0;
  const TCouleursControleCoche couleurs = CouleursControleCoche(AEtat);
  // The side is the rectangle's height; its width plays no part.
  const TRect boite{ARect.Left, ARect.Top, ARect.Left + ARect.Height(), ARect.Bottom};
  const TColor styloAvant = ACanvas.Pen().Color(), pinceauAvant = ACanvas.Brush().Color();
  ACanvas.Brush().SetColor(couleurs.Fond);
  ACanvas.Pen().SetColor(couleurs.Cadre);
  ACanvas.Rectangle(boite);

  const int largeur = boite.Width();
  // e is the thickness of the mark and the margin of the hatching, i the distance of the mark from
  // the edges. The floor of 2 keeps both visible in small boxes: a side of 12 would otherwise give
  // e = 1.
  const int e = std::max(2, DessinGPArrondi(largeur * 0.1));
  const int i = std::max(2, DessinGPArrondi(largeur * 0.19));
  // Greyed wins over checked: hatching replaces the tick.
  if (AEtat.Grise) {
    const TRect hachure{boite.Left + e, boite.Top + e, boite.Right - e - 1, boite.Bottom - e - 1};
    ACanvas.Pen().SetStyle(psClear);
    // The clear pen only removes the outline. The hatch lines still take its colour, the frame's,
    // as the brush is built from the pen's colour and not its style.
    DessinerRectangle(AGraphics, ACanvas, hachure, 0, HatchStyleDarkUpwardDiagonal);
    ACanvas.Pen().SetStyle(psSolid);
  } else if (AEtat.Coche) {
    // For a box of 20 at the origin, i is 4 and the tick goes from (4, 10) down to (8, 15), then
    // up to (16, 4).
    const std::array<TPoint, 3> marque{TPoint{boite.Left + i, boite.Bottom - boite.Height() / 2},
                                       TPoint{boite.Left + largeur * 2 / 5, boite.Bottom - i - 1},
                                       TPoint{boite.Right - i, boite.Top + i}};
    AGraphics.DrawLines(TGPPen(CouleurGdiPlus(couleurs.Marque, 0), static_cast<float>(e)), marque);
  }
  ACanvas.Pen().SetColor(styloAvant);
  ACanvas.Brush().SetColor(pinceauAvant);
}

void DessinerBoutonRadio(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TEtatDessinCoche AEtat) {
  AEtat.Genre = 1;
  const TCouleursControleCoche couleurs = CouleursControleCoche(AEtat);
  const int largeur = ARect.Width();
  // Set before RectGdiPlusInterieur is called, as that reads the width from the canvas.
  ACanvas.Pen().SetWidth(DessinGPArrondi(largeur * 0.1));
  ACanvas.Pen().SetColor(couleurs.Cadre);
  AGraphics.FillEllipse(TGPSolidBrush(CouleurGdiPlus(couleurs.Fond, 0)), RectGdiPlus(ARect));
  const TGPRect interieur = RectGdiPlusInterieur(ACanvas, ARect);
  AGraphics.DrawEllipse(CreerPenGdiPlus(ACanvas.Pen()), interieur);
  if (AEtat.Coche) {
    const int d = std::max(2, DessinGPArrondi(largeur * 0.19));
    // With a width of 20 the pen is 2, the inner circle 18 across and d is 4, which leaves a dot
    // of 10.
    AGraphics.FillEllipse(TGPSolidBrush(CouleurGdiPlus(couleurs.Marque, 0)), DessinGPReduire(interieur, d));
  }
}

void DessinerInterrupteur(TGPGraphics& AGraphics, [[maybe_unused]] TCanvas& ACanvas, const TRect& ARect,
                          TEtatDessinCoche AEtat, int AEpaisseurContour) {
  AEtat.Genre = 1;
  const TCouleursControleCoche couleurs = CouleursControleCoche(AEtat);
  const int epaisseur = AdapterAuDPIEcran(AEpaisseurContour);
  const TGPRect piste = DessinGPReduire(RectGdiPlus(ARect), DessinGPRetrait(epaisseur));
  const TGPGraphicsPath chemin = DessinGPCheminPilule(piste);
  AGraphics.FillPath(TGPSolidBrush(CouleurGdiPlus(couleurs.Fond, 0)), chemin);
  AGraphics.DrawPath(TGPPen(CouleurGdiPlus(couleurs.Cadre, 0), static_cast<float>(epaisseur)), chemin);

  const int h = piste.Height;
  // The knob is two thirds of the track's height, with the same margin above it and at its end. A
  // track 22 high gives a knob of 14 and a margin of 4, so when checked it begins 18 before the
  // track's right end.
  const int f = h * 2 / 3;
  const int marge = (h - f) / 2;
  const int x = AEtat.Coche ? piste.X + piste.Width - marge - f : piste.X + marge;
  AGraphics.FillEllipse(TGPSolidBrush(CouleurGdiPlus(couleurs.Marque, 0)), TGPRect{x, piste.Y + marge, f, f});
}

}  // namespace orv
