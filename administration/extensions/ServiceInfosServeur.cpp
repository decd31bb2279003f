/*
 * Looks up the information service among the entity's proxies, the reference's type choosing the
 * interface.
 */
#include "administration/extensions/ServiceInfosServeur.h"

#include "administration/entites/ServeurAdministre.h"

namespace orv {

Ref<IServiceInfosServeur> ServiceInfosServeur(TGestionServeurAdministre& AEntite) {
  Ref<IServiceInfosServeur> service;
  AEntite.TryGetServiceType(service);
  return service;
}

}  // namespace orv
