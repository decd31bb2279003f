/*
 * Turns BMP files into rows of blue, green, red and, at 32 bits, opacity, top row first, and
 * writes such pixels back uncompressed. Reading runs forward through the stream: file header,
 * picture header with its masks, checks, palette, a skip to the pixels, then one stored row at a
 * time. A count of the bytes read travels with it, because the file gives the place of its pixels
 * as an offset from its own start. A refused file leaves the stream where reading stopped.
 */
#include "platform/rtl/ImageBmp.h"

#include <bit>
#include <climits>
#include <cstring>

namespace orv {

namespace {

// Values of the header's compression field. The RLE, JPEG and PNG ones are named so that
// VerifierEntete can answer "not supported" for them; a number outside this list is an invalid
// file.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiJpeg = 4;
constexpr uint32_t kBiPng = 5;
constexpr uint32_t kBiAlphaBitfields = 6;

[[noreturn]] void NonValide() { throw EInvalidGraphic(RS_BitmapNonValide); }

uint16_t Mot(const uint8_t* AP) { return static_cast<uint16_t>(AP[0] | (AP[1] << 8)); }
uint32_t Double(const uint8_t* AP) {
  return uint32_t{AP[0]} | (uint32_t{AP[1]} << 8) | (uint32_t{AP[2]} << 16) | (uint32_t{AP[3]} << 24);
}
void EcrireMot(uint8_t* AP, uint16_t AV) {
  AP[0] = static_cast<uint8_t>(AV);
  AP[1] = static_cast<uint8_t>(AV >> 8);
}
void EcrireDouble(uint8_t* AP, uint32_t AV) {
  for (int i = 0; i < 4; ++i) AP[i] = static_cast<uint8_t>(AV >> (8 * i));
}

// A short read means a file cut short, so once this returns the whole buffer holds data of the
// file.
void LireExactement(TStream& AFlux, void* ATampon, int64_t ATaille) {
  if (AFlux.Read(ATampon, ATaille) != ATaille) NonValide();
}

// One colour channel of a pixel read through bit fields.
struct Champ {
  uint32_t Masque = 0;
  int Decalage = 0;
  int Bits = 0;

  static Champ De(uint32_t AMasque) {
    if (AMasque == 0) return {};
    const int decalage = std::countr_zero(AMasque);
    const uint32_t valeurs = AMasque >> decalage;
    // A run of ones plus one shares no bit with itself: 0x07E0 shifted by 5 is 0x3F, and 0x3F &
    // 0x40 is 0. Mask 0x0505 leaves 0x504 and is refused.
    if ((valeurs & (valeurs + 1)) != 0) NonValide();  // bits that do not follow each other
    return {AMasque, decalage, std::popcount(valeurs)};
  }

  // Brings the field to 8 bits. Wide fields keep their high bits; narrow ones are scaled with
  // rounding so that their largest value gives 255: 16 on 5 bits is (16 * 255 + 15) / 31 = 132.
  uint8_t Extraire(uint32_t APixel) const {
    if (Masque == 0) return 0;
    const uint32_t v = (APixel & Masque) >> Decalage;
    if (Bits >= 8) return static_cast<uint8_t>(v >> (Bits - 8));
    const uint32_t max = (uint32_t{1} << Bits) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
  }
};

// The header brought to one form whatever its size in the file. Sides are held on 64 bits so that
// negating or multiplying them cannot overflow, and the defaults stand for what a 12-byte header
// does not carry.
struct Entete {
  int64_t Largeur = 0;
  int64_t Hauteur = 0;  // negative: top row first
  uint16_t Plans = 1;
  uint16_t Bits = 0;
  uint32_t Compression = kBiRgb;
  uint32_t CouleursUtilisees = 0;
  uint32_t Masques[4] = {};  // red, green, blue, alpha
  int TailleCouleurPalette = 4;
};

// Adds to ALus every byte it takes, masks behind the header included; LireBmp compares that count
// with the pixels' offset.
Entete LireEntete(TStream& AFlux, int64_t& ALus) {
  uint8_t taille[4];
  LireExactement(AFlux, taille, 4);
  const uint32_t tailleEntete = Double(taille);
  // Accepting these sizes alone also bounds the read into the 124-byte buffer below.
  if (tailleEntete != 12 && tailleEntete != 40 && tailleEntete != 52 && tailleEntete != 56 &&
      tailleEntete != 108 && tailleEntete != 124)
    NonValide();
  uint8_t e[124];
  std::memcpy(e, taille, 4);
  LireExactement(AFlux, e + 4, tailleEntete - 4);
  ALus += tailleEntete;
  Entete entete;
  if (tailleEntete == 12) {
    // This header holds unsigned 16-bit sides, so its rows are bottom first, and palette entries
    // of three bytes.
    entete.Largeur = Mot(e + 4);
    entete.Hauteur = Mot(e + 6);
    entete.Plans = Mot(e + 8);
    entete.Bits = Mot(e + 10);
    entete.TailleCouleurPalette = 3;
    return entete;
  }
  // The casts restore the sign: a stored height of 0xFFFFFFFF is -1, one row, top first.
  entete.Largeur = static_cast<int32_t>(Double(e + 4));
  entete.Hauteur = static_cast<int32_t>(Double(e + 8));
  entete.Plans = Mot(e + 12);
  entete.Bits = Mot(e + 14);
  entete.Compression = Double(e + 16);
  entete.CouleursUtilisees = Double(e + 32);
  const bool champs = entete.Compression == kBiBitfields || entete.Compression == kBiAlphaBitfields;
  if (tailleEntete >= 52) {
    // From 52 bytes on the masks lie inside the header, and the alpha mask from 56. LireBmp uses
    // them only when the compression is not kBiRgb.
    for (int i = 0; i < 3; ++i) entete.Masques[i] = Double(e + 40 + 4 * i);
    if (tailleEntete >= 56) entete.Masques[3] = Double(e + 52);
  } else if (champs) {
    // The masks follow a 40-byte header.
    const int nombre = entete.Compression == kBiAlphaBitfields ? 4 : 3;
    uint8_t m[16];
    LireExactement(AFlux, m, 4 * nombre);
    ALus += 4 * nombre;
    for (int i = 0; i < nombre; ++i) entete.Masques[i] = Double(m + 4 * i);
  }
  return entete;
}

// Must pass before the sizes are used to allocate. A width or height of 0 is accepted and gives a
// picture without pixels.
void VerifierEntete(const Entete& AEntete) {
  if (AEntete.Compression == kBiRle8 || AEntete.Compression == kBiRle4 || AEntete.Compression == kBiJpeg ||
      AEntete.Compression == kBiPng)
    throw EInvalidGraphic(RS_BitmapCompressionNonGeree);
  if (AEntete.Plans != 1) NonValide();
  switch (AEntete.Bits) {
    case 1:
    case 4:
    case 8:
    case 24:
      if (AEntete.Compression != kBiRgb) NonValide();
      break;
    case 16:
    case 32:
      if (AEntete.Compression != kBiRgb && AEntete.Compression != kBiBitfields &&
          AEntete.Compression != kBiAlphaBitfields)
        NonValide();
      break;
    default:
      NonValide();
  }
  if (AEntete.Largeur < 0 || AEntete.Hauteur == INT32_MIN) NonValide();
  const int64_t hauteur = AEntete.Hauteur < 0 ? -AEntete.Hauteur : AEntete.Hauteur;
  // The sides are tested first, so the product stays small. 8192 x 8192 is exactly 2^26 pixels and
  // passes.
  if (AEntete.Largeur > kCoteBmpMax || hauteur > kCoteBmpMax || AEntete.Largeur * hauteur > kPixelsBmpMax)
    throw EInvalidGraphic(RS_BitmapTropGrande);
}

// The pixel at x of a stored row, as an index in the palette (up to 8 bits)
// or as the little-endian value (16 and 32 bits).
uint32_t ValeurPixel(const uint8_t* ALigne, int64_t AX, int ABits) {
  switch (ABits) {
    // The leftmost pixel sits in the high bits: at 1 bit, x = 10 is in byte 1, shifted right by 5;
    // at 4 bits, x = 3 is the low half of byte 1.
    case 1: return (ALigne[AX >> 3] >> (7 - (AX & 7))) & 1;
    case 4: return (ALigne[AX >> 1] >> ((AX & 1) ? 0 : 4)) & 0xF;
    case 8: return ALigne[AX];
    case 16: return Mot(ALigne + 2 * AX);
    default: return Double(ALigne + 4 * AX);
  }
}

}  // namespace

TPixelsBmp LireBmp(TStream& AFlux) {
  uint8_t fichier[14];
  LireExactement(AFlux, fichier, sizeof fichier);
  if (fichier[0] != 'B' || fichier[1] != 'M') NonValide();
  const uint32_t debutPixels = Double(fichier + 10);
  int64_t lus = sizeof fichier;
  Entete entete = LireEntete(AFlux, lus);
  VerifierEntete(entete);

  std::vector<uint8_t> palette;
  if (entete.Bits <= 8) {
    // A count of 0 means the full palette of the depth, 16 entries at 4 bits. The bound of 256
    // comes before the allocation.
    const uint32_t nombre = entete.CouleursUtilisees ? entete.CouleursUtilisees : (1u << entete.Bits);
    if (nombre > 256) NonValide();
    palette.resize(size_t{nombre} * entete.TailleCouleurPalette);
    LireExactement(AFlux, palette.data(), static_cast<int64_t>(palette.size()));
    lus += static_cast<int64_t>(palette.size());
  }
  // Some writers leave the offset of the pixels at 0: they follow the palette.
  if (debutPixels != 0) {
    // The offset may leave a gap after the palette but not point back into bytes already read.
    // With 14 + 40 + 64 = 118 bytes read and an offset of 122, 4 bytes are skipped.
    if (debutPixels < lus) NonValide();
    const int64_t ecart = debutPixels - lus;
    if (ecart > AFlux.Size() - AFlux.Position()) NonValide();
    AFlux.Seek(ecart, soCurrent);
  }

  const int64_t largeur = entete.Largeur;
  const bool hautEnPremier = entete.Hauteur < 0;
  const int64_t hauteur = hautEnPremier ? -entete.Hauteur : entete.Hauteur;
  // Stored rows fill whole groups of 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 groups, 16 bytes.
  const int64_t pasStocke = (largeur * entete.Bits + 31) / 32 * 4;
  // The rows must all be there before the pixels are made; they are then read one at a time, so
  // the picture costs its pixels and one stored row.
  if (pasStocke * hauteur > AFlux.Size() - AFlux.Position()) NonValide();
  std::vector<uint8_t> stocke(static_cast<size_t>(pasStocke));

  TPixelsBmp pixels;
  pixels.Largeur = static_cast<int32_t>(largeur);
  pixels.Hauteur = static_cast<int32_t>(hauteur);
  // 16-bit pixels become 24-bit ones even when the file has an alpha mask; their opacity is
  // dropped.
  pixels.BitsParPixel = entete.Bits == 32 ? 32 : 24;
  const int64_t pas = pixels.OctetsParLigne();
  pixels.Octets.resize(static_cast<size_t>(pas * hauteur));

  Champ champs[4];
  const bool avecChamps = entete.Compression != kBiRgb;
  if (avecChamps) {
    for (int i = 0; i < 4; ++i) champs[i] = Champ::De(entete.Masques[i]);
  } else if (entete.Bits == 16) {
    // Without masks, 16 bits hold five each of red, green and blue, and the top bit is ignored.
    champs[0] = Champ::De(0x7C00);
    champs[1] = Champ::De(0x03E0);
    champs[2] = Champ::De(0x001F);
  }
  const size_t couleursPalette = palette.size() / entete.TailleCouleurPalette;

  for (int64_t i = 0; largeur > 0 && i < hauteur; ++i) {
    LireExactement(AFlux, stocke.data(), pasStocke);
    const uint8_t* source = stocke.data();
    // A bottom-first file of 3 rows puts its first stored row in row 2 of the result.
    uint8_t* cible = pixels.Octets.data() + (hautEnPremier ? i : hauteur - 1 - i) * pas;
    // These layouts already match the result, so the row is copied without its padding; at 32 bits
    // the fourth byte is kept as stored.
    if (entete.Bits == 24 || (entete.Bits == 32 && !avecChamps)) {
      std::memcpy(cible, source, static_cast<size_t>(pas));
      continue;
    }
    for (int64_t x = 0; x < largeur; ++x) {
      const uint32_t valeur = ValeurPixel(source, x, entete.Bits);
      uint8_t* p = cible + x * (pixels.BitsParPixel / 8);
      if (entete.Bits <= 8) {
        // An index beyond the palette reads as black.
        if (valeur < couleursPalette) std::memcpy(p, palette.data() + valeur * entete.TailleCouleurPalette, 3);
        else p[0] = p[1] = p[2] = 0;
        continue;
      }
      // Masks go red, green, blue, while pixels go blue first, hence the reversed indices.
      p[0] = champs[2].Extraire(valeur);
      p[1] = champs[1].Extraire(valeur);
      p[2] = champs[0].Extraire(valeur);
      if (pixels.BitsParPixel == 32) p[3] = champs[3].Masque ? champs[3].Extraire(valeur) : 0xFF;
    }
  }
  return pixels;
}

void EcrireBmp(TStream& AFlux, const TPixelsBmp& APixels) {
  if ((APixels.BitsParPixel != 24 && APixels.BitsParPixel != 32) || APixels.Largeur < 0 ||
      APixels.Hauteur < 0 ||
      static_cast<int64_t>(APixels.Octets.size()) != APixels.OctetsParLigne() * APixels.Hauteur)
    NonValide();
  const int64_t pas = APixels.OctetsParLigne();
  // Rounded up to four bytes: 5 pixels of 24 bits take 15 bytes and are stored on 16.
  const int64_t pasStocke = (pas + 3) / 4 * 4;
  const int64_t taillePixels = pasStocke * APixels.Hauteur;
  // The size fields of the file header have 32 bits.
  if (14 + 40 + taillePixels > UINT32_MAX) throw EInvalidGraphic(RS_BitmapTropGrande);
  uint8_t entete[14 + 40] = {};
  entete[0] = 'B';
  entete[1] = 'M';
  EcrireDouble(entete + 2, static_cast<uint32_t>(sizeof entete + taillePixels));
  EcrireDouble(entete + 10, sizeof entete);
  EcrireDouble(entete + 14, 40);
  EcrireDouble(entete + 18, static_cast<uint32_t>(APixels.Largeur));
  // A positive height announces rows bottom first, which the loop below must keep to.
  EcrireDouble(entete + 22, static_cast<uint32_t>(APixels.Hauteur));
  EcrireMot(entete + 26, 1);
  EcrireMot(entete + 28, static_cast<uint16_t>(APixels.BitsParPixel));
  EcrireDouble(entete + 30, kBiRgb);
  EcrireDouble(entete + 34, static_cast<uint32_t>(taillePixels));
  AFlux.WriteBuffer(entete, sizeof entete);
  // Zeroed once: the copies cover the first pas bytes only, so the padding stays 0 in each row.
  std::vector<uint8_t> ligne(static_cast<size_t>(pasStocke), 0);
  for (int64_t y = APixels.Hauteur - 1; y >= 0; --y) {
    if (pas > 0) std::memcpy(ligne.data(), APixels.Octets.data() + y * pas, static_cast<size_t>(pas));
    if (pasStocke > 0) AFlux.WriteBuffer(ligne.data(), pasStocke);
  }
}

}  // namespace orv
