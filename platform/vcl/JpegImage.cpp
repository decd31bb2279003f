/*
 * Keeps two forms of one JPEG picture: the bytes as they were read, which saving writes back, and
 * a bitmap decoded once at loading, which drawing, sizes and assignments to bitmaps use. Loading
 * decodes into a temporary bitmap and replaces both only once the decoding has succeeded. Copying
 * also replaces both, so that the bytes and the pixels keep describing the same picture.
 */
#include "platform/vcl/JpegImage.h"

#include "platform/vcl/BitmapRessource.h"

namespace orv {

namespace {
// The largest JPEG file read: pictures within the pixel limits stay well below.
constexpr int64_t kTailleJpegMax = int64_t{256} << 20;
}  // namespace

TJPEGImage::TJPEGImage() : FPixels(std::make_unique<TBitmap>()) { FPixels->SetPixelFormat(pf24bit); }

TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const { return FPixels->Width(); }

int TJPEGImage::Height() const { return FPixels->Height(); }

void TJPEGImage::SetWidth(int) { throw EInvalidGraphicOperation(RS_JpegTailleFixe); }

void TJPEGImage::SetHeight(int) { throw EInvalidGraphicOperation(RS_JpegTailleFixe); }

bool TJPEGImage::Empty() const { return FPixels->Empty(); }

void TJPEGImage::Draw(TPeintreQt& APeintre, const TRect& ARect) const { FPixels->Draw(APeintre, ARect); }

void TJPEGImage::LoadFromStream(TStream& AFlux) {
  const int64_t debut = AFlux.Position();
  const int64_t reste = AFlux.Size() - debut;
  if (reste <= 0) throw EInvalidGraphic(RS_JpegNonValide);
  // Checked before the buffer is allocated; a rest of exactly 256 MiB still passes.
  if (reste > kTailleJpegMax) throw EInvalidGraphic(RS_ImageTropGrande);
  TBytes donnees(static_cast<size_t>(reste));
  AFlux.ReadBuffer(donnees.data(), reste);
  auto pixels = std::make_unique<TBitmap>();
  try {
    RemplirBitmap(*pixels, LireJpeg(donnees));
  } catch (...) {
    // The bytes are already consumed when the decoding fails: the stream goes back to where the
    // caller left it.
    AFlux.SetPosition(debut);
    throw;
  }
  FPixels->Assign(*pixels);
  FDonnees = std::move(donnees);
}

void TJPEGImage::SaveToStream(TStream& AFlux) const {
  AFlux.WriteBuffer(FDonnees.data(), static_cast<int64_t>(FDonnees.size()));
}

void TJPEGImage::Assign(const TGraphic& ASource) {
  const auto* source = dynamic_cast<const TJPEGImage*>(&ASource);
  if (!source) AffectationImpossible(ASource);
  if (source == this) return;
  FDonnees = source->FDonnees;
  FPixels->Assign(*source->FPixels);
  SetTransparent(source->Transparent());
}

void TJPEGImage::AssignTo(TBitmap& ADestination) const { ADestination.Assign(*FPixels); }

std::unique_ptr<TGraphic> TJPEGImage::Cloner() const {
  auto copie = std::make_unique<TJPEGImage>();
  // Assign copies the bytes as well as the pixels, so the clone can be saved too.
  copie->Assign(*this);
  return copie;
}

}  // namespace orv
