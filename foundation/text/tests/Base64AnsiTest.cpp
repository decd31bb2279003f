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

}  // namespace
}  // namespace orv
