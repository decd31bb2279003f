#include "administration/extensions/FenetresFichierBase.h"

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Thread.h"

namespace orv {

template <class I>
Ref<I> FenetreFichierBase() {
  // The dictionary belongs to the main thread, and so do the windows.
  if (GetCurrentThreadId() != MainThreadID()) return nullptr;
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<I>(true);
}

template Ref<IDialogueParametresGrille> FenetreFichierBase();
template Ref<IFicheParametresArchive> FenetreFichierBase();
template Ref<IDialogueSauvegardeFichiersAnnexes> FenetreFichierBase();
template Ref<IFabriqueAfficheurTrace> FenetreFichierBase();

}  // namespace orv
