// The traces the e-mail settings write on request (Shift and Ctrl held during a query or a test):
// a text file of the user's private temporary folder, emptied first, its secrets masked, opened
// afterwards with the desktop opener. GUI thread only.
#pragma once

#include <memory>

#include "foundation/logging/CustomTraceur.h"
#include "platform/rtl/String.h"

namespace orv {

// A trace on ANom in the private folder, AChemin its path; nullptr (and AChemin empty) when the
// folder or the file cannot be had safely: the work then runs untraced.
std::unique_ptr<TCustomTraceur> OuvrirTracePrivee(StringView ANom, String& AChemin);

// Whether Shift and Ctrl, and no other modifier, are held.
bool ShiftEtCtrlSeuls();

}  // namespace orv
