#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <time.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/loop/qt/PiloteBoucleQt.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;

int64_t MaintenantNs() { return Horloge::now().time_since_epoch() / 1ns; }

// Counts the waits the loop hands to Qt and tells whether one is in progress.
struct PiloteCompteur : IPiloteBoucle {
  explicit PiloteCompteur(IPiloteBoucle& APilote) : Pilote(APilote) {}
  void Attendre(int ADelaiMs) override {
    ++Attentes;
    EnAttente = true;
    Pilote.Attendre(ADelaiMs);
    EnAttente = false;
  }
  IPiloteBoucle& Pilote;
  int Attentes = 0;
  bool EnAttente = false;
};

// Each test has a loop of its own (Terminer stays set), driven by Qt.
class PiloteBoucleQt : public testing::Test {
protected:
  PiloteBoucleQt() { Boucle.DefinirPilote(&Compteur); }
  ~PiloteBoucleQt() override { Boucle.DefinirPilote(nullptr); }

  // ExecuterJusqua, given up after ALimiteMs so that a fault fails instead of hanging.
  bool ExecuterJusqua(const std::function<bool()>& AFin, uint64_t ALimiteMs = 5000) {
    bool depasse = false;
    struct Limite {
      TBoucleMessages& Boucle;
      TBoucleMessages::IdMinuterie Id;
      ~Limite() { Boucle.SupprimerMinuterie(Id); }
    } limite{Boucle, Boucle.AjouterMinuterie(ALimiteMs, [&] { depasse = true; })};
    bool fini = Boucle.ExecuterJusqua([&] { return depasse || AFin(); });
    return fini && !depasse;
  }

  TBoucleMessages Boucle;
  TPiloteBoucleQt Pilote{Boucle};
  PiloteCompteur Compteur{Pilote};
};

TEST_F(PiloteBoucleQt, TaskPostedFromAnotherThreadWhileQtWaitsWakesTheWait) {
  std::atomic<int64_t> postee{0};
  int64_t executee = 0;
  std::thread producteur([&] {
    std::this_thread::sleep_for(100ms);
    postee = MaintenantNs();
    Boucle.Poster([&] { executee = MaintenantNs(); });
  });
  EXPECT_TRUE(ExecuterJusqua([&] { return executee != 0; }));
  producteur.join();
  EXPECT_GE(Compteur.Attentes, 1);
  // Woken by the post, not by the test's 5 s limit: the margin is wide for a loaded machine.
  EXPECT_LT(executee - postee.load(), 2'000'000'000);
}

TEST_F(PiloteBoucleQt, QtTimerAndLoopTimerBothFireWhileTheLoopWaits) {
  auto debut = Horloge::now();
  Horloge::duration qt{}, boucle{};
  bool qtPendantAttente = false;
  QTimer::singleShot(20, Qt::PreciseTimer, [&] {
    qt = Horloge::now() - debut;
    qtPendantAttente = Compteur.EnAttente;
  });
  Boucle.AjouterMinuterie(60, [&] { boucle = Horloge::now() - debut; });
  EXPECT_TRUE(ExecuterJusqua([&] { return qt.count() && boucle.count(); }));
  EXPECT_TRUE(qtPendantAttente);
  EXPECT_GE(qt, 19ms);
  EXPECT_GE(boucle, 59ms);
  EXPECT_LT(boucle, 2000ms);        // its own timer, not the test's 5 s limit
  EXPECT_LE(Compteur.Attentes, 4);  // woken by the Qt timer, then by the loop's
}

class Zone : public QWidget {
public:
  int Peintures = 0;
  std::function<void()> SurClic;

protected:
  void paintEvent(QPaintEvent*) override {
    ++Peintures;
    QPainter(this).fillRect(rect(), Qt::white);
  }
  void mousePressEvent(QMouseEvent*) override {
    if (SurClic) SurClic();
  }
};

TEST_F(PiloteBoucleQt, NestedLoopStartedByAClickKeepsQtPaintingAndEndsOnItsCondition) {
  Zone bouton, cible;
  bouton.resize(40, 20);
  cible.resize(40, 20);
  bouton.show();
  cible.show();
  ASSERT_TRUE(ExecuterJusqua([&] { return bouton.Peintures > 0 && cible.Peintures > 0; }));

  int peinturesPendant = -1;
  bool condition = false, imbriqueeFinie = false;
  Horloge::duration duree{};
  bouton.SurClic = [&] {
    const int avant = cible.Peintures;
    cible.update();
    Boucle.AjouterMinuterie(100, [&] { condition = true; });
    auto debut = Horloge::now();
    EXPECT_TRUE(Boucle.ExecuterJusqua([&] { return condition; }));
    duree = Horloge::now() - debut;
    peinturesPendant = cible.Peintures - avant;
    imbriqueeFinie = true;
  };
  QCoreApplication::postEvent(&bouton, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  EXPECT_TRUE(ExecuterJusqua([&] { return imbriqueeFinie; }));
  EXPECT_EQ(peinturesPendant, 1);
  EXPECT_GE(duree, 99ms);
  EXPECT_LT(duree, 1s);
}

TEST_F(PiloteBoucleQt, TerminerFromAnotherThreadEndsExecuterWithin100Ms) {
  // Should Terminer not end the wait, this timer does, and the delay fails the test.
  QTimer secours;
  secours.setSingleShot(true);
  QObject::connect(&secours, &QTimer::timeout, [&] { Boucle.Terminer(); });
  secours.start(3000);
  std::atomic<int64_t> demande{0};
  std::thread arret([&] {
    std::this_thread::sleep_for(100ms);
    demande = MaintenantNs();
    Boucle.Terminer();
  });
  Boucle.Executer();
  const int64_t fin = MaintenantNs();
  arret.join();
  EXPECT_LT(fin - demande.load(), 100'000'000);
}

TEST_F(PiloteBoucleQt, QtsOwnModalLoopRunsPostedTasksAndKeepsTheirExceptionForTheLoop) {
  int executees = 0;
  Boucle.Poster([&] { ++executees; });
  Boucle.Poster([] { throw std::runtime_error("tâche en échec"); });
  Boucle.Poster([&] { ++executees; });
  // A toolkit dialog's loop, run from inside a task: not the message loop.
  QEventLoop modale;
  QTimer::singleShot(50, &modale, &QEventLoop::quit);
  modale.exec();
  EXPECT_EQ(executees, 1);  // the exception stopped the queue there
  EXPECT_THROW(ExecuterJusqua([] { return false; }, 200), std::runtime_error);
  EXPECT_EQ(executees, 2);
  EXPECT_FALSE(ExecuterJusqua([] { return false; }, 50));  // raised once
}

TEST_F(PiloteBoucleQt, IdleSecondCostsNoCpu) {
  auto tempsCpuNs = [] {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  };
  bool fin = false;
  Boucle.AjouterMinuterie(1000, [&] { fin = true; });
  const int64_t avant = tempsCpuNs();
  EXPECT_TRUE(ExecuterJusqua([&] { return fin; }));
  EXPECT_LT(tempsCpuNs() - avant, 50'000'000);
  EXPECT_LE(Compteur.Attentes, 3);
}

}  // namespace
}  // namespace orv
