/*
 * Binds one communication service at a time to two multicast invokers and an invocation pile that
 * live as long as the connector, and hands the interlocutor's orders on to it. The derived
 * constructors differ in the attachment point they build: a TCP address, a pipe to join or a pipe
 * to serve. AttacherService is where a service is wired and registered, or stopped and released,
 * so a change of address, a detach and destruction go through the same steps. Without a service
 * the orders do nothing.
 */
#include "comm/interlocutor/Connecteurs.h"

#include "comm/channels/PointDAttacheClientSocket.h"
#include "comm/channels/PointDAttacheTubes.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

TConnecteurServiceCommunication::TConnecteurServiceCommunication(const Ref<IInterface>& AFabriqueInvocateurs,
                                                                 int32_t AVersionProtocole)
    : TObjetInterfacable(true),
      FFabriqueInvocateurs(AFabriqueInvocateurs),
      FVersionProtocole(AVersionProtocole),
      FPileInvocations(std::make_unique<TPileInvocationsMultiples>()) {
  // Both invokers are given the raw pointer of the pile made in the initialiser list, so the pile
  // has to exist before them.
  FAbonne = Interroger<IInvocateurMultiple>(TInvocateurMultiple::CreerPour(
      InfoServiceInvocable<IAbonneCommunication>(), geiAbandonner, FPileInvocations.get()));
  FAbonneDemandesDifferees = Interroger<IInvocateurMultiple>(TInvocateurMultiple::CreerPour(
      InfoServiceInvocable<IAbonneServiceAvecDemandesDifferees>(), geiAbandonner, FPileInvocations.get()));
}

TConnecteurServiceCommunication::~TConnecteurServiceCommunication() {
  try {
    // An Exception raised here is reported and kept inside, since one leaving a destructor would
    // end the process; the releases below then still happen.
    Detacher();
  } catch (const Exception& e) {
    SignalerErreurInterne(e.Message());
  }
  // The invokers use the pile: they go first.
  FAbonne = nullptr;
  FAbonneDemandesDifferees = nullptr;
  FPileInvocations.reset();
}

void TConnecteurServiceCommunication::AttacherService(const Ref<IServiceCommunication>& AService) {
  // The same service again is left running untouched. Nil with nothing attached also stops here,
  // so Detacher can be called repeatedly.
  if (AService == FService) return;
  // FService is emptied before the old service is stopped, so an order given while it stops finds
  // no service. The loop goes on until the service itself answers inactive.
  if (Ref<IServiceCommunication> ancien = std::move(FService)) {
    while (ancien->GetActif()) ancien->SetActif(false);
    // Other holders may keep the old service alive, so it must lose its pointer to this
    // connector's pile, which dies with the connector.
    TServicesApplication::Enlever(ancien);
    ancien->SetPileInvocations(nullptr);
    ancien->SetAbonne(nullptr);
    ancien->SetAbonneDemandesDifferees(nullptr);
  }
  if (!AService) return;
  // The pile and both subscribers are in place before the service is registered, so it is not
  // listed among the idle services without them.
  AService->SetPileInvocations(FPileInvocations.get());
  AService->SetAbonne(FAbonne);
  AService->SetAbonneDemandesDifferees(FAbonneDemandesDifferees);
  TServicesApplication::Ajouter(AService, dsiIdle, psiIndifferent, false);
  FService = AService;
}

void TConnecteurServiceCommunication::Activer(bool AActiver) {
  if (FService) FService->SetActif(AActiver);
}

void TConnecteurServiceCommunication::Demarrer() {
  if (FService) FService->Demarrer();
}

// ADonnees goes on by non-const reference, so the caller should not count on its contents
// afterwards. Without a service the bytes are dropped and no error is raised.
void TConnecteurServiceCommunication::DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) {
  if (FService) FService->DemanderEnvoiDonnees(ACanal, ADonnees, AIdEchange);
}

void TConnecteurServiceCommunication::DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) {
  if (FService) FService->DemanderExecutionDifferee(AOption);
}

void TConnecteurServiceCommunication::DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                                                             TypeGraviteErreurCommunication AGravite) {
  if (FService) FService->DemanderFermetureCanal(ACanal, ARaison, AGravite);
}

TConnecteurClientSocket::TConnecteurClientSocket(const Ref<IAttente>& AAttente, const sockaddr_storage& AAdresse,
                                                 const Ref<IInterface>& AFabriqueInvocateurs,
                                                 int32_t AVersionProtocole)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole), FAttente(AAttente) {
  // FAttente must already be set, as SetAdresse uses it to create the service. Called from a
  // constructor, this runs the version of this class and not an override in a derived one.
  SetAdresse(AAdresse);
}

void TConnecteurClientSocket::SetAdresse(const sockaddr_storage& AAdresse) {
  FAdresse = AAdresse;
  // A set family builds a new service even for the address already in use, so the current one is
  // stopped and replaced. The new one is created before the old one is stopped.
  if (FAdresse.ss_family != kFamilleNonPrecisee)
    AttacherService(CreerServiceCommPointDAttache(
        Ref<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheClientSocket>(FAdresse)), FAttente, true));
  else
    Detacher();
}

TConnecteurClientTubeNomme::TConnecteurClientTubeNomme(const Ref<IAttente>& AAttente, StringView ANom,
                                                       const Ref<IInterface>& AFabriqueInvocateurs,
                                                       int32_t AVersionProtocole, uint32_t AAccesDesire,
                                                       uint32_t AMode, std::string ADossier)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole) {
  if (ANom.empty()) return;
  // AAttente is used once and not kept, because the name is fixed at construction; the socket
  // client keeps its own to build a service again.
  AttacherService(CreerServiceCommPointDAttache(
      Ref<IPointDAttacheCanauxCommunication>(
          Creer<TPointDAttacheClientTubeNomme>(ANom, AAccesDesire, AMode, std::move(ADossier))),
      AAttente, true));
}

TConnecteurServeurTubesNommes::TConnecteurServeurTubesNommes(const Ref<IAttente>& AAttente, StringView ANom,
                                                             const Ref<IInterface>& AFabriqueInvocateurs,
                                                             int32_t AVersionProtocole, uint32_t AModeOuverture,
                                                             uint32_t AModeDonnees, std::string ADossier)
    : TConnecteurServiceCommunication(AFabriqueInvocateurs, AVersionProtocole) {
  if (ANom.empty()) return;
  // The rights are kept with the pipe; the socket itself is the product group's and both ends
  // check each other's credentials.
  AttacherService(CreerServiceCommPointDAttache(
      Ref<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheServeurTubesNommes>(
          ANom, AModeOuverture, AModeDonnees, kNbInstancesServeurTubes, kTailleTamponsServeurTubes,
          kTailleTamponsServeurTubes, kTimeoutServeurTubesMs, std::optional<StringView>(kSddlServeurTubes),
          std::move(ADossier))),
      AAttente, true));
}

}  // namespace orv
