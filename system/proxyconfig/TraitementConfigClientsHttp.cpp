/*
 * Links three kinds of thread by flags and wake-ups. A finished worker sets its flag and signals
 * the configuration thread, whose next turn can complete the treatment, which in turn wakes its
 * waiter. The waiter then tests the condition defined here, which either ends the wait or raises.
 */
#include "system/proxyconfig/TraitementConfigClientsHttp.h"

#include "system/proxyconfig/ThreadConfigClientsHttp.h"

namespace orv {

TTraitementConfigClientsHttp::TTraitementConfigClientsHttp(bool AAutoLiberation,
                                                           const Ref<IReveilThread>& AReveilThread)
    : TObjetInterfacable(AAutoLiberation), FReveilThread(AReveilThread) {}

// The flag is stored before the wake-up: a waiter woken first could find the treatment incomplete
// and go back to sleep.
void TTraitementConfigClientsHttp::Achever() {
  FAcheve.store(true, std::memory_order_release);
  ReveillerAttente();
}

void TTraitementConfigClientsHttp::ReveillerAttente() {
  if (FReveilThread) FReveilThread->Reveiller();
}

TThreadTraitementConfigClientsHttp::TThreadTraitementConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig)
    : FThreadConfig(&AThreadConfig) {}

// The body's end still uses FTermine and FThreadConfig through DoTerminate, so it must be over
// before they go.
TThreadTraitementConfigClientsHttp::~TThreadTraitementConfigClientsHttp() { WaitFor(); }

void TThreadTraitementConfigClientsHttp::ReveillerControleur() { FThreadConfig->SignalerEvenement(); }

void TThreadTraitementConfigClientsHttp::DoTerminate() {
  FTermine.store(true, std::memory_order_release);
  ReveillerControleur();
}

TConditionFinDAttenteTraitementConfigClientsHttp::TConditionFinDAttenteTraitementConfigClientsHttp(
    bool AAutoLiberation, TThreadConfigClientsHttp& AThreadConfig, const Ref<ITraitementConfigClientsHttp>& ATraitement)
    : TObjetInterfacable(AAutoLiberation), FThreadConfig(&AThreadConfig), FTraitement(ATraitement) {}

bool TConditionFinDAttenteTraitementConfigClientsHttp::EstAtteinte(bool, bool) {
  // Reading Termine first makes the exception stored before it visible here; with none stored, the
  // fixed text is raised instead.
  if (FThreadConfig->Termine()) {
    if (std::exception_ptr erreur = FThreadConfig->FatalException()) std::rethrow_exception(erreur);
    throw Exception(String(RS_ThreadConfigClientsHttpArrete));
  }
  return FTraitement->EstAcheve();
}

void AttendreTraitementConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig, const Ref<IAttente>& AAttente,
                                         const Ref<ITraitementConfigClientsHttp>& ATraitement) {
  AThreadConfig.AjouterTraitement(ATraitement);
  AAttente->Attendre(Ref<IConditionFinDAttente>(
                         Creer<TConditionFinDAttenteTraitementConfigClientsHttp>(true, AThreadConfig, ATraitement)),
                     0);
}

}  // namespace orv
