#include "platform/loop/qt/PiloteBoucleQt.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <exception>
#include <utility>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace orv {

struct TPiloteBoucleQt::Impl {
  struct Attente {
    QEventLoop* Qt;
    int Blocages;
  };

  explicit Impl(TBoucleMessages& ABoucle)
      : Boucle(ABoucle), Notificateur(ABoucle.Descripteur(), QSocketNotifier::Read) {
    QObject::connect(&Notificateur, &QSocketNotifier::activated, [this] { Pret(); });
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &Notificateur, [this] { AvantBlocage(); });
  }

  void Pret() {
    if (!Attentes.empty()) {
      // Every wait in progress ends: the innermost returns first, and each
      // enclosing one finds, on its next turn, what the inner loop left.
      for (Attente& a : Attentes) a.Qt->quit();
      return;
    }
    // Qt runs an event loop of its own (a toolkit menu or dialog inside a
    // task): the loop's ready work runs from here, as posted messages did
    // during the original's modal loops, instead of waiting for it to end.
    // The loop's descriptor is level-triggered, so this also keeps Qt from
    // turning on a descriptor that stays readable. An exception must not
    // cross Qt's frames: it waits for the loop's next wait, which raises it
    // to the loop's caller as if the task had run there.
    try {
      Boucle.TraiterPret();
    } catch (...) {
      if (!ExceptionDifferee) ExceptionDifferee = std::current_exception();
      Notificateur.setEnabled(false);  // until the loop takes the exception over
    }
  }

  void RelancerExceptionDifferee() {
    if (!ExceptionDifferee) return;
    std::exception_ptr e = std::exchange(ExceptionDifferee, nullptr);
    Notificateur.setEnabled(true);
    std::rethrow_exception(e);
  }

  // Qt has handled what it had and is about to block again: the innermost
  // wait returns, so that the loop sees at once a condition that Qt's events
  // changed (a nested loop that a click ends) and runs its idle hook, as
  // after a batch of window messages.
  void AvantBlocage() {
    if (Attentes.empty()) return;
    Attente& a = Attentes.back();
    if (a.Blocages++ > 0) a.Qt->quit();
  }

  TBoucleMessages& Boucle;
  QSocketNotifier Notificateur;
  std::vector<Attente> Attentes;  // innermost last
  std::exception_ptr ExceptionDifferee;
};

TPiloteBoucleQt::TPiloteBoucleQt(TBoucleMessages& ABoucle) {
  if (!QCoreApplication::instance())
    throw EInvalidOperation(u"Le pilote Qt de la boucle de messages demande l'objet application Qt");
  FImpl = std::make_unique<Impl>(ABoucle);
}

TPiloteBoucleQt::~TPiloteBoucleQt() = default;

void TPiloteBoucleQt::RelancerExceptionDifferee() { FImpl->RelancerExceptionDifferee(); }

void TPiloteBoucleQt::Attendre(int ADelaiMs) {
  FImpl->RelancerExceptionDifferee();
  // A QEventLoop rather than bare processEvents calls: Qt then handles the
  // objects whose deletion was deferred, as under its own exec.
  QEventLoop attente;
  QTimer limite;
  if (ADelaiMs >= 0) {
    limite.setSingleShot(true);
    limite.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limite, &QTimer::timeout, &attente, &QEventLoop::quit);
    limite.start(ADelaiMs);
  }
  FImpl->Attentes.push_back({&attente, 0});
  struct Retrait {
    std::vector<Impl::Attente>& Attentes;
    ~Retrait() { Attentes.pop_back(); }
  } retrait{FImpl->Attentes};
  attente.exec();
}

}  // namespace orv
