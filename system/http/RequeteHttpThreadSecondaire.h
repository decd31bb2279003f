// One HTTP request run on a secondary thread, and the idle-loop service that hands its outcome to
// one overridable response hook on the main thread, a status other than 2xx made an exception.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "foundation/object/ServicesApplication.h"
#include "platform/rtl/Thread.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

struct TypeEnteteReponse {
  String Nom;
  String Valeur;
};
using TypeTabEntetesReponse = std::vector<TypeEnteteReponse>;

class TThreadRequeteHttp : public TThread {
public:
  // Takes private copies of everything and a sessions object of its own from ASessionsHttp
  // (used once, on the creating thread). The caller starts the thread.
  TThreadRequeteHttp(ISessionsClientsHttp& ASessionsHttp, StringView AUrl, StringView AMethode, StringView AEntetes,
                     const TBytes& ARequete, const std::vector<String>& AEntetesReponsesSouhaitees,
                     int32_t AResolveTimeout, int32_t AConnectTimeout, int32_t ASendTimeout, int32_t AReceiveTimeout);
  ~TThreadRequeteHttp() override;

  // Read once the thread has finished.
  Ref<ISessionsClientsHttp> FSessionsHttp;
  String FUrl, FMethode, FEntetes;
  TBytes FRequete;
  TBytes FReponse;
  String FTypeMimeReponse, FStatutReponse, FStrStatutReponse;
  TypeTabEntetesReponse FEntetesReponse;
  int32_t FnResolveTimeout, FnConnectTimeout, FnSendTimeout, FnReceiveTimeout;
  // The body accepted, set before the thread starts (see TRequeteHttp::SetTailleMaxReponse).
  uint64_t FTailleMaxReponse = kTailleMaxReponseHttpParDefaut;

protected:
  void Execute() override;
};

// The long blocking treatment on a thread of its own: registered in the idle loop while the
// thread runs; once it has finished, the end hook runs on the loop's thread, the thread is freed,
// the service leaves the loop and the after-hook runs.
class TServiceTraitementBloquantLong : public TServiceKerbelNonReentrant {
  ORV_CLASSE(TServiceTraitementBloquantLong, TServiceKerbelNonReentrant)
public:
  TServiceTraitementBloquantLong(bool AAutoLiberation, std::unique_ptr<TThread> AThread);
  ~TServiceTraitementBloquantLong() override;
  // Starts the thread and registers the service.
  void Lancer();
  bool Executer() override;
  bool Termine() const { return !FThread; }

protected:
  virtual void SurFinThread(TThread& AThread) = 0;
  virtual void ApresTraitement() {}

private:
  std::unique_ptr<TThread> FThread;
};

class TServiceRequeteHttpThreadSecondaire : public TServiceTraitementBloquantLong {
  ORV_CLASSE(TServiceRequeteHttpThreadSecondaire, TServiceTraitementBloquantLong)
public:
  TServiceRequeteHttpThreadSecondaire(bool AAutoLiberation, std::unique_ptr<TThreadRequeteHttp> AThread)
      : TServiceTraitementBloquantLong(AAutoLiberation, std::move(AThread)) {}

  // AException: null when the request succeeded.
  virtual void TraiterReponse(const TBytes& AReponse, StringView ATypeMime,
                              const TypeTabEntetesReponse& AEntetesReponse, std::exception_ptr AException);
  virtual void TraiterResultat(const TBytes& AReponse, StringView AStatut, StringView AStrStatut, StringView ATypeMime,
                               const TypeTabEntetesReponse& AEntetesReponse, std::exception_ptr& AException);

protected:
  void SurFinThread(TThread& AThread) override;
};

}  // namespace orv
