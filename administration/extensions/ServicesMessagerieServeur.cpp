// The e-mail services of a data server among its entity's proxies.
#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/ServiceConfigurationSMTPServeur.h"
#include "administration/extensions/ServiceProfilsMessagerie.h"

namespace orv {

Ref<IServiceConfigurationSMTPServeur> ServiceConfigurationSMTPServeur(TGestionServeurAdministre& AEntite) {
  Ref<IServiceConfigurationSMTPServeur> service;
  AEntite.TryGetServiceType(service);
  return service;
}

Ref<IServiceProfilsMessagerie> ServiceProfilsMessagerie(TGestionServeurAdministre& AEntite) {
  Ref<IServiceProfilsMessagerie> service;
  AEntite.TryGetServiceType(service);
  return service;
}

}  // namespace orv
