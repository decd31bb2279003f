/*
 * Checks the img tags built from Base64 text or from a picture, and the margin style they share
 * with the image cache's tags. Expected strings are compared whole, so attribute order and even
 * doubled blanks are part of what is fixed. For pictures, the tag is decoded back into a PNG and
 * its width measured, which shows whether the enlarged or the stored size was written.
 */
#include "ui/drawing/BalisesImages.h"

#include <gtest/gtest.h>

#include "foundation/text/Base64Ansi.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/KBPngImage.h"

namespace orv {
namespace {

// The program's pictures declared, the screen at 96 DPI (put back after).
class BalisesImagesEssai : public testing::Test {
protected:
  void SetUp() override {
    // Pictures such as "CocheVerte" are looked up by name, so they have to be declared before any
    // test asks for one.
    DeclarerRessourcesDessin();
    Screen().SetPixelsPerInch(96);
  }
  void TearDown() override { Screen().SetPixelsPerInch(FDpi); }

  // The picture a tag carries, read back from its Base64 data.
  static std::unique_ptr<TPngImage> ImageDeLaBalise(StringView ABalise) {
    // Works only for PNG tags, prefix 0, whose src comes last: the data runs from the end of the
    // prefix to the final quote. Returns null if either mark is missing or the Base64 can't be
    // decoded.
    const size_t debut = ABalise.find(PrefixesDonneesImage[0]);
    const size_t fin = ABalise.rfind(u"\"/>");
    if (debut == StringView::npos || fin == StringView::npos) return nullptr;
    const size_t donnees = debut + PrefixesDonneesImage[0].size();
    TBytes octets;
    if (!DecoderBase64(ABalise.substr(donnees, fin - donnees), octets)) return nullptr;
    TBytesStream flux(octets);
    auto image = std::make_unique<TPngImage>();
    image->LoadFromStream(flux);
    return image;
  }

  // Initialised when the fixture is constructed, before SetUp changes the screen, so it holds the
  // value to put back.
  const int FDpi = Screen().PixelsPerInch();
};

TEST_F(BalisesImagesEssai, MarginsAreWrittenTopRightBottomLeft) {
  EXPECT_EQ(ConstruireStyleMarges(TRect{}, false), u"");
  EXPECT_EQ(ConstruireStyleMarges(TRect{}, true), u"");
  // TRect lists left, top, right, bottom, while CSS wants top, right, bottom, left: {1, 2, 3, 4}
  // becomes 2, 3, 4, 1.
  const TRect marges{1, 2, 3, 4};
  EXPECT_EQ(ConstruireStyleMarges(marges, false), u"margin: 2px 3px 4px 1px;");
  EXPECT_EQ(ConstruireStyleMarges(marges, true), u"style=\"margin: 2px 3px 4px 1px;\"");
  // The image cache's tags write the same style.
  const Ref<IGestionCacheImages> cache = Creer<TGestionCacheImages>(true);
  EXPECT_EQ(cache->GetBaliseImg(u"CocheVerte", marges, u"", u""),
            u"<img " + ConstruireStyleMarges(marges, true) + u"  resourceid=\"CocheVerte\"/>");
  EXPECT_EQ(PrefixesDonneesImage[6], u"data:image/x-emf;base64,");
}

TEST_F(BalisesImagesEssai, InlineImageTags) {
  EXPECT_EQ(ConstruireBaliseImg(u"QUJD", 0, TRect{}, u"", u""), u"<img  src=\"data:image/png;base64,QUJD\"/>");
  // The second argument picks the data prefix, here 1 for jpg, and the title is escaped so that
  // its quote can't end the attribute.
  EXPECT_EQ(ConstruireBaliseImg(u"QUJD", 1, TRect{0, 5, 0, 0}, u"a\"<b", u"i1"),
            u"<img id=\"i1\" title=\"a&quot;&lt;b\" style=\"margin: 5px 0px 0px 0px;\" "
            u"src=\"data:image/jpg;base64,QUJD\"/>");
  // An index outside the prefix table, above or below, gives no tag at all.
  EXPECT_EQ(ConstruireBaliseImg(u"QUJD", 7, TRect{}, u"", u""), u"");
  EXPECT_EQ(ConstruireBaliseImg(u"QUJD", -1, TRect{}, u"", u""), u"");
}

TEST_F(BalisesImagesEssai, PngTagsCarryTheStoredSize) {
  EXPECT_EQ(ConstruireBaliseImgPng(nullptr, 0, TRect{}, u"", u""), u"");
  TPngImage vide;
  EXPECT_EQ(ConstruireBaliseImgPng(&vide, 0, TRect{}, u"", u""), u"");

  // A named picture enlarged to a 144 DPI screen is carried at its stored 16 pixels.
  Screen().SetPixelsPerInch(144);
  TKBPngImage agrandie;
  agrandie.LoadFromResourceName(HInstance(), u"CocheVerte");
  ASSERT_TRUE(agrandie.FUpscaled);
  // The stored 16 pixels times 144/96 make 24.
  ASSERT_EQ(agrandie.Width(), 24);
  const String balise = ConstruireBaliseImgPng(&agrandie, 0, TRect{}, u"Coche", u"");
  EXPECT_TRUE(balise.starts_with(u"<img title=\"Coche\"  src=\"data:image/png;base64,")) << UTF8Encode(balise);
  std::unique_ptr<TPngImage> relue = ImageDeLaBalise(balise);
  ASSERT_NE(relue, nullptr);
  EXPECT_EQ(relue->Width(), 16);

  // Without a name (or not enlarged) the picture goes as it is.
  agrandie.FNomRessource.clear();
  relue = ImageDeLaBalise(ConstruireBaliseImgPng(&agrandie, 0, TRect{}, u"", u""));
  ASSERT_NE(relue, nullptr);
  EXPECT_EQ(relue->Width(), 24);
}

}  // namespace
}  // namespace orv
