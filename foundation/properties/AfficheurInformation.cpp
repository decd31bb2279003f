#include "foundation/properties/AfficheurInformation.h"

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Thread.h"

namespace orv {

void AfficherInformation(StringView ATexte) {
  // The service and the extension dictionary belong to the main thread: elsewhere nothing is shown.
  if (GetCurrentThreadId() != MainThreadID()) return;
  const Ref<IAfficheurInformation> afficheur =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IAfficheurInformation>(true);
  if (afficheur) afficheur->AfficherInformation(ATexte, u"", false);
}

}  // namespace orv
