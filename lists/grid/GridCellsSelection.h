// The cells selected one by one when the grid selects cells rather than rows:
// kept in the order they were added (the first is the anchor a block grows
// from), with their membership answered by an index beside the list, so that
// asking for a cell costs the same on a selection of any size.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "lists/cells/TypesListeKerbel.h"

namespace orv {

class TGridCellsSelection {
public:
  int32_t Count() const { return static_cast<int32_t>(FCellules.size()); }
  bool EstVide() const { return FCellules.empty(); }
  const TListCoord& operator[](int32_t AIndex) const { return FCellules.at(static_cast<size_t>(AIndex)); }
  // The first cell added; raises when empty.
  const TListCoord& Ancre() const { return FCellules.at(0); }
  bool Contient(TListCoord ACellule) const { return FPositions.contains(Cle(ACellule)); }
  // Appends the cell unless it is there; whether it was added.
  bool Ajouter(TListCoord ACellule);
  // Whether it was there.
  bool Retirer(TListCoord ACellule);
  void Vider();
  // Removes every cell APredicat accepts, in one pass over the list.
  template <class P>
  int32_t RetirerSi(P&& APredicat) {
    std::vector<TListCoord> restantes;
    restantes.reserve(FCellules.size());
    for (const TListCoord& c : FCellules)
      if (!APredicat(c)) restantes.push_back(c);
    const auto retirees = static_cast<int32_t>(FCellules.size() - restantes.size());
    if (retirees != 0) Remplacer(std::move(restantes));
    return retirees;
  }
  // The list becomes ACellules, in their order, each cell once.
  void Remplacer(std::vector<TListCoord> ACellules);
  const std::vector<TListCoord>& Cellules() const { return FCellules; }

private:
  static uint64_t Cle(TListCoord AC) {
    return (uint64_t{static_cast<uint32_t>(AC.X)} << 32) | static_cast<uint32_t>(AC.Y);
  }
  std::vector<TListCoord> FCellules;
  std::unordered_map<uint64_t, size_t> FPositions;  // cell -> index in FCellules
};

// Orders two cells by row, then by column: a sorted copy of a selection.
struct TSelectCellByRowComparer {
  static int Compare(const TListCoord& AA, const TListCoord& AB) {
    if (AA.Y != AB.Y) return AA.Y < AB.Y ? -1 : 1;
    if (AA.X != AB.X) return AA.X < AB.X ? -1 : 1;
    return 0;
  }
  bool operator()(const TListCoord& AA, const TListCoord& AB) const { return Compare(AA, AB) < 0; }
};

}  // namespace orv
