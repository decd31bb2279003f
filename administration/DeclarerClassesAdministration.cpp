/*
 * Gathers the start-up declarations of the administration folder behind one function, so that a
 * program makes a single call instead of knowing every header included here. Control runs straight
 * down: the module's text table is handed over first, then the declaration functions of the
 * entities, servers, extensions and controller follow one by one. No result is read and nothing is
 * passed from one call to the next here, so whatever they share lies in the functions themselves.
 * A new declaration takes effect for callers once its header is included and its call is added to
 * the list.
 */
#include "administration/DeclarerClassesAdministration.h"

#include <span>

#include "administration/controleur/MachineAEtatsClientControleurOV.h"
#include "administration/entites/ErreursActivationDesactivationServeur.h"
#include "administration/entites/ExceptionsASAuthentification.h"
#include "administration/entites/ExceptionsAdministrationADistance.h"
#include "administration/entites/GestionServeurAdministre.h"
#include "administration/entites/I_MessagesServeur.h"
#include "administration/entites/ServeurAdministre.h"
#include "administration/entites/ServicesServeurAdministre.h"
#include "administration/extensions/GestionASBaseUTI.h"
#include "administration/extensions/ServiceASAdministrationDistance.h"
#include "administration/extensions/ServiceASArchivageEtSauvegarde.h"
#include "administration/extensions/ServiceASConnexionServeur.h"
#include "administration/extensions/ServiceASFichierBase.h"
#include "administration/extensions/ServiceASPublicationServeur.h"
#include "administration/extensions/ServiceASRapportImport.h"
#include "administration/extensions/ServiceConfigurationSMTPServeur.h"
#include "administration/extensions/ServiceFournisseurJournalEvenements.h"
#include "administration/extensions/ServiceInfosServeur.h"
#include "administration/extensions/ServiceProfilsMessagerie.h"
#include "administration/extensions/ServiceSecuriteServeurTCP.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/GestionSignalementServeursAdministrables.h"
#include "administration/serveurs/I_GestionServeursAdministres.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"
#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesAdministration();

// There is no branch and no handler: an exception raised by one declaration goes straight to the
// caller, and the declarations listed after it are then not made. The function keeps no record of
// having run, so calling it once is up to the caller.
void DeclarerClassesAdministration() {
  // The table is tied to this module's instance handle, under which Windows looks up a module's
  // resources. It comes first, so the texts are registered before the other declarations run.
  DeclarerChainesRessources(HInstance(), ChainesRessourcesAdministration());
  DeclarerInterfacesEntiteAdministrable();
  DeclarerNotificationMessagesServeur();
  DeclarerErreursActivationDesactivationServeur();
  DeclarerExceptionsAdministrationADistance();
  DeclarerExceptionsASAuthentification();
  DeclarerServicesASAuthentification();
  DeclarerInterfacesListeServeursAdministresADistance();
  DeclarerInterfacesServeurAdministre();
  DeclarerServiceAdministrationApplicatifServeur();
  DeclarerServiceSystemeFichiersADistance();
  DeclarerInterfacesServeurSignale();
  DeclarerInterfacesGestionServeursAdministres();
  DeclarerInterfacesSignalementServeurs();
  DeclarerServiceASFichierBase();
  DeclarerServiceASRapportImport();
  DeclarerInterfacesConnexionServeur();
  DeclarerInterfacesPublicationServeur();
  DeclarerInterfacesArchivageEtSauvegarde();
  DeclarerInterfacesAdministrationDistance();
  DeclarerInterfacesSecuriteServeurTCP();
  DeclarerInterfacesFournisseurJournalEvenements();
  DeclarerServiceInfosServeur();
  DeclarerServiceConfigurationSMTPServeur();
  DeclarerServiceProfilsMessagerie();
  DeclarerInterfacesGestionASBaseUTI();
  DeclarerInterfacesMachineAEtatsClientControleurOV();
}

}  // namespace orv
