/*
 * Keeps article numbers as bits in 64-bit words, with a count kept in step so that emptiness and
 * size need no scan. Each method that changes bits calls Sauver first, which copies the words once
 * per transaction level. Rollback puts that copy back, and Commit passes it outwards or drops it.
 */
#include "database/tables/BitsArticles.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace orv {

void TBitsArticles::Sauver() {
  if (FNiveaux.empty() || FNiveaux.back().Sauve) return;
  TNiveau& niveau = FNiveaux.back();
  niveau.Mots = FMots;
  niveau.Nombre = FNombre;
  niveau.Sauve = true;
}

bool TBitsArticles::Add(uint32_t ANumero) {
  // Testing against the base first also keeps the unsigned subtraction below from wrapping round.
  if (ANumero <= FBase || Contains(ANumero)) return false;
  const uint32_t relatif = ANumero - FBase;
  Sauver();
  // With base 100, number 230 gives 130, so word 2, bit 2; two existing words then grow to four,
  // the larger of 3 and 4.
  if (relatif / 64 >= FMots.size()) FMots.resize(std::max<std::size_t>(relatif / 64 + 1, FMots.size() * 2), 0);
  FMots[relatif / 64] |= uint64_t{1} << (relatif % 64);
  ++FNombre;
  return true;
}

bool TBitsArticles::Remove(uint32_t ANumero) {
  if (!Contains(ANumero)) return false;
  Sauver();
  const uint32_t relatif = ANumero - FBase;
  FMots[relatif / 64] &= ~(uint64_t{1} << (relatif % 64));
  --FNombre;
  return true;
}

void TBitsArticles::Clear() {
  if (FNombre == 0) return;
  Sauver();
  FMots.assign(FMots.size(), 0);
  FNombre = 0;
}

uint32_t TBitsArticles::Premier() const {
  if (FNombre == 0) return 0;
  for (std::size_t i = 0; i < FMots.size(); ++i)
    if (FMots[i] != 0)
      return FBase + static_cast<uint32_t>(i * 64 + static_cast<std::size_t>(std::countr_zero(FMots[i])));
  return 0;
}

std::vector<uint32_t> TBitsArticles::GetItems() const {
  std::vector<uint32_t> numeros;
  numeros.reserve(static_cast<std::size_t>(FNombre));
  for (std::size_t i = 0; i < FMots.size() && numeros.size() < static_cast<std::size_t>(FNombre); ++i) {
    // Each turn clears the lowest set bit: a word of binary 10100 yields bit 2, then bit 4.
    for (uint64_t mot = FMots[i]; mot != 0; mot &= mot - 1)
      numeros.push_back(FBase + static_cast<uint32_t>(i * 64 + static_cast<std::size_t>(std::countr_zero(mot))));
  }
  return numeros;
}

void TBitsArticles::Commit() {
  if (FNiveaux.empty()) return;
  // Moved out before the pop destroys it. If the enclosing level has its own copy, that older one
  // stays and this one is dropped.
  TNiveau niveau = std::move(FNiveaux.back());
  FNiveaux.pop_back();
  // The bits from before this level are also those from before the enclosing one when the
  // enclosing level had changed nothing yet.
  if (niveau.Sauve && !FNiveaux.empty() && !FNiveaux.back().Sauve) FNiveaux.back() = std::move(niveau);
}

void TBitsArticles::Rollback() {
  if (FNiveaux.empty()) return;
  TNiveau& niveau = FNiveaux.back();
  // A level without a copy changed nothing, so the current bits are already the right ones.
  if (niveau.Sauve) {
    FMots = std::move(niveau.Mots);
    FNombre = niveau.Nombre;
  }
  FNiveaux.pop_back();
}

}  // namespace orv
