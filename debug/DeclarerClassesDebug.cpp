#include "debug/DeclarerClassesDebug.h"

#include <span>

#include "debug/contrat/IntercepteurAssertions.h"
#include "debug/contrat/TamponEvaluationsDebogueur.h"
#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesDebug();

void DeclarerClassesDebug() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesDebug());
  // Created now, before other threads exist, and so kept in the program for
  // the debugger's evaluator.
  TTamponEvaluationsDebogueur::TailleEvaluation(0);
}

void InstallerOutilsDeveloppeur() { InstallerIntercepteurAssertions(); }

void RetirerOutilsDeveloppeur() { RetirerIntercepteurAssertions(); }

}  // namespace orv
