// The display name of a person (a user, a contact) in one of the console's layouts: surname alone,
// with the civility, with the first name before or after, as an initial, with all first names.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// ANom: surname; APrenoms: the first names in order; APositionDernierPrenom: the position of the
// last first name (kept for the callers that have it); APrenomUsuel: the usual first name (may be
// empty); APrefixe: a text put before, such as the civility; ALayout: 0 to 26 (anything else gives
// the empty text). The result is trimmed of surrounding spaces.
String FormaterNomPersonne(StringView ANom, const std::vector<String>& APrenoms, int32_t APositionDernierPrenom,
                           StringView APrenomUsuel, StringView APrefixe, int32_t ALayout);

}  // namespace orv
