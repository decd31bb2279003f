// The wait windows' large busy gauge (168 x 168) drawing 1 000 frames of its
// rotating sectors and of its ring of varying speed into an off-screen bitmap,
// against the same shapes (background, twelve smoothed pie sectors and the
// centre disc; background, the ring's sector and its inner disc) drawn directly
// with the toolkit's painter on an image of its fastest format, in the same run.
// Target: at most 1.5 times the anchor.
#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/KBSkinData.h"
#include "ui/wait/KBGaugeInfinie.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kCoteJauge = 168;
constexpr int kImagesJauge = 1000;

QColor CouleurQt(TColor AC) { return QColor(AC & 0xFF, (AC >> 8) & 0xFF, (AC >> 16) & 0xFF); }

// The gauge's own geometry: the square one pixel inside the bitmap, the
// centre disc a fifth of the side in, the ring's width a twelfth of the side.
QRectF CarreJauge() { return QRectF(1, 1, kCoteJauge - 2, kCoteJauge - 2); }

void SecteurQt(QPainter& AP, const QRectF& AR, int ADepart, int ABalayage, const QColor& AC) {
  AP.setBrush(AC);
  // Our angles turn clockwise from three o'clock, the painter's the other way.
  AP.drawPie(AR, -ADepart * 16, -ABalayage * 16);
}

void ImageRotationQt(QImage& AImage, const TParametresImageJauge& AP, int& APhase) {
  QPainter p(&AImage);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.fillRect(AImage.rect(), CouleurQt(AP.Fond));
  const QRectF r = CarreJauge();
  // The phase read as a position of 0..100, taken down to a multiple of 30 degrees.
  const int angle = static_cast<int>(std::floor((APhase * 360 / (AP.Max - AP.Min) - 90) / 30.0)) * 30;
  for (int i = 0; i < 12; ++i) {
    const int depart = -90 + 30 * i;
    const bool sombre = depart == angle || depart == angle + 30 || depart + 360 == angle + 30;
    SecteurQt(p, r, depart, 20, CouleurQt(sombre ? AP.Jeu.CouleurSombre : AP.Jeu.CouleurClaire));
  }
  const double d = r.height() / 5;
  p.setBrush(CouleurQt(AP.Fond));
  p.drawEllipse(r.adjusted(d, d, -d, -d));
  APhase = APhase + 2 > 360 ? 0 : APhase + 2;
}

void ImageAnneauQt(QImage& AImage, const TParametresImageJauge& AP, int& APhase) {
  QPainter p(&AImage);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.fillRect(AImage.rect(), CouleurQt(AP.Fond));
  const QRectF r = CarreJauge();
  int depart = -90;
  int balayage = APhase;
  if (APhase >= 90 && APhase < 360) {
    depart = APhase - 180;
    balayage = 90;
  } else if (APhase >= 360) {
    depart = APhase - 180;
    balayage = 450 - APhase;
  }
  if (balayage > 0) SecteurQt(p, r, depart, balayage, CouleurQt(AP.Jeu.CouleurSombre));
  const double d = std::max(4.0, r.height() / 12) / 2;
  p.setBrush(CouleurQt(AP.Fond));
  p.drawEllipse(r.adjusted(d, d, -d, -d));
  APhase += (APhase < 90 || APhase >= 360) ? 4 : 8;
  if (APhase > 450) APhase = 0;
}

void MesurerImagesJauge(benchmark::State& AState, TProgressionAnimation AType) {
  const int images = bench::TailleBanc(kImagesJauge);
  TParametresImageJauge param;
  param.Type = AType;
  param.Jeu = JeuCouleursNeutre();
  param.Fond = GetCouleurFond();
  TBitmap bitmap;
  bitmap.SetSize(kCoteJauge, kCoteJauge);
  // The painter's fastest raster format: the anchor is the toolkit at its best.
  QImage image(kCoteJauge, kCoteJauge, QImage::Format_ARGB32_Premultiplied);
  int phase = 0;
  bool etat2 = false;
  int phaseQt = 0;
  auto notre = [&] {
    return Chronometrer([&] {
      for (int i = 0; i < images; ++i)
        DessinerImageJauge(bitmap.Canvas(), Rect(0, 0, kCoteJauge, kCoteJauge), param, phase, etat2);
    });
  };
  auto ancre = [&] {
    return Chronometrer([&] {
      for (int i = 0; i < images; ++i) {
        if (AType == atRotate)
          ImageRotationQt(image, param, phaseQt);
        else
          ImageAnneauQt(image, param, phaseQt);
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QPainter", ancre}});
  // Both sides went through the same frames.
  if (phase != phaseQt) AState.SkipWithError("les deux côtés n'ont pas dessiné les mêmes images");
}

void BM_ImagesJaugeRotation(benchmark::State& AState) { MesurerImagesJauge(AState, atRotate); }
void BM_ImagesJaugeVariationVitesse(benchmark::State& AState) { MesurerImagesJauge(AState, atSpeedVariation); }
BENCHMARK(BM_ImagesJaugeRotation)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImagesJaugeVariationVitesse)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
