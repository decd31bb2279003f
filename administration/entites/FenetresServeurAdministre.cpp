#include "administration/entites/FenetresServeurAdministre.h"

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Thread.h"

namespace orv {

template <class I>
Ref<I> FenetreServeurAdministre() {
  // The dictionary belongs to the main thread, and so do the windows.
  if (GetCurrentThreadId() != MainThreadID()) return nullptr;
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<I>(true);
}

template Ref<ISaisieLibellesServeurAdministre> FenetreServeurAdministre();
template Ref<IFabriqueChoixFichiersLocaux> FenetreServeurAdministre();
template Ref<IFabriqueChoixFichiersADistance> FenetreServeurAdministre();
template Ref<IEditeurOptionsDynamiques> FenetreServeurAdministre();

}  // namespace orv
