/*
 * Converts security descriptors between SDDL text and TypeDescripteurSecurite. Reading advances
 * one position through the text: LireSddl recognises a part by its letter and colon, then
 * LireSidPartie or LireDacl consumes the part and leaves the position on the next one. The result
 * is built in a local descriptor and handed over only when the whole text was accepted. Writing
 * takes the parts in a fixed order, and its code tables fix the order in which flags and generic
 * rights appear.
 */
#include "platform/win/Sddl.h"

#include <cerrno>
#include <span>

#include "platform/win/DescripteurAutoRelatif.h"

namespace orv {

namespace {

// Code has room for two letters and the terminating null, so it can be compared and appended as a
// string.
struct TypeCode {
  char16_t Code[3];
  uint32_t Valeur;
};

constexpr TypeCode kDrapeauxAce[] = {
    {u"OI", OBJECT_INHERIT_ACE},       {u"CI", CONTAINER_INHERIT_ACE}, {u"NP", NO_PROPAGATE_INHERIT_ACE},
    {u"IO", INHERIT_ONLY_ACE},         {u"ID", INHERITED_ACE},
};

// Written lowest bit first.
constexpr TypeCode kDroitsGeneriques[] = {
    {u"GA", GENERIC_ALL}, {u"GX", GENERIC_EXECUTE}, {u"GW", GENERIC_WRITE}, {u"GR", GENERIC_READ}};
constexpr uint32_t kTousDroitsGeneriques = GENERIC_ALL | GENERIC_EXECUTE | GENERIC_WRITE | GENERIC_READ;

constexpr StringView kSansControleAcces = u"NO_ACCESS_CONTROL";

// A run of two-letter codes, OR-ed together; false on an unknown code.
template <size_t N>
bool LireCodes(StringView ATexte, const TypeCode (&ACodes)[N], uint32_t& AValeur) {
  AValeur = 0;
  // An odd length cannot be a run of pairs. An empty text passes with value 0, which lets an entry
  // have no flags; "OICI" gives 1 | 2 = 3.
  if (ATexte.size() % 2) return false;
  for (; !ATexte.empty(); ATexte.remove_prefix(2)) {
    bool connu = false;
    for (const TypeCode& c : ACodes)
      if (ATexte.substr(0, 2) == c.Code) {
        AValeur |= c.Valeur;
        connu = true;
      }
    if (!connu) return false;
  }
  return true;
}

// Accepts numbers that fit in 32 bits and leaves AValeur untouched on failure. A bare "0x" is too
// short for the hexadecimal branch, so it is read as decimal and refused at the "x".
bool LireNombreSddl(StringView ATexte, uint32_t& AValeur) {
  uint64_t v = 0;
  if (ATexte.size() > 2 && ATexte[0] == u'0' && (ATexte[1] == u'x' || ATexte[1] == u'X')) {
    ATexte.remove_prefix(2);
    // Eight digits of four bits fill exactly 32 bits, so this branch needs no overflow test.
    if (ATexte.size() > 8) return false;
    for (char16_t c : ATexte) {
      int chiffre = c >= u'0' && c <= u'9'   ? c - u'0'
                    : c >= u'a' && c <= u'f' ? c - u'a' + 10
                    : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                             : -1;
      if (chiffre < 0) return false;
      v = v << 4 | static_cast<uint64_t>(chiffre);
    }
  } else {
    if (ATexte.empty()) return false;
    for (char16_t c : ATexte) {
      if (c < u'0' || c > u'9') return false;
      v = v * 10 + static_cast<uint64_t>(c - u'0');
      // Tested after each digit, so v cannot grow enough to wrap its 64 bits: 4294967295 passes,
      // 4294967296 is refused.
      if (v > 0xFFFFFFFFu) return false;
    }
  }
  AValeur = static_cast<uint32_t>(v);
  return true;
}

bool LireDroits(StringView ATexte, uint32_t& AMasque) {
  // No rights code starts with a digit, so the first character settles which form to read.
  if (!ATexte.empty() && ATexte[0] >= u'0' && ATexte[0] <= u'9') return LireNombreSddl(ATexte, AMasque);
  static constexpr TypeCode kDroits[] = {{u"GA", GENERIC_ALL},     {u"GR", GENERIC_READ},
                                         {u"GW", GENERIC_WRITE},   {u"GX", GENERIC_EXECUTE},
                                         {u"FA", FILE_ALL_ACCESS}};
  // LireCodes would accept an empty text as 0; rights, unlike flags, must be present.
  return !ATexte.empty() && LireCodes(ATexte, kDroits, AMasque);
}

// "(type;flags;rights;;;sid)" without its parentheses.
bool LireAce(StringView ATexte, TypeAce& AAce) {
  StringView champs[6];
  for (size_t i = 0; i < 6; ++i) {
    // The first five fields each need a semicolon after them. The sixth takes all that is left,
    // which is why it is then searched for a surplus semicolon.
    size_t fin = i < 5 ? ATexte.find(u';') : ATexte.size();
    if (fin == StringView::npos) return false;
    champs[i] = ATexte.substr(0, fin);
    ATexte.remove_prefix(i < 5 ? fin + 1 : fin);
  }
  if (champs[5].find(u';') != StringView::npos) return false;
  if (champs[0] == u"A")
    AAce.Type = ACCESS_ALLOWED_ACE_TYPE;
  else if (champs[0] == u"D")
    AAce.Type = ACCESS_DENIED_ACE_TYPE;
  else
    return false;
  uint32_t drapeaux = 0;
  if (!LireCodes(champs[1], kDrapeauxAce, drapeaux)) return false;
  AAce.Drapeaux = static_cast<uint8_t>(drapeaux);
  // The fourth and fifth fields, for object entries, must be empty.
  return LireDroits(champs[2], AAce.Masque) && champs[3].empty() && champs[4].empty() && LireSid(champs[5], AAce.Sid);
}

// The access list after "D:", up to the next part or the end; pos moves past it.
bool LireDacl(StringView ATexte, size_t& APos, TypeDescripteurSecurite& AD) {
  AD.ControlesDacl = 0;
  bool nulle = false;
  // Flags may come in any order but not twice: "PAI" sets protected and auto-inherited, "PP" is
  // refused. The loop stops at the first text that is no flag, normally "(" or the next part.
  for (;;) {
    StringView reste = ATexte.substr(APos);
    uint16_t controle = 0;
    size_t longueur = 0;
    if (reste.starts_with(kSansControleAcces)) {
      if (nulle) return false;
      nulle = true;
      APos += kSansControleAcces.size();
      continue;
    }
    if (reste.starts_with(u"P")) {
      controle = SE_DACL_PROTECTED;
      longueur = 1;
    } else if (reste.starts_with(u"AR")) {
      controle = SE_DACL_AUTO_INHERIT_REQ;
      longueur = 2;
    } else if (reste.starts_with(u"AI")) {
      controle = SE_DACL_AUTO_INHERITED;
      longueur = 2;
    } else {
      break;
    }
    if (AD.ControlesDacl & controle) return false;
    AD.ControlesDacl |= controle;
    APos += longueur;
  }
  AD.Aces.clear();
  // Starts from the 8 bytes of the binary list header and adds each entry's size, so a list too
  // big for the binary form is refused before the entry is stored.
  size_t tailleAcl = 8;
  while (APos < ATexte.size() && ATexte[APos] == u'(') {
    size_t fin = ATexte.find(u')', APos);
    // A null list cannot have entries.
    if (nulle || fin == StringView::npos) return false;
    TypeAce ace;
    if (!LireAce(ATexte.substr(APos + 1, fin - APos - 1), ace)) return false;
    tailleAcl += TailleAce(ace);
    if (tailleAcl > kTailleAclMax) return false;
    AD.Aces.push_back(std::move(ace));
    APos = fin + 1;
  }
  // "D:" alone yields a list with no entries, which grants nothing, whereas a null list restricts
  // nothing. The two states must stay distinct.
  AD.EtatDacl = nulle ? ED_Nulle : ED_Liste;
  return true;
}

// The colon is what tells a part from a letter inside a SID: in "O:S-1-5-18G:", the "S" is
// followed by "-", so the SID runs on to "G:". "S:" counts as a boundary here although LireSddl
// then refuses it.
bool EstDebutPartie(StringView ATexte, size_t APos) {
  return APos + 1 < ATexte.size() && ATexte[APos + 1] == u':' &&
         (ATexte[APos] == u'O' || ATexte[APos] == u'G' || ATexte[APos] == u'D' || ATexte[APos] == u'S');
}

// The SID of "O:" or "G:": up to the next part or the end.
bool LireSidPartie(StringView ATexte, size_t& APos, std::optional<TypeSid>& ASid) {
  // A value already present means that the part was given twice.
  if (ASid) return false;
  size_t fin = APos;
  while (fin < ATexte.size() && !EstDebutPartie(ATexte, fin)) ++fin;
  TypeSid lu;
  if (!LireSid(ATexte.substr(APos, fin - APos), lu)) return false;
  ASid = std::move(lu);
  APos = fin;
  return true;
}

void EcrireCodes(String& AS, std::span<const TypeCode> ACodes, uint32_t AValeur) {
  for (const TypeCode& c : ACodes)
    if (AValeur & c.Valeur) AS += c.Code;
}

String Hexa(uint32_t AV) {
  static const char16_t kHexa[] = u"0123456789abcdef";
  String chiffres;
  // Digits are inserted at the front from the lowest up, without leading zeros. The test comes
  // last so that 0 still gives "0x0".
  do {
    chiffres.insert(chiffres.begin(), kHexa[AV & 0xF]);
    AV >>= 4;
  } while (AV);
  return u"0x" + chiffres;
}

void EcrireAce(String& AS, const TypeAce& AAce) {
  AS += AAce.Type == ACCESS_DENIED_ACE_TYPE ? u"(D;" : u"(A;";
  EcrireCodes(AS, kDrapeauxAce, AAce.Drapeaux);
  AS += u';';
  // Aliases are used only when they express the mask exactly. GENERIC_READ with bit 0x20000
  // becomes "0x80020000", since "GR" would lose that bit. Zero is kept out of the alias case
  // because it would write an empty field, which LireDroits refuses.
  if (AAce.Masque == FILE_ALL_ACCESS)
    AS += u"FA";
  else if (AAce.Masque != 0 && (AAce.Masque & ~kTousDroitsGeneriques) == 0)
    EcrireCodes(AS, kDroitsGeneriques, AAce.Masque);
  else
    AS += Hexa(AAce.Masque);
  AS += u";;;";
  AS += SidEnTexte(AAce.Sid);
  AS += u')';
}

}  // namespace

int LireSddl(StringView ATexte, TypeDescripteurSecurite& ADescripteur) {
  TypeDescripteurSecurite d;
  bool avecDacl = false;
  size_t pos = 0;
  while (pos < ATexte.size()) {
    if (!EstDebutPartie(ATexte, pos)) return EINVAL;
    char16_t partie = ATexte[pos];
    pos += 2;
    bool lu = false;
    if (partie == u'O') {
      lu = LireSidPartie(ATexte, pos, d.Proprietaire);
    } else if (partie == u'G') {
      lu = LireSidPartie(ATexte, pos, d.Groupe);
    } else if (partie == u'D' && !avecDacl) {
      // A second "D:" skips this branch, as "S:" does, so lu stays false and the text is refused.
      lu = avecDacl = LireDacl(ATexte, pos, d);
    }
    if (!lu) return EINVAL;
  }
  // An empty text reaches this point directly and gives a default descriptor with success.
  ADescripteur = std::move(d);
  return 0;
}

String EcrireSddl(const TypeDescripteurSecurite& ADescripteur, uint32_t AInformations) {
  String s;
  if ((AInformations & OWNER_SECURITY_INFORMATION) && ADescripteur.Proprietaire)
    s += u"O:" + SidEnTexte(*ADescripteur.Proprietaire);
  if ((AInformations & GROUP_SECURITY_INFORMATION) && ADescripteur.Groupe)
    s += u"G:" + SidEnTexte(*ADescripteur.Groupe);
  if ((AInformations & DACL_SECURITY_INFORMATION) && ADescripteur.EtatDacl != ED_Absente) {
    s += u"D:";
    if (ADescripteur.ControlesDacl & SE_DACL_PROTECTED) s += u'P';
    if (ADescripteur.ControlesDacl & SE_DACL_AUTO_INHERIT_REQ) s += u"AR";
    if (ADescripteur.ControlesDacl & SE_DACL_AUTO_INHERITED) s += u"AI";
    // The null list needs its keyword: without it the text would read back as an empty list.
    if (ADescripteur.EtatDacl == ED_Nulle)
      s += kSansControleAcces;
    else
      for (const TypeAce& ace : ADescripteur.Aces) EcrireAce(s, ace);
  }
  return s;
}

}  // namespace orv
