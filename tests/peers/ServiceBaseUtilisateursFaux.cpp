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
  TServiceBaseUtilisateursFaux(TListeProxiesServicesInvocables& AListe, TBytes ABase, const char* APrefixe)
      : TServiceInvocable(true, AListe), FBase(std::move(ABase)), FPrefixe(APrefixe) {}

  TBytes RecupererBaseUtilisateurs(const Guid& AIdCibleCommandesModification,
                                   const Ref<ICallbackFinFabricationFlux>& ACallback) override {
    std::printf("%s RecupererBaseUtilisateurs %s\n", FPrefixe.c_str(),
                UTF8Encode(AIdCibleCommandesModification.ToString()).c_str());
    std::fflush(stdout);
    if (ACallback) ACallback->SurFinTraitementServeur();
    return FBase;
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, DescriptionServiceRecupBaseUtilisateurs(),
                                                         kTypeClientTous, false));
  }

private:
  TBytes FBase;
  std::string FPrefixe;
};

}  // namespace

void PublierServiceBaseUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const std::string& AFichier,
                                        const char* APrefixe) {
  Creer<TServiceBaseUtilisateursFaux>(AListe, LireFichierLoginFaux(AFichier), APrefixe);
}

}  // namespace orv
