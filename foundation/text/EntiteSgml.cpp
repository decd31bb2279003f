/*
 * Builds character entities, their text and markup forms computed once at construction, and finds
 * them by code point or by name. The table constructors go through AjouterEntite, which files one
 * shared object in two dictionaries. Lookup by name also takes numeric references: LireCodePoint
 * reads the number and the lookup by code point answers. That lookup makes an unnamed entity when
 * the table has none, so only lookup by name can fail.
 */
#include "foundation/text/EntiteSgml.h"

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

class TEntiteSgml final : public TObjetInterfacable, public IEntiteSgml {
  ORV_CLASSE(TEntiteSgml, TObjetInterfacable, IEntiteSgml)
public:
  TEntiteSgml(bool AAutoLiberation, uint32_t ACaractere, StringView ANom)
      : TObjetInterfacable(AAutoLiberation), FCaractere(ACaractere) {
    if (ACaractere > 0xFFFF) {
      // Above U+FFFF the text is a surrogate pair: for U+1F600, c is 0xF600, its high bits give
      // 0xD83D and its low ten bits 0xDE00.
      const uint32_t c = ACaractere - 0x10000;
      FTexte = {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
    } else {
      FTexte = String(1, static_cast<char16_t>(ACaractere));
    }
    FFormeNumerique = u"&#" + UIntToStr(ACaractere) + u";";
    // An entity without a name takes its numeric form here, so callers can write FormeNommee
    // without testing for a name.
    FFormeNommee = ANom.empty() ? FFormeNumerique : u"&" + String(ANom) + u";";
  }

  uint32_t Caractere() override { return FCaractere; }
  String Texte() override { return FTexte; }
  String FormeNommee() override { return FFormeNommee; }
  String FormeNumerique() override { return FFormeNumerique; }

private:
  uint32_t FCaractere;
  String FTexte;
  String FFormeNommee;
  String FFormeNumerique;
};

Ref<IEntiteSgml> NouvelleEntite(uint32_t ACaractere, StringView ANom) {
  return Creer<TEntiteSgml>(true, ACaractere, ANom);
}

// Decimal digits, or "x" then hexadecimal digits; a Unicode scalar value.
bool LireCodePoint(StringView AS, uint32_t& ACode) {
  uint32_t base = 10;
  if (!AS.empty() && (AS[0] == u'x' || AS[0] == u'X')) {
    base = 16;
    AS.remove_prefix(1);
  }
  if (AS.empty()) return false;
  uint64_t v = 0;
  for (char16_t c : AS) {
    uint32_t chiffre;
    if (c >= u'0' && c <= u'9')
      chiffre = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      chiffre = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      chiffre = c - u'A' + 10;
    else
      return false;
    v = v * base + chiffre;
    // Testing after each digit keeps v far below the 64-bit limit however long the text is,
    // leading zeros included.
    if (v > 0x10FFFF) return false;
  }
  // Surrogates are not characters by themselves; ACode is left unwritten on every false return.
  if (v >= 0xD800 && v <= 0xDFFF) return false;
  ACode = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

TEntitesSgml::TEntitesSgml() {
  AjouterEntite(34, u"quot");
  AjouterEntite(38, u"amp");
  AjouterEntite(60, u"lt");
  AjouterEntite(62, u"gt");
}

TEntitesSgml::~TEntitesSgml() = default;

void TEntitesSgml::AjouterEntite(uint32_t ACaractere, StringView ANom) {
  Ref<IEntiteSgml> e = NouvelleEntite(ACaractere, ANom);
  // The first dictionary takes a copy of the reference and the second takes the reference itself,
  // so this order matters. Adding a code point or a name again replaces the earlier entry under
  // that key.
  FDictParCaractere[ACaractere] = e;
  FDictParNom[String(ANom)] = std::move(e);
}

Ref<IEntiteSgml> TEntitesSgml::ChercherEntiteParCaractere(uint32_t ACaractere) const {
  const auto it = FDictParCaractere.find(ACaractere);
  return it != FDictParCaractere.end() ? it->second : NouvelleEntite(ACaractere, {});
}

bool TEntitesSgml::TryChercherEntiteParNom(StringView ANom, Ref<IEntiteSgml>& AEntite) const {
  AEntite = nullptr;
  if (!ANom.empty() && ANom[0] == u'#') {
    uint32_t code;
    if (!LireCodePoint(ANom.substr(1), code)) return false;
    // The number goes through the table, so "#60" and "#x3C" both give the entity named lt.
    AEntite = ChercherEntiteParCaractere(code);
    return true;
  }
  const auto it = FDictParNom.find(String(ANom));
  if (it == FDictParNom.end()) return false;
  AEntite = it->second;
  return true;
}

Ref<IEntiteSgml> TEntitesSgml::ChercherEntiteParNom(StringView ANom) const {
  Ref<IEntiteSgml> e;
  if (!TryChercherEntiteParNom(ANom, e)) throw Exception(Format(RS_EntiteInconnue_S, {ANom}));
  return e;
}

TEntitesXml::TEntitesXml() { AjouterEntite(39, u"apos"); }

}  // namespace orv
