/*
 * Serves a block of bytes held in memory as the users base, the same one at each call. Both
 * publishing functions end in the same service: one is handed the bytes, the other reads them from
 * a file first. A call goes through the log, the optional hook, the optional callback and then the
 * answer, in that order.
 */
#include "tests/peers/ServiceBaseUtilisateursFaux.h"

#include <cstdio>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "tests/peers/ComptesFaux.h"
#include "users/connexion/ServicesLogin.h"

namespace orv {
namespace {

class TServiceBaseUtilisateursFaux : public TServiceInvocable, public IServiceRecupBaseUtilisateurs {
  ORV_CLASSE(TServiceBaseUtilisateursFaux, TServiceInvocable, IServiceRecupBaseUtilisateurs)
public:
  TServiceBaseUtilisateursFaux(TListeProxiesServicesInvocables& AListe, TBytes ABase, const char* APrefixe,
                               TAvantReponseBaseUtilisateursFaux AAvantReponse)
      : TServiceInvocable(true, AListe),
        FBase(std::move(ABase)),
        FPrefixe(APrefixe),
        FAvantReponse(std::move(AAvantReponse)) {}

  // An exception from the hook leaves here at once: the call has been logged, but the callback is
  // not told and no bytes are returned. Both the hook and the callback may be null.
  TBytes RecupererBaseUtilisateurs(const Guid& AIdCibleCommandesModification,
                                   const Ref<ICallbackFinFabricationFlux>& ACallback) override {
    std::printf("%s RecupererBaseUtilisateurs %s\n", FPrefixe.c_str(),
                UTF8Encode(AIdCibleCommandesModification.ToString()).c_str());
    std::fflush(stdout);
    if (FAvantReponse) FAvantReponse();
    if (ACallback) ACallback->SurFinTraitementServeur();
    return FBase;
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, DescriptionServiceRecupBaseUtilisateurs(),
                                                         kTypeClientTous, false));
  }

private:
  // Returned by copy, so the service can answer any number of downloads.
  TBytes FBase;
  std::string FPrefixe;
  TAvantReponseBaseUtilisateursFaux FAvantReponse;
};

}  // namespace

void PublierServiceBaseUtilisateursFaux(TListeProxiesServicesInvocables& AListe, TBytes ABase, const char* APrefixe,
                                        TAvantReponseBaseUtilisateursFaux AAvantReponse) {
  Creer<TServiceBaseUtilisateursFaux>(AListe, std::move(ABase), APrefixe, std::move(AAvantReponse));
}

void PublierServiceBaseUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const std::string& AFichier,
                                        const char* APrefixe) {
  // The file is read before anything is created, so a read failure leaves AListe without the
  // service.
  PublierServiceBaseUtilisateursFaux(AListe, LireFichierLoginFaux(AFichier), APrefixe);
}

}  // namespace orv
