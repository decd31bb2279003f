/*
 * Keeps each image twice, in colour and in grey, the grey one made when the image is added so that
 * drawing a disabled item computes nothing. Bitmaps come in as strips: a test per pixel decides
 * what is transparent while the strip is cut to the list's size. Toolkit images come in singly and
 * are scaled instead. Both ways end in Impl::Ajouter, and OnChange is raised only once the list is
 * in its new state.
 */
#include "platform/vcl/ImgList.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/ImgListQt.h"

namespace orv {

namespace {

// One image of the list as a canvas draws it: its pixels with their opacity.
class TImageDeListe final : public TGraphic {
public:
  explicit TImageDeListe(QImage AImage) : FImage(std::move(AImage)) {}

  int Width() const override { return FImage.width(); }
  // The size is that of the pixels held, so requests to change it are ignored.
  void SetWidth(int) override {}
  int Height() const override { return FImage.height(); }
  void SetHeight(int) override {}
  bool Empty() const override { return FImage.isNull(); }
  void Draw(TPeintreQt& APeintre, const TRect& ARect) const override {
    APeintre.Peintre.drawImage(QRect(ARect.Left, ARect.Top, ARect.Width(), ARect.Height()), FImage);
  }
  void LoadFromStream(TStream&) override { throw EInvalidOperation(u"Image de liste non lisible"); }
  void SaveToStream(TStream&) const override { throw EInvalidOperation(u"Image de liste non enregistrable"); }
  void Assign(const TGraphic& ASource) override {
    const auto* image = dynamic_cast<const TImageDeListe*>(&ASource);
    // This call must not return: image is null here and is dereferenced next.
    if (!image) AffectationImpossible(ASource);
    FImage = image->FImage;
  }
  std::unique_ptr<TGraphic> Cloner() const override { return std::make_unique<TImageDeListe>(FImage); }
  StringView NomClasse() const override { return u"TImageDeListe"; }

private:
  QImage FImage;
};

// The grey of a disabled command: the pixel's lightness, brought halfway to
// white, its opacity kept.
QImage Grisee(const QImage& AImage) {
  // This format has one QRgb per pixel and colours not multiplied by the opacity, so the grey can
  // be computed without regard to it. Writing through scanLine detaches the copy, leaving AImage
  // untouched.
  QImage grise = AImage.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grise.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(grise.scanLine(y));
    for (int x = 0; x < grise.width(); ++x) {
      const QRgb p = ligne[x];
      // The weights add up to 100. Pure red gives a clarte of 76 and a grey of 165; black gives
      // 127, so nothing comes out darker than that.
      const int clarte = (qRed(p) * 30 + qGreen(p) * 59 + qBlue(p) * 11) / 100;
      const int g = (clarte + 255) / 2;
      ligne[x] = qRgba(g, g, g, qAlpha(p));
    }
  }
  return grise;
}

}  // namespace

struct TCustomImageList::Impl {
  struct Image {
    QImage Normale;
    QImage Grisee;
  };
  std::vector<Image> Images;

  void Ajouter(QImage AImage) {
    // Made before the move below, which takes the pixels out of AImage.
    QImage grise = Grisee(AImage);
    Images.push_back(Image{std::move(AImage), std::move(grise)});
  }
};

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, as the unique_ptr needs to destroy it.
TCustomImageList::~TCustomImageList() = default;

int TCustomImageList::Count() const { return static_cast<int>(FImpl->Images.size()); }

void TCustomImageList::SetWidth(int AWidth) {
  // At least 1, because Decouper divides by the width.
  AWidth = std::max(AWidth, 1);
  if (AWidth == FWidth) return;
  FWidth = AWidth;
  // The images have the old size and are dropped, not scaled; indexes handed out earlier no longer
  // hold.
  FImpl->Images.clear();
  Change();
}

void TCustomImageList::SetHeight(int AHeight) {
  AHeight = std::max(AHeight, 1);
  if (AHeight == FHeight) return;
  FHeight = AHeight;
  FImpl->Images.clear();
  Change();
}

namespace {

// The pixels of ASource cut into images of AW x AH; ATransparent tells,
// from the source's coordinates, which pixels are left out.
template <class Transparent>
std::vector<QImage> Decouper(const QImage& ASource, int AW, int AH, Transparent ATransparent) {
  std::vector<QImage> images;
  // A remainder on the right is dropped: 40 pixels at AW = 16 give two images and leave out the
  // last 8 columns. A width of 10 still gives one image, whose columns 10 to 15 stay transparent.
  const int nombre = std::max(1, ASource.width() / AW);
  for (int n = 0; n < nombre; ++n) {
    QImage image(AW, AH, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the loops write only the opaque ones, so the rest
    // must be cleared first. Rows missing from a low source stay transparent; those below AH are
    // cut off.
    image.fill(Qt::transparent);
    for (int y = 0; y < std::min(AH, ASource.height()); ++y) {
      auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < AW && n * AW + x < ASource.width(); ++x) {
        const int sx = n * AW + x;
        if (!ATransparent(sx, y)) ligne[x] = ASource.pixel(sx, y) | 0xFF000000u;
      }
    }
    images.push_back(std::move(image));
  }
  return images;
}

}  // namespace

int TCustomImageList::Add(const TBitmap& AImage, const TBitmap* AMask) {
  // The count before adding is the index the first new image will get.
  const int premier = Count();
  // Nothing was added, so OnChange is not raised.
  if (AImage.Empty()) return -1;
  const QImage source = ImageQt(AImage).convertToFormat(QImage::Format_RGB32);
  QImage masque;
  if (AMask && !AMask->Empty()) masque = ImageQt(*AMask).convertToFormat(QImage::Format_RGB32);
  // Without a mask, a transparent bitmap keeps out its transparent colour, as it does when drawn.
  const bool cle = masque.isNull() && AImage.Transparent();
  const QRgb couleurCle = cle ? CouleurQt(AImage.TransparentColor()).rgb() : 0;
  // A mask takes precedence over the transparent colour. Pixels beyond the edge of a smaller mask
  // are kept, and the comparisons ignore the top byte, which holds no colour.
  auto transparent = [&masque, &source, cle, couleurCle](int AX, int AY) {
    if (cle) return (source.pixel(AX, AY) & 0xFFFFFF) == (couleurCle & 0xFFFFFF);
    return !masque.isNull() && AX < masque.width() && AY < masque.height() && (masque.pixel(AX, AY) & 0xFFFFFF) != 0;
  };
  for (QImage& image : Decouper(source, FWidth, FHeight, transparent)) FImpl->Ajouter(std::move(image));
  Change();
  return premier;
}

int TCustomImageList::AddMasked(const TBitmap& AImage, TColor AMaskColor) {
  const int premier = Count();
  if (AImage.Empty()) return -1;
  const QImage source = ImageQt(AImage).convertToFormat(QImage::Format_RGB32);
  // Read once from the whole strip, so all the images cut from it share one transparent colour.
  const QRgb cle = AMaskColor == clDefault ? source.pixel(0, source.height() - 1) : CouleurQt(AMaskColor).rgb();
  auto transparent = [&source, cle](int AX, int AY) { return (source.pixel(AX, AY) & 0xFFFFFF) == (cle & 0xFFFFFF); };
  for (QImage& image : Decouper(source, FWidth, FHeight, transparent)) FImpl->Ajouter(std::move(image));
  Change();
  return premier;
}

void TCustomImageList::Draw(TCanvas& ACanvas, int AX, int AY, int AIndex, bool AEnabled) const {
  if (AIndex < 0 || AIndex >= Count()) return;
  const Impl::Image& image = FImpl->Images[static_cast<size_t>(AIndex)];
  // The pixels are shared, not copied.
  const TImageDeListe graphique(AEnabled ? image.Normale : image.Grisee);
  ACanvas.Draw(AX, AY, graphique);
}

void TCustomImageList::Assign(const TCustomImageList& ASource) {
  // Nothing would change, so OnChange is not raised either.
  if (&ASource == this) return;
  FWidth = ASource.FWidth;
  FHeight = ASource.FHeight;
  // QImage shares its pixels until one side writes, so this copies references rather than pixels.
  FImpl->Images = ASource.FImpl->Images;
  Change();
}

void TCustomImageList::Clear() {
  // Clearing an empty list raises no OnChange.
  if (FImpl->Images.empty()) return;
  FImpl->Images.clear();
  Change();
}

QImage AccesImagesListe::Image(const TCustomImageList& AListe, int AIndex, bool AEnabled) {
  if (AIndex < 0 || AIndex >= AListe.Count()) return {};
  const auto& image = AListe.FImpl->Images[static_cast<size_t>(AIndex)];
  // The caller gets a QImage sharing the list's pixels; writing to it detaches it and leaves the
  // list as it was.
  return AEnabled ? image.Normale : image.Grisee;
}

int AccesImagesListe::Ajouter(TCustomImageList& AListe, const QImage& AImage) {
  QImage image = AImage.convertToFormat(QImage::Format_ARGB32);
  // The proportions give way to the list's single size: a 32 x 16 image in a 16 x 16 list is
  // squeezed to half its width.
  if (image.width() != AListe.Width() || image.height() != AListe.Height())
    image = image.scaled(AListe.Width(), AListe.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  AListe.FImpl->Ajouter(std::move(image));
  AListe.Change();
  return AListe.Count() - 1;
}

void TCustomImageList::Change() {
  if (OnChange) OnChange(*this);
}

}  // namespace orv
