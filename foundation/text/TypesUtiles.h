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

bool ComparerEntiers(int32_t AA, int32_t AB, int32_t& AResultat);
bool ComparerCardinaux(uint32_t AA, uint32_t AB, int32_t& AResultat);
bool ComparerEntiers64(int64_t AA, int64_t AB, int32_t& AResultat);
// aResultat is a - b, not clamped.
bool ComparerOctets(uint8_t AA, uint8_t AB, int32_t& AResultat);
// False before True.
bool ComparerBooleens(bool AA, bool AB, int32_t& AResultat);
// A NaN on either side gives 1.
bool ComparerReels(double AA, double AB, int32_t& AResultat);
// Total order on the 64-bit patterns: negative NaNs < -inf < finite values
// (-0 equals +0) < +inf < positive NaNs.
bool ComparerReelsOrdreTotal(double AA, double AB, int32_t& AResultat);
// Locale comparisons in the user's locale (inline: the common path of every
// sort goes straight to the comparison hook).
inline bool ComparerTextes(StringView AA, StringView AB, int32_t& AResultat) {
  AResultat = CompareString(LOCALE_USER_DEFAULT, 0, AA.data(), static_cast<int32_t>(AA.size()), AB.data(),
                            static_cast<int32_t>(AB.size())) -
              2;
  return AResultat != 0;
}
inline bool ComparerTextesSansCasse(StringView AA, StringView AB, int32_t& AResultat) {
  AResultat = CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, AA.data(), static_cast<int32_t>(AA.size()), AB.data(),
                            static_cast<int32_t>(AB.size())) -
              2;
  return AResultat != 0;
}
// A comparison function for the generic comparers: -1, 0 or 1.
int32_t ComparerTextesSansCasseNiAccents(const String& AA, const String& AB);
bool ComparerZonesOctets(const void* AA, const void* AB, size_t ALongueur, int32_t& AResultat);
// Lengths first (aResultat = length(a) - length(b), not clamped), then bytes.
bool ComparerTableauxOctets(const TBytes& AA, const TBytes& AB, int32_t& AResultat);
// Element by element; a prefix sorts first.
bool ComparerTableauxCardinaux(std::span<const uint32_t> AA, std::span<const uint32_t> AB, int32_t& AResultat);

std::vector<uint32_t> TableauDeCardinaux(std::span<const uint32_t> AElements);
std::vector<String> TableauDeChaines(std::span<const String> AElements);
// A copy sharing nothing with the original, for handing to another thread.
std::vector<String> CopierTableauChainesIndependant(const std::vector<String>& ATableau);
// Arrays here are values, never shared: 0 for an empty array, else 1.
template <typename T>
int32_t NombreReferencesTableau(const std::vector<T>& ATableau) {
  return ATableau.empty() ? 0 : 1;
}

}  // namespace orv
