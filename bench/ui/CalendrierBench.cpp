// The month calendar hovered: 300 mouse moves across its grid, each framing the day under the pointer
// over the zone's last picture, then the window painted (the month's HTML written and laid out again
// for each painting); against the toolkit's calendar widget hovered and painted the same way, its grid
// painted at each move too.
// Target: at most 2 times the anchor.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCalendarWidget>
#include <QMouseEvent>
#include <QWidget>

#include "bench/foundation/Ancre.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "ui/drawing/KBDrawingZone.h"
#include "ui/inputs/KBCalendar.h"

namespace orv {
namespace {

using bench::ChronometrerCpu;

constexpr int kDeplacementsCalendrier = 300;

// Moves across the area AZone, in its coordinates: rows of the grid one after the other.
QPointF PointCalendrierBanc(int AIndex, const QRect& AZone) {
  const int ligne = AIndex * 6 / kDeplacementsCalendrier;
  const int pas = AIndex % (kDeplacementsCalendrier / 6);
  const int x = AZone.left() + 2 + pas * (AZone.width() - 4) / (kDeplacementsCalendrier / 6);
  const int y = AZone.top() + AZone.height() * (2 * ligne + 3) / 14;
  return QPointF(x, y);
}

void DeplacerSourisBanc(QWidget& ACible, QPointF APoint) {
  QMouseEvent mouvement(QEvent::MouseMove, APoint, ACible.mapToGlobal(APoint), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
  QApplication::sendEvent(&ACible, &mouvement);
}

void BM_CalendrierSurvole(benchmark::State& AState) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 320, 240);
  auto& calendrier = Creer<TKBMonthCalendar>(forme);
  calendrier.SetParent(&forme);
  calendrier.SetDate(EncodeDate(2024, 3, 12));
  calendrier.AjouterJourInterdit(Sun);
  forme.Show();
  QApplication::processEvents();
  QWidget& fenetre = WidgetQt(forme);
  TKBDrawingZone& zone = calendrier.Zone();
  QWidget& cible = WidgetQt(zone);
  const QRect rectZone(0, 0, zone.Width(), zone.Height());

  QWidget fenetreAncre;
  fenetreAncre.setGeometry(340, 0, calendrier.Width(), calendrier.Height());
  auto* ancre = new QCalendarWidget(&fenetreAncre);
  ancre->setGeometry(0, 0, calendrier.Width(), calendrier.Height());
  ancre->setSelectedDate(QDate(2024, 3, 12));
  fenetreAncre.show();
  QApplication::processEvents();
  auto* vue = ancre->findChild<QAbstractScrollArea*>(QStringLiteral("qt_calendar_calendarview"));
  QWidget& cibleAncre = vue ? *vue->viewport() : *ancre;
  cibleAncre.setMouseTracking(true);
  cibleAncre.setAttribute(Qt::WA_Hover);
  const QRect rectAncre = cibleAncre.rect();
  // Counts the paintings of the toolkit's grid.
  struct CompteurPeintures : QObject {
    int64_t Nombre = 0;
    bool eventFilter(QObject*, QEvent* AEvenement) override {
      if (AEvenement->type() == QEvent::Paint) ++Nombre;
      return false;
    }
  } compteur;
  cibleAncre.installEventFilter(&compteur);

  int64_t cadres = 0;
  auto notre = [&] {
    return ChronometrerCpu([&] {
      for (int m = 0; m < kDeplacementsCalendrier; ++m) {
        DeplacerSourisBanc(cible, PointCalendrierBanc(m, rectZone));
        if (zone.EcranUtilise()) ++cadres;
        fenetre.repaint();
      }
    });
  };
  auto toolkit = [&] {
    return ChronometrerCpu([&] {
      for (int m = 0; m < kDeplacementsCalendrier; ++m) {
        DeplacerSourisBanc(cibleAncre, PointCalendrierBanc(m, rectAncre));
        // The window's repaint leaves the calendar's grid alone: it is painted itself.
        fenetreAncre.repaint();
        cibleAncre.repaint();
      }
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"QCalendarWidget", toolkit}});
  // The toolkit's grid was painted at each move, as ours.
  if (compteur.Nombre < static_cast<int64_t>(AState.iterations()) * kDeplacementsCalendrier)
    AState.SkipWithError("le calendrier de la boîte à outils n'a pas été peint à chaque mouvement");
  // The frame did follow the pointer over allowed days.
  if (cadres < static_cast<int64_t>(AState.iterations()) * kDeplacementsCalendrier / 2)
    AState.SkipWithError("le calendrier n'a pas encadré les jours survolés");
}
BENCHMARK(BM_CalendrierSurvole)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
