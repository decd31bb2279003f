// The window of the password rules of a users base, as the users list's password column opens it
// from its title: registered in the application's extension dictionary by the settings screens
// that make it; without one the column's title has no button.
#pragma once

#include "foundation/object/Interface.h"
#include "foundation/properties/I_InformationApplication.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class IEditeurPolitiqueMotDePasse : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3C8E2B71-5D0A-4F96-A1E4-7B92C05D6E18}");
  // Shows the window modally over the users base of AGestionBase; returns once it is closed.
  virtual void Editer(const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                      const Ref<IInformationApplication>& AInformationApplication) = 0;

protected:
  ~IEditeurPolitiqueMotDePasse() = default;
};

}  // namespace orv
