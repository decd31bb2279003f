/*
 * Creates the manager in the constructor's initialiser list, so that GetGestionnaireInvocateurs
 * can dereference the pointer without a null check.
 */
#include "shell/noyau/GestionGlobaleEvenements.h"

namespace orv {

TGestionGlobaleEvenements::TGestionGlobaleEvenements(bool AAutoLiberation)
    : TObjetInterfacable(AAutoLiberation),
      FGestionnaireInvocateurs(CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner)) {}

TGestionGlobaleEvenements::~TGestionGlobaleEvenements() = default;

}  // namespace orv
