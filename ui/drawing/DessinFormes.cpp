/*
 * Draws shapes with text in them, arrow labels, pill buttons, a three-dot mark and a plus sign,
 * partly with the VCL canvas and partly with GDI+. DessinerFormeAvecTexte fits the font to the
 * rectangle, measures the text, fixes the shape's bounds and only then lets DessinFormesTracer
 * paint, so a caller can ask for the measurements alone. The tracer passes polygons to
 * DessinFormesPolygone, and regular ones get their vertices from PointsPolygoneRegulier. The
 * canvas carries the state between these steps: its pen, brush and font must be set before a
 * helper runs, and each routine differs in what it puts back afterwards.
 */
#include "ui/drawing/DessinFormes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// Halves to the even neighbour (the rounding mode of the moment is to nearest).
int DessinFormesArrondi(double AValeur) { return static_cast<int>(std::nearbyint(AValeur)); }

TRect DessinFormesDecaler(const TRect& ARect, int ADx, int ADy) {
  return TRect{ARect.Left + ADx, ARect.Top + ADy, ARect.Right + ADx, ARect.Bottom + ADy};
}

TRect DessinFormesReduire(const TRect& ARect, int AMarge) {
  return TRect{ARect.Left + AMarge, ARect.Top + AMarge, ARect.Right - AMarge, ARect.Bottom - AMarge};
}

// The font, pen and brush a shape routine puts back.
struct DessinFormesEtat {
  // Reads the settings when constructed, so the object has to exist before the first change to the
  // font, pen or brush. The pen width is not among them.
  explicit DessinFormesEtat(const TCanvas& ACanvas)
      : Nom(ACanvas.Font().Name()),
        Hauteur(ACanvas.Font().Height()),
        Style(ACanvas.Font().Style()),
        CouleurPolice(ACanvas.Font().Color()),
        CouleurStylo(ACanvas.Pen().Color()),
        CouleurPinceau(ACanvas.Brush().Color()),
        StylePinceau(ACanvas.Brush().Style()) {}
  void Restaurer(TCanvas& ACanvas) const {
    ACanvas.Font().SetName(Nom);
    ACanvas.Font().SetHeight(Hauteur);
    ACanvas.Font().SetStyle(Style);
    ACanvas.Font().SetColor(CouleurPolice);
    // The brush colour goes back before its style, because setting a colour turns a clear brush
    // solid.
    ACanvas.Pen().SetColor(CouleurStylo);
    ACanvas.Brush().SetColor(CouleurPinceau);
    ACanvas.Brush().SetStyle(StylePinceau);
  }
  String Nom;
  int Hauteur;
  TFontStyles Style;
  TColor CouleurPolice;
  TColor CouleurStylo;
  TColor CouleurPinceau;
  TBrushStyle StylePinceau;
};

// A polygon: smooth (filled, then outlined unless without outline) or with
// the canvas polygon.
void DessinFormesPolygone(TCanvas& ACanvas, std::span<const TPoint> APoints, bool AAntiAlias, bool ASansContour) {
  // The canvas branch does not look at ASansContour: Polygon always uses the pen, and
  // DessinerFormeAvecTexte has already given that pen the fill colour when no outline is wanted.
  if (!AAntiAlias) {
    ACanvas.Polygon(APoints);
    return;
  }
  const std::unique_ptr<TGPGraphics> graphics = CreerGraphicsGdiPlus(ACanvas);
  RemplirPolygone(*graphics, ACanvas, APoints, 0, kHachurePleine);
  if (!ASansContour) DessinerLignes(*graphics, ACanvas, APoints);
}

// The number of vertices and the start angle of the regular shapes; 0 for
// the others.
int DessinFormesSommets(TypeCharShape AForme, double& AAngle) {
  // Angles are in radians and y grows downwards. The pentagon starts at -18 degrees, which puts
  // its fifth vertex at 270 degrees, the top; the octagon starts at 22.5 degrees, which makes its
  // top and sides flat. The lozenge and hexagon start with a vertex at the right.
  switch (AForme) {
    case csLosange: AAngle = 0; return 4;
    case csPentagon: AAngle = -0.3141592653589793; return 5;
    case csHexagon: AAngle = 0; return 6;
    case csOctogon: AAngle = 0.39269908169872414; return 8;
    default: return 0;
  }
}

// Draws the shape (the sized rectangle clipped to the given one's size) with
// the canvas tools as set. Answers false for no shape: nothing is drawn, not
// even the text.
bool DessinFormesTracer(TCanvas& ACanvas, TypeCharShape AForme, const TRect& ARectDonne, const TRect& ARectForme,
                        TypePerimetre APerimetre, bool AAntiAlias, int& AYTexte) {
  // This test relies on csOctogon being the highest drawable value: a kind added after it is
  // refused here, and the caller then skips the text too.
  if (AForme == csInvalid || static_cast<int>(AForme) > static_cast<int>(csOctogon)) return false;
  TRect R = ARectForme;
  R.Right = std::min(R.Right, R.Left + ARectDonne.Width());
  R.Bottom = std::min(R.Bottom, R.Top + ARectDonne.Height());
  const bool epais = APerimetre == pEpais;
  const bool sansContour = APerimetre == pSans;
  // Half the pen width, by which thick outlines are moved or shrunk inwards. The caller sets a pen
  // of 2 for pEpais, which gives 1.
  const int p = ACanvas.Pen().Width() / 2;
  switch (AForme) {
    case csRect:
    case csFixedRect:
    case csRoundRect: {
      if (epais) R = DessinFormesDecaler(R, p, p);
      if (AForme != csRoundRect) {
        ACanvas.Rectangle(R);
      } else if (AAntiAlias) {
        DessinerRectangleArrondiGdiPlus(ACanvas, R, 0, 10);
      } else {
        int coin = AdapterAuDPIEcran(10);
        // A corner may take at most a quarter of the shorter side, and when it is cut down the pen
        // also drops to one pixel. For a shape of 60 by 20 the limit is 5, so a corner of 10
        // becomes 5.
        const int limite = std::min(R.Width(), R.Height()) / 4;
        if (coin > limite) {
          coin = limite;
          ACanvas.Pen().SetWidth(1);
        }
        ACanvas.RoundRect(R.Left, R.Top, R.Right, R.Bottom, coin, coin);
      }
      break;
    }
    case csCircle:
      if (AAntiAlias) {
        const std::unique_ptr<TGPGraphics> graphics = CreerGraphicsGdiPlus(ACanvas);
        RemplirEllipse(*graphics, ACanvas, R, 0, kHachurePleine);
        if (!sansContour) DessinerEllipse(*graphics, ACanvas, R);
      } else {
        ACanvas.Ellipse(R);
      }
      break;
    case csTriangle: {
      // Replaces the caller's centred y: the text stands one font height above the base, where the
      // triangle is wide. The value is taken before a thick outline shrinks the rectangle.
      AYTexte = R.Bottom - ACanvas.Font().Height();
      if (epais) R = DessinFormesReduire(R, p);
      const int milieu = (R.Left + R.Right) / 2;
      const TPoint points[] = {{milieu, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}, {milieu, R.Top}};
      DessinFormesPolygone(ACanvas, points, AAntiAlias, sansContour);
      break;
    }
    case csFicheT: {
      const int x1 = R.Left + R.Height() / 5;
      const int x2 = R.Right - R.Height() / 5;
      const int yb = R.Top + R.Height() / 4;
      if (epais) R = DessinFormesReduire(R, p);
      const TPoint points[] = {{R.Left, R.Top}, {R.Right, R.Top}, {R.Right, yb}, {x2, yb},        {x2, R.Bottom},
                               {x1, R.Bottom},  {x1, yb},         {R.Left, yb},  {R.Left, R.Top}, {R.Right, R.Top}};
      DessinFormesPolygone(ACanvas, points, AAntiAlias, sansContour);
      break;
    }
    default: {
      double angle = 0;
      const int sommets = DessinFormesSommets(AForme, angle);
      if (epais) R = DessinFormesReduire(R, p);
      // Only the width of R sets the size of the polygon; its height plays no part.
      const std::vector<TPoint> points = PointsPolygoneRegulier(R, sommets, angle);
      DessinFormesPolygone(ACanvas, points, AAntiAlias, sansContour);
      break;
    }
  }
  return true;
}

}  // namespace

// The order matters: the font height comes from the rectangle, the text is shrunk or cut to the
// width, its ink is measured, and the shape and text positions follow from that. With
// ACalculSeulement the same result is returned and nothing is painted, though the canvas font, pen
// and brush are still changed and put back on the way.
TypeResultatForme DessinerFormeAvecTexte(TCanvas& ACanvas, TypeCharShape AForme, const TRect& ARect,
                                         const TCtrlColors& ACouleurs, StringView AText, TypePerimetre APerimetre,
                                         bool ACalculSeulement, bool AAntiAlias) {
  const DessinFormesEtat etat(ACanvas);
  TFont& police = ACanvas.Font();
  police.SetStyle(TFontStyles{fsBold});
  TypeResultatForme resultat;
  resultat.RectForme = ARect;
  TRect& forme = resultat.RectForme;

  const int hauteurRect = ARect.Height();
  int hauteur = (AForme == csLosange || AForme == csTriangle) ? DessinFormesArrondi(hauteurRect * 2.0 / 3.0)
                                                              : DessinFormesArrondi(hauteurRect * 3.0 / 4.0);
  // For a rectangle 40 high the font is 27 high in a lozenge or triangle, which have less room for
  // text, and 30 in the other shapes.
  police.SetHeight(hauteur);
  const int m = EchelleDPI(2, police.PixelsPerInch());
  String texte(AText);
  int w = ACanvas.TextWidth(texte);
  const int place = ARect.Width() - 2 * m;

  // csRect and csRoundRect are left out because their width is fitted to the text further down.
  // The remaining shapes, csFixedRect apart, shrink only texts of two or more characters.
  const bool reduire = AForme == csFixedRect || (AForme != csRect && AForme != csRoundRect && texte.size() >= 2);
  // The w > 0 test protects the division below. The height shrinks in proportion: 30 with 36
  // pixels of room for a text 60 wide gives 18. The product is formed in 64 bits so that it cannot
  // overflow.
  if (reduire && place < w && w > 0) {
    // A height of 0 or less would read as the default font: one pixel at least.
    hauteur = std::max(1, static_cast<int>(int64_t{hauteur} * place / w));
    police.SetHeight(hauteur);
    w = ACanvas.TextWidth(texte);
  }
  if (hauteur < 11) police.SetName(u"Small Fonts");
  if (texte.size() >= 2) {
    // Drops characters from the end until the text fits, but keeps the last remaining one even if
    // it is too wide.
    while (texte.size() >= 2 && place < w) {
      texte.pop_back();
      w = ACanvas.TextWidth(texte);
    }
  }

  TSize encre;
  TPoint decalage;
  MesurerEncreTexte(ACanvas, texte, encre, decalage);
  w = encre.cx;
  const int hT = encre.cy;

  // The tracer halves this width to place thick outlines, so it must be set before the tracer is
  // called. Without an outline the pen takes the fill colour and merges with the face.
  ACanvas.Pen().SetWidth(APerimetre == pEpais ? 2 : 1);
  ACanvas.Brush().SetColor(ACouleurs.FClientColor);
  ACanvas.Pen().SetColor(APerimetre == pSans ? ACouleurs.FClientColor : ACouleurs.FBorderColor);
  police.SetColor(ACouleurs.FFontColor);
  resultat.CouleurCadre = ACanvas.Pen().Color();
  resultat.CouleurFond = ACanvas.Brush().Color();

  // The width follows the text but is never less than the height: with m 2 and a height of 20, a
  // text 30 wide gives 38 and one 8 wide gives 20. The tracer later limits the drawn width to that
  // of ARect.
  if (AForme == csRect || AForme == csRoundRect)
    forme.Right = forme.Left + std::max(4 * m + w, forme.Height());
  else if (AForme == csCircle)
    forme.Bottom = forme.Top + forme.Width();

  int x = forme.Left + (forme.Width() - w) / 2 - decalage.X;
  int y = forme.Top + (forme.Height() - hT) / 2 - decalage.Y;
  // When the two sizes differ in parity the halving above loses half a pixel, and the odd pixel
  // goes to the left or top. A text 10 wide in a shape of 21 has 6 pixels before it and 5 after.
  if (EstPair(forme.Width()) != EstPair(w)) ++x;
  if (EstPair(forme.Height()) != EstPair(hT)) ++y;
  resultat.RectTexte = TRect{x, y, x + w, y + hT};

  // The tracer may change y, so the text is written only after it returns. The clear brush keeps
  // the text from painting a background box over the shape.
  if (!ACalculSeulement && DessinFormesTracer(ACanvas, AForme, ARect, forme, APerimetre, AAntiAlias, y)) {
    ACanvas.Brush().SetStyle(bsClear);
    ACanvas.TextOut(x, y, texte);
  }
  etat.Restaurer(ACanvas);
  // The saved state has no pen width, so the canvas is left with a pen of 1 whatever it had
  // before.
  ACanvas.Pen().SetWidth(1);
  return resultat;
}

// Places the vertices on a circle as wide as ARect, touching its left and top edges, and repeats
// the first point to close the outline; a count of 0 or less gives an empty list. A width of 20 at
// (0, 0) with 4 vertices from angle 0 gives (20, 10), (10, 20), (0, 10), (10, 0), (20, 10).
std::vector<TPoint> PointsPolygoneRegulier(const TRect& ARect, int ANombre, double AAngleDepart) {
  std::vector<TPoint> points;
  if (ANombre <= 0) return points;
  const int r = ARect.Width() / 2;
  points.reserve(static_cast<size_t>(ANombre) + 1);
  for (int i = 0; i < ANombre; ++i) {
    const double a = AAngleDepart + i * 2 * std::numbers::pi / ANombre;
    points.push_back(TPoint{ARect.Left + r + DessinFormesArrondi(r * std::cos(a)),
                            ARect.Top + r + DessinFormesArrondi(r * std::sin(a))});
  }
  points.push_back(points.front());
  return points;
}

// APoint is the tip of the arrow: direction 0 points left and extends to the right of it,
// direction 1 points right and extends to the left. Another direction leaves the path empty, so
// only the text appears.
TRect DessinerEtiquetteFleche(TGPGraphics& AGraphics, TCanvas& ACanvas, TPoint APoint, int ALargeurMax,
                              StringView AText, int ADirection, TColor ARemplissage, TColor ACadre) {
  const TSize taille = ACanvas.TextExtent(AText);
  // An odd height leaves the same number of rows above and below APoint.Y, and makes d below even,
  // so d / 2 is exact.
  const int h = RendreImpair(static_cast<int>(taille.cy * 1.2), true);
  int w = 2 * h + taille.cx - 2;
  if (ALargeurMax > 0) w = std::min(w, ALargeurMax);
  const int gauche = ADirection == 1 ? APoint.X - w : APoint.X;
  const TRect rect{gauche, APoint.Y - h / 2, gauche + w, APoint.Y - h / 2 + h};

  const TColor couleurPinceau = ACanvas.Brush().Color();
  const int epaisseurStylo = ACanvas.Pen().Width();
  // The inner rectangle is computed with a pen of 1, the width the outline is drawn with below;
  // the caller's width goes back at once.
  ACanvas.Pen().SetWidth(1);
  const TRect interieur = RectDeRectGdiPlus(RectGdiPlusInterieur(ACanvas, rect));
  ACanvas.Pen().SetWidth(epaisseurStylo);
  const int d = h - 1;
  const int ym = interieur.Top + d / 2;
  TGPGraphicsPath chemin;
  if (ADirection == 0) {
    chemin.AddLine(interieur.Left + d / 2, interieur.Top - 1, interieur.Left, ym);
    chemin.AddLine(interieur.Left, ym, interieur.Left + d / 2, interieur.Bottom);
    // Runs from the bottom (90 degrees) through the right side to the top, forming the round end
    // opposite the tip. CloseFigure then adds the top edge.
    chemin.AddArc(TGPRect{interieur.Right - d, interieur.Top - 1, d, d}, 90, -180);
    chemin.CloseFigure();
  } else if (ADirection == 1) {
    chemin.AddArc(TGPRect{interieur.Left, interieur.Top - 1, d, d}, -90, -180);
    chemin.AddLine(interieur.Right - d / 2, interieur.Bottom, interieur.Right, ym);
    chemin.AddLine(interieur.Right, ym, interieur.Right - d / 2, interieur.Top - 1);
    chemin.CloseFigure();
  }
  AGraphics.FillPath(TGPSolidBrush(CouleurGdiPlus(ARemplissage, 0)), chemin);
  AGraphics.DrawPath(TGPPen(CouleurGdiPlus(ACadre, 0), 1), chemin);

  ACanvas.Brush().SetStyle(bsClear);
  DessinerTexteCentreDansRect(ACanvas, DessinFormesDecaler(interieur, 0, -1), AText, atCentre,
                              TypeOptionsTexte{otUneLigne}, clNone);
  ACanvas.Brush().SetColor(couleurPinceau);
  ACanvas.Brush().SetStyle(bsClear);  // a colour set makes a clear brush solid
  return interieur;
}

void DessinerBoutonPilule(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, StringView AText,
                          const TGraphic* AImage, int ACoteImage) {
  (void)AGraphics;  // the pill makes its own smooth graphics object
  // With side 2 nothing at all is painted, neither face nor text.
  if (ACoteImage == 2) return;
  const TPenStyle styleStylo = ACanvas.Pen().Style();
  const TBrushStyle stylePinceau = ACanvas.Brush().Style();

  // The face is filled first without an outline, and the outline is drawn last, over the picture
  // and the text.
  ACanvas.Pen().SetStyle(psClear);
  ACanvas.Brush().SetStyle(bsSolid);
  DessinerPilule(ACanvas, ARect, 0);

  TRect rectTexte = ARect;
  // Half the height is kept free at each end for the rounding: a pill of 100 by 20 leaves the text
  // 80 pixels.
  rectTexte.Left += ARect.Height() / 2;
  rectTexte.Right -= ARect.Height() / 2;
  if (AImage != nullptr) {
    const int marge = AdapterAuDPIEcran(2);
    const int espace = AdapterAuDPIEcran(3);
    const TRect conteneur{rectTexte.Left, rectTexte.Top + marge, rectTexte.Right, rectTexte.Bottom - marge};
    TRect rectImage;
    // If no picture rectangle can be found, the text keeps the whole width. Otherwise it gives up
    // the picture's side plus a small gap.
    if (CalculerRectImage(conteneur, AImage, ACoteImage == 0 ? 0 : 1, 2, rectImage)) {
      if (ACoteImage == 0)
        rectTexte.Left = rectImage.Right + espace;
      else
        rectTexte.Right = rectImage.Left - espace;
      ACanvas.StretchDraw(rectImage, *AImage);
    }
  }
  ACanvas.Brush().SetStyle(bsClear);
  DessinerTexteCentreDansRect(ACanvas, rectTexte, AText, atCentre, TypeOptionsTexte{otUneLigne}, clNone);

  ACanvas.Pen().SetStyle(styleStylo);
  // The brush is still clear here, so the face is not meant to be filled again; its style goes
  // back only afterwards.
  if (styleStylo != psClear) DessinerPilule(ACanvas, ARect, 0);
  ACanvas.Brush().SetStyle(stylePinceau);
}

void DessinerTroisPoints(TCanvas& ACanvas, const TRect& ARect, int ADiametre, TColor ACouleur) {
  const TColor couleur = ACouleur == clNone ? GetCouleurTexte() : ACouleur;
  // The gap is a third of the diameter and at least one pixel. With a diameter of 6 it is 2 and
  // the row is 22 wide, so in a rectangle 30 wide the dots start at 4, 12 and 20.
  const int g = std::max(1, ADiametre / 3);
  const int largeur = 3 * ADiametre + 2 * g;
  const int x0 = ARect.Left + (ARect.Width() - largeur) / 2;
  const int y0 = ARect.Top + (ARect.Height() - ADiametre) / 2;
  // The canvas brush keeps this colour after the call.
  ACanvas.Brush().SetColor(couleur);
  const std::unique_ptr<TGPGraphics> graphics = CreerGraphicsGdiPlus(ACanvas);
  const TGPSolidBrush pinceau(CouleurGdiPlus(couleur, 0));
  for (int i = 0; i < 3; ++i)
    graphics->FillEllipse(pinceau, TGPRect{x0 + i * (ADiametre + g), y0, ADiametre, ADiametre});
}

void DessinerSignePlus(TGPGraphics& AGraphics, TCanvas& ACanvas, TColor ACouleur, const TRect& ARect) {
  // The circle fills a square at the top-left of ARect, not centred in it. Its even side puts the
  // middle on a whole pixel.
  const int s = RendrePair(std::min(ARect.Width(), ARect.Height()), false);
  const TRect carre{ARect.Left, ARect.Top, ARect.Left + s, ARect.Top + s};
  const int c = AdapterAuDPIEcran(1);
  ACanvas.Pen().SetColor(ACouleur);
  ACanvas.Pen().SetWidth(c);
  DessinerEllipse(AGraphics, ACanvas, carre);
  ACanvas.Pen().SetWidth(1);
  ACanvas.Brush().SetColor(ACouleur);
  // The bars stop three line widths short of the square, clear of the circle. For a side of 20 at
  // 0 with c 1 they run from 3 to 17 and cross at 10.
  const TRect dedans = DessinFormesReduire(carre, 3 * c);
  // An even thickness splits equally on both sides of the middle. The pen and brush keep ACouleur
  // on return, and the pen width is 1.
  const int t = RendrePair(c, true);
  const int milieuX = (dedans.Left + dedans.Right) / 2;
  const int milieuY = (dedans.Top + dedans.Bottom) / 2;
  ACanvas.FillRect(TRect{dedans.Left, milieuY - t / 2, dedans.Right, milieuY - t / 2 + t});
  ACanvas.FillRect(TRect{milieuX - t / 2, dedans.Top, milieuX - t / 2 + t, dedans.Bottom});
}

}  // namespace orv
