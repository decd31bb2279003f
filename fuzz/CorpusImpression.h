// The starting inputs of the print options' fuzz target, made by the options' own writers.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orv::fuzz {

// Name and XML bytes of each input.
std::vector<std::pair<std::string, std::string>> GrainesOptionsImpression();

}  // namespace orv::fuzz
