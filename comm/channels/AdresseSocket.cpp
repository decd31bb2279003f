/*
 * Converts socket addresses between text and the system's binary layout, and gives typed access to
 * the IPv4 and IPv6 records held in the generic sockaddr_storage. Incoming text is first split
 * into address, port and zone, then the bare address goes to the byte-level converters and the
 * filled record is copied into the storage. On the way out, the family field decides which record
 * is copied back and formatted. Records move in and out by memcpy, so callers work on copies, and
 * a changed record has to be written back. Ports stay in network order inside the records and are
 * in host order when passed as plain numbers.
 */
#include "comm/channels/AdresseSocket.h"

#include <cerrno>
#include <cstring>

#include "comm/channels/AdressesIp.h"
#include "comm/channels/Chaines_Reseau.h"
#include "comm/channels/InitialisationWinsock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"

namespace orv {

namespace {

bool EstChiffre(char16_t AC) { return AC >= u'0' && AC <= u'9'; }

// Decimal digits only, the value at most AMaximum.
bool LireDecimal(StringView ATexte, uint32_t AMaximum, uint32_t& AValeur) {
  // An empty text is refused rather than read as 0, so a "%" with no zone or a "]:" with no port
  // fails.
  if (ATexte.empty()) return false;
  uint64_t valeur = 0;
  for (char16_t c : ATexte) {
    if (!EstChiffre(c)) return false;
    valeur = valeur * 10 + static_cast<uint32_t>(c - u'0');
    // Checking after each digit keeps the value within 32 bits before the next multiplication, so
    // a long run of digits cannot overflow the 64-bit accumulator. With a maximum of 65535,
    // "70000" fails on its last digit.
    if (valeur > AMaximum) return false;
  }
  AValeur = static_cast<uint32_t>(valeur);
  return true;
}

// The address as the system's ASCII text, false for any other character.
bool Ascii(StringView ATexte, std::string& AAscii) {
  AAscii.clear();
  for (char16_t c : ATexte) {
    // A zero character is refused too, since a reader of C strings would take it as the end and
    // ignore what follows.
    if (c == 0 || c > 0x7F) return false;
    AAscii += static_cast<char>(c);
  }
  return true;
}

bool LireSocketIPv4(StringView ATexte, sockaddr_in& AAdresse) {
  const String texte = NormaliserTexteIPv4(ATexte);
  const StringView vue = texte;
  const size_t deuxPoints = vue.find(u':');
  uint32_t port = 0;
  if (deuxPoints != StringView::npos && !LireDecimal(vue.substr(deuxPoints + 1), 0xFFFF, port)) return false;
  std::string ascii;
  // Without a colon deuxPoints is npos, and substr then takes the whole text.
  if (!Ascii(vue.substr(0, deuxPoints), ascii) || !TexteVersOctetsIPv4(ascii, AAdresse.sin_addr)) return false;
  AAdresse.sin_family = kFamilleIPv4;
  AAdresse.sin_port = HoteVersReseau16(static_cast<uint16_t>(port));
  return true;
}

// "address", "address%zone", each alone or in brackets followed or not by ":port".
bool LireSocketIPv6(StringView ATexte, sockaddr_in6& AAdresse) {
  StringView adresse = ATexte;
  uint32_t port = 0;
  // Only the bracketed form can carry a port: without brackets, the last part of "fe80::1:443" is
  // one more group of the address. "[fe80::1%4]:443" leaves "fe80::1%4" for the zone step below,
  // and anything after the bracket other than ":port" is refused.
  if (!adresse.empty() && adresse.front() == u'[') {
    const size_t fermante = adresse.find(u']');
    if (fermante == StringView::npos) return false;
    const StringView reste = adresse.substr(fermante + 1);
    if (!reste.empty() && (reste.front() != u':' || !LireDecimal(reste.substr(1), 0xFFFF, port))) return false;
    adresse = adresse.substr(1, fermante - 1);
  }
  uint32_t zone = 0;
  // The zone is an interface number, not a name: "%4" is accepted, "%eth0" fails. Zone 0 is also
  // the value when none is given.
  if (const size_t pourcent = adresse.find(u'%'); pourcent != StringView::npos) {
    if (!LireDecimal(adresse.substr(pourcent + 1), 0xFFFFFFFF, zone)) return false;
    adresse = adresse.substr(0, pourcent);
  }
  std::string ascii;
  if (!Ascii(adresse, ascii) || !TexteVersOctetsIPv6(ascii, AAdresse.sin6_addr)) return false;
  AAdresse.sin6_family = kFamilleIPv6;
  AAdresse.sin6_port = HoteVersReseau16(static_cast<uint16_t>(port));
  AAdresse.sin6_scope_id = zone;
  return true;
}

// The storage is zeroed before the smaller record is copied over its start, so the bytes beyond
// the record are 0.
template <class Enregistrement>
sockaddr_storage Stockage(const Enregistrement& AEnregistrement) {
  sockaddr_storage adresse{};
  std::memcpy(&adresse, &AEnregistrement, sizeof AEnregistrement);
  return adresse;
}

// Copies the start of the storage into a typed record instead of casting the pointer, which avoids
// reading one type through another. The family is not looked at, so the caller has to have chosen
// the right record.
template <class Enregistrement>
Enregistrement Enregistrement_(const sockaddr_storage& AAdresse) {
  Enregistrement e;
  std::memcpy(&e, &AAdresse, sizeof e);
  return e;
}

void VerifierFamille(const sockaddr_storage& AAdresse, uint16_t AFamille) {
  if (AAdresse.ss_family != AFamille) throw Exception(String(RS_AdresseInvalidePourProtocole));
}

// Being noreturn, it can end AdresseSocketVersTexte without a return value after it. The code
// fills the message twice, as a number and as the system's text for it.
[[noreturn]] void AdresseInvalide(StringView AMotif, int ACode) {
  throw Exception(Format(AMotif, {ACode, MessageErreurSysteme(ACode)}));
}

}  // namespace

String NormaliserTexteIPv4(StringView ATexte) {
  String texte;
  texte.reserve(ATexte.size() + 4);
  size_t i = 0;
  while (i < ATexte.size()) {
    // Any character that is not a digit counts as a separator here, the port's ":" included;
    // rejecting wrong ones is left to the readers that follow.
    if (!EstChiffre(ATexte[i])) {
      // A separator with nothing before it since the last one gets its 0.
      if (i == 0 || !EstChiffre(ATexte[i - 1])) texte += u'0';
      texte += ATexte[i++];
      continue;
    }
    size_t fin = i;
    while (fin < ATexte.size() && EstChiffre(ATexte[fin])) ++fin;
    // Stops one short of the end of the run, so that "000" keeps its last zero.
    size_t premier = i;
    while (premier + 1 < fin && ATexte[premier] == u'0') ++premier;
    texte.append(ATexte.substr(premier, fin - premier));
    i = fin;
  }
  if (!ATexte.empty() && !EstChiffre(ATexte.back())) texte += u'0';
  return texte;
}

bool TexteVersAdresseSocket(int AFamille, StringView ATexte, sockaddr_storage& AAdresse) {
  TSingletonInitialisationWinsock::Initialiser();
  // Cleared before any parsing, and filled only from a completely read local record, so a failure
  // halfway leaves no partial address behind.
  AAdresse = sockaddr_storage{};
  if (AFamille == kFamilleIPv4) {
    sockaddr_in ipv4{};
    if (!LireSocketIPv4(ATexte, ipv4)) return false;
    AAdresse = Stockage(ipv4);
    return true;
  }
  if (AFamille == kFamilleIPv6) {
    sockaddr_in6 ipv6{};
    if (!LireSocketIPv6(ATexte, ipv6)) return false;
    AAdresse = Stockage(ipv6);
    return true;
  }
  return false;
}

sockaddr_storage AdresseSocketDeTexte(int AFamille, StringView ATexte) {
  sockaddr_storage adresse;
  // A text that cannot be read is reported with EINVAL, a family other than the two known ones
  // with EAFNOSUPPORT.
  if (!TexteVersAdresseSocket(AFamille, ATexte, adresse))
    AdresseInvalide(RS_AdresseInvalideTexteVersAdresse,
                    AFamille == kFamilleIPv4 || AFamille == kFamilleIPv6 ? EINVAL : EAFNOSUPPORT);
  return adresse;
}

String AdresseSocketVersTexte(const sockaddr_storage& AAdresse) {
  TSingletonInitialisationWinsock::Initialiser();
  if (AAdresse.ss_family == kFamilleIPv4) {
    const auto ipv4 = Enregistrement_<sockaddr_in>(AAdresse);
    String texte = AdresseIpVersTexte(OctetsAdresseIPv4(AAdresse));
    const uint16_t port = ReseauVersHote16(ipv4.sin_port);
    return port == 0 ? texte : texte + u':' + IntToStr(port);
  }
  if (AAdresse.ss_family == kFamilleIPv6) {
    const auto ipv6 = Enregistrement_<sockaddr_in6>(AAdresse);
    String texte = UTF8ToString(OctetsIPv6VersTexte(ipv6.sin6_addr));
    // The zone is written before the closing bracket, where LireSocketIPv6 looks for it:
    // "[fe80::1%4]:443".
    if (ipv6.sin6_scope_id != 0) texte += u'%' + UIntToStr(ipv6.sin6_scope_id);
    const uint16_t port = ReseauVersHote16(ipv6.sin6_port);
    // Brackets appear only with a port, because ":443" straight after the address would read as
    // another group.
    return port == 0 ? texte : u'[' + texte + u"]:" + IntToStr(port);
  }
  AdresseInvalide(RS_AdresseInvalideAdresseVersTexte, EAFNOSUPPORT);
}

sockaddr_in AdresseSocketIPv4(const sockaddr_storage& AAdresse) {
  VerifierFamille(AAdresse, kFamilleIPv4);
  return Enregistrement_<sockaddr_in>(AAdresse);
}

sockaddr_in6 AdresseSocketIPv6(const sockaddr_storage& AAdresse) {
  VerifierFamille(AAdresse, kFamilleIPv6);
  return Enregistrement_<sockaddr_in6>(AAdresse);
}

uint16_t PortIPv4(const sockaddr_storage& AAdresse) { return ReseauVersHote16(AdresseSocketIPv4(AAdresse).sin_port); }

// Reads, changes and writes back the whole record, so the address bytes are kept. A storage of
// another family raises before anything is written.
void DefinirPortIPv4(sockaddr_storage& AAdresse, uint16_t APort) {
  auto ipv4 = AdresseSocketIPv4(AAdresse);
  ipv4.sin_port = HoteVersReseau16(APort);
  std::memcpy(&AAdresse, &ipv4, sizeof ipv4);
}

uint16_t PortIPv6(const sockaddr_storage& AAdresse) { return ReseauVersHote16(AdresseSocketIPv6(AAdresse).sin6_port); }

// Same read-change-write as for IPv4; the zone and the other fields of the record survive.
void DefinirPortIPv6(sockaddr_storage& AAdresse, uint16_t APort) {
  auto ipv6 = AdresseSocketIPv6(AAdresse);
  ipv6.sin6_port = HoteVersReseau16(APort);
  std::memcpy(&AAdresse, &ipv6, sizeof ipv6);
}

// On a storage of another family this returns whatever bytes lie at that place, so test ss_family
// first, as AdresseSocketVersTexte does.
TBytes OctetsAdresseIPv4(const sockaddr_storage& AAdresse) {
  const auto ipv4 = Enregistrement_<sockaddr_in>(AAdresse);
  return TBytes(ipv4.sin_addr, ipv4.sin_addr + 4);
}

TBytes OctetsAdresseIPv6(const sockaddr_storage& AAdresse) {
  const auto ipv6 = Enregistrement_<sockaddr_in6>(AAdresse);
  return TBytes(ipv6.sin6_addr, ipv6.sin6_addr + 16);
}

}  // namespace orv
