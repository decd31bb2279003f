/*
 * Keeps a PNG picture in memory as a 24-bit bitmap for the colours and a separate byte vector for
 * the opacity, which is empty when there is none. Loading decodes the stream into a TPixelsPng
 * that Prendre takes in, and saving goes the other way through Pixels. Assigning a bitmap also
 * builds a TPixelsPng and ends in Prendre. The size comes from the bitmap alone, so a non-empty
 * opacity plane must hold exactly Width times Height bytes, and whatever resizes one must resize
 * the other.
 */
#include "platform/vcl/PngImage.h"

#include <algorithm>
#include <cstring>

#include "platform/vcl/Canvas.h"
#include "platform/vcl/GraphicsQt.h"

namespace orv {

// The rest of the class addresses the colours as 3 bytes per pixel, so the bitmap has to be 24-bit
// from the start.
TPngImage::TPngImage() : FCouleurs(std::make_unique<TBitmap>()) { FCouleurs->SetPixelFormat(pf24bit); }

TPngImage::~TPngImage() = default;

TEntetePng TPngImage::Header() const { return TEntetePng{FColorType, FBitDepth, Width(), Height()}; }

int TPngImage::Width() const { return FCouleurs->Width(); }

int TPngImage::Height() const { return FCouleurs->Height(); }

void TPngImage::SetWidth(int AWidth) { SetSize(AWidth, Height()); }

void TPngImage::SetHeight(int AHeight) { SetSize(Width(), AHeight); }

void TPngImage::SetSize(int AWidth, int AHeight) {
  // Read before the bitmap is resized: the old width is needed to find the rows in the old opacity
  // plane.
  const int ancienneLargeur = Width();
  const int ancienneHauteur = Height();
  FCouleurs->SetSize(AWidth, AHeight);
  if (FAlpha.empty()) return;
  const int largeur = Width();
  const int hauteur = Height();
  std::vector<uint8_t> alpha(static_cast<size_t>(largeur) * static_cast<size_t>(hauteur), 255);
  const int communs = std::min(largeur, ancienneLargeur);
  // Copied row by row because the row length changes. From 4 by 2 to 6 by 3, row 1 moves from
  // offset 4 to offset 6, and the last two bytes of each old row and the whole new row stay 255.
  for (int y = 0; y < std::min(hauteur, ancienneHauteur) && communs > 0; ++y)
    std::memcpy(alpha.data() + static_cast<size_t>(y) * largeur,
                FAlpha.data() + static_cast<size_t>(y) * ancienneLargeur, static_cast<size_t>(communs));
  FAlpha = std::move(alpha);
}

bool TPngImage::Empty() const { return FCouleurs->Empty(); }

void TPngImage::Draw(TPeintreQt& APeintre, const TRect& ARect) const {
  if (Empty() || ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top) return;
  // With Transparent off the plane is kept but ignored, and each pixel is drawn opaque.
  const bool alpha = HasAlpha() && Transparent();
  QImage image(Width(), Height(), QImage::Format_ARGB32);
  // QImage reports a failed allocation by a null image, not by an exception.
  if (image.isNull()) throw EOutOfResources(RS_MemoireImageInsuffisante);
  for (int y = 0; y < Height(); ++y) {
    const uint8_t* bgr = Scanline(y);
    const uint8_t* a = alpha ? AlphaScanline(y) : nullptr;
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The bytes are stored B, G, R while qRgba takes red first, hence the offsets 2, 1, 0.
    // Format_ARGB32 holds colours not multiplied by the opacity, so they go in as they are.
    for (int x = 0; x < Width(); ++x) ligne[x] = qRgba(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x], a ? a[x] : 255);
  }
  APeintre.Peintre.drawImage(QRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top), image);
}

uint8_t* TPngImage::Scanline(int ARow) { return FCouleurs->ScanLine(ARow); }

const uint8_t* TPngImage::Scanline(int ARow) const { return std::as_const(*FCouleurs).ScanLine(ARow); }

uint8_t* TPngImage::AlphaScanline(int ARow) { return const_cast<uint8_t*>(std::as_const(*this).AlphaScanline(ARow)); }

const uint8_t* TPngImage::AlphaScanline(int ARow) const {
  // Tested before the row's range, so a picture without opacity answers nullptr even for a row
  // outside it.
  if (FAlpha.empty()) return nullptr;
  if (ARow < 0 || ARow >= Height()) throw EInvalidGraphicOperation(RS_LigneBitmapHorsLimites);
  return FAlpha.data() + static_cast<size_t>(ARow) * static_cast<size_t>(Width());
}

void TPngImage::CreateAlpha() {
  if (HasAlpha()) return;
  if (FColorType == COLOR_RGB)
    FColorType = COLOR_RGBALPHA;
  else if (FColorType == COLOR_GRAYSCALE)
    FColorType = COLOR_GRAYSCALEALPHA;
  // PNG allows only 8 or 16 bits per sample with an opacity channel. A 1-bit grayscale picture
  // thus becomes type 4 at 8 bits, while 16 bits stay 16.
  if (FColorType == COLOR_GRAYSCALEALPHA || FColorType == COLOR_RGBALPHA) FBitDepth = std::max<uint8_t>(FBitDepth, 8);
  FAlpha.assign(static_cast<size_t>(Width()) * static_cast<size_t>(Height()), 255);
  // Without this flag Draw would not use the new plane.
  SetTransparent(true);
}

TCanvas& TPngImage::Canvas() { return FCouleurs->Canvas(); }

// Takes in decoded pixels. The colours are first built in a bitmap aside, so a failure while
// building it leaves the picture as it was.
void TPngImage::Prendre(const TPixelsPng& APixels) {
  auto couleurs = std::make_unique<TBitmap>();
  couleurs->SetPixelFormat(pf24bit);
  couleurs->SetSize(APixels.Largeur, APixels.Hauteur);
  // Rows in Couleurs follow each other without padding; the bitmap's own rows are reached through
  // ScanLine, which leaves their layout to it.
  const size_t pas = static_cast<size_t>(APixels.Largeur) * 3;
  for (int y = 0; y < APixels.Hauteur; ++y)
    std::memcpy(couleurs->ScanLine(y), APixels.Couleurs.data() + static_cast<size_t>(y) * pas, pas);
  // Assigned, not replaced: the canvas already handed out keeps painting on the colours.
  FCouleurs->Assign(*couleurs);
  FColorType = APixels.TypeCouleur;
  FBitDepth = APixels.Profondeur;
  FPalette = APixels.Palette;
  FAlpha = APixels.Alpha;
  SetTransparent(HasAlpha());
}

// The reverse of Prendre: copies the picture into the packed form that EcrirePng writes, keeping
// its colour type, depth and palette.
TPixelsPng TPngImage::Pixels() const {
  TPixelsPng p;
  p.Largeur = Width();
  p.Hauteur = Height();
  p.TypeCouleur = FColorType;
  p.Profondeur = FBitDepth;
  p.Palette = FPalette;
  p.Alpha = FAlpha;
  const size_t pas = static_cast<size_t>(p.Largeur) * 3;
  // A negative height would turn into a huge size once converted to size_t, so it counts as 0.
  p.Couleurs.resize(pas * static_cast<size_t>(std::max(p.Hauteur, 0)));
  for (int y = 0; y < p.Hauteur; ++y) std::memcpy(p.Couleurs.data() + static_cast<size_t>(y) * pas, Scanline(y), pas);
  return p;
}

// LirePng finishes before Prendre starts, so a stream that it rejects with an exception never
// touches the picture.
void TPngImage::LoadFromStream(TStream& AFlux) { Prendre(LirePng(AFlux)); }

void TPngImage::SaveToStream(TStream& AFlux) const { EcrirePng(AFlux, Pixels()); }

void TPngImage::LoadFromResourceName(HMODULE AInstance, StringView ANom) {
  TResourceStream flux(AInstance, ANom, RT_RCDATA);
  LoadFromStream(flux);
}

void TPngImage::Assign(const TGraphic& ASource) {
  if (&ASource == this) return;
  if (const auto* png = dynamic_cast<const TPngImage*>(&ASource)) {
    // Copied into the existing bitmap, so a canvas obtained earlier stays attached to this
    // picture.
    FCouleurs->Assign(*png->FCouleurs);
    FColorType = png->FColorType;
    FBitDepth = png->FBitDepth;
    FPalette = png->FPalette;
    FAlpha = png->FAlpha;
    // The source's own setting is kept, whereas Prendre derives it from the presence of an opacity
    // plane.
    SetTransparent(png->Transparent());
    return;
  }
  const auto* bitmap = dynamic_cast<const TBitmap*>(&ASource);
  if (!bitmap) AffectationImpossible(ASource);
  TPixelsPng p;
  p.Largeur = bitmap->Width();
  p.Hauteur = bitmap->Height();
  p.Profondeur = 8;
  const bool alpha = bitmap->PixelFormat() == pf32bit;
  p.TypeCouleur = alpha ? COLOR_RGBALPHA : COLOR_RGB;
  const size_t largeur = static_cast<size_t>(p.Largeur);
  p.Couleurs.resize(largeur * 3 * static_cast<size_t>(p.Hauteur));
  if (alpha) p.Alpha.resize(largeur * static_cast<size_t>(p.Hauteur));
  for (int y = 0; y < p.Hauteur; ++y) {
    const uint8_t* source = bitmap->ScanLine(y);
    uint8_t* bgr = p.Couleurs.data() + static_cast<size_t>(y) * largeur * 3;
    if (!alpha) {
      std::memcpy(bgr, source, largeur * 3);
      continue;
    }
    uint8_t* a = p.Alpha.data() + static_cast<size_t>(y) * largeur;
    for (size_t x = 0; x < largeur; ++x) {
      // Splits each 4-byte pixel between the two planes: for x = 2, bytes 8 to 10 go to bgr at 6
      // to 8, and byte 11 becomes a[2].
      std::memcpy(bgr + 3 * x, source + 4 * x, 3);
      a[x] = source[4 * x + 3];
    }
  }
  Prendre(p);
}

// Built in a local bitmap and handed over at the end. The opacity is written whenever the plane
// exists, even with Transparent off, unlike in Draw.
void TPngImage::AssignTo(TBitmap& ADestination) const {
  TBitmap resultat;
  resultat.SetPixelFormat(HasAlpha() ? pf32bit : pf24bit);
  resultat.SetSize(Width(), Height());
  const size_t largeur = static_cast<size_t>(Width());
  for (int y = 0; y < Height(); ++y) {
    const uint8_t* bgr = Scanline(y);
    uint8_t* cible = resultat.ScanLine(y);
    if (!HasAlpha()) {
      std::memcpy(cible, bgr, largeur * 3);
      continue;
    }
    const uint8_t* a = AlphaScanline(y);
    for (size_t x = 0; x < largeur; ++x) {
      std::memcpy(cible + 4 * x, bgr + 3 * x, 3);
      cible[4 * x + 3] = a[x];
    }
  }
  ADestination.Assign(resultat);
}

// Going through Assign gives the copy its own bitmap and opacity plane, along with the header, the
// palette and the Transparent setting.
std::unique_ptr<TGraphic> TPngImage::Cloner() const {
  auto copie = std::make_unique<TPngImage>();
  copie->Assign(*this);
  return copie;
}

}  // namespace orv
