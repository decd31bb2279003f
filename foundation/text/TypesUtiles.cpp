/*
 * Compares pairs of values, leaving the order in an output parameter while the Boolean result
 * tells whether they differ. The 32-bit and 64-bit integer forms share one template that needs
 * only "<"; reals, byte arrays and locale text have rules of their own. The last functions copy
 * spans and vectors into new vectors.
 */
#include "foundation/text/TypesUtiles.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "foundation/text/ComparaisonLocale.h"

namespace orv {

namespace {

template <typename T>
bool Comparer(T AA, T AB, int32_t& AR) {
  AR = AA < AB ? -1 : (AB < AA ? 1 : 0);
  return AR != 0;
}

bool ComparerLocale(uint32_t AFlags, StringView AA, StringView AB, int32_t& AR) {
  // CompareString answers 1, 2 or 3 for less, equal or greater, so subtracting 2 gives -1, 0 or 1.
  AR = CompareString(LOCALE_USER_DEFAULT, AFlags, AA.data(), static_cast<int32_t>(AA.size()), AB.data(),
                     static_cast<int32_t>(AB.size())) -
       2;
  return AR != 0;
}

}  // namespace

bool ComparerEntiers(int32_t AA, int32_t AB, int32_t& AR) { return Comparer(AA, AB, AR); }
bool ComparerCardinaux(uint32_t AA, uint32_t AB, int32_t& AR) { return Comparer(AA, AB, AR); }
bool ComparerEntiers64(int64_t AA, int64_t AB, int32_t& AR) { return Comparer(AA, AB, AR); }
bool ComparerBooleens(bool AA, bool AB, int32_t& AR) { return Comparer<uint8_t>(AA, AB, AR); }

bool ComparerOctets(uint8_t AA, uint8_t AB, int32_t& AR) {
  // Both bytes are widened first, so 3 against 200 gives -197 without wrapping.
  AR = int32_t(AA) - int32_t(AB);
  return AR != 0;
}

bool ComparerReels(double AA, double AB, int32_t& AR) {
  AR = AA == AB ? 0 : (AA < AB ? -1 : 1);
  return AR != 0;
}

bool ComparerReelsOrdreTotal(double AA, double AB, int32_t& AR) {
  const uint64_t ba = std::bit_cast<uint64_t>(AA), bb = std::bit_cast<uint64_t>(AB);
  if (ba == bb) {
    AR = 0;
    return false;
  }
  // Class ranks: 0 negative NaN, 1 -inf, 2 finite, 3 +inf, 4 positive NaN.
  auto rang = [](double AV, uint64_t ABits) {
    if (std::isnan(AV)) return (ABits >> 63) ? 0 : 4;
    if (std::isinf(AV)) return AV < 0 ? 1 : 3;
    return 2;
  };
  const int ra = rang(AA, ba), rb = rang(AB, bb);
  if (ra != rb) return Comparer(ra, rb, AR);
  if (ra == 2) return ComparerReels(AA, AB, AR);
  // Two infinities of one sign have the same bits and returned above, so an equal rank other than
  // 2 means two NaNs with different patterns.
  if (ra == 4) return Comparer(ba, bb, AR);
  return Comparer(bb, ba, AR);  // two negative NaNs: patterns the other way round
}

int32_t ComparerTextesSansCasseNiAccents(const String& AA, const String& AB) {
  int32_t r;
  ComparerLocale(NORM_IGNORECASE | NORM_IGNORENONSPACE, AA, AB, r);
  return r;
}

bool ComparerZonesOctets(const void* AA, const void* AB, size_t ALongueur, int32_t& AR) {
  const auto* pa = static_cast<const uint8_t*>(AA);
  const auto* pb = static_cast<const uint8_t*>(AB);
  for (size_t i = 0; i < ALongueur; ++i)
    if (pa[i] != pb[i]) return Comparer(pa[i], pb[i], AR);
  AR = 0;
  return false;
}

bool ComparerTableauxOctets(const TBytes& AA, const TBytes& AB, int32_t& AR) {
  if (&AA == &AB) {
    AR = 0;
    return false;
  }
  // 3 bytes against 5 give -2 without a byte being read; the zone comparison below relies on equal
  // lengths.
  AR = static_cast<int32_t>(AA.size()) - static_cast<int32_t>(AB.size());
  if (AR != 0) return true;
  return ComparerZonesOctets(AA.data(), AB.data(), AA.size(), AR);
}

bool ComparerTableauxCardinaux(std::span<const uint32_t> AA, std::span<const uint32_t> AB, int32_t& AR) {
  for (size_t i = 0; i < AA.size() && i < AB.size(); ++i)
    if (ComparerCardinaux(AA[i], AB[i], AR)) return true;
  // Reached when the shared part is equal: {1, 2} goes before {1, 2, 3}, but {2} after {1, 9},
  // unlike the length-first byte arrays.
  return ComparerEntiers(static_cast<int32_t>(AA.size()), static_cast<int32_t>(AB.size()), AR);
}

std::vector<uint32_t> TableauDeCardinaux(std::span<const uint32_t> AE) { return {AE.begin(), AE.end()}; }
std::vector<String> TableauDeChaines(std::span<const String> AE) { return {AE.begin(), AE.end()}; }

std::vector<String> CopierTableauChainesIndependant(const std::vector<String>& ATableau) {
  std::vector<String> copie;
  copie.reserve(ATableau.size());
  // Builds each string from its characters, not with the copy constructor, so nothing is shared
  // even if String copies share storage.
  for (const String& s : ATableau) copie.emplace_back(s.data(), s.size());
  return copie;
}

}  // namespace orv
