#include "foundation/properties/AfficheurInformation.h"

#include "foundation/object/InterfaceExtensible.h"

namespace orv {

void AfficherInformation(StringView ATexte) {
  const Ref<IAfficheurInformation> afficheur =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IAfficheurInformation>(true);
  if (afficheur) afficheur->AfficherInformation(ATexte, u"", false);
}

}  // namespace orv
