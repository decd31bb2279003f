#include "tests/peers/ServiceASAdministrationDistanceFaux.h"

#include <cstdio>

#include "administration/extensions/ServiceASAdministrationDistance.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

namespace {

class TServiceASAdministrationDistanceFaux : public TServiceInvocable, public IServiceASAdministrationDistance {
  ORV_CLASSE(TServiceASAdministrationDistanceFaux, TServiceInvocable, IServiceASAdministrationDistance)
public:
  using TServiceInvocable::TServiceInvocable;

  void GetParametresAdministration(TypeParametresAdministrationDistance& AAdministrationDistance,
                                   TypeBlocsIp& ABlocsIpAutorisees, String& AMessage) override {
    std::printf("administration-distance GetParametresAdministration\n");
    std::fflush(stdout);
    AAdministrationDistance = {true, u"127.0.0.1", 21300};
    ABlocsIpAutorisees = {TypeBlocIp::Create({192, 168, 1, 0}, 24), TypeBlocIp::Create({10, 0, 0, 0}, 8)};
    AMessage = u"Administration à distance active.";
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceASAdministrationDistance>(),
                                                         kTypeClientTous, false));
  }
};

}  // namespace

void PublierServiceASAdministrationDistanceFaux(TListeProxiesServicesInvocables& AListe) {
  DeclarerInterfacesAdministrationDistance();
  Creer<TServiceASAdministrationDistanceFaux>(true, AListe);
}

}  // namespace orv
