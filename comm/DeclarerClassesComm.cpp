/*
 * Enters the communication layer in the program's registries in one pass: the system layer first,
 * then this layer's resource strings, then its exceptions, invocable interfaces, proxies, services
 * and annex-data managers. Nothing is returned or kept here; the effect lies wholly in the
 * registries that the called functions fill. A class that has to be recreated from its name needs
 * its line here before the first message naming it is read.
 */
#include "comm/DeclarerClassesComm.h"

#include "comm/channels/AbonneCommunication.h"
#include "comm/channels/ExceptionsReseau.h"
#include "comm/channels/ServiceCommunication.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/interlocutor/Interlocuteur.h"
#include "comm/services/DonneesAnnexesComposees.h"
#include "comm/services/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "comm/services/InterlocuteursPublies.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/SerialisateursParametresInterlocuteur.h"
#include "comm/services/ServiceGestionProxies.h"
#include "foundation/translation/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "platform/win/Ressources.h"
#include "system/DeclarerClassesSysteme.h"

namespace orv {

// Declared by hand instead of through a header, so a change to the definition's name or parameters
// shows only at link time. The span owns nothing: the table behind it must outlive its use.
std::span<const TChaineRessource> ChainesRessourcesComm();

void DeclarerClassesComm() {
  DeclarerClassesSysteme();
  DeclarerChainesRessources(HInstance(), ChainesRessourcesComm());
  // Each layer's classes, lower layers first.
  DeclarerClasseSerialisable<EExceptionDeconnexionClient>();
  DeclarerInterfaceInvocable<IAbonneCommunication>();
  DeclarerInterfaceInvocable<IAbonneServiceAvecDemandesDifferees>();
  DeclarerClasseSerialisable<EInterruptionAttenteReponse>();
  DeclarerClasseSerialisable<ERoutageImpossible>();
  DeclarerClasseSerialisable<ERoutageImpossibleSilencieux>();
  // The generic proxy is entered as a serialisable class, like the exceptions above, not as an
  // invocable interface.
  DeclarerClasseSerialisable<TProxyGeneriqueServiceInvocable>();
  // The parameter serialisers that need an interlocutor (the others are the foundation's).
  DeclarerSerialisateursParametresInterlocuteur();
  DeclarerServicesGestionProxies();
  DeclarerInterlocuteursPublies();
  DeclarerServiceChiffrementAsymSecretChiffrementSymetrique();
  // The annex-data managers a composite received from a peer may hold.
  DeclarerClasseGestionDonneesAnnexes<TGestionDonneesAnnexesComposee>();
  DeclarerClasseGestionDonneesAnnexes<TGestionDonneesAnnexesPreferencesLinguistiques>();
}

}  // namespace orv
