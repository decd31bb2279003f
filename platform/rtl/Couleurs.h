// Colour values as the console stores and passes them: the foundation's
// colour sets, the skins, the charts' stored options and every drawing call
// use the one TColor defined here. Plain data, without any window system:
// system colours are resolved through a fixed palette of the usual light
// desktop colours.
#pragma once

#include <array>
#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

// A colour: 0x00BBGGRR (low byte red), or a negative value 0xFF0000nn naming
// the system colour of index nn. clNone (0x1FFFFFFF) means "no colour".
using TColor = int32_t;

// The system colours are 0xFF000000 plus the index of the colour.
inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);

inline constexpr TColor clNone = 0x1FFFFFFF;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clAliceblue = 0xFFF8F0;

inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoBk = clSystemColor | 24;

// The colour of red, green and blue bytes.
constexpr TColor RGB(uint8_t AR, uint8_t AG, uint8_t AB) { return static_cast<TColor>(AR | (AG << 8) | (AB << 16)); }
constexpr uint8_t GetRValue(TColor AC) { return static_cast<uint8_t>(AC & 0xFF); }
constexpr uint8_t GetGValue(TColor AC) { return static_cast<uint8_t>((AC >> 8) & 0xFF); }
constexpr uint8_t GetBValue(TColor AC) { return static_cast<uint8_t>((AC >> 16) & 0xFF); }

// The colour of a red, green, blue value written 0xRRGGBB, as colours are
// written in tables: CouleurRVB(0x0078D7) is RGB(0x00, 0x78, 0xD7).
constexpr TColor CouleurRVB(uint32_t ARvb) {
  return static_cast<TColor>(((ARvb >> 16) & 0xFF) | (ARvb & 0xFF00) | ((ARvb & 0xFF) << 16));
}

// The system colours by index (window, text, button face...).
const std::array<TColor, 31>& PaletteSysteme();

// A negative value is replaced by the system colour of index its low byte (0
// beyond the palette); any other value, clNone included, is returned unchanged.
TColor ColorToRGB(TColor AColor);

// The name of the constant of that value ("clRed", "clWindowText", "clNone"),
// else "$" and eight upper-case hexadecimal digits ("$00E47501").
String ColorToString(TColor AColor);

}  // namespace orv
