// The preferred interface languages of the process and of the current thread, as the translation
// chooses its texts from them and the spell checker takes the thread's first language name.
// Built on the preferred-language lists of the translation (LanguesPreferees.h): the process-wide
// forced languages, the thread's own and the user's from the environment (LANGUAGE, then LC_ALL,
// LC_MESSAGES or LANG). Lists travel as multi-strings of language identifiers: four hexadecimal
// digits and a null character each, one more null character at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/translation/LanguesPreferees.h"
#include "platform/rtl/String.h"

namespace orv {

// The identifiers of the ANombre first entries of a multi-string (entry i at character i * 5,
// hexadecimal digits of either case; entries past the end of the text are not read), without the
// identifiers of primary language 0, the others in order. Raises EConvertError on an entry that
// is not hexadecimal.
TypeLanguesPreferees LanguesDepuisListeMui(StringView AListe, int32_t ANombre);

// The multi-string of a list, upper-case digits; empty for an empty list.
String ListeMuiDepuisLangues(const TypeLanguesPreferees& ALangues);

// The names of a multi-string of language names ("fr-FR", "fr"), split at the null characters;
// the empty entries after the last name are dropped.
std::vector<String> NomsDepuisListeMui(StringView AListe);

// Makes ALangues the process's preferred languages. Where the platform has no process-wide
// setting (SansPreferencesLinguistiquesProcessus), they are kept here, each followed by its
// primary language alone, put ahead of every thread's effective languages, and made the calling
// thread's languages.
void DefinirLanguesUIProcessus(const TypeLanguesPreferees& ALangues);
// Makes ALangues the calling thread's languages.
void DefinirLanguesUIThread(const TypeLanguesPreferees& ALangues);
// The calling thread's own languages.
TypeLanguesPreferees GetLanguesUIThread();
// The languages in force for the calling thread: the process's, the thread's and the user's; when
// there are none, the user's default language and its primary language alone.
TypeLanguesPreferees GetLanguesUIEffectivesThread();
// The names ("fr-FR", "fr") of the languages in force for the calling thread, in order.
std::vector<String> GetNomsLanguesUIThread();

}  // namespace orv
