// Fonts installed for this process from bytes in memory (a font the program carries as a
// resource), so that a canvas asked for the font's family draws with it. GUI thread only: the font
// database belongs to the graphical application.
#pragma once

#include <cstdint>
#include <span>

namespace orv {

// Identifies one installation; 0 is never a valid one.
using HFONTMEMOIRE = intptr_t;

// Installs the font of the bytes (copied) for the process. Gives the installation's handle and
// the number of faces installed, or 0 with a count of 0 when the bytes are no font or there is no
// graphical application.
HFONTMEMOIRE AddFontMemResourceEx(std::span<const uint8_t> AOctets, uint32_t& ANombrePolices);
// Removes an installation; false for 0 or a handle already removed.
bool RemoveFontMemResourceEx(HFONTMEMOIRE AHandle);

}  // namespace orv
