// The registry of the administered servers as its users see it: the main window, the server bar
// and the console lock ask it for the servers the console shows, subscribe to their additions and
// removals, and ask it to remove a server or launch a new local one. It is registered in the
// application's extension dictionary under IGestionServeursAdministres. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "administration/entites/ServeurAdministre.h"
#include "foundation/results/ServicesCommunication.h"
#include "foundation/serialisation/InterfaceInvocable.h"

namespace orv {

class TEntiteAdministrable;
class TGestionServeurAdministre;
class TGestionServeurAdministreSignale;

// The registry tells SurAjoutServeur and SurSuppressionServeur (the entity is still alive during the
// call); SurChangementServeurActif is the main window's, when it switches from one entity to another.
ORV_INTERFACE_INVOCABLE(IAbonneGestionServeursAdministres, IInterface, "{B54BB71D-42B0-4B0D-90BD-9377D5E05AC5}",
                        (void, SurAjoutServeur, (valeur, TGestionServeurAdministre*, AGestion)),
                        (void, SurSuppressionServeur, (valeur, TGestionServeurAdministre*, AGestion)),
                        (void, SurChangementServeurActif, (valeur, TEntiteAdministrable*, AAncienneGestion),
                         (valeur, TEntiteAdministrable*, ANouvelleGestion), (valeur, bool, ADeverrouiller)));

class IGestionServeursAdministres : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1E412EBD-736D-4C8E-AC91-E9BFB625DFD4}");
  // Of IAbonneGestionServeursAdministres: callers add and remove their subscribers through it.
  virtual Ref<IInvocateurMultiple> GetInvocateurAbonnes() = 0;
  // The registered entities, in the order they were registered (borrowed: the registry owns them).
  virtual std::vector<TGestionServeurAdministreSignale*> GetServeurs() = 0;
  // Identifiers compare exactly (case counts).
  virtual bool ExisteServeur(StringView AIdentifiant) = 0;
  // Nil when no entity has that identifier.
  virtual TGestionServeurAdministreSignale* GetServeur(StringView AIdentifiant) = 0;
  // Finds the servers (command line, saved remote list or local signals). AEntite: the entity that
  // adds servers (the remote-servers list or the controller client), owned by the registry from here.
  virtual void DemarrerGestionServeurs(std::unique_ptr<TEntiteAdministrable> AEntite) = 0;
  virtual void SupprimerServeur(TGestionServeurAdministre* AServeur, bool AConfirmer) = 0;
  virtual bool AjoutServeurPossible() = 0;
  // AGUID empty: a new GUID is drawn for the new server.
  virtual void LancerServeurCompatible(StringView AGUID) = 0;
  virtual String GetTitreMenuAjoutServeur() = 0;
  // Full path of the server executable the console may launch; empty when none.
  virtual String ChercherExecutableCompatible() = 0;
  // ESA_EteintSansService when no entity has that identifier.
  virtual TypeEtatServeurAdministre GetEtatServeur(StringView AIdentifiant) = 0;
  virtual TEntiteAdministrable* GetEntiteInstanciateurServeurs() = 0;
  // Frees every entity without telling the subscribers and stops the start signals.
  virtual void ArreterGestionServeurs() = 0;

protected:
  ~IGestionServeursAdministres() = default;
};

// Declares the subscriber interface (the folder's start-up declarations).
void DeclarerInterfacesGestionServeursAdministres();

}  // namespace orv
