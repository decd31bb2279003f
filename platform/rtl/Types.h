// Small geometric records of the run-time, shared by the windows and by the
// interfaces that pass window positions through.
#pragma once

#include <cstdint>

namespace orv {

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace orv
