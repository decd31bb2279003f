/*
 * Holds the non-template part of the shared arrays: the growth rule and the functions that raise
 * the containers' errors.
 */
#include "foundation/containers/TableauPartage.h"

#include <limits>

#include "foundation/containers/Chaines_Conteneurs.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

int32_t CalculerCapaciteListe(int32_t ACount) {
  if (ACount <= 7) return 8;
  // Computed in 64 bits so the sum cannot overflow before the cap: 10 gives 15.
  const int64_t capacite = std::min<int64_t>(static_cast<int64_t>(ACount) + ACount / 2,
                                             std::numeric_limits<int32_t>::max());
  // Only a count already at the int32_t maximum gets here.
  if (capacite <= ACount) throw std::bad_alloc();
  return static_cast<int32_t>(capacite);
}

void ErreurEtendue() { throw ERangeError(String(SRangeError)); }

void ErreurInitialisation() { throw EListError(String(RS_ErreurInitialisation)); }

void ErreurDoublon() { throw EListError(String(SGenericDuplicateItem)); }

}  // namespace orv
