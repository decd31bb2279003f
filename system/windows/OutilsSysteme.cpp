/*
 * Gathers independent helpers: machine settings read from the registry, questions about the user
 * and session, a byte search and URL escaping. The system queries turn a nonzero code into an
 * exception, so a returned value comes from a call that succeeded. EchapperValeurFormulaire builds
 * on EchapperUrl and then rewrites its result.
 */
#include "system/windows/OutilsSysteme.h"

#include <cerrno>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Locales.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/Systeme.h"
#include "system/windows/ErreursWindows.h"

namespace orv {

namespace {

String GroupeAdministrateurs() { return ReglageSysteme(kValeurGroupeAdministrateurs, kGroupeAdministrateursParDefaut); }

bool EstNonReserve(char AC) {
  return (AC >= 'A' && AC <= 'Z') || (AC >= 'a' && AC <= 'z') || (AC >= '0' && AC <= '9') || AC == '-' || AC == '.' ||
         AC == '_' || AC == '~';
}

}  // namespace

String ReglageSysteme(StringView ANom, StringView AParDefaut) {
  return LireTexteRegistre(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, ANom, AParDefaut);
}

bool UtilisateurEstAdministrateur() {
  bool membre = false;
  // The group name is read from the setting at each call, so a changed setting counts at the next
  // question.
  if (int code = EstRootOuMembreDuGroupe(UTF8Encode(GroupeAdministrateurs()), membre))
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"getgroups");
  return membre;
}

uint64_t TMemory::ProcessMemory() {
  return MemoirePriveeProcessus();
}

String NomUtilisateurCourant(int AFormatNom) { return NomUtilisateurSysteme(AFormatNom == NameDisplay); }

uint32_t IdentifiantSessionCourante() {
  uint32_t session = 0;
  if (int code = LireSessionProcessus(session))
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"ProcessIdToSessionId");
  return session;
}

String LCIDVersNomLocale(uint32_t ALcid) {
  String nom = NomLocaleDepuisLcid(ALcid);
  // An empty name is how an unknown identifier shows itself; it is raised as EINVAL because there
  // is no system code to pass on.
  if (nom.empty())
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, EINVAL, u"LCIDToLocaleName");
  if (nom.size() > 85) nom.resize(85);
  return nom;
}

// Null gives false, so a caller can tell a text that is present but empty from one that is absent.
bool EstChaineVideNonNulle(const char16_t* ATexte) { return ATexte && *ATexte == u'\0'; }

int PositionOctets(const uint8_t* AMotif, int ALongueurMotif, const uint8_t* ATampon, int ALongueurTampon) {
  // Refusing negative lengths here keeps the later cast to size_t from turning them into huge
  // ones.
  if (ALongueurMotif < 0 || ALongueurTampon < ALongueurMotif) return -1;
  // An empty pattern is found at 0, even in an empty buffer.
  if (ALongueurMotif == 0) return 0;
  for (int i = 0; i + ALongueurMotif <= ALongueurTampon; ++i)
    if (std::memcmp(ATampon + i, AMotif, static_cast<size_t>(ALongueurMotif)) == 0) return i;
  return -1;
}

String EchapperUrl(StringView ATexte, uint32_t ADrapeaux) {
  static const char kHex[] = "0123456789ABCDEF";
  const std::string octets = UTF8Encode(ATexte);
  const bool composant = ADrapeaux & URL_ESCAPE_ASCII_URI_COMPONENT;
  const bool segment = ADrapeaux & URL_ESCAPE_SEGMENT_ONLY;
  std::string out;
  // Once set by the first "?" or "#", this stays set to the end: "a b?c d" gives "a%20b?c d".
  bool horsChemin = false;
  for (char c : octets) {
    const unsigned char u = static_cast<unsigned char>(c);
    bool echapper;
    if (composant) {
      echapper = !EstNonReserve(c);
    } else if (horsChemin) {
      echapper = false;
    } else if ((c == '?' || c == '#') && !segment) {
      horsChemin = true;
      echapper = false;
    } else {
      // The range tests come first, so a zero byte never reaches strchr, which would match it with
      // the end of its list.
      echapper = u < 0x20 || u >= 0x7F || std::strchr(" \"<>[\\]^`{|}", c) != nullptr ||
                 (c == '%' && (ADrapeaux & URL_ESCAPE_PERCENT)) || (segment && (c == '/' || c == '?' || c == '#'));
    }
    if (echapper) {
      out += '%';
      // The byte is written as two hexadecimal digits, high half first: "é" is the bytes C3 A9 and
      // gives "%C3%A9".
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  return UTF8ToString(out);
}

String EchapperValeurFormulaire(StringView ATexte) {
  String s = EchapperUrl(ATexte, URL_ESCAPE_SEGMENT_ONLY | URL_ESCAPE_ASCII_URI_COMPONENT);
  String out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A "%20" here can only come from a space, since a typed "%" is already "%25" and a typed "+"
    // is "%2B". Thus "a b+c" gives "a+b%2Bc".
    if (s.compare(i, 3, u"%20") == 0) {
      out += u'+';
      // The loop's own step passes the third character.
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace orv
