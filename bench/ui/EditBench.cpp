// Typing 2 000 characters one by one into an edit with an icon zone and a
// frame painted over the platform's (the skinned edits' shape), each key
// press and release going the keyboard's whole road (the application's
// filter, the control's key virtuals, then the platform's editing) and each
// one painted, against the toolkit's line edit typed and painted the same
// way in a window of its own. Target: at most 1.5 times the anchor.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <memory>

#include "bench/foundation/Ancre.h"
#include "bench/ui/SaisieBanc.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

using bench::Chronometrer;
using bench::TaperBanc;

constexpr int kCaracteres = 2000;

// The skinned edits' shape: an icon zone and a frame drawn after the platform.
class EditBanc : public TCustomEdit {
public:
  explicit EditBanc(TComponent* AOwner) : TCustomEdit(AOwner) { DefinirZoneIcone(16); }
  int Peintures = 0;

protected:
  void PeindreCadre(TCanvas& ACanvas) override {
    ++Peintures;
    ACanvas.Brush().SetStyle(bsClear);
    ACanvas.Pen().SetColor(clNavy);
    ACanvas.Rectangle(0, 0, Width(), Height());
    const TRect zone = RectZoneIcone();
    ACanvas.Brush().SetColor(clGray);
    ACanvas.FillRect(Rect(zone.Left + 2, zone.Top + 2, zone.Right - 2, zone.Bottom - 2));
  }
};

// Counts the paints of the anchor's line edit.
class CompteurPeinturesBanc : public QObject {
public:
  int Peintures = 0;

protected:
  bool eventFilter(QObject*, QEvent* AEvenement) override {
    if (AEvenement->type() == QEvent::Paint) ++Peintures;
    return false;
  }
};

void BM_SaisieEdit(benchmark::State& AState) {
  TForm forme(nullptr);
  forme.SetBounds(20, 20, 220, 40);
  auto& edit = Creer<EditBanc>(forme);
  edit.SetParent(&forme);
  edit.SetBounds(10, 8, 200, 24);
  forme.Show();

  QWidget fenetre;
  fenetre.setGeometry(260, 20, 220, 40);
  auto* ligne = new QLineEdit(&fenetre);
  ligne->setGeometry(10, 8, 200, 24);
  CompteurPeinturesBanc compteur;
  ligne->installEventFilter(&compteur);
  fenetre.show();
  QApplication::processEvents();

  const auto taper = [](auto&& AFocaliser) {
    return Chronometrer([&] {
      AFocaliser();
      for (int i = 0; i < kCaracteres; ++i) TaperBanc(QChar(u'a' + i % 26));
    });
  };
  auto notre = [&] {
    return taper([&] {
      forme.Show();
      edit.SetText(u"");
      edit.SetFocus();
      QApplication::processEvents();
    });
  };
  auto ancre = [&] {
    return taper([&] {
      fenetre.activateWindow();
      ligne->clear();
      ligne->setFocus();
      QApplication::processEvents();
    });
  };
  const int peinturesAvant = edit.Peintures, peinturesAncreAvant = compteur.Peintures;
  bench::MesurerContreAncres(AState, notre, {{"QLineEdit", ancre}});
  // Each side painted about once a character.
  AState.counters["peintures"] =
      benchmark::Counter(edit.Peintures - peinturesAvant, benchmark::Counter::kAvgIterations);
  AState.counters["peintures_QLineEdit"] =
      benchmark::Counter(compteur.Peintures - peinturesAncreAvant, benchmark::Counter::kAvgIterations);
  // Both sides took every character.
  if (edit.Text().size() != size_t(kCaracteres) || ligne->text().size() != kCaracteres)
    AState.SkipWithError("un des deux côtés n'a pas pris tous les caractères");
}
BENCHMARK(BM_SaisieEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orv
