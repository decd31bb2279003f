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

  std::vector<uint32_t> rgba(size_t{largeur} * hauteur);
  // The last argument: stop at the first error rather than give a partly decoded picture.
  if (TIFFReadRGBAImageOriented(fichier.Tiff, largeur, hauteur, rgba.data(), ORIENTATION_TOPLEFT, 1) != 1 ||
      source.Erreur)
    throw EInvalidGraphic(RS_TiffNonValide);
  TPixelsBmp p;
  p.Largeur = static_cast<int32_t>(largeur);
  p.Hauteur = static_cast<int32_t>(hauteur);
  p.BitsParPixel = 32;
  p.Octets.resize(rgba.size() * 4);
  uint8_t* pixel = p.Octets.data();
  for (const uint32_t abgr : rgba) {
    pixel[0] = static_cast<uint8_t>(TIFFGetB(abgr));
    pixel[1] = static_cast<uint8_t>(TIFFGetG(abgr));
    pixel[2] = static_cast<uint8_t>(TIFFGetR(abgr));
    pixel[3] = static_cast<uint8_t>(TIFFGetA(abgr));
    pixel += 4;
  }
  return p;
}

}  // namespace orv
