/*
 * Picks a single way to run a debug command, the first usable one in a fixed order, so one call
 * never triggers two actions.
 */
#include "debug/contrat/CommandeDebug.h"

#include "ui/skin/InfosDebug.h"

namespace orv {

void LancerCommandeDebug(const TDbgCommand& ACmd, TComponent& AEmetteur,
                         const std::function<void(StringView AClassName)>& AOuvrirConstructeur) {
  if (ACmd.Event)
    ACmd.Event(AEmetteur);
  else if (ACmd.Execute)
    ACmd.Execute(ACmd);
  else if (!ACmd.ClassName.empty() && AOuvrirConstructeur)
    AOuvrirConstructeur(ACmd.ClassName);
}

}  // namespace orv
