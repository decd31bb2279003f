#include "administration/serveurs/GestionSignalementServeursAdministrables.h"

#include "administration/serveurs/GestionServeursAdministres.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/TimeoutInterlocuteur.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"

namespace orv {
namespace {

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
  if (FGestion != nullptr && !AInterlocuteur) FGestion->QuitterRoleClient();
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
  if (EstArrete() || EstProprietaire()) return;
  try {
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
  }
}

void TGestionSignalementServeursAdministrables::FermerRoleServeur() {
  if (FService) {
    FService->Detacher();
    FService = nullptr;
  }
  Fermer(FInterlocuteurDeclaration);
  Fermer(FInterlocuteurDiffusion);
}

void TGestionSignalementServeursAdministrables::PrendreRoleClient() {
  if (EstArrete() || EstClient() || EstProprietaire()) return;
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
