// The data-servers service of the users-base server: it creates, changes and deletes data
// servers in the users base it keeps; beside it, the services that put users into the usage
// profiles of a data server (one profile per user and data server) and that keep the assignments
// of a data server as models. The console only calls it, through the proxies its server
// publishes; it never serves it. Numbers are article numbers of the data servers table.
#pragma once

#include <cstdint>

#include "foundation/results/ResultatOperationTableau.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "users/schema/GenreJeton.h"

namespace orv {

// Methods in the server's order.
ORV_INTERFACE_INVOCABLE(
    IServiceServeurDonnees, IInterface, "{BDA51CA6-C2B0-4474-AC85-D051EC15A47E}",
    (void, Creer, (const, String, ANomSysteme), (valeur, bool, ADevenirAdmin), (out, uint32_t, ANumeroCree)),
    (void, CreerSansNom, (out, uint32_t, ANumeroCree)),
    (void, CreerAvecGUID, (const, String, AGUID), (out, uint32_t, ANumeroCree)),
    (void, Dupliquer, (valeur, uint32_t, ANumeroServeurDonnees), (valeur, bool, ARecupererUtilisateurs),
     (out, uint32_t, ANumeroCree)),
    (void, ModifierNomSysteme, (valeur, uint32_t, ANumeroServeurDonnees), (const, String, ANomSysteme)),
    (void, ModifierNomPublie, (valeur, uint32_t, ANumeroServeurDonnees), (const, String, ANomPublie)),
    (void, ModifierAdresseIpEcoute, (valeur, uint32_t, ANumeroServeurDonnees), (const, String, AAdresseIp)),
    (void, ModifierPortTcpEcoute, (valeur, uint32_t, ANumeroServeurDonnees), (valeur, uint16_t, APort)),
    (void, ModifierAdresseIpEcouteAdmin, (valeur, uint32_t, ANumeroServeurDonnees), (const, String, AAdresseIp)),
    (void, ModifierPortTcpEcouteAdmin, (valeur, uint32_t, ANumeroServeurDonnees), (valeur, uint16_t, APort)),
    (void, ModifierAdressesIpLocales, (valeur, uint32_t, ANumeroServeurDonnees), (const_ouvert, String, AAdressesIp)),
    (void, ModifierNomMachineLocale, (valeur, uint32_t, ANumeroServeurDonnees), (const, String, ANomMachine)),
    (void, ModifierAdressePublique, (valeur, uint32_t, ANumeroServeurDonnees), (const, String, AAdresse)),
    (void, ModifierPortTcpPublic, (valeur, uint32_t, ANumeroServeurDonnees), (valeur, uint16_t, APort)),
    (void, SupprimerAssociationPosteHote, (valeur, uint32_t, ANumeroServeurDonnees)),
    (void, ModifierNbJetonsReservesDuGenre, (valeur, uint32_t, ANumeroServeurDonnees),
     (valeur, TypeGenreJeton, AGenreJeton), (valeur, int32_t, ANbJetons)),
    (void, ModifierNbLimiteJetonsDuGenre, (valeur, uint32_t, ANumeroServeurDonnees),
     (valeur, TypeGenreJeton, AGenreJeton), (valeur, int32_t, ANbJetons)),
    (void, Supprimer, (valeur, uint32_t, ANumeroServeurDonnees)),
    (void, SupprimerTableau, (const_ouvert, uint32_t, ATableauServeursDonnees)),
    (void, AppliquerUnModele, (valeur, uint32_t, ANumeroServeurDonnees),
     (valeur, uint32_t, ANumeroModeleServeurDonnees)));

// Assignments of users to the profiles (user groups) of a data server. Each raises when the server
// refuses; the result of SupprimerTableau counts the assignments it could not delete.
ORV_INTERFACE_INVOCABLE(IServiceAffectationUtilisateur, IInterface, "{E013B2F1-FB48-4FB7-A6A7-39592C961E10}",
                        (Ref<IResultat>, SupprimerTableau, (const_ouvert, uint32_t, ANumerosAffectations),
                         (valeur, TypeOptionOperationTableau, AOption)),
                        (void, AffecterUtilisateurAuGroupe, (valeur, uint32_t, ANumeroServeurDonnees),
                         (valeur, uint32_t, ANumeroUtilisateur), (valeur, uint32_t, ANumeroGroupe),
                         (out, uint32_t, ANumeroCree)),
                        (void, AffecterTableauUtilisateursAuGroupe, (valeur, uint32_t, ANumeroServeurDonnees),
                         (const_ouvert, uint32_t, ANumerosUtilisateurs), (valeur, uint32_t, ANumeroGroupe)),
                        (void, RetirerTableauUtilisateursDuGroupe, (valeur, uint32_t, ANumeroServeurDonnees),
                         (const_ouvert, uint32_t, ANumerosUtilisateurs), (valeur, uint32_t, ANumeroGroupe)));

// The models of assignments: the assignments of a data server saved under a name (refused when
// the name is taken), and a model deleted.
ORV_INTERFACE_INVOCABLE(IServiceModeleServeurDonnees, IInterface, "{E6997498-600D-4E62-9450-A035C2679A49}",
                        (void, CreerDepuisServeurDonneesEtNom, (valeur, uint32_t, ANumeroServeurDonnees),
                         (const, String, ANom), (out, uint32_t, ANumeroCree)),
                        (void, Supprimer, (valeur, uint32_t, ANumeroModeleServeurDonnees)));

// Declares the three interfaces (the folder's start-up declarations).
void DeclarerServiceServeurDonnees();

}  // namespace orv
