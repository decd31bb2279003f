// Pictures whose format is recognised from their bytes (PNG, JPEG, GIF, TIFF),
// as pictures embedded in documents come: the bytes are kept (and written back
// as they are) and decoded once into 32-bit pixels with their opacity.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/rtl/ImageBmp.h"
#include "platform/vcl/Graphics.h"

namespace orv {

inline constexpr char16_t RS_FormatImageInconnu[] = u"Le format de l'image n'est pas reconnu.";
inline constexpr char16_t RS_ImageTailleFixe[] = u"La taille de cette image ne peut pas être changée.";

// The formats recognised from the first bytes.
enum class TFormatImage : uint8_t { Inconnu, Png, Jpeg, Gif, Tiff };

// The format that the bytes start with: the PNG signature, a JPEG start of
// image, "GIF87a" or "GIF89a", "II*\0" or "MM\0*".
TFormatImage ReconnaitreFormatImage(std::span<const uint8_t> AOctets);

class TWICImage : public TGraphic {
public:
  TWICImage();
  ~TWICImage() override;

  int Width() const override;
  int Height() const override;
  // The picture keeps the size it was decoded at: raises EInvalidGraphicOperation.
  void SetWidth(int AWidth) override;
  void SetHeight(int AHeight) override;
  bool Empty() const override;
  // Stretched over ARect, each pixel blended by its opacity.
  void Draw(TPeintreQt& APeintre, const TRect& ARect) const override;

  // Reads the rest of the stream as one picture of a recognised format
  // (outside input: each reader is bounded). Any other data, or a picture that
  // fails to decode, raises EInvalidGraphic; the picture and the stream's
  // position are then unchanged.
  void LoadFromStream(TStream& AFlux) override;
  // The same, for a picture of at most APixelsMax pixels (within the platform's limit): a larger
  // one is refused on its header, before its pixels are decoded (EInvalidGraphic,
  // RS_ImageTropGrande).
  void LoadFromStream(TStream& AFlux, int64_t APixelsMax);
  void SaveToStream(TStream& AFlux) const override;
  // From another such picture only.
  void Assign(const TGraphic& ASource) override;
  // A 32-bit bitmap, the opacity as fourth byte.
  void AssignTo(TBitmap& ADestination) const;
  std::unique_ptr<TGraphic> Cloner() const override;
  StringView NomClasse() const override { return u"TWICImage"; }

  TFormatImage Format() const { return FFormat; }
  // Rows top first, 4 bytes B, G, R, A per pixel.
  const TPixelsBmp& Pixels() const { return FPixels; }

private:
  TBytes FDonnees;
  TFormatImage FFormat = TFormatImage::Inconnu;
  TPixelsBmp FPixels;
};

}  // namespace orv
