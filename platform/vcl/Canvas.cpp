/*
 * Takes drawing calls, drops those with nothing to draw and hands the rest to the Faire functions,
 * which do the drawing. It keeps the state these calls share, such as pen, brush, font, pen
 * position, text alignment and clip, and SaveDC and RestoreDC stack copies of it. Text can be
 * recorded as a path instead: BeginPath, TextOut, EndPath, then FlattenPath if wanted and GetPath;
 * out of that order they return false or no points. Of the calls here, TextOut alone feeds the
 * path.
 */
#include "platform/vcl/Canvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MetriquesPoliceQt.h"

namespace orv {

namespace {

// Corners are not put in order: a rectangle given from (10, 10) to (0, 0) counts as empty, so
// nothing is drawn for it.
bool EstVide(const TRect& AR) { return AR.Right <= AR.Left || AR.Bottom <= AR.Top; }

int Arrondi(double AValeur) {
  // NaN alone differs from itself. It would pass through the clamp, and converting it to int is
  // undefined.
  if (!(AValeur == AValeur)) return 0;
  // The clamp comes before the conversion, which is undefined for a value outside int. Halves
  // round away from zero: 2.5 gives 3, -2.5 gives -3.
  return static_cast<int>(std::clamp<double>(std::round(AValeur), INT32_MIN, INT32_MAX));
}

}  // namespace

// The path being recorded or kept, in device coordinates.
struct TCanvas::Chemin {
  QPainterPath Trace;
  // True from BeginPath to EndPath: TextOut records only while it is true, FlattenPath and GetPath
  // work only once it is false.
  bool Ouvert = true;
  bool Aplati = false;
};

TCanvas::TCanvas() = default;

// Defined here, where Chemin is complete, because FChemin owns one and must be able to delete it.
TCanvas::~TCanvas() = default;

void TCanvas::LineTo(int AX, int AY) {
  // The start is kept apart because the pen position already holds the end when the line is drawn.
  const TPoint de = FPenPos;
  FPenPos = TPoint{AX, AY};
  FaireLigne(de, FPenPos);
}

void TCanvas::Rectangle(int AX1, int AY1, int AX2, int AY2) {
  const TRect r{AX1, AY1, AX2, AY2};
  if (!EstVide(r)) FaireRectangle(r);
}

void TCanvas::FillRect(const TRect& ARect) {
  if (!EstVide(ARect)) FaireFillRect(ARect);
}

void TCanvas::FrameRect(const TRect& ARect) {
  if (!EstVide(ARect)) FaireFrameRect(ARect);
}

void TCanvas::Ellipse(int AX1, int AY1, int AX2, int AY2) {
  const TRect r{AX1, AY1, AX2, AY2};
  if (!EstVide(r)) FaireEllipse(r);
}

void TCanvas::RoundRect(int AX1, int AY1, int AX2, int AY2, int AX3, int AY3) {
  const TRect r{AX1, AY1, AX2, AY2};
  if (!EstVide(r)) FaireRoundRect(r, std::max(AX3, 0), std::max(AY3, 0));
}

void TCanvas::Polygon(std::span<const TPoint> APoints) {
  if (!APoints.empty()) FairePolygon(APoints);
}

void TCanvas::Polyline(std::span<const TPoint> APoints) {
  if (!APoints.empty()) FairePolyline(APoints);
}

void TCanvas::Pie(const TRect& AR, TPoint AP1, TPoint AP2) {
  if (!EstVide(AR)) FairePie(AR, AP1, AP2);
}

void TCanvas::Arc(const TRect& AR, TPoint AP1, TPoint AP2) {
  if (!EstVide(AR)) FaireArc(AR, AP1, AP2);
}

// How far the pen position moves after a text, with AOrientation in tenths of a degree. A width of
// 100 at 900 gives (0, -100), straight up; right-aligned, (0, 100).
TPoint AvanceTexte(int AWidth, unsigned AAlign, int AOrientation) {
  double longueur = 0;
  // The bits of TA_RIGHT lie within those of TA_CENTER, so the mask keeps the whole horizontal
  // choice and the cases compare it exactly.
  switch (AAlign & TA_CENTER) {
    case TA_RIGHT:
      longueur = -AWidth;
      break;
    case TA_CENTER:
      return TPoint{};
    default:
      longueur = AWidth;
      break;
  }
  // The orientation turns counter-clockwise on a screen whose y goes down.
  const double angle = AOrientation * M_PI / 1800.0;
  return TPoint{static_cast<int32_t>(std::lround(longueur * std::cos(angle))),
                static_cast<int32_t>(std::lround(-longueur * std::sin(angle)))};
}

void TCanvas::TextOut(int AX, int AY, StringView AText) {
  // While a path is open the text is recorded and not drawn; the pen position below advances in
  // both cases.
  if (FChemin && FChemin->Ouvert) {
    AjouterTexteAuChemin(FAlignementTexte & TA_UPDATECP ? FPenPos : TPoint{AX, AY}, AText);
  } else {
    FaireTextOut(AX, AY, AText);
  }
  if (FAlignementTexte & TA_UPDATECP) {
    const TPoint avance = AvanceTexte(TextWidth(AText), FAlignementTexte, FFont.Orientation());
    // Added in 64 bits and clamped, so that a pen position near the end of the range stops there
    // instead of overflowing.
    const auto somme = [](int64_t AA, int64_t AB) {
      return static_cast<int32_t>(std::clamp<int64_t>(AA + AB, INT32_MIN, INT32_MAX));
    };
    FPenPos = TPoint{somme(FPenPos.X, avance.X), somme(FPenPos.Y, avance.Y)};
  }
}

void TCanvas::AjouterTexteAuChemin(TPoint AReference, StringView AText) {
  // The glyphs where FaireTextOut draws them: the cell placed by the text
  // alignment, turned about the reference point.
  const QFontMetrics& mesures = MetriquesPolice(FFont);
  const QString texte = VueQString(AText);
  const int largeur = mesures.horizontalAdvance(texte);
  const int hauteur = mesures.ascent() + mesures.descent();
  int dx = 0;
  if ((FAlignementTexte & TA_CENTER) == TA_RIGHT) dx = -largeur;
  if ((FAlignementTexte & TA_CENTER) == TA_CENTER) dx = -largeur / 2;
  int dy = 0;
  if ((FAlignementTexte & TA_BASELINE) == TA_BOTTOM) dy = -hauteur;
  if ((FAlignementTexte & TA_BASELINE) == TA_BASELINE) dy = -mesures.ascent();
  QPainterPath glyphes;
  // addText wants the baseline, hence the ascent added back. With ascent 12 and descent 4 the
  // baseline lies 12 below the reference point for top alignment, 4 above it for TA_BOTTOM and on
  // it for TA_BASELINE.
  glyphes.addText(dx, dy + mesures.ascent(), PoliceQt(FFont), texte);
  QTransform placement;
  placement.translate(AReference.X, AReference.Y);
  // The last transform set applies first: the glyphs turn about their origin, then move to the
  // reference point. The sign is reversed because the toolkit's positive angles turn clockwise on
  // screen.
  if (FFont.Orientation() != 0) placement.rotate(-FFont.Orientation() / 10.0);
  FChemin->Trace.addPath(placement.map(glyphes));
}

void TCanvas::BeginPath() {
  // Replaces an earlier path, whether still open or already ended.
  FChemin = std::make_unique<Chemin>();
}

bool TCanvas::EndPath() {
  if (!FChemin || !FChemin->Ouvert) return false;
  FChemin->Ouvert = false;
  return true;
}

bool TCanvas::FlattenPath() {
  if (!FChemin || FChemin->Ouvert) return false;
  // Only a mark: the curves stay in Trace, and GetPath cuts them into lines when it reads them.
  FChemin->Aplati = true;
  return true;
}

std::vector<TPointChemin> TCanvas::GetPath() const {
  std::vector<TPointChemin> points;
  if (!FChemin || FChemin->Ouvert) return points;
  const auto entier = [](const QPointF& AP) { return TPoint{Arrondi(AP.x()), Arrondi(AP.y())}; };
  // Each figure of a glyph is closed: its last point carries the closing mark
  // rather than repeating the first.
  const auto fermer = [&](size_t ADebut) {
    if (points.size() <= ADebut + 1) return;
    // The points compared are already rounded. A square recorded as A B C D A comes out as A B C
    // D, with the mark on D. A curve ending on the start keeps its last point, since a Bézier
    // needs all three of its points.
    if (points.back().Type == PT_LINETO && points.back().Point == points[ADebut].Point) points.pop_back();
    if (points.size() > ADebut + 1) points.back().Type |= PT_CLOSEFIGURE;
  };
  if (FChemin->Aplati) {
    for (const QPolygonF& figure : FChemin->Trace.toSubpathPolygons()) {
      const size_t debut = points.size();
      for (qsizetype i = 0; i < figure.size(); ++i)
        points.push_back(TPointChemin{entier(figure[i]), i == 0 ? PT_MOVETO : PT_LINETO});
      fermer(debut);
    }
    return points;
  }
  size_t debut = 0;
  const QPainterPath& trace = FChemin->Trace;
  for (int i = 0; i < trace.elementCount(); ++i) {
    const QPainterPath::Element e = trace.elementAt(i);
    if (e.isMoveTo()) {
      // The figure before ends where a new one starts; at the first move the list is still empty
      // and fermer does nothing.
      fermer(debut);
      debut = points.size();
    }
    // The toolkit stores a curve as one curve element and two data elements; all three fall
    // through to PT_BEZIERTO.
    const uint8_t type = e.isMoveTo() ? PT_MOVETO : e.isLineTo() ? PT_LINETO : PT_BEZIERTO;
    points.push_back(TPointChemin{entier(QPointF(e.x, e.y)), type});
  }
  fermer(debut);
  return points;
}

bool TCanvas::AlphaBlend(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect, uint8_t AOpacite) {
  if (EstVide(ADest) || EstVide(ASourceRect)) return false;
  // A source rectangle that leaves the bitmap is refused whole, not cut to fit.
  if (ASourceRect.Left < 0 || ASourceRect.Top < 0 || ASourceRect.Right > ASource.Width() ||
      ASourceRect.Bottom > ASource.Height())
    return false;
  FaireAlphaBlend(ADest, ASource, ASourceRect, AOpacite);
  return true;
}

TSize TCanvas::TextExtent(StringView AText) const { return MesurerTexte(AText); }

TSize TCanvas::MesurerTexte(StringView AText) const {
  // The height is the font's cell, whatever the text, so an empty text still has a line's height.
  return TSize{LargeurTexte(FFont, AText), HauteurCellulePolice(FFont)};
}

void TCanvas::EstimerLargeursPrefixes(StringView AText, std::vector<int>& AResultat) const {
  EstimerLargeursPrefixesPolice(FFont, AText, AResultat);
}

bool TCanvas::LargeursPrefixesSuivies(StringView AText, StringView ASuite, std::vector<int>& AResultat) const {
  return LargeursPrefixesSuiviesPolice(FFont, AText, ASuite, AResultat);
}

void TCanvas::TextRect(const TRect& AR, int AX, int AY, StringView AText) {
  if (!EstVide(AR)) FaireTextRect(AR, AX, AY, AText);
}

void TCanvas::Draw(int AX, int AY, const TGraphic& AGraphic) {
  if (AGraphic.Empty()) return;
  // Summed in 64 bits: at X 2147483600 a picture 100 wide would pass the int32 range, and its
  // right edge is held at 2147483647.
  const int64_t droite = int64_t{AX} + AGraphic.Width();
  const int64_t bas = int64_t{AY} + AGraphic.Height();
  const TRect r{AX, AY, static_cast<int32_t>(std::min<int64_t>(droite, INT32_MAX)),
                static_cast<int32_t>(std::min<int64_t>(bas, INT32_MAX))};
  if (!EstVide(r)) FaireDraw(r, AGraphic, false);
}

void TCanvas::StretchDraw(const TRect& AR, const TGraphic& AGraphic) {
  if (!EstVide(AR) && !AGraphic.Empty()) FaireDraw(AR, AGraphic, true);
}

void TCanvas::CopyRect(const TRect& ADest, const TCanvas& ACanvas, const TRect& ASource) {
  // A canvas with no bitmap behind it cannot be a source: the copy then does nothing.
  const TBitmap* source = ACanvas.BitmapSource();
  if (!source || source->Empty() || EstVide(ADest) || EstVide(ASource)) return;
  FaireCopyRect(ADest, *source, ASource);
}

TColor TCanvas::Pixels(int AX, int AY) const {
  const TRect zone = ClipRect();
  if (AX < zone.Left || AX >= zone.Right || AY < zone.Top || AY >= zone.Bottom) return clNone;
  return LirePixel(AX, AY);
}

void TCanvas::SetPixels(int AX, int AY, TColor AColor) { FaireSetPixel(AX, AY, AColor); }

TColor TCanvas::LirePixel(int, int) const { return clNone; }

TRect TCanvas::ClipRect() const {
  TRect zone = Limites();
  if (!FAvecClip) return zone;
  // Empty limits do not empty the clip: the clip alone is then the answer.
  if (EstVide(zone)) return FClip;
  zone = TRect{std::max(zone.Left, FClip.Left), std::max(zone.Top, FClip.Top), std::min(zone.Right, FClip.Right),
               std::min(zone.Bottom, FClip.Bottom)};
  return EstVide(zone) ? TRect{} : zone;
}

void TCanvas::IntersectClipRect(int AX1, int AY1, int AX2, int AY2) {
  TRect r{AX1, AY1, AX2, AY2};
  // A further clip can only narrow the present one: 0 to 100 met with 50 to 150 leaves 50 to 100.
  // RestoreDC brings a wider one back.
  if (FAvecClip)
    r = TRect{std::max(r.Left, FClip.Left), std::max(r.Top, FClip.Top), std::min(r.Right, FClip.Right),
              std::min(r.Bottom, FClip.Bottom)};
  // An empty intersection clips everything away.
  FClip = EstVide(r) ? TRect{} : r;
  FAvecClip = true;
}

int TCanvas::SaveDC() {
  // The levels dropped stay as storage: saving around every text (DrawTextW) then copies the
  // font's name into the room the last one left.
  if (FNombreNiveaux == FNiveaux.size()) FNiveaux.emplace_back();
  RemplirOutils(FNiveaux[FNombreNiveaux]);
  // The new count is the level's number: the first save returns 1, and RestoreDC(1) goes back to
  // it.
  return static_cast<int>(++FNombreNiveaux);
}

bool TCanvas::RestoreDC(int ALevel) {
  const int nombre = static_cast<int>(FNombreNiveaux);
  // Negative levels count from the latest: with three saved, -1 is level 3 and -3 is level 1,
  // while -4 gives 0 and is refused.
  const int niveau = ALevel < 0 ? nombre + 1 + ALevel : ALevel;
  if (ALevel == 0 || niveau < 1 || niveau > nombre) return false;
  // Restoring a level also drops those saved after it: going back to 2 out of 3 leaves only level
  // 1.
  FNombreNiveaux = static_cast<size_t>(niveau - 1);
  AppliquerOutils(FNiveaux[FNombreNiveaux]);
  return true;
}

int TCanvas::SetBkMode(int AMode) {
  const int ancien = FModeFond;
  // An unknown mode changes nothing, and the caller still gets the mode in force.
  if (AMode == TRANSPARENT || AMode == OPAQUE) FModeFond = AMode;
  return ancien;
}

unsigned TCanvas::SetTextAlign(unsigned AAlign) {
  const unsigned ancien = FAlignementTexte;
  FAlignementTexte = AAlign & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
  return ancien;
}

int TCanvas::SetArcDirection(int ADirection) {
  const int ancien = FSensArcs;
  if (ADirection == AD_COUNTERCLOCKWISE || ADirection == AD_CLOCKWISE) FSensArcs = ADirection;
  return ancien;
}

TOutilsCanvas TCanvas::Outils() const {
  TOutilsCanvas o;
  RemplirOutils(o);
  return o;
}

// The path is not part of the saved state: SaveDC and RestoreDC leave a recording as it is.
void TCanvas::RemplirOutils(TOutilsCanvas& AOutils) const {
  AOutils.CouleurPlume = FPen.Color();
  AOutils.EpaisseurPlume = FPen.Width();
  AOutils.StylePlume = FPen.Style();
  AOutils.CouleurBrosse = FBrush.Color();
  AOutils.StyleBrosse = FBrush.Style();
  AOutils.NomPolice = FFont.Name();
  AOutils.HauteurPolice = FFont.Height();
  AOutils.PixelsPerInch = FFont.PixelsPerInch();
  AOutils.StylePolice = FFont.Style();
  AOutils.CouleurPolice = FFont.Color();
  AOutils.OrientationPolice = FFont.Orientation();
  AOutils.QualitePolice = FFont.Quality();
  AOutils.ModeFond = FModeFond;
  AOutils.AlignementTexte = FAlignementTexte;
  AOutils.SensArcs = FSensArcs;
  AOutils.PenPos = FPenPos;
  AOutils.AvecClip = FAvecClip;
  AOutils.Clip = FClip;
}

void TCanvas::AppliquerOutils(const TOutilsCanvas& AOutils) {
  FPen.SetColor(AOutils.CouleurPlume);
  FPen.SetWidth(AOutils.EpaisseurPlume);
  FPen.SetStyle(AOutils.StylePlume);
  // The colour first: giving a colour to a clear brush makes it solid.
  FBrush.SetColor(AOutils.CouleurBrosse);
  FBrush.SetStyle(AOutils.StyleBrosse);
  FFont.SetName(AOutils.NomPolice);
  FFont.SetHeight(AOutils.HauteurPolice);
  FFont.SetStyle(AOutils.StylePolice);
  FFont.SetColor(AOutils.CouleurPolice);
  FFont.SetOrientation(AOutils.OrientationPolice);
  FFont.SetQuality(AOutils.QualitePolice);
  FModeFond = AOutils.ModeFond;
  FAlignementTexte = AOutils.AlignementTexte;
  FSensArcs = AOutils.SensArcs;
  FPenPos = AOutils.PenPos;
  FAvecClip = AOutils.AvecClip;
  FClip = AOutils.Clip;
}

}  // namespace orv
