/*
 * Looks up a window model by its interface type in the extension dictionary, and answers nil when
 * called off the main thread.
 */
#include "administration/entites/FenetresServeurAdministre.h"

#include "administration/entites/ServiceASAuthentification.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Thread.h"

namespace orv {

template <class I>
Ref<I> FenetreServeurAdministre() {
  // The dictionary belongs to the main thread, and so do the windows.
  if (GetCurrentThreadId() != MainThreadID()) return nullptr;
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<I>(true);
}

// The template's body is visible only here, so an interface added to the header's extern list
// needs its instantiation here too, or its callers do not link.
template Ref<ISaisieLibellesServeurAdministre> FenetreServeurAdministre();
template Ref<IFabriqueChoixFichiersLocaux> FenetreServeurAdministre();
template Ref<IFabriqueChoixFichiersADistance> FenetreServeurAdministre();
template Ref<IEditeurOptionsDynamiques> FenetreServeurAdministre();
template Ref<IDialogueLoginAS> FenetreServeurAdministre();
template Ref<IFormulaireCreationUtilisateurAS> FenetreServeurAdministre();

}  // namespace orv
