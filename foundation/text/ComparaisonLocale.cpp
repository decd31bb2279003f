#include "foundation/text/ComparaisonLocale.h"

#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <atomic>

#include "foundation/text/Chaine.h"
#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The hook is read on every comparison, from any thread: a plain pointer,
// kept alive by the reference beside it.
std::atomic<IIntercepteurCompareString*> GIntercepteur{nullptr};
Ref<IIntercepteurCompareString> GReferenceIntercepteur;

int32_t Signe(int v) { return (v > 0) - (v < 0); }

// Decomposed, lower-cased form; without non-spacing marks when asked.
String Cle(StringView s, bool sansAccents) {
  String d = ConvertirParFoldString(s, MAP_COMPOSITE);
  String r;
  r.reserve(d.size());
  for (size_t i = 0; i < d.size();) {
    UChar32 c;
    U16_NEXT(d.data(), i, d.size(), c);
    if (sansAccents && u_charType(c) == U_NON_SPACING_MARK) continue;
    c = u_tolower(c);
    r.append(U16_LENGTH(c) == 1 ? 1 : 2, u'\0');
    size_t j = r.size() - U16_LENGTH(c);
    U16_APPEND_UNSAFE(r.data(), j, c);
  }
  return r;
}

int32_t ComparerPointsDeCode(StringView a, StringView b) {
  return Signe(u_strCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                            reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                            true));
}

}  // namespace

int32_t CompareStringNatif(uint32_t aFlags, StringView a, StringView b) {
  if (a == b) return CSTR_EQUAL;
  if (int32_t r = ComparerPointsDeCode(Cle(a, true), Cle(b, true))) return r + 2;
  if (!(aFlags & NORM_IGNORENONSPACE))
    if (int32_t r = ComparerPointsDeCode(Cle(a, false), Cle(b, false))) return r + 2;
  if (!(aFlags & NORM_IGNORECASE)) {
    // Only case differs now: lower case sorts first at the first difference.
    const String da = ConvertirParFoldString(a, MAP_COMPOSITE);
    const String db = ConvertirParFoldString(b, MAP_COMPOSITE);
    for (size_t i = 0; i < da.size() && i < db.size(); ++i)
      if (da[i] != db[i]) return u_islower(da[i]) ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    if (int32_t r = ComparerPointsDeCode(da, db)) return r + 2;
  }
  return CSTR_EQUAL;
}

void DefinirIntercepteurCompareString(Ref<IIntercepteurCompareString> aIntercepteur) {
  GIntercepteur = aIntercepteur.get();
  GReferenceIntercepteur = std::move(aIntercepteur);
}

Ref<IIntercepteurCompareString> IntercepteurCompareString() { return GReferenceIntercepteur; }

int32_t CompareString(uint32_t aLocale, uint32_t aFlags, const char16_t* aTexte1, int32_t aLongueur1,
                      const char16_t* aTexte2, int32_t aLongueur2) {
  if (IIntercepteurCompareString* h = GIntercepteur.load(std::memory_order_acquire))
    return h->CompareString(aLocale, aFlags, aTexte1, aLongueur1, aTexte2, aLongueur2);
  return CompareStringNatif(aFlags, VueTexte(aTexte1, aLongueur1), VueTexte(aTexte2, aLongueur2));
}

int32_t CompareStringEx(const char16_t* aNomLocale, uint32_t aFlags, const char16_t* aTexte1,
                        int32_t aLongueur1, const char16_t* aTexte2, int32_t aLongueur2) {
  if (IIntercepteurCompareString* h = GIntercepteur.load(std::memory_order_acquire))
    return h->CompareStringEx(aNomLocale, aFlags, aTexte1, aLongueur1, aTexte2, aLongueur2);
  return CompareStringNatif(aFlags, VueTexte(aTexte1, aLongueur1), VueTexte(aTexte2, aLongueur2));
}

uint32_t GetUserDefaultLCID() {
  const uint32_t lcid = uloc_getLCID(uloc_getDefault());
  // The POSIX locale has no identifier of its own: it behaves as US English.
  return lcid != 0 ? lcid : 0x0409;
}

String LCIDToLocaleName(uint32_t aLocale) {
  if (aLocale == LOCALE_USER_DEFAULT || aLocale == LOCALE_SYSTEM_DEFAULT) aLocale = GetUserDefaultLCID();
  if (aLocale == LOCALE_INVARIANT) return {};
  char nom[ULOC_FULLNAME_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  int32_t lg = uloc_getLocaleForLCID(aLocale, nom, sizeof nom, &err);
  char balise[ULOC_FULLNAME_CAPACITY];
  if (U_SUCCESS(err) && lg > 0)
    lg = uloc_toLanguageTag(nom, balise, sizeof balise, true, &err);
  if (U_FAILURE(err) || lg <= 0) {
    constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
    throw Exception(Format(RS_ErreurInterne_DSS,
                           {ERROR_INVALID_PARAMETER, u"Paramètre incorrect.", u"LCIDToLocaleName"}));
  }
  return AsciiVersString(std::string_view(balise, static_cast<size_t>(lg)));
}

}  // namespace orv
