// The console's side of the start signals of the local data servers. Of the consoles running on the
// machine for one product, kind, country and version, one owns the "Declaration" pipe (the servers
// call it) and the "Diffusion" pipe (it passes each signal on); every other one is a client of
// "Diffusion". The roles are not configured: a console takes the owner role when it can serve the
// pipes, else the client role, and a client that loses its owner tries the owner role; one attempt
// per deferred treatment, the two alternating until one succeeds. Whoever serves the pipes' sockets
// owns them: the pipe layer replaces the socket file a dead owner left, so a crashed owner does
// not keep the others clients, and it lets only the same user, root or the product's group in.
//
// On each signal the console reads the machine-wide list of installed servers again through the
// registry. The pipes are served by the communication threads; a server's call only queues a
// deferred treatment, and everything else runs on the GUI thread.
#pragma once

#include <string>

#include "administration/serveurs/I_SignalementServeurAdministrable.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/object/Attente.h"
#include "foundation/results/RefJsonObject.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"

namespace orv {

class TGestionServeursAdministres;
class TGestionSignalementServeursAdministrables;

// The values handed to the communication layer: the invoker factories of the owner and the client
// role, the interlocutors of both roles, the notification invoker of "Diffusion".
inline constexpr uint32_t kTypeClientSignalementServeur = 1024;
inline constexpr uint32_t kTypeClientSignalementClient = 512;
inline constexpr uint32_t kRolesSignalementServeur = 1024;
inline constexpr uint32_t kRolesSignalementClient = 2048;
inline constexpr uint32_t kTypeClientProxySignalement = 2048;
inline constexpr uint32_t kTypeClientNotificationSignalement = 512;

// The service a starting server calls on "Declaration". Holds the manager uncounted (the manager
// closes the declaration interlocutor, and with it this service, before it goes).
class TServiceSignalerServeurAdministrable : public TServiceInvocable, public IServiceSignalerServeurAdministrable {
  ORV_CLASSE(TServiceSignalerServeurAdministrable, TServiceInvocable, IServiceSignalerServeurAdministrable)
public:
  TServiceSignalerServeurAdministrable(TListeProxiesServicesInvocables& AListe,
                                       TGestionSignalementServeursAdministrables* AGestion,
                                       const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere)
      : TServiceInvocable(true, AListe), FGestion(AGestion), FGestionTraitementDiffere(AGestionTraitementDiffere) {}

  // Queues the reloading in the main-loop queue and answers at once.
  void SignalerDemarrageServeur() override;
  void Detacher() { FGestion = nullptr; }

protected:
  void DeclarerProxies() override;

private:
  TGestionSignalementServeursAdministrables* FGestion;
  Ref<IGestionTraitementDiffere> FGestionTraitementDiffere;
};

// Watches the client interlocutor. Holds the manager uncounted; detached when the manager leaves
// the client role. Built auto-free.
class TAbonneInterlocuteurRoleClient : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TAbonneInterlocuteurRoleClient, TObjetInterfacable, IAbonneInterlocuteur)
public:
  explicit TAbonneInterlocuteurRoleClient(TGestionSignalementServeursAdministrables* AGestion)
      : TObjetInterfacable(true), FGestion(AGestion) {}
  void Detacher() { FGestion = nullptr; }

  void SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) override;
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  // An error of the client interlocutor itself: the pipe could not be opened (no owner).
  void SurErreur(const Ref<IInterlocuteur>& AInterlocuteur, const String& AMessage, bool AFatale) override;
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

private:
  TGestionSignalementServeursAdministrables* FGestion;
};

class TGestionSignalementServeursAdministrables : public TObjetInterfacable,
                                                  public INotifieurSignalementServeurAdministrable {
  ORV_CLASSE(TGestionSignalementServeursAdministrables, TObjetInterfacable, INotifieurSignalementServeurAdministrable)
public:
  // Opens nothing: the owner role is tried at the next idle turn. ANomBase: the pipes' base name
  // ("\\.\pipe\Kerbel\<identifier>\<kind>\<country>\<a.b.c>"). ADossierTubes: the sockets' folder
  // (tests), the machine's when empty. Built auto-free.
  TGestionSignalementServeursAdministrables(TGestionServeursAdministres* AGestion,
                                            const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                            StringView ANomBase, const Ref<IAttente>& AAttente,
                                            const Ref<IRefJsonObject>& ADescription, std::string ADossierTubes = {});
  ~TGestionSignalementServeursAdministrables() override;

  // A client console: the owner passed a signal on.
  void SignalerDemarrageServeur() override;

  // The owner role; any failure (another console owns the pipes) queues the client role.
  void PrendreRoleServeur();
  void PrendreRoleClient();
  // The owner went (or was never there): the client role is left and the owner role queued.
  void QuitterRoleClient();
  // The owner role is held once this process serves both sockets; another process serving one of
  // them (a console that took the role at the same moment) makes this one its client.
  void VerifierRoleServeur(int32_t AEssai);
  // Passes a signal on to the client consoles (owner role only).
  void DiffuserSignalement();
  // The owner's work once a server signalled: the reloading, then the passing on.
  void TraiterSignalementDemarrage();
  // Closes every pipe and forgets the registry; nothing runs after (the registry's stop).
  void Arreter();

  const String& NomCanalDeclaration() const { return FNomCanalDeclaration; }
  const String& NomCanalDiffusion() const { return FNomCanalDiffusion; }
  // Both pipes served.
  bool EstProprietaire() const { return FProprietaire; }
  bool EstClient() const { return FInterlocuteurClient != nullptr; }
  bool EstArrete() const { return FGestion == nullptr; }
  const Ref<TInterlocuteurServiceCommunication>& InterlocuteurClient() const { return FInterlocuteurClient; }

private:
  Ref<TInterlocuteurServiceCommunication> CreerInterlocuteurServeur(StringView ANomCanal);
  void FermerRoleServeur();
  void FermerRoleClient();
  void AjouterTraitementRole(bool AServeur);

  TGestionServeursAdministres* FGestion;
  Ref<IGestionTraitementDiffere> FGestionTraitementDiffere;
  Ref<IAttente> FAttente;
  Ref<IRefJsonObject> FDescription;
  String FNomCanalDeclaration;
  String FNomCanalDiffusion;
  std::string FDossierTubes;
  Ref<TInterlocuteurServiceCommunication> FInterlocuteurDeclaration;
  Ref<TInterlocuteurServiceCommunication> FInterlocuteurDiffusion;
  Ref<TServiceSignalerServeurAdministrable> FService;
  Ref<TInterlocuteurServiceCommunication> FInterlocuteurClient;
  Ref<TAbonneInterlocuteurRoleClient> FAbonneClient;
  bool FProprietaire = false;
};

// The next role attempt: true the owner role, false the client role. Nothing once the application
// terminates or the manager stopped; a failure is swallowed.
class TTraitementDiffereGestionSignalementServeur : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereGestionSignalementServeur, TTraitementDiffere)
public:
  TTraitementDiffereGestionSignalementServeur(const Ref<TGestionSignalementServeursAdministrables>& AGestion,
                                              bool AServeur)
      : TTraitementDiffere(true), FGestion(AGestion), FServeur(AServeur) {}
  bool Executer() override;

private:
  Ref<TGestionSignalementServeursAdministrables> FGestion;
  bool FServeur;
};

// A server signalled on the owner console: the reloading and the passing on, on the GUI thread.
class TTraitementDiffereSignalementDemarrageServeur : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereSignalementDemarrageServeur, TTraitementDiffere)
public:
  explicit TTraitementDiffereSignalementDemarrageServeur(const Ref<TGestionSignalementServeursAdministrables>& AGestion)
      : TTraitementDiffere(true), FGestion(AGestion) {}
  bool Executer() override;

private:
  Ref<TGestionSignalementServeursAdministrables> FGestion;
};

// Declares the two interfaces and their options (the folder's start-up declarations).
void DeclarerInterfacesSignalementServeurs();

}  // namespace orv
