// PNG pictures: the picture keeps the header it was read with (colour type,
// bit depth) and writes itself back in it. Whatever the colour type, the
// colours are rows of 3 bytes B, G, R per pixel (the rows Scanline gives and
// the canvas paints on), and the opacity, when the picture has one, is a
// separate plane of one byte per pixel (AlphaScanline). Pictures read from
// outside bytes are bounded (16384 pixels a side, 64 megapixels).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/ImagePng.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Ressources.h"

namespace orv {

struct TEntetePng {
  uint8_t ColorType = COLOR_RGB;  // 0, 2, 3, 4 or 6
  uint8_t BitDepth = 8;
  int Width = 0;
  int Height = 0;
};

class TPngImage : public TGraphic {
public:
  TPngImage();
  ~TPngImage() override;

  TEntetePng Header() const;

  int Width() const override;
  void SetWidth(int AWidth) override;
  int Height() const override;
  void SetHeight(int AHeight) override;
  // Keeps the pixels both sizes share; added pixels are white and opaque.
  void SetSize(int AWidth, int AHeight);
  bool Empty() const override;
  // Stretched over ARect; with an opacity plane and Transparent set, each pixel
  // is blended by its opacity.
  void Draw(TPeintreQt& APeintre, const TRect& ARect) const override;

  // Row ARow of the colours, top row 0: 3 bytes B, G, R per pixel. Raises
  // EInvalidGraphicOperation for a row outside 0..Height-1.
  uint8_t* Scanline(int ARow);
  const uint8_t* Scanline(int ARow) const;
  // Row ARow of the opacity plane (one byte per pixel), nullptr when the
  // picture has none.
  uint8_t* AlphaScanline(int ARow);
  const uint8_t* AlphaScanline(int ARow) const;
  bool HasAlpha() const { return !FAlpha.empty(); }
  // Gives the picture an opaque opacity plane: colour type 2 becomes 6, 0
  // becomes 4; a palette picture keeps its type. Nothing when it has one.
  void CreateAlpha();

  // The canvas that paints on the colours; the opacity plane and the colour
  // type are kept (the type applies when the picture is written).
  TCanvas& Canvas();

  // Outside input: see LirePng. On failure the picture is unchanged.
  void LoadFromStream(TStream& AFlux) override;
  void SaveToStream(TStream& AFlux) const override;
  // The raw-data resource of that name of the module; EResNotFound when
  // missing, EInvalidGraphic when not a valid PNG.
  void LoadFromResourceName(HMODULE AInstance, StringView ANom);
  // From another PNG picture, or from a bitmap: a 24-bit bitmap gives colour
  // type 2, a 32-bit one colour type 6 with its fourth bytes as opacity.
  void Assign(const TGraphic& ASource) override;
  // To a bitmap: 24 bits, or 32 bits with the opacity as fourth byte when the
  // picture has an opacity plane.
  void AssignTo(TBitmap& ADestination) const;
  std::unique_ptr<TGraphic> Cloner() const override;
  StringView NomClasse() const override { return u"TPngImage"; }

private:
  void Prendre(const TPixelsPng& APixels);
  TPixelsPng Pixels() const;

  uint8_t FColorType = COLOR_RGB;
  uint8_t FBitDepth = 8;
  std::vector<std::array<uint8_t, 4>> FPalette;
  std::unique_ptr<TBitmap> FCouleurs;  // 24 bits
  std::vector<uint8_t> FAlpha;
};

}  // namespace orv
