/*
 * Answers a PIN reset with a code fixed at publication, whoever the user is. The code travels from
 * the publishing function, converted from UTF-8, to FCodePIN, and leaves wrapped in a
 * TypeMotDePasseOffusque.
 */
#include "tests/peers/ServiceDoubleAuthentificationFaux.h"

#include <cstdio>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "users/evenements/ServicesUTI.h"

namespace orv {
namespace {

class TServiceDoubleAuthentificationFaux : public TServiceInvocable, public IServiceGestionDoubleAuthentification {
  ORV_CLASSE(TServiceDoubleAuthentificationFaux, TServiceInvocable, IServiceGestionDoubleAuthentification)
public:
  TServiceDoubleAuthentificationFaux(TListeProxiesServicesInvocables& AListe, String ACodePIN)
      : TServiceInvocable(true, AListe), FCodePIN(std::move(ACodePIN)) {}

  // No user is looked up and no connection source is erased: both arguments are only logged, so an
  // unknown number gets the same PIN. A call for user 12 with erasure writes "da
  // ReInitialiserCodePIN 12 1".
  TypeMotDePasseOffusque ReInitialiserCodePIN(uint32_t ANumeroUtilisateur, bool AEffacerSourcesConnexions) override {
    std::printf("da ReInitialiserCodePIN %u %d\n", ANumeroUtilisateur, AEffacerSourcesConnexions ? 1 : 0);
    std::fflush(stdout);
    return TypeMotDePasseOffusque::Create(FCodePIN);
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(orv::Creer<TProxyGeneriqueServiceInvocable>(
        true, InfoServiceInvocable<IServiceGestionDoubleAuthentification>(), kTypeClientTous, false));
  }

private:
  // Never changed after construction, so repeated resets give the same code.
  String FCodePIN;
};

}  // namespace

void PublierServiceDoubleAuthentificationFaux(TListeProxiesServicesInvocables& AListe, const std::string& ACodePIN) {
  Creer<TServiceDoubleAuthentificationFaux>(AListe, UTF8ToString(ACodePIN));
}

}  // namespace orv
