/*
 * Turns fonts, pens, brushes and bitmaps described in portable values into what Qt draws with, and
 * tells the owners of the tools about changes. Most setters return early on an unchanged value;
 * otherwise they store it and then call Changed. A font reaches Qt in two steps: its name is
 * mapped to an installed face, then its height and style become a QFont. A bitmap keeps its pixels
 * in one QImage, shared with painters that stay open between canvas operations. Code that reads,
 * writes or replaces those pixels must first close the painters, which Pixels and Clore do.
 */
#include "platform/vcl/Graphics.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/rtl/Format.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/CanvasQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MetriquesPoliceQt.h"

namespace orv {

// ---------------------------------------------------------------------------
// Fonts

namespace {

// The faces of the pinned font packages stand for the names the code uses;
// each installed face also stands for itself. "Small Fonts" is a bitmap face
// of the original system with no free equivalent: a small sans face draws it.
constexpr TSubstitutionPolice kSubstitutions[] = {
    {u"Arial", u"Liberation Sans"},
    {u"Courier New", u"Liberation Mono"},
    {u"Calibri", u"Carlito"},
    {u"Tahoma", u"DejaVu Sans"},
    {u"Small Fonts", u"DejaVu Sans"},
    {u"Liberation Sans", u"Liberation Sans"},
    {u"Liberation Mono", u"Liberation Mono"},
    {u"Carlito", u"Carlito"},
    {u"DejaVu Sans", u"DejaVu Sans"},
    {kFamillePictogrammes, kFamillePictogrammes},
};

// Folds only the letters A to Z, by adding 32 ('A' 65 becomes 'a' 97), so "ARIAL" matches "Arial"
// but an accented capital does not match its small letter. The names in the table need no more,
// and the result does not depend on a locale.
bool MemeNom(StringView AA, StringView AB) {
  if (AA.size() != AB.size()) return false;
  for (size_t i = 0; i < AA.size(); ++i) {
    auto replie = [](char16_t AC) { return AC >= u'A' && AC <= u'Z' ? static_cast<char16_t>(AC + 32) : AC; };
    if (replie(AA[i]) != replie(AB[i])) return false;
  }
  return true;
}

constexpr int kTaillePointsParDefaut = 8;

}  // namespace

TGraphicsObject::~TGraphicsObject() = default;

// Runs after the new value is stored, so the handler reads the changed object. Without a handler
// it does nothing.
void TGraphicsObject::Changed() {
  if (FOnChange) FOnChange(*this);
}

std::span<const TSubstitutionPolice> SubstitutionsPolices() { return kSubstitutions; }

String FamilleRealisee(StringView ANom) {
  // The first matching row wins. "ARIAL" gives "Liberation Sans"; a name without a row falls
  // through to the default face.
  for (const TSubstitutionPolice& s : kSubstitutions)
    if (MemeNom(s.Nom, ANom)) return String(s.Famille);
  return String(kFamilleParDefaut);
}

TFont::TFont()
    : FName(u"Tahoma"), FHeight(-MulDiv(kTaillePointsParDefaut, kPixelsParPouceEcran, 72)) {}

// Copies every value but the resolution and the change handler, which stay this font's own. With
// equal resolutions the height is copied as it is, which keeps a positive cell height. Otherwise
// the height is worked out again from the point size: a source of height -12 at 96 pixels per inch
// is 9 points, and becomes -24 in a font at 192. Changed runs once, even when no value differs.
void TFont::Assign(const TFont& ASource) {
  if (&ASource == this) return;
  const int taille = ASource.Size();
  FName = ASource.FName;
  FHeight = ASource.FHeight;
  FStyle = ASource.FStyle;
  FColor = ASource.FColor;
  FCharset = ASource.FCharset;
  FOrientation = ASource.FOrientation;
  FQuality = ASource.FQuality;
  if (FPixelsPerInch != ASource.FPixelsPerInch) FHeight = -MulDiv(taille, FPixelsPerInch, 72);
  Changed();
}

void TFont::SetName(StringView AName) {
  // The comparison is exact, unlike the table lookup: going from "Arial" to "arial" counts as a
  // change although the same face draws both.
  if (AName.empty() || AName == FName) return;
  FName = String(AName);
  Changed();
}

int TFont::Size() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

void TFont::SetSize(int ASize) { SetHeight(-MulDiv(ASize, FPixelsPerInch, 72)); }

void TFont::SetHeight(int AHeight) {
  if (AHeight == FHeight) return;
  FHeight = AHeight;
  Changed();
}

// Leaves the height alone and does not call Changed. The point size then reads differently: height
// -12 is 9 points at 96 but 6 points at 144.
void TFont::SetPixelsPerInch(int APixelsPerInch) {
  // A resolution of 0 or less would make every size meaningless.
  if (APixelsPerInch > 0) FPixelsPerInch = APixelsPerInch;
}

void TFont::SetStyle(TFontStyles AStyle) {
  if (AStyle == FStyle) return;
  FStyle = AStyle;
  Changed();
}

void TFont::SetColor(TColor AColor) {
  if (AColor == FColor) return;
  FColor = AColor;
  Changed();
}

void TFont::SetCharset(TFontCharset ACharset) {
  if (ACharset == FCharset) return;
  FCharset = ACharset;
  Changed();
}

void TFont::SetOrientation(int AOrientation) {
  if (AOrientation == FOrientation) return;
  FOrientation = AOrientation;
  Changed();
}

void TFont::SetQuality(TFontQuality AQuality) {
  if (AQuality == FQuality) return;
  FQuality = AQuality;
  Changed();
}

String TFont::FamilleRealisee() const { return orv::FamilleRealisee(FName); }

QColor CouleurQt(TColor AColor) {
  // No colour becomes an invalid QColor, which callers can tell apart with isValid; it must be
  // caught before the conversion to red, green and blue.
  if (AColor == clNone) return QColor();
  const TColor c = ColorToRGB(AColor);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Builds the QFont from the realised face, never from the name the code gave. The pixel size comes
// from the height in one of three ways: 0 takes the default point size at the font's resolution, a
// negative height is the character height itself, and a positive one is reduced by the face's own
// proportions. Orientation and character set are not carried over, so a caller that needs the
// angle must apply it itself.
QFont PoliceQt(const TFont& AFont) {
  QFont police(VersQString(AFont.FamilleRealisee()));
  int hauteur = AFont.Height();
  if (hauteur == 0) hauteur = -MulDiv(kTaillePointsParDefaut, AFont.PixelsPerInch(), 72);
  if (hauteur < 0) {
    police.setPixelSize(-hauteur);
  } else {
    // A cell height: the character height is what remains of it once the
    // face's ascent and descent are scaled to it.
    constexpr int kReference = 1000;
    // Measuring at a large reference size keeps rounding small. If the face's cell is 1250 for a
    // size of 1000, a height of 20 gives 20 * 1000 / 1250 = 16 pixels. The result is kept at 1 or
    // more because Qt refuses a pixel size of 0.
    const double cellule = HauteurCelluleFace(police.family(), kReference);
    police.setPixelSize(std::max(1, static_cast<int>(std::lround(hauteur * kReference / cellule))));
  }
  const TFontStyles style = AFont.Style();
  police.setBold(style.Contient(fsBold));
  police.setItalic(style.Contient(fsItalic));
  police.setUnderline(style.Contient(fsUnderline));
  police.setStrikeOut(style.Contient(fsStrikeOut));
  police.setKerning(false);
  switch (AFont.Quality()) {
    case fqNonAntialiased:
    case fqDraft:
      police.setStyleStrategy(QFont::NoAntialias);
      break;
    case fqAntialiased:
    case fqClearType:
    case fqClearTypeNatural:
      police.setStyleStrategy(QFont::PreferAntialias);
      break;
    // The other qualities keep Qt's default strategy.
    default:
      break;
  }
  return police;
}

// ---------------------------------------------------------------------------
// Pens and brushes

void TPen::Assign(const TPen& ASource) {
  if (&ASource == this) return;
  FColor = ASource.FColor;
  FWidth = ASource.FWidth;
  FStyle = ASource.FStyle;
  Changed();
}

void TPen::SetColor(TColor AColor) {
  if (AColor == FColor) return;
  FColor = AColor;
  Changed();
}

void TPen::SetWidth(int AWidth) {
  // Width 0 is accepted and stored as it is.
  if (AWidth < 0 || AWidth == FWidth) return;
  FWidth = AWidth;
  Changed();
}

void TPen::SetStyle(TPenStyle AStyle) {
  if (AStyle == FStyle) return;
  FStyle = AStyle;
  Changed();
}

void TBrush::Assign(const TBrush& ASource) {
  if (&ASource == this) return;
  FColor = ASource.FColor;
  FStyle = ASource.FStyle;
  // Only the pointer is copied: both brushes then borrow the same pattern, which must outlive its
  // use by either.
  FBitmap = ASource.FBitmap;
  Changed();
}

void TBrush::SetColor(TColor AColor) {
  // A clear brush goes on even when the colour is the one it already has, since it still has to
  // become solid and report that.
  if (AColor == FColor && FStyle != bsClear) return;
  FColor = AColor;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle AStyle) {
  if (AStyle == FStyle) return;
  FStyle = AStyle;
  Changed();
}

void TBrush::SetBitmap(TBitmap* ABitmap) {
  // Compares pointers, not pixels: painting on the pattern already set, then setting it again,
  // reports no change.
  if (ABitmap == FBitmap) return;
  FBitmap = ABitmap;
  Changed();
}

// ---------------------------------------------------------------------------
// Pictures

TGraphic::~TGraphic() = default;

void TGraphic::AffectationImpossible(const TGraphic& ASource) const {
  throw EConvertError(Format(RS_AffectationImpossible, {ASource.NomClasse(), NomClasse()}));
}

// The pixels and everything that holds on to their bytes. The rule to keep is that no painter or
// opaque view stays open across a replacement of Image, because both point into its memory.
struct TBitmap::Impl {
  QImage Image;
  TPixelFormat Format = pf32bit;
  // The painters a canvas leaves open between its operations (beginning a painter on an image
  // costs more than most of the drawing a cell does): one on the pixels, one on the same bytes
  // seen as opaque (AccesImageQt::Prendre). The raster engine writes each call into the bytes
  // at once and keeps no copy, so both may stay open together. Declared after the image: they
  // end before it goes.
  QImage VueOpaque;
  std::unique_ptr<QPainter> Peintre;
  std::unique_ptr<QPainter> PeintreOpaque;
  // The font each painter was last given (AccesImageQt::PolicePeintre).
  uint64_t PolicePeintre = 0;
  uint64_t PolicePeintreOpaque = 0;
  // Canvas operations painting now: the image they paint on stays as it is until they end.
  int Operations = 0;

  // Ends the painters left open, before anything else reads, writes or replaces the pixels.
  void Clore() {
    // While an operation runs, its caller still holds the painter Prendre gave it, so closing
    // would leave that pointer dangling.
    if (Operations > 0) return;
    // Each painter must end before the image it paints on goes, so the opaque painter is reset
    // before its view. The font marks return to 0 because the next painters start without the
    // fonts given to these.
    PeintreOpaque.reset();
    VueOpaque = QImage();
    Peintre.reset();
    PolicePeintre = 0;
    PolicePeintreOpaque = 0;
  }
  // The way to the pixels for anything but a canvas painter. Const methods of TBitmap come through
  // here too, so even reading closes the painters, and the next canvas operation opens them again.
  QImage& Pixels() {
    Clore();
    return Image;
  }
};

namespace {

// Both formats give the B, G, R byte order that ScanLine promises; ARGB32 is a 32-bit number whose
// bytes lie as B, G, R, A on a little-endian machine.
QImage::Format FormatQt(TPixelFormat AFormat) {
  return AFormat == pf24bit ? QImage::Format_BGR888 : QImage::Format_ARGB32;
}

// A new image of that size, white; EOutOfResources when it cannot be made.
QImage NouvelleImage(int ALargeur, int AHauteur, TPixelFormat AFormat) {
  // One side of 0 is enough to give the null image, whose width and height both read 0.
  if (ALargeur <= 0 || AHauteur <= 0) return QImage();
  // The product is taken in 64 bits so that two large sides cannot overflow before the comparison.
  if (ALargeur > kCoteBmpMax || AHauteur > kCoteBmpMax ||
      int64_t{ALargeur} * AHauteur > kPixelsBmpMax)
    throw EOutOfResources(RS_MemoireImageInsuffisante);
  QImage image(ALargeur, AHauteur, FormatQt(AFormat));
  if (image.isNull()) throw EOutOfResources(RS_MemoireImageInsuffisante);
  image.fill(Qt::white);
  return image;
}

}  // namespace

QImage& AccesImageQt::Image(TBitmap& ABitmap) { return ABitmap.FImpl->Pixels(); }

const QImage& AccesImageQt::Image(const TBitmap& ABitmap) { return ABitmap.FImpl->Pixels(); }

// Lends the painter on the pixels, or on their opaque view, opening it at first use. Each call
// that returns a painter must be matched by one Rendre; an empty bitmap returns nullptr, counts no
// operation and must have no Rendre.
QPainter* AccesImageQt::Prendre(TBitmap& ABitmap, bool AOpaque) {
  TBitmap::Impl& impl = *ABitmap.FImpl;
  if (impl.Image.isNull()) return nullptr;
  // The opaque view reads 32-bit pixels without their fourth byte; 24-bit pixels have none, so
  // they use the ordinary painter.
  AOpaque = AOpaque && impl.Image.format() == QImage::Format_ARGB32;
  std::unique_ptr<QPainter>& peintre = AOpaque ? impl.PeintreOpaque : impl.Peintre;
  if (!peintre) {
    if (AOpaque) {
      // The view does not own the bytes. Calling bits() first separates the image from any copy
      // that shares its memory, so the view paints on this bitmap alone.
      impl.VueOpaque = QImage(impl.Image.bits(), impl.Image.width(), impl.Image.height(), impl.Image.bytesPerLine(),
                              QImage::Format_RGB32);
      peintre = std::make_unique<QPainter>(&impl.VueOpaque);
    } else {
      peintre = std::make_unique<QPainter>(&impl.Image);
    }
  }
  ++impl.Operations;
  return peintre.get();
}

// Ends the operation but leaves the painter open for the next one; Clore closes it later.
void AccesImageQt::Rendre(TBitmap& ABitmap) { --ABitmap.FImpl->Operations; }

// Returns a reference so that the caller can both compare the mark and update it. A painter other
// than the opaque one gets the ordinary painter's mark.
uint64_t& AccesImageQt::PolicePeintre(TBitmap& ABitmap, const QPainter& APeintre) {
  TBitmap::Impl& impl = *ABitmap.FImpl;
  return &APeintre == impl.PeintreOpaque.get() ? impl.PolicePeintreOpaque : impl.PolicePeintre;
}

TBitmap::TBitmap() : FImpl(std::make_unique<Impl>()) {}

// Defined here because Impl is only complete in this file. The canvas is declared after the pixels
// in the class, so it is destroyed before them.
TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return FImpl->Image.width(); }

void TBitmap::SetWidth(int AWidth) { SetSize(AWidth, Height()); }

int TBitmap::Height() const { return FImpl->Image.height(); }

void TBitmap::SetHeight(int AHeight) { SetSize(Width(), AHeight); }

bool TBitmap::Empty() const { return FImpl->Image.isNull(); }

void TBitmap::Draw(TPeintreQt& APeintre, const TRect& ARect) const {
  if (Empty() || ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top) return;
  const bool transparent = Transparent();
  if (FAlphaFormat == afDefined && FImpl->Format == pf32bit && !transparent) {
    // The pixels are already the toolkit's with their opacity.
    APeintre.Peintre.drawImage(QRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top),
                               FImpl->Pixels());
    return;
  }
  // Works on a copy: the first scanLine call separates it from the bitmap, whose own pixels stay
  // unchanged.
  QImage image = FImpl->Pixels().convertToFormat(QImage::Format_ARGB32);
  const TColor transparente = transparent ? ColorToRGB(TransparentColor()) : clNone;
  const QRgb cle = qRgb(GetRValue(transparente), GetGValue(transparente), GetBValue(transparente));
  // The size read once: a call of the toolkit's for each pixel cost more than the pixel.
  const int largeur = image.width();
  const int hauteur = image.height();
  // Each pixel becomes either fully transparent or fully opaque, and the key is compared without
  // the fourth byte. With a red key, 0x00FF0000 becomes 0; without transparency it becomes
  // 0xFFFF0000.
  for (int y = 0; y < hauteur; ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < largeur; ++x)
      ligne[x] = transparent && (ligne[x] & 0xFFFFFF) == (cle & 0xFFFFFF) ? 0 : (ligne[x] | 0xFF000000u);
  }
  APeintre.Peintre.drawImage(QRect(ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top),
                             image);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == Width() && AHeight == Height()) return;
  FImpl->Clore();
  // Made before the old image is touched, so a failure to allocate leaves the bitmap as it was.
  // Width and Height still give the old size until the final move.
  QImage image = NouvelleImage(AWidth, AHeight, FImpl->Format);
  const int largeur = std::min(AWidth, Width());
  const int hauteur = std::min(AHeight, Height());
  // Only the shared part of each row is copied, row by row because rows may end in padding. Going
  // from 10 x 10 to 20 x 5 at 24 bits copies 30 bytes in each of 5 rows; the rest stays white.
  const int octets = largeur * (FImpl->Format == pf24bit ? 3 : 4);
  for (int y = 0; y < hauteur && octets > 0; ++y)
    std::memcpy(image.scanLine(y), std::as_const(FImpl->Image).constScanLine(y), static_cast<size_t>(octets));
  FImpl->Image = std::move(image);
}

TPixelFormat TBitmap::PixelFormat() const { return FImpl->Format; }

void TBitmap::SetPixelFormat(TPixelFormat AFormat) {
  if (AFormat == FImpl->Format) return;
  FImpl->Format = AFormat;
  // An empty bitmap only records the format, which SetSize uses when it makes the first pixels.
  if (Empty()) return;
  QImage image = FImpl->Pixels().convertToFormat(FormatQt(AFormat));
  if (image.isNull()) throw EOutOfResources(RS_MemoireImageInsuffisante);
  FImpl->Image = std::move(image);
}

// The pointer is good only until the image is replaced, as by a new size, format, load or Assign;
// fetch it again after any of these.
uint8_t* TBitmap::ScanLine(int ARow) {
  if (ARow < 0 || ARow >= Height()) throw EInvalidGraphicOperation(RS_LigneBitmapHorsLimites);
  return FImpl->Pixels().scanLine(ARow);
}

const uint8_t* TBitmap::ScanLine(int ARow) const {
  if (ARow < 0 || ARow >= Height()) throw EInvalidGraphicOperation(RS_LigneBitmapHorsLimites);
  // constScanLine avoids the separate copy of shared pixels that scanLine would make for a mere
  // read.
  return std::as_const(FImpl->Pixels()).constScanLine(ARow);
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (Empty()) return clNone;
  // The first three bytes are B, G, R in both formats: 10, 20, 30 reads as red 30, green 20, blue
  // 10.
  const uint8_t* p = ScanLine(Height() - 1);
  return RGB(p[2], p[1], p[0]);
}

void TBitmap::SetTransparentColor(TColor AColor) {
  FTransparentColor = AColor;
  FTransparentMode = tmFixed;
}

void TBitmap::SetTransparentMode(TTransparentMode AMode) {
  FTransparentMode = AMode;
  // Going back to automatic forgets the fixed colour, so a later return to tmFixed does not bring
  // it back.
  if (AMode == tmAuto) FTransparentColor = clNone;
}

void TBitmap::LoadFromStream(TStream& AFlux) {
  const TPixelsBmp pixels = LireBmp(AFlux);
  const TPixelFormat format = pixels.BitsParPixel == 32 ? pf32bit : pf24bit;
  // The new image is filled completely before it replaces the old one, so an exception while
  // reading or allocating leaves the bitmap unchanged.
  QImage image = NouvelleImage(pixels.Largeur, pixels.Hauteur, format);
  const int64_t pas = pixels.OctetsParLigne();
  for (int y = 0; y < pixels.Hauteur && pas > 0; ++y)
    std::memcpy(image.scanLine(y), pixels.Octets.data() + y * pas, static_cast<size_t>(pas));
  FImpl->Pixels() = std::move(image);
  FImpl->Format = format;
}

void TBitmap::SaveToStream(TStream& AFlux) const {
  TPixelsBmp pixels;
  pixels.Largeur = Width();
  pixels.Hauteur = Height();
  pixels.BitsParPixel = FImpl->Format == pf24bit ? 24 : 32;
  // The stored rows follow one another at this step, while the image's rows may be padded, hence a
  // copy for each row.
  const int64_t pas = pixels.OctetsParLigne();
  pixels.Octets.resize(static_cast<size_t>(pas * pixels.Hauteur));
  for (int y = 0; y < pixels.Hauteur && pas > 0; ++y)
    std::memcpy(pixels.Octets.data() + y * pas, ScanLine(y), static_cast<size_t>(pas));
  EcrireBmp(AFlux, pixels);
}

void TBitmap::Assign(const TGraphic& ASource) {
  const auto* source = dynamic_cast<const TBitmap*>(&ASource);
  // This call never returns, so source is not null below.
  if (!source) AffectationImpossible(ASource);
  if (source == this) return;
  // Closes the painters of both bitmaps. The two images then share their bytes until one is
  // written, when Qt gives the writer its own copy. The canvas is not copied: it belongs to its
  // bitmap.
  FImpl->Pixels() = source->FImpl->Pixels();
  FImpl->Format = source->FImpl->Format;
  FTransparentColor = source->FTransparentColor;
  FTransparentMode = source->FTransparentMode;
  FAlphaFormat = source->FAlphaFormat;
  SetTransparent(source->Transparent());
}

TCanvas& TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TCanvasQt>(*this);
  return *FCanvas;
}

std::unique_ptr<TGraphic> TBitmap::Cloner() const {
  auto copie = std::make_unique<TBitmap>();
  copie->Assign(*this);
  return copie;
}

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::SetGraphic(const TGraphic* AGraphic) {
  // Setting the picture already held would only replace it with its own copy.
  if (AGraphic == FGraphic.get()) return;
  // The copy is made before the held picture is released, so a failed copy keeps the old one.
  // Pointers obtained earlier from Graphic are no longer valid afterwards.
  FGraphic = AGraphic ? AGraphic->Cloner() : nullptr;
}

TBitmap& TPicture::Bitmap() {
  if (auto* bitmap = dynamic_cast<TBitmap*>(FGraphic.get())) return *bitmap;
  // The former picture is destroyed here, so even a call meant to read loses a picture of another
  // kind.
  FGraphic = std::make_unique<TBitmap>();
  return static_cast<TBitmap&>(*FGraphic);
}

int TPicture::Width() const { return FGraphic ? FGraphic->Width() : 0; }

int TPicture::Height() const { return FGraphic ? FGraphic->Height() : 0; }

void TPicture::Assign(const TPicture& ASource) {
  if (&ASource == this) return;
  SetGraphic(ASource.Graphic());
}

}  // namespace orv
