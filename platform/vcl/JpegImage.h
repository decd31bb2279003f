// JPEG pictures: the file's bytes are kept (and written back as they are) and
// decoded once into 24-bit pixels that are drawn and assigned to bitmaps.
#pragma once

#include <memory>

#include "platform/rtl/ImageJpeg.h"
#include "platform/vcl/Graphics.h"

namespace orv {

inline constexpr char16_t RS_JpegTailleFixe[] = u"La taille d'une image JPEG ne peut pas être changée.";

class TJPEGImage : public TGraphic {
public:
  TJPEGImage();
  ~TJPEGImage() override;

  int Width() const override;
  int Height() const override;
  // A JPEG picture keeps the size it was decoded at: raises EInvalidGraphicOperation.
  void SetWidth(int AWidth) override;
  void SetHeight(int AHeight) override;
  bool Empty() const override;
  void Draw(TPeintreQt& APeintre, const TRect& ARect) const override;

  // Reads the rest of the stream as one JPEG file (outside input: see
  // LireJpeg). On failure the picture and the stream's position are unchanged.
  void LoadFromStream(TStream& AFlux) override;
  void SaveToStream(TStream& AFlux) const override;
  // From another JPEG picture only.
  void Assign(const TGraphic& ASource) override;
  // The decoded pixels, 24 bits.
  void AssignTo(TBitmap& ADestination) const;
  std::unique_ptr<TGraphic> Cloner() const override;
  StringView NomClasse() const override { return u"TJPEGImage"; }

private:
  TBytes FDonnees;
  std::unique_ptr<TBitmap> FPixels;
};

}  // namespace orv
