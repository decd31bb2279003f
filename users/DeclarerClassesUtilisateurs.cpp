/*
 * Declares to the runtime what the users module brings: its resource strings first, then the
 * delegation parameter classes, the services and the notifiers. It keeps no state of its own and
 * returns nothing, so a failure could reach the caller only as an exception, leaving the later
 * declarations undone.
 */
#include "users/DeclarerClassesUtilisateurs.h"

#include <span>

#include "platform/win/Ressources.h"
#include "users/delegation/DelegationsAS.h"
#include "users/delegation/ParametresDelegationCas.h"
#include "users/delegation/ParametresDelegationEduConnect.h"
#include "users/delegation/ParametresDelegationSaml.h"
#include "users/delegation/ParametresDelegationWsFed.h"
#include "users/evenements/NotifieursUTI.h"
#include "users/evenements/ServicesUTI.h"
#include "users/schema/ServiceASGestionHebergement.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/stockage/AbonneModificationEtatServeursUTI.h"

namespace orv {

// Generated at build time (cmake/ChainesRessources.cmake).
std::span<const TChaineRessource> ChainesRessourcesUtilisateurs();

// The metadata returned for the four parameter classes is dropped: the calls are made for their
// effect alone. No list is walked here, so a further parameter class needs its own line.
void DeclarerClassesUtilisateurs() {
  DeclarerChainesRessources(HInstance(), ChainesRessourcesUtilisateurs());
  // The delegation parameter sets, then the summaries a server sends of its delegations.
  TParametresDelegationAuthentification::GetMetaInfoClasseDe<TParametresDelegationCas>();
  TParametresDelegationAuthentification::GetMetaInfoClasseDe<TParametresDelegationWsFed>();
  TParametresDelegationAuthentification::GetMetaInfoClasseDe<TParametresDelegationEduConnect>();
  TParametresDelegationAuthentification::GetMetaInfoClasseDe<TParametresDelegationSaml>();
  DeclarerClassesDelegationsAS();
  DeclarerServiceServeurDonnees();
  DeclarerServiceASGestionHebergement();
  DeclarerNotifieursUTI();
  DeclarerNotifieurModificationDonneesRAMUTI();
  DeclarerServicesUTI();
}

}  // namespace orv
