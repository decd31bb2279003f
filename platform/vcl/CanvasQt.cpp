#include "platform/vcl/CanvasQt.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/vcl/GPGraphicsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MetriquesPoliceQt.h"

namespace orv {

namespace {

// Far beyond any device, and small enough for the painter's fixed-point
// arithmetic: coordinates are brought into it before they reach Qt.
constexpr int64_t kCoordonneeMax = int64_t{1} << 24;

int Borne(double AValeur) {
  if (!(AValeur == AValeur)) return 0;
  return static_cast<int>(std::clamp<double>(std::round(AValeur), -kCoordonneeMax, kCoordonneeMax));
}

// The pixels of a rectangle with exclusive right and bottom edges.
QRect ZoneQt(const TRect& AR) { return QRect(AR.Left, AR.Top, AR.Right - AR.Left, AR.Bottom - AR.Top); }

// The dash lengths of the original's one-pixel styled pens.
QList<qreal> MotifTrait(TPenStyle AStyle) {
  switch (AStyle) {
    case psDash:
      return {18, 6};
    case psDot:
      return {3, 3};
    case psDashDot:
      return {9, 6, 3, 6};
    case psDashDotDot:
      return {9, 3, 3, 3, 3, 3};
    case psAlternate:
      return {1, 1};
    default:
      return {};
  }
}

Qt::BrushStyle MotifBrosse(TBrushStyle AStyle) {
  switch (AStyle) {
    case bsClear:
      return Qt::NoBrush;
    case bsHorizontal:
      return Qt::HorPattern;
    case bsVertical:
      return Qt::VerPattern;
    case bsFDiagonal:
      return Qt::FDiagPattern;
    case bsBDiagonal:
      return Qt::BDiagPattern;
    case bsCross:
      return Qt::CrossPattern;
    case bsDiagCross:
      return Qt::DiagCrossPattern;
    default:
      return Qt::SolidPattern;
  }
}

// The band between two nested rectangles (the outer one's pixels less the inner one's).
void RemplirCadre(QPainter& APeintre, const TRect& AExterieur, const TRect& AInterieur, const QBrush& ABrosse) {
  if (AInterieur.Right <= AInterieur.Left || AInterieur.Bottom <= AInterieur.Top) {
    APeintre.fillRect(ZoneQt(AExterieur), ABrosse);
    return;
  }
  APeintre.fillRect(ZoneQt({AExterieur.Left, AExterieur.Top, AExterieur.Right, AInterieur.Top}), ABrosse);
  APeintre.fillRect(ZoneQt({AExterieur.Left, AInterieur.Bottom, AExterieur.Right, AExterieur.Bottom}), ABrosse);
  APeintre.fillRect(ZoneQt({AExterieur.Left, AInterieur.Top, AInterieur.Left, AInterieur.Bottom}), ABrosse);
  APeintre.fillRect(ZoneQt({AInterieur.Right, AInterieur.Top, AExterieur.Right, AInterieur.Bottom}), ABrosse);
}

// The angle (degrees, counter-clockwise on screen) of the ray from the
// ellipse's centre through P, as a parameter of the ellipse.
double AngleSurEllipse(const TRect& AR, TPoint AP) {
  const double cx = (static_cast<double>(AR.Left) + AR.Right) / 2;
  const double cy = (static_cast<double>(AR.Top) + AR.Bottom) / 2;
  const double rx = std::max(1.0, (static_cast<double>(AR.Right) - AR.Left) / 2);
  const double ry = std::max(1.0, (static_cast<double>(AR.Bottom) - AR.Top) / 2);
  return std::atan2(-(AP.Y - cy) / ry, (AP.X - cx) / rx) * 180 / M_PI;
}

}  // namespace

struct TCanvasQt::Impl {
  QPainter* Peintre = nullptr;
  TRect LimitesPeintre;
  double OrigineX = 0, OrigineY = 0, EchelleX = 1, EchelleY = 1;

  int X(int64_t AX) const { return Borne(OrigineX + AX * EchelleX); }
  int Y(int64_t AY) const { return Borne(OrigineY + AY * EchelleY); }
  TPoint Point(TPoint AP) const { return TPoint{X(AP.X), Y(AP.Y)}; }
  TRect Rect(const TRect& AR) const { return TRect{X(AR.Left), Y(AR.Top), X(AR.Right), Y(AR.Bottom)}; }
};

TCanvasQt::TCanvasQt(TBitmap& ABitmap) : FBitmap(&ABitmap), FImpl(std::make_unique<Impl>()) {}

TCanvasQt::TCanvasQt(TPeintreQt& APeintre, const TRect& ALimites, int APixelsPerInch)
    : FImpl(std::make_unique<Impl>()) {
  FImpl->Peintre = &APeintre.Peintre;
  FImpl->LimitesPeintre = ALimites;
  // The default size again, at the device's resolution.
  Font().SetPixelsPerInch(APixelsPerInch);
  Font().SetSize(TFont().Size());
}

TCanvasQt::~TCanvasQt() = default;

void TCanvasQt::SetEchelle(double AOrigineX, double AOrigineY, double AEchelleX, double AEchelleY) {
  FImpl->OrigineX = AOrigineX;
  FImpl->OrigineY = AOrigineY;
  FImpl->EchelleX = AEchelleX > 0 ? AEchelleX : 1;
  FImpl->EchelleY = AEchelleY > 0 ? AEchelleY : 1;
}

TRect TCanvasQt::Limites() const {
  if (FBitmap) return TRect{0, 0, FBitmap->Width(), FBitmap->Height()};
  return FImpl->LimitesPeintre;
}

namespace {

// One operation on a painter the canvas does not begin: its state saved
// before and given back after, exception or not.
class TEtatSauve {
public:
  explicit TEtatSauve(QPainter& APeintre) : FPeintre(APeintre) { FPeintre.save(); }
  ~TEtatSauve() { FPeintre.restore(); }
  TEtatSauve(const TEtatSauve&) = delete;
  TEtatSauve& operator=(const TEtatSauve&) = delete;

private:
  QPainter& FPeintre;
};

// The painter a bitmap keeps open for its canvases, held for one operation.
class TPeintreBitmap {
public:
  TPeintreBitmap(TBitmap& ABitmap, bool AOpaque)
      : FBitmap(ABitmap), FPeintre(AccesImageQt::Prendre(ABitmap, AOpaque)) {}
  ~TPeintreBitmap() {
    if (FPeintre) AccesImageQt::Rendre(FBitmap);
  }
  TPeintreBitmap(const TPeintreBitmap&) = delete;
  TPeintreBitmap& operator=(const TPeintreBitmap&) = delete;
  QPainter* Peintre() const { return FPeintre; }

private:
  TBitmap& FBitmap;
  QPainter* FPeintre;
};

constexpr QPainter::RenderHints kIndicationsCanvas = QPainter::TextAntialiasing;
constexpr QPainter::RenderHints kIndicationsReglees =
    QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;

void ReglerIndications(QPainter& AP) {
  AP.setRenderHint(QPainter::Antialiasing, false);
  AP.setRenderHint(QPainter::TextAntialiasing, true);
  AP.setRenderHint(QPainter::SmoothPixmapTransform, false);
  AP.setBackgroundMode(Qt::TransparentMode);
}

// A bitmap's painter belongs to the canvases alone. Between two operations it holds the hints
// and modes above, and whatever pen, brush, font, clip, transform and opacity the last one left:
// each operation sets the pen, brush and font it draws with, and the start of the next puts the
// clip, the transform and the opacity back where they differ. Saving and restoring the whole
// state around each operation, as on a painter lent by someone else, allocated a state and gave
// every setting to the raster engine again: more than filling a bar or writing a short text costs.
void PreparerPeintreBitmap(QPainter& AP, bool AAvecClip, const TRect& AClip) {
  if ((AP.renderHints() & kIndicationsReglees) != kIndicationsCanvas || AP.backgroundMode() != Qt::TransparentMode)
    ReglerIndications(AP);
  if (AP.transform().type() != QTransform::TxNone) AP.resetTransform();
  if (AP.opacity() != 1.0) AP.setOpacity(1.0);
  if (AAvecClip)
    AP.setClipRect(ZoneQt(AClip), Qt::ReplaceClip);
  else if (AP.hasClipping())
    AP.setClipping(false);
}

// What every operation of a canvas over Qt starts with: a painter on the
// device, without anti-aliasing, clipped as the canvas is; AOperation runs
// only when something can be painted. On a bitmap the painter stays open
// from one operation to the next.
template <class Operation>
void Peindre(QPainter* APeintre, TBitmap* ABitmap, bool AAvecClip, const TRect& AClip, Operation&& AOperation) {
  if (AAvecClip && (AClip.Right <= AClip.Left || AClip.Bottom <= AClip.Top)) return;
  if (ABitmap) {
    // Unless its alpha is defined, the fourth byte of a bitmap's 32-bit pixels is no opacity: the
    // painter sees the pixels as opaque, as they are drawn, and blends over them as over opaque
    // ones. Painting through the toolkit's non-premultiplied alpha format instead converts every
    // span both ways: five times as long for a chart's bars.
    const TPeintreBitmap peintre(*ABitmap, ABitmap->AlphaFormat() != afDefined);
    if (!peintre.Peintre()) return;
    PreparerPeintreBitmap(*peintre.Peintre(), AAvecClip, AClip);
    AOperation(*peintre.Peintre());
  } else if (APeintre) {
    const TEtatSauve etat(*APeintre);
    ReglerIndications(*APeintre);
    if (AAvecClip) APeintre->setClipRect(ZoneQt(AClip), Qt::IntersectClip);
    AOperation(*APeintre);
  }
}

}  // namespace

// The painter's pen for the canvas's pen: one cosmetic pixel with flat ends
// (the last pixel of a line left out) at width 1, round ends and joins when
// wider; styled pens wider than 1 draw solid, as on the original.
static QPen PlumeQt(const TPen& APen, double AEchelle) {
  if (APen.Style() == psClear || APen.Color() == clNone) return QPen(Qt::NoPen);
  QPen plume(CouleurQt(APen.Color()));
  const int largeur = APen.Width() <= 1 ? 1 : std::max(1, Borne(APen.Width() * AEchelle));
  if (largeur == 1) {
    plume.setWidth(1);
    plume.setCosmetic(true);
    plume.setCapStyle(Qt::FlatCap);
    plume.setJoinStyle(Qt::MiterJoin);
    const QList<qreal> motif = MotifTrait(APen.Style());
    if (!motif.isEmpty()) plume.setDashPattern(motif);
  } else {
    plume.setWidth(largeur);
    plume.setCapStyle(Qt::RoundCap);
    plume.setJoinStyle(Qt::RoundJoin);
  }
  return plume;
}

static QBrush BrosseQt(const TBrush& ABrush) {
  if (ABrush.Style() == bsClear || ABrush.Color() == clNone) return QBrush(Qt::NoBrush);
  if (ABrush.Bitmap() && !ABrush.Bitmap()->Empty()) return QBrush(ImageQt(*ABrush.Bitmap()));
  return QBrush(CouleurQt(ABrush.Color()), MotifBrosse(ABrush.Style()));
}

static int LargeurPlume(const TPen& APen, double AEchelle) {
  return APen.Width() <= 1 ? 1 : std::max(1, Borne(APen.Width() * AEchelle));
}

// A pen drawn as solid bands rather than stroked.
static bool PlumePleine(const TPen& APen) {
  return APen.Style() == psSolid || APen.Style() == psInsideFrame || APen.Width() > 1;
}

void TCanvasQt::FaireLigne(TPoint ADe, TPoint AA) {
  const TPoint de = FImpl->Point(ADe);
  const TPoint a = FImpl->Point(AA);
  if (de == a) return;
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()), [&](QPainter& AP) {
    AP.setPen(PlumeQt(Pen(), FImpl->EchelleX));
    AP.drawLine(de.X, de.Y, a.X, a.Y);
  });
}

void TCanvasQt::FaireRectangle(const TRect& ARect) {
  const TRect r = FImpl->Rect(ARect);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const bool sansPlume = Pen().Style() == psClear || Pen().Color() == clNone;
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()), [&](QPainter& AP) {
    const QBrush brosse = BrosseQt(Brush());
    // Without a pen the filled rectangle is one pixel smaller each way.
    if (brosse.style() != Qt::NoBrush) {
      const TRect fond = sansPlume ? TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}
                                   : TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
      if (fond.Right > fond.Left && fond.Bottom > fond.Top) AP.fillRect(ZoneQt(fond), brosse);
    }
    if (sansPlume) return;
    if (PlumePleine(Pen())) {
      const int w = LargeurPlume(Pen(), FImpl->EchelleX);
      TRect exterieur = r;
      if (Pen().Style() != psInsideFrame) {
        const int o = (w - 1) / 2;
        exterieur = TRect{r.Left - o, r.Top - o, r.Right - o + w - 1, r.Bottom - o + w - 1};
      }
      const TRect interieur{exterieur.Left + w, exterieur.Top + w, exterieur.Right - w, exterieur.Bottom - w};
      RemplirCadre(AP, exterieur, interieur, QBrush(CouleurQt(Pen().Color())));
    } else {
      AP.setPen(PlumeQt(Pen(), FImpl->EchelleX));
      AP.setBrush(Qt::NoBrush);
      AP.drawRect(QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1));
    }
  });
}

void TCanvasQt::FaireFillRect(const TRect& ARect) {
  const TRect r = FImpl->Rect(ARect);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()), [&](QPainter& AP) {
    const QBrush brosse = BrosseQt(Brush());
    if (brosse.style() != Qt::NoBrush) AP.fillRect(ZoneQt(r), brosse);
  });
}

void TCanvasQt::FaireFrameRect(const TRect& ARect) {
  const TRect r = FImpl->Rect(ARect);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()), [&](QPainter& AP) {
    const QBrush brosse = BrosseQt(Brush());
    if (brosse.style() == Qt::NoBrush) return;
    RemplirCadre(AP, r, TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, brosse);
  });
}

namespace {

// The rectangle the painter strokes so that the outline of a one-pixel pen
// covers left..right-1 by top..bottom-1; a wide pen's stroke centred on it,
// or kept inside it with psInsideFrame.
QRectF CadreTrace(const TRect& AR, const TPen& APen, int ALargeur) {
  QRectF cadre(AR.Left, AR.Top, AR.Right - AR.Left - 1, AR.Bottom - AR.Top - 1);
  if (ALargeur > 1) {
    cadre = QRectF(AR.Left + 0.5, AR.Top + 0.5, AR.Right - AR.Left - 1, AR.Bottom - AR.Top - 1);
    if (APen.Style() == psInsideFrame) {
      const double retrait = (ALargeur - 1) / 2.0;
      cadre.adjust(retrait, retrait, -retrait, -retrait);
    }
  }
  return cadre;
}

}  // namespace

void TCanvasQt::FaireEllipse(const TRect& ARect) {
  const TRect r = FImpl->Rect(ARect);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()), [&](QPainter& AP) {
    AP.setPen(PlumeQt(Pen(), FImpl->EchelleX));
    AP.setBrush(BrosseQt(Brush()));
    AP.drawEllipse(CadreTrace(r, Pen(), LargeurPlume(Pen(), FImpl->EchelleX)));
  });
}

namespace {

// A rounded rectangle as runs of pixels: row y of the frame covers [Left + Retraits[y], Right -
// Retraits[y]). The corners are quarters of an ellipse of radii ARx, ARy: the insets of the top
// half are computed once and mirrored to the bottom half, so that the four corners are pixel
// mirrors of one another whatever the rasteriser would round.
struct TRectArrondi {
  TRect Cadre;
  std::vector<int> Retraits;

  TRectArrondi(const TRect& ACadre, double ARx, double ARy) : Cadre(ACadre) {
    const int largeur = std::max(0, ACadre.Right - ACadre.Left);
    const int hauteur = std::max(0, ACadre.Bottom - ACadre.Top);
    Retraits.assign(static_cast<size_t>(hauteur), 0);
    ARx = std::min(ARx, largeur / 2.0);
    ARy = std::min(ARy, hauteur / 2.0);
    if (ARx <= 0 || ARy <= 0) return;
    for (int y = 0; y < (hauteur + 1) / 2; ++y) {
      // A pixel is inside when its centre is inside the corner's ellipse.
      const double t = (ARy - (y + 0.5)) / ARy;
      if (t <= 0) break;
      const double bord = ARx - ARx * std::sqrt(1 - t * t);
      const int retrait = std::clamp(static_cast<int>(std::ceil(bord - 0.5)), 0, (largeur - 1) / 2);
      Retraits[static_cast<size_t>(y)] = retrait;
      Retraits[static_cast<size_t>(hauteur - 1 - y)] = retrait;
    }
  }

  // The run of row AY (absolute), empty outside the frame.
  std::pair<int, int> Ligne(int AY) const {
    if (AY < Cadre.Top || AY >= Cadre.Bottom) return {0, 0};
    const int retrait = Retraits[static_cast<size_t>(AY - Cadre.Top)];
    return {Cadre.Left + retrait, Cadre.Right - retrait};
  }
};

void RemplirLigne(QPainter& APeintre, int AY, int ADebut, int AFin, const QBrush& ABrosse) {
  if (AFin > ADebut) APeintre.fillRect(QRect(ADebut, AY, AFin - ADebut, 1), ABrosse);
}

// The pixels of AExterieur left of and right of the run [ADebut, AFin) of row AY.
void RemplirLigneSauf(QPainter& APeintre, int AY, std::pair<int, int> AExterieur, int ADebut, int AFin,
                      const QBrush& ABrosse) {
  if (AFin <= ADebut) {
    RemplirLigne(APeintre, AY, AExterieur.first, AExterieur.second, ABrosse);
    return;
  }
  RemplirLigne(APeintre, AY, AExterieur.first, std::min(ADebut, AExterieur.second), ABrosse);
  RemplirLigne(APeintre, AY, std::max(AFin, AExterieur.first), AExterieur.second, ABrosse);
}

}  // namespace

void TCanvasQt::FaireRoundRect(const TRect& ARect, int AX3, int AY3) {
  const TRect r = FImpl->Rect(ARect);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const double rx = std::min<double>(AX3 * FImpl->EchelleX, r.Right - r.Left) / 2;
  const double ry = std::min<double>(AY3 * FImpl->EchelleY, r.Bottom - r.Top) / 2;
  const bool sansPlume = Pen().Style() == psClear || Pen().Color() == clNone;
  const int w = LargeurPlume(Pen(), FImpl->EchelleX);
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()), [&](QPainter& AP) {
    const QBrush brosse = BrosseQt(Brush());
    if (sansPlume) {
      // Without a pen the filled shape is one pixel smaller each way, as the rectangle.
      if (brosse.style() == Qt::NoBrush) return;
      const TRectArrondi fond(TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}, rx, ry);
      for (int y = fond.Cadre.Top; y < fond.Cadre.Bottom; ++y) {
        const auto [debut, fin] = fond.Ligne(y);
        RemplirLigne(AP, y, debut, fin, brosse);
      }
      return;
    }
    // The outline's outer edge: the frame (a wide pen centred on it overflows by half its width, or
    // stays inside with psInsideFrame) with the corners' radii grown by half the pen, as a stroke
    // along the frame's edge pixels would give; its inner edge the same shape shrunk by the pen.
    TRect exterieur = r;
    double croissance = w / 2.0;
    if (w > 1 && Pen().Style() != psInsideFrame) {
      const int o = (w - 1) / 2;
      exterieur = TRect{r.Left - o, r.Top - o, r.Right - o + w - 1, r.Bottom - o + w - 1};
    } else if (w > 1) {
      croissance = 0.5;
    }
    const TRectArrondi forme(exterieur, rx + croissance, ry + croissance);
    const TRectArrondi interieur(
        TRect{exterieur.Left + w, exterieur.Top + w, exterieur.Right - w, exterieur.Bottom - w},
        std::max(0.0, rx + croissance - w), std::max(0.0, ry + croissance - w));
    // The pixels inside the outline: for a one-pixel pen those of the shape whose four neighbours
    // are in it, so that the outline is one pixel thick everywhere.
    auto dedans = [&](int AY) -> std::pair<int, int> {
      if (w > 1) return interieur.Ligne(AY);
      const auto [debut, fin] = forme.Ligne(AY);
      const auto [debutHaut, finHaut] = forme.Ligne(AY - 1);
      const auto [debutBas, finBas] = forme.Ligne(AY + 1);
      if (finHaut <= debutHaut || finBas <= debutBas) return {0, 0};
      return {std::max({debut + 1, debutHaut, debutBas}), std::min({fin - 1, finHaut, finBas})};
    };
    if (brosse.style() != Qt::NoBrush) {
      for (int y = forme.Cadre.Top; y < forme.Cadre.Bottom; ++y) {
        const auto [debut, fin] = dedans(y);
        RemplirLigne(AP, y, debut, fin, brosse);
      }
    }
    if (PlumePleine(Pen())) {
      const QBrush plume(CouleurQt(Pen().Color()));
      for (int y = forme.Cadre.Top; y < forme.Cadre.Bottom; ++y) {
        const auto [debut, fin] = dedans(y);
        RemplirLigneSauf(AP, y, forme.Ligne(y), debut, fin, plume);
      }
      return;
    }
    // A dotted or dashed pen runs along the edge pixels: down the left side, up the right one.
    QPolygon contour;
    for (int y = forme.Cadre.Top; y < forme.Cadre.Bottom; ++y) contour.append(QPoint(forme.Ligne(y).first, y));
    for (int y = forme.Cadre.Bottom - 1; y >= forme.Cadre.Top; --y)
      contour.append(QPoint(forme.Ligne(y).second - 1, y));
    AP.setPen(PlumeQt(Pen(), FImpl->EchelleX));
    AP.setBrush(Qt::NoBrush);
    AP.drawPolygon(contour);
  });
}

namespace {

QPolygon PolygoneQt(std::span<const TPoint> APoints, const auto& ACarte) {
  QPolygon polygone;
  polygone.reserve(static_cast<qsizetype>(APoints.size()));
  for (const TPoint& p : APoints) {
    const TPoint q = ACarte(p);
    polygone.append(QPoint(q.X, q.Y));
  }
  return polygone;
}

}  // namespace

void TCanvasQt::FairePolygon(std::span<const TPoint> APoints) {
  const QPolygon polygone = PolygoneQt(APoints, [&](TPoint AP) { return FImpl->Point(AP); });
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()), [&](QPainter& AP) {
    AP.setPen(PlumeQt(Pen(), FImpl->EchelleX));
    AP.setBrush(BrosseQt(Brush()));
    AP.drawPolygon(polygone, Qt::OddEvenFill);
  });
}

void TCanvasQt::FairePolyline(std::span<const TPoint> APoints) {
  if (APoints.size() < 2) return;
  const QPolygon polygone = PolygoneQt(APoints, [&](TPoint AP) { return FImpl->Point(AP); });
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()), [&](QPainter& AP) {
    AP.setPen(PlumeQt(Pen(), FImpl->EchelleX));
    AP.setBrush(Qt::NoBrush);
    AP.drawPolyline(polygone);
  });
}

namespace {

// Start and sweep, in sixteenths of a degree as the painter takes them, of
// the part of the ellipse from the ray through P1 to the ray through P2 in
// the arc direction; the same rays give the whole ellipse.
std::pair<int, int> AnglesArc(const TRect& AR, TPoint AP1, TPoint AP2, int ASens) {
  const double debut = AngleSurEllipse(AR, AP1);
  double balayage = AngleSurEllipse(AR, AP2) - debut;
  if (ASens == AD_CLOCKWISE) {
    while (balayage >= 0) balayage -= 360;
  } else {
    while (balayage <= 0) balayage += 360;
  }
  return {static_cast<int>(std::lround(debut * 16)), static_cast<int>(std::lround(balayage * 16))};
}

}  // namespace

void TCanvasQt::FairePie(const TRect& ARect, TPoint AP1, TPoint AP2) {
  const TRect r = FImpl->Rect(ARect);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const auto [debut, balayage] = AnglesArc(ARect, AP1, AP2, ArcDirection());
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()),
          [&, debut = debut, balayage = balayage](QPainter& AP) {
            AP.setPen(PlumeQt(Pen(), FImpl->EchelleX));
            AP.setBrush(BrosseQt(Brush()));
            AP.drawPie(CadreTrace(r, Pen(), LargeurPlume(Pen(), FImpl->EchelleX)), debut, balayage);
          });
}

void TCanvasQt::FaireArc(const TRect& ARect, TPoint AP1, TPoint AP2) {
  const TRect r = FImpl->Rect(ARect);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const auto [debut, balayage] = AnglesArc(ARect, AP1, AP2, ArcDirection());
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()),
          [&, debut = debut, balayage = balayage](QPainter& AP) {
            AP.setPen(PlumeQt(Pen(), FImpl->EchelleX));
            AP.setBrush(Qt::NoBrush);
            AP.drawArc(CadreTrace(r, Pen(), LargeurPlume(Pen(), FImpl->EchelleX)), debut, balayage);
          });
}

namespace {

// The pen of a text colour. A pen made from a colour allocates its data, which a painter then
// compares field by field with its own; the last one made is kept, so that a run of texts in one
// colour gives the painter the very pen it holds.
const QPen& PlumeTexte(TColor AColor) {
  thread_local std::optional<TColor> couleur;
  thread_local QPen plume;
  if (couleur != AColor) {
    // As the painter takes a colour: black for none.
    const QColor qcouleur = CouleurQt(AColor);
    plume = QPen(qcouleur.isValid() ? qcouleur : QColor(Qt::black));
    couleur = AColor;
  }
  return plume;
}

// Draws the text with its reference point at (X, Y) of the device, placed
// by the alignment, turned by the font's orientation, its cell first filled
// with AFond when valid. APoliceCourante, when given, holds the number of the
// drawing font the painter was last given and is kept up to date: setting a
// font resolves it against the device's font into a new one whose face is
// then looked up again, which costs more than drawing a short text.
void DessinerTexte(QPainter& AP, const TFont& AFont, unsigned AAlign, double AX, double AY, double AEchelleX,
                   double AEchelleY, const QString& ATexte, const QBrush& AFond, uint64_t* APoliceCourante) {
  const TPoliceDessin& police = PoliceDessinRetenue(AFont);
  // The advance only where it places the text or its background: shaping a text twice is what a
  // left-aligned run without background (most of them) would pay for nothing.
  const bool avecLargeur = (AAlign & TA_CENTER) != TA_LEFT || AFond.style() != Qt::NoBrush;
  const int largeur = avecLargeur ? police.Metriques.horizontalAdvance(ATexte) : 0;
  const int hauteur = police.Ascent + police.Descent;
  int dx = 0;
  switch (AAlign & TA_CENTER) {
    case TA_RIGHT:
      dx = -largeur;
      break;
    case TA_CENTER:
      dx = -largeur / 2;
      break;
    default:
      break;
  }
  int dy = 0;
  switch (AAlign & TA_BASELINE) {
    case TA_BOTTOM:
      dy = -hauteur;
      break;
    case TA_BASELINE: dy = -police.Ascent; break;
    default:
      break;
  }
  AP.translate(AX, AY);
  if (AEchelleX != 1 || AEchelleY != 1) AP.scale(AEchelleX, AEchelleY);
  if (AFont.Orientation() != 0) AP.rotate(-AFont.Orientation() / 10.0);
  if (AFond.style() != Qt::NoBrush) AP.fillRect(QRect(dx, dy, largeur, hauteur), AFond);
  AP.setPen(PlumeTexte(AFont.Color()));
  const QPoint origine(dx, dy + police.Ascent);
  // A one-character run (a pictogram, a sign) on an image, unturned and unscaled, draws its glyph
  // straight: the same glyph at the same place, without shaping it and realising the font again.
  if (ATexte.size() == 1 && AP.device()->devType() == QInternal::Image &&
      AP.combinedTransform().type() <= QTransform::TxTranslate)
    if (const QGlyphRun* glyphe = GlypheRetenu(AFont, ATexte.front().unicode())) {
      AP.drawGlyphRun(origine, *glyphe);
      return;
    }
  if (!APoliceCourante || *APoliceCourante != police.Numero) {
    AP.setFont(police.Police);
    if (APoliceCourante) *APoliceCourante = police.Numero;
  }
  AP.drawText(origine, ATexte);
}

// Where the font of a bitmap's painter is remembered between operations; none for a painter lent
// by someone else, whose state each operation gives back.
uint64_t* PoliceCourante(TBitmap* ABitmap, const QPainter& AP) {
  return ABitmap ? &AccesImageQt::PolicePeintre(*ABitmap, AP) : nullptr;
}

// What the clip does to a text drawn on a bitmap.
enum class TEffetClip { Aucun, Coupe, Cache };

// Where the ink of a left-aligned text, unturned, falls with the reference point at AReference:
// inside the clip (which then changes nothing, and setting it on the painter costs more than
// drawing a short text: the raster engine lays out clip lines for the whole image), outside the
// image or the clip (nothing to draw), or across an edge or unknown (drawn clipped).
TEffetClip EffetClipTexte(const TFont& AFont, unsigned AAlign, TPoint AReference, StringView ATexte, TRect AVisible,
                          bool AAvecClip) {
  if ((AAlign & TA_CENTER) != TA_LEFT || AFont.Orientation() != 0 || AFont.Style().Contient(fsUnderline) ||
      AFont.Style().Contient(fsStrikeOut))
    return TEffetClip::Coupe;
  TRect encre;
  if (!EncreTextePolice(AFont, ATexte, encre)) return TEffetClip::Coupe;
  if (encre.Right <= encre.Left || encre.Bottom <= encre.Top) return TEffetClip::Cache;
  const TPoliceDessin& police = PoliceDessinRetenue(AFont);
  int64_t dy = 0;
  if ((AAlign & TA_BASELINE) == TA_BOTTOM) dy = -(int64_t{police.Ascent} + police.Descent);
  if ((AAlign & TA_BASELINE) == TA_BASELINE) dy = -int64_t{police.Ascent};
  const int64_t gauche = int64_t{AReference.X} + encre.Left, droite = int64_t{AReference.X} + encre.Right;
  const int64_t haut = AReference.Y + dy + encre.Top, bas = AReference.Y + dy + encre.Bottom;
  if (droite <= AVisible.Left || gauche >= AVisible.Right || bas <= AVisible.Top || haut >= AVisible.Bottom)
    return TEffetClip::Cache;
  if (AAvecClip && gauche >= AVisible.Left && droite <= AVisible.Right && haut >= AVisible.Top &&
      bas <= AVisible.Bottom)
    return TEffetClip::Aucun;
  return AAvecClip ? TEffetClip::Coupe : TEffetClip::Aucun;
}

}  // namespace

void TCanvasQt::FaireTextOut(int AX, int AY, StringView AText) {
  const TPoint reference = FImpl->Point(TextAlign() & TA_UPDATECP ? PenPos() : TPoint{AX, AY});
  const bool fond = BkMode() == OPAQUE && Brush().Style() == bsSolid && Brush().Color() != clNone;
  bool avecClip = AvecClip();
  const bool unite = FImpl->EchelleX == 1 && FImpl->EchelleY == 1 && FImpl->OrigineX == 0 && FImpl->OrigineY == 0;
  if (FBitmap && unite && !fond) {
    TRect visible = Limites();
    if (avecClip)
      visible = TRect{std::max(visible.Left, Clip().Left), std::max(visible.Top, Clip().Top),
                      std::min(visible.Right, Clip().Right), std::min(visible.Bottom, Clip().Bottom)};
    switch (EffetClipTexte(Font(), TextAlign(), reference, AText, visible, avecClip)) {
      case TEffetClip::Cache: return;
      case TEffetClip::Aucun: avecClip = false; break;
      case TEffetClip::Coupe: break;
    }
  }
  // A bitmap's raster painter keeps nothing of the text once drawn: it is read where it is. Other
  // devices (a recording, a printer) may keep it, and get a copy.
  const QString texte = FBitmap ? VueQString(AText) : VersQString(AText);
  Peindre(FImpl->Peintre, FBitmap, avecClip, FImpl->Rect(Clip()), [&](QPainter& AP) {
    DessinerTexte(AP, Font(), TextAlign(), reference.X, reference.Y, FImpl->EchelleX, FImpl->EchelleY, texte,
                  fond ? QBrush(CouleurQt(Brush().Color())) : QBrush(Qt::NoBrush), PoliceCourante(FBitmap, AP));
  });
}

void TCanvasQt::FaireTextRect(const TRect& ARect, int AX, int AY, StringView AText) {
  const TRect r = FImpl->Rect(ARect);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  const TPoint reference = FImpl->Point(TPoint{AX, AY});
  const QString texte = VersQString(AText);
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()), [&](QPainter& AP) {
    AP.setClipRect(ZoneQt(r), Qt::IntersectClip);
    const QBrush brosse = BrosseQt(Brush());
    if (brosse.style() != Qt::NoBrush) AP.fillRect(ZoneQt(r), brosse);
    DessinerTexte(AP, Font(), TextAlign() & ~TA_UPDATECP, reference.X, reference.Y, FImpl->EchelleX, FImpl->EchelleY,
                  texte, QBrush(Qt::NoBrush), PoliceCourante(FBitmap, AP));
  });
}

void TCanvasQt::FaireDraw(const TRect& ARect, const TGraphic& AGraphic, bool) {
  const TRect r = FImpl->Rect(ARect);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()), [&](QPainter& AP) {
    // A graphic may set anything on the painter: given back as it was.
    const TEtatSauve etat(AP);
    TPeintreQt peintre{AP};
    AGraphic.Draw(peintre, r);
  });
}

void TCanvasQt::FaireCopyRect(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect) {
  const TRect r = FImpl->Rect(ADest);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  // The source rectangle within the source's bounds before it is measured;
  // the destination keeps the proportion of the part that remains.
  const TRect s{std::clamp(ASourceRect.Left, 0, ASource.Width()), std::clamp(ASourceRect.Top, 0, ASource.Height()),
                std::clamp(ASourceRect.Right, 0, ASource.Width()),
                std::clamp(ASourceRect.Bottom, 0, ASource.Height())};
  if (s.Right <= s.Left || s.Bottom <= s.Top) return;
  const auto proportion = [](int64_t AV, int64_t AA, int64_t AB, int64_t AC, int64_t AD) {
    return Borne(static_cast<double>(AC) +
                 static_cast<double>(AV - AA) * static_cast<double>(AD - AC) / static_cast<double>(AB - AA));
  };
  const TRect d{proportion(s.Left, ASourceRect.Left, ASourceRect.Right, r.Left, r.Right),
                proportion(s.Top, ASourceRect.Top, ASourceRect.Bottom, r.Top, r.Bottom),
                proportion(s.Right, ASourceRect.Left, ASourceRect.Right, r.Left, r.Right),
                proportion(s.Bottom, ASourceRect.Top, ASourceRect.Bottom, r.Top, r.Bottom)};
  if (d.Right <= d.Left || d.Bottom <= d.Top) return;
  // A copy first: the source may be this very canvas's bitmap.
  const QImage source = ImageQt(ASource).copy(ZoneQt(s)).convertToFormat(QImage::Format_RGB32);
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()),
          [&](QPainter& AP) { AP.drawImage(ZoneQt(d), source); });
}

void TCanvasQt::FaireAlphaBlend(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect,
                                uint8_t AOpacite) {
  if (AOpacite == 0) return;
  const TRect r = FImpl->Rect(ADest);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  // A copy at the destination's size first: the source may be this very
  // canvas's bitmap; stretching takes the nearest pixel, as the original does.
  QImage source = ImageQt(ASource).copy(ZoneQt(ASourceRect)).convertToFormat(QImage::Format_RGB32);
  const QSize taille(r.Right - r.Left, r.Bottom - r.Top);
  if (source.size() != taille) source = source.scaled(taille, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const bool unite = FImpl->EchelleX == 1 && FImpl->EchelleY == 1 && FImpl->OrigineX == 0 && FImpl->OrigineY == 0;
  if (!FBitmap || !unite) {
    // Another device: the painter's own constant opacity.
    Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()), [&](QPainter& AP) {
      AP.setOpacity(AOpacite / 255.0);
      AP.drawImage(ZoneQt(r), source);
    });
    return;
  }
  // On a bitmap the channels are blended here, rounded as the original rounds.
  QImage& image = ImageQt(*FBitmap);
  if (image.isNull()) return;
  TRect zone{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, image.width()),
             std::min(r.Bottom, image.height())};
  if (AvecClip()) {
    const TRect clip = Clip();
    zone = TRect{std::max(zone.Left, clip.Left), std::max(zone.Top, clip.Top), std::min(zone.Right, clip.Right),
                 std::min(zone.Bottom, clip.Bottom)};
  }
  const int a = AOpacite;
  const auto canal = [a](int AS, int AD) { return (AS * a + AD * (255 - a) + 127) / 255; };
  if (image.format() == QImage::Format_ARGB32_Premultiplied) {
    // A window's overlay, transparent where nothing is drawn: the fill covers
    // it as the opacity says and its colour is kept premultiplied, so that the
    // overlay shows it over the painting at that opacity exactly once.
    for (int y = zone.Top; y < zone.Bottom; ++y) {
      auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = zone.Left; x < zone.Right; ++x) {
        const QRgb s = source.pixel(x - r.Left, y - r.Top);
        const QRgb d = ligne[x];
        ligne[x] = qRgba(canal(qRed(s), qRed(d)), canal(qGreen(s), qGreen(d)), canal(qBlue(s), qBlue(d)),
                         canal(255, qAlpha(d)));
      }
    }
    return;
  }
  for (int y = zone.Top; y < zone.Bottom; ++y) {
    for (int x = zone.Left; x < zone.Right; ++x) {
      const QRgb s = source.pixel(x - r.Left, y - r.Top);
      const QRgb d = image.pixel(x, y);
      image.setPixel(x, y, qRgba(canal(qRed(s), qRed(d)), canal(qGreen(s), qGreen(d)), canal(qBlue(s), qBlue(d)),
                                 qAlpha(d)));
    }
  }
}

void TCanvasQt::FaireDessinGP(const TDessinGP& ADessin) {
  const TRect clip = FImpl->Rect(Clip());
  if (AvecClip() && (clip.Right <= clip.Left || clip.Bottom <= clip.Top)) return;
  const QTransform versPeintre(FImpl->EchelleX, 0, 0, FImpl->EchelleY, FImpl->OrigineX, FImpl->OrigineY);
  if (FBitmap) {
    // The fourth byte of 32-bit pixels is no opacity: translucent colours
    // blend over the pixels as over opaque ones. The painter is the canvas
    // operations' one: what the last of them left is put back first.
    const TPeintreBitmap peintre(*FBitmap, true);
    if (!peintre.Peintre()) return;
    PreparerPeintreBitmap(*peintre.Peintre(), AvecClip(), clip);
    const TEtatSauve etat(*peintre.Peintre());
    PeindreDessinGP(*peintre.Peintre(), ADessin, versPeintre, FImpl->EchelleX);
  } else if (FImpl->Peintre) {
    const TEtatSauve etat(*FImpl->Peintre);
    if (AvecClip()) FImpl->Peintre->setClipRect(ZoneQt(clip), Qt::IntersectClip);
    PeindreDessinGP(*FImpl->Peintre, ADessin, versPeintre, FImpl->EchelleX);
  }
}

void TCanvasQt::FaireSetPixel(int AX, int AY, TColor AColor) {
  if (AColor == clNone) return;
  const TPoint point = FImpl->Point(TPoint{AX, AY});
  Peindre(FImpl->Peintre, FBitmap, AvecClip(), FImpl->Rect(Clip()),
          [&](QPainter& AP) { AP.fillRect(QRect(point.X, point.Y, 1, 1), CouleurQt(AColor)); });
}

TColor TCanvasQt::LirePixel(int AX, int AY) const {
  if (!FBitmap || FImpl->EchelleX != 1 || FImpl->EchelleY != 1 || FImpl->OrigineX != 0 || FImpl->OrigineY != 0)
    return clNone;
  const QRgb pixel = ImageQt(*FBitmap).pixel(AX, AY);
  return RGB(static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(qGreen(pixel)),
             static_cast<uint8_t>(qBlue(pixel)));
}

}  // namespace orv
