/*
 * Turns folder notifications received on a worker thread into calls to the file's owner on the
 * main thread. The worker compares the file's last write time at each notification, raises an
 * atomic flag and wakes the loop; Executer then consumes that flag. An exception that ends the
 * worker is kept by the thread and picked up by Executer, which reports it, drops the worker and
 * plans a new one. Destroying the watcher signals the worker and waits for its end.
 */
#include "system/windows/SurveillantModificationFichier.h"

#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Chemins.h"
#include "system/windows/ErreursWindows.h"
#include "system/windows/Fichiers.h"

namespace orv {

namespace {

// Hands the exception that ended a worker to the owner (the system's ones as texts).
void SignalerErreur(ITraitementSurModificationFichier& ATraitement, const String& ANomFichier,
                    std::exception_ptr AErreur) {
  // Rethrowing recovers the type held by the exception_ptr: an Exception is handed on as it is,
  // another standard one is rebuilt from its UTF-8 text.
  try {
    std::rethrow_exception(AErreur);
  } catch (const Exception& e) {
    ATraitement.ErreurSurveillance(ANomFichier, e);
  } catch (const std::exception& e) {
    ATraitement.ErreurSurveillance(ANomFichier, Exception(UTF8ToString(e.what())));
  }
}

}  // namespace

// ---- TThreadNotificationsFichier

TThreadNotificationsFichier::TThreadNotificationsFichier(const String& ANomFichier, uint32_t AFlagNotifications)
    : TKBThread(nullptr, false), FNomFichier(ANomFichier), FFlagNotifications(AFlagNotifications) {
  if (int code = FEventFinThreadPrincipal.Creer())
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"eventfd");
}

TThreadNotificationsFichier::~TThreadNotificationsFichier() { Arreter(); }

void TThreadNotificationsFichier::Arreter() {
  // The signal must precede the wait: the worker sleeps with no delay, so WaitFor alone could
  // block forever.
  FEventFinThreadPrincipal.Signaler();
  WaitFor();
}

void TThreadNotificationsFichier::Execute() {
  TSurveillanceDossier surveillance;
  StringView appel;
  // Errors raised here and in the loop leave Execute and end the thread; Executer finds them
  // through FatalException.
  if (int code = surveillance.Ouvrir(DossierDuChemin(FNomFichier), FFlagNotifications, appel))
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, appel);
  for (;;) {
    int code = 0;
    switch (surveillance.Attendre(FEventFinThreadPrincipal, code, appel)) {
      case TypeReveilSurveillance::rsFin: return;
      case TypeReveilSurveillance::rsEchec: throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, appel);
      case TypeReveilSurveillance::rsModification: break;
      case TypeReveilSurveillance::rsDelaiEcoule: continue;  // never: no delay asked
    }
    FNombreNotifications.fetch_add(1, std::memory_order_relaxed);
    const TDateTime date = TFile::LastWriteTime(FNomFichier);
    // The whole folder is watched, so changes to its other files wake the thread too; an unchanged
    // date filters them out. The test is for difference, not for later, so a file replaced by an
    // older one counts.
    if (date != FLastWriteTime.load()) {
      FLastWriteTime.store(date);
      // The flag is set before the wake-up, otherwise the main loop could run, find nothing and
      // sleep again.
      FFichierModifie.store(true);
      ReveillerControleur();
    }
  }
}

// ---- TSurveillantModificationFichier

TSurveillantModificationFichier::TSurveillantModificationFichier(
    bool AAutoLiberation, const String& ANomFichier, const Ref<ITraitementSurModificationFichier>& ATraitement,
    uint32_t AFlagNotifications, SourceTickCount AHorloge)
    : TServiceKerbelNonReentrant(AAutoLiberation),
      FTraitement(ATraitement),
      FNomFichier(ANomFichier),
      FHorloge(AHorloge ? AHorloge : &LireTickCount),
      FFlagNotifications(AFlagNotifications) {
  DemarrerThread();
}

TSurveillantModificationFichier::~TSurveillantModificationFichier() {
  if (FThread) FThread->Arreter();
}

void TSurveillantModificationFichier::DemarrerThread() {
  auto thread = std::make_unique<TThreadNotificationsFichier>(FNomFichier, FFlagNotifications);
  thread->Start();
  // FThread takes the worker only once started; if creation or Start raises, it stays empty and a
  // later restart remains possible.
  FThread = std::move(thread);
}

bool TSurveillantModificationFichier::Executer() {
  // The owner may detach itself or drop its last reference while it is called.
  const Ref<ITraitementSurModificationFichier> traitement = FTraitement;
  if (!traitement) return true;

  if (FThread && FThread->Finished()) {
    if (std::exception_ptr erreur = FThread->FatalException()) {
      FThread->WaitFor();
      FThread.reset();
      // The failed worker is dropped before the owner is called, so the same error is not reported
      // twice even if that call raises.
      FTickRedemarrage = 0;
      SignalerErreur(*traitement, FNomFichier, erreur);
    }
  } else if (FThread && FThread->FichierModifie().exchange(false)) {
    // The flag was read and cleared in one step before this call: a change arriving meanwhile sets
    // it again for the next run, and several changes between two runs give one call.
    traitement->FichierModifie(FNomFichier);
  }

  if (!FThread) {
    const uint64_t maintenant = FHorloge();
    // The first run without a worker only sets the due time: at tick 5000 it becomes 65000, and
    // the first run at or after that starts the new worker.
    if (FTickRedemarrage == 0) {
      FTickRedemarrage = maintenant + kDelaiRedemarrageMs;
    } else if (maintenant >= FTickRedemarrage) {
      // Cleared before the start: if DemarrerThread raises, the next run plans another full delay
      // instead of retrying at once.
      FTickRedemarrage = 0;
      DemarrerThread();
    }
  }
  return true;
}

}  // namespace orv
