#include "shell/miseajour/InterfacesSvcMaj.h"

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"

namespace orv {

Ref<IInfoServiceInvocable> DescriptionClienteSvcMaj(const TDeclarationInterfaceInvocable& ADeclaration) {
  Ref<IInfoServiceInvocable> info = Creer<TInfoServiceInvocableAuto>(ADeclaration, 0u);
  for (int32_t i = ADeclaration.PremierePosition; i < ADeclaration.FinPositions(); ++i)
    info->GetMethode(i)->AutorisationsSpeciales = kAutorisationsMethodesClientSvcMaj;
  return info;
}

void DeclarerInterfacesSvcMaj() {
  DeclarerInterfaceInvocable<IServiceSvcMaj>();
  DeclarerInterfaceInvocable<IServiceSvcMajMajeure>();
  // The update pipe speaks the legacy protocol, whose descriptions arrive under the channel's own
  // key: the program expects the service's two interfaces so.
  DeclarerOptionsServiceInvocable(*InfoServiceInvocable<IServiceSvcMaj>(kAutCle2));
  DeclarerOptionsServiceInvocable(*InfoServiceInvocable<IServiceSvcMajMajeure>(kAutCle2));
  DeclarerInterfaceInvocable<INotifClientSvcMaj>();
  DeclarerInterfaceInvocable<IServiceClientSvcMaj>();
  DeclarerInterfaceInvocable<IServiceASConfigMaj>();
  DeclarerInterfaceInvocable<IAbonneClientSvcMaj>();
}

}  // namespace orv
