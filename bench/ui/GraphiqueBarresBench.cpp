// The bar chart of the statistics windows rebuilt whole into its off-screen
// buffer (layout, frame, values) over 10 000 abscissae with two bar series
// and a dot serie joined by lines, against the toolkit drawing the same
// rectangles, lines and polygons (those the recording canvas logged for one
// drawing) with the same pens and brushes. "ratio_qpainter" is our time over
// the toolkit's.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "bench/ui/ComparaisonImagesBanc.h"
#include "bench/ui/RejeuPeintreBanc.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/GraphicsQt.h"
#include "ui/charts/KBDrawGraphiques.h"

namespace orv {
namespace {

constexpr int kAbscissesBarres = 10000;
constexpr int kLargeurBarres = 4000;
constexpr int kHauteurBarres = 400;

class TGraphiqueBanc : public TKBDrawGraphique {
public:
  TGraphiqueBanc(bool ADegrade, bool AEtiquettes, bool ASansPoints = false) : TKBDrawGraphique(nullptr) {
    GraphStrings().SetTitle(u"");
    GraphStrings().SetAbsString(u"");
    GraphStrings().SetOrdString(u"");
    GraphDrawOptions().SetShowLegend(false);
    GraphDrawOptions().SetDrawLabels(AEtiquettes);
    if (!AEtiquettes) {
      GraphDrawOptions().SetDrawValueBarStyle(TGraphDrawOptions::dvsNot);
      GraphDrawOptions().SetDrawValueDotStyle(TGraphDrawOptions::dvsNot);
    }
    GraphDrawOptions().SetBarGradientColor(ADegrade);
    GraphDrawOptions().SetDrawDotLines(true);
    const int n = bench::TailleBanc(kAbscissesBarres);
    TSerie* a = AddSerie(u"Heures", clRed, skBars);
    TSerie* b = AddSerie(u"Élèves", clBlue, skBars);
    TSerie* c = ASansPoints ? nullptr : AddSerie(u"Moyenne", clGreen, skDots);
    for (int i = 0; i < n; ++i) {
      a->AddValue(u"", 10 + 8 * std::sin(i * 0.01));
      b->AddValue(u"", 12 + 6 * std::cos(i * 0.013));
      if (c != nullptr) c->AddValue(u"", 11 + 5 * std::sin(i * 0.007));
    }
  }
  void Dessiner(TCanvas* ACanvas) {
    SetCanvasDessin(ACanvas);
    RedessinerBuffer(kLargeurBarres, kHauteurBarres);
    SetCanvasDessin(nullptr);
  }
};

void MesurerGraphiqueBarres(benchmark::State& AState, bool ADegrade, bool AEtiquettes) {
  TGraphiqueBanc graphique(ADegrade, AEtiquettes);
  // ORV_BANC_OMETTRE_SERIE: the anchor draws the chart without its dot serie, which the picture check must
  // refuse (a test of the check itself).
  TGraphiqueBanc graphiqueAncre(ADegrade, AEtiquettes, std::getenv("ORV_BANC_OMETTRE_SERIE") != nullptr);
  TCanvasEnregistreur enregistreur;
  graphiqueAncre.Dessiner(&enregistreur);
  const bench::TRejeuPeintre rejeu(enregistreur.Enregistrements());
  QImage image(kLargeurBarres, kHauteurBarres, QImage::Format_RGB32);
  image.fill(Qt::white);

  graphique.Dessiner(nullptr);
  rejeu.Dessiner(image);
  bench::TEcartImages ecart;
  // The ground is the chart's own colour, the ink what is drawn over it.
  const QImage& notreImage = ImageQt(graphique.Buffer());
  if (!bench::ImagesConcordent(notreImage, image, notreImage.pixel(0, 0), 64, 0.005, &ecart)) {
    std::fprintf(stderr, "Les deux côtés n'ont pas dessiné le même graphique : %ld pixels différents sur %ld.\n",
                 ecart.Differents, ecart.Encre);
    std::exit(3);
  }
  const bench::Mesure notre = [&] { return bench::ChronometrerCpu([&] { graphique.Dessiner(nullptr); }); };
  const bench::Mesure qpainter = [&] { return bench::ChronometrerCpu([&] { rejeu.Dessiner(image); }); };
  bench::MesurerContreAncres(AState, notre, {{"qpainter", qpainter}});
  AState.counters["traces"] = static_cast<double>(rejeu.Traces.size());
  AState.counters["non_rejoues"] = rejeu.NonConvertis;
  AState.counters["pixels_differents"] = static_cast<double>(ecart.Differents);
}

void BM_GraphiqueBarres_10000(benchmark::State& AState) { MesurerGraphiqueBarres(AState, false, false); }
void BM_GraphiqueBarresDegrade_10000(benchmark::State& AState) { MesurerGraphiqueBarres(AState, true, false); }
void BM_GraphiqueBarresEtiquettes_10000(benchmark::State& AState) { MesurerGraphiqueBarres(AState, false, true); }
BENCHMARK(BM_GraphiqueBarres_10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphiqueBarresDegrade_10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphiqueBarresEtiquettes_10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
