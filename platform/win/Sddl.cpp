#include "platform/win/Sddl.h"

#include <cerrno>
#include <span>

#include "platform/win/DescripteurAutoRelatif.h"

namespace orv {

namespace {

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
bool LireCodes(StringView texte, const TypeCode (&codes)[N], uint32_t& valeur) {
  valeur = 0;
  if (texte.size() % 2) return false;
  for (; !texte.empty(); texte.remove_prefix(2)) {
    bool connu = false;
    for (const TypeCode& c : codes)
      if (texte.substr(0, 2) == c.Code) {
        valeur |= c.Valeur;
        connu = true;
      }
    if (!connu) return false;
  }
  return true;
}

bool LireNombreSddl(StringView texte, uint32_t& valeur) {
  uint64_t v = 0;
  if (texte.size() > 2 && texte[0] == u'0' && (texte[1] == u'x' || texte[1] == u'X')) {
    texte.remove_prefix(2);
    if (texte.size() > 8) return false;
    for (char16_t c : texte) {
      int chiffre = c >= u'0' && c <= u'9'   ? c - u'0'
                    : c >= u'a' && c <= u'f' ? c - u'a' + 10
                    : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                             : -1;
      if (chiffre < 0) return false;
      v = v << 4 | static_cast<uint64_t>(chiffre);
    }
  } else {
    if (texte.empty()) return false;
    for (char16_t c : texte) {
      if (c < u'0' || c > u'9') return false;
      v = v * 10 + static_cast<uint64_t>(c - u'0');
      if (v > 0xFFFFFFFFu) return false;
    }
  }
  valeur = static_cast<uint32_t>(v);
  return true;
}

bool LireDroits(StringView texte, uint32_t& masque) {
  if (!texte.empty() && texte[0] >= u'0' && texte[0] <= u'9') return LireNombreSddl(texte, masque);
  static constexpr TypeCode kDroits[] = {{u"GA", GENERIC_ALL},     {u"GR", GENERIC_READ},
                                         {u"GW", GENERIC_WRITE},   {u"GX", GENERIC_EXECUTE},
                                         {u"FA", FILE_ALL_ACCESS}};
  return !texte.empty() && LireCodes(texte, kDroits, masque);
}

// "(type;flags;rights;;;sid)" without its parentheses.
bool LireAce(StringView texte, TypeAce& ace) {
  StringView champs[6];
  for (size_t i = 0; i < 6; ++i) {
    size_t fin = i < 5 ? texte.find(u';') : texte.size();
    if (fin == StringView::npos) return false;
    champs[i] = texte.substr(0, fin);
    texte.remove_prefix(i < 5 ? fin + 1 : fin);
  }
  if (champs[5].find(u';') != StringView::npos) return false;
  if (champs[0] == u"A")
    ace.Type = ACCESS_ALLOWED_ACE_TYPE;
  else if (champs[0] == u"D")
    ace.Type = ACCESS_DENIED_ACE_TYPE;
  else
    return false;
  uint32_t drapeaux = 0;
  if (!LireCodes(champs[1], kDrapeauxAce, drapeaux)) return false;
  ace.Drapeaux = static_cast<uint8_t>(drapeaux);
  return LireDroits(champs[2], ace.Masque) && champs[3].empty() && champs[4].empty() &&
         LireSid(champs[5], ace.Sid);
}

// The access list after "D:", up to the next part or the end; pos moves past it.
bool LireDacl(StringView texte, size_t& pos, TypeDescripteurSecurite& d) {
  d.ControlesDacl = 0;
  bool nulle = false;
  for (;;) {
    StringView reste = texte.substr(pos);
    uint16_t controle = 0;
    size_t longueur = 0;
    if (reste.starts_with(kSansControleAcces)) {
      if (nulle) return false;
      nulle = true;
      pos += kSansControleAcces.size();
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
    if (d.ControlesDacl & controle) return false;
    d.ControlesDacl |= controle;
    pos += longueur;
  }
  d.Aces.clear();
  size_t tailleAcl = 8;
  while (pos < texte.size() && texte[pos] == u'(') {
    size_t fin = texte.find(u')', pos);
    if (nulle || fin == StringView::npos) return false;
    TypeAce ace;
    if (!LireAce(texte.substr(pos + 1, fin - pos - 1), ace)) return false;
    tailleAcl += TailleAce(ace);
    if (tailleAcl > kTailleAclMax) return false;
    d.Aces.push_back(std::move(ace));
    pos = fin + 1;
  }
  d.EtatDacl = nulle ? ED_Nulle : ED_Liste;
  return true;
}

bool EstDebutPartie(StringView texte, size_t pos) {
  return pos + 1 < texte.size() && texte[pos + 1] == u':' &&
         (texte[pos] == u'O' || texte[pos] == u'G' || texte[pos] == u'D' || texte[pos] == u'S');
}

// The SID of "O:" or "G:": up to the next part or the end.
bool LireSidPartie(StringView texte, size_t& pos, std::optional<TypeSid>& sid) {
  if (sid) return false;
  size_t fin = pos;
  while (fin < texte.size() && !EstDebutPartie(texte, fin)) ++fin;
  TypeSid lu;
  if (!LireSid(texte.substr(pos, fin - pos), lu)) return false;
  sid = std::move(lu);
  pos = fin;
  return true;
}

void EcrireCodes(String& s, std::span<const TypeCode> codes, uint32_t valeur) {
  for (const TypeCode& c : codes)
    if (valeur & c.Valeur) s += c.Code;
}

String Hexa(uint32_t v) {
  static const char16_t kHexa[] = u"0123456789abcdef";
  String chiffres;
  do {
    chiffres.insert(chiffres.begin(), kHexa[v & 0xF]);
    v >>= 4;
  } while (v);
  return u"0x" + chiffres;
}

void EcrireAce(String& s, const TypeAce& ace) {
  s += ace.Type == ACCESS_DENIED_ACE_TYPE ? u"(D;" : u"(A;";
  EcrireCodes(s, kDrapeauxAce, ace.Drapeaux);
  s += u';';
  if (ace.Masque == FILE_ALL_ACCESS)
    s += u"FA";
  else if (ace.Masque != 0 && (ace.Masque & ~kTousDroitsGeneriques) == 0)
    EcrireCodes(s, kDroitsGeneriques, ace.Masque);
  else
    s += Hexa(ace.Masque);
  s += u";;;";
  s += SidEnTexte(ace.Sid);
  s += u')';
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
      lu = avecDacl = LireDacl(ATexte, pos, d);
    }
    if (!lu) return EINVAL;
  }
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
    if (ADescripteur.EtatDacl == ED_Nulle)
      s += kSansControleAcces;
    else
      for (const TypeAce& ace : ADescripteur.Aces) EcrireAce(s, ace);
  }
  return s;
}

}  // namespace orv
