/*
 * Puts the debug options on their defaults, then queues five wrappers to be loaded from their
 * files when the application initialises.
 */
#include "shell/options/WrappersOptionsConsole.h"

#include "shell/noyau/ApplicationKerbelVcl.h"

namespace orv {

void DeclarerWrappersOptions() {
  // Comes first, so that values read later from the debug file land on top.
  InitialiserOptionsDebug();
  TOptionsWrapper::EnregistrerClasse(TOptionsWrapperLibrairies::StaticClassType());
  TOptionsWrapper::EnregistrerClasse(TOptionsWrapperCommunProduits::StaticClassType());
  TOptionsWrapper::EnregistrerClasse(TOptionsWrapperCommunProduitsFichiersInternet::StaticClassType());
  TOptionsWrapper::EnregistrerClasse(TOptionsWrapperDebug::StaticClassType());
  TOptionsWrapper::EnregistrerClasse(TOptionsWrapperAdminServeur::StaticClassType());
  ChainerInitialisationApplication(&TOptionsWrapper::ChargerClassesEnregistrees);
}

}  // namespace orv
