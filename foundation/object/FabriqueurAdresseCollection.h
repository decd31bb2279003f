// Addresses of the display collections ("onglet.page.sous-page"): the tab
// strip finds a page by cutting its dotted address into parts.
#pragma once

#include <vector>

#include "platform/rtl/String.h"

namespace orv {

class TFabriqueurAdresseCollection {
public:
  // The parts of AAdresse split at every "." (empty parts kept); no part at
  // all for an empty address.
  static std::vector<String> SplitAdresse(StringView AAdresse);
};

}  // namespace orv
