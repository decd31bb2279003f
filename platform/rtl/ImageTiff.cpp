#include "platform/rtl/ImageTiff.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <vector>

namespace orv {

namespace {

struct SourceTiff {
  std::span<const uint8_t> Octets;
  uint64_t Position = 0;
  bool Erreur = false;
};

tmsize_t LireOctetsTiff(thandle_t AHandle, void* ADestination, tmsize_t ATaille) {
  auto* source = static_cast<SourceTiff*>(AHandle);
  if (ATaille <= 0 || source->Position >= source->Octets.size()) return 0;
  const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(ATaille), source->Octets.size() - source->Position);
  std::memcpy(ADestination, source->Octets.data() + source->Position, static_cast<size_t>(n));
  source->Position += n;
  return static_cast<tmsize_t>(n);
}

// The bytes are read only.
tmsize_t EcrireOctetsTiff(thandle_t, void*, tmsize_t) { return 0; }

toff_t PlacerTiff(thandle_t AHandle, toff_t ADecalage, int AOrigine) {
  auto* source = static_cast<SourceTiff*>(AHandle);
  uint64_t base = 0;
  switch (AOrigine) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = source->Position; break;
    case SEEK_END: base = source->Octets.size(); break;
    default: return static_cast<toff_t>(-1);
  }
  // Offsets are unsigned: a backward move from the current position or the end comes as a
  // wrapped-around value, which the addition below brings back.
  source->Position = base + ADecalage;
  return source->Position;
}

int FermerTiff(thandle_t) { return 0; }

toff_t TailleTiff(thandle_t AHandle) { return static_cast<SourceTiff*>(AHandle)->Octets.size(); }

// No mapping of the bytes: libtiff reads them through LireOctetsTiff.
int ProjeterTiff(thandle_t, void**, toff_t*) { return 0; }
void LibererProjectionTiff(thandle_t, void*, toff_t) {}

// Handlers of this call only (never the process-wide ones, which other threads share): an error
// marks the picture as invalid, a warning (an unknown tag, say) is ignored. Returning 1 keeps
// libtiff from calling the process-wide handlers as well.
int ErreurTiff(TIFF*, void* AUtilisateur, const char*, const char*, va_list) {
  static_cast<SourceTiff*>(AUtilisateur)->Erreur = true;
  return 1;
}
int AvertissementTiff(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OptionsTiff {
  TIFFOpenOptions* Options = TIFFOpenOptionsAlloc();
  ~OptionsTiff() {
    if (Options) TIFFOpenOptionsFree(Options);
  }
};

struct FichierTiff {
  TIFF* Tiff = nullptr;
  ~FichierTiff() {
    if (Tiff) TIFFClose(Tiff);
  }
};

struct ImageRgbaTiff {
  TIFFRGBAImage Image{};
  bool Commencee = false;
  ~ImageRgbaTiff() {
    if (Commencee) TIFFRGBAImageEnd(&Image);
  }
};

// The most decoded bytes one byte of a strip can give, for the compressions whose bound is known:
// none, PackBits (a run of 128 bytes in 2), LZW (codes of 9 bits at least, strings of 4096 bytes at
// most) and Deflate (1032 at most). 0 for the others (CCITT, JPEG...), whose pictures are decoded
// in bands of a few megabytes that grow the picture as their rows are read.
uint64_t ExpansionMax(uint16_t ACompression) {
  switch (ACompression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_LZW: return 3641;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;
    default: return 0;
  }
}

// The pixels decoded at once in a band of rows for a picture whose bytes give no bound.
constexpr int64_t kOctetsBandeTiff = int64_t{8} << 20;

// Checks every strip or tile against the bytes (within the file, not empty, and no more decoded
// bytes than its data can expand to) and gives the rows of a band: a strip's or a tile's, negative
// when every band is justified by the bytes, positive and a few megabytes of pixels at most
// otherwise. Raises EInvalidGraphic for a strip or tile out of the file or too short for its rows.
int64_t LignesBande(TIFF* ATiff, uint64_t ATailleFichier, uint32_t ALargeur, uint32_t AHauteur) {
  const bool tuiles = TIFFIsTiled(ATiff) != 0;
  uint32_t lignes = 0;
  if (tuiles ? TIFFGetField(ATiff, TIFFTAG_TILELENGTH, &lignes) != 1
             : TIFFGetFieldDefaulted(ATiff, TIFFTAG_ROWSPERSTRIP, &lignes) != 1)
    throw EInvalidGraphic(RS_TiffNonValide);
  lignes = std::clamp<uint32_t>(lignes, 1, AHauteur);
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(ATiff, TIFFTAG_COMPRESSION, &compression);
  const uint64_t expansion = ExpansionMax(compression);
  const uint32_t nombre = tuiles ? TIFFNumberOfTiles(ATiff) : TIFFNumberOfStrips(ATiff);
  if (nombre == 0) throw EInvalidGraphic(RS_TiffNonValide);
  const uint32_t parPlan = tuiles ? nombre : TIFFComputeStrip(ATiff, AHauteur - 1, 0) + 1;
  for (uint32_t i = 0; i < nombre; ++i) {
    int erreur = 0;
    const uint64_t decalage = TIFFGetStrileOffsetWithErr(ATiff, i, &erreur);
    const uint64_t octets = erreur == 0 ? TIFFGetStrileByteCountWithErr(ATiff, i, &erreur) : 0;
    if (erreur != 0 || octets == 0 || decalage > ATailleFichier || octets > ATailleFichier - decalage)
      throw EInvalidGraphic(RS_TiffNonValide);
    if (expansion == 0) continue;
    // The last strip of a plane holds the rows left.
    const uint32_t ligneDebut = (i % std::max<uint32_t>(parPlan, 1)) * lignes;
    const uint64_t decodes = tuiles
                                 ? static_cast<uint64_t>(TIFFTileSize64(ATiff))
                                 : TIFFVStripSize64(ATiff, std::min(lignes, AHauteur - std::min(ligneDebut, AHauteur)));
    if (decodes > octets * expansion) throw EInvalidGraphic(RS_TiffNonValide);
  }
  if (expansion != 0) return -int64_t{lignes};
  // Whole strips where they are small enough (each is decoded once); rows by 16 otherwise, which
  // subsampled colours need.
  const int64_t plafond = std::max<int64_t>(16, kOctetsBandeTiff / (int64_t{ALargeur} * 4) / 16 * 16);
  return std::min<int64_t>(lignes, plafond);
}

}  // namespace

TPixelsBmp LireTiff(std::span<const uint8_t> AOctets, int64_t APixelsMax) {
  const int64_t pixelsMax = std::min(APixelsMax, kPixelsImageMax);
  SourceTiff source{AOctets};
  OptionsTiff options;
  if (options.Options == nullptr) throw EInvalidGraphic(RS_TiffNonValide);
  // No single allocation of libtiff beyond what the largest picture's pixels take (the strips and
  // tables it reads). libtiff 4.5 has no limit of its allocations added up.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.Options, static_cast<tmsize_t>(pixelsMax * 4));
  TIFFOpenOptionsSetErrorHandlerExtR(options.Options, ErreurTiff, &source);
  TIFFOpenOptionsSetWarningHandlerExtR(options.Options, AvertissementTiff, &source);
  FichierTiff fichier;
  // "m": never a mapping of the bytes.
  fichier.Tiff = TIFFClientOpenExt("memoire", "rm", &source, LireOctetsTiff, EcrireOctetsTiff, PlacerTiff, FermerTiff,
                                   TailleTiff, ProjeterTiff, LibererProjectionTiff, options.Options);
  if (fichier.Tiff == nullptr || source.Erreur) throw EInvalidGraphic(RS_TiffNonValide);
  uint32_t largeur = 0;
  uint32_t hauteur = 0;
  if (TIFFGetField(fichier.Tiff, TIFFTAG_IMAGEWIDTH, &largeur) != 1 ||
      TIFFGetField(fichier.Tiff, TIFFTAG_IMAGELENGTH, &hauteur) != 1 || largeur == 0 || hauteur == 0)
    throw EInvalidGraphic(RS_TiffNonValide);
  VerifierTailleImage(largeur, hauteur);
  if (int64_t{largeur} * hauteur > pixelsMax) throw EInvalidGraphic(RS_ImageTropGrande);
  char message[1024] = {};
  if (TIFFRGBAImageOK(fichier.Tiff, message) != 1) throw EInvalidGraphic(RS_TiffNonValide);
  const int64_t lignesBande = LignesBande(fichier.Tiff, AOctets.size(), largeur, hauteur);

  ImageRgbaTiff image;
  if (TIFFRGBAImageBegin(&image.Image, fichier.Tiff, 1, message) != 1 || source.Erreur)
    throw EInvalidGraphic(RS_TiffNonValide);
  image.Commencee = true;
  image.Image.req_orientation = ORIENTATION_TOPLEFT;
  // Files whose first row is the bottom one are read from their last band, so that the picture
  // still grows from its top row.
  const uint16_t orientation = image.Image.orientation;
  const bool renversee = orientation == ORIENTATION_BOTRIGHT || orientation == ORIENTATION_BOTLEFT ||
                         orientation == ORIENTATION_RIGHTBOT || orientation == ORIENTATION_LEFTBOT;

  TPixelsBmp p;
  p.Largeur = static_cast<int32_t>(largeur);
  p.Hauteur = static_cast<int32_t>(hauteur);
  p.BitsParPixel = 32;
  const size_t pas = size_t{largeur} * 4;
  const size_t total = pas * hauteur;
  // A picture whose bands are all justified by their bytes takes its one buffer at once; the others
  // grow as their bands are decoded.
  if (lignesBande < 0) p.Octets.reserve(total);
  const int64_t bande = lignesBande < 0 ? -lignesBande : lignesBande;
  const int64_t bandes = (int64_t{hauteur} + bande - 1) / bande;
  for (int64_t i = 0; i < bandes; ++i) {
    const int64_t debut = (renversee ? bandes - 1 - i : i) * bande;
    const int64_t lignes = std::min<int64_t>(bande, hauteur - debut);
    const size_t deja = p.Octets.size();
    AgrandirParLignes(p.Octets, deja + static_cast<size_t>(lignes) * pas, total);
    image.Image.row_offset = static_cast<int>(debut);
    image.Image.col_offset = 0;
    // libtiff writes the band's pixels straight into the picture (one 32-bit value each, A B G R
    // from the high byte), converted below in place.
    auto* destination = reinterpret_cast<uint32_t*>(p.Octets.data() + deja);
    if (TIFFRGBAImageGet(&image.Image, destination, largeur, static_cast<uint32_t>(lignes)) != 1 || source.Erreur)
      throw EInvalidGraphic(RS_TiffNonValide);
    for (uint8_t* pixel = p.Octets.data() + deja; pixel != p.Octets.data() + p.Octets.size(); pixel += 4) {
      uint32_t abgr = 0;
      std::memcpy(&abgr, pixel, 4);
      pixel[0] = static_cast<uint8_t>(TIFFGetB(abgr));
      pixel[1] = static_cast<uint8_t>(TIFFGetG(abgr));
      pixel[2] = static_cast<uint8_t>(TIFFGetR(abgr));
      pixel[3] = static_cast<uint8_t>(TIFFGetA(abgr));
    }
  }
  return p;
}

}  // namespace orv
