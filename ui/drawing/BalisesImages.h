// The HTML image tags the console writes: an inline picture carried in the tag as Base64 data (the
// HTML pictogram drawing, list cells, reports) and the margin style that the image cache's own tags
// share. They sit with the drawing routines, under the pictograms and the HTML engine that use them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

class TPngImage;

// The data prefixes of inline pictures, numbered as the image kind of the tags: 0 png, 1 jpg, 2 gif,
// 3 tiff, 4 bmp, 5 x-wmf, 6 x-emf.
inline constexpr std::array<StringView, 7> PrefixesDonneesImage = {
    u"data:image/png;base64,", u"data:image/jpg;base64,",   u"data:image/gif;base64,",  u"data:image/tiff;base64,",
    u"data:image/bmp;base64,", u"data:image/x-wmf;base64,", u"data:image/x-emf;base64,"};

// "margin: <top>px <right>px <bottom>px <left>px;" of a rectangle holding the margins (left, top,
// right, bottom), inside style="..." when AAttribut; empty when the four values are 0.
String ConstruireStyleMarges(const TRect& AMarges, bool AAttribut);

// <img id="..." title="..." style="margin..." src="data:...;base64,..."/>, the id, the (escaped) title
// and the margins each left out when empty. AGenreImage numbers the data prefix; a number outside
// the list gives the PNG prefix.
String ConstruireBaliseImg(StringView ABase64, int32_t AGenreImage, const TRect& AMarges, StringView ATitre,
                           StringView AId);

// The same tag carrying the picture as PNG: empty for a missing picture, one without width or
// height, or one whose stream is empty. A named picture enlarged to the screen is written at its
// stored size (the HTML engine scales it again when it draws).
String ConstruireBaliseImgPng(const TPngImage* AImage, int32_t AGenreImage, const TRect& AMarges, StringView ATitre,
                              StringView AId);

}  // namespace orv
