// The channel handles of the process. A channel is known to the layers above by a 64-bit number
// that is never reused in the process (a descriptor number is: notifications about a closed
// channel may still be queued when the kernel hands its number to a new one); the attachment
// point that opens a channel records here which descriptor the number stands for, and the
// sequencer reads and writes through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orv {

using THandleCanal = int64_t;
inline constexpr THandleCanal kAucunCanal = -1;

// A new handle for ADescripteur (-1: not known yet, set later with DefinirDescripteurCanal).
// Any thread.
THandleCanal EnregistrerCanal(int ADescripteur);
void DefinirDescripteurCanal(THandleCanal ACanal, int ADescripteur);
// The descriptor of the channel, -1 when the handle is unknown or has none yet.
int DescripteurCanal(THandleCanal ACanal);
// Forgets the handle and gives its descriptor back (-1 when it had none), for the caller to close.
int RetirerCanal(THandleCanal ACanal);

// The largest message a message-mode channel accepts.
inline constexpr size_t kTailleMaxMessageCanal = 16 * 1024 * 1024;
// Reads one whole message of a message-mode socket: its size is read first and checked against
// kTailleMaxMessageCanal (a larger message is dropped and EMSGSIZE returned). 0, EAGAIN or errno.
int LireMessageCanal(int ADescripteur, std::vector<uint8_t>& AMessage);

}  // namespace orv
