/*
 * Declares the update service's invocable interfaces to the program and builds client-side
 * descriptions whose methods share one set of special authorisations.
 */
#include "app/miseajour/InterfacesSvcMaj.h"

namespace orv {

Ref<IInfoServiceInvocable> DescriptionClienteSvcMaj(const TDeclarationInterfaceInvocable& ADeclaration) {
  Ref<IInfoServiceInvocable> info = Creer<TInfoServiceInvocableAuto>(ADeclaration, 0u);
  // Positions start at the declaration's own first one, not zero, and the end is excluded: 3 to 5
  // sets methods 3 and 4.
  for (int32_t i = ADeclaration.PremierePosition; i < ADeclaration.FinPositions(); ++i)
    info->GetMethode(i)->AutorisationsSpeciales = kAutorisationsMethodesClientSvcMaj;
  return info;
}

void DeclarerInterfacesSvcMaj() {
  DeclarerInterfaceInvocable<IServiceSvcMaj>();
  DeclarerInterfaceInvocable<IServiceSvcMajMajeure>();
  DeclarerInterfaceInvocable<INotifClientSvcMaj>();
  DeclarerInterfaceInvocable<IServiceClientSvcMaj>();
  DeclarerInterfaceInvocable<IServiceASConfigMaj>();
  DeclarerInterfaceInvocable<IAbonneClientSvcMaj>();
}

}  // namespace orv
