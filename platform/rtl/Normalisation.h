// Unicode normalisation of texts: the composed form (NFC) in which texts are
// kept and compared, and the decomposed form (NFD) that separates letters from
// their accents, for the character folding and the accent-blind comparisons
// of the text layer.
#pragma once

#include <cstddef>

#include "platform/rtl/String.h"

namespace orv {

enum class TFormeNormale { NFC, NFD };

enum class TResultatNormalisation {
  Normalise,  // the text is in the asked form
  TropLong,   // its normal form would be longer than the limit
  Echec,      // the normalisation data could not be had
};

// Puts ATexte in the form, in place; a text already in that form (most are)
// is left untouched, without a copy. The result may hold at most
// ALongueurMax code units. On failure ATexte is unchanged.
TResultatNormalisation Normaliser(String& ATexte, TFormeNormale AForme, size_t ALongueurMax);

}  // namespace orv
