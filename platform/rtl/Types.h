// Small geometric records of the run-time, shared by the windows and by the
// interfaces that pass window positions and alignments through.
#pragma once

#include <cstdint>

namespace orv {

// Where something stands vertically in a box (a control's text, a sign on a pictogram).
enum TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
// Where something stands horizontally in a box.
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

// The answer of a modal window or message box: the button that closed it.
using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrNoToAll = 13;
inline constexpr TModalResult mrYesToAll = 14;

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) {
  return TRect{ALeft, ATop, ARight, ABottom};
}

// a x b / c, rounded to the nearest (halves away from zero), computed on 64
// bits; -1 when c is 0, as the system's function answers.
constexpr int32_t MulDiv(int32_t AA, int32_t AB, int32_t AC) {
  if (AC == 0) return -1;
  const int64_t produit = int64_t{AA} * AB;
  const int64_t moitie = (AC < 0 ? -int64_t{AC} : int64_t{AC}) / 2;
  const bool negatif = (produit < 0) != (AC < 0);
  const int64_t absolu = ((produit < 0 ? -produit : produit) + moitie) / (AC < 0 ? -int64_t{AC} : int64_t{AC});
  return static_cast<int32_t>(negatif ? -absolu : absolu);
}

}  // namespace orv
