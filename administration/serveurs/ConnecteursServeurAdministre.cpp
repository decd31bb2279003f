/*
 * Builds the client connectors of both factories: a local channel client for a server on this
 * machine, a TCP socket client for a remote one, each handed back through the common connector
 * interface.
 */
#include "administration/serveurs/ConnecteursServeurAdministre.h"

namespace orv {

Ref<IConnecteurServiceCommunication> TFabriqueConnecteursClientsTubesNommes::CreerConnecteur(
    const Ref<IAttente>& AAttente, const Ref<IInterface>& AFabriqueInvocateurs) {
  return Ref<IConnecteurServiceCommunication>(
      Creer<TConnecteurClientTubeNomme>(AAttente, FNomTube, AFabriqueInvocateurs, kVersionProtocoleConnecteurs,
                                        kAccesClientServeurDonnees, kModeClientServeurDonnees, FDossier)
          .get());
}

Ref<IConnecteurServiceCommunication> TFabriqueConnecteursClientsSockets::CreerConnecteur(
    const Ref<IAttente>& AAttente, const Ref<IInterface>& AFabriqueInvocateurs) {
  return Ref<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(
      Creer<TConnecteurClientSocket>(AAttente, FAdresse, AFabriqueInvocateurs, kVersionProtocoleConnecteurs).get()));
}

void TFabriqueConnecteursClientsSockets::MettreAJourConnecteur(
    const Ref<IConnecteurServiceCommunication>& AConnecteur) {
  // Set the factory's address first: this passes on whatever FAdresse holds at the time of the
  // call.
  if (const Ref<IConnecteurSockets> sockets = Interroger<IConnecteurSockets>(AConnecteur))
    sockets->SetAdresse(FAdresse);
}

}  // namespace orv
