/*
 * Answers questions about languages and regional formats from ICU's locale data. Windows
 * identifiers are first turned into ICU locale names, which then serve to get tags, display names,
 * date patterns or separators. Failures come back as an empty text, 0 or false rather than as
 * exceptions. The process's default locale is ICU's own global setting, so DefinirLocaleParDefaut
 * changes what the later default look-ups here return.
 */
#include "platform/rtl/Locales.h"

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

namespace orv {

uint32_t LcidDepuisNomLocale(const std::string& ANom) { return uloc_getLCID(ANom.c_str()); }

uint32_t LcidLocaleParDefaut() { return uloc_getLCID(uloc_getDefault()); }

// Goes through the ICU name, as in "fr_FR", and then to the tag "fr-FR".
String NomLocaleDepuisLcid(uint32_t ALcid) {
  char nom[ULOC_FULLNAME_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = uloc_getLocaleForLCID(ALcid, nom, sizeof nom, &err);
  if (U_FAILURE(err) || n <= 0) return {};
  char balise[ULOC_FULLNAME_CAPACITY];
  err = U_ZERO_ERROR;
  // The strict flag (true) makes the conversion fail on a locale that has no well-formed tag,
  // instead of dropping the part that does not fit.
  n = uloc_toLanguageTag(nom, balise, sizeof balise, true, &err);
  if (U_FAILURE(err) || n <= 0) return {};
  return UTF8ToString(std::string_view(balise, static_cast<size_t>(n)));
}

bool NomPropreLangue(uint32_t ALcid, bool AAvecPays, String& ANom) {
  char locale[ULOC_FULLNAME_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = uloc_getLocaleForLCID(ALcid, locale, sizeof locale, &err);
  // A warning (a locale guessed from another) is no answer either.
  if (err != U_ZERO_ERROR || n <= 0) return false;
  constexpr int32_t kPlace = 256;
  UChar nom[kPlace];
  err = U_ZERO_ERROR;
  // The locale is passed twice: as the one to name and as the language to name it in.
  const int32_t lg = AAvecPays ? uloc_getDisplayName(locale, locale, nom, kPlace, &err)
                               : uloc_getDisplayLanguage(locale, locale, nom, kPlace, &err);
  // ICU returns the full length even when the buffer is too small. A length of exactly 256 is
  // accepted: no terminator fits then, but the copy goes by length.
  if (U_FAILURE(err) || lg <= 0 || lg > kPlace) return false;
  ANom.assign(reinterpret_cast<const char16_t*>(nom), static_cast<size_t>(lg));
  return true;
}

// Checks the characters, parses the tag, then asks for the name in French. A missing country name
// costs only the country: the language alone is returned.
String NomLangueEnFrancais(StringView ATag, bool AAvecPays) {
  // A tag is a few letters, digits and hyphens: anything else names no language.
  if (ATag.empty() || ATag.size() > 64) return {};
  std::string balise;
  for (const char16_t c : ATag) {
    const bool permis =
        (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    if (!permis) return {};
    // Underscores become hyphens, so "fr_FR" is read like "fr-FR". The cast loses nothing, as only
    // ASCII gets this far.
    balise += c == u'_' ? '-' : static_cast<char>(c);
  }
  char locale[ULOC_FULLNAME_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = uloc_forLanguageTag(balise.c_str(), locale, sizeof locale, nullptr, &err);
  if (U_FAILURE(err) || n <= 0) return {};
  // ICU names an unknown language by its code: no name then.
  char langue[ULOC_LANG_CAPACITY];
  err = U_ZERO_ERROR;
  n = uloc_getLanguage(locale, langue, sizeof langue, &err);
  if (U_FAILURE(err) || n <= 0) return {};
  constexpr int32_t kPlace = 256;
  UChar nom[kPlace];
  err = U_ZERO_ERROR;
  const int32_t lg = uloc_getDisplayLanguage(locale, "fr", nom, kPlace, &err);
  if (U_FAILURE(err) || lg <= 0 || lg > kPlace) return {};
  String resultat(reinterpret_cast<const char16_t*>(nom), static_cast<size_t>(lg));
  // Compares the name with the bare language code: when the two are the same, the locale data had
  // no name to give.
  if (resultat == UTF8ToString(std::string_view(langue, static_cast<size_t>(n)))) return {};
  if (!AAvecPays) return resultat;
  err = U_ZERO_ERROR;
  const int32_t lgComplet = uloc_getDisplayName(locale, "fr", nom, kPlace, &err);
  // resultat was copied out of nom before this second call reused the buffer, so it is still
  // whole.
  if (U_FAILURE(err) || lgComplet <= 0 || lgComplet > kPlace) return resultat;
  return String(reinterpret_cast<const char16_t*>(nom), static_cast<size_t>(lgComplet));
}

std::string LocaleParDefaut() { return uloc_getDefault(); }

void DefinirLocaleParDefaut(const std::string& ANom) {
  UErrorCode err = U_ZERO_ERROR;
  uloc_setDefault(ANom.c_str(), &err);
}

namespace {

constexpr uint32_t kLocaleUtilisateur = 0x0400;

// The ICU name of a locale identifier; false for an identifier it does not know.
bool NomIcuDepuisLcid(uint32_t ALcid, std::string& ANom) {
  // Both 0x0400 and 0 mean the current default locale, read at each call, so a replaced default
  // takes effect at once.
  if (ALcid == kLocaleUtilisateur || ALcid == 0) {
    ANom = uloc_getDefault();
    return true;
  }
  char nom[ULOC_FULLNAME_CAPACITY];
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = uloc_getLocaleForLCID(ALcid, nom, sizeof nom, &err);
  // A name that fills the buffer is refused too, since it would leave no room for the terminator.
  if (U_FAILURE(err) || n <= 0 || n >= static_cast<int32_t>(sizeof nom)) return false;
  ANom.assign(nom, static_cast<size_t>(n));
  return true;
}

}  // namespace

String MotifDateCourteLocale() { return MotifDateCourteLocale(kLocaleUtilisateur); }

String MotifDateCourteLocale(uint32_t ALcid) {
  std::string locale;
  if (!NomIcuDepuisLcid(ALcid, locale)) return {};
  UErrorCode err = U_ZERO_ERROR;
  // ICU takes the time style before the date style: no time, short date.
  UDateFormat* format = udat_open(UDAT_NONE, UDAT_SHORT, locale.c_str(), nullptr, 0, nullptr, 0, &err);
  if (U_FAILURE(err) || !format) return {};
  UChar motif[128];
  err = U_ZERO_ERROR;
  // The false asks for the pattern in the standard letters, not in the locale's localised ones.
  const int32_t n = udat_toPattern(format, false, motif, 128, &err);
  udat_close(format);
  if (U_FAILURE(err) || n <= 0 || n > 128) return {};
  return String(reinterpret_cast<const char16_t*>(motif), static_cast<size_t>(n));
}

// The two outputs are written only after the last check, so a false return leaves the caller's
// separators as they were.
bool SeparateursNombresLocale(uint32_t ALcid, char16_t& ADecimal, char16_t& AMilliers) {
  std::string locale;
  if (!NomIcuDepuisLcid(ALcid, locale)) return false;
  UErrorCode err = U_ZERO_ERROR;
  UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &err);
  if (U_FAILURE(err) || !format) return false;
  UChar decimal[8], milliers[8];
  err = U_ZERO_ERROR;
  const int32_t nd = unum_getSymbol(format, UNUM_DECIMAL_SEPARATOR_SYMBOL, decimal, 8, &err);
  // Skipped when the first symbol failed, which keeps that error in err for the check after the
  // format is closed.
  const int32_t nm = U_SUCCESS(err) ? unum_getSymbol(format, UNUM_GROUPING_SEPARATOR_SYMBOL, milliers, 8, &err) : 0;
  unum_close(format);
  // A separator of several units has no place in the one-character settings.
  if (U_FAILURE(err) || nd != 1 || nm > 1) return false;
  ADecimal = static_cast<char16_t>(decimal[0]);
  // A locale without a grouping separator still succeeds and gives a null character.
  AMilliers = nm == 1 ? static_cast<char16_t>(milliers[0]) : u'\0';
  return true;
}

}  // namespace orv
