// The product's entity instanciator: the registry of administered servers makes every data-server
// entity through it. It holds what the console application's personalisation gives it, and at each
// creation takes the console lock and the parameter file of level 2 from the application's
// extension dictionary. GUI thread only.
#pragma once

#include <memory>

#include "administration/serveurov/GestionServeurAdministreServeurOV.h"
#include "administration/serveurs/ParametresInstanciateurServeurs.h"

namespace orv {

class TInstanciateurGestionServeurAdministreServeurOV : public TObjetInterfacable,
                                                        public IInstanciateurGestionServeurAdministre,
                                                        public IParametrageInstanciateurServeurs {
  ORV_CLASSE(TInstanciateurGestionServeurAdministreServeurOV, TObjetInterfacable,
             IInstanciateurGestionServeurAdministre, IParametrageInstanciateurServeurs)
public:
  // Auto-free. AContexte.GestionGlobaleEvenements must be given.
  explicit TInstanciateurGestionServeurAdministreServeurOV(const TypeContexteServeurOV& AContexte);
  // Made empty by the console through the class registry; Parametrer then gives it the console's
  // services, before any entity is asked for.
  TInstanciateurGestionServeurAdministreServeurOV();

  void Parametrer(const TypeParametresInstanciateurServeurs& AParametres) override;

  // AIdentifiantServeur: the server's GUID text, empty for a remote server. Without a console
  // lock or a parameter list in the dictionary the entity gets none (nil). Raises
  // EInvalidOperation while the console's services were not given.
  std::unique_ptr<TGestionServeurAdministreSignale> CreerGestionServeur(
      const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs,
      StringView AIdentifiantServeur) override;

  const TypeContexteServeurOV& Contexte() const { return FContexte; }

private:
  TypeContexteServeurOV FContexte;
};

// Lets the console create the instanciator by its class name (kClasseInstanciateurServeursOV).
// Once per process, before the console's initialisation.
void DeclarerInstanciateurServeursOV();

}  // namespace orv
