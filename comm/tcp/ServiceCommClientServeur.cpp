/*
 * Runs the controller's link as a service of the communication stack. Requests go straight to the
 * ICommuniquantReseau client, while its notifications come back through a queue that
 * TraiterActions empties. The connector builds that service over the same client, and the client
 * module drives the connector to resolve, set and activate a server address.
 */
#include "comm/tcp/ServiceCommClientServeur.h"

#include "comm/channels/AdresseSocket.h"
#include "comm/channels/AdressesIp.h"
#include "comm/channels/ResolutionNom.h"
#include "foundation/results/CustomParametre.h"
#include "platform/rtl/Format.h"

namespace orv {

// ---- TServiceCommVclCS

TServiceCommVclCS::TServiceCommVclCS(const Ref<ICommuniquantReseau>& AClient, const Ref<IAttente>& AAttente)
    : TServiceCommunication(AAttente, AClient->EstActif(), false), FClient(AClient) {
  FClient->SetAbonne(Ref<IAbonneCommunication>(Creer<TProxyAbonneCommunication>(FDelegueAvecPile)));
}

TServiceCommVclCS::~TServiceCommVclCS() {
  // An active service first ends its activity, then leaves the link. The client is shared and may
  // outlive the service, so it must not keep a proxy to this queue.
  if (GetActifService()) TraiterFinActiviteSansAbonnes();
  FClient->SetAbonne(nullptr);
}

Ref<IServiceCommunication> TServiceCommVclCS::CreerServiceComm(const Ref<ICommuniquantReseau>& AClient,
                                                               const Ref<IAttente>& AAttente) {
  return Ref<IServiceCommunication>(Creer<TServiceCommVclCS>(AClient, AAttente));
}

void TServiceCommVclCS::Demarrer() {
  // The base starts first, so that the activation announced by SetActif finds a started service.
  TServiceCommunication::Demarrer();
  FClient->SetActif(true);
}

// The flag changes nothing: the link is deactivated in the same way in both cases.
void TServiceCommVclCS::DemanderArret(bool) { FClient->SetActif(false); }

void TServiceCommVclCS::DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) {
  FClient->EnvoyerDonnees(ACanal, ADonnees, AIdEchange);
}

void TServiceCommVclCS::DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                                               TypeGraviteErreurCommunication AGravite) {
  // With a TKbClient this takes down the whole link, not just the channel, even when ARaison is
  // empty.
  FClient->SignalerErreur(ACanal, ARaison, AGravite);
}

void TServiceCommVclCS::TraiterActions() {
  std::unique_ptr<TObjetEmpilable> action;
  // Actions queued by an action being executed are handled in the same turn, since the loop runs
  // until the queue is empty.
  while (FPile.TryDepiler(action)) {
    // Freed also when it raises; the exception goes on, what is still queued waits for the next turn.
    std::unique_ptr<TObjetEmpilable> courante = std::move(action);
    // The cast is unchecked: whatever goes through EmpilerAction must be a
    // TActionAbonneCommunication.
    static_cast<TActionAbonneCommunication&>(*courante).Executer(*FDelegueAbonne);
  }
  // A link that fell inactive (or became active) on its own is announced now.
  const bool actif = FClient->EstActif();
  // Compared after the queue is emptied, so a change already announced by an action is not
  // announced twice.
  if (actif == GetActifService()) return;
  if (actif)
    FDelegueAbonne->TraiterActivation();
  else
    FDelegueAbonne->TraiterDesactivation();
}

// ---- TConnecteurVclCS

TConnecteurVclCS::TConnecteurVclCS(const Ref<ICommuniquantReseau>& AClient, const Ref<IAttente>& AAttente,
                                   const Ref<IInterface>& AFabriqueInvocateurs)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, kVersionProtocoleConnecteurs), FClient(AClient) {
  AttacherService(TServiceCommVclCS::CreerServiceComm(AClient, AAttente));
}

bool TConnecteurVclCS::PatcherDonneesRecuesNonLues() {
  return ConvertirInterface<IAvecPatchDonneesRecuesNonLues>(FClient.get())->PatcherDonneesRecuesNonLues();
}

void TConnecteurVclCS::ReidentifierSurReconnexion() {
  ConvertirInterface<IGestionIdentSurReconnexion>(FClient.get())->ReidentifierSurReconnexion();
}

// ---- TModuleClientVclComm

TModuleClientVclComm::TModuleClientVclComm(const Ref<IConnecteurSockets>& AConnecteur)
    : TObjetInterfacable(true), FConnecteur(AConnecteur) {}

Ref<IGestionClient> TModuleClientVclComm::CreerGestionClient(const Ref<IConnecteurSockets>& AConnecteur) {
  return Ref<IGestionClient>(Creer<TModuleClientVclComm>(AConnecteur));
}

TBytes TModuleClientVclComm::GetAdresseIp() {
  const sockaddr_storage adresse = FConnecteur->GetAdresse();
  if (adresse.ss_family == kFamilleIPv4) return OctetsAdresseIPv4(adresse);
  if (adresse.ss_family == kFamilleIPv6) return OctetsAdresseIPv6(adresse);
  return {};
}

void TModuleClientVclComm::DefinirServeur(const String& AAdresse, uint16_t APort) {
  FAdresse = AAdresse;
  FPort = APort;
  // The text and port are already recorded, so GetAdresse and GetPort return them even here, where
  // the connector keeps its former address and state.
  if (AAdresse.empty() || APort == 0) return;
  const std::vector<sockaddr_storage> adresses =
      ResoudreNom(AAdresse, Format(u"%d", {APort}), kResolutionPassive, kFamilleNonPrecisee, kTypeSocketFlux, 0);
  // Set before the activation, because the client refuses an address while active; changing server
  // therefore calls for DesactiverConnecteur first.
  FConnecteur->SetAdresse(ChoisirAdresseIPv4DePreference(adresses));
  FConnecteur->Activer(true);
}

bool TModuleClientVclComm::EstAdresseReseauLocal() {
  const TBytes octets = GetAdresseIp();
  // An address of neither family gives no bytes and counts as not local.
  return !octets.empty() && (EstAdressePrivee(octets) || EstAdresseBouclage(octets));
}

bool TModuleClientVclComm::PatcherDonneesRecuesNonLues() {
  // Unlike the connector, which raises, a missing interface is tolerated here and gives false.
  const Ref<IAvecPatchDonneesRecuesNonLues> patch = Interroger<IAvecPatchDonneesRecuesNonLues>(FConnecteur);
  return patch ? patch->PatcherDonneesRecuesNonLues() : false;
}

void TModuleClientVclComm::ReidentifierSurReconnexion() {
  if (const Ref<IGestionIdentSurReconnexion> gestion = Interroger<IGestionIdentSurReconnexion>(FConnecteur))
    gestion->ReidentifierSurReconnexion();
}

}  // namespace orv
