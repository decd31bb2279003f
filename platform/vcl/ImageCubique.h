// Resizing pictures with a cubic filter: separable, Catmull-Rom kernel (widened
// by the ratio when shrinking), pixel centres aligned, edges repeated, computed
// on premultiplied colours so that the colour of transparent pixels never
// bleeds into their neighbours. A source or target side of 0 gives an empty
// picture.
#pragma once

#include <memory>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/PngImage.h"

namespace orv {

// A 24-bit bitmap gives a 24-bit bitmap; a 32-bit one a 32-bit one whose fourth
// bytes (the opacity) are resized with the colours.
std::unique_ptr<TBitmap> RedimensionnerImageCubique(const TBitmap& ASource, int ALargeur, int AHauteur);
// Keeps the colour type, bit depth, palette and opacity plane of the source.
std::unique_ptr<TPngImage> RedimensionnerImageCubique(const TPngImage& ASource, int ALargeur, int AHauteur);

}  // namespace orv
