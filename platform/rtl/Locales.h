// Locales: the Windows locale identifiers (LCID) through which the console
// names languages and regional settings, mapped to and from the locale names
// of the system ("fr_FR") and the language tags ("fr-FR"); the process's
// default locale; the name a language gives itself, for the language menus.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/String.h"

namespace orv {

// The identifier of a locale name ("fr_FR", "de_CH"); 0 when unknown.
uint32_t LcidDepuisNomLocale(const std::string& ANom);

// The identifier of the process's default locale (taken from the
// environment at start); 0 for the POSIX locale, which has none.
uint32_t LcidLocaleParDefaut();

// The language tag ("fr-FR") of an identifier; empty when unknown.
String NomLocaleDepuisLcid(uint32_t ALcid);

// The name of the language in that language ("français"), with the country
// when AAvecPays ("français (Suisse)"), as the locale data writes it (in
// lower case where the language does). False for an unknown identifier.
bool NomPropreLangue(uint32_t ALcid, bool AAvecPays, String& ANom);

// The name of the language of a tag ("fr-FR", "de") in French, the console's
// language ("français"), with its country when AAvecPays ("français
// (France)"); empty when the locale data does not know the language.
String NomLangueEnFrancais(StringView ATag, bool AAvecPays);

// The short date pattern of the process's default locale, in the locale
// data's own letters ("dd/MM/y", "M/d/yy", "y-MM-dd"); empty when the locale
// data has none.
String MotifDateCourteLocale();
// The same for a locale identifier; 0x0400 (the user's default) gives the default locale's.
String MotifDateCourteLocale(uint32_t ALcid);

// The decimal and thousands separators of a locale identifier (0x0400: the default locale), as
// the locale data writes numbers; false, and the separators unchanged, when it has none.
bool SeparateursNombresLocale(uint32_t ALcid, char16_t& ADecimal, char16_t& AMilliers);

// The process's default locale by its name ("fr_FR"), and its replacement,
// which later lookups of the default locale see.
std::string LocaleParDefaut();
void DefinirLocaleParDefaut(const std::string& ANom);

}  // namespace orv
