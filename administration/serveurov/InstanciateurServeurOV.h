// The product's entity instanciator: the registry of administered servers makes every data-server
// entity through it. It holds what the console application's personalisation gives it, and at each
// creation takes the console lock and the parameter file of level 2 from the application's
// extension dictionary. GUI thread only.
#pragma once

#include <memory>

#include "administration/serveurov/GestionServeurAdministreServeurOV.h"

namespace orv {

class TInstanciateurGestionServeurAdministreServeurOV : public TObjetInterfacable,
                                                        public IInstanciateurGestionServeurAdministre {
  ORV_CLASSE(TInstanciateurGestionServeurAdministreServeurOV, TObjetInterfacable,
             IInstanciateurGestionServeurAdministre)
public:
  // Auto-free. AContexte.GestionGlobaleEvenements must be given.
  explicit TInstanciateurGestionServeurAdministreServeurOV(const TypeContexteServeurOV& AContexte);

  // AIdentifiantServeur: the server's GUID text, empty for a remote server. Without a console
  // lock or a parameter list in the dictionary the entity gets none (nil).
  std::unique_ptr<TGestionServeurAdministreSignale> CreerGestionServeur(
      const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs,
      StringView AIdentifiantServeur) override;

  const TypeContexteServeurOV& Contexte() const { return FContexte; }

private:
  TypeContexteServeurOV FContexte;
};

}  // namespace orv
