/*
 * Finds the password window through the application's extension dictionary, so callers depend on
 * the interface alone, and a null reference from the lookup ends the request silently.
 */
#include "administration/entites/EditionMotDePasse.h"

#include "foundation/object/InterfaceExtensible.h"

namespace orv {

bool EditionMotDePasseDisponible() { return TSingletonDictionnaireExtensions::Connait(IEditeurMotDePasse::IID); }

void EditerMotDePasse(const Ref<IGestionBaseUtilisateurs>& AGestionBase) {
  if (const Ref<IEditeurMotDePasse> editeur =
          TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IEditeurMotDePasse>(true))
    editeur->EditerMotDePasse(AGestionBase);
}

}  // namespace orv
