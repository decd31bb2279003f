// The publication client of a data-server entity: it puts the server's planning in service for its
// clients and takes it out of service, keeps the server's publication state, finds the data
// server's row in the users base to learn its GUID (given once to the entity), gives the text of
// the connected clients, and moves the console to the backup tab when the server reports that a
// backup or archive failed while the planning was put in service. The entity's service action and
// its banner use it.
//
// The two operations retry while the server's error handles itself by changing the call's context
// (a check the administrator agreed to skip); a handler that answers "again" with the very context
// that was just refused ends the loop as a refusal does, so the console never loops through the
// same message. Every way out refreshes the entity.
//
// Made by the data-server entity, which owns it (registered among its extensions, told of its
// complete refreshes and of its server events). GUI thread only: the remote calls block with the
// entity's wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/ServiceASPublicationServeur.h"
#include "shell/traitements/ServiceKerbelActualisation.h"

namespace orv {

class TBaseXiUTI;
class TGestionServeurAdministreSignale;

// The data-server entity keeps the GUID of its row in the users base; the publication client fills
// it once.
class IGUIDServeurDonneesAS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3F6A9C12-84D7-4E5B-A1C0-7B2E5D9F4A68}");
  virtual String GetGUIDServeurDonnees() = 0;
  virtual void SetGUIDServeurDonnees(const String& AGUID) = 0;

protected:
  ~IGUIDServeurDonneesAS() = default;
};

// The tab addresses the client shows.
inline constexpr StringView kAdresseParametresConnexion = u"PARAMETRESCONNEXION";
inline constexpr StringView kAdresseSauvegardeEtArchivage = u"SAUVEGARDEETARCHIVAGE";

class TGestionASPublicationServeurOV : public TObjetInterfacable,
                                       public INotifieurASEvenementBase,
                                       public IAbonneGestionServeurAdministre,
                                       public IActualisable {
  ORV_CLASSE(TGestionASPublicationServeurOV, TObjetInterfacable, INotifieurASEvenementBase,
             IAbonneGestionServeurAdministre, IActualisable)
public:
  // Makes the client of AGestion (T: this class or a subclass), subscribed to its server events and
  // to the server's notification through AInvocateurNotifications (the multicast invoker of
  // INotifieurASEvenementBase of the entity's interlocutor; nil: none), then registers it under
  // this class; answers it.
  template <class T = TGestionASPublicationServeurOV>
  static T* Creer(TGestionServeurAdministre& AGestion, const Ref<IInvocateurMultiple>& AInvocateurNotifications) {
    std::unique_ptr<T> objet(new T(AGestion, AInvocateurNotifications));
    T* resultat = objet.get();
    AGestion.AjouterExtension(TGestionASPublicationServeurOV::StaticClassType(), objet.release(), true, true, true);
    return resultat;
  }
  // For a data server the console reaches itself: the notification through its interlocutor.
  static TGestionASPublicationServeurOV* Creer(TGestionServeurAdministreSignale& AGestion);
  // Leaves the server's notification and the entity's subscribers.
  ~TGestionASPublicationServeurOV() override;
  TGestionASPublicationServeurOV(const TGestionASPublicationServeurOV&) = delete;
  TGestionASPublicationServeurOV& operator=(const TGestionASPublicationServeurOV&) = delete;

  // Puts the planning in service; raises "Service non recensé" when the server does not offer the
  // service. Then shows the tab the errors named (the publication parameters otherwise).
  void MettreEnService();
  // Takes the planning out of service; nothing when the server does not offer the service.
  void ArreterMiseEnService();
  // Empty when the server does not offer the service.
  String GetTexteClientsConnectes();
  // The data server's row in the users base (0 when the users base is missing or has no such row).
  uint32_t GetNumeroServeurDonnees();
  // Its GUID; empty when not found.
  String GetGUIDServeurDonnees();

  // ---- IActualisable: rereads the state, then gives the entity its GUID when it has none yet.
  void Actualiser() override;

  // ---- IAbonneGestionServeurAdministre
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre*) override { Actualiser(); }
  void SurModificationLibelles(TGestionServeurAdministre*) override {}

  // ---- INotifieurASEvenementBase: the backup tab once the console is idle.
  void SurErreurArchiveSauvegardeSurMiseEnService() override;

  const TypeInfosEtatServeur& InfosEtatServeur() const { return FInfosEtatServeur; }

protected:
  // Subscribed, not registered yet (Creer does).
  TGestionASPublicationServeurOV(TGestionServeurAdministre& AGestion,
                                 const Ref<IInvocateurMultiple>& AInvocateurNotifications);
  // The users base of the entity's users-base extension; nil when there is none.
  virtual TBaseXiUTI* BaseUtilisateurs();

private:
  // After the loop, whatever its end: the tab AAdresse when not empty, then the refreshes; a
  // failure there is shown as an error.
  void Terminer(StringView AAdresse);

  TGestionServeurAdministre* FGestionServeurAdministre;
  TypeInfosEtatServeur FInfosEtatServeur;
  // A remote call of MettreEnService is under way: the wait runs the idle treatments, and the
  // backup tab the server asks for meanwhile must not be covered by the tab shown at the end.
  bool FMiseEnServiceEnCours = false;
  // Held so that the client leaves both whenever it goes.
  Ref<IInvocateurMultiple> FInvocateurAbonnes;
  Ref<IInvocateurMultiple> FInvocateurNotifications;
};

// Shows the tab at an address of an entity once the console is idle, when the entity is shown.
class TTraitementDifferePermuterAffichage : public TTraitementDiffereAbonneEntiteAdministrable {
  ORV_CLASSE(TTraitementDifferePermuterAffichage, TTraitementDiffereAbonneEntiteAdministrable)
public:
  // AAttendre, when given, holds the treatment back while it answers true (asked only while the
  // entity is there).
  TTraitementDifferePermuterAffichage(TEntiteAdministrable* AEntite, StringView AAdresse,
                                      std::function<bool()> AAttendre = nullptr);
  // Dropped once the entity is gone; waiting while AAttendre says so.
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;
  // Always true.
  bool Executer() override;

private:
  String FAdresse;
  std::function<bool()> FAttendre;
};

}  // namespace orv
