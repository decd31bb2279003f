/*
 * Checks the picture cache: loading by resource name, sharing, replacement texts, HTML image tags,
 * treatments that draw a picture from another, and access through the application's extension
 * registry. GetImage is the centre of it; what is registered under a name, such as a text or a
 * treatment, has to be there before the first request for that picture. The fixture gives each
 * test a new cache at 96 dpi, and resets the debug list and the resolution, which are shared by
 * the whole process.
 */
#include "ui/drawing/GestionCacheImages.h"

#include <gtest/gtest.h>

#include "foundation/logging/DebuggerListeImage.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/vcl/Forms.h"
#include "tests/support/AttendreException.h"
#include "ui/drawing/DeclarerDessin.h"

namespace orv {
namespace {

// A treatment that starts from another picture and counts its runs.
class GestionCacheImagesTraitement : public TObjetInterfacable, public ITraitementImage {
  ORV_CLASSE(GestionCacheImagesTraitement, TObjetInterfacable, ITraitementImage)
public:
  GestionCacheImagesTraitement(bool AAutoLiberation, StringView ASource)
      : TObjetInterfacable(AAutoLiberation), FSource(ASource) {}
  void Executer(const TRect& ARect, TCanvas& ACanvas) override {
    ++FExecutions;
    // Keeps the last rectangle received, so a test can compare it with the size of the source
    // picture.
    FRect = ARect;
    // Reads a pixel through the canvas, so that a run touches it; the value is not used.
    ACanvas.Pixels(0, 0);
  }
  String GetNomRessourceSource() override { return FSource; }
  String FSource;
  int FExecutions = 0;
  TRect FRect;
};

class GestionCacheImagesEssai : public testing::Test {
protected:
  // Sizes such as 16 by 16 in the tests hold at 96 dpi, so the resolution is fixed before any
  // picture is loaded. Listing starts switched off, and a test that needs it turns it on.
  void SetUp() override {
    DeclarerRessourcesDessin();
    Screen().SetPixelsPerInch(96);
    TDebuggerListeImage::SetActif(false);
    // What a test before listed is not this test's.
    TDebuggerListeImage::Reset();
  }
  void TearDown() override {
    Screen().SetPixelsPerInch(FDpi);
    TDebuggerListeImage::SetActif(false);
    TDebuggerListeImage::Reset();
  }
  // Read while the fixture is constructed, which is before SetUp changes the resolution, so
  // TearDown can put the earlier value back.
  const int FDpi = Screen().PixelsPerInch();
  Ref<IGestionCacheImages> FCache = Creer<TGestionCacheImages>(true);
};

TEST_F(GestionCacheImagesEssai, ImagesAreLoadedOnceAndShared) {
  // Pointers are compared throughout: the same address for a second request shows that the picture
  // is shared and not loaded again.
  TKBPngImage* premiere = FCache->GetImage(u"CocheVerte");
  ASSERT_NE(premiere, nullptr);
  EXPECT_EQ(premiere->Width(), 16);
  EXPECT_EQ(premiere->FNomRessource, u"CocheVerte");
  // Switched on after the first load, so the single entry in the list comes from the second
  // request, the one served by the cache.
  TDebuggerListeImage::SetActif(true);
  EXPECT_EQ(FCache->GetImage(u"CocheVerte"), premiere);
  EXPECT_EQ(premiere->FUpscaleCnt, 1);
  EXPECT_EQ(TDebuggerListeImage::Liste(dtPng), (std::vector<String>{u"CocheVerte"}));
  EXPECT_EQ(FCache->GetCle(u"CocheVerte"), u"TKBPngImage-#CocheVerte");
  // Purging leaves this picture in place: the pointer obtained earlier must still be the one
  // returned.
  FCache->Purger();
  EXPECT_EQ(FCache->GetImage(u"CocheVerte"), premiere);
  // A missing resource is cached as the red stand-in.
  EXPECT_EQ(FCache->GetImage(u"absente")->Width(), 20);
}

TEST_F(GestionCacheImagesEssai, ReplacementTexts) {
  Ref<IFournisseurTexteRemplacementImage> textes;
  // The provider of texts is another interface of the cache object itself, so texts and pictures
  // share their state.
  ASSERT_TRUE(Supports(FCache, textes));
  // A picture that does not come from the cache: its text is empty, as it is for a null pointer.
  TBitmap ailleurs;
  const struct {
    const TGraphic* Image;
    const char16_t* Texte;
  } cas[] = {
      {FCache->GetImage(u"CocheGrise"), u"(X)"},
      {FCache->GetImage(u"CocheCroixRouge"), u"X"},
      {FCache->GetImage(u"PaletteDesCouleurs"), u"Couleur"},
      {FCache->GetImage(u"BandeSixEtats"), u""},
      {&ailleurs, u""},
      {nullptr, u""},
  };
  // The lookup takes the picture and not its name. Building the table has already cached
  // BandeSixEtats without a text, which the next step relies on.
  for (const auto& c : cas) EXPECT_EQ(textes->GetTexteRemplacement(c.Image), c.Texte);
  // A text registered after the picture was cached does not reach it.
  textes->AjouterTexteRemplacement(u"B", u"BandeSixEtats");
  EXPECT_EQ(textes->GetTexteRemplacement(FCache->GetImage(u"BandeSixEtats")), u"");
  // CocheVerte has not been requested yet in this test, so its text is registered in time and
  // reaches the picture.
  textes->AjouterTexteRemplacement(u"V", u"CocheVerte");
  EXPECT_EQ(textes->GetTexteRemplacement(FCache->GetImage(u"CocheVerte")), u"V");
}

TEST_F(GestionCacheImagesEssai, ImageTags) {
  const struct {
    TRect Marges;
    const char16_t* Titre;
    const char16_t* Id;
    const char16_t* Balise;
  } cas[] = {
      {{}, u"", u"", u"<img  resourceid=\"CocheVerte\"/>"},
      {{1, 2, 3, 4}, u"", u"", u"<img style=\"margin: 2px 3px 4px 1px;\"  resourceid=\"CocheVerte\"/>"},
      {{}, u"a\"b", u"", u"<img title=\"a&quot;b\"  resourceid=\"CocheVerte\"/>"},
      {{0, 0, 0, 1},
       u"<&>",
       u"i1",
       u"<img id=\"i1\" title=\"&lt;&amp;&gt;\" style=\"margin: 0px 0px 1px 0px;\"  resourceid=\"CocheVerte\"/>"},
  };
  // The rectangle is left, top, right, bottom while CSS wants top, right, bottom, left: 1, 2, 3, 4
  // becomes 2px 3px 4px 1px. Zero margins, an empty title and an empty id leave their attribute
  // out, and the title is escaped.
  for (const auto& c : cas) EXPECT_EQ(FCache->GetBaliseImg(u"CocheVerte", c.Marges, c.Titre, c.Id), c.Balise);
}

TEST_F(GestionCacheImagesEssai, TreatmentsRunOnTheirSourcePicture) {
  const auto premier = Creer<GestionCacheImagesTraitement>(true, u"CocheGrise");
  const auto second = Creer<GestionCacheImagesTraitement>(true, u"CocheCroixRouge");
  // The key comes from GetCle so that the treatment is filed under the same key GetImage will look
  // for.
  const String cle = FCache->GetCle(u"CocheTraitee");
  FCache->AjouterTraitement(cle, Ref<ITraitementImage>(premier.get()));
  // A second treatment under a key already taken does not replace the first: only the first one
  // runs below.
  FCache->AjouterTraitement(cle, Ref<ITraitementImage>(second.get()));
  TKBPngImage* image = FCache->GetImage(u"CocheTraitee");
  // The picture bears the name requested, although its pixels start from CocheGrise; the clone
  // below bears the source's name.
  EXPECT_EQ(image->FNomRessource, u"CocheTraitee");
  EXPECT_EQ(image->FTraitement.get(), static_cast<ITraitementImage*>(premier.get()));
  EXPECT_EQ(premier->FExecutions, 1);
  EXPECT_EQ(premier->FRect, (TRect{0, 0, 16, 16}));
  EXPECT_EQ(second->FExecutions, 0);
  // Cloned without scaling, from the treatment's source, treatment run again.
  EXPECT_EQ(image->CloneNoDPI()->FNomRessource, u"CocheGrise");
  EXPECT_EQ(premier->FExecutions, 2);

  // The cache goes while the treatment is still held elsewhere.
  FCache = nullptr;
  EXPECT_EQ(premier->GetNomRessourceSource(), u"CocheGrise");
}

TEST_F(GestionCacheImagesEssai, TheApplicationCacheIsFoundThroughItsExtensions) {
  // The registry is shared by the process, so an entry left by other code is removed first;
  // otherwise the exception expected next might not be raised.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  test::AttendreException<EExtensionNonSupportee_GraveNePasIgnorer>(
      [] { GetImageCache(u"CocheVerte"); }, u"Extension non recensée {61D38BE1-8361-4210-A72C-F5B20F6DD396}");
  // Registers the fixture's own cache, so the global function must return the very pointer that
  // the cache gives.
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionCacheImages::IID}, Ref<IInterface>(FCache.get()));
  EXPECT_EQ(GetImageCache(u"CocheVerte"), FCache->GetImage(u"CocheVerte"));
  EXPECT_EQ(GetBaliseImgCache(u"X", TRect{}, u"", u""), u"<img  resourceid=\"X\"/>");
  // Takes the entry out again, or the registry would keep this test's cache for the tests that
  // follow.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
}

}  // namespace
}  // namespace orv
