// An owner-drawn list box of 2 000 entries, ten to a page, scrolled one page
// at a time through its 200 first pages, each page painted, against the toolkit's list
// widget of the same size showing the same texts in the same font, scrolled
// and painted alike (the entries and the scroll bar each time, on both
// sides). Target: at most 1.5 times the anchor.
#include <QApplication>
#include <QListWidget>
#include <QScrollBar>

#include <memory>

#include "bench/foundation/Ancre.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/ListBox.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kEntreesListe = 2000;
constexpr int kPagesListe = 200;

void BM_DefilementListeDessinee(benchmark::State& AState) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 260, 220);
  auto& liste = Creer<TListBox>(forme);
  liste.SetParent(&forme);
  liste.SetStyle(lbOwnerDrawFixed);
  liste.SetItemHeight(20);
  liste.SetBounds(0, 0, 240, 202);
  int64_t dessins = 0;
  liste.OnDrawItem = [&liste, &dessins](TWinControl&, int AIndex, const TRect& ARect, TOwnerDrawState) {
    ++dessins;
    TCanvas& c = liste.Canvas();
    c.FillRect(ARect);
    c.TextOut(ARect.Left + 2, ARect.Top + 2, liste.Items().Strings(AIndex));
  };
  liste.Items().BeginUpdate();
  for (int i = 0; i < kEntreesListe; ++i)
    liste.Items().Add(u"Entrée de la liste numéro " + UTF8ToString(std::to_string(i)));
  liste.Items().EndUpdate();
  forme.Show();
  const int page = liste.LignesVisibles();

  QListWidget ancre;
  ancre.setFont(PoliceQt(liste.Font()));
  ancre.setUniformItemSizes(true);
  ancre.resize(240, 202);
  for (int i = 0; i < kEntreesListe; ++i) ancre.addItem(QStringLiteral("Entrée de la liste numéro %1").arg(i));
  ancre.show();
  QScrollBar& barre = *ancre.verticalScrollBar();
  // Both windows exposed before anything is timed: a window not yet
  // exposed paints nothing.
  QApplication::processEvents();
  // The paints of the anchor's entries and of our scroll bar, counted.
  struct CompteurPeintures : QObject {
    int64_t Peintures = 0;
    bool eventFilter(QObject*, QEvent* AEvenement) override {
      if (AEvenement->type() == QEvent::Paint) ++Peintures;
      return false;
    }
  } compteur;
  ancre.viewport()->installEventFilter(&compteur);
  CompteurPeintures compteurNotre;
  WidgetQt(liste).findChild<QScrollBar*>()->installEventFilter(&compteurNotre);

  auto notre = [&] {
    return Chronometrer([&] {
      for (int p = 0; p < kPagesListe; ++p) {
        liste.SetTopIndex(p * page);
        liste.Repaint();
      }
    });
  };
  auto toolkit = [&] {
    return Chronometrer([&] {
      for (int p = 0; p < kPagesListe; ++p) {
        barre.setValue(p * barre.pageStep());
        ancre.viewport()->repaint();
        barre.repaint();
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QListWidget", toolkit}});
  // Both sides went down the same 200 pages, each page of ours drawn.
  const auto pages = static_cast<int64_t>(AState.iterations()) * kPagesListe;
  if (dessins < pages * page || compteurNotre.Peintures < pages || compteur.Peintures < pages || page != 10 ||
      liste.TopIndex() != (kPagesListe - 1) * page || barre.value() == 0)
    AState.SkipWithError("les deux côtés n'ont pas défilé de 200 pages");
}
BENCHMARK(BM_DefilementListeDessinee)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
