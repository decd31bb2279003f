// Fitting a grid panel of 20 columns and 10 rows to its content, labels and edits in turn: each
// row and column made absolute at its controls' sizes and the panel's client size set, against a
// Qt grid layout of as many labels and line edits computing its sizes and placing them (activated
// after being invalidated) as often. Target: at most 2 times the anchor.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "bench/foundation/Ancre.h"
#include "platform/vcl/Forms.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/UtilitaireCP_Affichage.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kColonnesAjustement = 20;
constexpr int kLignesAjustement = 10;
constexpr int kToursAjustement = 20;

void BM_AjustementGrillePanneau(benchmark::State& AState) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 1600, 400);
  auto& grille = Creer<TKBGridPanel>(forme);
  grille.SetParent(&forme);
  grille.SetExpandStyle(emFixedSize);
  grille.DisableAlign();
  grille.ColumnCollection().Clear();
  grille.RowCollection().Clear();
  for (int i = 0; i < kColonnesAjustement; ++i) grille.ColumnCollection().Add().SetValue(5);
  for (int j = 0; j < kLignesAjustement; ++j) grille.RowCollection().Add().SetValue(10);
  for (int j = 0; j < kLignesAjustement; ++j)
    for (int i = 0; i < kColonnesAjustement; ++i) {
      TControl* controle = nullptr;
      if ((i + j) % 2 == 0) {
        auto& libelle = Creer<TKBLabel>(forme);
        libelle.SetCaption(u"Libellé");
        controle = &libelle;
      } else {
        controle = &Creer<TKBEdit>(forme);
      }
      controle->SetParent(&grille);
      grille.ControlCollection().AddControl(*controle, i, j);
      controle->SetBounds(0, 0, 40 + (i * 7 + j * 3) % 30, 18 + (i + j) % 5);
    }
  grille.EnableAlign();
  forme.Show();

  QWidget parent;
  auto* disposition = new QGridLayout(&parent);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  for (int j = 0; j < kLignesAjustement; ++j)
    for (int i = 0; i < kColonnesAjustement; ++i) {
      QWidget* w = (i + j) % 2 == 0 ? static_cast<QWidget*>(new QLabel(QStringLiteral("Libellé"), &parent))
                                    : new QLineEdit(&parent);
      disposition->addWidget(w, j, i);
    }
  parent.show();

  auto notre = [&] {
    return Chronometrer([&] {
      for (int t = 0; t < kToursAjustement; ++t) AjusterGridPanelAuContenu(&grille);
    });
  };
  auto ancre = [&] {
    return Chronometrer([&] {
      for (int t = 0; t < kToursAjustement; ++t) {
        disposition->invalidate();
        disposition->activate();
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QGridLayout", ancre}});
  // Every row and column made absolute, the client width their sum.
  int somme = 0;
  for (int i = 0; i < kColonnesAjustement; ++i) {
    if (grille.ColumnCollection().Items(i).SizeStyle() != ssAbsolute) AState.SkipWithError("colonne non ajustée");
    somme += static_cast<int>(grille.ColumnCollection().Items(i).Value());
  }
  if (somme != grille.ClientWidth()) AState.SkipWithError("la largeur n'est pas celle des colonnes");
}
BENCHMARK(BM_AjustementGrillePanneau)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orv
