// The mouse passing over a row of 100 flat image buttons: each button hears
// the cursor come in and is painted hot, then hears it leave and is painted
// again, against 100 of the toolkit's raised-on-hover tool buttons with an
// icon each, hovered and painted the same way. Target: at most 1.5 times the
// anchor.
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "ui/controls/KBFlatBoutonImage.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kBoutonsPlats = 100;
constexpr int kCoteBoutonPlat = 24;

// The cursor enters, the widget is painted, the cursor leaves, painted again.
void SurvolerBoutonPlat(QWidget& AWidget) {
  const QPointF centre(kCoteBoutonPlat / 2.0, kCoteBoutonPlat / 2.0);
  QEnterEvent entree(centre, centre, AWidget.mapToGlobal(centre));
  QCoreApplication::sendEvent(&AWidget, &entree);
  AWidget.repaint();
  QEvent sortie(QEvent::Leave);
  QCoreApplication::sendEvent(&AWidget, &sortie);
  AWidget.repaint();
}

void BM_SurvolBoutonsPlats(benchmark::State& AState) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, kBoutonsPlats * kCoteBoutonPlat + 8, kCoteBoutonPlat + 8);
  std::vector<TKBFlatBoutonImage*> boutons;
  int64_t peintures = 0;
  for (int i = 0; i < kBoutonsPlats; ++i) {
    auto* b = new TKBFlatBoutonImage(&forme);
    b->SetParent(&forme);
    b->SetAutosize(false);
    b->DefinirPicto(C_icon_question_sign, clNone);
    b->SetBounds(4 + i * kCoteBoutonPlat, 4, kCoteBoutonPlat, kCoteBoutonPlat);
    b->OnPaint = [&peintures](TComponent&) { ++peintures; };
    boutons.push_back(b);
  }
  forme.Show();
  QCoreApplication::processEvents();

  QWidget rangee;
  auto* disposition = new QHBoxLayout(&rangee);
  disposition->setContentsMargins(4, 4, 4, 4);
  disposition->setSpacing(0);
  QImage imageIcone(16, 16, QImage::Format_ARGB32);
  imageIcone.fill(Qt::darkBlue);
  const QIcon icone(QPixmap::fromImage(imageIcone));
  std::vector<QToolButton*> outils;
  for (int i = 0; i < kBoutonsPlats; ++i) {
    auto* t = new QToolButton(&rangee);
    t->setIcon(icone);
    t->setAutoRaise(true);
    t->setFixedSize(kCoteBoutonPlat, kCoteBoutonPlat);
    disposition->addWidget(t);
    outils.push_back(t);
  }
  rangee.show();
  QCoreApplication::processEvents();

  auto notre = [&] {
    return Chronometrer([&] {
      for (TKBFlatBoutonImage* b : boutons) SurvolerBoutonPlat(WidgetQt(*b));
    });
  };
  auto toolkit = [&] {
    return Chronometrer([&] {
      for (QToolButton* t : outils) SurvolerBoutonPlat(*t);
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QToolButton", toolkit}});
  // Every button of ours was painted twice a pass, hot then not.
  if (peintures < static_cast<int64_t>(AState.iterations()) * kBoutonsPlats * 2)
    AState.SkipWithError("les boutons n'ont pas été peints à chaque passage");
}
BENCHMARK(BM_SurvolBoutonsPlats)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
