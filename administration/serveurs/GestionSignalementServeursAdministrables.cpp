#include "administration/serveurs/GestionSignalementServeursAdministrables.h"

#include "administration/serveurs/GestionServeursAdministres.h"
#include "comm/channels/PointDAttacheCanaux.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/TimeoutInterlocuteur.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "platform/win/SocketsCanaux.h"

namespace orv {
namespace {

enum TypeServeurTube { stAucun, stCeProcessus, stAutreProcessus };
// The looks at the pipes after the owner role was taken, one an idle turn, before giving it up.
constexpr int32_t kEssaisVerificationRoleServeur = 50;

// The invoker factory of one role, with its time-out guard.
Ref<IInterface> FabriqueInvocateurs(uint32_t ATypeDeClient, const Ref<IAttente>& AAttente) {
  const Ref<TTimeoutInterlocuteur> garde = Creer<TTimeoutInterlocuteur>();
  const Ref<TFabriqueInvocateursInterlocuteurs> fabrique = Creer<TFabriqueInvocateursInterlocuteurs>(
      true, ATypeDeClient, AAttente, Ref<IGestionAttenteMaxInterlocuteur>(garde.get()));
  return Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get()));
}

void Fermer(Ref<TInterlocuteurServiceCommunication>& AInterlocuteur) {
  if (!AInterlocuteur) return;
  const Ref<TInterlocuteurServiceCommunication> interlocuteur = std::move(AInterlocuteur);
  AInterlocuteur = nullptr;
  try {
    interlocuteur->ActiverConnecteur(false);
  } catch (...) {
    // A pipe that will not close is let go all the same.
  }
  interlocuteur->Fermer();
}

// Who serves the socket of a pipe: asked of the kernel's socket table, so that the owner sees no
// channel opened and closed at once; only when the table cannot be read, the probe connects, asks
// which process listens, and lets go.
TypeServeurTube ServeurDuTube(StringView ANom, const std::string& ADossier) {
  std::string chemin;
  if (CheminSocketTube(ANom, ADossier, chemin) != 0) return stAucun;
  TypeEcouteSocketLocal ecouteur = TypeEcouteSocketLocal::Aucune;
  if (EcouteSocketLocal(chemin, ecouteur) == 0 && ecouteur != TypeEcouteSocketLocal::Aucune)
    return ecouteur == TypeEcouteSocketLocal::CeProcessus ? stCeProcessus : stAutreProcessus;
  int socket = -1;
  if (CreerSocketLocal(kTypeSocketFlux, socket) != 0) return stAucun;
  TypeServeurTube serveur = stAucun;
  if (ConnecterSocketLocal(socket, chemin) == 0) {
    bool ceProcessus = false;
    serveur = PairSocketEstCeProcessus(socket, ceProcessus) == 0 && ceProcessus ? stCeProcessus : stAutreProcessus;
  }
  FermerSocket(socket);
  return serveur;
}

}  // namespace

void DeclarerInterfacesSignalementServeurs() {
  DeclarerInterfaceInvocable<IServiceSignalerServeurAdministrable>();
  DeclarerInterfaceInvocable<INotifieurSignalementServeurAdministrable>();
  DeclarerOptionsServiceInvocable(*InfoServiceSignalement<IServiceSignalerServeurAdministrable>());
  DeclarerOptionsServiceInvocable(*InfoServiceSignalement<INotifieurSignalementServeurAdministrable>());
}

// ---- TServiceSignalerServeurAdministrable

void TServiceSignalerServeurAdministrable::DeclarerProxies() {
  RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(
      true, InfoServiceSignalement<IServiceSignalerServeurAdministrable>(), kTypeClientProxySignalement, false));
}

void TServiceSignalerServeurAdministrable::SignalerDemarrageServeur() {
  if (FGestion == nullptr) return;
  FGestionTraitementDiffere->Ajouter(
      Ref<ITraitementDiffere>(
          Creer<TTraitementDiffereSignalementDemarrageServeur>(Ref<TGestionSignalementServeursAdministrables>(FGestion))
              .get()),
      true);
}

// ---- TAbonneInterlocuteurRoleClient

void TAbonneInterlocuteurRoleClient::SurConnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  if (FGestion == nullptr || !FGestion->InterlocuteurClient() || !AInterlocuteur) return;
  // The owner's notification proxies now broadcast to the manager through the client's invoker.
  AInterlocuteur->PreparerProxies(FGestion->InterlocuteurClient()->GetGestionnaireInvocateursMultiples());
}

void TAbonneInterlocuteurRoleClient::SurDeconnexion(const Ref<IInterlocuteur>& AInterlocuteur) {
  if (FGestion == nullptr) return;
  if (FGestion->InterlocuteurClient() && AInterlocuteur)
    if (TGestionnaireInvocateursMultiplesCS* proprietaire = AInterlocuteur->GetGestionnaireInvocateursMultiples())
      FGestion->InterlocuteurClient()->GetGestionnaireInvocateursMultiples()->DesabonnerProxies(*proprietaire);
  FGestion->QuitterRoleClient();
}

void TAbonneInterlocuteurRoleClient::SurErreur(const Ref<IInterlocuteur>& AInterlocuteur, const String&, bool) {
  if (FGestion == nullptr || !FGestion->InterlocuteurClient()) return;
  // The pipe could not be opened (no owner): the error comes with no interlocutor, or with the
  // client interlocutor itself; an error of the connected owner is left to its disconnection.
  if (!AInterlocuteur || AInterlocuteur.get() == FGestion->InterlocuteurClient()->Moi().get())
    FGestion->QuitterRoleClient();
}

// ---- TGestionSignalementServeursAdministrables

TGestionSignalementServeursAdministrables::TGestionSignalementServeursAdministrables(
    TGestionServeursAdministres* AGestion, const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
    StringView ANomBase, const Ref<IAttente>& AAttente, const Ref<IRefJsonObject>& ADescription,
    std::string ADossierTubes)
    : TObjetInterfacable(true),
      FGestion(AGestion),
      FGestionTraitementDiffere(AGestionTraitementDiffere),
      FAttente(AAttente),
      FDescription(ADescription),
      FNomCanalDeclaration(NomCanalSignalement(ANomBase, kCanalDeclaration)),
      FNomCanalDiffusion(NomCanalSignalement(ANomBase, kCanalDiffusion)),
      FDossierTubes(std::move(ADossierTubes)) {
  AjouterTraitementRole(true);
}

TGestionSignalementServeursAdministrables::~TGestionSignalementServeursAdministrables() { Arreter(); }

void TGestionSignalementServeursAdministrables::AjouterTraitementRole(bool AServeur) {
  if (EstArrete()) return;
  FGestionTraitementDiffere->Ajouter(
      Ref<ITraitementDiffere>(Creer<TTraitementDiffereGestionSignalementServeur>(
                                  Ref<TGestionSignalementServeursAdministrables>(this), AServeur)
                                  .get()),
      false);
}

Ref<TInterlocuteurServiceCommunication> TGestionSignalementServeursAdministrables::CreerInterlocuteurServeur(
    StringView ANomCanal) {
  const Ref<TConnecteurServeurTubesNommes> connecteur = Creer<TConnecteurServeurTubesNommes>(
      FAttente, ANomCanal, FabriqueInvocateurs(kTypeClientSignalementServeur, FAttente), kVersionProtocoleConnecteurs,
      kModeOuvertureServeurAnnonces, kModeDonneesServeurAnnonces, FDossierTubes);
  return Creer<TInterlocuteurServiceCommunication>(
      kRolesSignalementServeur, Ref<IConnecteurServiceCommunication>(connecteur.get()), FDescription, true);
}

void TGestionSignalementServeursAdministrables::PrendreRoleServeur() {
  if (EstArrete() || FInterlocuteurDeclaration) return;
  try {
    // A live owner is found at once; the pipe layer would only find it once the pipe opens.
    if (ServeurDuTube(FNomCanalDeclaration, FDossierTubes) == stAutreProcessus ||
        ServeurDuTube(FNomCanalDiffusion, FDossierTubes) == stAutreProcessus)
      throw Exception(u"Declaration");
    FInterlocuteurDeclaration = CreerInterlocuteurServeur(FNomCanalDeclaration);
    FService = Creer<TServiceSignalerServeurAdministrable>(*FInterlocuteurDeclaration->GetListeProxies(), this,
                                                           FGestionTraitementDiffere);
    FInterlocuteurDeclaration->ActiverConnecteur(true);
    // The socket is taken when the pipe opens: a live owner leaves the connector inactive.
    if (!FInterlocuteurDeclaration->GetConnecteur()->EstActif()) throw Exception(u"Declaration");

    FInterlocuteurDiffusion = CreerInterlocuteurServeur(FNomCanalDiffusion);
    const Ref<IInterlocuteur> diffusion = FInterlocuteurDiffusion->Moi();
    TDeclProxyNotification(*FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiples(),
                           CreerInvocateurNotification(diffusion, kTypeClientNotificationSignalement),
                           [](const TypeDeclarationProxy& ADeclarer) {
                             ADeclarer(Creer<TProxyGeneriqueServiceInvocable>(
                                 true, InfoServiceSignalement<INotifieurSignalementServeurAdministrable>(),
                                 kTypeClientNotificationSignalement, true));
                           });
    FInterlocuteurDiffusion->ActiverConnecteur(true);
    if (!FInterlocuteurDiffusion->GetConnecteur()->EstActif()) throw Exception(u"Diffusion");
  } catch (...) {
    FermerRoleServeur();
    AjouterTraitementRole(false);
    return;
  }
  // Two consoles may have found the pipes free at the same moment: the one whose process serves
  // both sockets once they listen is the owner, the other becomes its client.
  VerifierRoleServeur(0);
}

void TGestionSignalementServeursAdministrables::FermerRoleServeur() {
  FProprietaire = false;
  if (FService) {
    FService->Detacher();
    FService = nullptr;
  }
  Fermer(FInterlocuteurDeclaration);
  Fermer(FInterlocuteurDiffusion);
}

void TGestionSignalementServeursAdministrables::PrendreRoleClient() {
  if (EstArrete() || EstClient() || FInterlocuteurDeclaration) return;
  const Ref<TConnecteurClientTubeNomme> connecteur = Creer<TConnecteurClientTubeNomme>(
      FAttente, FNomCanalDiffusion, FabriqueInvocateurs(kTypeClientSignalementClient, FAttente),
      kVersionProtocoleConnecteurs, kAccesClientServeurDonnees, 0u, FDossierTubes);
  FInterlocuteurClient = Creer<TInterlocuteurServiceCommunication>(
      kRolesSignalementClient, Ref<IConnecteurServiceCommunication>(connecteur.get()), FDescription, false);
  FAbonneClient = Creer<TAbonneInterlocuteurRoleClient>(this);
  FInterlocuteurClient->GetAbonnes()->Ajouter(Ref<IAbonneInterlocuteur>(FAbonneClient.get()), false);
  FInterlocuteurClient->GetGestionnaireInvocateursMultiples()
      ->GetInvocateur<INotifieurSignalementServeurAdministrable>()
      ->Ajouter(Ref<IInterface>(static_cast<INotifieurSignalementServeurAdministrable*>(this)), false);
  connecteur->Demarrer();
}

void TGestionSignalementServeursAdministrables::FermerRoleClient() {
  if (!FInterlocuteurClient) return;
  FInterlocuteurClient->GetGestionnaireInvocateursMultiples()
      ->GetInvocateur<INotifieurSignalementServeurAdministrable>()
      ->Retirer(Ref<IInterface>(static_cast<INotifieurSignalementServeurAdministrable*>(this)));
  if (FAbonneClient) {
    FAbonneClient->Detacher();
    FInterlocuteurClient->GetAbonnes()->Retirer(Ref<IAbonneInterlocuteur>(FAbonneClient.get()));
    FAbonneClient = nullptr;
  }
  Fermer(FInterlocuteurClient);
}

void TGestionSignalementServeursAdministrables::QuitterRoleClient() {
  if (!EstClient()) return;
  // Told from inside the client interlocutor's own notifications: it is closed once they are
  // over, then the owner role is tried at the next idle turn.
  FAbonneClient->Detacher();
  const Ref<TGestionSignalementServeursAdministrables> moi(this);
  FGestionTraitementDiffere->AjouterCallback(
      [moi] {
        if (moi->EstArrete() || !moi->EstClient()) return;
        moi->FermerRoleClient();
        moi->AjouterTraitementRole(true);
      },
      true);
}

void TGestionSignalementServeursAdministrables::VerifierRoleServeur(int32_t AEssai) {
  if (EstArrete() || !FInterlocuteurDeclaration || FProprietaire) return;
  const TypeServeurTube declaration = ServeurDuTube(FNomCanalDeclaration, FDossierTubes);
  const TypeServeurTube diffusion = ServeurDuTube(FNomCanalDiffusion, FDossierTubes);
  if (declaration == stCeProcessus && diffusion == stCeProcessus) {
    FProprietaire = true;
    return;
  }
  if (declaration == stAutreProcessus || diffusion == stAutreProcessus || AEssai >= kEssaisVerificationRoleServeur) {
    // Another console won the pipes meanwhile (or they never came up): this one is its client.
    FermerRoleServeur();
    AjouterTraitementRole(false);
    return;
  }
  // Not listening yet: looked at again at the next idle turn.
  const Ref<TGestionSignalementServeursAdministrables> moi(this);
  FGestionTraitementDiffere->AjouterCallback([moi, AEssai] { moi->VerifierRoleServeur(AEssai + 1); }, false);
}

void TGestionSignalementServeursAdministrables::SignalerDemarrageServeur() {
  if (FGestion) FGestion->ChargerServeursSignales(false);
}

void TGestionSignalementServeursAdministrables::DiffuserSignalement() {
  if (!FInterlocuteurDiffusion) return;
  const Ref<IInvocateurMultiple> invocateur = FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiples()
                                                  ->GetInvocateur<INotifieurSignalementServeurAdministrable>();
  Interroger<INotifieurSignalementServeurAdministrable>(invocateur->GetDiffuseur())->SignalerDemarrageServeur();
}

void TGestionSignalementServeursAdministrables::TraiterSignalementDemarrage() {
  if (EstArrete()) return;
  FGestion->ChargerServeursSignales(false);
  DiffuserSignalement();
}

void TGestionSignalementServeursAdministrables::Arreter() {
  FermerRoleServeur();
  FermerRoleClient();
  FGestion = nullptr;
}

// ---- Deferred treatments

bool TTraitementDiffereGestionSignalementServeur::Executer() {
  try {
    if (FServeur)
      FGestion->PrendreRoleServeur();
    else
      FGestion->PrendreRoleClient();
  } catch (...) {
    // The next attempt comes from the client's watch or the owner's fallback.
  }
  return true;
}

bool TTraitementDiffereSignalementDemarrageServeur::Executer() {
  FGestion->TraiterSignalementDemarrage();
  return true;
}

}  // namespace orv
