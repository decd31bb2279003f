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
  TEntiteSgml(bool aAutoLiberation, uint32_t aCaractere, StringView aNom)
      : TObjetInterfacable(aAutoLiberation), FCaractere(aCaractere) {
    if (aCaractere > 0xFFFF) {
      const uint32_t c = aCaractere - 0x10000;
      FTexte = {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
    } else {
      FTexte = String(1, static_cast<char16_t>(aCaractere));
    }
    FFormeNumerique = u"&#" + UIntToStr(aCaractere) + u";";
    FFormeNommee = aNom.empty() ? FFormeNumerique : u"&" + String(aNom) + u";";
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

Ref<IEntiteSgml> NouvelleEntite(uint32_t aCaractere, StringView aNom) {
  return Creer<TEntiteSgml>(true, aCaractere, aNom);
}

// Decimal digits, or "x" then hexadecimal digits; a Unicode scalar value.
bool LireCodePoint(StringView s, uint32_t& aCode) {
  uint32_t base = 10;
  if (!s.empty() && (s[0] == u'x' || s[0] == u'X')) {
    base = 16;
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  uint64_t v = 0;
  for (char16_t c : s) {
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
    if (v > 0x10FFFF) return false;
  }
  if (v >= 0xD800 && v <= 0xDFFF) return false;
  aCode = static_cast<uint32_t>(v);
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

void TEntitesSgml::AjouterEntite(uint32_t aCaractere, StringView aNom) {
  Ref<IEntiteSgml> e = NouvelleEntite(aCaractere, aNom);
  FDictParCaractere[aCaractere] = e;
  FDictParNom[String(aNom)] = std::move(e);
}

Ref<IEntiteSgml> TEntitesSgml::ChercherEntiteParCaractere(uint32_t aCaractere) const {
  const auto it = FDictParCaractere.find(aCaractere);
  return it != FDictParCaractere.end() ? it->second : NouvelleEntite(aCaractere, {});
}

bool TEntitesSgml::TryChercherEntiteParNom(StringView aNom, Ref<IEntiteSgml>& aEntite) const {
  aEntite = nullptr;
  if (!aNom.empty() && aNom[0] == u'#') {
    uint32_t code;
    if (!LireCodePoint(aNom.substr(1), code)) return false;
    aEntite = ChercherEntiteParCaractere(code);
    return true;
  }
  const auto it = FDictParNom.find(String(aNom));
  if (it == FDictParNom.end()) return false;
  aEntite = it->second;
  return true;
}

Ref<IEntiteSgml> TEntitesSgml::ChercherEntiteParNom(StringView aNom) const {
  Ref<IEntiteSgml> e;
  if (!TryChercherEntiteParNom(aNom, e)) throw Exception(Format(RS_EntiteInconnue_S, {aNom}));
  return e;
}

TEntitesXml::TEntitesXml() { AjouterEntite(39, u"apos"); }

}  // namespace orv
