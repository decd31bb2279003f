/*
 * Gets the mail profiles service from the entity's proxies, the type of the reference selecting
 * it.
 */
#include "administration/extensions/ServiceProfilsMessagerie.h"

#include "administration/entites/ServeurAdministre.h"

namespace orv {

Ref<IServiceProfilsMessagerie> ServiceProfilsMessagerie(TGestionServeurAdministre& AEntite) {
  Ref<IServiceProfilsMessagerie> service;
  AEntite.TryGetServiceType(service);
  return service;
}

}  // namespace orv
