/*
 * Checks the conversions between UTF-16 strings and UTF-8, the message carried by exceptions, and
 * the reading and writing of GUIDs. Conversions are compared with literal bytes and run in both
 * directions. Malformed text does not fail: it turns into U+FFFD. A malformed GUID, by contrast,
 * is refused, with false from TryParse and an exception from Parse.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/String.h"

namespace orv {
namespace {

TEST(String, Utf8RoundTripKeepsAccentsLigaturesAndAstralCharacters) {
  const String texte = u"Élève œuvre 𝄞";
  std::string utf8 = UTF8Encode(texte);
  // The last character takes two UTF-16 units but must become one sequence of four bytes, not two
  // of three.
  EXPECT_EQ(utf8, "\xC3\x89l\xC3\xA8ve \xC5\x93uvre \xF0\x9D\x84\x9E");
  EXPECT_EQ(UTF8ToString(utf8), texte);
  EXPECT_EQ(UTF8Encode(u"é"), "\xC3\xA9");
}

// Plain ASCII is copied as it is; a text turns to the full conversion at its
// first other character, wherever it lies (word boundaries of the fast scan).
TEST(String, AsciiRunsAndTheRestConvertAlike) {
  const String ascii = u"abcdefghijklmnopqrstuvwxyz0123456789";
  for (size_t coupe : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{7}, size_t{8}, size_t{9}, ascii.size()}) {
    // U+007F is the last character written as one byte and U+0080 the first that needs two, C2 80.
    const String texte = ascii.substr(0, coupe) + u"é\u007F\u0080" + ascii.substr(coupe);
    const std::string utf8 = UTF8Encode(texte);
    EXPECT_EQ(utf8, UTF8Encode(ascii.substr(0, coupe)) + "\xC3\xA9\x7F\xC2\x80" + UTF8Encode(ascii.substr(coupe)));
    EXPECT_EQ(UTF8ToString(utf8), texte) << coupe;
    // Invalid bytes after an ASCII run.
    EXPECT_EQ(UTF8ToString(UTF8Encode(ascii.substr(0, coupe)) + "\xFF"), ascii.substr(0, coupe) + u"\uFFFD");
    EXPECT_EQ(UTF8Encode(ascii.substr(0, coupe) + String(1, char16_t(0xDC00))),
              UTF8Encode(ascii.substr(0, coupe)) + "\xEF\xBF\xBD");
  }
  EXPECT_EQ(UTF8Encode(ascii), "abcdefghijklmnopqrstuvwxyz0123456789");
  // Both lengths are explicit because the text holds a zero, which must be converted like any
  // other character and not end it.
  EXPECT_EQ(UTF8ToString(std::string("a\0b", 3)), String(u"a\0b", 3));
}

TEST(String, InvalidUtf8BecomesReplacementCharacter) {
  // An encoded surrogate gives one replacement for each of its three bytes. The literal of the
  // first case is split because b is a hexadecimal digit and would otherwise join the escape
  // before it.
  struct Cas {
    std::string entree;
    String attendu;
  } cas[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},                 // truncated sequence
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
  };
  for (const auto& c : cas) EXPECT_EQ(UTF8ToString(c.entree), c.attendu) << c.entree;
  EXPECT_EQ(UTF8Encode(String(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Exception, WhatGivesTheMessageInUtf8) {
  try {
    // Thrown as the derived class and caught by reference as its base, which must keep the message
    // in both forms.
    throw EReadError(u"Erreur de lecture du flux");
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "Erreur de lecture du flux");
    EXPECT_EQ(e.Message(), u"Erreur de lecture du flux");
  }
}

TEST(Guid, PrintParseAndMicrosoftByteLayout) {
  constexpr Guid g = Guid::Litteral("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  EXPECT_EQ(g.ToString(), u"{00112233-4455-6677-8899-AABBCCDDEEFF}");
  EXPECT_EQ(Guid::Parse(u"{00112233-4455-6677-8899-aabbccddeeff}"), g);
  // The first three groups are stored with their low byte first, so 00112233 becomes 33 22 11 00.
  // The last eight bytes keep the order of the text.
  const std::array<uint8_t, 16> octets = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                          0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  EXPECT_EQ(g.ToBytes(), octets);
  EXPECT_EQ(Guid::FromBytes(octets.data()), g);
}

TEST(Guid, CreatedGuidsAreVersion4AndDistinct) {
  Guid a = CreateGUID(), b = CreateGUID();
  EXPECT_NE(a, b);
  // The version is held in the top four bits of the third group.
  EXPECT_EQ(a.D3 >> 12, 4);
  EXPECT_EQ(Guid::Parse(a.ToString()), a);
}

TEST(Guid, IllFormedTextIsRefused) {
  // One digit short, braces missing, and a G among the digits. The unbraced text has 38
  // characters, as many as a valid one, so a check of length alone would let it through.
  for (StringView s : {u"", u"{00112233-4455-6677-8899-AABBCCDDEEF}",
                       u"00112233-4455-6677-8899-AABBCCDDEEFF00", u"{0011223G-4455-6677-8899-AABBCCDDEEFF}"}) {
    Guid g;
    EXPECT_FALSE(Guid::TryParse(s, g));
    EXPECT_THROW(Guid::Parse(s), EConvertError);
  }
}

}  // namespace
}  // namespace orv
