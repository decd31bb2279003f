/*
 * Checks the PNG picture class and the helpers around it: loading from resources at the screen's
 * resolution, cutting button states out of strips, replacing absent pictures, resizing, and
 * turning codec errors into text. The tests change the resolution of the global screen object, so
 * a fixture sets it to 96 before each test and puts it back afterwards. Strips made in memory
 * stand beside the declared resources where exact bytes matter.
 */
#include "ui/drawing/KBPngImage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/logging/DebuggerListeImage.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/Forms.h"
#include "tests/support/AttendreException.h"
#include "tests/support/Fichiers.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/KBWicImage.h"

namespace orv {
namespace {

// The program's pictures declared, the screen at 96 DPI (put back after).
class KBPngImageEssai : public testing::Test {
protected:
  void SetUp() override {
    DeclarerRessourcesDessin();
    Screen().SetPixelsPerInch(96);
  }
  void TearDown() override { Screen().SetPixelsPerInch(FDpi); }
  // Read while the fixture is built, before SetUp changes the resolution, so it holds the value
  // that TearDown must restore.
  const int FDpi = Screen().PixelsPerInch();
};

// The colour (B, G, R) of a pixel of a PNG picture.
TColor KBPngImageCouleur(const TPngImage& APng, int AX, int AY) {
  // Three bytes per pixel, blue first. This suits 24-bit pictures; a palette picture stores its
  // lines differently.
  const uint8_t* p = APng.Scanline(AY) + 3 * AX;
  return RGB(p[2], p[1], p[0]);
}

// A strip whose every colour and opacity byte tells its column and row.
std::unique_ptr<TKBPngImage> KBPngImageBande(int ALargeur, bool AAvecAlpha) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(ALargeur, 4);
  auto bande = std::make_unique<TKBPngImage>();
  bande->Assign(bitmap);
  if (AAvecAlpha) bande->CreateAlpha();
  for (int y = 0; y < 4; ++y) {
    uint8_t* ligne = bande->Scanline(y);
    // Neighbouring bytes differ, so a cut that is off by one byte shows in the comparison. Values
    // past 255 wrap around, which does no harm here; the opacity stays at 255 - 99 - 3 = 153 or
    // more for a width of 100.
    for (int i = 0; i < 3 * ALargeur; ++i) ligne[i] = static_cast<uint8_t>(i + 7 * y);
    if (AAvecAlpha)
      for (int x = 0; x < ALargeur; ++x) bande->AlphaScanline(y)[x] = static_cast<uint8_t>(255 - x - y);
  }
  bande->FNomRessource = u"Bande";
  return bande;
}

TEST_F(KBPngImageEssai, ResourcesAreScaledToTheScreen) {
  // The picture is 16 pixels wide at 96 DPI, so 144 DPI gives 16 * 144 / 96 = 24 and 120 DPI gives
  // 20.
  const struct {
    int Dpi;
    int Cote;
    bool Agrandie;
  } cas[] = {{96, 16, false}, {144, 24, true}, {120, 20, true}};
  for (const auto& c : cas) {
    // Set before loading, because the picture is scaled as it loads.
    Screen().SetPixelsPerInch(c.Dpi);
    TKBPngImage image;
    image.LoadFromResourceName(HInstance(), u"CocheVerte");
    EXPECT_EQ(image.Width(), c.Cote) << c.Dpi;
    EXPECT_EQ(image.Height(), c.Cote) << c.Dpi;
    EXPECT_EQ(image.FUpscaled, c.Agrandie) << c.Dpi;
    EXPECT_EQ(image.FUpscaleCnt, 1);
    EXPECT_EQ(image.FNomRessource, u"CocheVerte");
    EXPECT_TRUE(image.HasAlpha());
    const std::unique_ptr<TKBPngImage> sansEchelle = image.CloneNoDPI();
    EXPECT_EQ(sansEchelle->Width(), 16);
    // The clone keeps the scaled size: at 144 DPI it is 24 wide, not scaled a second time to 36.
    EXPECT_EQ(image.CloneDPI()->Width(), c.Cote);
    // Copies keep the resource fields; a plain picture clears them.
    TKBPngImage copie;
    copie.Assign(image);
    EXPECT_EQ(copie.FNomRessource, u"CocheVerte");
    EXPECT_EQ(copie.FUpscaled, c.Agrandie);
    copie.Assign(TPngImage());
    EXPECT_TRUE(copie.FNomRessource.empty());
    EXPECT_EQ(copie.FUpscaleCnt, 0);
  }
}

TEST_F(KBPngImageEssai, MissingResourcesGiveARedPicture) {
  TDebuggerListeImage::SetActif(true);
  // The list is shared by the whole program, so it is emptied first and recording is switched off
  // again at the end.
  TDebuggerListeImage::Reset();
  const std::unique_ptr<TKBPngImage> absente = ChargerPngDepuisRessource(u"absente");
  ASSERT_EQ(absente->Width(), 20);
  ASSERT_EQ(absente->Height(), 20);
  for (const TPoint p : {TPoint{0, 0}, TPoint{19, 19}, TPoint{10, 5}})
    EXPECT_EQ(KBPngImageCouleur(*absente, p.X, p.Y), RGB(255, 0, 0));
  const std::unique_ptr<TKBPngImage> coche = ChargerPngDepuisRessource(u"CocheGrise");
  EXPECT_EQ(coche->Width(), 16);
  // The picture that was found is listed; the name that was not found leaves no entry.
  EXPECT_EQ(TDebuggerListeImage::Liste(dtPng), (std::vector<String>{u"CocheGrise"}));
  TDebuggerListeImage::SetActif(false);

  // Unlike the PNG loader, which answers a 20 x 20 red square, the JPEG and bitmap loaders raise
  // an exception.
  test::AttendreException<EResNotFound>([] { ChargerJpegDepuisRessource(u"absente"); },
                                        u"Ressource absente introuvable");
  EXPECT_ANY_THROW(ChargerBitmapDepuisRessource(u"absente"));
}

TEST_F(KBPngImageEssai, StatesAreCutOutOfStrips) {
  // 100 columns, 6 states: 16 each, the last 4 columns never used.
  for (const bool alpha : {false, true}) {
    const std::unique_ptr<TKBPngImage> bande = KBPngImageBande(100, alpha);
    TKBPngImage etat;
    // A leftover name, to show that the cut replaces it in both cases.
    etat.FNomRessource = u"ancien";
    TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, *bande, 5, 6);
    ASSERT_EQ(etat.Width(), 16);
    ASSERT_EQ(etat.Height(), 4);
    for (int y = 0; y < 4; ++y) {
      // State 5 starts at column 5 * 16 = 80, that is 240 bytes into a line of 3 bytes per pixel.
      EXPECT_EQ(std::memcmp(etat.Scanline(y), bande->Scanline(y) + 3 * 80, 3 * 16), 0) << y;
      if (alpha) {
        EXPECT_EQ(std::memcmp(etat.AlphaScanline(y), bande->AlphaScanline(y) + 80, 16), 0) << y;
      }
    }
    EXPECT_EQ(etat.HasAlpha(), alpha);
    // The resource name follows the cut when the strip has an opacity channel; without one the
    // name ends up empty.
    EXPECT_EQ(etat.FNomRessource, alpha ? u"Bande" : u"");
  }

  // A palette strip (12 x 2) leaves the state as it was.
  TBytesStream flux(
      test::Hex("89 50 4e 47 0d 0a 1a 0a 00 00 00 0d 49 48 44 52 00 00 00 0c 00 00 00 02 08 03 00 00 00 5b a1 cd "
                "a5 00 00 00 06 50 4c 54 45 ff 00 00 00 00 ff 6c a1 fd 8e 00 00 00 0c 49 44 41 54 78 9c 63 60 60 c4 01 "
                "01 00 b6 00 0d 7c a3 53 68 00 00 00 00 49 45 4e 44 ae 42 60 82"));
  TKBPngImage palette;
  palette.LoadFromStream(flux);
  // Makes sure the picture kept its palette when loaded, since otherwise the next check would not
  // test the palette case.
  ASSERT_EQ(palette.Header().ColorType, COLOR_PALETTE);
  TKBPngImage etat;
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, palette, 1, 6);
  EXPECT_TRUE(etat.Empty());

  // One state: the whole strip; states out of range or no state: nothing.
  const std::unique_ptr<TKBPngImage> bande = KBPngImageBande(10, false);
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, *bande, 0, 1);
  EXPECT_EQ(etat.Width(), 10);
  // With 6 states the valid indexes are 0 to 5, so these two lie just outside on either side.
  for (const int index : {-1, 6}) {
    TKBPngImage rien;
    TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(rien, *bande, index, 6);
    EXPECT_TRUE(rien.Empty());
  }
  TKBPngImage rien;
  // A count of 0 cannot divide the width, so the target must stay empty.
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(rien, *bande, 0, 0);
  EXPECT_TRUE(rien.Empty());
}

TEST_F(KBPngImageEssai, StatesAreBuiltOncePerResolution) {
  TKBPngImage bande;
  // Loaded unscaled: the width of 96 is six states of 16 pixels and has nothing to do with the 96
  // DPI of the screen.
  bande.LoadFromResourceNameNoDPI(u"BandeSixEtats");
  ASSERT_EQ(bande.Width(), 96);
  TGraphicsEtats etats;
  // Without a strip the entry stays null instead of receiving an empty picture.
  TGestionPngImage::AddOrUpdateState(etats, nullptr, FBITI_Click);
  EXPECT_EQ(etats[FBITI_Click], nullptr);
  TGestionPngImage::AddOrUpdateState(etats, &bande, FBITI_Click);
  ASSERT_NE(etats[FBITI_Click], nullptr);
  EXPECT_EQ(etats[FBITI_Click]->Width(), 16);
  EXPECT_EQ(etats[FBITI_Click]->FNomRessource, u"BandeSixEtats");
  EXPECT_EQ(KBPngImageCouleur(*etats[FBITI_Click], 8, 8), RGB(40, 90, 220));
  // Marked: a second call at the same resolution does not cut again.
  etats[FBITI_Click]->Scanline(0)[0] = 1;
  TGestionPngImage::AddOrUpdateState(etats, &bande, FBITI_Click);
  EXPECT_EQ(etats[FBITI_Click]->Scanline(0)[0], 1);

  // The new resolution makes the stored state out of date: it is cut again at 16 * 144 / 96 = 24
  // pixels, and the mark written above disappears.
  Screen().SetPixelsPerInch(144);
  TGestionPngImage::AddOrUpdateState(etats, &bande, FBITI_Click);
  EXPECT_EQ(etats[FBITI_Click]->Width(), 24);
  EXPECT_EQ(etats[FBITI_Click]->Height(), 24);
  EXPECT_NE(etats[FBITI_Click]->Scanline(0)[0], 1);
}

TEST_F(KBPngImageEssai, SubstituteStrip) {
  // A null picture is accepted and nothing happens.
  TGestionPngImage::GenericPngLoadFromRessError(nullptr, 10);
  TKBPngImage png;
  png.FNomRessource = u"nom";
  TGestionPngImage::GenericPngLoadFromRessError(&png, 10);
  ASSERT_EQ(png.Width(), 60);
  ASSERT_EQ(png.Height(), 10);
  EXPECT_TRUE(png.FNomRessource.empty());
  const TColor couleurs[6] = {RGB(192, 220, 192), RGB(192, 192, 192), RGB(166, 202, 240),
                              RGB(139, 0, 0),     RGB(173, 255, 47),  RGB(250, 128, 114)};
  for (int i = 0; i < 6; ++i) {
    const int x0 = 10 * i;
    EXPECT_EQ(KBPngImageCouleur(png, x0 + 5, 2), couleurs[i]) << i;
    EXPECT_EQ(KBPngImageCouleur(png, x0 + 2, 5), couleurs[i]) << i;
    // These points lie on the two diagonals of a 10 x 10 square, where x equals y or x + y equals
    // 9. They are black, while (5, 2) and (2, 5) lie beside them and show the square's colour.
    for (const TPoint p : {TPoint{0, 0}, TPoint{9, 9}, TPoint{9, 0}, TPoint{0, 9}, TPoint{4, 4}, TPoint{4, 5}})
      EXPECT_EQ(KBPngImageCouleur(png, x0 + p.X, p.Y), clBlack) << i << " " << p.X << "," << p.Y;
  }
}

TEST_F(KBPngImageEssai, ScalingAndCodecErrors) {
  TKBPngImage image;
  image.LoadFromResourceNameNoDPI(u"CocheVerte");
  // A side of 1 is refused and the picture keeps its 16 x 16; the third size is the one it already
  // has.
  for (const TSize taille : {TSize{1, 40}, TSize{40, 1}, TSize{16, 16}}) {
    RedimensionnerGraphique(image, taille.cx, taille.cy);
    EXPECT_EQ(image.Width(), 16);
    EXPECT_EQ(image.Height(), 16);
  }
  // Width and height are scaled independently, so the proportions may change.
  RedimensionnerGraphique(image, 32, 8);
  EXPECT_EQ(image.Width(), 32);
  EXPECT_EQ(image.Height(), 8);
  EXPECT_TRUE(image.HasAlpha());
  EXPECT_EQ(image.FNomRessource, u"CocheVerte");
  EXPECT_FALSE(RedimensionnerImageWIC(nullptr, 4, 4, 2));
  // Asks for the size the picture has had since the call above; the answer is false, as for a null
  // picture.
  EXPECT_FALSE(RedimensionnerImageWIC(&image, 32, 8, 2));
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  EXPECT_TRUE(RedimensionnerImageWIC(&bitmap, 8, 2, 2));
  EXPECT_EQ(bitmap.Width(), 8);

  // A code is looked up by its whole value: 0x88982F06 begins like the first row and is still
  // unknown, whereas the short 0x898 has a text of its own.
  const struct {
    uint32_t Code;
    const char16_t* Texte;
  } cas[] = {
      {0x88982F50, u"Erreur lors de l'utilisation de windowscodecs.dll (ERR WINCODEC_ERR_COMPONENTNOTFOUND)"},
      {0x898, u"Erreur lors de l'utilisation de windowscodecs.dll (ERR FACILITY_WINCODEC_ERR)"},
      {0x80070057, u"Erreur lors de l'utilisation de windowscodecs.dll (ERR WINCODEC_ERR_INVALIDPARAMETER)"},
      {0x88982F95, u"Erreur lors de l'utilisation de windowscodecs.dll (ERR WINCODEC_ERR_INVALIDPROGRESSIVELEVEL)"},
      {0x12345678, u"Unknown WinCodec Error"},
      {0x88982F06, u"Unknown WinCodec Error"},
  };
  for (const auto& c : cas) EXPECT_EQ(TexteErreurWinCodec(c.Code), c.Texte) << c.Code;
}

}  // namespace
}  // namespace orv
