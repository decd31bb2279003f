#include "administration/extensions/ServiceConfigurationSMTPServeur.h"

#include "administration/entites/ServeurAdministre.h"

namespace orv {

Ref<IServiceConfigurationSMTPServeur> ServiceConfigurationSMTPServeur(TGestionServeurAdministre& AEntite) {
  Ref<IServiceConfigurationSMTPServeur> service;
  AEntite.TryGetServiceType(service);
  return service;
}

}  // namespace orv
