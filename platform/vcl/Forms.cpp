#include "platform/vcl/Forms.h"

#include <QApplication>

#include <atomic>

#include "platform/loop/qt/PiloteBoucleQt.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

std::atomic<bool> gApplicationCreee{false};

}  // namespace

struct TApplication::Impl {
  explicit Impl(TBoucleMessages& ABoucle) : Boucle(ABoucle), Qt(Argc, Argv), Pilote(ABoucle) {
    Boucle.DefinirPilote(&Pilote);
  }
  ~Impl() { Boucle.DefinirPilote(nullptr); }

  TBoucleMessages& Boucle;
  // QApplication keeps references to its arguments: they live as long as it.
  char Nom[8] = "orvalis";
  int Argc = 1;
  char* Argv[2] = {Nom, nullptr};
  QApplication Qt;
  TPiloteBoucleQt Pilote;
};

TApplication::TApplication(TBoucleMessages& ABoucle) {
  if (QCoreApplication::instance() || gApplicationCreee.exchange(true))
    throw EInvalidOperation(u"Une application existe déjà dans ce processus");
  try {
    FImpl = std::make_unique<Impl>(ABoucle);
  } catch (...) {
    gApplicationCreee = false;
    throw;
  }
}

TApplication::~TApplication() {
  FImpl.reset();
  gApplicationCreee = false;
}

TBoucleMessages& TApplication::Boucle() const { return FImpl->Boucle; }

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  FImpl->Boucle.TraiterPret();
}

void TApplication::Terminate() { FImpl->Boucle.Terminer(); }

}  // namespace orv
