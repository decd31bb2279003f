// The change of the connected administrator's own password, as the banners of the network
// controller and of a data server offer it: the window that does it is registered in the
// application's extension dictionary by the console's screens; without one there is none.
#pragma once

#include "foundation/object/Interface.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class IEditeurMotDePasse : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7A4D2E90-15B8-4C63-9F07-E2B1C8A53D6E}");
  // Shows the window modally over the users base of the administered server; returns once closed.
  virtual void EditerMotDePasse(const Ref<IGestionBaseUtilisateurs>& AGestionBase) = 0;

protected:
  ~IEditeurMotDePasse() = default;
};

// Whether the window is registered.
bool EditionMotDePasseDisponible();
// The registered window over AGestionBase; nothing without one.
void EditerMotDePasse(const Ref<IGestionBaseUtilisateurs>& AGestionBase);

}  // namespace orv
