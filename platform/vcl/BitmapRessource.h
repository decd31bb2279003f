// Bitmaps from bitmap resources (a device-independent bitmap without its file
// header, read by LireDib) and from decoded pixels.
#pragma once

#include "platform/rtl/ImageBmp.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Ressources.h"

namespace orv {

// The bitmap takes the pixels: 24 or 32 bits as they are.
void RemplirBitmap(TBitmap& ABitmap, const TPixelsBmp& APixels);

// The bitmap resource of that name of the module. Raises EResNotFound when the
// module does not hold it, EInvalidGraphic when it is not a valid bitmap; the
// bitmap is then unchanged.
void BitmapLoadFromResourceName(TBitmap& ABitmap, HMODULE AInstance, StringView ANom);

}  // namespace orv
