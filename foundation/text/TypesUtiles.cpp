#include "foundation/text/TypesUtiles.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "foundation/text/ComparaisonLocale.h"

namespace orv {

namespace {

template <typename T>
bool Comparer(T a, T b, int32_t& r) {
  r = a < b ? -1 : (b < a ? 1 : 0);
  return r != 0;
}

bool ComparerLocale(uint32_t flags, StringView a, StringView b, int32_t& r) {
  r = CompareString(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int32_t>(a.size()), b.data(),
                    static_cast<int32_t>(b.size())) -
      2;
  return r != 0;
}

}  // namespace

bool ComparerEntiers(int32_t a, int32_t b, int32_t& r) { return Comparer(a, b, r); }
bool ComparerCardinaux(uint32_t a, uint32_t b, int32_t& r) { return Comparer(a, b, r); }
bool ComparerEntiers64(int64_t a, int64_t b, int32_t& r) { return Comparer(a, b, r); }
bool ComparerBooleens(bool a, bool b, int32_t& r) { return Comparer<uint8_t>(a, b, r); }

bool ComparerOctets(uint8_t a, uint8_t b, int32_t& r) {
  r = int32_t(a) - int32_t(b);
  return r != 0;
}

bool ComparerReels(double a, double b, int32_t& r) {
  r = a == b ? 0 : (a < b ? -1 : 1);
  return r != 0;
}

bool ComparerReelsOrdreTotal(double a, double b, int32_t& r) {
  const uint64_t ba = std::bit_cast<uint64_t>(a), bb = std::bit_cast<uint64_t>(b);
  if (ba == bb) {
    r = 0;
    return false;
  }
  // Class ranks: 0 negative NaN, 1 -inf, 2 finite, 3 +inf, 4 positive NaN.
  auto rang = [](double v, uint64_t bits) {
    if (std::isnan(v)) return (bits >> 63) ? 0 : 4;
    if (std::isinf(v)) return v < 0 ? 1 : 3;
    return 2;
  };
  const int ra = rang(a, ba), rb = rang(b, bb);
  if (ra != rb) return Comparer(ra, rb, r);
  if (ra == 2) return ComparerReels(a, b, r);
  if (ra == 4) return Comparer(ba, bb, r);
  return Comparer(bb, ba, r);  // two negative NaNs: patterns the other way round
}

int32_t ComparerTextesSansCasseNiAccents(const String& a, const String& b) {
  int32_t r;
  ComparerLocale(NORM_IGNORECASE | NORM_IGNORENONSPACE, a, b, r);
  return r;
}

bool ComparerZonesOctets(const void* a, const void* b, size_t aLongueur, int32_t& r) {
  const auto* pa = static_cast<const uint8_t*>(a);
  const auto* pb = static_cast<const uint8_t*>(b);
  for (size_t i = 0; i < aLongueur; ++i)
    if (pa[i] != pb[i]) return Comparer(pa[i], pb[i], r);
  r = 0;
  return false;
}

bool ComparerTableauxOctets(const TBytes& a, const TBytes& b, int32_t& r) {
  if (&a == &b) {
    r = 0;
    return false;
  }
  r = static_cast<int32_t>(a.size()) - static_cast<int32_t>(b.size());
  if (r != 0) return true;
  return ComparerZonesOctets(a.data(), b.data(), a.size(), r);
}

bool ComparerTableauxCardinaux(std::span<const uint32_t> a, std::span<const uint32_t> b, int32_t& r) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (ComparerCardinaux(a[i], b[i], r)) return true;
  return ComparerEntiers(static_cast<int32_t>(a.size()), static_cast<int32_t>(b.size()), r);
}

std::vector<uint32_t> TableauDeCardinaux(std::span<const uint32_t> e) { return {e.begin(), e.end()}; }
std::vector<String> TableauDeChaines(std::span<const String> e) { return {e.begin(), e.end()}; }

std::vector<String> CopierTableauChainesIndependant(const std::vector<String>& aTableau) {
  std::vector<String> copie;
  copie.reserve(aTableau.size());
  for (const String& s : aTableau) copie.emplace_back(s.data(), s.size());
  return copie;
}

}  // namespace orv
