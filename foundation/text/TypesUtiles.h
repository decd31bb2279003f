// Three-way comparisons of typed values and small dynamic-array helpers.
// A comparison stores -1, 0 or 1 in aResultat and returns true when the values
// differ, so that a multi-key sort chains its keys until one differs:
//   if (ComparerEntiers(a.Annee, b.Annee, r) || ComparerTextes(a.Nom, b.Nom, r)) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/text/ComparaisonLocale.h"
#include "platform/rtl/String.h"

namespace orv {

bool ComparerEntiers(int32_t a, int32_t b, int32_t& aResultat);
bool ComparerCardinaux(uint32_t a, uint32_t b, int32_t& aResultat);
bool ComparerEntiers64(int64_t a, int64_t b, int32_t& aResultat);
// aResultat is a - b, not clamped.
bool ComparerOctets(uint8_t a, uint8_t b, int32_t& aResultat);
// False before True.
bool ComparerBooleens(bool a, bool b, int32_t& aResultat);
// A NaN on either side gives 1.
bool ComparerReels(double a, double b, int32_t& aResultat);
// Total order on the 64-bit patterns: negative NaNs < -inf < finite values
// (-0 equals +0) < +inf < positive NaNs.
bool ComparerReelsOrdreTotal(double a, double b, int32_t& aResultat);
// Locale comparisons in the user's locale (inline: the common path of every
// sort goes straight to the comparison hook).
inline bool ComparerTextes(StringView a, StringView b, int32_t& aResultat) {
  aResultat = CompareString(LOCALE_USER_DEFAULT, 0, a.data(), static_cast<int32_t>(a.size()), b.data(),
                            static_cast<int32_t>(b.size())) -
              2;
  return aResultat != 0;
}
inline bool ComparerTextesSansCasse(StringView a, StringView b, int32_t& aResultat) {
  aResultat = CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int32_t>(a.size()),
                            b.data(), static_cast<int32_t>(b.size())) -
              2;
  return aResultat != 0;
}
// A comparison function for the generic comparers: -1, 0 or 1.
int32_t ComparerTextesSansCasseNiAccents(const String& a, const String& b);
bool ComparerZonesOctets(const void* a, const void* b, size_t aLongueur, int32_t& aResultat);
// Lengths first (aResultat = length(a) - length(b), not clamped), then bytes.
bool ComparerTableauxOctets(const TBytes& a, const TBytes& b, int32_t& aResultat);
// Element by element; a prefix sorts first.
bool ComparerTableauxCardinaux(std::span<const uint32_t> a, std::span<const uint32_t> b,
                               int32_t& aResultat);

std::vector<uint32_t> TableauDeCardinaux(std::span<const uint32_t> aElements);
std::vector<String> TableauDeChaines(std::span<const String> aElements);
// A copy sharing nothing with the original, for handing to another thread.
std::vector<String> CopierTableauChainesIndependant(const std::vector<String>& aTableau);
// Arrays here are values, never shared: 0 for an empty array, else 1.
template <typename T>
int32_t NombreReferencesTableau(const std::vector<T>& aTableau) {
  return aTableau.empty() ? 0 : 1;
}

}  // namespace orv
