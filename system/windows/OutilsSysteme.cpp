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

bool EstNonReserve(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

String ReglageSysteme(StringView ANom, StringView AParDefaut) {
  return LireTexteRegistre(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, ANom, AParDefaut);
}

bool UtilisateurEstAdministrateur() {
  bool membre = false;
  if (int code = EstRootOuMembreDuGroupe(UTF8Encode(GroupeAdministrateurs()), membre))
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"getgroups");
  return membre;
}

uint64_t TMemory::ProcessMemory() {
  return MemoirePriveeProcessus();
}

String NomUtilisateurCourant(int formatNom) { return NomUtilisateurSysteme(formatNom == NameDisplay); }

uint32_t IdentifiantSessionCourante() {
  uint32_t session = 0;
  if (int code = LireSessionProcessus(session))
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"ProcessIdToSessionId");
  return session;
}

String LCIDVersNomLocale(uint32_t lcid) {
  String nom = NomLocaleDepuisLcid(lcid);
  if (nom.empty())
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, EINVAL, u"LCIDToLocaleName");
  if (nom.size() > 85) nom.resize(85);
  return nom;
}

bool EstChaineVideNonNulle(const char16_t* texte) { return texte && *texte == u'\0'; }

int PositionOctets(const uint8_t* motif, int longueurMotif, const uint8_t* tampon, int longueurTampon) {
  if (longueurMotif < 0 || longueurTampon < longueurMotif) return -1;
  if (longueurMotif == 0) return 0;
  for (int i = 0; i + longueurMotif <= longueurTampon; ++i)
    if (std::memcmp(tampon + i, motif, static_cast<size_t>(longueurMotif)) == 0) return i;
  return -1;
}

String EchapperUrl(StringView texte, uint32_t drapeaux) {
  static const char kHex[] = "0123456789ABCDEF";
  const std::string octets = UTF8Encode(texte);
  const bool composant = drapeaux & URL_ESCAPE_ASCII_URI_COMPONENT;
  const bool segment = drapeaux & URL_ESCAPE_SEGMENT_ONLY;
  std::string out;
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
      echapper = u < 0x20 || u >= 0x7F || std::strchr(" \"<>[\\]^`{|}", c) != nullptr ||
                 (c == '%' && (drapeaux & URL_ESCAPE_PERCENT)) ||
                 (segment && (c == '/' || c == '?' || c == '#'));
    }
    if (echapper) {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  return UTF8ToString(out);
}

String EchapperValeurFormulaire(StringView texte) {
  String s = EchapperUrl(texte, URL_ESCAPE_SEGMENT_ONLY | URL_ESCAPE_ASCII_URI_COMPONENT);
  String out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 3, u"%20") == 0) {
      out += u'+';
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace orv
