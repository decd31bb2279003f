// The canvas that paints pixels: over a bitmap (TBitmap::Canvas), over a
// control during its paint, or over any painter a picture is replayed with.
// The original platform's pixel rules are its own, not Qt's defaults: outlines
// inside exclusive right and bottom edges, lines without their last pixel,
// one-pixel pens at every scale, no anti-aliasing but for the text (grey
// levels), text placed by its cell's top-left corner.
#pragma once

#include <memory>

#include "platform/vcl/Canvas.h"

namespace orv {

class TCanvasQt : public TCanvas {
public:
  // Paints on the bitmap's pixels, which it borrows; the bitmap may change
  // size between two operations. The font is at the screen resolution.
  explicit TCanvasQt(TBitmap& ABitmap);
  // Paints with a painter already begun (borrowed: it must outlive the
  // canvas) on a device whose rectangle is ALimites, at that resolution.
  TCanvasQt(TPeintreQt& APeintre, const TRect& ALimites, int APixelsPerInch = kPixelsParPouceEcran);
  ~TCanvasQt() override;

  bool HandleAllocated() const override { return true; }

  // Coordinates given to the canvas become AOrigine + coordinate x AEchelle
  // on the device (a picture stretched by its replay); pens of width 1 stay
  // one pixel wide.
  void SetEchelle(double AOrigineX, double AOrigineY, double AEchelleX, double AEchelleY);

protected:
  void FaireLigne(TPoint ADe, TPoint AA) override;
  void FaireRectangle(const TRect& AR) override;
  void FaireFillRect(const TRect& AR) override;
  void FaireFrameRect(const TRect& AR) override;
  void FaireEllipse(const TRect& AR) override;
  void FaireRoundRect(const TRect& AR, int AX3, int AY3) override;
  void FairePolygon(std::span<const TPoint> APoints) override;
  void FairePolyline(std::span<const TPoint> APoints) override;
  void FairePie(const TRect& AR, TPoint AP1, TPoint AP2) override;
  void FaireArc(const TRect& AR, TPoint AP1, TPoint AP2) override;
  void FaireTextOut(int AX, int AY, StringView AText) override;
  void FaireTextRect(const TRect& AR, int AX, int AY, StringView AText) override;
  void FaireDraw(const TRect& AR, const TGraphic& AGraphic, bool AEtire) override;
  void FaireCopyRect(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect) override;
  void FaireSetPixel(int AX, int AY, TColor AColor) override;
  void FaireAlphaBlend(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect,
                       uint8_t AOpacite) override;
  void FaireDessinGP(const TDessinGP& ADessin) override;
  TColor LirePixel(int AX, int AY) const override;
  const TBitmap* BitmapSource() const override { return FBitmap; }
  TRect Limites() const override;

private:
  struct Impl;
  TBitmap* FBitmap = nullptr;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace orv
