// The event a skinned control raises before its hint shows, shared by the
// flat buttons and the labels.
#pragma once

#include <functional>

#include "platform/vcl/Controls.h"

namespace orv {

// May change the hint before it shows (OnHint); an empty text shows none.
using TOnHint = std::function<void(TComponent& ASender, THintInfo& AInfo)>;

}  // namespace orv
