/*
 * Runs the start-up handshake and the end of a worker thread. The event wakes the waiting owner
 * both when the thread is ready and when it ends; the flag tells the two cases apart.
 */
#include "foundation/object/KBThread.h"

#include "foundation/object/ClasseFinalisable.h"

namespace orv {

TKBThread::TKBThread(const Ref<IReveilThread>& AReveilThreadControle, bool AAvecInitialisation)
    : FReveilThreadControle(AReveilThreadControle) {
  if (AAvecInitialisation) FEvtFinInitialisation = std::make_unique<TEvent>(true);
}

TKBThread::~TKBThread() {
  Terminate();
  WaitFor();
}

void TKBThread::SignalerFinInitialisation() {
  // Set before the event, so that a woken owner finds it true.
  FInitialisationSignalee = true;
  if (FEvtFinInitialisation) FEvtFinInitialisation->SetEvent();
}

void TKBThread::AttendreFinInitialisation() {
  if (!FEvtFinInitialisation)
    throw EInvalidOperation(u"Erreur interne : ce thread n'a pas d'initialisation à attendre");
  // The end of the thread sets the event too (DoTerminate).
  FEvtFinInitialisation->WaitFor();
  if (FInitialisationSignalee) return;
  // The event is set while the thread is still ending; FatalException is read only after it has
  // finished.
  WaitFor();
  if (std::exception_ptr e = FatalException()) std::rethrow_exception(e);
  throw Exception(u"Erreur interne : le thread s'est terminé avant la fin de son initialisation");
}

void TKBThread::ReveillerControleur() {
  if (FReveilThreadControle)
    FReveilThreadControle->Reveiller();
  else
    TThread::ReveillerControleur();
}

void TKBThread::DoTerminate() {
  TClasseFinalisable::FinaliserTout(cfFinalisationThread);
  if (FEvtFinInitialisation) FEvtFinInitialisation->SetEvent();
}

}  // namespace orv
