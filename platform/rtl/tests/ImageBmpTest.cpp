/*
 * Reads small bitmaps held as byte arrays and checks the pixels, the messages of refusal and the
 * bytes written back. A valid 70-byte file, kBmp24, serves both as the round-trip case and as the
 * base that is patched or cut to make broken ones. Copie turns it into a TBytes that a test can
 * change, and LireImageBmp runs LireBmp over such bytes in a stream of its own. Tests that also
 * check the stream position or the writer build their streams themselves.
 */
#include "platform/rtl/ImageBmp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// 2 x 2, 24 bits, bottom row first: bottom red, green; top blue, white.
constexpr uint8_t kBmp24[] = {
    'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                       // file header
    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,         // size, 2 x 2, 24 bits
    16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,          // image size
    0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,                             // bottom row
    0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0,                             // top row
};

TBytes Copie(std::span<const uint8_t> AOctets) { return TBytes(AOctets.begin(), AOctets.end()); }

// The stream starts at 0 and is gone on return, so this serves cases that look only at the pixels
// or at the exception.
TPixelsBmp LireImageBmp(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  return LireBmp(flux);
}

TEST(ImageBmp, ReadsRowsTopFirstAndWritesTheSameFileBack) {
  TBytes fichier = Copie(kBmp24);
  fichier.push_back(0xAA);  // what follows the picture in the stream
  TBytesStream flux(fichier);
  const TPixelsBmp pixels = LireBmp(flux);
  // The reader must stop at 70, that is 14 + 40 bytes of headers and 16 of rows, and leave the
  // 0xAA unread.
  EXPECT_EQ(flux.Position(), int64_t{sizeof kBmp24});
  EXPECT_EQ(pixels.Largeur, 2);
  EXPECT_EQ(pixels.Hauteur, 2);
  EXPECT_EQ(pixels.BitsParPixel, 24);
  // Rows come without padding: 2 pixels take 6 bytes here, against 8 in the file. Blue and white
  // come first, though the file stores them last.
  EXPECT_EQ(pixels.Octets, (TBytes{0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0}));

  TBytesStream ecrit;
  EcrireBmp(ecrit, pixels);
  EXPECT_EQ(ecrit.Bytes(), Copie(kBmp24));
}

TEST(ImageBmp, ThirtyTwoBitsKeepTheirFourthByte) {
  TPixelsBmp pixels{.Largeur = 1, .Hauteur = 2, .BitsParPixel = 32, .Octets = {1, 2, 3, 4, 5, 6, 7, 8}};
  TBytesStream flux;
  EcrireBmp(flux, pixels);
  // Writing leaves the position after the last byte, so the stream is rewound before it is read.
  flux.SetPosition(0);
  const TPixelsBmp relu = LireBmp(flux);
  EXPECT_EQ(relu.BitsParPixel, 32);
  EXPECT_EQ(relu.Octets, pixels.Octets);
}

// Files of other depths and layouts are read into 24-bit pixels.
TEST(ImageBmp, OtherDepthsAndLayouts) {
  struct Cas {
    const char* Nom;
    TBytes Fichier;
    TBytes Attendu;
  };
  // In the first case the height 0xFFFFFFFF is -1, hence top row first. In the second, 0xA0 is
  // 1010 0000, so the three pixels take entries 1, 0, 1. In the third, the mask 0xF800 covers the
  // five red bits, and the pixel 0xF800 fills them: 255 in red.
  const Cas cas[] = {
      {"8 bits, top row first, an index beyond the palette reads as black",
       {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
        40, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 8, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
        0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0,
        0, 1, 5, 0},
       {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0, 0, 0}},
      {"1 bit, offset of the pixels left at 0",
       {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        40, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0,
        0xA0, 0, 0, 0},
       {0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF}},
      {"16 bits with 5-6-5 bit fields",
       {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0,
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 16, 0, 3, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0,
        0x00, 0xF8, 0x1F, 0x00},
       {0, 0, 0xFF, 0xFF, 0, 0}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TPixelsBmp pixels = LireImageBmp(c.Fichier);
    EXPECT_EQ(pixels.BitsParPixel, 24);
    EXPECT_EQ(pixels.Octets, c.Attendu);
  }
}

TEST(ImageBmp, RefusesWhatItCannotRead) {
  struct Cas {
    const char* Nom;
    size_t Position;
    std::vector<uint8_t> Octets;
    const char16_t* Message;
  };
  // The bytes replace those of the valid file at Position. Width 0x8001 is 32769, one side too
  // long; 0x4000 x 0x4000 has shorter sides but 268 million pixels. Height 0x80000000 has no
  // positive counterpart in 32 bits. Pixels at 60 would need 16 bytes and end at 76, past the 70
  // there are.
  const Cas cas[] = {
      {"not a bitmap", 0, {'P', 'K'}, RS_BitmapNonValide},
      {"unknown header size", 14, {41}, RS_BitmapNonValide},
      {"two planes", 26, {2}, RS_BitmapNonValide},
      {"7 bits per pixel", 28, {7}, RS_BitmapNonValide},
      {"run-length compression", 30, {1}, RS_BitmapCompressionNonGeree},
      {"negative width", 18, {0xFF, 0xFF, 0xFF, 0xFF}, RS_BitmapNonValide},
      {"width beyond the limit", 18, {0x01, 0x80, 0, 0}, RS_BitmapTropGrande},
      {"too many pixels", 18, {0x00, 0x40, 0, 0, 0x00, 0x40, 0, 0}, RS_BitmapTropGrande},
      {"height of the smallest integer", 22, {0, 0, 0, 0x80}, RS_BitmapNonValide},
      {"pixels inside the header", 10, {20}, RS_BitmapNonValide},
      {"pixels beyond the end", 10, {60}, RS_BitmapNonValide},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytes fichier = Copie(kBmp24);
    std::copy(c.Octets.begin(), c.Octets.end(), fichier.begin() + static_cast<ptrdiff_t>(c.Position));
    test::AttendreException<EInvalidGraphic>([&] { LireImageBmp(fichier); }, c.Message);
  }
  // The cuts fall before anything, one byte short of the 14-byte file header, inside the second
  // header, and one byte short of the end. That last one loses only a padding byte of the top row
  // and is refused too.
  for (size_t taille : {size_t{0}, size_t{13}, size_t{30}, sizeof kBmp24 - 1}) {
    SCOPED_TRACE(taille);
    test::AttendreException<EInvalidGraphic>(
        [&] { LireImageBmp(TBytes(kBmp24, kBmp24 + taille)); }, RS_BitmapNonValide);
  }
}

}  // namespace
}  // namespace orv
