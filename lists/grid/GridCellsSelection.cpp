/*
 * Keeps an insertion-ordered list of cells and a hash index from cell to list position in step, so
 * each change here has to touch both.
 */
#include "lists/grid/GridCellsSelection.h"

namespace orv {

bool TGridCellsSelection::Ajouter(TListCoord ACellule) {
  // A duplicate fails here before the list is touched, so the cell keeps its first position.
  if (!FPositions.try_emplace(Cle(ACellule), FCellules.size()).second) return false;
  FCellules.push_back(ACellule);
  return true;
}

bool TGridCellsSelection::Retirer(TListCoord ACellule) {
  const auto trouve = FPositions.find(Cle(ACellule));
  if (trouve == FPositions.end()) return false;
  const size_t position = trouve->second;
  FPositions.erase(trouve);
  FCellules.erase(FCellules.begin() + static_cast<ptrdiff_t>(position));
  // The cells after it moved down by one: the order is the selection's.
  for (size_t i = position; i < FCellules.size(); ++i) FPositions[Cle(FCellules[i])] = i;
  return true;
}

// Taken by value: passing this selection's own Cellules() works, since Vider empties the member
// and not the copy.
void TGridCellsSelection::Remplacer(std::vector<TListCoord> ACellules) {
  Vider();
  FCellules.reserve(ACellules.size());
  FPositions.reserve(ACellules.size());
  for (const TListCoord& c : ACellules) Ajouter(c);
}

void TGridCellsSelection::Vider() {
  FCellules.clear();
  FPositions.clear();
}

}  // namespace orv
