// The pie chart of the statistics windows with its legend, 30 labelled values
// (their collision passes included) and 1 000 values under 1 % grouped into
// one slice, against the toolkit drawing the same slices, label texts at their
// final places and lines (those the recording canvas logged for one drawing).
// "ratio_qpainter" is our time over the toolkit's.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "bench/ui/ComparaisonImagesBanc.h"
#include "bench/ui/RejeuPeintreBanc.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/GraphicsQt.h"
#include "ui/charts/KBPieGraph.h"
#include "ui/charts/KBPieLegend.h"

namespace orv {
namespace {

// The pie and the legend are drawn apart, then set side by side for the comparison: 500 + 300
// gives a picture 800 pixels wide and 400 high.
constexpr int kLargeurCamembert = 500;
constexpr int kLargeurLegende = 300;
constexpr int kHauteurCamembert = 400;

class TCamembertBanc : public TKBPieGraph {
public:
  TCamembertBanc() : TKBPieGraph(nullptr) {}
  // With a canvas, the drawing goes to it, which is how one pass gets recorded; with null, the
  // result is read back from Buffer(). The canvas is unset afterwards because the recorder passed
  // in is destroyed before this chart.
  void Dessiner(TCanvas* ACanvas) {
    SetCanvasDessin(ACanvas);
    RedessinerBuffer(kLargeurCamembert, kHauteurCamembert);
    SetCanvasDessin(nullptr);
  }
};

class TLegendeBanc : public TKBPieLegend {
public:
  TLegendeBanc() : TKBPieLegend(nullptr) { SetBounds(0, 0, kLargeurLegende, kHauteurCamembert); }
  void Dessiner(TCanvas* ACanvas) {
    SetCanvasDessin(ACanvas);
    RedessinerBuffer(kLargeurLegende, kHauteurCamembert);
    SetCanvasDessin(nullptr);
  }
};

void BM_Camembert(benchmark::State& AState) {
  TCamembertBanc camembert;
  TLegendeBanc legende;
  camembert.SetLegend(&legende);
  camembert.RegroupAngleLessThan = 3.6;  // 1 % of the turn
  static const TColor kCouleurs[] = {clRed, clBlue, clGreen, clYellow, clFuchsia, clAqua, clMaroon, clNavy};
  // Values run from 40 to 62 and total 1531. With the 1000 small ones adding 10, the smallest of
  // these still spans about 9.3 degrees, so none falls under the 3.6 degree threshold.
  for (int i = 0; i < 30; ++i)
    camembert.Serie().AddValue(u"Matière " + AsciiVersString(std::to_string(i + 1)), 40.0 + (i * 7) % 23,
                               kCouleurs[i % 8]);
  // Each small value spans about 0.002 degree, far below the threshold, so they all belong to the
  // grouped slice.
  const int petites = bench::TailleBanc(1000);
  for (int i = 0; i < petites; ++i) camembert.Serie().AddValue(u"Petite", 0.01, kCouleurs[i % 8]);

  // The anchor's calls: one drawing of each, recorded.
  TCanvasEnregistreur enregistreurCamembert;
  camembert.Dessiner(&enregistreurCamembert);
  TCanvasEnregistreur enregistreurLegende;
  legende.Dessiner(&enregistreurLegende);
  // The recordings are turned into replayable calls once, here, so that this preparation stays out
  // of the anchor's time.
  const bench::TRejeuPeintre rejeuCamembert(enregistreurCamembert.Enregistrements());
  const bench::TRejeuPeintre rejeuLegende(enregistreurLegende.Enregistrements());
  QImage image(kLargeurCamembert + kLargeurLegende, kHauteurCamembert, QImage::Format_RGB32);
  image.fill(Qt::white);
  QImage imageLegende(kLargeurLegende, kHauteurCamembert, QImage::Format_RGB32);
  imageLegende.fill(Qt::white);
  // The legend is replayed in an image of its own, then copied to x = 500; that copy counts in the
  // anchor's time.
  const auto ancre = [&] {
    rejeuCamembert.Dessiner(image);
    rejeuLegende.Dessiner(imageLegende);
    QPainter peintre(&image);
    peintre.drawImage(kLargeurCamembert, 0, imageLegende);
  };
  const auto notre = [&] {
    camembert.Dessiner(nullptr);
    legende.Dessiner(nullptr);
  };

  // One untimed pass of each side fills the buffers and images compared below.
  notre();
  ancre();
  QImage notreImage(image.size(), QImage::Format_RGB32);
  {
    QPainter peintre(&notreImage);
    peintre.drawImage(0, 0, ImageQt(camembert.Buffer()));
    peintre.drawImage(kLargeurCamembert, 0, ImageQt(legende.Buffer()));
  }
  bench::TEcartImages ecart;
  // The top left pixel of our picture serves as the ground. A channel may be off by 64 levels, and
  // 2 % of the ink may differ: 1000 pixels for 50 000 inked. The counts are kept for the counter
  // below.
  if (!bench::ImagesConcordent(notreImage, image, notreImage.pixel(0, 0), 64, 0.02, &ecart)) {
    std::fprintf(stderr, "Les deux côtés n'ont pas dessiné le même camembert : %ld pixels différents sur %ld.\n",
                 ecart.Differents, ecart.Encre);
    // Ends the whole process, so benchmarks still queued do not run either.
    std::exit(3);
  }
  const bench::Mesure mesureNotre = [&] { return bench::ChronometrerCpu(notre); };
  const bench::Mesure qpainter = [&] { return bench::ChronometrerCpu(ancre); };
  bench::MesurerContreAncres(AState, mesureNotre, {{"qpainter", qpainter}});
  AState.counters["traces"] = static_cast<double>(rejeuCamembert.Traces.size() + rejeuLegende.Traces.size());
  AState.counters["non_rejoues"] = rejeuCamembert.NonConvertis + rejeuLegende.NonConvertis;
  AState.counters["pixels_differents"] = static_cast<double>(ecart.Differents);
}
BENCHMARK(BM_Camembert)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
