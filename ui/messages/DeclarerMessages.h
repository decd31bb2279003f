// Start-up declarations of the message boxes: their resource strings (the
// kinds of box in their captions), declared after the controls' ones. Called
// once by the program's start-up.
#pragma once

namespace orv {

void DeclarerChainesMessages();

}  // namespace orv
