// Opening a document or a link with the desktop's chosen application (a
// trace file, a help page, a partner's site).
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Opens the file or address with the verb "open" (the default verb when
// empty): the desktop opener is run with the target as its only argument,
// never through a shell. True when it reported success; other verbs have no
// opener here and give false.
bool ExecuterCommandeShell(StringView AFichierOuAdresse, StringView AVerbe = {});

}  // namespace orv
