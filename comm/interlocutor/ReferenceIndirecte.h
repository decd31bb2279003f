// An indirect reference: one counted cell holding a plain pointer to an object that its delegates
// reach through it. The object sets the cell to nil when it goes or disconnects, so that a delegate
// still registered somewhere (a connector's multicast invoker) does nothing from then on, without
// the delegate keeping the object alive. Used on the GUI thread only.
#pragma once

#include "foundation/object/ObjetInterfacable.h"

namespace orv {

template <class T>
class TReferenceIndirecte : public TObjetInterfacable {
  ORV_CLASSE(TReferenceIndirecte, TObjetInterfacable)
public:
  explicit TReferenceIndirecte(T* ACible) : TObjetInterfacable(true), FCible(ACible) {}

  T* Get() const { return FCible; }
  void Set(T* ACible) { FCible = ACible; }

private:
  T* FCible;
};

}  // namespace orv
