// PNG, JPEG and bitmap-resource readers over fixtures made by hand (a few
// pixels each) and over broken copies of them.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/rtl/ImageDib.h"
#include "platform/rtl/ImageJpeg.h"
#include "platform/rtl/ImagePng.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

TBytes ImagesCodeesHex(std::string_view ATexte) {
  TBytes octets;
  for (size_t i = 0; i + 1 < ATexte.size(); i += 2) {
    auto chiffre = [](char AC) { return AC <= '9' ? AC - '0' : AC - 'a' + 10; };
    octets.push_back(static_cast<uint8_t>(chiffre(ATexte[i]) * 16 + chiffre(ATexte[i + 1])));
  }
  return octets;
}

// One PNG of each colour type; pixels written R, G, B (and alpha or index) in the file.
struct ImagesCodeesPng {
  const char* Nom;
  std::string_view Hex;
  uint8_t Type;
  uint8_t Profondeur;
  TBytes Couleurs;  // B, G, R
  TBytes Alpha;
};

const ImagesCodeesPng kImagesCodeesPng[] = {
    {"grey 8 bits 0x40 0xC0",
     "89504e470d0a1a0a0000000d4948445200000002000000010800000000d14920560000000b4944415478da63703800000143010196"
     "b5009b0000000049454e44ae426082",
     COLOR_GRAYSCALE,
     8,
     {0x40, 0x40, 0x40, 0xC0, 0xC0, 0xC0},
     {}},
    {"grey 2 bits 0 1 3",
     "89504e470d0a1a0a0000000d4948445200000003000000010200000000743b53c90000000a4944415478da63900100001e001d4b38"
     "31db0000000049454e44ae426082",
     COLOR_GRAYSCALE,
     2,
     {0, 0, 0, 85, 85, 85, 255, 255, 255},
     {}},
    {"RGB(10,20,30) RGB(200,100,50)",
     "89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd0000000f4944415478da63e012913b9162040004"
     "71019bce4aedc50000000049454e44ae426082",
     COLOR_RGB,
     8,
     {0x1E, 0x14, 0x0A, 50, 100, 200},
     {}},
    {"RGB 16 bits",
     "89504e470d0a1a0a0000000d4948445200000001000000011002000000c0e78f9d0000000f4944415478da63e0e212119193030001"
     "5b0079d773b0520000000049454e44ae426082",
     COLOR_RGB,
     16,
     {30, 20, 10},
     {}},
    {"palette 4 bits, entry 0 half transparent",
     "89504e470d0a1a0a0000000d4948445200000002000000010403000000060c62b900000006504c5445ff00000000ff6ca1fd8e0000"
     "000174524e5380ad5e5b460000000a4944415478da6360040000030002e67da7670000000049454e44ae426082",
     COLOR_PALETTE,
     4,
     {0, 0, 255, 255, 0, 0},
     {128, 255}},
    {"grey with alpha",
     "89504e470d0a1a0a0000000d49484452000000020000000108040000005e2bb7010000000d4944415478da6348313af11f0004ba02"
     "5eb45063140000000049454e44ae426082",
     COLOR_GRAYSCALEALPHA,
     8,
     {100, 100, 100, 200, 200, 200},
     {50, 255}},
    {"RGBA",
     "89504e470d0a1a0a0000000d4948445200000002000000010806000000f4227f8a000000114944415478da63e0129163d030b26900"
     "0003c70153b30c2b5b0000000049454e44ae426082",
     COLOR_RGBALPHA,
     8,
     {30, 20, 10, 60, 50, 40},
     {0, 128}},
};

TEST(ImagePng, EachColourTypeReadsItsPixelsAndIsWrittenBackInTheSameType) {
  for (const ImagesCodeesPng& f : kImagesCodeesPng) {
    SCOPED_TRACE(f.Nom);
    TBytes octets = ImagesCodeesHex(f.Hex);
    const size_t taille = octets.size();
    octets.push_back(0xAA);  // what follows the picture in the stream
    TBytesStream flux(octets);
    const TPixelsPng p = LirePng(flux);
    EXPECT_EQ(flux.Position(), static_cast<int64_t>(taille));
    EXPECT_EQ(p.TypeCouleur, f.Type);
    EXPECT_EQ(p.Profondeur, f.Profondeur);
    EXPECT_EQ(p.Couleurs, f.Couleurs);
    EXPECT_EQ(p.Alpha, f.Alpha);

    TBytesStream ecrit;
    EcrirePng(ecrit, p);
    ecrit.SetPosition(0);
    const TPixelsPng relu = LirePng(ecrit);
    EXPECT_EQ(relu.TypeCouleur, f.Type);
    EXPECT_EQ(relu.Profondeur, f.Profondeur);
    EXPECT_EQ(relu.Couleurs, f.Couleurs);
    EXPECT_EQ(relu.Alpha, f.Alpha);
    EXPECT_EQ(relu.Palette, p.Palette);
  }
}

TEST(ImagePng, WritingAGreyOrPaletteTypeTakesTheNearestValue) {
  TPixelsPng p;
  p.Largeur = 2;
  p.Hauteur = 1;
  p.TypeCouleur = COLOR_PALETTE;
  p.Profondeur = 1;
  p.Palette = {{0, 0, 0, 255}, {255, 255, 255, 255}};
  p.Couleurs = {20, 30, 10, 200, 220, 240};  // near black, near white
  TBytesStream flux;
  EcrirePng(flux, p);
  flux.SetPosition(0);
  EXPECT_EQ(LirePng(flux).Couleurs, (TBytes{0, 0, 0, 255, 255, 255}));

  p.TypeCouleur = COLOR_GRAYSCALE;
  p.Profondeur = 8;
  p.Couleurs = {0, 0, 255, 255, 255, 255};  // pure red: its luminance
  TBytesStream gris;
  EcrirePng(gris, p);
  gris.SetPosition(0);
  EXPECT_EQ(LirePng(gris).Couleurs, (TBytes{77, 77, 77, 255, 255, 255}));
}

TEST(ImagePng, BrokenFilesFailAndLeaveTheStreamWhereReadingStarted) {
  const TBytes bon = ImagesCodeesHex(kImagesCodeesPng[2].Hex);
  TBytes crc = bon;
  crc[29] ^= 0x01;  // the IHDR CRC
  TBytes donnees = bon;
  donnees[45] ^= 0x10;  // compressed data: the zlib check fails
  struct Cas {
    const char* Nom;
    TBytes Octets;
    StringView Message;
  };
  const Cas cas[] = {
      {"truncated in the header", TBytes(bon.begin(), bon.begin() + 20), RS_PngNonValide},
      {"truncated in the data", TBytes(bon.begin(), bon.begin() + 50), RS_PngNonValide},
      {"without IEND", TBytes(bon.begin(), bon.end() - 12), RS_PngNonValide},
      {"bad CRC", crc, RS_PngNonValide},
      {"corrupt data", donnees, RS_PngNonValide},
      {"not a PNG", TBytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, RS_PngNonValide},
      {"100000 x 100000",
       ImagesCodeesHex("89504e470d0a1a0a0000000d49484452000186a0000186a0080200000027309c9f0000000c"
                       "4944415478da63606060000000040001c8eaebf90000000049454e44ae426082"),
       RS_ImageTropGrande},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytes octets{1, 2, 3};
    octets.insert(octets.end(), c.Octets.begin(), c.Octets.end());
    TBytesStream flux(octets);
    flux.SetPosition(3);
    test::AttendreException<EInvalidGraphic>([&] { LirePng(flux); }, c.Message);
    EXPECT_EQ(flux.Position(), 3);
  }
}

TEST(ImagePng, PixelsThatDoNotMatchTheirHeaderAreNotWritten) {
  TPixelsPng p;
  p.Largeur = 1;
  p.Hauteur = 1;
  p.Couleurs = {1, 2, 3};
  struct Cas {
    const char* Nom;
    uint8_t Type;
    uint8_t Profondeur;
    size_t Couleurs;
  };
  const Cas cas[] = {{"RGB at 4 bits", COLOR_RGB, 4, 3},
                     {"unknown type", 5, 8, 3},
                     {"missing colours", COLOR_RGB, 8, 2},
                     {"palette without entries", COLOR_PALETTE, 8, 3}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    p.TypeCouleur = c.Type;
    p.Profondeur = c.Profondeur;
    p.Couleurs.resize(c.Couleurs);
    TBytesStream flux;
    EXPECT_THROW(EcrirePng(flux, p), EInvalidGraphic);
  }
}

// 8 x 8, left half RGB(200, 100, 50), right half RGB(40, 160, 50), quality 90.
constexpr std::string_view kImagesCodeesJpeg =
    "ffd8ffdb0043000302020302020303030304030304050805050404050a070706080c0a0c0c0b0a0b0b0d0e12100d0e110e0b0b101610111314"
    "1515150c0f171816141812141514ffdb00430103040405040509050509140d0b0d141414141414141414141414141414141414141414141414"
    "1414141414141414141414141414141414141414141414141414ffc00011080008000803012200021101031101ffc400150001010000000000"
    "0000000000000000000005ffc40018100100030100000000000000000000000000054381c1ffc4001401010000000000000000000000000000"
    "0007ffc4001d1100010207000000000000000000000000000102030407323682b3ffda000c03010002110311003f00892d56f000ec2b103da8"
    "793cde9cd87fffd9";

TEST(ImageJpeg, DecodesToItsColoursWithinTheLossOfTheFormat) {
  const TPixelsBmp p = LireJpeg(ImagesCodeesHex(kImagesCodeesJpeg));
  ASSERT_EQ(p.Largeur, 8);
  ASSERT_EQ(p.Hauteur, 8);
  ASSERT_EQ(p.BitsParPixel, 24);
  double somme[3] = {};
  for (size_t i = 0; i < p.Octets.size(); ++i) somme[i % 3] += p.Octets[i];
  EXPECT_NEAR(somme[2] / 64, 120, 4);  // red
  EXPECT_NEAR(somme[1] / 64, 130, 4);  // green
  EXPECT_NEAR(somme[0] / 64, 50, 4);   // blue
  EXPECT_NEAR(p.Octets[2], 200, 8);    // top-left pixel, red
}

TEST(ImageJpeg, BrokenFilesFail) {
  const TBytes bon = ImagesCodeesHex(kImagesCodeesJpeg);
  TBytes geante = bon;
  // The frame header (FFC0): height and width 20000.
  for (size_t i = 0; i + 9 < geante.size(); ++i)
    if (geante[i] == 0xFF && geante[i + 1] == 0xC0) {
      geante[i + 5] = geante[i + 7] = 0x4E;
      geante[i + 6] = geante[i + 8] = 0x20;
      break;
    }
  struct Cas {
    const char* Nom;
    TBytes Octets;
    StringView Message;
  };
  const Cas cas[] = {
      {"empty", {}, RS_JpegNonValide},
      {"truncated", TBytes(bon.begin(), bon.begin() + static_cast<std::ptrdiff_t>(bon.size() - 20)), RS_JpegNonValide},
      {"not a JPEG", ImagesCodeesHex(kImagesCodeesPng[0].Hex), RS_JpegNonValide},
      {"20000 x 20000", geante, RS_ImageTropGrande},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    test::AttendreException<EInvalidGraphic>([&] { LireJpeg(c.Octets); }, c.Message);
  }
}

TEST(ImageDib, BitmapResourcesGiveTheirRowsTopFirst) {
  struct Cas {
    const char* Nom;
    TBytes Octets;
    int Bits;
    TBytes Pixels;
  };
  const Cas cas[] = {
      {"24 bits bottom-up",
       {40,   0,    0,    0,    2,    0,    0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
        16,   0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  // header
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,                                       // bottom row: red, green
        0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0},                                      // top row: blue, white
       24,
       {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0}},
      {"8-bit palette top-down",
       {40, 0,  0,  0, 2,  0,  0,  0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 8, 0, 0, 0, 0, 0,
        0,  0,  0,  0, 0,  0,  0,  0, 0,    0,    0,    0,    2, 0, 0, 0, 0, 0, 0, 0,  // header, 2 colours
        10, 20, 30, 0, 40, 50, 60, 0,                                                  // palette B, G, R, reserved
        0,  1,  0,  0,                                                                 // top row
        1,  1,  0,  0},                                                                // bottom row
       24,
       {10, 20, 30, 40, 50, 60, 40, 50, 60, 40, 50, 60}},
      {"32 bits",
       {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0, 0, 0,
        0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 1, 2, 3, 4},
       32,
       {1, 2, 3, 4}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TPixelsBmp p = LireDib(c.Octets);
    EXPECT_EQ(p.BitsParPixel, c.Bits);
    EXPECT_EQ(p.Octets, c.Pixels);
  }
}

TEST(ImageDib, BrokenOrHugeResourcesFail) {
  const TBytes entete{40, 0, 0, 0, 0x20, 0x4E, 0, 0, 0x20, 0x4E, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                      0,  0, 0, 0, 0,    0,    0, 0, 0,    0,    0, 0, 0, 0, 0,  0, 0, 0, 0, 0};
  test::AttendreException<EInvalidGraphic>([&] { LireDib(entete); }, RS_ImageTropGrande);  // 20000 x 20000
  TBytes tronquee = entete;
  tronquee[4] = tronquee[8] = 2;
  tronquee[5] = tronquee[9] = 0;
  tronquee.push_back(0);  // 2 x 2 pixels announced, one byte given
  EXPECT_THROW(LireDib(tronquee), EInvalidGraphic);
  EXPECT_THROW(LireDib(TBytes{12, 0, 0}), EInvalidGraphic);
  EXPECT_THROW(LireDib(TBytes{99, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}), EInvalidGraphic);
}

}  // namespace
}  // namespace orv
