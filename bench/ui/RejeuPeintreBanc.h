// The anchor of the chart benchmarks: the shapes, lines and texts a drawing
// left on the recording canvas, turned once into plain painter calls with the
// same pens, brushes, fonts and clips, then drawn by the toolkit alone. What
// the conversion cannot express is counted, so that the picture check and the
// figures say what the anchor left out.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <cmath>
#include <vector>

#include "platform/rtl/Couleurs.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/GPGraphics.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/GraphicsQt.h"

namespace orv::bench {

// Replays a recorded canvas drawing through QPainter alone. The constructor hands the records one
// by one to Convertir, which turns each into a trace holding its shape, tools and clip, and passes
// GDI+ style drawings on to ConvertirGP. Fonts are kept once in a shared table and named by index.
// Dessiner then walks the finished traces, so none of the conversion work, text measuring
// included, falls into a drawing pass, and it can be called repeatedly because it changes nothing
// in the object.
enum class TGenreTrace : uint8_t { Rect, Cadre, Ligne, Polygone, Polyligne, Ellipse, Secteur, Arc, Texte };

// One painter call. Genre decides which fields Dessiner reads; the others may hold leftovers. For
// a text, Points[0] is the top-left corner of the cell and Rect is the cell itself placed at (0,
// 0).
struct TTrace {
  TGenreTrace Genre = TGenreTrace::Rect;
  QRect Rect;
  QPolygon Points;
  QString Texte;
  int Angle = 0;    // sixteenths of a degree (Secteur, Arc); tenths for a text's orientation
  int Etendue = 0;  // sixteenths of a degree (Secteur, Arc); a text's ascent
  QPen Plume;
  QBrush Brosse;
  int Police = -1;  // index in TRejeuPeintre::Polices
  bool Lisse = false;
  bool AvecClip = false;
  QRect Clip;
};

// A TColor keeps red in its low byte and blue in its third, the reverse of a QRgb: 0x00FF8000
// gives red 0, green 128, blue 255. ColorToRGB first resolves system colours.
inline QColor CouleurQt(TColor ACouleur) {
  const TColor c = ColorToRGB(ACouleur);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

inline QColor CouleurQt(TGPColor ACouleur) {
  return QColor(ACouleur.GetR(), ACouleur.GetG(), ACouleur.GetB(), ACouleur.GetA());
}

inline QPen PlumeQt(const TOutilsCanvas& AOutils) {
  if (AOutils.StylePlume == psClear) return QPen(Qt::NoPen);
  // A width of 0 or less is raised to 1.
  QPen plume(CouleurQt(AOutils.CouleurPlume), std::max(1, AOutils.EpaisseurPlume));
  // QPen's own defaults are a square cap and a bevel join; a square cap would lengthen each end by
  // half the pen's width.
  plume.setCapStyle(Qt::FlatCap);
  plume.setJoinStyle(Qt::MiterJoin);
  switch (AOutils.StylePlume) {
    case psDash: plume.setStyle(Qt::DashLine); break;
    case psDot: plume.setStyle(Qt::DotLine); break;
    case psDashDot: plume.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: plume.setStyle(Qt::DashDotDotLine); break;
    // The remaining styles keep the solid line the pen was built with.
    default: break;
  }
  return plume;
}

inline QBrush BrosseQt(const TOutilsCanvas& AOutils) {
  if (AOutils.StyleBrosse == bsClear) return QBrush(Qt::NoBrush);
  return QBrush(CouleurQt(AOutils.CouleurBrosse));
}

class TRejeuPeintre {
public:
  // Converts the recorded calls; the calls it cannot express are counted in NonConvertis.
  explicit TRejeuPeintre(const std::vector<TEnregistrementCanvas>& AEnregistrements) {
    // The order of the records is kept, since later shapes cover earlier ones.
    for (const TEnregistrementCanvas& e : AEnregistrements) Convertir(e);
  }

  void Dessiner(QImage& AImage) const {
    QPainter peintre(&AImage);
    // These four locals mirror the painter's state so that a setter runs only on a change. They
    // start as a new QPainter does, without antialiasing or clip; -1 matches no font index, so the
    // first text sets its font.
    bool lisse = false;
    bool clip = false;
    QRect rectClip;
    int police = -1;
    for (const TTrace& t : Traces) {
      if (t.Lisse != lisse) {
        peintre.setRenderHint(QPainter::Antialiasing, t.Lisse);
        lisse = t.Lisse;
      }
      // Rectangles are compared only when the trace is clipped. After an unclipped trace, the
      // change of AvecClip alone makes the next clipped one set its rectangle again.
      if (t.AvecClip != clip || (t.AvecClip && t.Clip != rectClip)) {
        if (t.AvecClip)
          peintre.setClipRect(t.Clip);
        else
          peintre.setClipping(false);
        clip = t.AvecClip;
        rectClip = t.Clip;
      }
      switch (t.Genre) {
        case TGenreTrace::Rect: peintre.fillRect(t.Rect, t.Brosse); break;
        case TGenreTrace::Cadre:
          peintre.setPen(t.Plume);
          peintre.setBrush(t.Brosse);
          peintre.drawRect(t.Rect);
          break;
        case TGenreTrace::Ligne:
          peintre.setPen(t.Plume);
          // Both points are there: Convertir adds two for a line, and ConvertirGP refuses a line
          // with another count.
          peintre.drawLine(t.Points[0], t.Points[1]);
          break;
        case TGenreTrace::Polygone:
          peintre.setPen(t.Plume);
          peintre.setBrush(t.Brosse);
          peintre.drawPolygon(t.Points);
          break;
        case TGenreTrace::Polyligne:
          peintre.setPen(t.Plume);
          peintre.drawPolyline(t.Points);
          break;
        case TGenreTrace::Ellipse:
          peintre.setPen(t.Plume);
          peintre.setBrush(t.Brosse);
          peintre.drawEllipse(t.Rect);
          break;
        case TGenreTrace::Secteur:
          peintre.setPen(t.Plume);
          peintre.setBrush(t.Brosse);
          peintre.drawPie(t.Rect, t.Angle, t.Etendue);
          break;
        case TGenreTrace::Arc:
          peintre.setPen(t.Plume);
          peintre.drawArc(t.Rect, t.Angle, t.Etendue);
          break;
        case TGenreTrace::Texte:
          // The font is set before the save() below, so restore() leaves it in place and police
          // stays true.
          if (t.Police != police) {
            peintre.setFont(Polices[static_cast<size_t>(t.Police)]);
            police = t.Police;
          }
          peintre.setPen(t.Plume);
          if (t.Angle == 0) {
            if (t.Brosse.style() != Qt::NoBrush) peintre.fillRect(t.Rect.translated(t.Points[0]), t.Brosse);
            // drawText takes the baseline, so the ascent is added to the top of the cell: top 100
            // and ascent 12 draw at 112.
            peintre.drawText(t.Points[0] + QPoint(0, t.Etendue), t.Texte);
          } else {
            // The cell turns about its top-left corner, tenths of a degree counter-clockwise.
            peintre.save();
            peintre.translate(t.Points[0]);
            // QPainter turns clockwise for positive angles, hence the sign: 900 becomes -90
            // degrees.
            peintre.rotate(-t.Angle / 10.0);
            // No translation here, as the painter's origin already sits on the cell's corner.
            if (t.Brosse.style() != Qt::NoBrush) peintre.fillRect(t.Rect, t.Brosse);
            peintre.drawText(QPoint(0, t.Etendue), t.Texte);
            peintre.restore();
          }
          break;
      }
    }
  }

  std::vector<TTrace> Traces;
  // Only ever appended to, so the indices held by the traces stay valid.
  std::vector<QFont> Polices;
  int NonConvertis = 0;

private:
  // Built from width and height because QRect's right and bottom edges are inclusive while TRect's
  // are not: {10, 10, 30, 20} gives 20 by 10 pixels.
  static QRect RectQt(const TRect& AR) { return QRect(AR.Left, AR.Top, AR.Width(), AR.Height()); }

  // Returns the index of the font described by the tools, adding it when no equal QFont is in the
  // table yet. The linear search runs during conversion only.
  int IndicePolice(const TOutilsCanvas& AOutils) {
    TFont police;
    police.SetPixelsPerInch(AOutils.PixelsPerInch);
    police.SetName(AOutils.NomPolice);
    police.SetHeight(AOutils.HauteurPolice);
    police.SetStyle(AOutils.StylePolice);
    const QFont qt = PoliceQt(police);
    for (size_t i = 0; i < Polices.size(); ++i)
      if (Polices[i] == qt) return static_cast<int>(i);
    Polices.push_back(qt);
    return static_cast<int>(Polices.size() - 1);
  }

  // Works on a local trace that is stored only at the end, so a refused record leaves Traces
  // untouched. Pen, brush and clip come from the recorded tools; the cases below replace what
  // their operation uses differently.
  void Convertir(const TEnregistrementCanvas& AE) {
    TTrace t;
    const TOutilsCanvas& o = AE.Outils;
    t.AvecClip = o.AvecClip;
    t.Clip = RectQt(o.Clip);
    t.Plume = PlumeQt(o);
    t.Brosse = BrosseQt(o);
    switch (AE.Operation) {
      case TOperationCanvas::FillRect:
        t.Genre = TGenreTrace::Rect;
        // Not shrunk as the outlined shapes are: fillRect covers exactly the width and height
        // given.
        t.Rect = RectQt(AE.Rect);
        break;
      case TOperationCanvas::Rectangle:
        // The pen's frame lies inside the rectangle.
        t.Genre = TGenreTrace::Cadre;
        // drawRect with a pen of 1 covers one pixel more than the rectangle's size: a width of 10
        // is passed as 9 and paints columns 0 to 9.
        t.Rect = RectQt(AE.Rect).adjusted(0, 0, -1, -1);
        break;
      case TOperationCanvas::FrameRect:
        t.Genre = TGenreTrace::Cadre;
        t.Rect = RectQt(AE.Rect).adjusted(0, 0, -1, -1);
        // FrameRect draws its border in the brush's colour, one pixel wide, and leaves the inside
        // alone.
        t.Plume = QPen(CouleurQt(o.CouleurBrosse), 1);
        t.Brosse = QBrush(Qt::NoBrush);
        break;
      case TOperationCanvas::LineTo:
        t.Genre = TGenreTrace::Ligne;
        // The line starts at the pen position stored with the tools and ends at the record's first
        // point.
        t.Points << QPoint(o.PenPos.X, o.PenPos.Y) << QPoint(AE.Points[0].X, AE.Points[0].Y);
        break;
      case TOperationCanvas::Polygon:
      case TOperationCanvas::Polyline:
        t.Genre = AE.Operation == TOperationCanvas::Polygon ? TGenreTrace::Polygone : TGenreTrace::Polyligne;
        for (const TPoint& p : AE.Points) t.Points << QPoint(p.X, p.Y);
        break;
      case TOperationCanvas::Ellipse:
        t.Genre = TGenreTrace::Ellipse;
        t.Rect = RectQt(AE.Rect).adjusted(0, 0, -1, -1);
        break;
      case TOperationCanvas::TextOut: {
        // TA_UPDATECP is ignored; any other alignment than left and top is counted and dropped
        // before the font lookup, so it adds no font.
        if ((o.AlignementTexte & ~TA_UPDATECP) != (TA_LEFT | TA_TOP)) {
          ++NonConvertis;
          return;
        }
        t.Genre = TGenreTrace::Texte;
        t.Police = IndicePolice(o);
        t.Texte = QString::fromUtf16(AE.Texte.data(), static_cast<qsizetype>(AE.Texte.size()));
        t.Angle = o.OrientationPolice;
        const QFontMetrics mesures(Polices[static_cast<size_t>(t.Police)]);
        t.Points << QPoint(AE.Points[0].X, AE.Points[0].Y);
        t.Rect = QRect(0, 0, mesures.horizontalAdvance(t.Texte), mesures.height());
        t.Etendue = mesures.ascent();
        t.Plume = QPen(CouleurQt(o.CouleurPolice));
        // Dessiner paints a ground behind the text only if the brush has a style, so a transparent
        // background mode must clear it.
        if (o.ModeFond != OPAQUE) t.Brosse = QBrush(Qt::NoBrush);
        break;
      }
      case TOperationCanvas::DessinGP:
        if (!ConvertirGP(*AE.DessinGP, t)) {
          ++NonConvertis;
          return;
        }
        break;
      default: ++NonConvertis; return;
    }
    Traces.push_back(std::move(t));
  }

  // Fills the fields for all operations alike, then picks the genre. Returns false when there is
  // no matching genre or a line lacks its two points; the caller then drops the trace. The clip
  // set by Convertir is kept.
  static bool ConvertirGP(const TDessinGP& AD, TTrace& AT) {
    AT.Lisse = AD.Lisse();
    QPen plume(CouleurQt(AD.Pen.GetColor()), static_cast<double>(AD.Pen.GetWidth()));
    const QBrush brosse(CouleurQt(AD.Brush.Couleur()));
    const QRect r(AD.Rect.X, AD.Rect.Y, AD.Rect.Width, AD.Rect.Height);
    const bool remplir = AD.Operation == TOperationGP::FillRectangle || AD.Operation == TOperationGP::FillEllipse ||
                         AD.Operation == TOperationGP::FillPie || AD.Operation == TOperationGP::FillPolygon;
    // Fill operations get a brush and no outline, draw operations a pen and no filling, so both
    // can share one genre.
    AT.Plume = remplir ? QPen(Qt::NoPen) : plume;
    AT.Brosse = remplir ? brosse : QBrush(Qt::NoBrush);
    AT.Rect = r;
    for (const TGPPoint& p : AD.Points) AT.Points << QPoint(p.X, p.Y);
    // GDI+ angles are degrees clockwise, Qt's are sixteenths counter-clockwise: a sweep of 90
    // becomes -1440.
    AT.Angle = static_cast<int>(std::lround(-AD.StartAngle * 16));
    AT.Etendue = static_cast<int>(std::lround(-AD.SweepAngle * 16));
    switch (AD.Operation) {
      case TOperationGP::DrawLine: AT.Genre = TGenreTrace::Ligne; return AT.Points.size() == 2;
      case TOperationGP::DrawLines: AT.Genre = TGenreTrace::Polyligne; return true;
      case TOperationGP::DrawRectangle:
      // The rectangle keeps its full size here: without a pen drawRect fills exactly that width
      // and height, and with one the outline reaches one pixel further, as in GDI+.
      case TOperationGP::FillRectangle: AT.Genre = TGenreTrace::Cadre; return true;
      case TOperationGP::DrawEllipse:
      case TOperationGP::FillEllipse: AT.Genre = TGenreTrace::Ellipse; return true;
      case TOperationGP::DrawPie:
      case TOperationGP::FillPie: AT.Genre = TGenreTrace::Secteur; return true;
      case TOperationGP::DrawArc: AT.Genre = TGenreTrace::Arc; return true;
      case TOperationGP::DrawPolygon:
      case TOperationGP::FillPolygon: AT.Genre = TGenreTrace::Polygone; return true;
      default: return false;
    }
  }
};

}  // namespace orv::bench
