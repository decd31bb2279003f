// The users-base service that creates, changes and deletes users. The console only calls it, through the
// proxy its server publishes (or the base's service provider), and only the methods it uses are
// declared here; its identity on the servers is not known to the console: this one is its own.
#pragma once

#include <cstdint>

#include "foundation/serialisation/InterfaceInvocable.h"
#include "system/crypto/Offuscation.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {

ORV_INTERFACE_INVOCABLE(
    IServiceUtilisateur, IInterface, "{C5DD7C3F-6AF6-4584-A09F-F0B172291C77}",
    (void, Creer, (const, String, ACivilite), (const, String, ANom), (const, String, APrenom),
     (const, TypeLoginOffusque, ALogin), (valeur, TypeFonctionsUtilisateur, AFonctions), (out, uint32_t, ANumeroCree)),
    (void, Supprimer, (valeur, uint32_t, ANumeroUtilisateur)),
    (void, ModifierCivilite, (valeur, uint32_t, ANumeroUtilisateur), (const, String, ACivilite)),
    (void, ModifierNom, (valeur, uint32_t, ANumeroUtilisateur), (const, String, ANom)),
    (void, ModifierPrenom, (valeur, uint32_t, ANumeroUtilisateur), (const, String, APrenom)),
    (void, ModifierLogin, (valeur, uint32_t, ANumeroUtilisateur), (const, TypeLoginOffusque, ALogin)),
    (void, AffecterMotDePasseInitial, (valeur, uint32_t, ANumeroUtilisateur),
     (const, TypeMotDePasseOffusque, AMotDePasse), (valeur, uint32_t, ANumeroServeurDonneesModifiant)),
    (void, ModifierIdentifiantLDAP, (valeur, uint32_t, ANumeroUtilisateur), (const, String, AIdentifiant)),
    (void, ModifierIdentifiantCAS, (valeur, uint32_t, ANumeroUtilisateur), (const, String, AIdentifiant)),
    (void, ModifierIdentifiantADFS, (valeur, uint32_t, ANumeroUtilisateur), (const, String, AIdentifiant)),
    (void, ModifierIdentifiantSAML, (valeur, uint32_t, ANumeroUtilisateur), (const, String, AIdentifiant)),
    (void, EffacerIdentifiantCASTableau, (const_ouvert, uint32_t, ANumerosUtilisateurs)),
    (void, EffacerIdentifiantADFSTableau, (const_ouvert, uint32_t, ANumerosUtilisateurs)),
    (void, EffacerIdentifiantSAMLTableau, (const_ouvert, uint32_t, ANumerosUtilisateurs)),
    (void, ModifierEmail, (valeur, uint32_t, ANumeroUtilisateur), (const, TypeChaineChiffreeSensible, AEmail)),
    (void, ModifierIndicatifTelephoneFixe, (valeur, uint32_t, ANumeroUtilisateur), (const, String, AIndicatif)),
    (void, ModifierNumeroTelephoneFixe, (valeur, uint32_t, ANumeroUtilisateur), (const, String, ANumero)),
    (void, ModifierIndicatifTelephonePortable, (valeur, uint32_t, ANumeroUtilisateur), (const, String, AIndicatif)),
    (void, ModifierNumeroTelephonePortable, (valeur, uint32_t, ANumeroUtilisateur), (const, String, ANumero)));

}  // namespace orv
