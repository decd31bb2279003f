#include "foundation/text/ComparaisonLocale.h"

#include <atomic>

#include "foundation/text/Chaine.h"
#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Locales.h"
#include "platform/rtl/Unicode.h"

namespace orv {

namespace {

// Keeps the hook that detail::GIntercepteurCompareString points to alive.
Ref<IIntercepteurCompareString> GReferenceIntercepteur;

// Decomposed, lower-cased form; without non-spacing marks when asked, and
// then with the ligatures as their two letters (base letters only: œ sorts
// with oe, and after it once accents count, as collators do).
String Cle(StringView AS, bool ASansAccents) {
  String d = ConvertirParFoldString(AS, MAP_COMPOSITE);
  String r;
  r.reserve(d.size());
  for (size_t i = 0; i < d.size();) {
    const char32_t c = LireCaractere(d, i);
    if (ASansAccents) {
      if (EstMarqueNonEspacante(c)) continue;
      if (c == U'\u0153' || c == U'\u0152') {
        r += u"oe";
        continue;
      }
      if (c == U'\u00E6' || c == U'\u00C6') {
        r += u"ae";
        continue;
      }
    }
    AjouterCaractere(r, MinusculeCaractere(c));
  }
  return r;
}

}  // namespace

int32_t CompareStringNatif(uint32_t AFlags, StringView AA, StringView AB) {
  if (AA == AB) return CSTR_EQUAL;
  if (int32_t r = ComparerOrdrePointsDeCode(Cle(AA, true), Cle(AB, true))) return r + 2;
  if (!(AFlags & NORM_IGNORENONSPACE))
    if (int32_t r = ComparerOrdrePointsDeCode(Cle(AA, false), Cle(AB, false))) return r + 2;
  if (!(AFlags & NORM_IGNORECASE)) {
    // Only case differs now: lower case sorts first at the first difference.
    const String da = ConvertirParFoldString(AA, MAP_COMPOSITE);
    const String db = ConvertirParFoldString(AB, MAP_COMPOSITE);
    for (size_t i = 0; i < da.size() && i < db.size(); ++i)
      if (da[i] != db[i]) return EstMinusculeCaractere(da[i]) ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    if (int32_t r = ComparerOrdrePointsDeCode(da, db)) return r + 2;
  }
  return CSTR_EQUAL;
}

void DefinirIntercepteurCompareString(Ref<IIntercepteurCompareString> AIntercepteur) {
  detail::GIntercepteurCompareString.store(AIntercepteur.get(), std::memory_order_release);
  GReferenceIntercepteur = std::move(AIntercepteur);
}

Ref<IIntercepteurCompareString> IntercepteurCompareString() { return GReferenceIntercepteur; }

int32_t detail::CompareStringSansIntercepteur(uint32_t AFlags, const char16_t* ATexte1, int32_t ALongueur1,
                                              const char16_t* ATexte2, int32_t ALongueur2) {
  return CompareStringNatif(AFlags, VueTexte(ATexte1, ALongueur1), VueTexte(ATexte2, ALongueur2));
}

uint32_t GetUserDefaultLCID() {
  const uint32_t lcid = LcidLocaleParDefaut();
  // The POSIX locale has no identifier of its own: it behaves as US English.
  return lcid != 0 ? lcid : 0x0409;
}

String LCIDToLocaleName(uint32_t ALocale) {
  if (ALocale == LOCALE_USER_DEFAULT || ALocale == LOCALE_SYSTEM_DEFAULT) ALocale = GetUserDefaultLCID();
  if (ALocale == LOCALE_INVARIANT) return {};
  String nom = NomLocaleDepuisLcid(ALocale);
  if (nom.empty()) {
    constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
    throw Exception(Format(RS_ErreurInterne_DSS,
                           {ERROR_INVALID_PARAMETER, u"Paramètre incorrect.", u"LCIDToLocaleName"}));
  }
  return nom;
}

}  // namespace orv
