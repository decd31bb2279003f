// Resizing any picture in place with the cubic scaler, plain stretching as
// the fallback, and the texts of the imaging codec errors kept for messages.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"

namespace orv {

// Only for AWidth > 1, AHeight > 1 and a new size; a failure leaves the
// picture as it was and is not reported. A PNG stays a PNG, opacity included.
void RedimensionnerGraphique(TGraphic& AGraphic, int AWidth, int AHeight);
// Scales in place: true when the cubic scaler did it; false when there is
// nothing to do (nil, an empty side, the same size) or when the picture had
// to be stretched instead.
bool RedimensionnerImageWIC(TGraphic* AImage, int AWidth, int AHeight, int AModeInterpolation);
// "Erreur lors de l'utilisation de windowscodecs.dll (ERR <name>)" for a
// known codec error code, else "Unknown WinCodec Error".
String TexteErreurWinCodec(uint32_t ACode);

}  // namespace orv
