/*
 * Converts security identifiers between their text and TypeSid, and links this machine's uids and
 * gids to identifiers. One constant table, kAlias, serves both directions: it is searched first,
 * and only then is the literal "S-1-" form parsed or written. Local accounts share one authority,
 * under which the first sub-authority tells user from group and the second holds the number. The
 * account lookups use the reentrant system calls with a buffer of their own, so no changeable
 * state is kept between calls.
 */
#include "platform/win/Sid.h"

#include <grp.h>
#include <pwd.h>

#include <cerrno>

namespace orv {

namespace {

// NbSousAutorites tells how many entries of SousAutorites count: the 0 of WD is a real
// sub-authority, while its second slot is only filler.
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

TypeSid SidDeAlias(const TypeAliasSid& AA) {
  return TypeSid{AA.Autorite, std::vector<uint32_t>(AA.SousAutorites, AA.SousAutorites + AA.NbSousAutorites)};
}

// An alias outside the table would give authority 0 without sub-authorities; the callers below
// pass only aliases that are in it.
TypeSid SidParAlias(StringView AAlias) {
  for (const TypeAliasSid& a : kAlias)
    if (AAlias == a.Alias) return SidDeAlias(a);
  return {};
}

bool EstChiffre(char16_t AC) { return AC >= u'0' && AC <= u'9'; }

int ValeurHexa(char16_t AC) {
  if (EstChiffre(AC)) return AC - u'0';
  if (AC >= u'a' && AC <= u'f') return AC - u'a' + 10;
  if (AC >= u'A' && AC <= u'F') return AC - u'A' + 10;
  return -1;
}

// A decimal number of at most AMax; no sign, no empty text.
bool LireDecimal(StringView ATexte, uint64_t AMax, uint64_t& AValeur) {
  if (ATexte.empty()) return false;
  AValeur = 0;
  for (char16_t c : ATexte) {
    if (!EstChiffre(c)) return false;
    AValeur = AValeur * 10 + static_cast<uint64_t>(c - u'0');
    // Testing after each digit also prevents overflow: the largest limit passed is 2^48 - 1, and
    // ten times that plus 9 still fits in 64 bits. AValeur may hold a partial number when the
    // result is false.
    if (AValeur > AMax) return false;
  }
  return true;
}

bool LireAutorite(StringView ATexte, uint64_t& AValeur) {
  // A bare "0x" has only two characters, so it goes on to LireDecimal, which refuses the x.
  if (ATexte.size() > 2 && ATexte[0] == u'0' && (ATexte[1] == u'x' || ATexte[1] == u'X')) {
    ATexte.remove_prefix(2);
    // Twelve digits of 4 bits make exactly 48 bits, so the value needs no comparison with
    // kAutoriteSidMax.
    if (ATexte.size() > 12) return false;
    AValeur = 0;
    for (char16_t c : ATexte) {
      int v = ValeurHexa(c);
      if (v < 0) return false;
      AValeur = AValeur << 4 | static_cast<uint64_t>(v);
    }
    return true;
  }
  return LireDecimal(ATexte, kAutoriteSidMax, AValeur);
}

std::optional<uint32_t> IdUnix(const TypeSid& ASid, uint32_t AGenre) {
  // S-1-22-1-1000 gives 1000 when a user is asked for and nothing when a group is; S-1-22-1 gives
  // nothing for either.
  if (ASid.Autorite != kAutoriteUnix || ASid.SousAutorites.size() != 2 || ASid.SousAutorites[0] != AGenre)
    return std::nullopt;
  return ASid.SousAutorites[1];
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
  // Filled apart from ASid, which therefore keeps its value when the text is refused.
  TypeSid sid;
  if (!LireAutorite(ATexte.substr(0, fin), sid.Autorite)) return false;
  // For S-1-5-32-544 the authority is 5 and two passes read 32 then 544; the last finds no further
  // dash, so fin becomes npos and the loop ends. A trailing or doubled dash leaves an empty field,
  // which LireDecimal refuses.
  while (fin != StringView::npos) {
    ATexte.remove_prefix(fin + 1);
    fin = ATexte.find(u'-');
    uint64_t valeur = 0;
    // The count is tested before the addition, so a sixteenth sub-authority fails the whole text.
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
    // Shifts 44 down to 0 write twelve digits, leading zeros included: 2^32 becomes
    // 0x000100000000, a form LireAutorite reads back.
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
    // An unknown uid is no error for getpwuid_r: it returns 0 and leaves the result null, hence
    // both tests.
    if (getpwuid_r(*uid, &pw, tampon.data(), tampon.size(), &trouve) != 0 || !trouve) return false;
    // pw_name points into tampon, so the name is converted while the buffer still exists.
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
  // The lookup returns its error code directly. An absent group comes back as 0 with a null
  // result, turned into ENOENT below; AGid is written only on success.
  if (int code = getgrnam_r(ANom.c_str(), &gr, tampon.data(), tampon.size(), &trouve)) return code;
  if (!trouve) return ENOENT;
  AGid = gr.gr_gid;
  return 0;
}

int UidDeUtilisateur(const std::string& ANom, uint32_t& AUid) {
  std::vector<char> tampon(16384);
  passwd pw{};
  passwd* trouve = nullptr;
  if (int code = getpwnam_r(ANom.c_str(), &pw, tampon.data(), tampon.size(), &trouve)) return code;
  if (!trouve) return ENOENT;
  AUid = pw.pw_uid;
  return 0;
}

}  // namespace orv
