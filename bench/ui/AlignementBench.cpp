// Realigning a container of 200 children (top, left and client aligned in
// turn, with margins, inside a padding) after its size changed, against a
// Qt box layout holding 200 widgets, its margins and spacing alike, laid out
// again at the new size (its size hints computed once beforehand, as a
// layout activated once keeps them). Target: at most 2 times the anchor.
#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kEnfants = 200;
constexpr int kTours = 50;

void BM_Realignement(benchmark::State& AState) {
  const auto nombre = static_cast<int>(AState.range(0));
  TWinControl conteneur(nullptr);
  conteneur.SetBounds(0, 0, 800, 600);
  conteneur.Padding().SetBounds(4, 4, 4, 4);
  conteneur.DisableAlign();
  for (int i = 0; i < nombre; ++i) {
    auto& c = Creer<TGraphicControl>(conteneur);
    c.SetBounds(0, i, 2, 2);
    c.Margins().SetBounds(1, 1, 1, 1);
    c.SetAlignWithMargins(true);
    c.SetAlign(i % 3 == 0 ? alTop : i % 3 == 1 ? alLeft : alClient);
    c.SetParent(&conteneur);
  }
  conteneur.EnableAlign();

  QWidget parent;
  auto* disposition = new QVBoxLayout(&parent);
  disposition->setContentsMargins(4, 4, 4, 4);
  disposition->setSpacing(2);
  for (int i = 0; i < nombre; ++i) disposition->addWidget(new QWidget(&parent));
  disposition->setGeometry(QRect(0, 0, 800, 600));

  auto notre = [&] {
    return Chronometrer([&] {
      for (int t = 0; t < kTours; ++t) conteneur.SetBounds(0, 0, 800 + (t & 1), 600 + (t & 1));
    });
  };
  auto ancre = [&] {
    return Chronometrer([&] {
      for (int t = 0; t < kTours; ++t) disposition->setGeometry(QRect(0, 0, 800 + (t & 1), 600 + (t & 1)));
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QVBoxLayout", ancre}});
  // Both sides placed their children at the last size.
  if (conteneur.Controls(0)->Width() != 800 - 8 - 2 + 1 || parent.findChildren<QWidget*>().front()->width() == 0)
    AState.SkipWithError("les deux côtés ne placent pas leurs enfants");
}
BENCHMARK(BM_Realignement)->ArgName("enfants")->Arg(kEnfants)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv
