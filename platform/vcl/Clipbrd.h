// The system clipboard as the console uses it: text (UTF-16 throughout) and
// pictures. The edits copy and paste through it, the skinned controls and the
// HTML viewer copy their selection as text, the graphics helpers read and
// write pictures. A picture read from it is outside input: it is decoded
// within the image limits. One object for the process (Clipboard()), GUI
// thread only; on the offscreen platform it still round-trips within the
// process.
#pragma once

#include <cstdint>
#include <span>

#include "platform/rtl/String.h"

namespace orv {

class TBitmap;

// The formats HasFormat knows: text (both kinds answer for any text) and a
// picture.
using TClipboardFormat = uint16_t;
inline constexpr TClipboardFormat CF_TEXT = 1;
inline constexpr TClipboardFormat CF_BITMAP = 2;
inline constexpr TClipboardFormat CF_UNICODETEXT = 13;

class TClipboard {
public:
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // The text held; empty when it holds none.
  String AsText() const;
  // The text, cut to its first AMaximum characters (a surrogate pair is
  // never split): what a bounded field pastes.
  String TexteBorne(size_t AMaximum) const;
  void SetAsText(StringView AValue);
  bool HasFormat(TClipboardFormat AFormat) const;
  // The picture held, in ABitmap (32 bits); false when the clipboard holds
  // none or one beyond the image limits (ABitmap then unchanged).
  bool LireImage(TBitmap& ABitmap) const;
  void DefinirImage(const TBitmap& ABitmap);
  void Clear();

private:
  friend TClipboard& Clipboard();
  TClipboard() = default;
};

// A picture another program put on the clipboard, as the PNG bytes it
// offers: decoded within the image limits into ABitmap (32 bits); false,
// ABitmap unchanged, for bytes that are no picture or one too large.
// Outside input.
bool LireImagePressePapiers(std::span<const uint8_t> AOctets, TBitmap& ABitmap);

// The process's clipboard. Raises EInvalidOperation without the toolkit's
// application.
TClipboard& Clipboard();

}  // namespace orv
