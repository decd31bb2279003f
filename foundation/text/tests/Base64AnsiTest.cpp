/*
 * Checks Base64 in both directions, each against fixed cases: text to padded Base64 through the
 * ANSI code page, and Base64 back to raw bytes.
 */
#include <gtest/gtest.h>

#include "foundation/text/Base64Ansi.h"

namespace orv {
namespace {

TEST(Base64Ansi, Rfc4648VectorsAndTheAnsiCodePage) {
  struct Cas {
    String texte, attendu;
  } cas[] = {
      {u"", u""},           {u"f", u"Zg=="},         {u"fo", u"Zm8="},
      {u"foo", u"Zm9v"},    {u"foob", u"Zm9vYg=="},  {u"fooba", u"Zm9vYmE="},
      {u"foobar", u"Zm9vYmFy"},
      {u"élève:mot€", u"6WzodmU6bW90gA=="},  // é=E9 è=E8 €=80 in 1252
  };
  for (const auto& c : cas) EXPECT_EQ(EncoderBase64Ansi(c.texte), c.attendu) << UTF8Encode(c.texte);
  // No line breaks however long.
  EXPECT_EQ(EncoderBase64Ansi(String(300, u'a')).find(u'\n'), String::npos);
}

// Missing padding is accepted, and blanks may even separate the padding signs. Data after the
// padding is refused, and so is a fifth character alone, whose 6 bits do not make a byte.
TEST(Base64Ansi, DecodingSkipsBlanksAndRefusesWhatIsNotBase64) {
  struct Cas {
    const char16_t* texte;
    bool accepte;
    const char* octets;
  } cas[] = {
      {u"", true, ""},
      {u"Zg==", true, "f"},
      {u"Zm8", true, "fo"},
      {u"Zm9v\r\nYmFy", true, "foobar"},
      {u" Zm9v Yg= =\t", true, "foob"},
      {u"Zm9v!", false, ""},
      {u"Zg==Zg==", false, ""},
      {u"Zm9vY", false, ""},
      {u"Zm9v\u00e9", false, ""},
  };
  for (const auto& c : cas) {
    TBytes octets;
    EXPECT_EQ(DecoderBase64(c.texte, octets), c.accepte) << UTF8Encode(c.texte);
    // The bytes are compared for accepted texts only; what a refusal leaves in them is not laid
    // down.
    if (c.accepte) EXPECT_EQ(std::string(octets.begin(), octets.end()), c.octets) << UTF8Encode(c.texte);
  }
}

}  // namespace
}  // namespace orv
