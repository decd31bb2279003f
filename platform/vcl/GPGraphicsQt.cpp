#include "platform/vcl/GPGraphicsQt.h"

#include <QImage>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Far beyond any device, and small enough for the painter's fixed-point
// arithmetic: the painted path is brought into it.
constexpr double kCoordonneeMaxGP = 1 << 24;
// The widest pen painted.
constexpr double kLargeurPlumeMaxGP = 1 << 16;

QColor CouleurGP(TGPColor AColor) { return QColor::fromRgba(AColor.Argb); }

QRectF RectGP(const TGPRect& AR) { return QRectF(AR.X, AR.Y, AR.Width, AR.Height); }

bool RectVideGP(const TGPRect& AR) { return AR.Width <= 0 || AR.Height <= 0; }

// The painter's angle (counter-clockwise, of the ellipse's parameter) for an
// angle clockwise from the x axis to a point of the ellipse in R: the two
// differ when the ellipse is not a circle. Whole turns are kept.
double AngleParametreGP(const QRectF& AR, double AAngle) {
  const double rx = AR.width() / 2;
  const double ry = AR.height() / 2;
  double parametre = AAngle;
  if (rx != ry && rx > 0 && ry > 0) {
    const double a = AAngle * M_PI / 180;
    const double t = std::atan2(rx * std::sin(a), ry * std::cos(a)) * 180 / M_PI;
    parametre = AAngle + std::remainder(t - AAngle, 360.0);
  }
  return -parametre;
}

// The arc of the ellipse in R from AStart over ASweep (clockwise degrees, a
// sweep beyond a whole turn kept to one turn), joined to the current figure
// by a line when AJoindre, else beginning a figure of its own.
void AjouterArcGP(QPainterPath& AChemin, const TGPRect& ARect, double AStart, double ASweep, bool AJoindre) {
  const QRectF r = RectGP(ARect);
  const double debut = std::fmod(AStart, 360.0);
  const double balayage = std::clamp(ASweep, -360.0, 360.0);
  const double a = AngleParametreGP(r, debut);
  const double b = AngleParametreGP(r, debut + balayage);
  if (!AJoindre) AChemin.arcMoveTo(r, a);
  AChemin.arcTo(r, a, b - a);
}

QPolygonF PolygoneGP(std::span<const TGPPoint> APoints) {
  QPolygonF polygone;
  polygone.reserve(static_cast<qsizetype>(APoints.size()));
  for (const TGPPoint& p : APoints) polygone.append(QPointF(p.X, p.Y));
  return polygone;
}

QPainterPath CheminDeCheminGP(const TGPGraphicsPath& APath) {
  QPainterPath chemin;
  // The current figure is open and has a point to join to.
  bool ouverte = false;
  for (const TElementCheminGP& e : APath.Elements()) {
    switch (e.Type) {
      case TTypeElementCheminGP::Ligne:
        if (e.Points.size() != 2) break;
        if (ouverte)
          chemin.lineTo(e.Points[0].X, e.Points[0].Y);
        else
          chemin.moveTo(e.Points[0].X, e.Points[0].Y);
        chemin.lineTo(e.Points[1].X, e.Points[1].Y);
        ouverte = true;
        break;
      case TTypeElementCheminGP::Arc:
        if (RectVideGP(e.Rect) || !std::isfinite(e.StartAngle) || !std::isfinite(e.SweepAngle)) break;
        AjouterArcGP(chemin, e.Rect, e.StartAngle, e.SweepAngle, ouverte);
        ouverte = true;
        break;
      case TTypeElementCheminGP::Ellipse:
        if (RectVideGP(e.Rect)) break;
        chemin.addEllipse(RectGP(e.Rect));
        ouverte = false;
        break;
      case TTypeElementCheminGP::Secteur: {
        if (RectVideGP(e.Rect) || !std::isfinite(e.StartAngle) || !std::isfinite(e.SweepAngle)) break;
        chemin.moveTo(RectGP(e.Rect).center());
        AjouterArcGP(chemin, e.Rect, e.StartAngle, e.SweepAngle, true);
        chemin.closeSubpath();
        ouverte = false;
        break;
      }
      case TTypeElementCheminGP::Polygone:
        if (e.Points.size() < 2) break;
        chemin.addPolygon(PolygoneGP(e.Points));
        chemin.closeSubpath();
        ouverte = false;
        break;
      case TTypeElementCheminGP::FermerFigure:
        if (ouverte) chemin.closeSubpath();
        ouverte = false;
        break;
      case TTypeElementCheminGP::NouvelleFigure: ouverte = false; break;
    }
  }
  return chemin;
}

// The outline or area of a drawing, in the canvas's coordinates.
QPainterPath CheminGP(const TDessinGP& ADessin) {
  QPainterPath chemin;
  switch (ADessin.Operation) {
    case TOperationGP::DrawLine:
    case TOperationGP::DrawLines:
      if (ADessin.Points.size() < 2) break;
      chemin.addPolygon(PolygoneGP(ADessin.Points));
      break;
    case TOperationGP::DrawRectangle:
    case TOperationGP::FillRectangle:
      if (!RectVideGP(ADessin.Rect)) chemin.addRect(RectGP(ADessin.Rect));
      break;
    case TOperationGP::DrawEllipse:
    case TOperationGP::FillEllipse:
      if (!RectVideGP(ADessin.Rect)) chemin.addEllipse(RectGP(ADessin.Rect));
      break;
    case TOperationGP::DrawPie:
    case TOperationGP::FillPie:
      if (RectVideGP(ADessin.Rect) || !std::isfinite(ADessin.StartAngle) || !std::isfinite(ADessin.SweepAngle)) break;
      chemin.moveTo(RectGP(ADessin.Rect).center());
      AjouterArcGP(chemin, ADessin.Rect, ADessin.StartAngle, ADessin.SweepAngle, true);
      chemin.closeSubpath();
      break;
    case TOperationGP::DrawArc:
      if (RectVideGP(ADessin.Rect) || !std::isfinite(ADessin.StartAngle) || !std::isfinite(ADessin.SweepAngle)) break;
      AjouterArcGP(chemin, ADessin.Rect, ADessin.StartAngle, ADessin.SweepAngle, false);
      break;
    case TOperationGP::DrawPolygon:
    case TOperationGP::FillPolygon:
      if (ADessin.Points.size() < 2) break;
      chemin.addPolygon(PolygoneGP(ADessin.Points));
      chemin.closeSubpath();
      break;
    case TOperationGP::DrawPath:
    case TOperationGP::FillPath: chemin = CheminDeCheminGP(ADessin.Path); break;
  }
  return chemin;
}

bool EstRemplissageGP(TOperationGP AOperation) {
  switch (AOperation) {
    case TOperationGP::FillRectangle:
    case TOperationGP::FillEllipse:
    case TOperationGP::FillPie:
    case TOperationGP::FillPolygon:
    case TOperationGP::FillPath: return true;
    default: return false;
  }
}

// The area a pen covers along a path. Outlines are filled as areas rather
// than stroked by the painter, whose thin pens leave out the corners of
// their joins.
QPainterPath TraitGP(const QPainterPath& AChemin, const TGPPen& APen, double AEchelle) {
  QPainterPathStroker trait;
  trait.setWidth(APen.GetWidth() > 0 ? std::min(APen.GetWidth() * AEchelle, kLargeurPlumeMaxGP) : 1.0);
  trait.setCapStyle(Qt::FlatCap);
  trait.setJoinStyle(Qt::MiterJoin);
  trait.setMiterLimit(10);
  switch (APen.GetDashStyle()) {
    case DashStyleDash: trait.setDashPattern({3, 1}); break;
    case DashStyleDot: trait.setDashPattern({1, 1}); break;
    case DashStyleDashDot: trait.setDashPattern({3, 1, 1, 1}); break;
    case DashStyleDashDotDot: trait.setDashPattern({3, 1, 1, 1, 1, 1}); break;
    default: break;
  }
  // Without overlaps: pixels where parts of the stroke overlap (the inside
  // of a join) would count their coverage twice.
  return trait.createStroke(AChemin).simplified();
}

QBrush BrosseGP(const TGPBrush& ABrush) {
  if (ABrush.Type() == TTypeBrosseGP::Pleine) return QBrush(CouleurGP(ABrush.Couleur()));
  const TMotifHachureGP* motif = MotifHachureGP(ABrush.Hachure());
  if (!motif) return QBrush(Qt::NoBrush);
  QImage tuile(8, 8, QImage::Format_ARGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool devant = ((*motif)[static_cast<size_t>(y)] & (0x80 >> x)) != 0;
      tuile.setPixel(x, y, (devant ? ABrush.Couleur() : ABrush.CouleurFond()).Argb);
    }
  return QBrush(tuile);
}

}  // namespace

void PeindreDessinGP(QPainter& APeintre, const TDessinGP& ADessin, const QTransform& AVersPeintre,
                     double AEchellePlume) {
  // By default a coordinate is a pixel's centre, where the painter puts its
  // top-left corner.
  const double decalage = ADessin.DemiPixel() ? 0.0 : 0.5;
  QPainterPath chemin = (AVersPeintre * QTransform::fromTranslate(decalage, decalage)).map(CheminGP(ADessin));
  if (chemin.isEmpty()) return;
  for (int i = 0; i < chemin.elementCount(); ++i) {
    const QPainterPath::Element e = chemin.elementAt(i);
    chemin.setElementPositionAt(i, std::clamp(e.x, -kCoordonneeMaxGP, kCoordonneeMaxGP),
                                std::clamp(e.y, -kCoordonneeMaxGP, kCoordonneeMaxGP));
  }
  APeintre.setRenderHint(QPainter::Antialiasing, ADessin.Lisse());
  APeintre.setRenderHint(QPainter::SmoothPixmapTransform, false);
  APeintre.setPen(Qt::NoPen);
  if (EstRemplissageGP(ADessin.Operation)) {
    const QBrush brosse = BrosseGP(ADessin.Brush);
    if (brosse.style() == Qt::NoBrush) return;
    chemin.setFillRule(Qt::OddEvenFill);
    APeintre.setBrush(brosse);
    APeintre.drawPath(chemin);
  } else {
    APeintre.setBrush(CouleurGP(ADessin.Pen.GetColor()));
    APeintre.drawPath(TraitGP(chemin, ADessin.Pen, AEchellePlume));
  }
}

}  // namespace orv
