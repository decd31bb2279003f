// The list panel against Qt's table view, side by side in each iteration:
// "page_suivante": one page down on a list of 100 000 rows of 10 text
// columns, 1280 x 1024. Ours: the vertical bar's page-down code, then the
// grid's paint into its bitmap; the anchor: a QTableView over a model of the
// same strings, its scroll bar's page step, then its render into an image of
// the same size. "ratio_qtableview": ours over Qt's; target at most 1.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include <memory>

#include "bench/foundation/Ancre.h"
#include "bench/lists/PanneauBanc.h"

namespace orv {
namespace {

constexpr int kLignesPanneau = 100000;
constexpr int kLargeurPanneau = 1280;
constexpr int kHauteurPanneau = 1024;

// The same strings as the test columns write: the column's name and the row.
class ModeleTextes : public QAbstractTableModel {
public:
  int rowCount(const QModelIndex& = {}) const override { return kLignesPanneau; }
  int columnCount(const QModelIndex& = {}) const override { return 10; }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (ARole != Qt::DisplayRole) return {};
    return QStringLiteral("C%1 %2").arg(AIndex.column()).arg(AIndex.row() + 1);
  }
};

void BM_PanneauPageSuivante(benchmark::State& AState) {
  bench::TPanneauBanc banc(kLargeurPanneau, kHauteurPanneau, kLignesPanneau, 10);
  TKBSkinListe* panneau = banc.Panneau;
  TKerbelListe& liste = banc.Liste();
  panneau->Reorganiser();
  auto notre = [&] {
    if (liste.TopRow() > kLignesPanneau - 200) liste.SetTopRow(1);
    return bench::Chronometrer([&] {
      int position = panneau->AscenseurV().ScrollBar().Position();
      panneau->AscenseurV().Defiler(scPageDown, position);
      liste.DisposerPeinture();
      liste.Peindre();
    });
  };
  ModeleTextes textes;
  QTableView vue;
  vue.setModel(&textes);
  vue.resize(kLargeurPanneau, kHauteurPanneau);
  for (int c = 0; c < 10; ++c) vue.setColumnWidth(c, 110);
  QImage image(kLargeurPanneau, kHauteurPanneau, QImage::Format_ARGB32_Premultiplied);
  auto ancre = [&] {
    QScrollBar* barre = vue.verticalScrollBar();
    if (barre->value() > barre->maximum() - 200) barre->setValue(0);
    return bench::Chronometrer([&] {
      barre->triggerAction(QAbstractSlider::SliderPageStepAdd);
      QPainter peintre(&image);
      vue.render(&peintre);
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"qtableview", ancre}});
  liste.Terminer();
}
BENCHMARK(BM_PanneauPageSuivante)->Name("page_suivante")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
