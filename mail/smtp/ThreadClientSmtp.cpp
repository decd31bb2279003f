/*
 * Runs an SMTP session on a worker thread while its owner stays on the controlling thread. What
 * the session reports goes to a proxy, which wraps it in a queued object; the wait condition takes
 * the queue in one move and replays each object on the real callback. Mails go the other way:
 * Approvisionner copies them into a waiting list, and the session picks that list up whole and
 * queues a request for more. The queue and the list share one lock, and the end of the session
 * travels as an atomic flag with a wake-up.
 */
#include "mail/smtp/ThreadClientSmtp.h"

#include "foundation/object/Attente.h"

namespace orv {

namespace {

constexpr StringView kRaisonArretThreadClientSmtp = u"Arrêt de l'application en cours...";

// Each notification holds copies of its own: strings and mails are never shared with the worker.
class TParamDemanderApprovisionement : public TParamThreadClientSmtp {
public:
  explicit TParamDemanderApprovisionement(TThreadClientSmtp& AThread) : FThread(AThread) {}
  void InvoquerCallBack(ICallBackClientSmtp& ACallBack) override { FThread.Approvisionner(ACallBack); }

private:
  TThreadClientSmtp& FThread;
};

class TParamTraiterTrace : public TParamThreadClientSmtp {
public:
  explicit TParamTraiterTrace(const String& ATrace) : FTrace(ATrace.data(), ATrace.size()) {}
  void InvoquerCallBack(ICallBackClientSmtp& ACallBack) override { ACallBack.TraiterTrace(FTrace); }

private:
  String FTrace;
};

class TParamTraiterErreur : public TParamThreadClientSmtp {
public:
  explicit TParamTraiterErreur(const String& AErreur) : FErreur(AErreur.data(), AErreur.size()) {}
  void InvoquerCallBack(ICallBackClientSmtp& ACallBack) override { ACallBack.TraiterErreur(FErreur); }

private:
  String FErreur;
};

class TParamTraiterEchecCourrierEnvoye : public TParamThreadClientSmtp {
public:
  TParamTraiterEchecCourrierEnvoye(const String& AErreur, const TypeCourrierSmtp& ACourrier)
      : FErreur(AErreur.data(), AErreur.size()), FCourrier(ACourrier.Dupliquer()) {}
  void InvoquerCallBack(ICallBackClientSmtp& ACallBack) override {
    ACallBack.TraiterEchecCourrierEnvoye(FErreur, FCourrier);
  }

private:
  String FErreur;
  TypeCourrierSmtp FCourrier;
};

class TParamTraiterSuccesCourrierEnvoye : public TParamThreadClientSmtp {
public:
  explicit TParamTraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) : FCourrier(ACourrier.Dupliquer()) {}
  void InvoquerCallBack(ICallBackClientSmtp& ACallBack) override { ACallBack.TraiterSuccesCourrierEnvoye(FCourrier); }

private:
  TypeCourrierSmtp FCourrier;
};

// The owner the worker's session sees: everything goes through the thread's queue.
class TProxyCallBackClientSmtp : public TObjetInterfacable, public ICallBackClientSmtp {
  ORV_CLASSE(TProxyCallBackClientSmtp, TObjetInterfacable, ICallBackClientSmtp)
public:
  explicit TProxyCallBackClientSmtp(TThreadClientSmtp& AThread) : TObjetInterfacable(true), FThread(AThread) {}

  // The request for more mails is queued as soon as a batch is taken, so the owner can prepare the
  // next one while this one is being sent. An empty batch queues nothing, so the first mails must
  // come from a direct call to Approvisionner.
  TypeCourriersSmtp FournirCourriers() override {
    TypeCourriersSmtp courriers = FThread.RecupererCourriersNonSoumis();
    if (!courriers.empty()) FThread.EmpilerParam(std::make_unique<TParamDemanderApprovisionement>(FThread));
    return courriers;
  }
  void TraiterTrace(const String& ATrace) override {
    FThread.EmpilerParam(std::make_unique<TParamTraiterTrace>(ATrace));
  }
  void TraiterErreur(const String& AMessage) override {
    FThread.EmpilerParam(std::make_unique<TParamTraiterErreur>(AMessage));
  }
  void TraiterEchecCourrierEnvoye(const String& AMessage, const TypeCourrierSmtp& ACourrier) override {
    FThread.EmpilerParam(std::make_unique<TParamTraiterEchecCourrierEnvoye>(AMessage, ACourrier));
  }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override {
    FThread.EmpilerParam(std::make_unique<TParamTraiterSuccesCourrierEnvoye>(ACourrier));
  }

private:
  TThreadClientSmtp& FThread;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

TThreadClientSmtp::TThreadClientSmtp(const Ref<IReveilThread>& AReveilThreadControle, const TypeConfigSmtp& AConfigSmtp)
    : TKBThread(AReveilThreadControle, false) {
  Ref<ICallBackClientSmtp> proxy(Creer<TProxyCallBackClientSmtp>(*this).get());
  FClientSmtp = std::make_unique<TClientSmtp>(AConfigSmtp.Dupliquer(), proxy, false);
}

// Execute is overridden here and uses this class's members, so the wait cannot be left to the base
// destructor: by then they would be gone.
TThreadClientSmtp::~TThreadClientSmtp() {
  // The session is used by the thread: it ends first.
  Terminate();
  WaitFor();
  // FClientSmtp is declared before the mutex and the queue, so by default it would be destroyed
  // after them, while its proxy still refers to them through this object.
  FClientSmtp.reset();
}

void TThreadClientSmtp::Execute() {
  // The end of the session is told like a notification, after the last one: the controlling
  // thread may be asleep with nothing left to drain.
  struct FinSession {
    TThreadClientSmtp& Thread;
    ~FinSession() {
      // Written in a destructor so that the end is told even if EnvoyerTout raises. The flag comes
      // before the wake-up: a controller woken first could read false and sleep again with nobody
      // left to wake it.
      Thread.FSessionTerminee.store(true, std::memory_order_release);
      Thread.ReveillerControleur();
    }
  } fin{*this};
  FClientSmtp->EnvoyerTout();
}

void TThreadClientSmtp::Approvisionner(ICallBackClientSmtp& ACallBack) {
  // The owner's code runs before the lock is taken, so a slow answer does not block the worker in
  // EmpilerParam.
  TypeCourriersSmtp courriers = ACallBack.FournirCourriers();
  if (courriers.empty()) return;
  std::lock_guard verrou(FSectionCritique);
  for (const TypeCourrierSmtp& courrier : courriers) FCourriers.push_back(courrier.Dupliquer());
}

TypeCourriersSmtp TThreadClientSmtp::RecupererCourriersNonSoumis() {
  std::lock_guard verrou(FSectionCritique);
  TypeCourriersSmtp courriers = std::move(FCourriers);
  FCourriers.clear();
  return courriers;
}

void TThreadClientSmtp::RecupererParam(TPileObjetsEmpilables& APile) {
  std::lock_guard verrou(FSectionCritique);
  APile.TransfererDepuis(FPileParam);
}

void TThreadClientSmtp::DemanderInterruption(StringView ARaison) {
  if (FInterruptionDemandee.exchange(true, std::memory_order_acq_rel)) return;
  FClientSmtp->DemanderInterruption(ARaison);
}

void TThreadClientSmtp::EmpilerParam(std::unique_ptr<TParamThreadClientSmtp> AParam) {
  bool etaitVide;
  {
    std::lock_guard verrou(FSectionCritique);
    // Tested under the same lock as the push. Since RecupererParam takes everything at once, three
    // notifications queued before a drain need one wake-up, and the first one after the drain
    // gives another.
    etaitVide = FPileParam.EstVide();
    FPileParam.Empiler(std::move(AParam));
  }
  if (etaitVide) ReveillerControleur();
}

// ---------------------------------------------------------------------------------------------

TConditionAttenteThreadClientSmtp::TConditionAttenteThreadClientSmtp(TThreadClientSmtp& AThread,
                                                                     const Ref<ICallBackClientSmtp>& ACallBack)
    : TObjetInterfacable(true), FThread(AThread), FCallBack(ACallBack) {}

bool TConditionAttenteThreadClientSmtp::EstAtteinte(bool AArretApplication, bool ATraitementAutorise) {
  if (ATraitementAutorise && !FTerminee) {
    // The end is read before the queue is drained: whatever the thread queued before it ended is
    // delivered before the wait ends.
    FTerminee = FThread.SessionTerminee();
    Distribuer();
    // The request does not end the wait: the session still has to finish, and its last
    // notifications are delivered by later calls.
    if (AArretApplication && !FTerminee && !FThread.InterruptionDemandee())
      FThread.DemanderInterruption(kRaisonArretThreadClientSmtp);
  }
  return FTerminee;
}

void TConditionAttenteThreadClientSmtp::Distribuer() {
  // Callbacks run with the lock released. The local queue is a member, so if one raises, the rest
  // stay in it and the next call delivers them before newer ones.
  FThread.RecupererParam(FPileLocale);
  std::unique_ptr<TObjetEmpilable> objet;
  while (FPileLocale.TryDepiler(objet)) {
    static_cast<TParamThreadClientSmtp&>(*objet).InvoquerCallBack(*FCallBack);
    objet.reset();
  }
}

}  // namespace orv
