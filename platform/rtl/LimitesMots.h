// The words of a text by the Unicode word boundaries of a language, as the
// spell checking cuts a text: runs of letters, with the apostrophes the
// rules keep inside them ("l'aide" is one word); numbers, spaces and
// punctuation are no words. Any thread.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// A word: ALongueur UTF-16 units from ADebut.
struct TMotTexte {
  size_t Debut = 0;
  size_t Longueur = 0;
};

// The words of ATexte in order, by the rules of the locale ALocale ("fr").
std::vector<TMotTexte> MotsDuTexte(StringView ATexte, const char* ALocale = "fr");

}  // namespace orv
