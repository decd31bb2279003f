// The texts of the console's certificate windows: the display of a certificate, the choice of a
// certificate of a store, the import of a certificate file into a store.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_TitreCertificat = u"Certificat";
// Headings of a two-column table; the texts from RS_DelivreA on are names for its first column.
inline constexpr StringView RS_ColonneChamp = u"Champ";
inline constexpr StringView RS_ColonneValeur = u"Valeur";
inline constexpr StringView RS_DelivreA = u"Délivré à";
inline constexpr StringView RS_DelivrePar = u"Délivré par";
inline constexpr StringView RS_ValideAPartirDu = u"Valide à partir du";
inline constexpr StringView RS_ValideJusquAu = u"Valide jusqu'au";
inline constexpr StringView RS_NomConvivialCertificat = u"Nom convivial";
inline constexpr StringView RS_ClePriveeCertificat = u"Clé privée";
// States that the key matches the certificate, so it suits only a key whose match has been
// established, not the mere presence of one.
inline constexpr StringView RS_ClePriveePresente = u"Présente (elle correspond à ce certificat)";
inline constexpr StringView RS_ClePriveeAbsente = u"Aucune";
inline constexpr StringView RS_NumeroSerieCertificat = u"Numéro de série";
// A thumbprint is a hash of the whole encoded certificate, not a field stored in it: 20 bytes for
// SHA-1, 32 for SHA-256.
inline constexpr StringView RS_EmpreinteSha1 = u"Empreinte numérique (SHA-1)";
inline constexpr StringView RS_EmpreinteSha256 = u"Empreinte numérique (SHA-256)";
// Two distinct X.509 extensions: the key usage is a set of bits, the advanced one below a list of
// purposes.
inline constexpr StringView RS_UtilisationCle = u"Utilisation de la clé";
inline constexpr StringView RS_UtilisationAvancee = u"Utilisation avancée de la clé";
inline constexpr StringView RS_NomsDnsCertificat = u"Noms DNS";
inline constexpr StringView RS_CheminCertification = u"Chemin d'accès de certification :";
inline constexpr StringView RS_FermerCertificat = u"Fermer";

// From here to RS_UsageChiffrementSeul, the names of the key usage bits; several can be set on one
// certificate.
inline constexpr StringView RS_UsageSignatureNumerique = u"Signature numérique";
inline constexpr StringView RS_UsageNonRepudiation = u"Non-répudiation";
inline constexpr StringView RS_UsageChiffrementCle = u"Chiffrement de clé";
inline constexpr StringView RS_UsageChiffrementDonnees = u"Chiffrement de données";
inline constexpr StringView RS_UsageAccordCle = u"Accord de clé";
inline constexpr StringView RS_UsageSignatureCertificat = u"Signature de certificat";
// X.509 has a single bit for signing revocation lists, which Windows displays under two names,
// off-line and plain; hence this text and the next.
inline constexpr StringView RS_UsageSignatureLcrHorsLigne = u"Signature de liste de révocation hors connexion";
inline constexpr StringView RS_UsageSignatureLcrEnLigne = u"Signature de liste de révocation";
// This bit has a meaning only together with key agreement, RS_UsageAccordCle.
inline constexpr StringView RS_UsageChiffrementSeul = u"Chiffrement seul";
// From here on, purposes of the advanced usage, which are identified by object identifiers and not
// by bits.
inline constexpr StringView RS_UsageAuthentificationClient = u"Authentification du client";
inline constexpr StringView RS_UsageAuthentificationServeur = u"Authentification du serveur";
inline constexpr StringView RS_UsageOuvertureSessionCarte = u"Ouverture de session par carte à puce";

inline constexpr StringView RS_TitreChoixCertificat = u"Sélectionner un certificat";
inline constexpr StringView RS_ConsigneChoixCertificat = u"Sélectionnez le certificat à utiliser :";
inline constexpr StringView RS_DateExpiration = u"Date d'expiration";
inline constexpr StringView RS_AfficherLeCertificat = u"Afficher le certificat";
inline constexpr StringView RS_BoutonOKCertificat = u"OK";
// Named apart from the other cancel texts, since the namespace is shared by all these headers.
inline constexpr StringView RS_BoutonAnnulerCertificat = u"Annuler";

inline constexpr StringView RS_FichierAImporter = u"Fichier à importer :";
inline constexpr StringView RS_ParcourirCertificats = u"Parcourir...";
// Only a PKCS#12 file (.p12 or .pfx in the filter below) takes this password; it can carry private
// keys, unlike the .p7b and .p7c bundles.
inline constexpr StringView RS_MotDePasseFichierPkcs12 = u"Mot de passe (fichier PKCS#12) :";
inline constexpr StringView RS_LireLeFichier = u"Lire le fichier";
inline constexpr StringView RS_CertificatsDuFichier = u"Certificats du fichier :";
// The %s takes the store's name. The machine's stores serve the whole computer, the user's in the
// next text a single account, hence two sentences.
inline constexpr StringView RS_MagasinMachine_S = u"Magasin de destination : « %s » de l'ordinateur";
inline constexpr StringView RS_MagasinUtilisateur_S = u"Magasin de destination : « %s » de l'utilisateur";
inline constexpr StringView RS_ImporterCertificats = u"Importer";
inline constexpr StringView RS_ChoixFichierCertificats = u"Choisir le fichier de certificats";
// Pairs of a description and its patterns, separated by bars, with semicolons between patterns. A
// translation may change the descriptions but must keep the bars, or the pairs shift. The last
// pattern is a bare star, which also takes names without an extension.
inline constexpr StringView RS_FiltreFichiersCertificats =
    u"Fichiers de certificats|*.pem;*.crt;*.cer;*.der;*.p7b;*.p7c;*.p12;*.pfx|Tous les fichiers|*";
inline constexpr StringView RS_AucunFichierChoisi = u"Choisissez d'abord le fichier à importer.";

}  // namespace orv
