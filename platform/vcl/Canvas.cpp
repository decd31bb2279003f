#include "platform/vcl/Canvas.h"

#include <QFontMetrics>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/vcl/GraphicsQt.h"

namespace orv {

namespace {

bool EstVide(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

QString VersQString(StringView s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

}  // namespace

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() = default;

void TCanvas::LineTo(int X, int Y) {
  const TPoint de = FPenPos;
  FPenPos = TPoint{X, Y};
  FaireLigne(de, FPenPos);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  const TRect r{X1, Y1, X2, Y2};
  if (!EstVide(r)) FaireRectangle(r);
}

void TCanvas::FillRect(const TRect& ARect) {
  if (!EstVide(ARect)) FaireFillRect(ARect);
}

void TCanvas::FrameRect(const TRect& ARect) {
  if (!EstVide(ARect)) FaireFrameRect(ARect);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  const TRect r{X1, Y1, X2, Y2};
  if (!EstVide(r)) FaireEllipse(r);
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  const TRect r{X1, Y1, X2, Y2};
  if (!EstVide(r)) FaireRoundRect(r, std::max(X3, 0), std::max(Y3, 0));
}

void TCanvas::Polygon(std::span<const TPoint> APoints) {
  if (!APoints.empty()) FairePolygon(APoints);
}

void TCanvas::Polyline(std::span<const TPoint> APoints) {
  if (!APoints.empty()) FairePolyline(APoints);
}

void TCanvas::Pie(const TRect& R, TPoint P1, TPoint P2) {
  if (!EstVide(R)) FairePie(R, P1, P2);
}

void TCanvas::Arc(const TRect& R, TPoint P1, TPoint P2) {
  if (!EstVide(R)) FaireArc(R, P1, P2);
}

TPoint AvanceTexte(int AWidth, unsigned AAlign, int AOrientation) {
  double longueur = 0;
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

void TCanvas::TextOut(int X, int Y, StringView AText) {
  FaireTextOut(X, Y, AText);
  if (FAlignementTexte & TA_UPDATECP) {
    const TPoint avance = AvanceTexte(TextWidth(AText), FAlignementTexte, FFont.Orientation());
    const auto somme = [](int64_t a, int64_t b) {
      return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
    };
    FPenPos = TPoint{somme(FPenPos.X, avance.X), somme(FPenPos.Y, avance.Y)};
  }
}

TSize TCanvas::TextExtent(StringView AText) const { return MesurerTexte(AText); }

TSize TCanvas::MesurerTexte(StringView AText) const {
  const QFontMetrics mesures(PoliceQt(FFont));
  return TSize{mesures.horizontalAdvance(VersQString(AText)), mesures.ascent() + mesures.descent()};
}

void TCanvas::TextRect(const TRect& R, int X, int Y, StringView AText) {
  if (!EstVide(R)) FaireTextRect(R, X, Y, AText);
}

void TCanvas::Draw(int X, int Y, const TGraphic& AGraphic) {
  if (AGraphic.Empty()) return;
  const int64_t droite = int64_t{X} + AGraphic.Width();
  const int64_t bas = int64_t{Y} + AGraphic.Height();
  const TRect r{X, Y, static_cast<int32_t>(std::min<int64_t>(droite, INT32_MAX)),
                static_cast<int32_t>(std::min<int64_t>(bas, INT32_MAX))};
  if (!EstVide(r)) FaireDraw(r, AGraphic, false);
}

void TCanvas::StretchDraw(const TRect& R, const TGraphic& AGraphic) {
  if (!EstVide(R) && !AGraphic.Empty()) FaireDraw(R, AGraphic, true);
}

void TCanvas::CopyRect(const TRect& ADest, const TCanvas& ACanvas, const TRect& ASource) {
  const TBitmap* source = ACanvas.BitmapSource();
  if (!source || source->Empty() || EstVide(ADest) || EstVide(ASource)) return;
  FaireCopyRect(ADest, *source, ASource);
}

TColor TCanvas::Pixels(int X, int Y) const {
  const TRect zone = ClipRect();
  if (X < zone.Left || X >= zone.Right || Y < zone.Top || Y >= zone.Bottom) return clNone;
  return LirePixel(X, Y);
}

void TCanvas::SetPixels(int X, int Y, TColor AColor) { FaireSetPixel(X, Y, AColor); }

TColor TCanvas::LirePixel(int, int) const { return clNone; }

TRect TCanvas::ClipRect() const {
  TRect zone = Limites();
  if (!FAvecClip) return zone;
  if (EstVide(zone)) return FClip;
  zone = TRect{std::max(zone.Left, FClip.Left), std::max(zone.Top, FClip.Top), std::min(zone.Right, FClip.Right),
               std::min(zone.Bottom, FClip.Bottom)};
  return EstVide(zone) ? TRect{} : zone;
}

void TCanvas::IntersectClipRect(int X1, int Y1, int X2, int Y2) {
  TRect r{X1, Y1, X2, Y2};
  if (FAvecClip)
    r = TRect{std::max(r.Left, FClip.Left), std::max(r.Top, FClip.Top), std::min(r.Right, FClip.Right),
              std::min(r.Bottom, FClip.Bottom)};
  // An empty intersection clips everything away.
  FClip = EstVide(r) ? TRect{} : r;
  FAvecClip = true;
}

int TCanvas::SaveDC() {
  FNiveaux.push_back(Outils());
  return static_cast<int>(FNiveaux.size());
}

bool TCanvas::RestoreDC(int ALevel) {
  const int nombre = static_cast<int>(FNiveaux.size());
  const int niveau = ALevel < 0 ? nombre + 1 + ALevel : ALevel;
  if (ALevel == 0 || niveau < 1 || niveau > nombre) return false;
  const TOutilsCanvas outils = FNiveaux[static_cast<size_t>(niveau - 1)];
  FNiveaux.resize(static_cast<size_t>(niveau - 1));
  AppliquerOutils(outils);
  return true;
}

int TCanvas::SetBkMode(int AMode) {
  const int ancien = FModeFond;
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
  o.CouleurPlume = FPen.Color();
  o.EpaisseurPlume = FPen.Width();
  o.StylePlume = FPen.Style();
  o.CouleurBrosse = FBrush.Color();
  o.StyleBrosse = FBrush.Style();
  o.NomPolice = FFont.Name();
  o.HauteurPolice = FFont.Height();
  o.PixelsPerInch = FFont.PixelsPerInch();
  o.StylePolice = FFont.Style();
  o.CouleurPolice = FFont.Color();
  o.OrientationPolice = FFont.Orientation();
  o.QualitePolice = FFont.Quality();
  o.ModeFond = FModeFond;
  o.AlignementTexte = FAlignementTexte;
  o.SensArcs = FSensArcs;
  o.PenPos = FPenPos;
  o.AvecClip = FAvecClip;
  o.Clip = FClip;
  return o;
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
