/*
 * Declares the error-report information interface as invocable, so that invokers can broadcast it.
 */
#include "foundation/logging/DeclarerClassesJournalisation.h"

#include "foundation/logging/GestionRapportErreur.h"

namespace orv {

void DeclarerClassesJournalisation() { DeclarerInterfaceInvocable<IFournisseurInformationsRapportErreur>(); }

}  // namespace orv
