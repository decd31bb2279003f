#include "foundation/properties/RestrictionsApiWindows.h"

namespace orv {

TypeRestrictionsApiWindows& RestrictionsApiWindows() {
  static TypeRestrictionsApiWindows restrictions;
  return restrictions;
}

}  // namespace orv
