// The application's look at every key released in its windows, before the control that has the
// focus hears it: where the shell hooks the keys that work anywhere in the console (the developer
// tools' F11). One hook for the process; GUI thread only.
#pragma once

#include <functional>

#include "platform/vcl/Controls.h"

namespace orv {

// Answers true when it handled the key: the control then does not hear it.
using TypeToucheRelacheeApplication = std::function<bool(Word AKey, TShiftState AShift)>;

// Replaces the hook (nullptr: none). A handler's exception goes to the application's handler.
void DefinirToucheRelacheeApplication(TypeToucheRelacheeApplication AHook);

}  // namespace orv
