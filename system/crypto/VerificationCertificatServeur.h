// Whether a certificate is fit to serve HTTPS on this machine: its usage, its key, its validity
// and its chain (the missing authorities added to the machine's "CA" store by an administrator),
// then a TLS exchange made entirely in memory with it. The HTTP server configuration and the
// Windows-configuration screen run both before binding a certificate.
#pragma once

#include "platform/rtl/String.h"
#include "system/crypto/Certificat.h"
#include "system/crypto/ContexteSecuriteTLS.h"

namespace orv {

inline constexpr StringView RS_CertificatIntrouvable = u"Le certificat est introuvable.";
inline constexpr StringView RS_CertificatSansAuthentificationServeur =
    u"Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur distant.";
inline constexpr StringView RS_CertificatSansClePrivee =
    u"Le certificat ne convient pas car il n'y a pas de clé privée associée.";
inline constexpr StringView RS_CertificatValiditeDuAu = u"Le certificat n'est valide que du %0:s au %1:s.";
inline constexpr StringView RS_CertificatNeConvientPas = u"Le certificat ne convient pas (%2:s, 0x%0:.8x) : %1:s";
inline constexpr StringView RS_CertificatChaineIncomplete =
    u"Le certificat ne convient pas car le certificat racine ou un certificat intermédiaire est manquant. "
    u"Veuillez retenter l'opération en exécutant l'application en tant qu'administrateur Windows.";
inline constexpr StringView RS_EchangesTlsImpossibles =
    u"Les échanges de données ne peuvent pas être sécurisés avec ce certificat";

// Raises the first fault found. The authorities of its chain must be in the machine's "ROOT" store
// (or among the system's authorities) or in its "CA" store; a missing one is added to "CA" when
// the process runs as an administrator (UtilisateurEstAdministrateur), else raises.
void VerifierCertificatServeur(const Ref<ICertificat>& ACertificat);
// The same with the administrator question already answered.
void VerifierCertificatServeur(const Ref<ICertificat>& ACertificat, bool AAdministrateur);

// A server context with the certificate and a client context for ANomServeur (which trusts that
// certificate) exchange "Coucou serveur !" and "Coucou client !" in memory; a text that does not
// come through raises "Les échanges de données ne peuvent pas être sécurisés avec ce certificat".
void TesterEchangesTLS(StringView ANomServeur, const Ref<ICertificat>& ACertificat);

// Hands A's bytes to send to B, then B's to A, until a pass where neither had any.
void EchangerDonnees(IContexteSecuriteTLS& AA, IContexteSecuriteTLS& AB);

}  // namespace orv
