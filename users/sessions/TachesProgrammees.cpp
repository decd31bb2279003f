/*
 * Looks the service up in the dictionary at each call; no reference is kept here.
 */
#include "users/sessions/TachesProgrammees.h"

#include "foundation/object/InterfaceExtensible.h"

namespace orv {

Ref<IServiceTachesProgrammees> GetServiceTachesProgrammees() {
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IServiceTachesProgrammees>(true);
}

}  // namespace orv
