/*
 * Normalises a text with ICU in two stages: a quick check finds the leading part already in the
 * requested form, then the rest is normalised behind a copy of it. The caller's string is assigned
 * only after success, so failures leave it intact.
 */
#include "platform/rtl/Normalisation.h"

#include <unicode/unorm2.h>

#include <algorithm>
#include <climits>

namespace orv {

TResultatNormalisation Normaliser(String& ATexte, TFormeNormale AForme, size_t ALongueurMax) {
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* n =
      AForme == TFormeNormale::NFC ? unorm2_getNFCInstance(&err) : unorm2_getNFDInstance(&err);
  if (U_FAILURE(err)) return TResultatNormalisation::Echec;
  // ICU counts code units in int32_t.
  if (ATexte.size() > INT32_MAX) return TResultatNormalisation::TropLong;
  const auto* source = reinterpret_cast<const UChar*>(ATexte.data());
  const int32_t longueur = static_cast<int32_t>(ATexte.size());
  const int32_t fin = unorm2_spanQuickCheckYes(n, source, longueur, &err);
  if (U_SUCCESS(err) && fin == longueur) return TResultatNormalisation::Normalise;
  err = U_ZERO_ERROR;
  // The part already in that form is kept; the rest is normalised after it.
  const size_t place = std::min<size_t>(ALongueurMax, INT32_MAX);
  // Without this test the copy below would overrun the buffer.
  if (place < static_cast<size_t>(fin)) return TResultatNormalisation::TropLong;
  String r(place, u'\0');
  std::copy_n(ATexte.data(), fin, r.data());
  // For "aé" in NFD, fin is 1 and the result takes 3 units; a limit of 2 overflows and gives
  // TropLong.
  const int32_t lr =
      unorm2_normalizeSecondAndAppend(n, reinterpret_cast<UChar*>(r.data()), fin, static_cast<int32_t>(r.size()),
                                      source + fin, longueur - fin, &err);
  if (err == U_BUFFER_OVERFLOW_ERROR) return TResultatNormalisation::TropLong;
  if (U_FAILURE(err)) return TResultatNormalisation::Echec;
  r.resize(static_cast<size_t>(lr));
  ATexte = std::move(r);
  return TResultatNormalisation::Normalise;
}

}  // namespace orv
