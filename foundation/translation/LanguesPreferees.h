// The user's preferred interface languages, as Windows language identifiers (1036 French of
// France, 12 neutral French, 2057 English of the United Kingdom...). The translation picks each
// text from them, and a server works in its caller's languages for the length of one call.
//
// The user's own languages come from the environment as gettext reads it: the list of LANGUAGE
// ("fr:en"), then the first of LC_ALL, LC_MESSAGES and LANG ("en_GB.UTF-8"), each mapped through
// ICU. A process may force languages ahead of them (the language chosen in the console) and a
// thread may set its own.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

using TypeLanguesPreferees = std::vector<uint16_t>;

// The neutral language of an identifier: its low 10 bits (1036 -> 12).
constexpr uint16_t LangueNeutre(uint16_t AIdLangue) { return AIdLangue & 0x3FF; }

// In order of preference: the forced languages, each followed by its neutral language; then the
// thread's own languages and the user's, each followed by its neutral language (without
// repetitions, identifiers of primary language 0 dropped). The user's default language is the
// one of the locale settings, already in the list: with no usable setting ("C", unknown names) the
// list may be empty, and the translation then answers in French.
TypeLanguesPreferees LanguesUtilisateurPreferees();
// Makes aLangues the process's forced languages, and the calling thread's languages.
void FixerLanguesForcees(const TypeLanguesPreferees& ALangues);
// The calling thread's own languages (empty when it set none).
TypeLanguesPreferees LanguesThread();
void FixerLanguesThread(const TypeLanguesPreferees& ALangues);

// The identifier of a POSIX locale name ("en_GB.UTF-8", "fr", "de_DE@euro"); 0 for "C", "POSIX"
// and names ICU does not know.
uint16_t IdLangueDepuisNomLocale(std::string_view ANom);
// The user's languages from the environment, in order, each followed by its neutral language.
TypeLanguesPreferees LanguesEnvironnement();
// The user's default language: that of the first set of LC_ALL, LC_MESSAGES and LANG (0 when it
// names no language).
uint16_t LangueUtilisateurParDefaut();

}  // namespace orv
