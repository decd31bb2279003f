// The confirmation asked before a user's PIN code is replaced, with the choice of also forgetting
// the devices and browsers the user registered. GUI thread only.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The HTML of the box: the question, then the check box "CB_Suppression", checked.
String HtmlConfirmationNouveauCodePIN(StringView AQuestion);

// Modal, over the main window: true when the administrator answers Yes; ASupprimerAppareils is then
// the state of the check box.
bool ConfirmerNouveauCodePIN(StringView AQuestion, bool& ASupprimerAppareils);

}  // namespace orv
