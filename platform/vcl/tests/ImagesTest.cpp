// PNG and JPEG pictures, pictures recognised from their bytes, bitmap resources and the cubic resizer, over the
// fixtures built into this program (fixtures/, see platform/CMakeLists.txt).
#include <gtest/gtest.h>
#include <QPainter>

#include <cstring>
#include <random>
#include <string_view>

#include "platform/vcl/BitmapRessource.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/ImageCubique.h"
#include "platform/vcl/JpegImage.h"
#include "platform/vcl/PngImage.h"
#include "platform/vcl/WicImage.h"
#include "platform/vcl/tests/ImagesEssai.h"
#include "tests/support/AttendreException.h"

namespace orv {

namespace {

// Registers the built-in test resources under the program's own module once, before the first test
// of the suite, so that each TEST_F can load them by name. The ImageCubique tests further down
// build their pictures in memory and do without it.
class Images : public ::testing::Test {
protected:
  static void SetUpTestSuite() { DeclarerRessourcesModule(HInstance(), ImagesEssai()); }
};

// Copies the first AN bytes of a row so that two rows compare by value. The caller keeps AN within
// the row: 3 bytes a pixel for 24-bit rows, 4 for 32-bit rows, 1 for an alpha plane.
TBytes ImagesOctets(const uint8_t* AP, size_t AN) { return TBytes(AP, AP + AN); }

// The picture drawn over a white 24-bit bitmap of its size.
QImage ImagesSurBlanc(const TGraphic& AImage) {
  TBitmap cible;
  cible.SetPixelFormat(pf24bit);
  cible.SetSize(AImage.Width(), AImage.Height());
  QPainter peintre(&ImageQt(cible));
  TPeintreQt p{peintre};
  AImage.Draw(p, {0, 0, AImage.Width(), AImage.Height()});
  // The returned image is built while peintre still exists, so the painting is finished first and
  // the result holds what was drawn.
  peintre.end();
  return ImageQt(cible);
}

// Writes the picture to memory and reads it into a new object, which shows what survives in the
// file rather than in the first object. The stream is rewound in between, because reading starts
// at the current position.
std::unique_ptr<TPngImage> ImagesRelue(const TPngImage& AImage) {
  TBytesStream flux;
  AImage.SaveToStream(flux);
  flux.SetPosition(0);
  auto relue = std::make_unique<TPngImage>();
  relue->LoadFromStream(flux);
  return relue;
}

TEST_F(Images, PngResourceKeepsItsTypeRowsAndAlphaPlane) {
  TPngImage png;
  // The resource is declared as "RGBA"; the lower-case name also shows that the lookup ignores
  // case.
  png.LoadFromResourceName(HInstance(), u"rgba");
  const TEntetePng entete = png.Header();
  EXPECT_EQ(entete.ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(entete.BitDepth, 8);
  EXPECT_EQ(entete.Width, 2);
  EXPECT_EQ(entete.Height, 1);
  // Rows hold blue, green, red, so RGB(10, 20, 30) reads 0x1E, 0x14, 0x0A. The first pixel keeps
  // its colour although its alpha is 0, and the alphas stand in a plane of their own, one byte a
  // pixel.
  EXPECT_EQ(ImagesOctets(png.Scanline(0), 6), (TBytes{0x1E, 0x14, 0x0A, 60, 50, 40}));
  ASSERT_NE(png.AlphaScanline(0), nullptr);
  EXPECT_EQ(ImagesOctets(png.AlphaScanline(0), 2), (TBytes{0, 128}));
  EXPECT_TRUE(png.Transparent());

  const auto relue = ImagesRelue(png);
  EXPECT_EQ(relue->Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(ImagesOctets(relue->Scanline(0), 6), ImagesOctets(png.Scanline(0), 6));
  EXPECT_EQ(ImagesOctets(relue->AlphaScanline(0), 2), (TBytes{0, 128}));

  // A name that is not found throws, and the width read afterwards shows that the picture loaded
  // before is still there.
  test::AttendreException<EResNotFound>([&] { png.LoadFromResourceName(HInstance(), u"absente"); },
                                        u"Ressource absente introuvable");
  EXPECT_EQ(png.Width(), 2);
}

TEST_F(Images, PngDrawsBlendedByItsAlphaOrOpaque) {
  TPngImage png;
  png.LoadFromResourceName(HInstance(), u"RGBA");
  QImage image = ImagesSurBlanc(png);
  EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255));
  const QColor moitie = image.pixelColor(1, 0);
  // Red over white at alpha 128 is (40 * 128 + 255 * 127) / 255 = 147, and blue is 157. The margin
  // of 2 leaves room for the rounding of the blend.
  EXPECT_NEAR(moitie.red(), (40 * 128 + 255 * 127) / 255, 2);
  EXPECT_NEAR(moitie.blue(), (60 * 128 + 255 * 127) / 255, 2);
  // With transparency off the alpha plane is ignored, so even the pixel of alpha 0 shows its
  // stored colour.
  png.SetTransparent(false);
  image = ImagesSurBlanc(png);
  EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 20, 30));
  EXPECT_EQ(image.pixelColor(1, 0), QColor(40, 50, 60));
}

TEST_F(Images, DrawingOnThePngCanvasKeepsItsTypeAndAlpha) {
  // A palette picture (black, white, red) and the picture of colour type 6.
  TPixelsPng pixels;
  pixels.Largeur = 2;
  pixels.Hauteur = 1;
  pixels.TypeCouleur = COLOR_PALETTE;
  // Three palette entries need 2 bits a pixel, as 1 bit can only number two.
  pixels.Profondeur = 2;
  // Red is in the palette but in neither pixel: the fill below then finds its colour without the
  // palette having to change.
  pixels.Palette = {{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 0, 0, 255}};
  pixels.Couleurs = {0, 0, 0, 255, 255, 255};
  TBytesStream flux;
  EcrirePng(flux, pixels);
  flux.SetPosition(0);
  TPngImage palette;
  palette.LoadFromStream(flux);
  TPngImage rgba;
  rgba.LoadFromResourceName(HInstance(), u"RGBA");

  for (TPngImage* png : {&palette, &rgba}) {
    // The type is noted before drawing, to be compared with the type read back after the picture
    // has been saved.
    const uint8_t type = png->Header().ColorType;
    SCOPED_TRACE(type);
    png->Canvas().Brush().SetColor(clRed);
    // The right and bottom sides are excluded, so this fills the second pixel only. In the row
    // read back that pixel starts at byte 3, and red is 0, 0, 255 there.
    png->Canvas().FillRect({1, 0, 2, 1});
    const auto relue = ImagesRelue(*png);
    EXPECT_EQ(relue->Header().ColorType, type);
    EXPECT_EQ(ImagesOctets(relue->Scanline(0) + 3, 3), (TBytes{0, 0, 255}));
    if (type == COLOR_RGBALPHA) {
      // The fill changes the colour and not the opacity: the painted pixel still has alpha 128.
      EXPECT_EQ(ImagesOctets(relue->AlphaScanline(0), 2), (TBytes{0, 128}));
    }
  }
}

TEST_F(Images, PngFromAndToBitmapsAndCreateAlpha) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(1, 1);
  bitmap.Canvas().SetPixels(0, 0, RGB(10, 20, 30));
  TPngImage png;
  // A 24-bit bitmap has no opacity to carry over, so the picture becomes plain RGB and its alpha
  // scanline is null. Callers must test that pointer before using it.
  png.Assign(bitmap);
  EXPECT_EQ(png.Header().ColorType, COLOR_RGB);
  EXPECT_EQ(ImagesOctets(png.Scanline(0), 3), (TBytes{0x1E, 0x14, 0x0A}));
  EXPECT_EQ(png.AlphaScanline(0), nullptr);

  png.CreateAlpha();
  EXPECT_EQ(png.Header().ColorType, COLOR_RGBALPHA);
  // The pointer gives access to the picture's own plane: the 7 written here comes out as the
  // fourth byte of the 32-bit bitmap, and returns to an alpha plane when that bitmap is assigned
  // to depuis32.
  png.AlphaScanline(0)[0] = 7;
  TBitmap retour;
  png.AssignTo(retour);
  EXPECT_EQ(retour.PixelFormat(), pf32bit);
  EXPECT_EQ(ImagesOctets(retour.ScanLine(0), 4), (TBytes{0x1E, 0x14, 0x0A, 7}));

  TPngImage depuis32;
  depuis32.Assign(retour);
  EXPECT_EQ(depuis32.Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(depuis32.AlphaScanline(0)[0], 7);

  // A broken stream leaves the picture as it was.
  TBytesStream tronque(TBytes{0x89, 'P', 'N', 'G'});
  // Four bytes are only half of the eight-byte PNG signature, so there is no picture to read.
  EXPECT_THROW(depuis32.LoadFromStream(tronque), EInvalidGraphic);
  EXPECT_EQ(depuis32.Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(depuis32.Width(), 1);
}

TEST_F(Images, JpegResourceDecodesAndKeepsItsBytes) {
  TResourceStream flux(HInstance(), u"DeuxCouleurs", u"jpeg");
  // The bytes are copied before decoding, to be compared later with what SaveToStream writes.
  const TBytes octets = flux.Bytes();
  TJPEGImage jpeg;
  jpeg.LoadFromStream(flux);
  ASSERT_EQ(jpeg.Width(), 8);
  ASSERT_EQ(jpeg.Height(), 8);
  TBitmap bitmap;
  jpeg.AssignTo(bitmap);
  // Sums each channel over the 64 pixels; x % 3 is 0 for blue, 1 for green and 2 for red. Half the
  // picture has each colour, so the means are (200 + 40) / 2 = 120 for red, (100 + 160) / 2 = 130
  // for green and 50 for blue.
  double somme[3] = {};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8 * 3; ++x) somme[x % 3] += bitmap.ScanLine(y)[x];
  EXPECT_NEAR(somme[2] / 64, 120, 4);
  EXPECT_NEAR(somme[1] / 64, 130, 4);
  EXPECT_NEAR(somme[0] / 64, 50, 4);
  // A single pixel of the left half strays further from its colour than a mean does, since JPEG is
  // lossy; hence 8 instead of 4.
  EXPECT_NEAR(ImagesSurBlanc(jpeg).pixelColor(1, 1).red(), 200, 8);

  TBytesStream ecrit;
  jpeg.SaveToStream(ecrit);
  // Saving gives back the bytes that were loaded. Encoding the pixels again would give other bytes
  // and lose quality each time.
  EXPECT_EQ(ecrit.Bytes(), octets);
  EXPECT_THROW(jpeg.SetWidth(4), EInvalidGraphicOperation);

  TBytesStream tronque(TBytes(octets.begin(), octets.begin() + 100));
  // Starting at 2 tells a position that was put back from one that was merely rewound to 0.
  tronque.SetPosition(2);
  EXPECT_THROW(jpeg.LoadFromStream(tronque), EInvalidGraphic);
  EXPECT_EQ(tronque.Position(), 2);
  EXPECT_EQ(jpeg.Width(), 8);
}

// Turns each pair of hexadecimal digits into one byte: "ff" gives 255. An odd last digit is
// ignored, and std::stoi throws if a pair does not start with a hexadecimal digit.
TBytes ImagesHex(std::string_view ATexte) {
  TBytes octets;
  for (size_t i = 0; i + 1 < ATexte.size(); i += 2)
    octets.push_back(static_cast<uint8_t>(std::stoi(std::string(ATexte.substr(i, 2)), nullptr, 16)));
  return octets;
}

// 2 x 2 GIF: red, green (its transparent index) / blue, white. 3 x 2 TIFF: (10,20,30) (40,50,60)
// (70,80,90) / red green blue. Both written by their libraries.
constexpr std::string_view kImagesGif =
    "47494638396102000200910000ff000000ff000000ffffffff21f90401000001002c0000000002000200400203443405003b";
constexpr std::string_view kImagesTiff =
    "49492a001a0000000a141e28323c46505aff000000ff000000ff0a000001030001000000030000000101030001000000020000000201"
    "030003000000980000000301030001000000010000000601030001000000020000001101040001000000080000001501030001000000"
    "030000001601030001000000020000001701040001000000120000001c010300010000000100000000000000080008000800";

TEST_F(Images, WicImageRecognisesEachFormatFromItsBytes) {
  struct Cas {
    const char* Nom;
    TBytes Octets;
    TFormatImage Format;
    int Largeur;
    int Hauteur;
    int X;
    int Y;
    uint32_t Bgra;  // the pixel (X, Y), B in the low byte; 0 to skip (lossy JPEG: checked below)
  };
  // RGBA(40, 50, 60, 128) is written 0x8028323C: alpha 0x80, red 0x28, green 0x32, blue 0x3C. Only
  // the JPEG's value is skipped; the GIF's 0 is compared, as its pixel (1, 0) has the transparent
  // index. The TIFF's pixel is opaque, hence 0xFF on top.
  const Cas cas[] = {
      {"PNG", TResourceStream(HInstance(), u"RGBA", RT_RCDATA).Bytes(), TFormatImage::Png, 2, 1, 1, 0, 0x8028323C},
      {"JPEG", TResourceStream(HInstance(), u"DeuxCouleurs", u"jpeg").Bytes(), TFormatImage::Jpeg, 8, 8, 0, 0, 0},
      {"GIF", ImagesHex(kImagesGif), TFormatImage::Gif, 2, 2, 1, 0, 0x00000000},
      {"TIFF", ImagesHex(kImagesTiff), TFormatImage::Tiff, 3, 2, 1, 0, 0xFF28323C},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytesStream flux(c.Octets);
    TWICImage image;
    image.LoadFromStream(flux);
    EXPECT_EQ(image.Format(), c.Format);
    ASSERT_EQ(image.Width(), c.Largeur);
    ASSERT_EQ(image.Height(), c.Hauteur);
    ASSERT_FALSE(image.Empty());
    // Pixels are four bytes each, in rows from the top with no padding. The sizes are asserted
    // first, so the offset stays inside the buffer: pixel (1, 0) is at byte 4.
    const uint8_t* p = image.Pixels().Octets.data() + 4 * (c.Y * c.Largeur + c.X);
    // The alpha is widened to unsigned before the shift, because 0x80 << 24 does not fit in a
    // signed 32-bit int.
    const uint32_t bgra = p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
    if (c.Format == TFormatImage::Jpeg) {
      EXPECT_NEAR(p[2], 200, 8);
      EXPECT_EQ(p[3], 255);
    } else {
      EXPECT_EQ(bgra, c.Bgra) << std::hex << bgra;
    }
    TBytesStream ecrit;
    image.SaveToStream(ecrit);
    EXPECT_EQ(ecrit.Bytes(), c.Octets);
  }
}

// Data of no recognised format, or a picture that does not decode, leave the picture and the
// stream's position as they were.
TEST_F(Images, WicImageRefusesOtherDataAndKeepsItsPicture) {
  TBytesStream fluxBmp;
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  bitmap.SaveToStream(fluxBmp);
  // A fixed seed gives the same ten bytes on each run, so a failure can be repeated.
  std::mt19937 generateur(134);
  TBytes hasard(10);
  for (uint8_t& o : hasard) o = static_cast<uint8_t>(generateur());
  const TBytes gif = ImagesHex(kImagesGif);
  // A BMP, random bytes, a GIF whose signature is intact but whose last six bytes are gone, and no
  // data. The GIF gets past recognition and fails in decoding. The two assertions below make sure
  // that the first case really carries the BMP signature.
  const TBytes cas[] = {fluxBmp.Bytes(), hasard, TBytes(gif.begin(), gif.end() - 6), {}};
  ASSERT_EQ(cas[0][0], 'B');
  ASSERT_EQ(cas[0][1], 'M');
  TWICImage image;
  TBytesStream bon(ImagesHex(kImagesTiff));
  image.LoadFromStream(bon);
  for (const TBytes& octets : cas) {
    // One byte is put in front and the reading starts after it, so that the expected position is 1
    // and cannot be confused with the start of the stream.
    TBytes avecDebut{9};
    avecDebut.insert(avecDebut.end(), octets.begin(), octets.end());
    TBytesStream flux(avecDebut);
    flux.SetPosition(1);
    EXPECT_THROW(image.LoadFromStream(flux), EInvalidGraphic);
    EXPECT_EQ(flux.Position(), 1);
    EXPECT_EQ(image.Format(), TFormatImage::Tiff);
    EXPECT_EQ(image.Width(), 3);
  }
}

TEST_F(Images, WicImageDrawsBlendedByItsOpacityAndGivesA32BitBitmap) {
  TBytesStream flux(ImagesHex(kImagesGif));
  TWICImage image;
  image.LoadFromStream(flux);
  const QImage dessin = ImagesSurBlanc(image);
  EXPECT_EQ(dessin.pixelColor(0, 0), QColor(255, 0, 0));
  EXPECT_EQ(dessin.pixelColor(1, 0), QColor(255, 255, 255));  // transparent: the white below
  EXPECT_EQ(dessin.pixelColor(0, 1), QColor(0, 0, 255));
  TBitmap bitmap;
  image.AssignTo(bitmap);
  EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
  // Opaque red is 0, 0, 0xFF, 0xFF; the transparent pixel is four zeros, its green gone with its
  // opacity.
  EXPECT_EQ(ImagesOctets(bitmap.ScanLine(0), 8), (TBytes{0, 0, 0xFF, 0xFF, 0, 0, 0, 0}));
  auto copie = image.Cloner();
  EXPECT_EQ(copie->Width(), 2);
  EXPECT_THROW(image.SetHeight(4), EInvalidGraphicOperation);
}

TEST_F(Images, BitmapResourceGivesItsPixelsInTheRightRows) {
  TBitmap bitmap;
  BitmapLoadFromResourceName(bitmap, HInstance(), u"quatrepoints");
  ASSERT_EQ(bitmap.Width(), 2);
  ASSERT_EQ(bitmap.Height(), 2);
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  // ScanLine(0) is the top row, although the resource stores the bottom row first.
  EXPECT_EQ(ImagesOctets(bitmap.ScanLine(0), 6), (TBytes{0xFF, 0, 0, 0xFF, 0xFF, 0xFF}));  // blue, white
  EXPECT_EQ(ImagesOctets(bitmap.ScanLine(1), 6), (TBytes{0, 0, 0xFF, 0, 0xFF, 0}));        // red, green
  // "RGBA" exists, but as RCDATA: the search goes by type as well as by name.
  EXPECT_THROW(BitmapLoadFromResourceName(bitmap, HInstance(), u"RGBA"), EResNotFound);
}

TEST(ImageCubique, ConstantImagesStayConstant) {
  for (const TPixelFormat format : {pf24bit, pf32bit}) {
    SCOPED_TRACE(format);
    TBitmap source;
    source.SetPixelFormat(format);
    source.SetSize(5, 3);
    source.Canvas().Brush().SetColor(RGB(12, 200, 99));
    source.Canvas().FillRect({0, 0, 5, 3});
    // One size enlarges, one shrinks and one goes down to a single row. The weights must add up to
    // 1 in each, at the borders too, or the colour would drift.
    for (const TSize taille : {TSize{11, 7}, TSize{2, 2}, TSize{5, 1}}) {
      const auto r = RedimensionnerImageCubique(source, taille.cx, taille.cy);
      ASSERT_EQ(r->Width(), taille.cx);
      ASSERT_EQ(r->Height(), taille.cy);
      EXPECT_EQ(r->PixelFormat(), format);
      for (int y = 0; y < taille.cy; ++y)
        for (int x = 0; x < taille.cx; ++x) EXPECT_EQ(r->Canvas().Pixels(x, y), RGB(12, 200, 99));
    }
  }
}

TEST(ImageCubique, TwoByTwoPatternMatchesTheKernelComputedByHand) {
  TBitmap source;
  source.SetPixelFormat(pf24bit);
  source.SetSize(2, 2);
  source.Canvas().SetPixels(0, 0, clBlack);
  source.Canvas().SetPixels(1, 0, clWhite);
  source.Canvas().SetPixels(0, 1, clWhite);
  source.Canvas().SetPixels(1, 1, clBlack);
  // Catmull-Rom at pixel centres: the weights of the second source pixel are
  // -0.0703125, 0.203125, 0.796875 and 1.0703125 for the four targets.
  const int attendu[4][4] = {{0, 41, 214, 255}, {41, 83, 172, 214}, {214, 172, 83, 41}, {255, 214, 41, 0}};
  // With u and v the weights of the second column and row, a pixel is 255 * (u + v - 2uv). At (1,
  // 0), u = 0.203125 and v = -0.0703125 give 41. At (0, 0) the result is negative and is held at
  // 0; at (3, 0) it exceeds 255 and is held there.
  const auto r = RedimensionnerImageCubique(source, 4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint8_t* p = r->ScanLine(y) + 3 * x;
      for (int canal = 0; canal < 3; ++canal) EXPECT_NEAR(p[canal], attendu[y][x], 1) << x << "," << y;
    }
}

TEST(ImageCubique, TransparentCornersStayTransparentAndTheirColourDoesNotBleed) {
  TBitmap source;
  source.SetPixelFormat(pf32bit);
  source.SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The four corners are squares of 4 x 4 pixels.
      const bool coin = (x < 4 || x >= 12) && (y < 4 || y >= 12);
      uint8_t* p = source.ScanLine(y) + 4 * x;
      // Corners: green, fully transparent; elsewhere opaque red.
      p[0] = 0;
      p[1] = coin ? 255 : 0;
      p[2] = coin ? 0 : 255;
      p[3] = coin ? 0 : 255;
    }
  // Target (2, 2) falls at 2.5 * 16 / 24 - 0.5 = 1.17 in the source. The cubic kernel reads pixels
  // 0 to 3 there, which lie within the corner, so the alpha must be exactly 0.
  const auto r = RedimensionnerImageCubique(source, 24, 24);
  for (const TPoint coin : {TPoint{0, 0}, TPoint{23, 0}, TPoint{0, 23}, TPoint{23, 23}, TPoint{2, 2}})
    EXPECT_EQ(r->ScanLine(coin.Y)[4 * coin.X + 3], 0) << coin.X << "," << coin.Y;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const uint8_t* p = r->ScanLine(y) + 4 * x;
      // The colour of a fully transparent pixel is never seen, so only the others are checked.
      // Green would show along the edges if colours were averaged without being weighted by their
      // alpha.
      if (p[3] != 0) {
        EXPECT_EQ(p[1], 0) << x << "," << y;  // no green from the transparent corners
      }
    }
  EXPECT_EQ(ImagesOctets(r->ScanLine(12) + 4 * 12, 4), (TBytes{0, 0, 255, 255}));

  // The PNG form keeps its type and alpha plane.
  TPngImage png;
  png.Assign(source);
  // Pictures have an overload of their own, which must resize the alpha plane along with the
  // colours.
  const auto pngR = RedimensionnerImageCubique(png, 24, 24);
  EXPECT_EQ(pngR->Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(pngR->AlphaScanline(0)[0], 0);
  EXPECT_EQ(pngR->AlphaScanline(12)[12], 255);
}

TEST(ImageCubique, ASideOfZeroGivesAnEmptyImage) {
  TBitmap source;
  source.SetSize(3, 3);
  TBitmap vide;
  // A width of zero, a height of zero, and a source that was never given a size. The result is an
  // empty image rather than null or an exception, so callers can use the pointer directly.
  for (const auto& [image, largeur, hauteur] :
       {std::tuple<const TBitmap*, int, int>{&source, 0, 5}, {&source, 5, 0}, {&vide, 4, 4}}) {
    EXPECT_TRUE(RedimensionnerImageCubique(*image, largeur, hauteur)->Empty());
  }
  TPngImage png;
  png.Assign(source);
  EXPECT_TRUE(RedimensionnerImageCubique(png, 0, 3)->Empty());
}

}  // namespace
}  // namespace orv
