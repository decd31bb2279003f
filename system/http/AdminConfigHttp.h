// The machine's HTTP server configuration as the Windows-configuration screen edits it: the URL
// reservations (who may listen on a URL prefix, explained in French from their SDDL) and the
// certificate bindings of the HTTPS ports (by address or by host name), with their display texts
// and the check that the certificates bound to a port can serve TLS. The records live in the
// console's own store (platform/win/ConfigServeurHttp.h); the screen creates one TAdminConfigHttp
// for its life, on its own thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"
#include "platform/win/ConfigServeurHttp.h"
#include "platform/win/Sockets.h"
#include "system/http/UrlDecomposee.h"

namespace orv {

inline constexpr StringView RS_EchecInitialisation_DS =
    u"La connexion au service de configuration du serveur HTTP a échoué (0x%0:.8x) : %1:s";
inline constexpr StringView RS_EchecFinalisation_DS =
    u"La déconnexion du service de configuration du serveur HTTP a échoué (0x%0:.8x) : %1:s";
inline constexpr StringView RS_EchecInterrogation_DS =
    u"L'interrogation du service de configuration du serveur HTTP a échoué (0x%0:.8x) : %1:s";
inline constexpr StringView RS_EchecCreationReservation_SDS =
    u"La réservation du préfixe d'URL %0:s a échoué (0x%1:.8x) : %2:s";
inline constexpr StringView RS_EchecSuppressionReservation_SDS =
    u"La suppression de la réservation du préfixe d'URL %0:s a échoué (0x%1:.8x) : %2:s";
inline constexpr StringView RS_Doublon_S = u"Le préfixe d'URL %s est déjà réservé.";
inline constexpr StringView RS_Conflit_SS =
    u"Le prefixe d'URL %0:s ne peut pas être réservé car le préfixe %1:s est déjà réservé.";
inline constexpr StringView RS_EchecCreationLiaison_SDS =
    u"La création de la liaison avec le certificat %0:s a échoué (0x%1:.8x) : %2:s";
inline constexpr StringView RS_EchecSuppressionLiaison_SDS =
    u"La suppression de la liaison avec le certificat %0:s a échoué (0x%1:.8x) : %2:s";
inline constexpr StringView RS_DefautIpV4 = u"Hôte par défaut pour IP v4";
inline constexpr StringView RS_MasqueReseauIpV4 = u"Masque réseau IP v4 :";
inline constexpr StringView RS_DefautIpV6 = u"Hôte par défaut pour IP v6";
inline constexpr StringView RS_MasqueReseauIpV6 = u"Masque réseau IP v6 :";
inline constexpr StringView RS_MasqueReseauAutre = u"Masque réseau :";
inline constexpr StringView RS_MasqueReseauInvalide = u"Masque réseau invalide";
inline constexpr StringView RS_CertificatIntrouvable_S = u"Certificat introuvable %s";
inline constexpr StringView RS_LiaisonIncorrecte_SSS = u"La liaison pour %0:s:%1:s est invalide : %2:s";
inline constexpr StringView RS_LiaisonNonTrouvee_D =
    u"Aucune liaison avec un certificat n'a été définie pour le port %d.";
inline constexpr StringView RS_DaclVide = u"Aucun droit";
inline constexpr StringView RS_DaclNulle = u"Droits illimités";
inline constexpr StringView RS_AccepteRead_S = u"%s peut lire";
inline constexpr StringView RS_RefuseRead_S = u"%s ne peut pas lire";
inline constexpr StringView RS_AccepteWrite_S = u"%s peut déléguer";
inline constexpr StringView RS_RefuseWrite_S = u"%s ne peut pas déléguer";
inline constexpr StringView RS_AccepteExecute_S = u"%s peut écouter";
inline constexpr StringView RS_RefuseExecute_S = u"%s ne peut pas écouter";
inline constexpr StringView RS_AccepteAll_S = u"%s peut écouter et déléguer";
inline constexpr StringView RS_RefuseAll_S = u"%s ne peut ni écouter, ni déléguer";
inline constexpr StringView RS_Sddl_S = u"SDDL : %s";

struct TypeReservationUrl {
  String PrefixeUrl;  // as the store holds it, e.g. http://+:80/chemin/
  String Sddl;
  TypeUrlDecomposee PrefixeUrlDecompose;  // every field empty when the prefix does not split

  // With the prefix split.
  static TypeReservationUrl Create(StringView APrefixeUrl, StringView ASddl);
  static TypeReservationUrl DepuisEnregistrement(const TypeReservationUrlStockee& AEnregistrement);
  TypeReservationUrlStockee EnEnregistrement() const;
};

struct TypeLiaisonCertificat {
  // The address and port (an all-zero address: every address of its family).
  sockaddr_storage MasqueReseau{};
  String Hote;  // host name of a binding by name; empty for a binding by address
  TBytes EmpreinteCertificat;
  Guid AppId;
  String NomMagasin;  // empty: "MY"
  // Display texts, filled by MajChampsCalcules.
  String StrHote;
  String StrPortTcp;
  String ObjetCertificat;

  // The address is taken as its family defines it (16 bytes for IPv4, 28 for IPv6), the rest zero.
  static TypeLiaisonCertificat DepuisEnregistrement(const TypeLiaisonCertificatStockee& AEnregistrement);
  TypeLiaisonCertificatStockee EnEnregistrement() const;
  // The port, the host or address text, and the certificate's subject (or "Certificat introuvable"
  // and the hash) from the machine's certificate store.
  void MajChampsCalcules();
};

// The order of the reservations on screen: HTTPS first; then the host, "+" (every name) before the
// named hosts, which compare with the user's locale, before "*"; then the port, the path and the
// extra information.
struct TComparateurReservationsUrl {
  // -1, 0 or 1.
  int32_t Compare(const TypeReservationUrl& AGauche, const TypeReservationUrl& ADroite) const;
};

class TAdminConfigHttp {
public:
  // Probes the address families and whether this process may write the store. A store it may not
  // write sets FAccesRefuse; any other failure of the probe raises RS_EchecInitialisation_DS.
  TAdminConfigHttp();
  TAdminConfigHttp(const TAdminConfigHttp&) = delete;
  TAdminConfigHttp& operator=(const TAdminConfigHttp&) = delete;

  // Fails with RS_Doublon_S or RS_Conflit_SS when the prefix (with a final "/"), or the same one
  // with the other scheme, is reserved already; any other failure with
  // RS_EchecCreationReservation_SDS.
  void CreerReservation(const TypeReservationUrl& AReservation);
  void SupprimerReservation(const TypeReservationUrl& AReservation);
  // In the store's order.
  std::vector<TypeReservationUrl> ListerReservationsUrl();
  static void TrierListeReservationsUrl(std::vector<TypeReservationUrl>& AReservations);
  // The reservation of that prefix, put in AReservation; false when there is none or on failure.
  bool ChercherReservationParPrefixe(TypeReservationUrl& AReservation);
  bool PrefixeUrlDejaReserve(StringView APrefixe);

  // By host name when Hote is set, else by address.
  void CreerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison);
  void SupprimerLiaisonCertificat(const TypeLiaisonCertificat& ALiaison);
  // The bindings by host name (when supported), then those by address; display texts filled.
  std::vector<TypeLiaisonCertificat> ListerLiaisonsCertificats();
  // Every binding of the port must hold a certificate fit to serve TLS (VerifierCertificatServeur);
  // raises RS_LiaisonIncorrecte_SSS for the first that is not, RS_LiaisonNonTrouvee_D when the
  // port has none.
  void VerifierLiaisonsCertificatsAveclePort(uint16_t APortTcp);

  // The rights of an SDDL in French, one line per access entry ("Aucun droit", "Droits illimités"
  // for no and a null access list); an SDDL that cannot be explained gives an empty text. With
  // AInclureSddl, two line breaks and "SDDL : " with the SDDL follow. Never raises.
  static String SddlEnClair(StringView ASddl, bool AInclureSddl);
  static std::vector<String> DroitsEnClair(const std::vector<TypeReservationUrl>& AReservations, bool AInclureSddl);

  // Set by the constructor. There is no socket library to start: FWSAStartupOk is always true;
  // FHttpInitializeOk tells that the store may be written (the opposite of FAccesRefuse). Nothing
  // is held open between calls, so that ending the object cannot fail (RS_EchecFinalisation_DS is
  // kept with the other texts of the configuration service).
  bool FWSAStartupOk = false;
  bool FHttpInitializeOk = false;
  bool FSupporteSni = false;
  bool FIpV4Actif = false;
  bool FIpV6Actif = false;
  bool FAccesRefuse = false;
  bool FSansSupportHttpApi = false;
};

}  // namespace orv
