/*
 * Keeps URL reservations and certificate bindings in one JSON file and answers the calls that
 * check, add, remove, list and look up its records. Nothing stays in memory between calls: each
 * one loads the file and turns its text into records, which must pass the same Verifier... checks
 * as new ones. Changes run as a callback inside ModifierConfigHttp, which holds the lock from
 * loading to replacing. Lookups take no lock and count on the file being replaced whole. Prefixes
 * and addresses are compared in a normalised form, so that two spellings of one key still match.
 */
#include "platform/win/ConfigServeurHttp.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/rtl/Casse.h"
#include "platform/rtl/FluxRemplacement.h"
#include "platform/rtl/Json.h"
#include "platform/rtl/VerrouFichier.h"
#include "platform/win/Sddl.h"

namespace orv {

namespace {

constexpr const char* kNomFichierConfigHttp = "serveur-http.json";
constexpr const char* kNomVerrouConfigHttp = "serveur-http.verrou";
// Everyone may read the store but only its owner may write, as the lookups need no more than read
// access.
constexpr mode_t kModeDossierConfigHttp = 0755;
constexpr mode_t kModeFichierConfigHttp = 0644;
// Written into each file. Reading accepts numbers from 1 up to this one and answers ENOTSUP above
// it.
constexpr int kVersionConfigHttp = 1;

constexpr StringView kSchemaHttp = u"http://";
constexpr StringView kSchemaHttps = u"https://";

std::string DossierConfigHttp() {
  const char* v = std::getenv("ORV_CONFIG_SERVEUR_HTTP");
  // A variable that is set but empty counts as unset; otherwise the paths would begin at the root
  // folder.
  return v && *v ? std::string(v) : std::string("/etc/kerbel");
}

// --- Texts ---

// No control character, no lone surrogate; no blank unless ABlancs.
bool TexteConfigHttpValide(StringView ATexte, bool ABlancs) {
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    // Refuses C0 controls, DEL and the C1 range 0x80 to 0x9F.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c == u' ' && !ABlancs) return false;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= ATexte.size() || ATexte[i + 1] < 0xDC00 || ATexte[i + 1] > 0xDFFF) return false;
      // Steps over the low half of the pair. Without this, D83D DE00 would pass on its first unit
      // and then fail on DE00, taken for a lone low surrogate.
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

bool CommenceParSansCasseConfigHttp(StringView ATexte, StringView ADebut) {
  return ATexte.size() >= ADebut.size() && EgalSansCasse(ATexte.substr(0, ADebut.size()), ADebut);
}

// The prefix without its scheme; false when it is neither http:// nor https://.
bool SansSchema(StringView APrefixe, StringView& AReste) {
  if (CommenceParSansCasseConfigHttp(APrefixe, kSchemaHttp)) {
    AReste = APrefixe.substr(kSchemaHttp.size());
    return true;
  }
  if (CommenceParSansCasseConfigHttp(APrefixe, kSchemaHttps)) {
    AReste = APrefixe.substr(kSchemaHttps.size());
    return true;
  }
  return false;
}

bool AsciiConfigHttp(StringView ATexte, std::string& AAscii) {
  AAscii.clear();
  for (char16_t c : ATexte) {
    // Units above 0x7F are refused rather than cut down to a char, which would turn them into
    // other characters. AAscii may hold a partial text when the answer is false.
    if (c == 0 || c > 0x7F) return false;
    AAscii += static_cast<char>(c);
  }
  return true;
}

// One to five decimal digits, at most AMaximum.
bool LireNombreConfigHttp(StringView ATexte, uint32_t AMaximum, uint32_t& AValeur) {
  // Ten digits are enough for the largest maximum used here, 4294967295 for an IPv6 scope. They
  // also keep v, which has 64 bits, from overflowing before it is compared: 9999999999 is held
  // exactly and then refused. Leading zeros are accepted, so "0080" reads as 80.
  if (ATexte.empty() || ATexte.size() > 10) return false;
  uint64_t v = 0;
  for (char16_t c : ATexte) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + static_cast<uint32_t>(c - u'0');
  }
  if (v > AMaximum) return false;
  AValeur = static_cast<uint32_t>(v);
  return true;
}

// --- Addresses ---

sockaddr_in CommeIPv4(const sockaddr_storage& AAdresse) {
  sockaddr_in a;
  // Copies the bytes instead of reading the storage through a pointer to another type, which the
  // aliasing rules of C++ do not allow.
  std::memcpy(&a, &AAdresse, sizeof a);
  return a;
}

sockaddr_in6 CommeIPv6(const sockaddr_storage& AAdresse) {
  sockaddr_in6 a;
  std::memcpy(&a, &AAdresse, sizeof a);
  return a;
}

// The address as the store keeps it: only what its family defines, the rest zero.
sockaddr_storage AdresseNormalisee(const sockaddr_storage& AAdresse) {
  sockaddr_storage resultat{};
  if (AAdresse.ss_family == kFamilleIPv4) {
    sockaddr_in a = CommeIPv4(AAdresse);
    std::memset(a.sin_zero, 0, sizeof a.sin_zero);
    std::memcpy(&resultat, &a, sizeof a);
  } else if (AAdresse.ss_family == kFamilleIPv6) {
    sockaddr_in6 a = CommeIPv6(AAdresse);
    a.sin6_flowinfo = 0;
    std::memcpy(&resultat, &a, sizeof a);
  } else {
    // For another family only the family number survives. VerifierLiaisonCertificat refuses such
    // an address before it can be stored.
    resultat.ss_family = AAdresse.ss_family;
  }
  return resultat;
}

String AdresseConfigHttpEnTexte(const sockaddr_storage& AAdresse) {
  std::string texte;
  if (AAdresse.ss_family == kFamilleIPv4) {
    const sockaddr_in a = CommeIPv4(AAdresse);
    for (int i = 0; i < 4; ++i) texte += (i ? "." : "") + std::to_string(a.sin_addr[i]);
    // Ports are held in network byte order and written in host order; LireAdresseConfigHttp
    // converts them back.
    texte += ":" + std::to_string(ReseauVersHote16(a.sin_port));
  } else {
    // Whatever is not IPv4 is written as IPv6, so the caller must pass an address of one of the
    // two families.
    const sockaddr_in6 a = CommeIPv6(AAdresse);
    texte = "[" + OctetsIPv6VersTexte(a.sin6_addr);
    if (a.sin6_scope_id != 0) texte += "%" + std::to_string(a.sin6_scope_id);
    texte += "]:" + std::to_string(ReseauVersHote16(a.sin6_port));
  }
  return UTF8ToString(texte);
}

// Reverses AdresseConfigHttpEnTexte. "[fe80::1%2]:443" splits at its last colon into port 443 and
// "[fe80::1%2]"; the brackets go, then "%2" becomes scope 2 and "fe80::1" is parsed as the
// address. On failure AAdresse is left zeroed.
bool LireAdresseConfigHttp(StringView ATexte, sockaddr_storage& AAdresse) {
  AAdresse = sockaddr_storage{};
  // The last colon is the one before the port, since the colons of an IPv6 address come earlier,
  // inside the brackets.
  const size_t deuxPoints = ATexte.rfind(u':');
  if (deuxPoints == StringView::npos) return false;
  uint32_t port = 0;
  if (!LireNombreConfigHttp(ATexte.substr(deuxPoints + 1), 0xFFFF, port)) return false;
  StringView hote = ATexte.substr(0, deuxPoints);
  std::string ascii;
  if (!hote.empty() && hote.front() == u'[') {
    if (hote.size() < 2 || hote.back() != u']') return false;
    hote = hote.substr(1, hote.size() - 2);
    uint32_t zone = 0;
    if (const size_t pourcent = hote.find(u'%'); pourcent != StringView::npos) {
      // A written scope of 0 is refused because the text form leaves the scope out when it is 0,
      // which keeps one spelling for that case.
      if (!LireNombreConfigHttp(hote.substr(pourcent + 1), 0xFFFFFFFF, zone) || zone == 0) return false;
      hote = hote.substr(0, pourcent);
    }
    sockaddr_in6 a{};
    if (!AsciiConfigHttp(hote, ascii) || !TexteVersOctetsIPv6(ascii, a.sin6_addr)) return false;
    a.sin6_family = kFamilleIPv6;
    a.sin6_port = HoteVersReseau16(static_cast<uint16_t>(port));
    a.sin6_scope_id = zone;
    std::memcpy(&AAdresse, &a, sizeof a);
    return true;
  }
  sockaddr_in a{};
  if (!AsciiConfigHttp(hote, ascii) || !TexteVersOctetsIPv4(ascii, a.sin_addr)) return false;
  a.sin_family = kFamilleIPv4;
  a.sin_port = HoteVersReseau16(static_cast<uint16_t>(port));
  std::memcpy(&AAdresse, &a, sizeof a);
  return true;
}

bool MemeAdresse(const sockaddr_storage& AAdresse1, const sockaddr_storage& AAdresse2) {
  const sockaddr_storage a = AdresseNormalisee(AAdresse1);
  const sockaddr_storage b = AdresseNormalisee(AAdresse2);
  // A plain memcmp is valid only because both sides were normalised first; raw storages could
  // differ in bytes that mean nothing.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// --- Hashes ---

String OctetsConfigHttpEnHexa(const TBytes& AOctets) {
  static constexpr char16_t kChiffres[] = u"0123456789ABCDEF";
  String texte;
  for (uint8_t o : AOctets) {
    // High half first: the byte 0xA9 gives "A" and then "9".
    texte += kChiffres[o >> 4];
    texte += kChiffres[o & 0xF];
  }
  return texte;
}

int ValeurChiffreHexa(char16_t AC) {
  if (AC >= u'0' && AC <= u'9') return AC - u'0';
  if (AC >= u'A' && AC <= u'F') return AC - u'A' + 10;
  if (AC >= u'a' && AC <= u'f') return AC - u'a' + 10;
  return -1;
}

bool LireHexaConfigHttp(StringView ATexte, TBytes& AOctets) {
  // The even length makes ATexte[i + 1] valid in the loop, and two digits per byte give the upper
  // limit. An empty text passes here with no bytes; VerifierLiaisonCertificat is what refuses an
  // empty hash.
  if (ATexte.size() % 2 != 0 || ATexte.size() > 2 * kTailleMaxEmpreinteLiaison) return false;
  AOctets.clear();
  for (size_t i = 0; i < ATexte.size(); i += 2) {
    const int fort = ValeurChiffreHexa(ATexte[i]);
    const int faible = ValeurChiffreHexa(ATexte[i + 1]);
    // ValeurChiffreHexa answers -1 for a character that is no digit, so both halves are tested
    // before they are combined. For "a9" they are 10 and 9, giving 10 * 16 + 9 = 169.
    if (fort < 0 || faible < 0) return false;
    AOctets.push_back(static_cast<uint8_t>(fort << 4 | faible));
  }
  return true;
}

// --- File form ---

using TValeurJson = TJSONValue;

bool LireChaineJson(const TValeurJson& AValeur, String& ATexte) {
  if (!AValeur.is_string()) return false;
  ATexte = UTF8ToString(AValeur.get_ref<const std::string&>());
  return true;
}

bool LireReservationJson(const TValeurJson& AValeur, TypeReservationUrlStockee& AReservation) {
  // Exactly two members, both of which are then looked up by name, so an unknown member makes the
  // record invalid instead of being dropped at the next rewrite.
  if (!AValeur.is_object() || AValeur.size() != 2) return false;
  const auto prefixe = AValeur.find("Prefixe");
  const auto sddl = AValeur.find("Sddl");
  if (prefixe == AValeur.end() || sddl == AValeur.end()) return false;
  return LireChaineJson(*prefixe, AReservation.PrefixeUrl) && LireChaineJson(*sddl, AReservation.Sddl) &&
         VerifierReservationUrl(AReservation) == 0;
}

bool LireLiaisonJson(const TValeurJson& AValeur, TypeLiaisonCertificatStockee& ALiaison) {
  if (!AValeur.is_object()) return false;
  // Counts the members recognised, optional ones included, to compare with the object's size at
  // the end. Three known members and an unknown one give 3 against 4, and the record is refused.
  size_t lus = 0;
  String texte;
  const auto adresse = AValeur.find("Adresse");
  if (adresse == AValeur.end() || !LireChaineJson(*adresse, texte) || !LireAdresseConfigHttp(texte, ALiaison.Adresse))
    return false;
  ++lus;
  if (const auto hote = AValeur.find("Hote"); hote != AValeur.end()) {
    // An empty host is refused because a binding by address is written without the member at all.
    if (!LireChaineJson(*hote, ALiaison.Hote) || ALiaison.Hote.empty()) return false;
    ++lus;
  }
  const auto empreinte = AValeur.find("Empreinte");
  if (empreinte == AValeur.end() || !LireChaineJson(*empreinte, texte) ||
      !LireHexaConfigHttp(texte, ALiaison.EmpreinteCertificat))
    return false;
  ++lus;
  const auto appId = AValeur.find("AppId");
  if (appId == AValeur.end() || !LireChaineJson(*appId, texte) || !Guid::TryParse(texte, ALiaison.AppId)) return false;
  ++lus;
  if (const auto magasin = AValeur.find("Magasin"); magasin != AValeur.end()) {
    if (!LireChaineJson(*magasin, ALiaison.NomMagasin)) return false;
    ++lus;
  }
  return lus == AValeur.size() && VerifierLiaisonCertificat(ALiaison) == 0;
}

// Fills AConfig as it goes and leaves it partly filled on an error; LireConfigServeurHttp empties
// it in that case.
int LireConfigJson(const TValeurJson& ADocument, TypeConfigServeurHttp& AConfig) {
  if (!ADocument.is_object()) return EBADMSG;
  const auto version = ADocument.find("KerbelServeurHttp");
  if (version == ADocument.end() || !version->is_number_integer()) return EBADMSG;
  const int64_t numero = version->get<int64_t>();
  // Tested before the other members are looked at, so that a file of a later version answers
  // ENOTSUP even if its layout differs, and not EBADMSG as a damaged one would.
  if (numero > kVersionConfigHttp) return ENOTSUP;
  if (numero < 1) return EBADMSG;
  const auto reservations = ADocument.find("ReservationsUrl");
  const auto liaisons = ADocument.find("LiaisonsCertificats");
  if (reservations == ADocument.end() || liaisons == ADocument.end() || ADocument.size() != 3) return EBADMSG;
  if (!reservations->is_array() || !liaisons->is_array()) return EBADMSG;
  // Also bounds the work below, where each record is compared with those before it: 4096 records
  // make at most 8,386,560 comparisons per list.
  if (reservations->size() > kNombreMaxEnregistrementsConfigHttp ||
      liaisons->size() > kNombreMaxEnregistrementsConfigHttp)
    return EBADMSG;
  for (const TValeurJson& valeur : *reservations) {
    TypeReservationUrlStockee r;
    if (!LireReservationJson(valeur, r)) return EBADMSG;
    // Applies the rule of AjouterReservationUrl to a file edited by hand: two prefixes that differ
    // only in scheme, case or final "/" make the whole file invalid.
    for (const TypeReservationUrlStockee& autre : AConfig.Reservations)
      if (PrefixesUrlEnConflit(autre.PrefixeUrl, r.PrefixeUrl)) return EBADMSG;
    // A hand-written prefix may lack its final "/". It is added here, so that callers receive the
    // stored form.
    r.PrefixeUrl = PrefixeUrlNormalise(r.PrefixeUrl);
    AConfig.Reservations.push_back(std::move(r));
  }
  for (const TValeurJson& valeur : *liaisons) {
    TypeLiaisonCertificatStockee l;
    if (!LireLiaisonJson(valeur, l)) return EBADMSG;
    for (const TypeLiaisonCertificatStockee& autre : AConfig.Liaisons)
      if (MemeCleLiaison(autre, l)) return EBADMSG;
    AConfig.Liaisons.push_back(std::move(l));
  }
  return 0;
}

// --- The file ---

// Reads the whole file; ENOENT when absent. The size is checked before anything is allocated.
int LireFichierConfigHttp(const std::string& AChemin, std::string& AContenu) {
  const int fd = ::open(AChemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int code = 0;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    // The error is kept in code before close runs, as close may change errno.
    code = errno;
  } else if (!S_ISREG(st.st_mode)) {
    code = EBADMSG;
  } else if (static_cast<uint64_t>(st.st_size) > kTailleMaxFichierConfigHttp) {
    // The size is compared as unsigned 64 bits before being narrowed to size_t, so a huge value
    // cannot wrap into a small one.
    code = EFBIG;
  } else {
    AContenu.resize(static_cast<size_t>(st.st_size));
    size_t lu = 0;
    while (lu < AContenu.size()) {
      const ssize_t n = ::read(fd, AContenu.data() + lu, AContenu.size() - lu);
      // A signal that interrupts the read is no error; the same range is asked for again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        code = errno;
        break;
      }
      // The file became shorter after fstat. The loop stops, and the resize below drops the bytes
      // that were never read.
      if (n == 0) break;
      lu += static_cast<size_t>(n);
    }
    AContenu.resize(lu);
  }
  ::close(fd);
  return code;
}

int ChargerConfigHttp(TypeConfigServeurHttp& AConfig) {
  std::string contenu;
  const int code = LireFichierConfigHttp(FichierConfigServeurHttp(), contenu);
  // A missing file is an empty configuration, not an error. It follows that an ENOENT coming out
  // of the lookups means that no record matched, never that the store does not exist yet.
  if (code == ENOENT) {
    AConfig = TypeConfigServeurHttp();
    return 0;
  }
  if (code != 0) return code;
  return LireConfigServeurHttp(contenu, AConfig);
}

// Applies a change to the configuration as it is on disk now, under the lock; the file is
// rewritten only when the change answers 0 and says it changed something.
int ModifierConfigHttp(const std::function<int(TypeConfigServeurHttp&, bool&)>& AChanger) {
  const std::string dossier = DossierConfigHttp();
  // The folder must exist before the lock file can be created in it.
  if (int code = CreerDossiersAvecMode(dossier, kModeDossierConfigHttp)) return code;
  // Held until the function returns, so loading, changing and replacing form one step. If the load
  // came before the lock, two processes could start from the same content and the second would
  // erase the first one's change.
  TVerrouExclusifStore verrou(dossier + "/" + kNomVerrouConfigHttp, kModeFichierConfigHttp);
  if (verrou.Code() != 0) return verrou.Code();
  const String fichier = UTF8ToString(FichierConfigServeurHttp());
  // Done under the lock, when no other change made through this function can be in progress, so a
  // temporary file still being written by one is not removed.
  TFluxRemplacementFichier::SupprimerTemporairesAbandonnes(fichier);
  TypeConfigServeurHttp config;
  if (int code = ChargerConfigHttp(config)) return code;
  bool modifiee = false;
  // Any answer other than 0 leaves the file as it is and goes back to the caller unchanged, for
  // example kConfigHttpExisteDeja from an addition.
  if (int code = AChanger(config, modifiee)) return code;
  if (!modifiee) return 0;
  const std::string texte = ConfigServeurHttpEnTexte(config);
  // Checked before replacing because LireFichierConfigHttp refuses a larger file: once written, it
  // would make every later call fail, removals included.
  if (texte.size() > kTailleMaxFichierConfigHttp) return EFBIG;
  return TFluxRemplacementFichier::Remplacer(fichier, texte, kModeFichierConfigHttp);
}

}  // namespace

// --- Prefixes and keys ---

String PrefixeUrlNormalise(StringView APrefixeUrl) {
  String prefixe(APrefixeUrl);
  // Adding the slash only when it is absent makes a second call harmless. An empty prefix becomes
  // "/".
  if (prefixe.empty() || prefixe.back() != u'/') prefixe += u'/';
  return prefixe;
}

bool PrefixesUrlEgaux(StringView APrefixe1, StringView APrefixe2) {
  return EgalSansCasse(PrefixeUrlNormalise(APrefixe1), PrefixeUrlNormalise(APrefixe2));
}

bool PrefixesUrlEnConflit(StringView APrefixe1, StringView APrefixe2) {
  StringView reste1, reste2;
  if (!SansSchema(APrefixe1, reste1) || !SansSchema(APrefixe2, reste2)) return PrefixesUrlEgaux(APrefixe1, APrefixe2);
  return PrefixesUrlEgaux(reste1, reste2);
}

bool MemeCleLiaison(const TypeLiaisonCertificatStockee& ALiaison1, const TypeLiaisonCertificatStockee& ALiaison2) {
  // Two bindings by address both have an empty host, so their address and port decide. A binding
  // by host and one by address never share a key, even on the same address and port.
  return EgalSansCasse(ALiaison1.Hote, ALiaison2.Hote) && MemeAdresse(ALiaison1.Adresse, ALiaison2.Adresse);
}

int VerifierReservationUrl(const TypeReservationUrlStockee& AReservation) {
  // All checks apply to the normalised form, so the added "/" counts towards the length: 2048
  // characters without a final slash make 2049 and are refused. The views taken below point into
  // this local string.
  const String prefixe = PrefixeUrlNormalise(AReservation.PrefixeUrl);
  if (prefixe.size() > kLongueurMaxPrefixeUrl || !TexteConfigHttpValide(prefixe, false)) return EINVAL;
  if (prefixe.find_first_of(u"?#\\") != String::npos) return EINVAL;
  StringView reste;
  if (!SansSchema(prefixe, reste)) return EINVAL;
  const StringView autorite = reste.substr(0, reste.find(u'/'));
  size_t deuxPoints;
  if (!autorite.empty() && autorite.front() == u'[') {
    const size_t fermant = autorite.find(u']');
    std::string ascii;
    uint8_t octets[16];
    if (fermant == StringView::npos || !AsciiConfigHttp(autorite.substr(1, fermant - 1), ascii) ||
        !TexteVersOctetsIPv6(ascii, octets))
      return EINVAL;
    deuxPoints = fermant + 1;
    if (deuxPoints >= autorite.size() || autorite[deuxPoints] != u':') return EINVAL;
  } else {
    deuxPoints = autorite.rfind(u':');
    if (deuxPoints == StringView::npos || deuxPoints == 0) return EINVAL;
    // A colon left in the host would mean an IPv6 address without brackets, where the port cannot
    // be told apart from the last group. "@" shuts out user names.
    if (autorite.substr(0, deuxPoints).find_first_of(u"@[]:") != StringView::npos) return EINVAL;
  }
  uint32_t port = 0;
  // Port 0 is refused here, and a missing port fails as an empty number.
  if (!LireNombreConfigHttp(autorite.substr(deuxPoints + 1), 0xFFFF, port) || port == 0) return EINVAL;
  if (AReservation.Sddl.size() > kLongueurMaxSddlReservation) return EINVAL;
  TypeDescripteurSecurite descripteur;
  // The descriptor is parsed only to learn whether the text is valid; the store keeps the text
  // itself.
  if (LireSddl(AReservation.Sddl, descripteur) != 0) return EINVAL;
  return 0;
}

int VerifierLiaisonCertificat(const TypeLiaisonCertificatStockee& ALiaison) {
  if (ALiaison.Adresse.ss_family != kFamilleIPv4 && ALiaison.Adresse.ss_family != kFamilleIPv6) return EINVAL;
  // An empty host passes, as it marks a binding by address. The refused characters keep a port, a
  // path or a bracketed address out of the name; the address has its own field.
  if (ALiaison.Hote.size() > kLongueurMaxHoteLiaison || !TexteConfigHttpValide(ALiaison.Hote, false) ||
      ALiaison.Hote.find_first_of(u"/:[]") != String::npos)
    return EINVAL;
  if (ALiaison.EmpreinteCertificat.empty() || ALiaison.EmpreinteCertificat.size() > kTailleMaxEmpreinteLiaison)
    return EINVAL;
  // Unlike the host, the store name may contain spaces.
  if (ALiaison.NomMagasin.size() > kLongueurMaxNomMagasin || !TexteConfigHttpValide(ALiaison.NomMagasin, true))
    return EINVAL;
  return 0;
}

// --- File form ---

std::string ConfigServeurHttpEnTexte(const TypeConfigServeurHttp& AConfig) {
  TValeurJson document = TValeurJson::object();
  document["KerbelServeurHttp"] = kVersionConfigHttp;
  TValeurJson reservations = TValeurJson::array();
  for (const TypeReservationUrlStockee& r : AConfig.Reservations) {
    TValeurJson valeur = TValeurJson::object();
    valeur["Prefixe"] = UTF8Encode(PrefixeUrlNormalise(r.PrefixeUrl));
    valeur["Sddl"] = UTF8Encode(r.Sddl);
    reservations.push_back(std::move(valeur));
  }
  document["ReservationsUrl"] = std::move(reservations);
  TValeurJson liaisons = TValeurJson::array();
  for (const TypeLiaisonCertificatStockee& l : AConfig.Liaisons) {
    TValeurJson valeur = TValeurJson::object();
    valeur["Adresse"] = UTF8Encode(AdresseConfigHttpEnTexte(l.Adresse));
    // Left out when empty: LireLiaisonJson takes the absence as a binding by address and refuses
    // an empty text.
    if (!l.Hote.empty()) valeur["Hote"] = UTF8Encode(l.Hote);
    valeur["Empreinte"] = UTF8Encode(OctetsConfigHttpEnHexa(l.EmpreinteCertificat));
    valeur["AppId"] = UTF8Encode(l.AppId.ToString());
    if (!l.NomMagasin.empty()) valeur["Magasin"] = UTF8Encode(l.NomMagasin);
    liaisons.push_back(std::move(valeur));
  }
  document["LiaisonsCertificats"] = std::move(liaisons);
  // Indented by two spaces so that it can be edited by hand. The replace handler puts U+FFFD in
  // place of invalid UTF-8, where the default one would throw.
  return document.dump(2, ' ', false, TValeurJson::error_handler_t::replace) + "\n";
}

int LireConfigServeurHttp(std::string_view ATexte, TypeConfigServeurHttp& AConfig) {
  AConfig = TypeConfigServeurHttp();
  // A blank file is accepted as an empty configuration, although it is not valid JSON.
  if (ATexte.find_first_not_of(" \t\r\n") == std::string_view::npos) return 0;
  if (ATexte.size() > kTailleMaxFichierConfigHttp) return EBADMSG;
  const std::unique_ptr<TValeurJson> document = ParserJSON(ATexte);
  if (!document) return EBADMSG;
  const int code = LireConfigJson(*document, AConfig);
  // Drops the records read before the faulty one, so that a caller never works with half a
  // configuration.
  if (code != 0) AConfig = TypeConfigServeurHttp();
  return code;
}

std::string FichierConfigServeurHttp() { return DossierConfigHttp() + "/" + kNomFichierConfigHttp; }

// Answers from the permissions at the time of the call and creates nothing; a later change can
// still fail and must have its own code checked.
int VerifierEcritureConfigServeurHttp() {
  const std::string fichier = FichierConfigServeurHttp();
  if (::access(fichier.c_str(), F_OK) == 0) return ::access(fichier.c_str(), W_OK) == 0 ? 0 : errno;
  // The file does not exist yet: the folder that will hold it, or the first one above that exists.
  std::string dossier = DossierConfigHttp();
  // Climbs one level at a time: if "/etc/kerbel" is absent, "/etc" is tried. A first-level folder
  // such as "/x" shortens to an empty text, which the line after the loop turns into "/".
  while (!dossier.empty() && ::access(dossier.c_str(), F_OK) != 0) {
    const size_t barre = dossier.find_last_of('/');
    dossier = barre == std::string::npos ? std::string() : dossier.substr(0, barre);
  }
  if (dossier.empty()) dossier = "/";
  return ::access(dossier.c_str(), W_OK) == 0 ? 0 : errno;
}

// --- Reservations ---

int AjouterReservationUrl(const TypeReservationUrlStockee& AReservation) {
  // Checked before ModifierConfigHttp runs, so an invalid record creates neither folder nor lock
  // file.
  if (int code = VerifierReservationUrl(AReservation)) return code;
  return ModifierConfigHttp([&](TypeConfigServeurHttp& AConfig, bool& AModifiee) {
    // The test runs on the list just loaded under the lock, so a reservation another process added
    // a moment ago is seen. A conflict over the scheme alone is enough to refuse.
    for (const TypeReservationUrlStockee& r : AConfig.Reservations)
      if (PrefixesUrlEnConflit(r.PrefixeUrl, AReservation.PrefixeUrl)) return kConfigHttpExisteDeja;
    AConfig.Reservations.push_back({PrefixeUrlNormalise(AReservation.PrefixeUrl), AReservation.Sddl});
    AModifiee = true;
    return 0;
  });
}

int SupprimerReservationUrl(StringView APrefixeUrl) {
  return ModifierConfigHttp([&](TypeConfigServeurHttp& AConfig, bool& AModifiee) {
    auto& liste = AConfig.Reservations;
    for (auto i = liste.begin(); i != liste.end(); ++i)
      if (PrefixesUrlEgaux(i->PrefixeUrl, APrefixeUrl)) {
        // Erasing invalidates the iterator, so the function returns at once. One match is enough,
        // since reading refuses a file with equal prefixes.
        liste.erase(i);
        AModifiee = true;
        return 0;
      }
    return kConfigHttpFinEnumeration;
  });
}

// Each call reloads the file, so an index holds only while the store is unchanged: after record 0
// is removed, the former record 1 answers to 0. AReservation is written only when the answer is 0.
int LireReservationUrl(uint32_t AIndex, TypeReservationUrlStockee& AReservation) {
  TypeConfigServeurHttp config;
  if (int code = ChargerConfigHttp(config)) return code;
  if (AIndex >= config.Reservations.size()) return kConfigHttpFinEnumeration;
  AReservation = config.Reservations[AIndex];
  return 0;
}

int ChercherReservationUrl(StringView APrefixeUrl, TypeReservationUrlStockee& AReservation) {
  TypeConfigServeurHttp config;
  if (int code = ChargerConfigHttp(config)) return code;
  for (const TypeReservationUrlStockee& r : config.Reservations)
    if (PrefixesUrlEgaux(r.PrefixeUrl, APrefixeUrl)) {
      AReservation = r;
      return 0;
    }
  return kConfigHttpFinEnumeration;
}

// --- Bindings ---

int AjouterLiaisonCertificat(const TypeLiaisonCertificatStockee& ALiaison) {
  if (int code = VerifierLiaisonCertificat(ALiaison)) return code;
  return ModifierConfigHttp([&](TypeConfigServeurHttp& AConfig, bool& AModifiee) {
    for (const TypeLiaisonCertificatStockee& l : AConfig.Liaisons)
      if (MemeCleLiaison(l, ALiaison)) return kConfigHttpExisteDeja;
    TypeLiaisonCertificatStockee copie = ALiaison;
    // Stores the address without flow label or filler, the same content that reading the file back
    // would give.
    copie.Adresse = AdresseNormalisee(ALiaison.Adresse);
    AConfig.Liaisons.push_back(std::move(copie));
    AModifiee = true;
    return 0;
  });
}

// Only the host and address of ACle are used; its hash, identifier and store name may be left
// empty.
int SupprimerLiaisonCertificat(const TypeLiaisonCertificatStockee& ACle) {
  return ModifierConfigHttp([&](TypeConfigServeurHttp& AConfig, bool& AModifiee) {
    auto& liste = AConfig.Liaisons;
    for (auto i = liste.begin(); i != liste.end(); ++i)
      if (MemeCleLiaison(*i, ACle)) {
        liste.erase(i);
        AModifiee = true;
        return 0;
      }
    return kConfigHttpFinEnumeration;
  });
}

int LireLiaisonCertificat(bool AParHote, uint32_t AIndex, TypeLiaisonCertificatStockee& ALiaison) {
  TypeConfigServeurHttp config;
  if (int code = ChargerConfigHttp(config)) return code;
  uint32_t rang = 0;
  for (const TypeLiaisonCertificatStockee& l : config.Liaisons) {
    // Skips the other kind: with AParHote true, the bindings whose host is empty.
    if (l.Hote.empty() == AParHote) continue;
    // The rank advances only on bindings of the wanted kind. For the list address A, host H,
    // address B, index 1 with AParHote false gives B: A takes rank 0, H is skipped and B has rank
    // 1.
    if (rang++ == AIndex) {
      ALiaison = l;
      return 0;
    }
  }
  return kConfigHttpFinEnumeration;
}

}  // namespace orv
