#include "platform/win/Sid.h"

#include <grp.h>
#include <pwd.h>

#include <cerrno>

namespace orv {

namespace {

struct TypeAliasSid {
  char16_t Alias[3];
  uint64_t Autorite;
  uint32_t SousAutorites[2];
  size_t NbSousAutorites;
};

constexpr TypeAliasSid kAlias[] = {
    {u"WD", 1, {0}, 1},       {u"NU", 5, {2}, 1},   {u"IU", 5, {4}, 1},
    {u"AU", 5, {11}, 1},      {u"SY", 5, {18}, 1},  {u"LS", 5, {19}, 1},
    {u"NS", 5, {20}, 1},      {u"BA", 5, {32, 544}, 2}, {u"BU", 5, {32, 545}, 2},
};

constexpr uint64_t kAutoriteUnix = 22;
constexpr uint32_t kGenreUtilisateurUnix = 1;
constexpr uint32_t kGenreGroupeUnix = 2;

TypeSid SidDeAlias(const TypeAliasSid& a) {
  return TypeSid{a.Autorite, std::vector<uint32_t>(a.SousAutorites, a.SousAutorites + a.NbSousAutorites)};
}

TypeSid SidParAlias(StringView alias) {
  for (const TypeAliasSid& a : kAlias)
    if (alias == a.Alias) return SidDeAlias(a);
  return {};
}

bool EstChiffre(char16_t c) { return c >= u'0' && c <= u'9'; }

int ValeurHexa(char16_t c) {
  if (EstChiffre(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A decimal number of at most AMax; no sign, no empty text.
bool LireDecimal(StringView texte, uint64_t max, uint64_t& valeur) {
  if (texte.empty()) return false;
  valeur = 0;
  for (char16_t c : texte) {
    if (!EstChiffre(c)) return false;
    valeur = valeur * 10 + static_cast<uint64_t>(c - u'0');
    if (valeur > max) return false;
  }
  return true;
}

bool LireAutorite(StringView texte, uint64_t& valeur) {
  if (texte.size() > 2 && texte[0] == u'0' && (texte[1] == u'x' || texte[1] == u'X')) {
    texte.remove_prefix(2);
    if (texte.size() > 12) return false;
    valeur = 0;
    for (char16_t c : texte) {
      int v = ValeurHexa(c);
      if (v < 0) return false;
      valeur = valeur << 4 | static_cast<uint64_t>(v);
    }
    return true;
  }
  return LireDecimal(texte, kAutoriteSidMax, valeur);
}

std::optional<uint32_t> IdUnix(const TypeSid& sid, uint32_t genre) {
  if (sid.Autorite != kAutoriteUnix || sid.SousAutorites.size() != 2 || sid.SousAutorites[0] != genre)
    return std::nullopt;
  return sid.SousAutorites[1];
}

}  // namespace

TypeSid SidMonde() { return SidParAlias(u"WD"); }
TypeSid SidReseau() { return SidParAlias(u"NU"); }
TypeSid SidInteractif() { return SidParAlias(u"IU"); }
TypeSid SidUtilisateursAuthentifies() { return SidParAlias(u"AU"); }
TypeSid SidSysteme() { return SidParAlias(u"SY"); }
TypeSid SidServiceLocal() { return SidParAlias(u"LS"); }
TypeSid SidServiceReseau() { return SidParAlias(u"NS"); }
TypeSid SidAdministrateurs() { return SidParAlias(u"BA"); }
TypeSid SidUtilisateurs() { return SidParAlias(u"BU"); }

bool LireSid(StringView ATexte, TypeSid& ASid) {
  for (const TypeAliasSid& a : kAlias)
    if (ATexte == a.Alias) {
      ASid = SidDeAlias(a);
      return true;
    }
  if (!ATexte.starts_with(u"S-1-")) return false;
  ATexte.remove_prefix(4);
  size_t fin = ATexte.find(u'-');
  TypeSid sid;
  if (!LireAutorite(ATexte.substr(0, fin), sid.Autorite)) return false;
  while (fin != StringView::npos) {
    ATexte.remove_prefix(fin + 1);
    fin = ATexte.find(u'-');
    uint64_t valeur = 0;
    if (sid.SousAutorites.size() == SID_MAX_SUB_AUTHORITIES ||
        !LireDecimal(ATexte.substr(0, fin), 0xFFFFFFFFu, valeur))
      return false;
    sid.SousAutorites.push_back(static_cast<uint32_t>(valeur));
  }
  ASid = std::move(sid);
  return true;
}

String SidEnTexte(const TypeSid& ASid) {
  for (const TypeAliasSid& a : kAlias)
    if (ASid == SidDeAlias(a)) return a.Alias;
  return SidEnTexteLitteral(ASid);
}

String SidEnTexteLitteral(const TypeSid& ASid) {
  std::string s = "S-1-";
  if (ASid.Autorite >> 32) {
    static const char kHexa[] = "0123456789ABCDEF";
    s += "0x";
    for (int decalage = 44; decalage >= 0; decalage -= 4) s += kHexa[(ASid.Autorite >> decalage) & 0xF];
  } else {
    s += std::to_string(ASid.Autorite);
  }
  for (uint32_t sous : ASid.SousAutorites) {
    s += '-';
    s += std::to_string(sous);
  }
  return AsciiVersString(s);
}

TypeSid SidUtilisateurLocal(uint32_t AUid) { return TypeSid{kAutoriteUnix, {kGenreUtilisateurUnix, AUid}}; }
TypeSid SidGroupeLocal(uint32_t AGid) { return TypeSid{kAutoriteUnix, {kGenreGroupeUnix, AGid}}; }
std::optional<uint32_t> UidDeSidLocal(const TypeSid& ASid) { return IdUnix(ASid, kGenreUtilisateurUnix); }
std::optional<uint32_t> GidDeSidLocal(const TypeSid& ASid) { return IdUnix(ASid, kGenreGroupeUnix); }

bool NomCompteLocal(const TypeSid& ASid, String& ANom) {
  std::vector<char> tampon(16384);
  if (std::optional<uint32_t> uid = UidDeSidLocal(ASid)) {
    passwd pw{};
    passwd* trouve = nullptr;
    if (getpwuid_r(*uid, &pw, tampon.data(), tampon.size(), &trouve) != 0 || !trouve) return false;
    ANom = UTF8ToString(pw.pw_name);
    return true;
  }
  if (std::optional<uint32_t> gid = GidDeSidLocal(ASid)) {
    group gr{};
    group* trouve = nullptr;
    if (getgrgid_r(*gid, &gr, tampon.data(), tampon.size(), &trouve) != 0 || !trouve) return false;
    ANom = UTF8ToString(gr.gr_name);
    return true;
  }
  return false;
}

int GidDeGroupe(const std::string& ANom, uint32_t& AGid) {
  std::vector<char> tampon(16384);
  group gr{};
  group* trouve = nullptr;
  if (int code = getgrnam_r(ANom.c_str(), &gr, tampon.data(), tampon.size(), &trouve)) return code;
  if (!trouve) return ENOENT;
  AGid = gr.gr_gid;
  return 0;
}

}  // namespace orv
