// The console lock over the registry of administered servers: the current entity is the one the
// main window shows (it tells the registry's subscribers when it switches), locking everything
// reaches every registered server and the entity that adds servers, and the entities lock or unlock
// themselves through it (IVerrouillageAdminAS) so that the lock's subscribers hear of it. The
// console application object makes the one lock and registers it under
// IVerrouillageAdministrationAuthentification. GUI thread only.
#pragma once

#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/I_GestionServeursAdministres.h"
#include "app/coeur/ImplVerrouillageAdmin.h"

namespace orv {

class TAbonneGestionServeursAdministres;

class TVerrouillageAdminAS : public TCustomVerrouillageAdmin, public IVerrouillageAdminAS {
  ORV_CLASSE(TVerrouillageAdminAS, TCustomVerrouillageAdmin, IVerrouillageAdminAS)
public:
  // AGestionServeurs: the registry (nil: only a current entity, none at first). The rest as
  // TCustomVerrouillageAdmin's.
  TVerrouillageAdminAS(bool AAutoLiberation, const Ref<IGestionServeursAdministres>& AGestionServeurs,
                       const Ref<IPersistanceParametresApplicatif>& APersistance,
                       const Ref<IControleurActiviteUtilisateur>& AControleur = nullptr,
                       TypeFichePrincipaleVerrouillage AFichePrincipale = nullptr);
  // Leaves the registry's subscribers and the current entity.
  ~TVerrouillageAdminAS() override;

  // The current entity is there and locked.
  bool GetVerrouille() override;
  // Sets that entity's lock, then tells the subscribers AVerrouille.
  void VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrouille) override;

  // The entity the main window shows; nil before the first switch and once it is gone.
  TEntiteAdministrable* EntiteCourante() const { return FEntiteCourante; }

protected:
  void SetEtatVerrouillage(bool AVerrouille, bool ATous) override;
  // No registered server, nor the entity that adds servers, nor the current entity is unlocked.
  bool EstToutVerrouille() override;

private:
  friend class TAbonneGestionServeursAdministres;
  void SetEntiteCourante(TEntiteAdministrable* AEntite);

  Ref<IGestionServeursAdministres> FGestionServeurs;
  TEntiteAdministrable* FEntiteCourante = nullptr;
  Ref<TAbonneGestionServeursAdministres> FAbonne;
};

// The lock's subscriber to the registry: follows the switches of the main window from one entity to
// another, and the destruction of the current entity, so that the lock never keeps an entity gone.
class TAbonneGestionServeursAdministres : public TObjetInterfacable,
                                          public IAbonneGestionServeursAdministres,
                                          public IAbonneAvantDestructionEntiteAdministrable {
  ORV_CLASSE(TAbonneGestionServeursAdministres, TObjetInterfacable, IAbonneGestionServeursAdministres,
             IAbonneAvantDestructionEntiteAdministrable)
public:
  explicit TAbonneGestionServeursAdministres(TVerrouillageAdminAS* AVerrouillage)
      : TObjetInterfacable(true), FVerrouillage(AVerrouillage) {}

  void SurAjoutServeur(TGestionServeurAdministre*) override {}
  void SurSuppressionServeur(TGestionServeurAdministre*) override {}
  // ANouvelleGestion becomes the current entity.
  void SurChangementServeurActif(TEntiteAdministrable* AAncienneGestion, TEntiteAdministrable* ANouvelleGestion,
                                 bool ADeverrouiller) override;
  // The current entity goes.
  void AvantDestruction() override;
  // The lock goes: nothing more reaches it.
  void Detacher() { FVerrouillage = nullptr; }

private:
  TVerrouillageAdminAS* FVerrouillage;
};

}  // namespace orv
