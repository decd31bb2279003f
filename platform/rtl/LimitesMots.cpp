/*
 * Cuts a text into words with ICU's word iterator, which walks the UTF-16 units in place, so the
 * positions returned index the caller's text directly.
 */
#include "platform/rtl/LimitesMots.h"

#include <unicode/ubrk.h>

#include <cstdint>
#include <memory>

namespace orv {

std::vector<TMotTexte> MotsDuTexte(StringView ATexte, const char* ALocale) {
  std::vector<TMotTexte> mots;
  if (ATexte.empty() || ATexte.size() > static_cast<size_t>(INT32_MAX)) return mots;
  UErrorCode err = U_ZERO_ERROR;
  std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> limites(
      ubrk_open(UBRK_WORD, ALocale, reinterpret_cast<const UChar*>(ATexte.data()), static_cast<int32_t>(ATexte.size()),
                &err),
      &ubrk_close);
  if (U_FAILURE(err) || !limites) return mots;
  int32_t debut = ubrk_first(limites.get());
  // Each pair of neighbouring boundaries encloses one segment: "le 12" gives "le", the space and
  // "12", and only "le" is kept.
  for (int32_t fin = ubrk_next(limites.get()); fin != UBRK_DONE; debut = fin, fin = ubrk_next(limites.get())) {
    const int32_t statut = ubrk_getRuleStatus(limites.get());
    // The status describes the segment just ended; numbers rank below the letter range, while kana
    // and ideographs count as words.
    if (statut >= UBRK_WORD_LETTER && statut < UBRK_WORD_IDEO_LIMIT)
      mots.push_back({static_cast<size_t>(debut), static_cast<size_t>(fin - debut)});
  }
  return mots;
}

}  // namespace orv
