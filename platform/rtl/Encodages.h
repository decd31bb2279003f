// The text encodings the console reads and writes: UTF-8 (files it writes,
// the wire), UTF-16 in both byte orders, the Western ANSI code page 1252 and
// plain ASCII (file names). Each encoding turns a String into bytes and back,
// gives its byte-order mark, and byte-order marks found at the start of a file
// tell which encoding it uses.
#pragma once

#include <cstdint>
#include <span>

#include "platform/rtl/String.h"

namespace orv {

// The encodings are shared, process-wide objects: callers hold them by
// `const TEncoding*` and never free them.
class TEncoding {
public:
  enum class Type : uint8_t { UTF8, UTF16LE, UTF16BE, Windows1252, ASCII };

  static const TEncoding& UTF8();
  static const TEncoding& Unicode();           // UTF-16 little-endian
  static const TEncoding& BigEndianUnicode();  // UTF-16 big-endian
  static const TEncoding& ANSI();              // the ANSI code page of the console: 1252
  static const TEncoding& ASCII();             // code page 20127
  static const TEncoding& Get(Type AType);
  // The encoding of a code page number (65001, 1200, 1201, 1252, 20127);
  // nullptr for any other.
  static const TEncoding* GetEncoding(int ACodePage);

  // Recognises a byte-order mark at the start of the bytes (EF BB BF, FF FE,
  // FE FF): sets `encoding` to its encoding and returns the mark's length; with
  // no mark, leaves `encoding` alone and returns 0.
  static int DetecterBOM(std::span<const uint8_t> ABytes, const TEncoding*& AEncoding);

  Type GetType() const { return FType; }
  int CodePage() const { return FCodePage; }

  // What the code page cannot hold becomes "?" in both directions; invalid
  // UTF-8 becomes U+FFFD; UTF-16 is copied as it is (an odd last byte is
  // dropped). Never fails on bad input.
  TBytes GetBytes(StringView AText) const;
  String GetString(std::span<const uint8_t> ABytes) const;
  // The byte-order mark written before a text in this encoding (empty for the
  // single-byte code pages).
  std::span<const uint8_t> GetPreamble() const;

  TEncoding(const TEncoding&) = delete;
  TEncoding& operator=(const TEncoding&) = delete;

private:
  constexpr TEncoding(Type AType, int ACodePage) : FType(AType), FCodePage(ACodePage) {}

  Type FType;
  int FCodePage;
};

}  // namespace orv
