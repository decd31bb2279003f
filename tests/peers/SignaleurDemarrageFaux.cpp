/*
 * Connects to the consoles' declaration pipe and makes one remote call to announce the server's
 * start. Demarrer builds the interlocutor and subscribes to its notices, SurConnexion posts the
 * work to the message loop, and Signaler makes the call and prints the outcome. SurErreur prints
 * instead when the opening fails; FFait, shared by both, lets a single outcome through.
 */
#include "tests/peers/SignaleurDemarrageFaux.h"

#include <cstdio>

#include "administration/serveurs/I_SignalementServeurAdministrable.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"

namespace orv {
namespace {

// The roles of the fake data server's signalling interlocutor.
constexpr uint32_t kRolesSignaleur = 0x100;

}  // namespace

void DeclarerSignalementDemarrageFaux() {
  DeclarerInterfaceInvocable<IServiceSignalerServeurAdministrable>();
  DeclarerOptionsServiceInvocable(*InfoServiceSignalement<IServiceSignalerServeurAdministrable>());
}

void TSignaleurDemarrageFaux::Demarrer(const std::string& ANomBase, const std::string& ADossier,
                                       const Ref<IRefJsonObject>& ADescription) {
  const Ref<TFabriqueInvocateursInterlocuteurs> fabrique =
      Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientTous, FAttente, nullptr);
  const Ref<TConnecteurClientTubeNomme> connecteur = Creer<TConnecteurClientTubeNomme>(
      FAttente, NomCanalSignalement(UTF8ToString(ANomBase), kCanalDeclaration),
      Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get())), kVersionProtocoleConnecteurs,
      kAccesClientServeurDonnees, kModeClientServeurDonnees, ADossier);
  FInterlocuteur = Creer<TInterlocuteurServiceCommunication>(
      kRolesSignaleur, Ref<IConnecteurServiceCommunication>(connecteur.get()), ADescription, false);
  // Subscribing comes before the connector starts, so that a connection or an error raised during
  // the start reaches this object.
  FInterlocuteur->GetAbonnes()->Ajouter(Ref<IAbonneInterlocuteur>(this), false);
  connecteur->Demarrer();
}

// Does nothing before Demarrer or on a second call. Unsubscribing first keeps the closing itself
// from coming back as notices.
void TSignaleurDemarrageFaux::Fermer() {
  if (!FInterlocuteur) return;
  FInterlocuteur->GetAbonnes()->Retirer(Ref<IAbonneInterlocuteur>(this));
  FInterlocuteur->ActiverConnecteur(false);
  FInterlocuteur->Fermer();
  FInterlocuteur = nullptr;
}

void TSignaleurDemarrageFaux::SurConnexion(const Ref<IInterlocuteur>& AConsole) {
  // The call waits for its answer: not inside the interlocutor's own notice.
  const Ref<TSignaleurDemarrageFaux> moi(this);
  // The lambda holds references to this object and to the console, so both live until the loop
  // runs it.
  FBoucle.Poster([moi, AConsole] { moi->Signaler(AConsole); });
}

// A null AInterlocuteur counts as a local failure and is printed.
void TSignaleurDemarrageFaux::SurErreur(const Ref<IInterlocuteur>& AInterlocuteur, const String& AMessage, bool) {
  // A failed opening is told with the local interlocutor itself; a peer's errors with the peer.
  if (FFait || (AInterlocuteur && (!FInterlocuteur || AInterlocuteur.get() != FInterlocuteur->Moi().get()))) return;
  FFait = true;
  std::printf("signal impossible : %s\n", UTF8Encode(AMessage).c_str());
  std::fflush(stdout);
}

void TSignaleurDemarrageFaux::Signaler(const Ref<IInterlocuteur>& AConsole) {
  if (FFait) return;
  // Set before the call, so that an error told while it waits prints no second line and a later
  // connection does not signal again.
  FFait = true;
  try {
    AConsole->PreparerProxies(nullptr);
    Ref<IInterface> service;
    // Caught below, so an absent service is printed in the same way as a failed call.
    if (!AConsole->GetListeProxies()->TryGetServiceDeGuid(IServiceSignalerServeurAdministrable::IID, service))
      throw Exception(u"service absent");
    Interroger<IServiceSignalerServeurAdministrable>(service)->SignalerDemarrageServeur();
    std::printf("signale\n");
  } catch (const std::exception& e) {
    std::printf("signal impossible : %s\n", e.what());
  }
  std::fflush(stdout);
}

}  // namespace orv
