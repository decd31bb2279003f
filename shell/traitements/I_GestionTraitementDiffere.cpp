/*
 * Gives deferred treatments their defaults, dropped unrun once the application ends and leaving
 * exceptions unhandled, and fetches the manager that queues them from the extension dictionary.
 */
#include "shell/traitements/I_GestionTraitementDiffere.h"

#include "foundation/object/InterfaceExtensible.h"

namespace orv {

TypeEtatTraitementDiffere TTraitementDiffere::GetEtatExecution(bool AApplicationTerminee) {
  return AApplicationTerminee ? ETD_AAbandonner : ETD_AExecuter;
}

bool TTraitementDiffere::TraiterException(bool, const Exception&) { return false; }

Ref<IGestionTraitementDiffere> GetGestionTraitementDiffere(bool AAutoriserNil) {
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionTraitementDiffere>(AAutoriserNil);
}

}  // namespace orv
