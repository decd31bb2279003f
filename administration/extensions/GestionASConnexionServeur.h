// The connection client of a data-server entity: a data server is itself a client of the network
// controller, and through this extension the console sees and drives that link. It keeps what the
// server last said of the link (state, address, port), changes the controller's address and port,
// resets them, connects the server with a login the administrator types, and disconnects it; after
// each change it has the entity refreshed every 400 ms for 4 s so that the new state shows quickly.
// The connection tab works through it as IGestionConnexionControleur (the product's form).
//
// The server's two questions (the planning was last started on another machine; its listening
// address is not this machine's) arrive as notifications; they only queue a deferred treatment, so
// the question never interrupts the current input, and none is queued while the entity is locked.
// The treatment asks with a 10 s countdown: only an explicit yes connects with the confirmation, a
// countdown left alone answers no, since a yes re-associates the planning with this machine.
//
// Made by the data-server entity, which owns it (registered among its extensions, told of its
// complete refreshes). Without the server's service every operation does nothing. GUI thread only:
// the remote calls block with the entity's wait.
#pragma once

#include <cstdint>
#include <memory>

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/ServiceASConnexionServeur.h"
#include "administration/serveurs/GestionConnexionServeur.h"
#include "shell/traitements/ServiceKerbelActualisation.h"

namespace orv {

class TGestionServeurAdministreSignale;

// The texts of the server's two questions, the names and addresses it sent inserted as they are.
String TexteConfirmationPosteOuAdressesIP(bool APosteChange, const String& AAncienPoste, const String& ANouveauPoste,
                                          bool AAdressesChangees, const String& AAnciennesAdresses,
                                          const String& ANouvellesAdresses);
String TexteConfirmationReInitialisationAdresseEcoute(const String& AAncienneAdresse, bool APlusieursAdressesPossibles);

// The class carries the slots of IGestionConnexionControleur (EstActif is one of its operations),
// but answers only IGestionConnexionServeur: the product's form adds the controller interface.
class TGestionASConnexionServeur : public TObjetInterfacable,
                                   public INotificationCSConfirmationConnexionPosteDifferent,
                                   public IGestionConnexionControleur,
                                   public IActualisable {
  ORV_CLASSE(TGestionASConnexionServeur, TObjetInterfacable, INotificationCSConfirmationConnexionPosteDifferent,
             IGestionConnexionServeur, IActualisable)
public:
  // Makes the client of AGestion (T: a concrete subclass), subscribed to the server's questions
  // through AInvocateurNotifications (the multicast invoker of
  // INotificationCSConfirmationConnexionPosteDifferent of the entity's interlocutor; nil: none),
  // then registers it; answers it.
  template <class T>
  static T* Creer(TGestionServeurAdministre& AGestion, const Ref<IInvocateurMultiple>& AInvocateurNotifications) {
    std::unique_ptr<T> objet(new T(AGestion, AInvocateurNotifications));
    T* resultat = objet.get();
    objet.release()->Enregistrer();
    return resultat;
  }
  // Leaves the server's questions.
  ~TGestionASConnexionServeur() override;
  TGestionASConnexionServeur(const TGestionASConnexionServeur&) = delete;
  TGestionASConnexionServeur& operator=(const TGestionASConnexionServeur&) = delete;

  // ---- The class's operations
  // The server's connection service; false when the server does not offer it.
  virtual bool GetService(Ref<IServiceASConnexionServeurSecondaireOV>& AService) = 0;
  // Registers the extension under this class in its entity (owned, told of complete refreshes).
  // The entity frees it when the registration fails.
  virtual void Enregistrer();
  // Rereads the state, then the parameters, when the server offers the service.
  void Actualiser() override;
  void SurDemandeConfirmationPosteOuAdressesIP(bool APosteChange, const String& AAncienPoste,
                                               const String& ANouveauPoste, bool AAdressesChangees,
                                               const String& AAnciennesAdresses,
                                               const String& ANouvellesAdresses) override;
  void SurDemandeConfirmationReInitialisationAdresseEcoute(const String& AAncienneAdresse,
                                                           bool APlusieursAdressesPossibles) override;
  // 1 while the server looks for the controller, else 2 when connected, else 0.
  uint8_t GetEtatConnexion() override;
  uint16_t GetPort() override { return FParametresConnexion.PortTcp; }
  void SetPort(uint16_t APort) override;
  String GetAdresse() override { return FParametresConnexion.AdresseIp; }
  void SetAdresse(const String& AAdresse) override;
  bool EstActif() override { return FInfosEtatConnexion.Actif; }
  void Reinitialiser() override;
  // Disconnects unless idle; connects without confirmation when idle.
  void BasculerConnexion() override;

  // Asks the administrator's login and password, then connects the server with them and with
  // AConfirmations. A failure of the way is shown as an information.
  void Connecter(const TypeConfirmationSurConnexion& AConfirmations);
  // Once the entity is unlocked, disconnects the server. A failure is shown as an information.
  void Deconnecter();

  const TypeInfosEtatInformationsConnexion& InfosEtatConnexion() const { return FInfosEtatConnexion; }
  const TypeParametresConnexion& ParametresConnexion() const { return FParametresConnexion; }
  TGestionServeurAdministre& Entite() const { return *FGestionServeurAdministre; }

protected:
  // Subscribed, not registered yet (Creer does).
  TGestionASConnexionServeur(TGestionServeurAdministre& AGestion,
                             const Ref<IInvocateurMultiple>& AInvocateurNotifications);

private:
  // The entity refreshed completely every 400 ms for 4 s.
  void DemanderActualisationRapide();
  // Queues the countdown question AMessage, to be answered with AConfirmations.
  void DemanderConfirmation(const String& AMessage, const TypeConfirmationSurConnexion& AConfirmations);

  TGestionServeurAdministre* FGestionServeurAdministre;
  TypeInfosEtatInformationsConnexion FInfosEtatConnexion;
  TypeParametresConnexion FParametresConnexion;
  // Held so that the extension leaves the server's questions whenever it goes.
  Ref<IInvocateurMultiple> FInvocateurNotifications;
};

// The question of the server shown once the main loop comes back to it: a countdown of 10 s with
// yes and no; a yes connects with the confirmations. Bound to the entity: nothing once it is gone.
class TTraitementDiffereAfficherMessageErreurConnexionControleur : public TTraitementDiffereAbonneEntiteAdministrable {
  ORV_CLASSE(TTraitementDiffereAfficherMessageErreurConnexionControleur, TTraitementDiffereAbonneEntiteAdministrable)
public:
  static constexpr int32_t kDelaiMs = 10000;

  TTraitementDiffereAfficherMessageErreurConnexionControleur(TGestionASConnexionServeur* AGestionConnexion,
                                                             const TypeConfirmationSurConnexion& AConfirmations,
                                                             StringView AMessage);
  // Always true.
  bool Executer() override;

  const String& Message() const { return FMessage; }
  const TypeConfirmationSurConnexion& Confirmations() const { return FConfirmations; }

private:
  TGestionASConnexionServeur* FGestionConnexion;  // owned by the entity, valid while the entity is there
  TypeConfirmationSurConnexion FConfirmations;
  String FMessage;
};

// The product's form, which the data-server entity makes: the service is the entity's, and the
// connection tab reaches it as IGestionConnexionControleur.
class TGestionASConnexionServeurOV : public TGestionASConnexionServeur {
  ORV_CLASSE(TGestionASConnexionServeurOV, TGestionASConnexionServeur, IGestionConnexionControleur)
public:
  // Made for a data server the console reaches itself: its questions come through the entity's
  // interlocutor.
  static TGestionASConnexionServeurOV* Creer(TGestionServeurAdministreSignale& AGestion);
  using TGestionASConnexionServeur::Creer;

  bool GetService(Ref<IServiceASConnexionServeurSecondaireOV>& AService) override;

protected:
  using TGestionASConnexionServeur::TGestionASConnexionServeur;
  friend class TGestionASConnexionServeur;
};

}  // namespace orv
