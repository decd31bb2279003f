// A node as the tree view shows it on a row, and what a drag started in the tree view carries:
// the dragged node's information, put in the drag object's extension dictionary under the GUID of
// ITreeviewDragInfo so that any control receiving the drop, inside the view or not, finds which
// node it was. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "foundation/object/ObjetInterfacable.h"
#include "lists/tables/TableAffTreeList.h"

namespace orv {

// A node seen from a row: its number, a copy of its record, its place among its parent's
// children (the root's list for a top-level node) and the row's rank minus one.
struct TypeNodeInfo {
  uint32_t Numero = 0;
  TypeTreeNode Node;
  int32_t Index = 0;
  int32_t AbsoluteIndex = 0;
};

class ITreeviewDragInfo : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0E1BC676-25DB-4DD0-9DC4-970FA468E1E6}");
  virtual TypeNodeInfo GetOriginNodeInfo() = 0;

protected:
  ~ITreeviewDragInfo() = default;
};

class TTreeViewDragInfo : public TObjetInterfacable, public ITreeviewDragInfo {
  ORV_CLASSE(TTreeViewDragInfo, TObjetInterfacable, ITreeviewDragInfo)
public:
  explicit TTreeViewDragInfo(const TypeNodeInfo& AOrigine) : TObjetInterfacable(true), FOriginNodeInfo(AOrigine) {}
  TypeNodeInfo GetOriginNodeInfo() override { return FOriginNodeInfo; }

private:
  TypeNodeInfo FOriginNodeInfo;
};

}  // namespace orv
