// The starting inputs of the fuzz targets of the servers' records, written by the records' own
// writers (made in a unit of their own: the component layer's headers and the archive's cannot
// share one).
#pragma once

#include <string>
#include <tuple>
#include <vector>

namespace orv::fuzz {

// Target, name and bytes of each input.
std::vector<std::tuple<std::string, std::string, std::string>> GrainesServeurs();

}  // namespace orv::fuzz
