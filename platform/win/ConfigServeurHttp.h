// The HTTP server configuration of this machine as the console keeps it: the URL reservations (a
// URL prefix and the SDDL of the accounts that may listen on it or delegate it) and the certificate
// bindings (an address and port, or a host name and port, with the certificate's hash, the
// application identifier and the certificate store's name). No system HTTP server reads them:
// they are kept in one machine-wide file, "serveur-http.json" in /etc/kerbel (the variable
// ORV_CONFIG_SERVEUR_HTTP names another folder), which the Windows-configuration screen edits
// through TAdminConfigHttp.
//
// Every call reads the file as it is on disk; every change re-reads it under an exclusive flock of
// the folder's lock file and replaces it by a fully written and synced temporary file, as the
// registry hives are written, so that two processes never lose each other's changes and a crash
// leaves the previous file whole. The file is outside input (an administrator may edit it): it is
// read whole, every size is bounded, and every record must be one the writing calls accept; a file
// that does not pass is refused as a whole (EBADMSG, left as it is until mended).
//
// Results are errno codes: 0, the three answers below, EINVAL (a record the store does not take),
// EBADMSG (unreadable file), ENOTSUP (a file written by a newer program), EFBIG, EIO...
//
// File form (UTF-8 JSON, members in this order):
//   {"KerbelServeurHttp": 1,
//    "ReservationsUrl": [{"Prefixe": "http://+:80/chemin/", "Sddl": "D:(A;;GX;;;WD)"}],
//    "LiaisonsCertificats": [{"Adresse": "0.0.0.0:443", "Empreinte": "<hexadecimal>",
//                             "AppId": "{…}", "Magasin": "MY"},
//                            {"Adresse": "[::]:443", "Hote": "www.exemple.fr", …}]}
// An address is "a.b.c.d:port" or "[IPv6 address%scope]:port" (the scope only when not 0); a
// binding with "Hote" is a binding by host name.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"
#include "platform/win/Sockets.h"

namespace orv {

// The store's answers that its callers act on.
inline constexpr int kConfigHttpExisteDeja = EEXIST;      // the key (or a conflicting one) is taken
inline constexpr int kConfigHttpFinEnumeration = ENOENT;  // no record at that index, or of that key
inline constexpr int kConfigHttpAccesRefuse = EACCES;     // this process may not write the store

// Limits of the file and of its records.
inline constexpr size_t kTailleMaxFichierConfigHttp = 4u << 20;
inline constexpr size_t kNombreMaxEnregistrementsConfigHttp = 4096;
inline constexpr size_t kLongueurMaxPrefixeUrl = 2048;
inline constexpr size_t kLongueurMaxSddlReservation = 32768;
inline constexpr size_t kLongueurMaxHoteLiaison = 255;
inline constexpr size_t kLongueurMaxNomMagasin = 255;
inline constexpr size_t kTailleMaxEmpreinteLiaison = 64;

struct TypeReservationUrlStockee {
  // "http://" or "https://", a host ("+", "*", a name, an IPv4 address or a bracketed IPv6 one),
  // ":" and a port from 1 to 65535, then a path; stored ending with "/" (one is added).
  String PrefixeUrl;
  String Sddl;  // an SDDL descriptor that Sddl.h reads
  bool operator==(const TypeReservationUrlStockee&) const = default;
};

struct TypeLiaisonCertificatStockee {
  // IPv4 or IPv6 with its port; for an IPv6 address the scope is kept, the flow label is not.
  sockaddr_storage Adresse{};
  String Hote;                 // empty for a binding by address
  TBytes EmpreinteCertificat;  // 1 to kTailleMaxEmpreinteLiaison bytes
  Guid AppId;
  String NomMagasin;  // empty for the default store
};

struct TypeConfigServeurHttp {
  std::vector<TypeReservationUrlStockee> Reservations;  // in the order they were made
  std::vector<TypeLiaisonCertificatStockee> Liaisons;   // both kinds, in the order they were made
};

// The prefix as the store keeps it: with a final "/".
String PrefixeUrlNormalise(StringView APrefixeUrl);
// Whether two prefixes name one reservation: equal once normalised, case ignored.
bool PrefixesUrlEgaux(StringView APrefixe1, StringView APrefixe2);
// Whether they would listen on the same place: equal, or equal but for the scheme (http/https).
bool PrefixesUrlEnConflit(StringView APrefixe1, StringView APrefixe2);
// Whether two bindings have the same key: the host (case ignored) and the address, port included.
bool MemeCleLiaison(const TypeLiaisonCertificatStockee& ALiaison1, const TypeLiaisonCertificatStockee& ALiaison2);

// 0 or EINVAL.
int VerifierReservationUrl(const TypeReservationUrlStockee& AReservation);
int VerifierLiaisonCertificat(const TypeLiaisonCertificatStockee& ALiaison);

// The file form. Reading: 0, EBADMSG (AConfig then left empty) or ENOTSUP; an empty text is an
// empty configuration.
std::string ConfigServeurHttpEnTexte(const TypeConfigServeurHttp& AConfig);
int LireConfigServeurHttp(std::string_view ATexte, TypeConfigServeurHttp& AConfig);

// The file (its folder taken from the environment at each call).
std::string FichierConfigServeurHttp();
// 0 when this process may change the store (the file, or else its folder, or else the nearest
// folder above it that exists, is writable); else the errno (EACCES, EROFS...).
int VerifierEcritureConfigServeurHttp();

// Reservations. Adding: kConfigHttpExisteDeja when a reservation of the same or a conflicting
// prefix exists. Removing: kConfigHttpFinEnumeration when there is none of that prefix.
int AjouterReservationUrl(const TypeReservationUrlStockee& AReservation);
int SupprimerReservationUrl(StringView APrefixeUrl);
// The reservation at AIndex in the store's order; kConfigHttpFinEnumeration past the last.
int LireReservationUrl(uint32_t AIndex, TypeReservationUrlStockee& AReservation);
// The reservation of that prefix (PrefixesUrlEgaux); kConfigHttpFinEnumeration when none.
int ChercherReservationUrl(StringView APrefixeUrl, TypeReservationUrlStockee& AReservation);

// Bindings, the same way; a binding's key is its host and address (MemeCleLiaison). Lists are by
// kind: the bindings by host name (AParHote) or those by address.
int AjouterLiaisonCertificat(const TypeLiaisonCertificatStockee& ALiaison);
int SupprimerLiaisonCertificat(const TypeLiaisonCertificatStockee& ACle);
int LireLiaisonCertificat(bool AParHote, uint32_t AIndex, TypeLiaisonCertificatStockee& ALiaison);

}  // namespace orv
