// The largest picture decoded from outside bytes (PNG, JPEG, bitmap resources):
// each side and the count of pixels, checked on the header before any pixel is
// allocated, and the bytes decoding holds at once (the decoded colours and
// what the decoder keeps besides: the raw rows of an interlaced PNG, the
// coefficients of a progressive JPEG). The readers grow their buffers with the
// rows the data actually gives, so a short file that announces a large picture
// costs what its data holds, not what its header announces.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rtl/ImageBmp.h"

namespace orv {

inline constexpr int32_t kCoteImageMax = 16384;
inline constexpr int64_t kPixelsImageMax = int64_t{64} << 20;
inline constexpr int64_t kOctetsImageMax = int64_t{256} << 20;

inline constexpr char16_t RS_ImageTropGrande[] = u"L'image est trop grande.";

// Raises EInvalidGraphic (RS_ImageTropGrande) for a size outside the limits;
// a side of 0 or less is the reader's business.
inline void VerifierTailleImage(int64_t ALargeur, int64_t AHauteur) {
  if (ALargeur > kCoteImageMax || AHauteur > kCoteImageMax || ALargeur * AHauteur > kPixelsImageMax)
    throw EInvalidGraphic(RS_ImageTropGrande);
}

// Makes AOctets ATaille bytes long as rows are decoded: the capacity doubles,
// up to AFinal (the size of the whole picture), so growing copies the rows a
// few times in all and never asks for more than the picture needs.
inline void AgrandirParLignes(std::vector<uint8_t>& AOctets, size_t ATaille, size_t AFinal) {
  if (ATaille > AOctets.capacity()) AOctets.reserve(std::max(ATaille, std::min(AFinal, 2 * AOctets.capacity())));
  AOctets.resize(ATaille);
}

}  // namespace orv
