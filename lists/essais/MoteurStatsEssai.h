// The statistics engine alone, for the tests and benchmarks of its
// computations: the list's side of its source answers nothing.
#pragma once

#include <vector>

#include "lists/tables/GenStatsObject.h"

namespace orv {

class TMoteurStatsEssai : public TGenStatsObject {
public:
  bool PreparerColonne(TAbstractInfoColonneBase*) override { return false; }
  std::vector<TAbstractInfoColonneBase*> GetColonnes(String&, String&) override { return {}; }
  String TexteCoordonnees(const TListCoord&) override { return String(); }
  TAbstractInfoColonneBase* GetColonne(int32_t) override { return nullptr; }
  TNomsNiveaux GetNomsNiveaux() override { return {}; }
  void MarquerColonnes(TAbstractInfoColonneBase*, TAbstractInfoColonneBase*) override {}
  void SelectionnerCellules(const std::vector<TListCoord>&) override {}
};

}  // namespace orv
