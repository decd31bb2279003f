/*
 * Checks how pictogram characters are described as lists of codes and names, as one line of text
 * and as HTML cells; an ordinary letter gives a code with an empty name.
 */
#include "ui/pictograms/DescriptionsPikt.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/pictograms/DeclarerPictogrammes.h"

namespace orv {
namespace {

TEST(DescriptionsPikt, CodesAndNames) {
  DeclarerPictogrammes();
  // Both lists start with a stale entry, so the checks also prove that the call replaces their
  // content, even when it returns false.
  std::vector<String> codes{u"reste"};
  std::vector<String> noms{u"reste"};
  ASSERT_TRUE(DecrireCaracteresPikt(u"\uF188A\uE900", codes, noms));
  EXPECT_EQ(codes, (std::vector<String>{u"#F188", u"#0041", u"#E900"}));
  ASSERT_EQ(noms.size(), 3u);
  EXPECT_EQ(noms[0], u" C_icon_bug");
  EXPECT_EQ(noms[1], u"");
  EXPECT_EQ(noms[2].substr(0, 8), u" C_icon_");
  EXPECT_FALSE(DecrireCaracteresPikt(u"", codes, noms));
  EXPECT_TRUE(codes.empty());
  EXPECT_TRUE(noms.empty());

  EXPECT_EQ(DecrirePictogrammeElement(TypeInfoChar::CreateBasic(C_icon_bug, clNone, efsNormal, rNormal)),
            u"#F188: C_icon_bug");
  EXPECT_EQ(DecrirePictogrammeElement(TypeInfoChar()), u"#0000:");
  EXPECT_EQ(CellulesCaracteresPikt(u""), u"<td></td>");
  EXPECT_EQ(CellulesCaracteresPikt(u"\uF188A"), u"<td>#F188</td><td> C_icon_bug</td><td>#0041</td><td></td>");
}

}  // namespace
}  // namespace orv
