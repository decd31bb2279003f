#include "debug/DeclarerClassesDebug.h"

#include <span>

#include "debug/contrat/IntercepteurAssertions.h"
#include "debug/contrat/TamponEvaluationsDebogueur.h"
#include "debug/html/DebogueurHtml.h"
#include "debug/html/FicheSourceHtml.h"
#include "debug/tables/XiOverview.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/win/Ressources.h"
#include "ui/html/OutilsDebogageHtml.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesDebug();

void DeclarerClassesDebug() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesDebug());
  // Created now, before other threads exist, and so kept in the program for
  // the debugger's evaluator.
  TTamponEvaluationsDebogueur::TailleEvaluation(0);
}

void InstallerOutilsDeveloppeur() {
  InstallerIntercepteurAssertions();
  // The viewers' and the lists' source windows, for the debug builds of the options.
  if (OptionsLibrairies().debug) {
    TOutilsDebogageHtml::DefinirFabriqueFenetreSourceHtml(
        Ref<IFabriqueFenetreSourceHtml>(Creer<TInstanciateurMemoDebugger>(true).get()));
    TOutilsDebogageHtml::DefinirFabriqueDebogueurHtml(
        Ref<IFabriqueDebogueurHtml>(Creer<TInstanciateurTVDebugger>(true).get()));
  }
  // The lists' table overview, with the developer option that shows its button.
  if (OptionsLibrairies().EspionStructureKerbel)
    DefinirInstanciateurVisuTableAff(
        Ref<IInstanciateurVisuTableAff>(Creer<TInstanciateurVisualisateurTableAffXi>().get()));
}

void RetirerOutilsDeveloppeur() {
  DefinirInstanciateurVisuTableAff({});
  TOutilsDebogageHtml::DefinirFabriqueFenetreSourceHtml({});
  TOutilsDebogageHtml::DefinirFabriqueDebogueurHtml({});
  RetirerIntercepteurAssertions();
}

}  // namespace orv
