// The users-base services that create, change and delete users and their identifiers in the outside
// identity sources. The console only calls them, through the proxies its server publishes (or the
// base's service provider), and only the methods it uses are declared here; their identities on the
// servers are not known to the console: these are its own.
#pragma once

#include <cstdint>

#include "foundation/results/ResultatOperationTableau.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "system/crypto/Offuscation.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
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
    (void, ModifierNumeroTelephonePortable, (valeur, uint32_t, ANumeroUtilisateur), (const, String, ANumero)),
    (void, AffecterMotDePassePersonnalise, (valeur, uint32_t, ANumeroUtilisateur),
     (const, TypeMotDePasseOffusque, AMotDePasse), (valeur, uint32_t, ANumeroServeurDonneesDuModifiant)),
    (void, GererDesactivation, (valeur, uint32_t, ANumeroUtilisateur), (valeur, bool, ADesactive)),
    (void, ModifierFonctions, (valeur, uint32_t, ANumeroUtilisateur), (valeur, TypeFonctionsUtilisateur, AFonctions)),
    (void, ModifierAdresse1, (valeur, uint32_t, ANumeroUtilisateur), (const, TypeChaineChiffree, AAdresse)),
    (void, ModifierAdresse2, (valeur, uint32_t, ANumeroUtilisateur), (const, TypeChaineChiffree, AAdresse)),
    (void, ModifierAdresse3, (valeur, uint32_t, ANumeroUtilisateur), (const, TypeChaineChiffree, AAdresse)),
    (void, ModifierAdresse4, (valeur, uint32_t, ANumeroUtilisateur), (const, TypeChaineChiffree, AAdresse)),
    (Ref<IResultat>, ModifierTableauCodePostal, (const_ouvert, uint32_t, ANumerosUtilisateurs),
     (const, TypeChaineChiffree, ACodePostal), (valeur, TypeOptionOperationTableau, AOption)),
    (Ref<IResultat>, ModifierTableauVille, (const_ouvert, uint32_t, ANumerosUtilisateurs),
     (valeur, uint32_t, ANumeroVille), (valeur, TypeOptionOperationTableau, AOption)),
    (Ref<IResultat>, ModifierTableauRegion, (const_ouvert, uint32_t, ANumerosUtilisateurs),
     (valeur, uint32_t, ANumeroRegion), (valeur, TypeOptionOperationTableau, AOption)),
    (Ref<IResultat>, ModifierTableauPays, (const_ouvert, uint32_t, ANumerosUtilisateurs),
     (valeur, uint32_t, ANumeroPays), (valeur, TypeOptionOperationTableau, AOption)),
    (Ref<IResultat>, GenererAutomatiquementMotDePasseTableau, (const_ouvert, uint32_t, ANumerosUtilisateurs),
     (valeur, uint32_t, ANumeroServeurDonneesModifiant)),
    (Ref<IResultat>, AffecterMotDePasseInitialTableau, (const_ouvert, uint32_t, ANumerosUtilisateurs),
     (const, TypeMotDePasseOffusque, AMotDePasse), (valeur, uint32_t, ANumeroServeurDonneesModifiant)),
    (Ref<IResultat>, ModifierTableauAdminPotentiel, (const_ouvert, uint32_t, ANumerosUtilisateurs),
     (valeur, bool, AAdminPotentiel)),
    (Ref<IResultat>, ModifierTableauSuperAdministrateur, (const_ouvert, uint32_t, ANumerosUtilisateurs),
     (valeur, bool, ASuperAdministrateur)),
    (Ref<IResultat>, ForcerChangementMotPasseTableau, (const_ouvert, uint32_t, ANumerosUtilisateurs),
     (valeur, uint32_t, ANumeroServeurDonneesModifiant)),
    (Ref<IResultat>, SupprimerTableau, (const_ouvert, uint32_t, ANumerosUtilisateurs)));

// The identifiers of the users in the outside identity sources (one record per user and source).
ORV_INTERFACE_INVOCABLE(IServiceIdSourceIdentifiant, IInterface, "{9E3B6C41-2F7D-4A58-B1C6-5D08E7A43F92}",
                        (void, Modifier, (valeur, uint32_t, ANumeroUtilisateur), (valeur, TypeSrcIdentifiant, ASource),
                         (const, String, AIdentifiant)),
                        (void, Supprimer, (valeur, uint32_t, ANumeroIdSourceIdentifiant)),
                        (Ref<IResultat>, SupprimerIDSourceIdentifiantDesUtilisateurs,
                         (const_ouvert, uint32_t, ANumerosUtilisateurs), (valeur, TypeSrcIdentifiant, ASource),
                         (valeur, TypeOptionOperationTableau, AOption)));

}  // namespace orv
