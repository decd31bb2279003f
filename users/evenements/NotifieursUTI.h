// The notifications a users-base server sends to the clients that hold a copy of its base: the
// base must be synchronised again, the tokens or the state of a server changed. Subscribers join
// the invokers of the base's multicast-invoker manager. The servers' identities of these
// interfaces are not known to the console: these are the console's own.
#pragma once

#include "foundation/serialisation/InterfaceInvocable.h"
#include "users/schema/TableUTI_ServeurDonnees.h"

namespace orv {

ORV_INTERFACE_INVOCABLE(INotifieurCSBesoinSynchroUTIBaseProduit, IInterface, "{DCA5B7FE-8ABB-496D-90FE-853AE46BCDAC}",
                        (void, SurBesoinSynchroUtilisateurs), (void, SurBesoinSynchroGroupeUtilisateurs),
                        (void, SurBesoinSynchroAffectationUtilisateur), (void, SurBesoinSynchroFamille),
                        (void, SurBesoinSynchroSousFamille), (void, SurBesoinSynchroRelationFamille));

ORV_INTERFACE_INVOCABLE(INotifieurCSGestionJetonsUTI, IInterface, "{7FE9CAE3-18FB-4216-BFB6-7DE0C3753464}",
                        (void, SurChangementAttributionJetonsUTI),
                        (void, SurChangementEtatServeurDonnees, (valeur, Guid, AIdInterlocuteurLocal),
                         (valeur, Guid, AIdInterlocuteurDistant), (valeur, String, AGUIDServeurDonnees),
                         (valeur, TypeEtatServeur, AEtat)),
                        (void, SurChangementEtatServeurSecondaire, (valeur, Guid, AIdInterlocuteurLocal),
                         (valeur, Guid, AIdInterlocuteurDistant), (valeur, TypeEtatServeur, AEtat)));

ORV_INTERFACE_INVOCABLE(INotifieurCSChangementEtatServeursUTI, IInterface, "{40DB5E37-D4A8-47CF-93BE-7B98277B3EE7}",
                        (void, SurChangementEtatServeursUTI));

// Declares the three interfaces (the folder's start-up declarations).
void DeclarerNotifieursUTI();

}  // namespace orv
