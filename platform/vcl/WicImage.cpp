/*
 * Loads a picture by recognising its format from its first bytes, and keeps both the bytes as read
 * and the decoded pixels. LoadFromStream reads the rest of the stream, ReconnaitreFormatImage
 * names the format and Decoder hands the bytes to the matching reader. Drawing and AssignTo use
 * the pixels, while SaveToStream writes the kept bytes without encoding anything. Bytes, format
 * and pixels must describe the same picture, so loading and assignment replace all three.
 */
#include "platform/vcl/WicImage.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/rtl/ImageGif.h"
#include "platform/rtl/ImageJpeg.h"
#include "platform/rtl/ImagePng.h"
#include "platform/rtl/ImageTiff.h"
#include "platform/rtl/LimitesImages.h"
#include "platform/vcl/BitmapRessource.h"
#include "platform/vcl/GraphicsQt.h"

namespace orv {

namespace {

// The largest file read: pictures within the pixel limits stay well below.
constexpr int64_t kTailleImageMax = int64_t{256} << 20;

bool Commence(std::span<const uint8_t> AOctets, std::string_view ADebut) {
  // The size test comes first, so that memcmp does not read past the end of a short input.
  return AOctets.size() >= ADebut.size() && std::memcmp(AOctets.data(), ADebut.data(), ADebut.size()) == 0;
}

// 24-bit pixels, or PNG's colours and opacity plane, as 32-bit pixels.
TPixelsBmp En32Bits(int32_t ALargeur, int32_t AHauteur, const std::vector<uint8_t>& ACouleurs,
                    const std::vector<uint8_t>& AAlpha) {
  TPixelsBmp p;
  p.Largeur = ALargeur;
  p.Hauteur = AHauteur;
  p.BitsParPixel = 32;
  // Widened before multiplying: 50000 by 50000 is 2.5 billion, more than an int32_t holds.
  const size_t n = static_cast<size_t>(ALargeur) * static_cast<size_t>(AHauteur);
  p.Octets.resize(n * 4);
  for (size_t i = 0; i < n; ++i) {
    // The colours are read as rows without padding and keep their byte order: pixel 2 goes from
    // bytes 6..8 to bytes 8..10, with its opacity in byte 11.
    std::memcpy(&p.Octets[4 * i], &ACouleurs[3 * i], 3);
    p.Octets[4 * i + 3] = AAlpha.empty() ? 255 : AAlpha[i];
  }
  return p;
}

TPixelsBmp Decoder(TFormatImage AFormat, const TBytes& AOctets, int64_t APixelsMax) {
  switch (AFormat) {
    case TFormatImage::Png: {
      TBytesStream flux(AOctets);
      const TPixelsPng png = LirePng(flux, APixelsMax);
      return En32Bits(png.Largeur, png.Hauteur, png.Couleurs, png.Alpha);
    }
    case TFormatImage::Jpeg: {
      const TPixelsBmp jpeg = LireJpeg(AOctets, APixelsMax);
      return En32Bits(jpeg.Largeur, jpeg.Hauteur, jpeg.Octets, {});
    }
    case TFormatImage::Gif: return LireGif(AOctets, APixelsMax);
    case TFormatImage::Tiff: return LireTiff(AOctets, APixelsMax);
    case TFormatImage::Inconnu: break;
  }
  throw EInvalidGraphic(RS_FormatImageInconnu);
}

}  // namespace

TFormatImage ReconnaitreFormatImage(std::span<const uint8_t> AOctets) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the null bytes inside a signature: "II*\0"sv has four characters, where a
  // plain C string would stop at three.
  if (Commence(AOctets, "\x89PNG\r\n\x1A\n"sv)) return TFormatImage::Png;
  if (Commence(AOctets, "\xFF\xD8\xFF"sv)) return TFormatImage::Jpeg;
  if (Commence(AOctets, "GIF87a"sv) || Commence(AOctets, "GIF89a"sv)) return TFormatImage::Gif;
  if (Commence(AOctets, "II*\0"sv) || Commence(AOctets, "MM\0*"sv)) return TFormatImage::Tiff;
  return TFormatImage::Inconnu;
}

TWICImage::TWICImage() { FPixels.BitsParPixel = 32; }

TWICImage::~TWICImage() = default;

int TWICImage::Width() const { return FPixels.Largeur; }

int TWICImage::Height() const { return FPixels.Hauteur; }

void TWICImage::SetWidth(int) { throw EInvalidGraphicOperation(RS_ImageTailleFixe); }

void TWICImage::SetHeight(int) { throw EInvalidGraphicOperation(RS_ImageTailleFixe); }

bool TWICImage::Empty() const { return FPixels.Largeur <= 0 || FPixels.Hauteur <= 0; }

void TWICImage::Draw(TPeintreQt& APeintre, const TRect& ARect) const {
  // A target with no width or height is skipped, so a reversed rectangle draws nothing instead of
  // a mirrored picture.
  if (Empty() || ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top) return;
  QImage image(Width(), Height(), QImage::Format_ARGB32);
  if (image.isNull()) throw EOutOfResources(RS_MemoireImageInsuffisante);
  const auto pas = static_cast<size_t>(FPixels.OctetsParLigne());
  for (int y = 0; y < Height(); ++y) {
    const uint8_t* bgra = FPixels.Octets.data() + static_cast<size_t>(y) * pas;
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The stored order is blue, green, red, opacity, while qRgba takes red first: bytes 10, 20,
    // 30, 255 become qRgba(30, 20, 10, 255).
    for (int x = 0; x < Width(); ++x) ligne[x] = qRgba(bgra[4 * x + 2], bgra[4 * x + 1], bgra[4 * x], bgra[4 * x + 3]);
  }
  APeintre.Peintre.drawImage(QRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top), image);
}

void TWICImage::LoadFromStream(TStream& AFlux) { LoadFromStream(AFlux, kPixelsImageMax); }

void TWICImage::LoadFromStream(TStream& AFlux, int64_t APixelsMax) {
  const int64_t debut = AFlux.Position();
  const int64_t reste = AFlux.Size() - debut;
  if (reste <= 0) throw EInvalidGraphic(RS_FormatImageInconnu);
  // Checked before the buffer is allocated, so an oversized stream costs no memory; its position
  // has not moved yet.
  if (reste > kTailleImageMax) throw EInvalidGraphic(RS_ImageTropGrande);
  TBytes donnees(static_cast<size_t>(reste));
  AFlux.ReadBuffer(donnees.data(), reste);
  const TFormatImage format = ReconnaitreFormatImage(donnees);
  TPixelsBmp pixels;
  try {
    pixels = Decoder(format, donnees, APixelsMax);
  } catch (...) {
    // The read has already consumed the stream, so a failed decoding puts it back where it was.
    // The fields are still untouched, since the result sits in a local.
    AFlux.SetPosition(debut);
    throw;
  }
  FPixels = std::move(pixels);
  FFormat = format;
  FDonnees = std::move(donnees);
}

void TWICImage::SaveToStream(TStream& AFlux) const {
  AFlux.WriteBuffer(FDonnees.data(), static_cast<int64_t>(FDonnees.size()));
}

void TWICImage::Assign(const TGraphic& ASource) {
  const auto* source = dynamic_cast<const TWICImage*>(&ASource);
  // The lines below rely on AffectationImpossible not returning, as source is null in that case.
  if (!source) AffectationImpossible(ASource);
  if (source == this) return;
  FDonnees = source->FDonnees;
  FFormat = source->FFormat;
  FPixels = source->FPixels;
  SetTransparent(source->Transparent());
}

void TWICImage::AssignTo(TBitmap& ADestination) const { RemplirBitmap(ADestination, FPixels); }

std::unique_ptr<TGraphic> TWICImage::Cloner() const {
  auto copie = std::make_unique<TWICImage>();
  // Goes through Assign, so the copy also gets the transparency setting and has its own bytes and
  // pixels.
  copie->Assign(*this);
  return copie;
}

}  // namespace orv
