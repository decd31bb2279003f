// Laying out a grid panel of 20 columns and 10 rows (percent sizes), each
// cell holding a label that fills it, after its size changed, against a Qt
// grid layout holding 200 labels, laid out again at the new size as often.
// Target: at most 2 times the anchor.
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <memory>

#include "bench/foundation/Ancre.h"
#include "platform/vcl/GridPanel.h"
#include "platform/vcl/StdCtrls.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kColonnesGrille = 20;
constexpr int kLignesGrille = 10;
constexpr int kToursGrille = 100;

void BM_GrillePanneau(benchmark::State& AState) {
  TGridPanel grille(nullptr);
  grille.SetBevelOuter(bvNone);
  grille.SetExpandStyle(emFixedSize);
  grille.SetBounds(0, 0, 800, 600);
  grille.DisableAlign();
  TCellCollection& colonnes = grille.ColumnCollection();
  TCellCollection& lignes = grille.RowCollection();
  colonnes.BeginUpdate();
  lignes.BeginUpdate();
  colonnes.Clear();
  lignes.Clear();
  for (int i = 0; i < kColonnesGrille; ++i) colonnes.Add().SetValue(5);
  for (int j = 0; j < kLignesGrille; ++j) lignes.Add().SetValue(10);
  colonnes.EndUpdate();
  lignes.EndUpdate();
  for (int n = 0; n < kColonnesGrille * kLignesGrille; ++n) {
    auto& libelle = Creer<TLabel>(grille);
    libelle.SetAutoSize(false);
    libelle.SetCaption(u"Libellé");
    libelle.SetAlign(alClient);
    libelle.SetParent(&grille);
  }
  grille.EnableAlign();

  QWidget parent;
  auto* disposition = new QGridLayout(&parent);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  for (int j = 0; j < kLignesGrille; ++j)
    for (int i = 0; i < kColonnesGrille; ++i)
      disposition->addWidget(new QLabel(QStringLiteral("Libellé"), &parent), j, i);
  disposition->setGeometry(QRect(0, 0, 800, 600));

  auto notre = [&] {
    return Chronometrer([&] {
      for (int t = 0; t < kToursGrille; ++t) grille.SetBounds(0, 0, 800 + (t & 1), 600 + (t & 1));
    });
  };
  auto ancre = [&] {
    return Chronometrer([&] {
      for (int t = 0; t < kToursGrille; ++t) disposition->setGeometry(QRect(0, 0, 800 + (t & 1), 600 + (t & 1)));
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QGridLayout", ancre}});
  // Both sides placed their labels in the last size's cells (801 wide).
  const TControl& dernier = *grille.ControlCollection().Items(kColonnesGrille * kLignesGrille - 1).Control();
  const QWidget* dernierQt = disposition->itemAtPosition(kLignesGrille - 1, kColonnesGrille - 1)->widget();
  if (dernier.Left() + dernier.Width() != 801 || dernierQt->geometry().right() != 800)
    AState.SkipWithError("les deux côtés ne placent pas leurs libellés");
}
BENCHMARK(BM_GrillePanneau)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv
