// PNG, JPEG, GIF, TIFF and bitmap-resource readers over fixtures made by hand (a few
// pixels each) and over broken copies of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/rtl/Compression.h"
#include "platform/rtl/ImageDib.h"
#include "platform/rtl/ImageGif.h"
#include "platform/rtl/ImageJpeg.h"
#include "platform/rtl/ImagePng.h"
#include "platform/rtl/ImageTiff.h"
#include "tests/support/AttendreException.h"
#include "tests/support/PicAllocation.h"

namespace orv {
namespace {

// Two digits make one byte: "c0" gives 12 * 16 + 0 = 192. Letters must be lower case, since
// anything above '9' is counted from 'a', and a last digit without its pair is dropped.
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
  // Bits per sample as the file states them. The expected colours are on 8 bits whatever this
  // depth is.
  uint8_t Profondeur;
  TBytes Couleurs;  // B, G, R
  // One byte per pixel, or empty when the file carries no transparency.
  TBytes Alpha;
};

// Samples under 8 bits are spread over 0 to 255: on 2 bits, 1 becomes 255 / 3 = 85 and 3 becomes
// 255. In the palette case the transparency chunk has a single value, 0x80, so entry 0 gets 128
// and entry 1, which has none, is opaque at 255.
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
    // Reading must end right after the IEND chunk, so that whatever follows in the same stream can
    // still be read.
    EXPECT_EQ(flux.Position(), static_cast<int64_t>(taille));
    EXPECT_EQ(p.TypeCouleur, f.Type);
    EXPECT_EQ(p.Profondeur, f.Profondeur);
    EXPECT_EQ(p.Couleurs, f.Couleurs);
    EXPECT_EQ(p.Alpha, f.Alpha);

    // The written file is read again rather than compared with the fixture, because the same
    // pixels can be compressed into different bytes.
    TBytesStream ecrit;
    EcrirePng(ecrit, p);
    ecrit.SetPosition(0);
    const TPixelsPng relu = LirePng(ecrit);
    EXPECT_EQ(relu.TypeCouleur, f.Type);
    EXPECT_EQ(relu.Profondeur, f.Profondeur);
    EXPECT_EQ(relu.Couleurs, f.Couleurs);
    EXPECT_EQ(relu.Alpha, f.Alpha);
    // The fixture holds no palette of its own, so the one from the first reading is the reference.
    EXPECT_EQ(relu.Palette, p.Palette);
  }
}

TEST(ImagePng, WritingAGreyOrPaletteTypeTakesTheNearestValue) {
  TPixelsPng p;
  p.Largeur = 2;
  p.Hauteur = 1;
  p.TypeCouleur = COLOR_PALETTE;
  p.Profondeur = 1;
  // Entries are R, G, B, alpha, whereas the pixels below are B, G, R.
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
  // Red at 255 gives a grey of 77, about 30 percent of it, and white stays at 255.
  EXPECT_EQ(LirePng(gris).Couleurs, (TBytes{77, 77, 77, 255, 255, 255}));
}

TEST(ImagePng, BrokenFilesFailAndLeaveTheStreamWhereReadingStarted) {
  // The RGB picture of the table. Its IHDR chunk covers offsets 8 to 32 and its IDAT chunk starts
  // at 33, with 15 bytes of data from 41.
  const TBytes bon = ImagesCodeesHex(kImagesCodeesPng[2].Hex);
  TBytes crc = bon;
  // 8 bytes of signature, 4 of length, 4 of type and 13 of header data put the CRC at 29.
  crc[29] ^= 0x01;  // the IHDR CRC
  TBytes donnees = bon;
  donnees[45] ^= 0x10;  // compressed data: the zlib check fails
  struct Cas {
    const char* Nom;
    TBytes Octets;
    StringView Message;
  };
  // The cut at 20 falls in the header data and the cut at 50 in the compressed data. The last 12
  // bytes are the whole IEND chunk: length, type and CRC, with no data between them. In the last
  // case 0x000186a0 is 100000, and the chunk is otherwise well formed, so the size alone is at
  // stake.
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
    // Three bytes stand before the picture, so that going back to where reading started (3) can be
    // told from going back to the start of the stream (0).
    TBytes octets{1, 2, 3};
    octets.insert(octets.end(), c.Octets.begin(), c.Octets.end());
    TBytesStream flux(octets);
    flux.SetPosition(3);
    test::AttendreException<EInvalidGraphic>([&] { LirePng(flux); }, c.Message);
    EXPECT_EQ(flux.Position(), 3);
  }
}

// The chunks of a PNG file, to rebuild files written by EcrirePng with other headers or data.
struct TMorceauPng {
  std::string Type;
  // Neither the length nor the CRC is kept: AssemblerPng works both out again, so a test may
  // resize or replace these bytes freely.
  TBytes Donnees;
};

// Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would be
// shifted into the sign bit. The bytes 00 00 00 0D give 13.
uint32_t GrandBoutiste(const uint8_t* AP) {
  return (uint32_t{AP[0]} << 24) | (uint32_t{AP[1]} << 16) | (uint32_t{AP[2]} << 8) | AP[3];
}
// Writes exactly four bytes, the highest first: 16384 becomes 00 00 40 00. The caller provides the
// room.
void PoserGrandBoutiste(uint8_t* AP, uint32_t AV) {
  for (int i = 0; i < 4; ++i) AP[i] = static_cast<uint8_t>(AV >> (24 - 8 * i));
}

// Starts after the 8 bytes of signature and steps from chunk to chunk by the announced length. The
// input must be a well-formed file, as EcrirePng gives, because that length is used without a
// check against the size.
std::vector<TMorceauPng> MorceauxPng(const TBytes& APng) {
  std::vector<TMorceauPng> morceaux;
  for (size_t i = 8; i + 12 <= APng.size();) {
    const uint32_t n = GrandBoutiste(APng.data() + i);
    morceaux.push_back({std::string(APng.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                    APng.begin() + static_cast<std::ptrdiff_t>(i + 8)),
                        TBytes(APng.begin() + static_cast<std::ptrdiff_t>(i + 8),
                               APng.begin() + static_cast<std::ptrdiff_t>(i + 8 + n))});
    // Length, type and CRC take 12 bytes beside the data: IHDR, with 13 bytes of data, leads from
    // 8 to 33.
    i += 12 + n;
  }
  return morceaux;
}

// The inverse of MorceauxPng. Since lengths and CRCs match the changed data, the reader gets past
// them and meets the change that the test is about.
TBytes AssemblerPng(const std::vector<TMorceauPng>& AMorceaux) {
  TBytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (const TMorceauPng& m : AMorceaux) {
    uint8_t mot[4];
    PoserGrandBoutiste(mot, static_cast<uint32_t>(m.Donnees.size()));
    png.insert(png.end(), mot, mot + 4);
    TBytes typeEtDonnees(m.Type.begin(), m.Type.end());
    typeEtDonnees.insert(typeEtDonnees.end(), m.Donnees.begin(), m.Donnees.end());
    png.insert(png.end(), typeEtDonnees.begin(), typeEtDonnees.end());
    // The CRC of a PNG chunk covers the type and the data but not the length, hence the buffer
    // that joins the two.
    PoserGrandBoutiste(mot, Crc32(typeEtDonnees));
    png.insert(png.end(), mot, mot + 4);
  }
  return png;
}

// Gives the first chunk of that type, as a reference into the vector: it holds only as long as the
// vector does not grow or go away. A missing type marks the test as failed and falls back on the
// first chunk, so the list must not be empty.
TMorceauPng& MorceauPng(std::vector<TMorceauPng>& AMorceaux, const std::string& AType) {
  for (TMorceauPng& m : AMorceaux)
    if (m.Type == AType) return m;
  ADD_FAILURE() << "no " << AType << " chunk";
  return AMorceaux.front();
}

TBytes EcrirePngEssai(const TPixelsPng& APixels) {
  TBytesStream flux;
  EcrirePng(flux, APixels);
  return flux.Bytes();
}

// The writer writes rows in order; the interlaced files are rebuilt from its header with the seven
// passes (every row filtered with "none") compressed by the project's zlib.
struct TPasseAdam7 {
  // Column and row of the first pixel of the pass, then the steps to the next column and the next
  // row.
  size_t X, Y, PasX, PasY;
};
// Adam7 fixes this order, and together the passes take each pixel once. In the first 8 x 8 block,
// pixel (0, 0) belongs to the first pass, (4, 0) to the second, and the last pass takes the odd
// rows whole.
constexpr TPasseAdam7 kPassesAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

TEST(ImagePng, InterlacedFilesGiveEveryPixelInItsPlace) {
  struct Cas {
    const char* Nom;
    uint8_t Type, Profondeur;
    int32_t Largeur, Hauteur;
  };
  // 11 x 7 and 9 x 9 are not multiples of 8, so passes end on partial blocks. In 3 x 1 only the
  // first, fourth and sixth passes hold a pixel: the second starts at column 4, and the third,
  // fifth and seventh start below the only row.
  for (const Cas& c : {Cas{"RGB 11 x 7", COLOR_RGB, 8, 11, 7}, Cas{"grey 2 bits 11 x 7", COLOR_GRAYSCALE, 2, 11, 7},
                       Cas{"RGB 3 x 1, passes without pixels", COLOR_RGB, 8, 3, 1},
                       Cas{"RGBA 16 bits 9 x 9", COLOR_RGBALPHA, 16, 9, 9}}) {
    SCOPED_TRACE(c.Nom);
    const bool gris = c.Type == COLOR_GRAYSCALE;
    const bool alpha = c.Type == COLOR_RGBALPHA;
    // The value depends on the place and the channel, so a pixel put elsewhere shows up. Pixel (2,
    // 1) has 40 + 30 + 60 = 130 in channel 1; in grey it has (2 + 1) % 4 = 3, which fits in 2
    // bits.
    auto couleur = [&](size_t AX, size_t AY, int ACanal) -> unsigned {
      if (gris) return (AX + AY) % 4;
      return static_cast<unsigned>((AX * 20 + AY * 30 + static_cast<size_t>(ACanal) * 60) % 256);
    };
    // A single pixel is enough to obtain chunks of the right type and depth; its size and its data
    // are replaced below.
    TPixelsPng entete;
    entete.Largeur = 1;
    entete.Hauteur = 1;
    entete.TypeCouleur = c.Type;
    entete.Profondeur = c.Profondeur;
    entete.Couleurs = {0, 0, 0};
    if (alpha) entete.Alpha = {255};
    std::vector<TMorceauPng> morceaux = MorceauxPng(EcrirePngEssai(entete));
    TBytes& ihdr = MorceauPng(morceaux, "IHDR").Donnees;
    // The IHDR data holds the width at 0, the height at 4 and the interlace method at 12.
    PoserGrandBoutiste(ihdr.data(), static_cast<uint32_t>(c.Largeur));
    PoserGrandBoutiste(ihdr.data() + 4, static_cast<uint32_t>(c.Hauteur));
    ihdr[12] = 1;  // Adam7
    const int canaux = gris ? 1 : alpha ? 4 : 3;
    TBytes brut;
    for (const TPasseAdam7& p : kPassesAdam7) {
      for (size_t y = p.Y; y < static_cast<size_t>(c.Hauteur); y += p.PasY) {
        // A pass without columns has no rows either, not even their filter bytes. Pushing a 0 here
        // would shift everything after it.
        if (p.X >= static_cast<size_t>(c.Largeur)) break;
        // Each row opens with its filter type, 0 for none.
        brut.push_back(0);
        unsigned bits = 0, accumule = 0;
        for (size_t x = p.X; x < static_cast<size_t>(c.Largeur); x += p.PasX) {
          for (int k = 0; k < canaux; ++k) {
            const unsigned v = couleur(x, y, k);
            if (c.Profondeur == 16) {
              brut.push_back(static_cast<uint8_t>(v));
              // The low byte of the 16-bit sample. The reader keeps the high byte, so 0x5A must
              // not appear in the pixels.
              brut.push_back(0x5A);
            } else if (c.Profondeur == 8) {
              brut.push_back(static_cast<uint8_t>(v));
            } else {
              // Samples are packed from the high bits down: 1, 2, 3, 0 on 2 bits make 01 10 11 00,
              // or 0x6C.
              accumule = (accumule << c.Profondeur) | v;
              bits += c.Profondeur;
              if (bits == 8) {
                brut.push_back(static_cast<uint8_t>(accumule));
                bits = accumule = 0;
              }
            }
          }
        }
        // A row ends on a whole byte, its unused low bits at zero. Three samples 1, 2, 3 leave
        // 011011 in 6 bits, shifted by 2 to 0x6C.
        if (bits) brut.push_back(static_cast<uint8_t>(accumule << (8 - bits)));
      }
    }
    MorceauPng(morceaux, "IDAT").Donnees = CompresserZlib(brut);
    TBytesStream flux(AssemblerPng(morceaux));
    const TPixelsPng p = LirePng(flux);
    ASSERT_EQ(p.Largeur, c.Largeur);
    ASSERT_EQ(p.Hauteur, c.Hauteur);
    // The sizes are asserted before the loop, which indexes both arrays without further checks.
    ASSERT_EQ(p.Couleurs.size(), static_cast<size_t>(c.Largeur * c.Hauteur * 3));
    ASSERT_EQ(p.Alpha.size(), alpha ? static_cast<size_t>(c.Largeur * c.Hauteur) : 0u);
    for (size_t y = 0; y < static_cast<size_t>(c.Hauteur); ++y)
      for (size_t x = 0; x < static_cast<size_t>(c.Largeur); ++x) {
        const size_t i = y * static_cast<size_t>(c.Largeur) + x;
        // Two-bit greys are spread over 0 to 255 by 85, so 3 becomes 255. In a grey picture blue
        // equals red.
        const unsigned r = gris ? couleur(x, y, 0) * 85 : couleur(x, y, 0);
        const unsigned b = gris ? r : couleur(x, y, 2);
        ASSERT_EQ(p.Couleurs[3 * i + 2], r) << x << "," << y;
        ASSERT_EQ(p.Couleurs[3 * i], b) << x << "," << y;
        if (alpha) ASSERT_EQ(p.Alpha[i], couleur(x, y, 3)) << x << "," << y;
      }
  }
}

// A few bytes that announce a large picture cost what their data holds: 59 bytes announcing
// 16384 x 4096 pixels of 16-bit RGBA (512 MiB of rows), their compressed data two bytes long.
// Rows in order are read one at a time: the data ends first. Interlaced, the rows of the passes
// are kept until the last one, beside the pixels: too many bytes, refused on the header.
TEST(ImagePng, AShortFileAnnouncingALargePictureIsRefusedWithoutAllocatingIt) {
  TPixelsPng petite;
  petite.Largeur = 1;
  petite.Hauteur = 1;
  petite.TypeCouleur = COLOR_RGBALPHA;
  petite.Profondeur = 16;
  petite.Couleurs = {1, 2, 3};
  petite.Alpha = {4};
  // The value goes into the interlace byte of the header, and with it changes the message to
  // expect.
  for (const auto& [entrelacement, message] :
       {std::pair<uint8_t, StringView>{0, RS_PngNonValide}, std::pair<uint8_t, StringView>{1, RS_ImageTropGrande}}) {
    SCOPED_TRACE(entrelacement);
    std::vector<TMorceauPng> morceaux = MorceauxPng(EcrirePngEssai(petite));
    TBytes& ihdr = MorceauPng(morceaux, "IHDR").Donnees;
    PoserGrandBoutiste(ihdr.data(), 16384);
    PoserGrandBoutiste(ihdr.data() + 4, 4096);
    ihdr[12] = entrelacement;
    TBytes& idat = MorceauPng(morceaux, "IDAT").Donnees;
    // Two bytes are no more than the header of a zlib stream, so no pixel can come out of it.
    idat.resize(2);
    const TBytes octets = AssemblerPng(morceaux);
    // 8 bytes of signature, 25 of IHDR, 12 + 2 of IDAT and 12 of IEND.
    ASSERT_EQ(octets.size(), 59u);
    // Declared outside the block so that the figure outlives the counter, which covers only the
    // reading.
    int64_t pic = 0;
    {
      const test::TPicAllocation compte;
      TBytesStream flux(octets);
      test::AttendreException<EInvalidGraphic>([&] { LirePng(flux); }, message);
      pic = compte.Pic();
    }
    RecordProperty(entrelacement ? "pic_entrelacee" : "pic", std::to_string(pic));
    // 64 MiB is an eighth of what the rows announced would take. Where the measure is not
    // available, only the exception is checked.
    if (test::TPicAllocation::Disponible()) EXPECT_LT(pic, int64_t{64} << 20);
  }
}

// Indexes beyond the palette have no colour: read as some colour, they would be written back as
// another entry. The file is refused, in order or interlaced.
TEST(ImagePng, AnIndexBeyondThePaletteIsRefused) {
  TPixelsPng p;
  p.Largeur = 4;
  p.Hauteur = 1;
  p.TypeCouleur = COLOR_PALETTE;
  p.Profondeur = 2;
  // Four entries use up the four values of a 2-bit index, so every index is valid until the
  // palette is cut.
  p.Palette = {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  p.Couleurs = {0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 0};  // B, G, R: entries 0, 1, 2, 3
  for (const uint8_t entrelacement : {0, 1}) {
    SCOPED_TRACE(entrelacement);
    std::vector<TMorceauPng> morceaux = MorceauxPng(EcrirePngEssai(p));
    if (entrelacement) {
      // 4 x 1 interlaced: the first pass holds x 0, the fourth x 2, the sixth x 1 and 3, the others nothing.
      MorceauPng(morceaux, "IHDR").Donnees[12] = 1;
      // Each pass is a filter byte and one byte of pixels: index 0 gives 0x00, index 2 gives 10
      // 000000 or 0x80, and indexes 1 and 3 give 01 11 0000 or 0x70.
      MorceauPng(morceaux, "IDAT").Donnees = CompresserZlib(TBytes{0, 0x00, 0, 0x80, 0, 0x70});
    }
    // The rebuilt file is first read with its whole palette. This shows that the chunks are sound,
    // so that the later refusal comes from the palette alone.
    TBytesStream lisible(AssemblerPng(morceaux));
    const TPixelsPng relu = LirePng(lisible);
    EXPECT_EQ(relu.Couleurs, p.Couleurs);
    // The palette cut to its first two entries: indexes 2 and 3 lie beyond it.
    MorceauPng(morceaux, "PLTE").Donnees.resize(6);
    // Six bytes are two entries of three, and AssemblerPng gives the shorter chunk its own length
    // and CRC: the chunk itself is valid, and only the indexes are out of range.
    TBytesStream flux(AssemblerPng(morceaux));
    test::AttendreException<EInvalidGraphic>([&] { LirePng(flux); }, RS_PngNonValide);
    EXPECT_EQ(flux.Position(), 0);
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
  // PNG allows RGB at 8 or 16 bits only, and defines no colour type 5. The last case needs no
  // setting of its own, since p.Palette stays empty throughout.
  const Cas cas[] = {{"RGB at 4 bits", COLOR_RGB, 4, 3},
                     {"unknown type", 5, 8, 3},
                     {"missing colours", COLOR_RGB, 8, 2},
                     {"palette without entries", COLOR_PALETTE, 8, 3}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    p.TypeCouleur = c.Type;
    p.Profondeur = c.Profondeur;
    // p is shared by the cases, so the size is set each time: after the case with 2 bytes, the
    // last one gets its third byte back.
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
  // Pixels are B, G, R without padding between rows, since 8 pixels take 24 bytes, so i % 3 is the
  // channel.
  for (size_t i = 0; i < p.Octets.size(); ++i) somme[i % 3] += p.Octets[i];
  // Averages over 64 pixels: red (200 + 40) / 2 = 120, green (100 + 160) / 2 = 130, and blue is 50
  // on both halves. Averaging evens out much of the loss near the edge between the colours.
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
      // After the marker come two bytes of length and one of precision, then the height at i + 5
      // and the width at i + 7, high byte first: 0x4E20 is 20000.
      geante[i + 5] = geante[i + 7] = 0x4E;
      geante[i + 6] = geante[i + 8] = 0x20;
      break;
    }
  struct Cas {
    const char* Nom;
    TBytes Octets;
    StringView Message;
  };
  // Taking off the last 20 bytes removes the end marker and the end of the compressed data while
  // the headers stay whole.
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

// The 8 x 8 picture's frame header rewritten to 8192 x 8192: its data ends after the first
// blocks; in order (baseline) the rows decoded until then are all it costs, and progressive, the
// coefficients of the whole picture would not fit beside its pixels in the limit.
TEST(ImageJpeg, AFrameHeaderAnnouncingALargePictureCostsWhatItsDataHolds) {
  struct Cas {
    const char* Nom;
    uint8_t Marqueur;
    StringView Message;
  };
  for (const Cas& c : {Cas{"baseline", 0xC0, RS_JpegNonValide}, Cas{"progressive", 0xC2, RS_ImageTropGrande}}) {
    SCOPED_TRACE(c.Nom);
    TBytes octets = ImagesCodeesHex(kImagesCodeesJpeg);
    bool trouve = false;
    for (size_t i = 0; i + 9 < octets.size() && !trouve; ++i)
      if (octets[i] == 0xFF && octets[i + 1] == 0xC0) {
        // 0xC0 is a baseline frame and 0xC2 a progressive one. Only the marker and the size
        // change; the tables and the data remain those of the small picture.
        octets[i + 1] = c.Marqueur;
        // 0x2000 is 8192, in the height and in the width.
        octets[i + 5] = octets[i + 7] = 0x20;
        octets[i + 6] = octets[i + 8] = 0x00;
        trouve = true;
      }
    // Without this, a fixture whose header was not found would be decoded unchanged, and the
    // failure would point to the reader.
    ASSERT_TRUE(trouve);
    int64_t pic = 0;
    {
      const test::TPicAllocation compte;
      test::AttendreException<EInvalidGraphic>([&] { LireJpeg(octets); }, c.Message);
      pic = compte.Pic();
    }
    RecordProperty(std::string("pic_") + c.Nom, std::to_string(pic));
    // The pixels announced would take 8192 x 8192 x 3 bytes, or 192 MiB, three times this bound.
    if (test::TPicAllocation::Disponible()) EXPECT_LT(pic, int64_t{64} << 20);
  }
}

TEST(ImageDib, BitmapResourcesGiveTheirRowsTopFirst) {
  struct Cas {
    const char* Nom;
    TBytes Octets;
    int Bits;
    TBytes Pixels;
  };
  // These are bitmaps without the 14-byte file header: the palette or the pixels follow the 40
  // bytes directly. In the second case the height 0xFFFFFFFE is -2, so the rows are stored top
  // first, each padded from 2 to 4 bytes. The 32-bit case keeps its fourth byte, where the palette
  // case comes out on 24 bits.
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
  // 0x4E20 is 20000, low byte first. No pixel follows the header, so the message expected below
  // shows that the size is judged before the missing data.
  const TBytes entete{40, 0, 0, 0, 0x20, 0x4E, 0, 0, 0x20, 0x4E, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                      0,  0, 0, 0, 0,    0,    0, 0, 0,    0,    0, 0, 0, 0, 0,  0, 0, 0, 0, 0};
  test::AttendreException<EInvalidGraphic>([&] { LireDib(entete); }, RS_ImageTropGrande);  // 20000 x 20000
  // Bytes 4 and 5 are the low half of the width, 8 and 9 that of the height; together these lines
  // turn 20000 into 2.
  TBytes tronquee = entete;
  tronquee[4] = tronquee[8] = 2;
  tronquee[5] = tronquee[9] = 0;
  tronquee.push_back(0);  // 2 x 2 pixels announced, one byte given
  EXPECT_THROW(LireDib(tronquee), EInvalidGraphic);
  // Three bytes cannot even hold the header's size field, which takes four. The next line has the
  // whole field, but with 99, which is not the size of a known header.
  EXPECT_THROW(LireDib(TBytes{12, 0, 0}), EInvalidGraphic);
  EXPECT_THROW(LireDib(TBytes{99, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}), EInvalidGraphic);
}

// Written by giflib: a 2 x 2 screen and picture, interlaced, palette red, green, blue, white,
// index 1 (green) transparent, pixels 0 1 / 2 3.
constexpr std::string_view kImagesCodeesGifTransparente =
    "47494638396102000200910000ff000000ff000000ffffffff21f90401000001002c0000000002000200400203443405003b";
// Written by giflib: a 3 x 6 screen, a 2 x 5 interlaced picture at left 1, top 1 (rows in the file
// 0, 4, 2, 1, 3), no transparent index; its rows 0 0 / 1 1 / 2 2 / 3 3 / 0 1.
constexpr std::string_view kImagesCodeesGifDecalee =
    "47494638396103000600910000ff000000ff000000ffffffff2c01000100020005004002058423123153003b";
// Written by libtiff, uncompressed: 3 x 2 RGB, rows (10,20,30) (40,50,60) (70,80,90) / red green blue.
constexpr std::string_view kImagesCodeesTiffRvb =
    "49492a001a0000000a141e28323c46505aff000000ff000000ff0a000001030001000000030000000101030001000000020000000201"
    "030003000000980000000301030001000000010000000601030001000000020000001101040001000000080000001501030001000000"
    "030000001601030001000000020000001701040001000000120000001c010300010000000100000000000000080008000800";
// Written by libtiff: 3 x 2, 2-bit palette red, green, blue, (0x80, 0x40, 0x20) on 16 bits; rows 0 1 2 / 3 2 1.
constexpr std::string_view kImagesCodeesTiffPalette =
    "49492a000a0000001be40b000001030001000000030000000101030001000000020000000201030001000000020000000301030001"
    "000000010000000601030001000000030000001101040001000000080000001501030001000000010000001601030001000000020000"
    "001701040001000000020000001c0103000100000001000000400103000c0000009400000000000000ffff0000000080800000ffff00"
    "00404000000000ffff2020";

// B, G, R, A of each pixel.
constexpr uint8_t kRouge[] = {0, 0, 255, 255}, kVert[] = {0, 255, 0, 255}, kBleu[] = {255, 0, 0, 255},
                  kBlanc[] = {255, 255, 255, 255}, kNoir[] = {0, 0, 0, 255}, kVide[] = {0, 0, 0, 0};

// Each pointer must lead to at least four bytes, because exactly four are copied from it.
TBytes ImagesCodeesPixels(std::initializer_list<const uint8_t*> APixels) {
  TBytes octets;
  for (const uint8_t* p : APixels) octets.insert(octets.end(), p, p + 4);
  return octets;
}

TEST(ImageGif, TheFirstPictureIsComposedOnItsScreenWithItsTransparencyAndRowsInOrder) {
  // The first 20 digits are 10 bytes: the signature, then the screen's width and height, low byte
  // first, here 0x4000 and 0x1000. The rest is the fixture as it stands. The string is a local
  // variable because the case below only holds a view of it.
  const std::string ecranImmense = "47494638396100400010" + std::string(kImagesCodeesGifDecalee.substr(20));
  struct Cas {
    const char* Nom;
    std::string_view Hex;
    int Largeur;
    int Hauteur;
    TBytes Pixels;
  };
  // In the second case the picture covers columns 1 and 2 and rows 1 to 5 of the screen; the top
  // row and the left column belong to no picture and stay transparent.
  const Cas cas[] = {
      {"transparent index", kImagesCodeesGifTransparente, 2, 2, ImagesCodeesPixels({kRouge, kVide, kBleu, kBlanc})},
      {"interlaced picture off the screen's corner", kImagesCodeesGifDecalee, 3, 6,
       ImagesCodeesPixels({kVide, kVide, kVide,    //
                           kVide, kRouge, kRouge,  //
                           kVide, kVert, kVert,    //
                           kVide, kBleu, kBleu,    //
                           kVide, kBlanc, kBlanc,  //
                           kVide, kRouge, kVert})},
      // The same frame on a screen of 16384 x 4096: the frame alone.
      {"small frame on a huge screen", ecranImmense, 2, 5,
       ImagesCodeesPixels({kRouge, kRouge, kVert, kVert, kBleu, kBleu, kBlanc, kBlanc, kRouge, kVert})},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const test::TPicAllocation compte;
    const TPixelsBmp p = LireGif(ImagesCodeesHex(c.Hex));
    // On the huge screen, 16384 x 4096 pixels of 4 bytes would take 256 MiB; composing the frame
    // alone stays under 1 MiB.
    if (test::TPicAllocation::Disponible()) EXPECT_LT(compte.Pic(), int64_t{1} << 20);
    EXPECT_EQ(p.Largeur, c.Largeur);
    EXPECT_EQ(p.Hauteur, c.Hauteur);
    EXPECT_EQ(p.BitsParPixel, 32);
    EXPECT_EQ(p.Octets, c.Pixels);
  }
}

TEST(ImageTiff, RgbAndPaletteFilesGiveTheirPixels) {
  // The fourth entry of the palette in B, G, R, A order: each 16-bit component comes down to 8
  // bits, and the pixel is opaque as the file has no alpha.
  const uint8_t brun[] = {0x20, 0x40, 0x80, 255};
  const uint8_t a[] = {30, 20, 10, 255}, b[] = {60, 50, 40, 255}, c[] = {90, 80, 70, 255};
  EXPECT_EQ(LireTiff(ImagesCodeesHex(kImagesCodeesTiffRvb)).Octets,
            ImagesCodeesPixels({a, b, c, kRouge, kVert, kBleu}));
  const TPixelsBmp p = LireTiff(ImagesCodeesHex(kImagesCodeesTiffPalette));
  EXPECT_EQ(p.Largeur, 3);
  EXPECT_EQ(p.Hauteur, 2);
  EXPECT_EQ(p.BitsParPixel, 32);
  EXPECT_EQ(p.Octets, ImagesCodeesPixels({kRouge, kVert, kBleu, brun, kBleu, kVert}));
}

// A header announcing a huge picture is refused before any pixel is allocated: a GIF screen of
// 65535 x 65535, a TIFF directory of 100000 x 100000 (tags rewritten as 32-bit values). Broken files
// fail with the format's message.
TEST(ImageGifTiff, HugeHeadersAndBrokenFilesFailWithoutAllocatingThePicture) {
  TBytes gif = ImagesCodeesHex(kImagesCodeesGifTransparente);
  // Bytes 6 to 9 of a GIF are the width and the height of its screen, two bytes each.
  std::fill(gif.begin() + 6, gif.begin() + 10, 0xFF);
  std::string tiffHex(kImagesCodeesTiffRvb);
  // The directory entries for width (tag 256) and height (tag 257) as the fixture has them: tag,
  // type SHORT, one value, then 3 or 2.
  for (const char* tag : {"000103000100000003000000", "010103000100000002000000"}) {
    const size_t i = tiffHex.find(tag);
    // Guards the replacement: if the fixture changed, the entry might not be found, and i would
    // not be a usable position.
    ASSERT_NE(i, std::string::npos);
    // An entry is 24 digits; the 4 of the tag stay and the 20 after them are replaced. The type
    // has to change because 100000 does not fit in a SHORT. Low byte first, a0860100 is
    // 0x000186A0.
    tiffHex.replace(i + 4, 20, "040001000000a0860100");  // type LONG, 1 value, 100000
  }
  const TBytes gifBon = ImagesCodeesHex(kImagesCodeesGifTransparente);
  const TBytes tiffBon = ImagesCodeesHex(kImagesCodeesTiffRvb);
  struct Cas {
    const char* Nom;
    TBytes Octets;
    bool Gif;
    StringView Message;
  };
  // Six bytes off the end of the GIF take its only block of picture data with the closing bytes.
  // Its first 25 bytes are the signature, the screen and the four colours, with no picture after
  // them. The TIFF directory starts at 26, so a cut at 60 falls inside its third entry.
  const Cas cas[] = {
      {"GIF 65535 x 65535", gif, true, RS_ImageTropGrande},
      {"TIFF 100000 x 100000", ImagesCodeesHex(tiffHex), false, RS_ImageTropGrande},
      {"GIF cut in its picture", TBytes(gifBon.begin(), gifBon.end() - 6), true, RS_GifNonValide},
      {"GIF without a picture", TBytes(gifBon.begin(), gifBon.begin() + 25), true, RS_GifNonValide},
      {"TIFF cut in its directory", TBytes(tiffBon.begin(), tiffBon.begin() + 60), false, RS_TiffNonValide},
      {"empty", {}, true, RS_GifNonValide},
      {"empty TIFF", {}, false, RS_TiffNonValide},
      {"a PNG", ImagesCodeesHex(kImagesCodeesPng[0].Hex), false, RS_TiffNonValide},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    int64_t pic = 0;
    {
      const test::TPicAllocation compte;
      if (c.Gif)
        test::AttendreException<EInvalidGraphic>([&] { LireGif(c.Octets); }, c.Message);
      else
        test::AttendreException<EInvalidGraphic>([&] { LireTiff(c.Octets); }, c.Message);
      pic = compte.Pic();
    }
    // The bound is the same for the sizes refused and for the broken files, and far below what
    // either announced size would need.
    if (test::TPicAllocation::Disponible()) EXPECT_LT(pic, int64_t{1} << 20);
  }
}

// A grey TIFF (little-endian, min-is-black) whose strips of ALignes rows are ABandes, stored in
// the orientation given.
TBytes TiffGris(uint32_t ALargeur, uint32_t AHauteur, uint16_t ABits, uint16_t ACompression,
                const std::vector<TBytes>& ABandes, uint32_t ALignes, uint16_t AOrientation = 1) {
  // Little-endian mark, the number 42, and the offset of the directory, which follows at once at
  // 8.
  TBytes f = {'I', 'I', 42, 0, 8, 0, 0, 0};
  // Appends the ATaille low bytes of the value, the lowest first: 256 on 2 bytes gives 00 01.
  auto mot = [](TBytes& AOctets, uint32_t AValeur, int ATaille) {
    for (int i = 0; i < ATaille; ++i) AOctets.push_back(static_cast<uint8_t>(AValeur >> (8 * i)));
  };
  const uint32_t n = static_cast<uint32_t>(ABandes.size());
  // The directory (10 entries), then the tables of offsets and counts, then the strips.
  const uint32_t tables = 8 + 2 + 10 * 12 + 4;
  // The directory ends at 134. A single strip starts there; two strips come after 16 bytes of
  // tables, at 150.
  uint32_t position = tables + (n > 1 ? 8 * n : 0);
  TBytes decalages, comptes, donnees;
  for (const TBytes& bande : ABandes) {
    mot(decalages, position, 4);
    mot(comptes, static_cast<uint32_t>(bande.size()), 4);
    donnees.insert(donnees.end(), bande.begin(), bande.end());
    // Strips follow one another without a gap, so strips of 2 and 1 bytes get offsets 150 and 152.
    position += static_cast<uint32_t>(bande.size());
  }
  // A single LONG fits in the entry and stands there itself; several are kept in a table and the
  // entry gives its offset. There must be at least one strip, as the first four bytes of the table
  // are read when n is not above 1.
  auto valeur = [&](const TBytes& ATable, uint32_t ADecalage) {
    return n > 1 ? ADecalage : ATable[0] | ATable[1] << 8 | ATable[2] << 16 | uint32_t{ATable[3]} << 24;
  };
  // TIFF wants the entries in ascending order of tag. 273 and 279 are the offsets and the byte
  // counts of the strips; the table of counts comes after the n offsets of 4 bytes, hence tables +
  // 4 * n.
  const std::tuple<uint16_t, uint32_t, uint32_t> tags[] = {{256, 1, ALargeur},
                                                           {257, 1, AHauteur},
                                                           {258, 1, ABits},
                                                           {259, 1, ACompression},
                                                           {262, 1, 1},
                                                           {273, n, valeur(decalages, tables)},
                                                           {274, 1, AOrientation},
                                                           {277, 1, 1},
                                                           {278, 1, ALignes},
                                                           {279, n, valeur(comptes, tables + 4 * n)}};
  mot(f, 10, 2);
  for (const auto& [tag, nombre, v] : tags) {
    mot(f, tag, 2);
    // Type LONG for every entry, so each value fills its four bytes and needs no padding.
    mot(f, 4, 2);  // LONG
    mot(f, nombre, 4);
    mot(f, v, 4);
  }
  // The offset of a next directory: 0, as there is none.
  mot(f, 0, 4);
  if (n > 1) {
    f.insert(f.end(), decalages.begin(), decalages.end());
    f.insert(f.end(), comptes.begin(), comptes.end());
  }
  // The order of writing must stay the one used to work out the positions: directory, offsets,
  // counts, strips.
  f.insert(f.end(), donnees.begin(), donnees.end());
  return f;
}

TBytes TiffUneBande(uint32_t ALargeur, uint32_t AHauteur, uint16_t ABits, uint16_t ACompression,
                    const TBytes& AOctets) {
  // The strip is declared as high as the picture, so its bytes stand for all the rows.
  return TiffGris(ALargeur, AHauteur, ABits, ACompression, {AOctets}, AHauteur);
}

// Strips are decoded one band at a time: a picture stored bottom row first still comes top row
// first, each strip in its place.
TEST(ImageTiff, StripsOfABottomUpFileComeInTheirPlaces) {
  // 1 x 3 grey, strips of two rows: 0x00 0x80 / 0xFF, the first stored row the bottom one.
  const TPixelsBmp p = LireTiff(TiffGris(1, 3, 8, 1, {{0x00, 0x80}, {0xFF}}, 2, 4));
  ASSERT_EQ(p.Hauteur, 3);
  const uint8_t gris[] = {0x80, 0x80, 0x80, 255};
  // Orientation 4 puts the first stored row at the bottom: stored 0x00, 0x80, 0xFF, the rows come
  // out as 0xFF, 0x80, 0x00. The strip of one row, read last, lands at the top.
  EXPECT_EQ(p.Octets, ImagesCodeesPixels({kBlanc, gris, kNoir}));
  // The same strips in the default orientation 1, top row first, give the opposite order.
  EXPECT_EQ(LireTiff(TiffGris(1, 3, 8, 1, {{0x00, 0x80}, {0xFF}}, 2)).Octets,
            ImagesCodeesPixels({kNoir, gris, kBlanc}));
}

// The decoded picture is the one buffer of its size; a strip whose bytes cannot give its rows is
// refused before the picture is allocated.
TEST(ImageTiff, ThePictureCostsWhatItsStripsCanGive) {
  // 8192 x 8192 white pixels on one bit, each row eight PackBits runs of 128 bytes.
  TBytes rangees;
  // In PackBits 0x81 is -127 and repeats the next byte 1 + 127 = 128 times. Eight runs make 1024
  // bytes, or 8192 pixels of one bit, all of them white.
  for (int i = 0; i < 8192 * 8; ++i) rangees.insert(rangees.end(), {0x81, 0xFF});
  const TBytes valide = TiffUneBande(8192, 8192, 1, 32773, rangees);
  int64_t pic = 0;
  {
    const test::TPicAllocation compte;
    const TPixelsBmp p = LireTiff(valide);
    pic = compte.Pic();
    // 4 bytes for each pixel make 256 MiB. The 300 MiB allowed below leave no room for a second
    // buffer of that size.
    ASSERT_EQ(p.Octets.size(), size_t{8192} * 8192 * 4);
    EXPECT_TRUE(std::equal(p.Octets.begin(), p.Octets.begin() + 4, kBlanc));
    EXPECT_TRUE(std::equal(p.Octets.end() - 4, p.Octets.end(), kBlanc));
  }
  if (test::TPicAllocation::Disponible()) EXPECT_LT(pic, int64_t{300} << 20);

  struct Cas {
    const char* Nom;
    TBytes Octets;
  };
  // Deflate expands by about 1032 to 1 at best, so 48 bytes give some 50 KB where the rows need
  // 62,914,560. The second case holds 4095 bytes for 4096 pixels.
  const Cas cas[] = {
      {"Deflate 16384 x 3840 in 48 bytes", TiffUneBande(16384, 3840, 8, 8, TBytes(48, 0))},
      {"uncompressed, strip short of a byte", TiffUneBande(64, 64, 8, 1, TBytes(64 * 64 - 1, 0))},
      {"strip beyond the file",
       [] {
         TBytes f = TiffUneBande(64, 64, 8, 1, TBytes(64 * 64, 0));
         // The directory still announces 4096 bytes for the strip, but the file now ends 10 bytes
         // sooner.
         f.resize(f.size() - 10);
         return f;
       }()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const test::TPicAllocation compte;
    test::AttendreException<EInvalidGraphic>([&] { LireTiff(c.Octets); }, RS_TiffNonValide);
    // The first case would take 16384 x 3840 x 4 bytes, or 240 MiB, if the picture were allocated
    // before its strip was judged.
    if (test::TPicAllocation::Disponible()) EXPECT_LT(compte.Pic(), int64_t{1} << 20);
  }
}

}  // namespace
}  // namespace orv
