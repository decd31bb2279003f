/*
 * Holds a deferred treatment back while windows remain: the constructor makes the first request to
 * close them, and each state query repeats it and turns the answer into waiting or running.
 */
#include "shell/traitements/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"

#include "foundation/affichage/ServicesFiches.h"

namespace orv {

TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches(
    bool AAutoLiberation, TControl* AFiche)
    : TTraitementDiffere(AAutoLiberation), FFiche(AFiche) {
  if (FFiche) SortirDeSaisieEtFermerFiches(FFiche);
}

TypeEtatTraitementDiffere TTraitementDiffereApresSortieSaisieEtFermetureFiches::GetEtatExecution(
    bool AApplicationTerminee) {
  // Tested first, so that no window is asked to close during termination.
  if (AApplicationTerminee) return ETD_AAbandonner;
  if (FFiche && SortirDeSaisieEtFermerFiches(FFiche)) return ETD_EnAttente;
  return ETD_AExecuter;
}

}  // namespace orv
