// The data-servers service of the users-base server: it creates, changes and deletes data
// servers in the users base it keeps. The console only calls it, through the proxies its server
// publishes; it never serves it. Numbers are article numbers of the data servers table.
#pragma once

#include <cstdint>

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

// Declares the interface (the folder's start-up declarations).
void DeclarerServiceServeurDonnees();

}  // namespace orv
