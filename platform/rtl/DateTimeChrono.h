// Dates to and from the system clock (std::chrono), to the millisecond, for
// the few units that meet file times and clock readings. Apart from DateTime.h
// so that the many users of TDateTime do not read <chrono>; defined in
// DateTime.cpp.
#pragma once

#include <chrono>

#include "platform/rtl/DateTime.h"

namespace orv {

// Through the system's time zone unless enUTC. A date outside the clock's
// range (about 1677..2262) raises EConvertError.
std::chrono::system_clock::time_point DateTimeEnTimePoint(TDateTime ADt, bool AEnUTC = false);
TDateTime TimePointEnDateTime(std::chrono::system_clock::time_point ATp, bool AEnUTC = false);

}  // namespace orv
