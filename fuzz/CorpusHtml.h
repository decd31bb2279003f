// The starting inputs of the HTML fragments' fuzz target, made by the HTML layer's own writers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/String.h"

namespace orv::fuzz {

// Name and text of each input.
std::vector<std::pair<std::string, String>> GrainesFragmentsHtml();
// The same for the attributes and inline CSS of a tag (the text after the tag's name).
std::vector<std::pair<std::string, String>> GrainesAttributsHtml();
std::vector<std::pair<std::string, String>> GrainesDocumentHtml();

}  // namespace orv::fuzz
