// A sort field: an unsigned 32-bit field of a table's records that holds each article's rank in a
// chosen order, brought up to date on request, so that lists sort and filter on it like on any
// other field.
#pragma once

#include "foundation/object/Interface.h"

namespace orv {

class IChampTri : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B2AA5DAD-EEF1-4960-BDFF-1587D550BBC6}");
  // Brings every article's field up to date.
  virtual void MettreAJour() = 0;
};

}  // namespace orv
