/*
 * Each free function fetches the IServicesFiches registered at that moment and forwards the call
 * to it, so no pointer is kept between calls. The local Ref holds the service while the call runs,
 * and a null one gives false before anything is called through it.
 */
#include "foundation/affichage/ServicesFiches.h"

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Thread.h"

namespace orv {

namespace {
Ref<IServicesFiches> ServicesFichesEnregistres() {
  // The thread is checked before the dictionary is touched, so a call from another thread never
  // reaches the extensions.
  if (GetCurrentThreadId() != MainThreadID()) return nullptr;
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IServicesFiches>(true);
}
}  // namespace

bool SortirDeSaisieEtFermerFiches(TControl* AFiche) {
  const Ref<IServicesFiches> services = ServicesFichesEnregistres();
  return services && services->SortirDeSaisieEtFermerFiches(AFiche);
}

bool FermerMenusEtFichesAuDessus(TControl* AFiche) {
  const Ref<IServicesFiches> services = ServicesFichesEnregistres();
  return services && services->FermerMenusEtFichesAuDessus(AFiche);
}

bool MessageEnAttenteAffiche() {
  const Ref<IServicesFiches> services = ServicesFichesEnregistres();
  return services && services->MessageEnAttenteAffiche();
}

bool ListeDeroulanteOuverte() {
  const Ref<IServicesFiches> services = ServicesFichesEnregistres();
  return services && services->ListeDeroulanteOuverte();
}

bool FenetrePrincipaleReduite() {
  const Ref<IServicesFiches> services = ServicesFichesEnregistres();
  return services && services->FenetrePrincipaleReduite();
}

}  // namespace orv
