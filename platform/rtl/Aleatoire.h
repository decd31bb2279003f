// Random bytes from the system's secure generator, for everything whose
// unpredictability protects something: generated passwords and keys, GUIDs,
// nonces. Never a seeded generator for these.
#pragma once

#include <cstddef>

namespace orv {

// Fills the buffer. Waits, at start-up only, until the system's generator is
// seeded. Raises EOSError ("getrandom") when the system refuses.
void OctetsAleatoires(void* AOctets, size_t ATaille);

}  // namespace orv
