/*
 * Pins how text becomes bytes and back in five encodings, using tables of hand-written expected
 * bytes. The tests cover both directions of conversion, then malformed bytes, then the recognition
 * of a leading byte order mark and the lookup by code page number. The last two compare addresses,
 * so each encoding must remain one shared object, whichever accessor or lookup returns it.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Encodages.h"

namespace orv {
namespace {

using T = TEncoding::Type;

TEST(Encodages, TextsToBytesAndBackInEveryEncoding) {
  struct Cas {
    T type;
    String texte;
    TBytes octets;
    String relu;  // what the bytes give back
  } cas[] = {
      {T::UTF8, u"é𝄞", {0xC3, 0xA9, 0xF0, 0x9D, 0x84, 0x9E}, u"é𝄞"},
      {T::UTF16LE, u"é€𝄞", {0xE9, 0x00, 0xAC, 0x20, 0x34, 0xD8, 0x1E, 0xDD}, u"é€𝄞"},
      {T::UTF16BE, u"é€", {0x00, 0xE9, 0x20, 0xAC}, u"é€"},
      {T::Windows1252, u"€éœ", {0x80, 0xE9, 0x9C}, u"€éœ"},
      // What the code page cannot hold becomes "?": a letter, an astral
      // character (one "?"), a lone surrogate.
      {T::Windows1252, u"aĀ𝄞\xD800", {0x61, 0x3F, 0x3F, 0x3F}, u"a???"},
      {T::ASCII, u"Élève", {0x3F, 0x6C, 0x3F, 0x76, 0x65}, u"?l?ve"},
      {T::UTF8, u"", {}, u""},
      {T::Windows1252, u"", {}, u""},
  };
  for (const auto& c : cas) {
    const TEncoding& e = TEncoding::Get(c.type);
    EXPECT_EQ(e.GetBytes(c.texte), c.octets) << e.CodePage();
    EXPECT_EQ(e.GetString(c.octets), c.relu) << e.CodePage();
  }
}

// In the UTF-8 row, 0xFF can never occur in a sequence and 0xC3 is a lead byte with nothing after
// it, so each yields its own U+FFFD while the "a" before them survives.
TEST(Encodages, InvalidBytesAreReplacedNeverFatal) {
  struct Cas {
    T type;
    TBytes octets;
    String attendu;
  } cas[] = {
      {T::UTF8, {0x61, 0xFF, 0xC3}, u"a\uFFFD\uFFFD"},
      {T::UTF16LE, {0x41, 0x00, 0x42}, u"A"},  // odd last byte dropped
      {T::UTF16LE, {0x00, 0xD8, 0x41, 0x00}, u"\xD800" u"A"},  // lone surrogate kept as is
      {T::ASCII, {0x41, 0xE9, 0x80}, u"A??"},
      {T::Windows1252, {0x81, 0x8D}, u"\u0081\u008D"},  // undefined in 1252: C1 controls
  };
  for (const auto& c : cas)
    EXPECT_EQ(TEncoding::Get(c.type).GetString(c.octets), c.attendu)
        << TEncoding::Get(c.type).CodePage();
}

TEST(Encodages, ByteOrderMarkDetection) {
  struct Cas {
    TBytes octets;
    const TEncoding* attendu;
    // Number of bytes the mark takes; 0 goes with a null encoding.
    int longueur;
  } cas[] = {
      {{0xEF, 0xBB, 0xBF, 0x61}, &TEncoding::UTF8(), 3},
      {{0xEF, 0xBB, 0xBF}, &TEncoding::UTF8(), 3},
      {{0xFF, 0xFE, 0x61, 0x00}, &TEncoding::Unicode(), 2},
      {{0xFE, 0xFF, 0x00, 0x61}, &TEncoding::BigEndianUnicode(), 2},
      {{0xEF, 0xBB}, nullptr, 0},  // truncated mark
      {{0xFF}, nullptr, 0},
      {{0x61, 0xEF, 0xBB, 0xBF}, nullptr, 0},
      {{}, nullptr, 0},
  };
  for (const auto& c : cas) {
    const TEncoding* trouve = nullptr;
    EXPECT_EQ(TEncoding::DetecterBOM(c.octets, trouve), c.longueur);
    EXPECT_EQ(trouve, c.attendu);
    // Each mark is the preamble of the encoding it names.
    if (c.attendu) {
      // Comparing with the first longueur bytes ties reading to writing: what GetPreamble gives is
      // what DetecterBOM recognises.
      const auto preambule = c.attendu->GetPreamble();
      EXPECT_EQ(TBytes(preambule.begin(), preambule.end()),
                TBytes(c.octets.begin(), c.octets.begin() + c.longueur));
    }
  }
  EXPECT_TRUE(TEncoding::ANSI().GetPreamble().empty());
  EXPECT_TRUE(TEncoding::ASCII().GetPreamble().empty());
}

TEST(Encodages, ChosenByCodePage) {
  EXPECT_EQ(TEncoding::GetEncoding(65001), &TEncoding::UTF8());
  EXPECT_EQ(TEncoding::GetEncoding(1200), &TEncoding::Unicode());
  EXPECT_EQ(TEncoding::GetEncoding(1201), &TEncoding::BigEndianUnicode());
  // ANSI() is the Windows-1252 object itself, not a separate one.
  EXPECT_EQ(TEncoding::GetEncoding(1252), &TEncoding::ANSI());
  EXPECT_EQ(TEncoding::GetEncoding(20127), &TEncoding::ASCII());
  // A code page outside the supported set gives null, so callers must test the pointer before
  // using it.
  EXPECT_EQ(TEncoding::GetEncoding(437), nullptr);
}

}  // namespace
}  // namespace orv
