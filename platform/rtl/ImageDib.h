// Bitmap resources: a device-independent bitmap as a resource holds it, the
// BMP file without its 14-byte file header (the pixels follow the header, the
// bit fields and the palette). 1, 4 and 8-bit palettes, 16, 24 and 32 bits,
// rows bottom first or top first, as LireBmp reads them, within the limits of
// LimitesImages.h.
#pragma once

#include <cstdint>
#include <span>

#include "platform/rtl/ImageBmp.h"
#include "platform/rtl/LimitesImages.h"

namespace orv {

// Raises EInvalidGraphic for a resource that is not a whole bitmap or is
// beyond the limits (checked on the header, before anything is allocated).
TPixelsBmp LireDib(std::span<const uint8_t> AOctets);

}  // namespace orv
