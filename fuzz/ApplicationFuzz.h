// The one application of a fuzz program over the windows' library: the targets that decode or draw
// through Qt call it from their LLVMFuzzerInitialize, before their first input.
#pragma once

namespace orv::fuzz {

// The surroundings of the drawing tests (Qt's offscreen platform unless QT_QPA_PLATFORM says
// otherwise, 96 dots per inch, no scaling, the pinned fonts), then the application object and its
// loop, kept for the whole run. Idempotent.
void PreparerApplicationFuzz();

}  // namespace orv::fuzz
