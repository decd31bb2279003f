#include "platform/rtl/ImageGif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace orv {

namespace {

// Blocks of extensions (comments, application data, controls of frames) skipped before the first
// picture: beyond this the file is refused rather than walked to its end.
constexpr int kExtensionsMax = 4096;

// A screen of up to this many pixels is always kept around its first frame (4 MiB decoded).
constexpr int64_t kPixelsEcranGif = int64_t{1} << 20;

struct SourceGif {
  std::span<const uint8_t> Octets;
  size_t Position = 0;
};

// giflib's reader over the bytes: a request beyond their end gives what is left, which giflib
// reports as a read error.
int LireOctetsGif(GifFileType* AGif, GifByteType* ADestination, int ATaille) {
  auto* source = static_cast<SourceGif*>(AGif->UserData);
  if (ATaille <= 0) return 0;
  const size_t n = std::min(static_cast<size_t>(ATaille), source->Octets.size() - source->Position);
  if (n > 0) std::memcpy(ADestination, source->Octets.data() + source->Position, n);
  source->Position += n;
  return static_cast<int>(n);
}

struct FichierGif {
  GifFileType* Gif = nullptr;
  ~FichierGif() {
    int erreur = 0;
    if (Gif) DGifCloseFile(Gif, &erreur);
  }
};

// The control of the next picture (graphic control extension): its transparent index, -1 for none.
int IndexTransparent(const GifByteType* ABloc) {
  if (ABloc == nullptr || ABloc[0] < 4) return -1;
  return (ABloc[1] & 0x01) != 0 ? ABloc[4] : -1;
}

// Skips the extension whose first block giflib has read; false on an error of giflib or past the
// count of blocks allowed. AIndexTransparent takes the control of a graphic control extension.
bool SauterExtension(GifFileType* AGif, int& ABlocs, int& AIndexTransparent) {
  int code = 0;
  GifByteType* bloc = nullptr;
  if (DGifGetExtension(AGif, &code, &bloc) == GIF_ERROR) return false;
  if (++ABlocs > kExtensionsMax) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE) AIndexTransparent = IndexTransparent(bloc);
  while (bloc != nullptr)
    if (DGifGetExtensionNext(AGif, &bloc) == GIF_ERROR) return false;
  return true;
}

// The rows of the picture in the order the file gives them: in order, or the four passes of an
// interlaced picture (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1).
std::vector<int> OrdreLignes(int AHauteur, bool AEntrelacee) {
  std::vector<int> ordre;
  ordre.reserve(static_cast<size_t>(AHauteur));
  if (!AEntrelacee) {
    for (int y = 0; y < AHauteur; ++y) ordre.push_back(y);
    return ordre;
  }
  constexpr int kDebuts[] = {0, 4, 2, 1};
  constexpr int kPas[] = {8, 8, 4, 2};
  for (int passe = 0; passe < 4; ++passe)
    for (int y = kDebuts[passe]; y < AHauteur; y += kPas[passe]) ordre.push_back(y);
  return ordre;
}

}  // namespace

TPixelsBmp LireGif(std::span<const uint8_t> AOctets, int64_t APixelsMax) {
  const int64_t pixelsMax = std::min(APixelsMax, kPixelsImageMax);
  auto verifier = [pixelsMax](int64_t ALargeur, int64_t AHauteur) {
    VerifierTailleImage(ALargeur, AHauteur);
    if (ALargeur * AHauteur > pixelsMax) throw EInvalidGraphic(RS_ImageTropGrande);
  };
  SourceGif source{AOctets};
  FichierGif fichier;
  int erreur = 0;
  // Opening reads the signature and the logical screen's descriptor with its colour table.
  fichier.Gif = DGifOpen(&source, LireOctetsGif, &erreur);
  GifFileType* gif = fichier.Gif;
  if (gif == nullptr) throw EInvalidGraphic(RS_GifNonValide);
  if (gif->SWidth <= 0 || gif->SHeight <= 0) throw EInvalidGraphic(RS_GifNonValide);
  // The screen is held to the caller's limit only when the picture is composed on it (below).
  VerifierTailleImage(gif->SWidth, gif->SHeight);

  // Records one by one up to the first picture (never the whole file at once: every frame of an
  // animation would be decoded and kept).
  int blocs = 0;
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) throw EInvalidGraphic(RS_GifNonValide);
    if (type == IMAGE_DESC_RECORD_TYPE) break;
    if (type != EXTENSION_RECORD_TYPE || !SauterExtension(gif, blocs, transparent))
      throw EInvalidGraphic(RS_GifNonValide);
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) throw EInvalidGraphic(RS_GifNonValide);
  const GifImageDesc& image = gif->Image;
  if (image.Width <= 0 || image.Height <= 0) throw EInvalidGraphic(RS_GifNonValide);
  verifier(image.Width, image.Height);
  const ColorMapObject* couleurs = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
  if (couleurs == nullptr || couleurs->Colors == nullptr) throw EInvalidGraphic(RS_GifNonValide);

  // The frame is composed on its screen when the screen's size is in proportion to it; a small frame
  // on a huge screen (a 1 x 1 picture on 16384 x 4096) is the picture alone, at its own size.
  const int64_t pixelsEcran = int64_t{gif->SWidth} * gif->SHeight;
  const bool surEcran = pixelsEcran <= std::max(kPixelsEcranGif, 4 * int64_t{image.Width} * image.Height);
  const int gauche = surEcran ? image.Left : 0;
  const int haut = surEcran ? image.Top : 0;
  TPixelsBmp p;
  p.Largeur = surEcran ? gif->SWidth : image.Width;
  p.Hauteur = surEcran ? gif->SHeight : image.Height;
  p.BitsParPixel = 32;
  verifier(p.Largeur, p.Hauteur);
  const size_t pas = static_cast<size_t>(p.OctetsParLigne());
  const size_t total = pas * static_cast<size_t>(p.Hauteur);
  std::vector<GifPixelType> ligne(static_cast<size_t>(image.Width));
  // The screen grows with the rows the data gives (uncovered pixels: zeros, transparent black); an
  // interlaced picture reaches its last row with its first pass.
  size_t lignesTenues = 0;
  for (const int y : OrdreLignes(image.Height, image.Interlace)) {
    if (DGifGetLine(gif, ligne.data(), image.Width) == GIF_ERROR) throw EInvalidGraphic(RS_GifNonValide);
    const int64_t yEcran = int64_t{haut} + y;
    if (yEcran >= p.Hauteur) continue;
    lignesTenues = std::max(lignesTenues, static_cast<size_t>(yEcran) + 1);
    AgrandirParLignes(p.Octets, lignesTenues * pas, total);
    uint8_t* destination = p.Octets.data() + static_cast<size_t>(yEcran) * pas;
    const int fin = std::min(image.Width, p.Largeur - std::min(gauche, p.Largeur));
    for (int x = 0; x < fin; ++x) {
      const int indice = ligne[static_cast<size_t>(x)];
      uint8_t* pixel = destination + 4 * (static_cast<size_t>(gauche) + static_cast<size_t>(x));
      if (indice == transparent) {
        std::memset(pixel, 0, 4);
        continue;
      }
      // An index beyond the colour table is drawn black, as usual for GIF pictures.
      const GifColorType c = indice < couleurs->ColorCount ? couleurs->Colors[indice] : GifColorType{0, 0, 0};
      pixel[0] = c.Blue;
      pixel[1] = c.Green;
      pixel[2] = c.Red;
      pixel[3] = 255;
    }
  }
  AgrandirParLignes(p.Octets, total, total);
  return p;
}

}  // namespace orv
