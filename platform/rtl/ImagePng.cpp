/*
 * Decodes PNG pictures through libpng into a colour plane (blue, green, red) and a separate
 * opacity plane, keeping the file's colour type, depth and palette beside them, and encodes such
 * pixels back. Both ways have the same shape: the public function fills a context, creates
 * libpng's structures in it and calls the function that holds the setjmp. What owns memory lives
 * in the context, whose destructor releases libpng's structures on success and failure alike.
 * Stream exceptions stop in the callbacks and become libpng errors. A refused read puts the stream
 * back at its start; a failed write does not.
 */
#include "platform/rtl/ImagePng.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>

namespace orv {

namespace {

// libpng reports its errors by a jump back to the setjmp of the function that
// called it (never an exception through its C frames): the decoding and
// encoding functions below hold no object with a destructor of their own, and
// the callbacks leave every C++ scope before they jump.
[[noreturn]] void ErreurPng(png_structp APng, png_const_charp) { png_longjmp(APng, 1); }
// Warnings are dropped: a picture that libpng can go on reading is accepted.
void AvertissementPng(png_structp, png_const_charp) {}

// Belongs to LirePng, not to DecoderPng: a local changed after setjmp has no defined value once
// libpng has jumped back, while these fields can still be read.
struct ContexteLecture {
  TStream* Flux = nullptr;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  // Set when a limit refuses the picture, so that LirePng reports its size rather than an invalid
  // file.
  bool TropGrande = false;
  int64_t PixelsMax = kPixelsImageMax;
  png_uint_32 Largeur = 0;
  png_uint_32 Hauteur = 0;
  int Profondeur = 0;
  int Type = 0;
  int Canaux = 1;
  bool AvecAlpha = false;
  // Entries of red, green, blue, opacity, whereas the colour plane goes blue first.
  std::vector<std::array<uint8_t, 4>> Palette;
  std::vector<uint8_t> Ligne;  // the row being read, as in the file, without its filter byte
  // Interlaced pictures: the rows of each pass as in the file, kept until the last pass.
  std::vector<uint8_t> Passes[7];
  // The pixels as they are given, grown row by row.
  std::vector<uint8_t> Couleurs;
  std::vector<uint8_t> Alpha;

  ~ContexteLecture() {
    if (Png) png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
  }
};

// libpng counts on receiving all the bytes it asks for, so a short read has to end in png_error,
// which does not return.
void LireOctets(png_structp APng, png_bytep AOctets, size_t ATaille) {
  auto* contexte = static_cast<ContexteLecture*>(png_get_io_ptr(APng));
  bool complet = false;
  try {
    complet = contexte->Flux->Read(AOctets, static_cast<int64_t>(ATaille)) == static_cast<int64_t>(ATaille);
  } catch (...) {
    complet = false;
  }
  // Raised here and not in the catch block: a jump out of the handler would leave the caught
  // exception unfinished.
  if (!complet) png_error(APng, "truncated");
}

// Sample x of a row of samples of that depth (16 bits: the high byte).
unsigned Echantillon(const uint8_t* ALigne, size_t AIndice, int AProfondeur) {
  switch (AProfondeur) {
    case 8: return ALigne[AIndice];
    case 16: return ALigne[2 * AIndice];
    default: {
      // Small samples are packed from the high bits down: at depth 2, sample 5 starts at bit 10,
      // so it is in byte 1, shifted right by 8 - 2 - 2 = 4.
      const size_t bit = AIndice * static_cast<size_t>(AProfondeur);
      const unsigned decalage = 8u - static_cast<unsigned>(AProfondeur) - static_cast<unsigned>(bit % 8);
      return (ALigne[bit / 8] >> decalage) & ((1u << AProfondeur) - 1u);
    }
  }
}

// A grey sample of that depth on 8 bits.
uint8_t GrisSur8(unsigned AValeur, int AProfondeur) {
  // Echantillon has already cut a 16-bit sample to its high byte, so from depth 8 on there is
  // nothing to scale.
  if (AProfondeur >= 8) return static_cast<uint8_t>(AValeur);
  // The division is exact, as 255 is a multiple of 1, 3 and 15: 2 at depth 2 gives 170, 7 at depth
  // 4 gives 119.
  return static_cast<uint8_t>(AValeur * 255u / ((1u << AProfondeur) - 1u));
}

// The bytes of a row of ALargeur pixels as in the file.
size_t OctetsLigne(const ContexteLecture& AC, size_t ALargeur) {
  // Rounded up to a whole byte: 10 pixels of one 1-bit channel take 2 bytes. AC.Canaux must have
  // been set first, or one channel is counted.
  return (ALargeur * static_cast<size_t>(AC.Canaux) * static_cast<size_t>(AC.Profondeur) + 7) / 8;
}

// Converts a row of the file (ANombre pixels) into the pixels from (AX, AY) on, one every APas
// columns. False for a palette index beyond the palette: the picture is invalid (read as some
// colour, it would be written back as another entry).
bool ConvertirLigne(ContexteLecture& AC, const uint8_t* ALigne, size_t ANombre, size_t AX, size_t AY, size_t APas) {
  const size_t largeur = AC.Largeur;
  // The planes must already hold row AY. These pointers are taken again at each call because
  // growing the planes may move them.
  uint8_t* bgr = AC.Couleurs.data() + (AY * largeur + AX) * 3;
  uint8_t* a = AC.AvecAlpha ? AC.Alpha.data() + AY * largeur + AX : nullptr;
  const int d = AC.Profondeur;
  for (size_t x = 0; x < ANombre; ++x) {
    uint8_t r = 0, g = 0, b = 0, o = 255;
    switch (AC.Type) {
      case PNG_COLOR_TYPE_GRAY: r = g = b = GrisSur8(Echantillon(ALigne, x, d), d); break;
      case PNG_COLOR_TYPE_GRAY_ALPHA:
        // PNG allows only 8 and 16 bits for this type and the two RGB ones, so the samples need no
        // scaling.
        r = g = b = static_cast<uint8_t>(Echantillon(ALigne, 2 * x, d));
        o = static_cast<uint8_t>(Echantillon(ALigne, 2 * x + 1, d));
        break;
      case PNG_COLOR_TYPE_RGB:
        r = static_cast<uint8_t>(Echantillon(ALigne, 3 * x, d));
        g = static_cast<uint8_t>(Echantillon(ALigne, 3 * x + 1, d));
        b = static_cast<uint8_t>(Echantillon(ALigne, 3 * x + 2, d));
        break;
      case PNG_COLOR_TYPE_RGB_ALPHA:
        r = static_cast<uint8_t>(Echantillon(ALigne, 4 * x, d));
        g = static_cast<uint8_t>(Echantillon(ALigne, 4 * x + 1, d));
        b = static_cast<uint8_t>(Echantillon(ALigne, 4 * x + 2, d));
        o = static_cast<uint8_t>(Echantillon(ALigne, 4 * x + 3, d));
        break;
      case PNG_COLOR_TYPE_PALETTE: {
        const unsigned i = Echantillon(ALigne, x, d);
        if (i >= AC.Palette.size()) return false;
        r = AC.Palette[i][0];
        g = AC.Palette[i][1];
        b = AC.Palette[i][2];
        o = AC.Palette[i][3];
        break;
      }
      default: break;
    }
    // APas leaves room for the other passes of an interlaced picture: in its first pass, a row 10
    // pixels wide fills columns 0 and 8.
    uint8_t* p = bgr + 3 * x * APas;
    p[0] = b;
    p[1] = g;
    p[2] = r;
    if (a) a[x * APas] = o;
  }
  return true;
}

// The pixels grown to hold ALignes rows.
void AgrandirPixels(ContexteLecture& AC, size_t ALignes) {
  const size_t largeur = AC.Largeur;
  AgrandirParLignes(AC.Couleurs, ALignes * largeur * 3, size_t{AC.Hauteur} * largeur * 3);
  if (AC.AvecAlpha) AgrandirParLignes(AC.Alpha, ALignes * largeur, size_t{AC.Hauteur} * largeur);
}

// False when libpng failed, the picture is beyond the limits or an index lies beyond the palette.
// Rows are read one at a time and the pixels grow with them: a file cut short costs the rows its
// data held, whatever size its header announces.
bool DecoderPng(ContexteLecture& AC) {
  // A libpng error raised further down comes back here and returns false, so this stands before
  // the function's other libpng calls.
  if (setjmp(png_jmpbuf(AC.Png))) return false;
  png_set_read_fn(AC.Png, &AC, LireOctets);
  // The limits are ours (checked below, with their own message).
  png_set_user_limits(AC.Png, 0x7FFFFFFF, 0x7FFFFFFF);
  // Holds the memory libpng may take for a single chunk to 8 MiB.
  png_set_chunk_malloc_max(AC.Png, 8u << 20);
  // Reads up to the first pixel data, so the palette and its opacities are known below.
  png_read_info(AC.Png, AC.Info);
  int entrelacement = 0;
  png_get_IHDR(AC.Png, AC.Info, &AC.Largeur, &AC.Hauteur, &AC.Profondeur, &AC.Type, &entrelacement, nullptr, nullptr);
  // Each side is bounded before the product is formed, and nothing has been allocated for the
  // pixels yet.
  if (AC.Largeur > static_cast<png_uint_32>(kCoteImageMax) || AC.Hauteur > static_cast<png_uint_32>(kCoteImageMax) ||
      int64_t{AC.Largeur} * AC.Hauteur > AC.PixelsMax) {
    AC.TropGrande = true;
    return false;
  }
  if (AC.Type == PNG_COLOR_TYPE_PALETTE) {
    png_colorp palette = nullptr;
    int nombre = 0;
    if (png_get_PLTE(AC.Png, AC.Info, &palette, &nombre) != 0) {
      for (int i = 0; i < nombre; ++i) AC.Palette.push_back({palette[i].red, palette[i].green, palette[i].blue, 255});
    }
    png_bytep transparences = nullptr;
    int nombreTransparences = 0;
    if (png_get_tRNS(AC.Png, AC.Info, &transparences, &nombreTransparences, nullptr) != 0) {
      // The file may give fewer opacities than colours; the entries left over stay opaque. With 4
      // colours and the single value 0, only the first is transparent.
      for (int i = 0; i < nombreTransparences && i < static_cast<int>(AC.Palette.size()); ++i)
        AC.Palette[static_cast<size_t>(i)][3] = transparences[i];
    }
  }
  AC.Canaux = png_get_channels(AC.Png, AC.Info);
  // A palette whose entries are all opaque gets no opacity plane, and Alpha is then returned
  // empty.
  AC.AvecAlpha = AC.Type == PNG_COLOR_TYPE_GRAY_ALPHA || AC.Type == PNG_COLOR_TYPE_RGB_ALPHA ||
                 (AC.Type == PNG_COLOR_TYPE_PALETTE &&
                  std::any_of(AC.Palette.begin(), AC.Palette.end(), [](const auto& AE) { return AE[3] != 255; }));
  const bool entrelacee = entrelacement != PNG_INTERLACE_NONE;
  const size_t largeur = AC.Largeur;
  const size_t hauteur = AC.Hauteur;
  // What the picture holds once decoded: its pixels, and for an interlaced one the rows of its
  // passes, kept until the last pass gives the last pixels.
  const uint64_t pixels = uint64_t{largeur} * hauteur * (AC.AvecAlpha ? 4 : 3);
  // An interlaced 8-bit RGB picture of 100 x 100 counts 30000 bytes of pixels and as many for its
  // passes.
  const uint64_t passes = entrelacee ? uint64_t{OctetsLigne(AC, largeur)} * hauteur : 0;
  if (pixels + passes > static_cast<uint64_t>(kOctetsImageMax)) {
    AC.TropGrande = true;
    return false;
  }
  // No conversion has been asked of libpng, so rows come with the file's own depth and channels,
  // as OctetsLigne and ConvertirLigne expect.
  png_read_update_info(AC.Png, AC.Info);
  AC.Ligne.resize(png_get_rowbytes(AC.Png, AC.Info));
  if (!entrelacee) {
    for (size_t y = 0; y < hauteur; ++y) {
      // Read before the planes grow: when the data ends here, the jump is taken without paying for
      // the row.
      png_read_row(AC.Png, AC.Ligne.data(), nullptr);
      AgrandirPixels(AC, y + 1);
      if (!ConvertirLigne(AC, AC.Ligne.data(), largeur, 0, y, 1)) return false;
    }
  } else {
    // Without libpng's interlace handling, each pass comes as a small picture of its own (libpng
    // still fills a row of the whole width, of which the pass's pixels come first).
    for (int passe = 0; passe < 7; ++passe) {
      const size_t colonnes = PNG_PASS_COLS(largeur, passe);
      const size_t lignes = PNG_PASS_ROWS(hauteur, passe);
      // Small pictures have empty passes, for which the file holds no row: a 1 x 1 picture has its
      // pixel in the first pass and nothing in the other six.
      if (colonnes == 0 || lignes == 0) continue;
      const size_t octets = OctetsLigne(AC, colonnes);
      for (size_t y = 0; y < lignes; ++y) {
        png_read_row(AC.Png, AC.Ligne.data(), nullptr);
        AgrandirParLignes(AC.Passes[passe], (y + 1) * octets, lignes * octets);
        // Keeps only the bytes of this pass; the rest of the full-width row buffer is not part of
        // it.
        std::memcpy(AC.Passes[passe].data() + y * octets, AC.Ligne.data(), octets);
      }
    }
    // The planes are made once every pass has been read, so an interlaced file cut short has
    // failed before this.
    AgrandirPixels(AC, hauteur);
    for (int passe = 0; passe < 7; ++passe) {
      const size_t colonnes = PNG_PASS_COLS(largeur, passe);
      const size_t lignes = PNG_PASS_ROWS(hauteur, passe);
      if (colonnes == 0 || lignes == 0) continue;
      const size_t octets = OctetsLigne(AC, colonnes);
      for (size_t y = 0; y < lignes; ++y) {
        // The macros give the place of a pass's pixels in the picture: in pass 1, which starts at
        // column 4 with a step of 8, the second pixel of its row 1 goes to column 12, row 8.
        if (!ConvertirLigne(AC, AC.Passes[passe].data() + y * octets, colonnes, PNG_PASS_START_COL(passe),
                            PNG_ROW_FROM_PASS_ROW(y, passe), size_t{1} << PNG_PASS_COL_SHIFT(passe)))
          return false;
      }
      AC.Passes[passe] = {};
    }
  }
  // Goes on to the end of the PNG data, which leaves the stream behind the picture; a file cut
  // after its last row is refused too.
  png_read_end(AC.Png, nullptr);
  return true;
}

// ---- Writing

struct ContexteEcriture {
  TStream* Flux = nullptr;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  const TPixelsPng* Pixels = nullptr;
  std::vector<png_color> Palette;
  std::vector<png_byte> Transparences;
  // Pointers into the row buffer of EcrirePng, which must neither move nor go away before
  // EncoderPng returns.
  std::vector<png_bytep> Lignes;

  ~ContexteEcriture() {
    if (Png) png_destroy_write_struct(&Png, Info ? &Info : nullptr);
  }
};

// The counterpart of LireOctets: a short write or a stream exception is turned into a libpng error
// once the catch block is left.
void EcrireOctets(png_structp APng, png_bytep AOctets, size_t ATaille) {
  auto* contexte = static_cast<ContexteEcriture*>(png_get_io_ptr(APng));
  bool complet = false;
  try {
    complet = contexte->Flux->Write(AOctets, static_cast<int64_t>(ATaille)) == static_cast<int64_t>(ATaille);
  } catch (...) {
    complet = false;
  }
  if (!complet) png_error(APng, "write");
}

// Does nothing but has to be supplied: given a null function, libpng would flush the context as if
// it were a C FILE.
void ViderFlux(png_structp) {}

bool EncoderPng(ContexteEcriture& AC) {
  if (setjmp(png_jmpbuf(AC.Png))) return false;
  const TPixelsPng& p = *AC.Pixels;
  png_set_write_fn(AC.Png, &AC, EcrireOctets, ViderFlux);
  // The header is set before the palette, and both before png_write_info, which writes them ahead
  // of the pixels.
  png_set_IHDR(AC.Png, AC.Info, static_cast<png_uint_32>(p.Largeur), static_cast<png_uint_32>(p.Hauteur), p.Profondeur,
               p.TypeCouleur, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (p.TypeCouleur == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(AC.Png, AC.Info, AC.Palette.data(), static_cast<int>(AC.Palette.size()));
    if (!AC.Transparences.empty())
      png_set_tRNS(AC.Png, AC.Info, AC.Transparences.data(), static_cast<int>(AC.Transparences.size()), nullptr);
  }
  png_write_info(AC.Png, AC.Info);
  png_write_image(AC.Png, AC.Lignes.data());
  png_write_end(AC.Png, nullptr);
  return true;
}

// The inverse of Echantillon. Below 8 bits it ORs the value in, so the row must start at zero,
// each sample be put once and AValeur fit the depth: at depth 4, sample 3 is the low half of byte
// 1.
void PoserEchantillon(uint8_t* ALigne, size_t AIndice, int AProfondeur, unsigned AValeur) {
  switch (AProfondeur) {
    case 8: ALigne[AIndice] = static_cast<uint8_t>(AValeur); break;
    case 16:
      // The same byte twice spreads 0..255 over the whole 16-bit range: 255 becomes 65535 and 0x80
      // becomes 0x8080. Reading the high byte gives the value back.
      ALigne[2 * AIndice] = static_cast<uint8_t>(AValeur);
      ALigne[2 * AIndice + 1] = static_cast<uint8_t>(AValeur);
      break;
    default: {
      const size_t bit = AIndice * static_cast<size_t>(AProfondeur);
      const unsigned decalage = 8u - static_cast<unsigned>(AProfondeur) - static_cast<unsigned>(bit % 8);
      ALigne[bit / 8] = static_cast<uint8_t>(ALigne[bit / 8] | (AValeur << decalage));
    }
  }
}

// The pairs of colour type and depth that PNG allows. EcrirePng relies on it before it shifts by
// the depth or sizes its rows.
bool ProfondeurValide(uint8_t AType, uint8_t AProfondeur) {
  switch (AType) {
    case COLOR_GRAYSCALE:
      return AProfondeur == 1 || AProfondeur == 2 || AProfondeur == 4 || AProfondeur == 8 || AProfondeur == 16;
    case COLOR_PALETTE: return AProfondeur == 1 || AProfondeur == 2 || AProfondeur == 4 || AProfondeur == 8;
    case COLOR_RGB:
    case COLOR_GRAYSCALEALPHA:
    case COLOR_RGBALPHA: return AProfondeur == 8 || AProfondeur == 16;
    default: return false;
  }
}

// The palette entry nearest to a colour and opacity (exact matches first).
class TCorrespondancePalette {
public:
  // Keeps a reference: the palette must outlive this object and stay unchanged, since the answers
  // found are remembered.
  explicit TCorrespondancePalette(const std::vector<std::array<uint8_t, 4>>& APalette) : FPalette(APalette) {}
  unsigned Indice(uint8_t AR, uint8_t AG, uint8_t AB, uint8_t AA) {
    // One byte for each component, so distinct colours have distinct keys: red 1, green 2, blue 3,
    // opacity 255 give 0x010203FF.
    const uint32_t cle = (uint32_t{AR} << 24) | (uint32_t{AG} << 16) | (uint32_t{AB} << 8) | AA;
    const auto it = FConnus.find(cle);
    if (it != FConnus.end()) return it->second;
    unsigned meilleur = 0;
    int64_t distance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < FPalette.size(); ++i) {
      const auto& e = FPalette[i];
      const int64_t dr = int{e[0]} - AR, dg = int{e[1]} - AG, db = int{e[2]} - AB, da = int{e[3]} - AA;
      // Opacity weighs as much as one colour component, so a transparent entry is far from an
      // opaque pixel of the same colour.
      const int64_t d = dr * dr + dg * dg + db * db + da * da;
      // The strict comparison keeps the first of equally near entries; of two identical entries,
      // the lower index is used.
      if (d < distance) {
        distance = d;
        meilleur = static_cast<unsigned>(i);
      }
    }
    // The palette is walked once for each distinct colour, not for each pixel.
    FConnus.emplace(cle, meilleur);
    return meilleur;
  }

private:
  const std::vector<std::array<uint8_t, 4>>& FPalette;
  std::unordered_map<uint32_t, unsigned> FConnus;
};

}  // namespace

TPixelsPng LirePng(TStream& AFlux, int64_t APixelsMax) {
  const int64_t debut = AFlux.Position();
  ContexteLecture c;
  c.Flux = &AFlux;
  // The caller can lower the limit but not raise it.
  c.PixelsMax = std::min(APixelsMax, kPixelsImageMax);
  c.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErreurPng, AvertissementPng);
  if (!c.Png) throw std::bad_alloc();
  c.Info = png_create_info_struct(c.Png);
  if (!c.Info) throw std::bad_alloc();
  if (!DecoderPng(c)) {
    AFlux.SetPosition(debut);
    throw EInvalidGraphic(c.TropGrande ? RS_ImageTropGrande : RS_PngNonValide);
  }
  TPixelsPng p;
  p.Largeur = static_cast<int32_t>(c.Largeur);
  p.Hauteur = static_cast<int32_t>(c.Hauteur);
  // libpng's own number, kept as it is. EcrirePng compares it with the COLOR_ constants and
  // EncoderPng hands it back to libpng, so the two sets of values must agree.
  p.TypeCouleur = static_cast<uint8_t>(c.Type);
  p.Profondeur = static_cast<uint8_t>(c.Profondeur);
  p.Couleurs = std::move(c.Couleurs);
  p.Alpha = std::move(c.Alpha);
  p.Palette = std::move(c.Palette);
  return p;
}

void EcrirePng(TStream& AFlux, const TPixelsPng& AP) {
  // Negative sides count as 0 here, which keeps the unsigned product from wrapping; the test below
  // refuses them.
  const size_t pixels = static_cast<size_t>(std::max(AP.Largeur, 0)) * static_cast<size_t>(std::max(AP.Hauteur, 0));
  // An empty Alpha stands for an opaque picture. A palette may not exceed what the depth can
  // index, 4 entries at depth 2: a larger index would spill into the neighbouring samples.
  if (AP.Largeur <= 0 || AP.Hauteur <= 0 || AP.Largeur > kCoteImageMax || AP.Hauteur > kCoteImageMax ||
      !ProfondeurValide(AP.TypeCouleur, AP.Profondeur) || AP.Couleurs.size() != pixels * 3 ||
      (!AP.Alpha.empty() && AP.Alpha.size() != pixels) ||
      (AP.TypeCouleur == COLOR_PALETTE && (AP.Palette.empty() || AP.Palette.size() > (size_t{1} << AP.Profondeur))))
    throw EInvalidGraphic(RS_PngEcritureImpossible);

  const size_t largeur = static_cast<size_t>(AP.Largeur);
  const size_t canaux = AP.TypeCouleur == COLOR_RGB              ? 3
                        : AP.TypeCouleur == COLOR_RGBALPHA       ? 4
                        : AP.TypeCouleur == COLOR_GRAYSCALEALPHA ? 2
                                                                 : 1;
  const size_t octetsParLigne = (largeur * canaux * AP.Profondeur + 7) / 8;
  // Zero-filled because PoserEchantillon ORs the small samples in; the unused bits at the end of a
  // row stay 0.
  std::vector<uint8_t> brut(octetsParLigne * static_cast<size_t>(AP.Hauteur), 0);
  TCorrespondancePalette correspondance(AP.Palette);
  const int d = AP.Profondeur;
  // Samples of 8 bits brought to the file's depth.
  auto aProfondeur = [d](uint8_t AV) -> unsigned { return d >= 8 ? AV : static_cast<unsigned>(AV) >> (8 - d); };
  for (size_t y = 0; y < static_cast<size_t>(AP.Hauteur); ++y) {
    uint8_t* ligne = brut.data() + y * octetsParLigne;
    const uint8_t* bgr = AP.Couleurs.data() + y * largeur * 3;
    const uint8_t* a = AP.Alpha.empty() ? nullptr : AP.Alpha.data() + y * largeur;
    for (size_t x = 0; x < largeur; ++x) {
      const uint8_t b = bgr[3 * x], g = bgr[3 * x + 1], r = bgr[3 * x + 2];
      const uint8_t o = a ? a[x] : 255;
      // The weights add up to 256 and 128 rounds, so a pixel that is already grey keeps its value:
      // 200 gives (51200 + 128) >> 8 = 200. Pure red gives 77.
      const auto gris = static_cast<uint8_t>((r * 77u + g * 150u + b * 29u + 128u) >> 8);
      switch (AP.TypeCouleur) {
        case COLOR_GRAYSCALE: PoserEchantillon(ligne, x, d, aProfondeur(gris)); break;
        case COLOR_GRAYSCALEALPHA:
          PoserEchantillon(ligne, 2 * x, d, gris);
          PoserEchantillon(ligne, 2 * x + 1, d, o);
          break;
        case COLOR_RGB:
        case COLOR_RGBALPHA: {
          const size_t n = canaux;
          PoserEchantillon(ligne, n * x, d, r);
          PoserEchantillon(ligne, n * x + 1, d, g);
          PoserEchantillon(ligne, n * x + 2, d, b);
          if (n == 4) PoserEchantillon(ligne, n * x + 3, d, o);
          break;
        }
        case COLOR_PALETTE: PoserEchantillon(ligne, x, d, correspondance.Indice(r, g, b, o)); break;
        default: break;
      }
    }
  }

  ContexteEcriture c;
  c.Flux = &AFlux;
  c.Pixels = &AP;
  if (AP.TypeCouleur == COLOR_PALETTE) {
    size_t transparences = 0;
    for (size_t i = 0; i < AP.Palette.size(); ++i) {
      c.Palette.push_back(png_color{AP.Palette[i][0], AP.Palette[i][1], AP.Palette[i][2]});
      // Ends as the count up to the last entry that is not opaque: opacities 255, 0, 255, 255 give
      // 2 values to write, and an opaque palette gives none, so no transparency is set.
      if (AP.Palette[i][3] != 255) transparences = i + 1;
    }
    for (size_t i = 0; i < transparences; ++i) c.Transparences.push_back(AP.Palette[i][3]);
  }
  c.Lignes.resize(static_cast<size_t>(AP.Hauteur));
  for (size_t y = 0; y < c.Lignes.size(); ++y) c.Lignes[y] = brut.data() + y * octetsParLigne;
  c.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErreurPng, AvertissementPng);
  if (!c.Png) throw std::bad_alloc();
  c.Info = png_create_info_struct(c.Png);
  if (!c.Info) throw std::bad_alloc();
  // What reached the stream before the failure stays there.
  if (!EncoderPng(c)) throw EInvalidGraphic(RS_PngEcritureImpossible);
}

}  // namespace orv
