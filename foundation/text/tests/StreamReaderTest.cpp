/*
 * Checks that the reader decodes a byte stream, cuts it into lines and reports its end. The end is
 * learnt by reading, and the text stays as first read until Rembobiner is called.
 */
#include <gtest/gtest.h>

#include "foundation/text/StreamReader.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Stream.h"

namespace orv {
namespace {

// An empty stream is not at its end before the first read, so the loop can get one empty string
// that is no line. It is dropped when the counted lines have already been collected; a real empty
// line before that point is kept.
std::vector<String> ToutLire(TTextStreamReader& AR) {
  std::vector<String> lignes;
  while (!AR.Eof()) {
    String l = AR.ReadLine();
    if (AR.Eof() && l.empty() && lignes.size() == static_cast<size_t>(AR.GetNbLignes())) break;
    lignes.push_back(std::move(l));
  }
  return lignes;
}

TEST(StreamReader, SplitsAtEveryKindOfLineBreak) {
  struct Cas {
    TBytes octets;
    std::vector<String> lignes;
  } cas[] = {
      {{'a', '\r', '\n', 'b', '\n', 'c', '\r'}, {u"a", u"b", u"c"}},
      {{'a', '\r', '\n'}, {u"a"}},
      {{'a', '\n', '\n', 'b'}, {u"a", u"", u"b"}},
      {{0xEF, 0xBB, 0xBF, 0xC3, 0xA9, '\n', 'x'}, {u"é", u"x"}},
      {{0xE9}, {u"é"}},  // no mark: the ANSI code page
  };
  for (const auto& c : cas) {
    TBytesStream flux(c.octets);
    TTextStreamReader r(flux);
    EXPECT_EQ(r.GetNbLignes(), static_cast<int32_t>(c.lignes.size()));
    EXPECT_EQ(ToutLire(r), c.lignes);
  }
}

TEST(StreamReader, EmptyStreamIsNotAtEndBeforeTheFirstRead) {
  TBytesStream flux;
  TTextStreamReader r(flux, &TEncoding::UTF8());
  EXPECT_FALSE(r.Eof());
  EXPECT_EQ(r.ReadLine(), u"");
  EXPECT_TRUE(r.Eof());
}

TEST(StreamReader, RembobinerStartsAgain) {
  TBytesStream flux(TBytes{'1', '\n', '2'});
  TTextStreamReader r(flux, &TEncoding::UTF8());
  EXPECT_EQ(r.ReadLine(), u"1");
  EXPECT_EQ(r.ReadLine(), u"2");
  EXPECT_TRUE(r.Eof());
  // Reading past the end gives an empty text and raises nothing.
  EXPECT_EQ(r.ReadLine(), u"");
  // A change of the stream is seen only after Rembobiner.
  flux.SetSize(0);
  flux.WriteBuffer("9\n8", 3);
  // The new content has two lines as well, so it is the empty ReadLine below that shows the old
  // text still in use.
  EXPECT_EQ(r.GetNbLignes(), 2);
  EXPECT_EQ(r.ReadLine(), u"");
  r.Rembobiner();
  EXPECT_FALSE(r.Eof());
  EXPECT_EQ(r.ReadLine(), u"9");
}

}  // namespace
}  // namespace orv
