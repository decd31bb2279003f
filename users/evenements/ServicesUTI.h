// The users-base services that create the initial articles (users, usage profiles and security
// policies) and the one that merges a users-base file into the base. The console only calls them,
// through the proxies its server publishes, and only the methods it uses are declared here. The servers' identities of
// these services are not known to the console: these are the console's own.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/results/Resultat.h"
#include "foundation/results/ResultatOperationTableau.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "system/crypto/Offuscation.h"
#include "users/login/DoubleAuthentification.h"
#include "users/login/SecurisationCompte.h"
#include "users/schema/ServiceUtilisateur.h"
#include "users/schema/ServicesAdressesBU.h"
#include "users/schema/ServicesFamillesBU.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {

// IServiceUtilisateur is declared with the users table (the stored forms call it too).

ORV_INTERFACE_INVOCABLE(IServiceGroupeUtilisateurs, IInterface, "{F2250ED5-AE7B-40C4-BDA0-CD19EBAC5D94}",
                        (void, Creer, (valeur, TypeGenreAutorisation, AAutorisation), (const, String, ANom),
                         (const, TypeConnexionAutoriseeGenreClientMetier, AConnexionAutorisee),
                         (const, TBytes, ADroits), (out, uint32_t, ANumeroCree)),
                        (void, CreerAvecOrigineCreation, (valeur, TypeGenreAutorisation, AAutorisation),
                         (valeur, TypeOrigineCreationGroupeUtilisateur, AOrigineCreation), (const, String, ANom),
                         (const, TypeConnexionAutoriseeGenreClientMetier, AConnexionAutorisee),
                         (const, TBytes, ADroits), (out, uint32_t, ANumeroCree)),
                        (Ref<IResultat>, DupliquerTableau, (const_ouvert, uint32_t, ANumerosGroupesUtilisateurs),
                         (out, std::vector<uint32_t>, ANumerosCrees), (valeur, TypeOptionOperationTableau, AOption)),
                        (void, ModifierAutorisation, (valeur, uint32_t, ANumeroGroupeUtilisateurs),
                         (valeur, TypeGenreAutorisation, AAutorisation)),
                        (void, ModifierNom, (valeur, uint32_t, ANumeroGroupeUtilisateurs), (const, String, ANom)),
                        (void, ModifierDroits, (valeur, uint32_t, ANumeroGroupeUtilisateurs), (const, TBytes, ADroits)),
                        (void, ModifierOptionsDeconnexionAutomatique, (valeur, uint32_t, ANumeroGroupeUtilisateurs),
                         (valeur, bool, AActive), (valeur, uint32_t, ADelai)),
                        (void, Supprimer, (valeur, uint32_t, ANumeroGroupeUtilisateurs)),
                        (Ref<IResultat>, SupprimerTableau, (const_ouvert, uint32_t, ANumerosGroupesUtilisateurs),
                         (valeur, TypeOptionOperationTableau, AOption)));

ORV_INTERFACE_INVOCABLE(IServicePolitiqueSecurite, IInterface, "{19D22D00-C234-459A-AF68-F589543FC37F}",
                        (void, CreerPolitiqueSecurite, (valeur, TypeGenreIndividuAuthentifiable, AGenre),
                         (valeur, int32_t, ATailleMinMotDePasse), (valeur, TypeOptionsGenerationMotDePasse, AOptions),
                         (valeur, bool, AAutoriserReInitialisationMotDePasse),
                         (valeur, int32_t, ADureeMaximumMotDePasse),
                         (valeur, TypePolitiqueChangementMotDePassePerime, APolitiqueChangementMotDePassePerime),
                         (valeur, bool, AAutoriseChoixStrategieDoubleAuth),
                         (valeur, TypeModesGestionDoubleAuthentification, AModesDoubleAuthentification),
                         (valeur, bool, AAutoriserReInitialisationCodePIN), (valeur, bool, AActiverEnvoiCodePINParSMS)),
                        (void, Supprimer, (valeur, uint32_t, ANumeroPolitique)),
                        (void, ModifierTailleMinMotDePasse, (valeur, TypeGenreIndividuAuthentifiable, AGenreIndividu),
                         (valeur, int32_t, ATailleMinMotDePasse)),
                        (void, ModifierOptionsGenerationMotDePasse,
                         (valeur, TypeGenreIndividuAuthentifiable, AGenreIndividu),
                         (valeur, TypeOptionsGenerationMotDePasse, AOptionsGenerationMotDePasse)),
                        (void, ModifierDureeMaximumMotDePasse,
                         (valeur, TypeGenreIndividuAuthentifiable, AGenreIndividu), (valeur, int32_t, ANombreJours)),
                        (void, AutoriserReInitialisationMotDePasse,
                         (valeur, TypeGenreIndividuAuthentifiable, AGenreIndividu), (valeur, bool, AAutoriser)));

// The double authentication of the users: the server draws a new PIN for a user (forgetting his
// registered devices and browsers when asked) and hands it back obfuscated, once.
ORV_INTERFACE_INVOCABLE(IServiceGestionDoubleAuthentification, IInterface, "{8D2F4A61-3C7E-4B09-A5D8-61E0C9B7F243}",
                        (TypeMotDePasseOffusque, ReInitialiserCodePIN, (valeur, uint32_t, ANumeroUtilisateur),
                         (valeur, bool, AEffacerSourcesConnexions)));

// What a merge of a users-base file does: create the articles the base lacks, update those it
// has, keep the users the file lacks, and take the security policies too.
ORV_ENUMERATION(TypeOptionFusionBaseUtilisateurs, uint8_t, OR_Creer, OR_MettreAJour, OR_UtilisateurOrphelin,
                OR_PolitiquesSecurite);
using TypeOptionsFusionBaseUtilisateurs = KbSet<TypeOptionFusionBaseUtilisateurs, OR_Creer, OR_PolitiquesSecurite>;
using TypeGenresClientMetier = KbSet<TypeGenreClientMetier, GCM_Tabrix, GCM_VIESCOLAIRE>;

// Merges the bytes of a users-base file into the base, for the business-client kinds given; no
// result, or one that is not an error, when it went through.
ORV_INTERFACE_INVOCABLE(IServiceImportBaseUtilisateurs, IInterface, "{6B0C2E57-3F8A-4D19-9E62-1C7A5D04B8F3}",
                        (Ref<IResultat>, FusionnerDonnees, (const, TBytes, ADonnees),
                         (valeur, TypeGenresClientMetier, AGenresSupportes),
                         (valeur, TypeOptionsFusionBaseUtilisateurs, AOptions)));

// Declares these services, the users', the families' and the outside identifiers' (the folder's
// start-up declarations).
void DeclarerServicesUTI();

}  // namespace orv
