#include "shell/traitements/I_GestionTraitementDiffere.h"

namespace orv {

TypeEtatTraitementDiffere TTraitementDiffere::GetEtatExecution(bool AApplicationTerminee) {
  return AApplicationTerminee ? ETD_AAbandonner : ETD_AExecuter;
}

bool TTraitementDiffere::TraiterException(bool, const Exception&) { return false; }

}  // namespace orv
