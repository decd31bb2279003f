// The grid's drop-down list open on 200 entries, the mouse moved 300 times
// over its entries (the hot frame following it, each move painted), against
// the toolkit's list widget of the same size and entries with hover
// highlighting, hovered and painted the same way. Target: at most 1.5 times
// the anchor.
//
// A scroll box of 200 children scrolled through 2 000 pixels and back by
// wheel notches of 120 pixels, each notch painted, against the toolkit's
// scroll area holding the same children, scrolled by the same notches.
// Target: at most 1.2 times the anchor.
#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>
#include <string>

#include "bench/foundation/Ancre.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/Panel.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBListBox.h"

namespace orv {
namespace {

using bench::Chronometrer;

constexpr int kEntreesDeroulante = 200;
constexpr int kMouvements = 300;
constexpr int kEnfantsBoite = 200;
constexpr int kHauteurEnfant = 30;
constexpr int kCransMolette = 17;  // 2 040 pixels

// Counts the paints of a widget.
class CompteurPeinturesDeroulante : public QObject {
public:
  int64_t Peintures = 0;

protected:
  bool eventFilter(QObject*, QEvent* AEvenement) override {
    if (AEvenement->type() == QEvent::Paint) ++Peintures;
    return false;
  }
};

void DeplacerSouris(QWidget& AWidget, QPoint APoint) {
  QMouseEvent mouvement(QEvent::MouseMove, QPointF(APoint), QPointF(AWidget.mapToGlobal(APoint)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&AWidget, &mouvement);
}

void BM_SurvolListeDeroulante(benchmark::State& AState) {
  TForm forme(nullptr);
  forme.SetBounds(20, 20, 300, 120);
  auto& grille = Creer<TPanel>(forme);
  grille.SetParent(&forme);
  grille.SetBounds(0, 0, 300, 120);
  forme.Show();
  QApplication::processEvents();
  TAutoCloseListBoxAbstractLinker lien(&grille);
  lien.SetDropDownCount(20);
  TStringList entrees;
  for (int i = 0; i < kEntreesDeroulante; ++i) entrees.Add(u"Salle de cours " + UTF8ToString(std::to_string(i)));
  QListWidget ancre;
  ancre.setFont(PoliceQt(lien.ListBox().Font()));
  ancre.setUniformItemSizes(true);
  ancre.setMouseTracking(true);
  ancre.viewport()->setAttribute(Qt::WA_Hover);
  for (int i = 0; i < kEntreesDeroulante; ++i) ancre.addItem(QStringLiteral("Salle de cours %1").arg(i));
  // Shown before the list opens: a window shown takes the activation, which
  // closes the open list.
  ancre.show();
  QApplication::processEvents();
  TAutoCloseListBox& liste = lien.ListBox();
  // The grid draws its entries itself, from the list's first paint on. Hovering draws no entry:
  // the hot frame goes on the window's overlay, over the painting the entries left.
  int64_t dessins = 0;
  lien.SetOnDrawItem([&liste, &dessins](TComponent&, int AIndex, const TRect& ARect, TOwnerDrawState) {
    ++dessins;
    TCanvas& c = liste.Canvas();
    c.FillRect(ARect);
    c.TextOut(ARect.Left + 2, ARect.Top + 2, liste.Items().Strings(AIndex));
  });
  lien.DropDown(TPoint{10, 10}, entrees, 200, 20, 0);
  QApplication::processEvents();
  const int rangees = liste.LignesVisibles();
  const int hauteurEntree = liste.ItemHeight();
  ancre.resize(liste.Width(), liste.Height());
  for (int i = 0; i < kEntreesDeroulante; ++i) ancre.item(i)->setSizeHint(QSize(liste.Width() - 20, hauteurEntree));

  CompteurPeinturesDeroulante compteur, compteurNotre;
  ancre.viewport()->installEventFilter(&compteur);
  WidgetQt(liste).installEventFilter(&compteurNotre);

  // Down and up the rows shown, a move to each row's middle.
  auto point = [&](int AMouvement) {
    const int cycle = AMouvement % (2 * rangees);
    const int rangee = cycle < rangees ? cycle : 2 * rangees - 1 - cycle;
    return QPoint(40, rangee * hauteurEntree + hauteurEntree / 2 + 2);
  };
  auto rangeeAttendue = [&](int AMouvement) {
    const int cycle = AMouvement % (2 * rangees);
    return cycle < rangees ? cycle : 2 * rangees - 1 - cycle;
  };
  int chaudes = 0;
  auto notre = [&] {
    return Chronometrer([&] {
      for (int m = 0; m < kMouvements; ++m) {
        DeplacerSouris(WidgetQt(liste), point(m));
        QApplication::processEvents();
        if (liste.EntreeChaude() == liste.TopIndex() + rangeeAttendue(m)) ++chaudes;
      }
    });
  };
  auto toolkit = [&] {
    return Chronometrer([&] {
      for (int m = 0; m < kMouvements; ++m) {
        const QPoint p = point(m);
        QHoverEvent survol(QEvent::HoverMove, QPointF(p), QPointF(ancre.viewport()->mapToGlobal(p)), QPointF(p));
        QApplication::sendEvent(ancre.viewport(), &survol);
        DeplacerSouris(*ancre.viewport(), p);
        QApplication::processEvents();
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QListWidget", toolkit}});
  AState.counters["entrees_dessinees"] = benchmark::Counter(double(dessins), benchmark::Counter::kAvgIterations);
  AState.counters["peintures"] =
      benchmark::Counter(double(compteurNotre.Peintures), benchmark::Counter::kAvgIterations);
  AState.counters["peintures_QListWidget"] =
      benchmark::Counter(double(compteur.Peintures), benchmark::Counter::kAvgIterations);
  const auto mouvements = static_cast<int64_t>(AState.iterations()) * kMouvements;
  // The hot entry followed every move on our side, and both sides painted
  // about once a move (the hot entry changes at every move).
  if (!lien.DroppedDown() || chaudes < mouvements || compteurNotre.Peintures < mouvements / 2 ||
      compteur.Peintures < mouvements / 2)
    AState.SkipWithError(("le survol n'a pas suivi la souris des deux côtés : " + std::to_string(chaudes) + " " +
                          std::to_string(compteurNotre.Peintures) + " " + std::to_string(compteur.Peintures))
                             .c_str());
}
BENCHMARK(BM_SurvolListeDeroulante)->UseManualTime()->Unit(benchmark::kMillisecond);

void TournerMolette(QWidget& AWidget, int ADelta) {
  const QPoint p(50, 50);
  QWheelEvent molette(QPointF(p), QPointF(AWidget.mapToGlobal(p)), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&AWidget, &molette);
}

void BM_DefilementBoiteMolette(benchmark::State& AState) {
  TForm forme(nullptr);
  forme.SetBounds(20, 20, 260, 320);
  auto& boite = Creer<TKBScrollBox>(forme);
  boite.SetParent(&forme);
  boite.SetBounds(0, 0, 240, 300);
  for (int i = 0; i < kEnfantsBoite; ++i) {
    auto& enfant = Creer<TPanel>(forme);
    enfant.SetParent(&boite);
    enfant.SetBounds(4, i * kHauteurEnfant, 200, kHauteurEnfant - 2);
  }
  forme.Show();
  QApplication::processEvents();

  QScrollArea ancre;
  ancre.setGeometry(300, 20, 240, 300);
  auto* contenu = new QWidget;
  contenu->resize(220, kEnfantsBoite * kHauteurEnfant);
  for (int i = 0; i < kEnfantsBoite; ++i) {
    auto* enfant = new QFrame(contenu);
    enfant->setFrameShape(QFrame::Panel);
    enfant->setAutoFillBackground(true);
    enfant->setGeometry(4, i * kHauteurEnfant, 200, kHauteurEnfant - 2);
  }
  ancre.setWidget(contenu);
  // One notch: the lines a notch scrolls times the step, 120 pixels.
  ancre.verticalScrollBar()->setSingleStep(120 / QApplication::wheelScrollLines());
  ancre.show();
  QApplication::processEvents();

  int finNotre = 0, finAncre = 0;
  auto notre = [&] {
    return Chronometrer([&] {
      for (int sens : {-120, 120})
        for (int c = 0; c < kCransMolette; ++c) {
          TournerMolette(WidgetQt(boite), sens);
          QApplication::processEvents();
          if (sens < 0) finNotre = std::max(finNotre, boite.VertScrollBar().Position());
        }
    });
  };
  auto toolkit = [&] {
    return Chronometrer([&] {
      for (int sens : {-120, 120})
        for (int c = 0; c < kCransMolette; ++c) {
          TournerMolette(*ancre.viewport(), sens);
          QApplication::processEvents();
          if (sens < 0) finAncre = std::max(finAncre, ancre.verticalScrollBar()->value());
        }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QScrollArea", toolkit}});
  // Both went 2 040 pixels down and back to the top.
  if (finNotre != kCransMolette * 120 || finAncre != kCransMolette * 120 || boite.VertScrollBar().Position() != 0 ||
      ancre.verticalScrollBar()->value() != 0)
    AState.SkipWithError("les deux côtés n'ont pas défilé de 2 040 pixels");
}
BENCHMARK(BM_DefilementBoiteMolette)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
