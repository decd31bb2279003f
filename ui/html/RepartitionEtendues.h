// The step of a table's layout that fits the columns (or rows) to the cells spanning several of
// them: visited in order, a spanning cell no larger than its columns takes their size plus the gaps
// between them; one larger grows its columns in proportion, and the visit starts again from the
// first cell. The restarts are replayed in one pass: a cell visited again changes only when one of
// its columns grew since, so only those are visited again, each group of cells over the same
// columns at once. A hostile table with thousands of spanning cells thus settles in about
// n log n steps instead of n squared, with the very sizes the restarts give. GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv {

// Table geometry stays within +-2^28 pixels: sums of a few such values still fit in 32 bits, whatever
// sizes and counts a hostile table asks for.
inline constexpr int64_t kLimiteGeometrieTable = int64_t{1} << 28;
inline int32_t BornerGeometrieTable(int64_t AValeur) {
  return static_cast<int32_t>(AValeur < -kLimiteGeometrieTable  ? -kLimiteGeometrieTable
                              : AValeur > kLimiteGeometrieTable ? kLimiteGeometrieTable
                                                                : AValeur);
}

// One spanning cell: its first column (row), how many it spans, and its size, borrowed.
struct TCelluleEtendue {
  size_t Debut;
  size_t Nombre;
  int32_t* Taille;
};

// ATailles: the columns' (rows') sizes, grown in place; AEtendues in the order of the visits;
// AEspace: the gap between two columns; AToujoursAffecter: every cell takes its columns' size plus
// the gaps, none grows them (a table shrunk to its area). A span running past the last column stops
// at it. When a cell seen over columns summing to 0 comes to grow them once they no longer do, the
// restarts are played one by one, at most AToursMax of them.
void RepartirEtendues(std::vector<int32_t>& ATailles, const std::vector<TCelluleEtendue>& AEtendues, int32_t AEspace,
                      bool AToujoursAffecter, size_t AToursMax);

// The two ways, for the tests that hold one against the other: in one pass (false, with sizes half
// changed, when it cannot replay the restarts), and by restarting the visits at most AToursMax times.
bool RepartirEnUnePasse(std::vector<int32_t>& ATailles, const std::vector<TCelluleEtendue>& AEtendues, int32_t AEspace,
                        bool AToujoursAffecter);
void RepartirParTours(std::vector<int32_t>& ATailles, const std::vector<TCelluleEtendue>& AEtendues, int32_t AEspace,
                      bool AToujoursAffecter, size_t AToursMax);

}  // namespace orv
