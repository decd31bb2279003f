// The console's client of the network controller, as an administered entity: it builds and owns
// the whole client side of the controller link (the TCP client, its connector and interlocutor, the
// users base the controller sends at login, the login managers, the state machine and its
// information object, the handler of login answers) and turns the machine's state into what the
// console shows of it: a connection level 0-4 (told to the entity's subscribers when it changes),
// the caption of its connect/disconnect action, a status text and which of its tabs may be opened.
// The product's subclass (ClientControleurServeurOV.h) adds the saved address and port, the
// connection manager and the tabs.
//
// GUI thread only. The TCP client runs on the registered main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "administration/controleur/InformationsMachineAEtats.h"
#include "administration/controleur/MachineAEtatsClientControleurOV.h"
#include "administration/controleur/MessagesEvenementsReseau.h"
#include "administration/entites/ServeurAdministre.h"
#include "administration/serveurs/ParametresServiceNTServeurOV.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/services/InterlocuteursPublies.h"
#include "comm/tcp/KbClientServeur.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "shell/noyau/GestionGlobaleEvenements.h"
#include "system/http/SessionsClientsHttp.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/gestion/GestionBaseUtilisateurs.h"

namespace orv {

// The roles the console's interlocutor plays towards the controller.
inline constexpr uint32_t kRolesConsoleVersControleur = 84;
// The role the users base's instanciator asks its provider for: one of the console's own, so that
// the base's interlocutor is linked with the console's interlocutor and the controller's users base
// is the other interlocutor of the base's role it reaches.
inline constexpr uint32_t kRoleBaseVersControleur = 4;
// The type of client handed to every invoker of the controller link.
inline constexpr uint32_t kTypeClientControleur = 8196;

class TGestionServeurAdministreClientControleur;

// Makes the users base's instanciator from the base's extensions and the controller's interlocutor
// provider; nil: the console's client instanciator (TInstanciateurBaseUTIOVClient). The tests give
// theirs, whose cipher and formats are those of the generated bases.
using TFabriqueInstanciateurBaseUTI = std::function<Ref<IInstanciateurBase>(
    const TypeExtensionsBaseAvecSession& AExtensions, const Ref<IFournisseurInterlocuteur>& AFournisseur)>;

// Keeps the typed login and, when the console is locked, closes the session at the controller.
class TAbonneEvenementLoginServeurAdministre : public TObjetInterfacable,
                                               public IAbonneEvenementLoginServeurAdministre {
  ORV_CLASSE(TAbonneEvenementLoginServeurAdministre, TObjetInterfacable, IAbonneEvenementLoginServeurAdministre)
public:
  explicit TAbonneEvenementLoginServeurAdministre(TGestionServeurAdministreClientControleur* AEntite)
      : TObjetInterfacable(true), FEntite(AEntite) {}

  void SurMemorisationLogin(const TypeLoginOffusque& ALoginOffusque) override;
  void SurServeurBaseUtilisateursPret() override {}
  void SurReussiteLogin(const TypeLoginOffusque&, const Guid&, uint32_t) override {}
  // ASurVerrouillage: SeDeloguer with the current session's identifier, when the controller's
  // interlocutor offers the login service. A failing call is not passed on: the lock goes on.
  void SurDeLogin(bool ASurVerrouillage) override;

private:
  TGestionServeurAdministreClientControleur* FEntite;
};

// Shows the interlocutor's errors among the entity's server messages.
class TAbonneInterlocuteurClientControleur : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TAbonneInterlocuteurClientControleur, TObjetInterfacable, IAbonneInterlocuteur)
public:
  explicit TAbonneInterlocuteurClientControleur(TGestionServeurAdministreClientControleur* AEntite)
      : TObjetInterfacable(true), FEntite(AEntite) {}
  void Detacher() { FEntite = nullptr; }

  void SurErreur(const Ref<IInterlocuteur>& AInterlocuteur, const String& AMessage, bool AFatale) override;
  void SurConnexion(const Ref<IInterlocuteur>&) override {}
  void SurDeconnexion(const Ref<IInterlocuteur>&) override {}
  void SurDesactivationConnecteur() override {}
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}

private:
  TGestionServeurAdministreClientControleur* FEntite;
};

// Moves the machine on the controller's answer to a login.
class TGestionReponseLoginClientControleur : public TGestionReponseLogin {
  ORV_CLASSE(TGestionReponseLoginClientControleur, TGestionReponseLogin)
public:
  TGestionReponseLoginClientControleur(const Ref<IManagerGestionnairesLoginClient>& AManager,
                                       const Ref<IMachineAEtatsClientControleurOV>& AMachine,
                                       TGestionServeurAdministreClientControleur* AEntite);

  void TraiterReponseLogin(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur, TypeStatutConnexion AStatutDemande,
                           TypeStatutConnexion AStatutObtenu, bool ARetrogradeEnConsult,
                           TypeResultatReponseLogin AResultat, const String& AMessage) override;

private:
  Ref<IMachineAEtatsClientControleurOV> FMachine;
  TGestionServeurAdministreClientControleur* FEntite;
};

class TGestionServeurAdministreClientControleur : public TGestionServeurAdministre {
  ORV_CLASSE(TGestionServeurAdministreClientControleur, TGestionServeurAdministre)
public:
  // Built owned (CreerPossede on a subclass). ADescription: the console's own description, which
  // the interlocutor presents to the controller. AHorloge: the tick source of the entity and of its
  // machine (nullptr reads LireTickCount). Raises EInvalidOperation without a registered main loop.
  TGestionServeurAdministreClientControleur(const Ref<IPersistanceParametresApplicatif>& AParametresApplicatif,
                                            const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                            const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                            const Ref<IInformationApplication>& AInformationApplicationConsole,
                                            const Ref<IGestionGlobaleEvenements>& AGestionGlobaleEvenements,
                                            StringView ACheminServeurCompatible,
                                            const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                            const Ref<IAttente>& AAttente, const Ref<IRefJsonObject>& ADescription,
                                            const Ref<IGestionMessagesEvenementsReseau>& AGestionMessages,
                                            SourceTickCount AHorloge = nullptr,
                                            TFabriqueInstanciateurBaseUTI AFabriqueInstanciateurBase = nullptr);
  ~TGestionServeurAdministreClientControleur() override;

  // ---- The entity's answers
  void SetVerrouille(bool AVerrouille) override;
  bool EstConnecte() override;
  uint8_t GetTypeEntite() override { return 1; }
  String GetTitre() override;
  bool EstAccessible() override { return true; }
  bool Deverrouiller() override;
  bool BoutonVerrouVisible() override;
  void DeclarerFabriquesSessions() override;
  void MettreAJourAction() override;
  void ExecuterAction() override;
  TypeEtatServeurAdministre GetEtat() override { return ESA_Arrete; }
  bool ServiceRecense(const Guid&) override { return false; }
  bool TryGetService(const Guid&, Ref<IInterface>& AService) override {
    AService = nullptr;
    return false;
  }
  Ref<IInterlocuteur> GetInterlocuteurDeRole(int32_t ARoles) override;

  // ---- Introduced. A base constructor cannot reach a subclass's body: the subclass's constructor
  // calls CreerParametresConnexion first and its destructor LibererParametresConnexion last.
  virtual void CreerParametresConnexion() = 0;
  virtual void LibererParametresConnexion() = 0;
  virtual void BasculerConnexion() = 0;
  // "Connecté au contrôleur" at levels 3 and 4, else "Déconnecté du contrôleur".
  virtual String GetTexteEtatConnexion();

  // 0 no link, 1 idle, 2 connecting, 3 connected, 4 logged in; a change is stored and told to the
  // entity's subscribers (SurChangementEtat).
  uint8_t GetNiveauConnexion();
  // The tabs after the connection's: visible always, usable only once logged in.
  void EstOngletAccessible(TObject* AObjet, TObjetAffichage& AOnglet, bool& AVisible, bool& AAccessible);
  // The login the administrator typed last (kept for the next dialog).
  void MemoriserDernierLogin(const TypeLoginOffusque& ALogin);
  // Adds a server message (not HTML) to the entity's messages; nothing when it has none.
  void AjouterMessageServeur(const String& AMessage, const String& ATitre);

  const Ref<IInformationsMachineAEtats>& Informations() const { return FInformations; }
  const Ref<IMachineAEtatsClientControleurOV>& Machine() const { return FMachine; }
  TMachineAEtatsClientControleurOV& MachineConcrete() const { return *FMachineConcrete; }
  const Ref<IGestionClient>& LienControleur() const { return FLienControleur; }
  const Ref<TGestionBaseUtilisateurs>& BaseUtilisateurs() const { return FBaseUtilisateurs; }
  const Ref<IGestionDroitsFonctionnelsAdmin>& DroitsAdmin() const { return FDroitsAdmin; }
  const Ref<IManagerGestionnairesLoginClient>& GestionnairesLogin() const { return FGestionnairesLogin; }
  const Ref<IInterlocuteur>& Interlocuteur() const { return FInterlocuteur; }
  const Ref<TKbClient>& ClientTcp() const { return FClientTcp; }
  const Ref<IPersistanceParametresApplicatif>& ParametresApplicatif() const { return FParametresApplicatif; }
  const String& CheminServeurCompatible() const { return FCheminServeurCompatible; }
  const Ref<IInstanciateurParametresServiceNT>& InstanciateurParametresServiceNT() const {
    return FInstanciateurParametresServiceNT;
  }

protected:
  // Fields, in order.
  Ref<ISessionsClientsHttp> FSessionsHttp;
  Ref<IAttente> FAttenteClient;
  String FCheminServeurCompatible;
  Ref<IInformationsMachineAEtats> FInformations;
  Ref<IPersistanceParametresApplicatif> FParametresApplicatif;
  Ref<TGestionBaseUtilisateurs> FBaseUtilisateurs;
  Ref<IGestionDroitsFonctionnelsAdmin> FDroitsAdmin;
  Ref<IInstanciateurParametresServiceNT> FInstanciateurParametresServiceNT;
  Ref<TAbonneEvenementLoginServeurAdministre> FAbonneLogin;
  Ref<TKbClient> FClientTcp;
  Ref<IGestionClient> FLienControleur;
  Ref<IMachineAEtatsClientControleurOV> FMachine;
  Ref<IManagerGestionnairesLoginClient> FGestionnairesLogin;
  Ref<TGestionReponseLoginClientControleur> FReponseLogin;
  Ref<IInterlocuteur> FInterlocuteur;
  Ref<TAbonneInterlocuteurClientControleur> FAbonneInterlocuteur;
  uint8_t FNiveauConnexion = 0;
  Ref<TAbonneurInterlocuteur> FAbonneurInterlocuteur;

private:
  // Publishes each new users base of this entity through its instanciator, so that the
  // controller's interlocutor reaches the base's own (the receiver of its modification commands)
  // when the login downloads the base.
  void SurCreationBaseUtilisateurs(const TypeCreationBaseUtilisateurs& ACreation);

  // The machine's concrete object (owned), behind FMachine.
  std::unique_ptr<TMachineAEtatsClientControleurOV> FMachineConcrete;
  Ref<TInterlocuteurServiceCommunication> FInterlocuteurConcret;
  Ref<IGestionMessagesEvenementsReseau> FGestionMessages;
  Ref<IInstanciateurBase> FInstanciateurBase;
  Ref<IGestionGlobaleEvenements> FGestionGlobaleEvenements;
};

}  // namespace orv
