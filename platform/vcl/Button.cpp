#include "platform/vcl/Button.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "platform/vcl/ControlActionLink.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/ImgListQt.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/ThemesQt.h"

namespace orv {

namespace {

// The room the toolkit's button keeps around its text on each side.
constexpr int kMargeTexteBouton = 6;

// The form that holds the control, nullptr for none.
TCustomForm* FormeParenteBouton(TControl& AControle) {
  TControl* racine = &AControle;
  while (racine->Parent()) racine = racine->Parent();
  return dynamic_cast<TCustomForm*>(racine);
}

}  // namespace

struct TCustomButton::Impl {
  QPushButton* Bouton = nullptr;  // a child of the control's window, which frees it
  QImage ImageImposee;            // null: the image list's picture shows
};

TCustomButton::TCustomButton(TComponent* AOwner) : TButtonControl(AOwner), FImpl(std::make_unique<Impl>()) {
  auto* disposition = new QHBoxLayout(FWidget.get());
  disposition->setContentsMargins(0, 0, 0, 0);
  FImpl->Bouton = new QPushButton(FWidget.get());
  disposition->addWidget(FImpl->Bouton);
  // Enter and Escape reach the form's default and cancel buttons through the
  // keyboard's road, never the toolkit's own default-button rule.
  FImpl->Bouton->setAutoDefault(false);
  FWidget->setFocusProxy(FImpl->Bouton);
  // The toolkit's button hears the mouse itself: an exception of the click
  // goes to the application's handler here, before it could unwind through
  // the toolkit's frames.
  QObject::connect(FImpl->Bouton, &QAbstractButton::clicked, FWidget.get(),
                   [this] { ExecuterGarde([this] { Click(); }); });
  FLienAction = std::make_unique<TControlActionLink>(
      *this, [this](const TCustomAction& AAction) { SetCaption(AAction.Caption()); });
  SetBounds(0, 0, 75, 25);
  FontChanged();
}

TCustomButton::~TCustomButton() = default;

void TCustomButton::SetWordWrap(bool AValue) {
  if (AValue == FWordWrap) return;
  FWordWrap = AValue;
  Actualiser();
}

TBasicAction* TCustomButton::Action() const { return FLienAction->Action(); }

void TCustomButton::SetAction(TBasicAction* AAction) { FLienAction->SetAction(AAction); }

void TCustomButton::SetImages(TCustomImageList* AImages) {
  if (AImages == FImages) return;
  FImages = AImages;
  ActualiserImage();
}

void TCustomButton::SetImageIndex(int AValue) {
  if (AValue == FImageIndex) return;
  FImageIndex = AValue;
  ActualiserImage();
}

void TCustomButton::SetImageImposee(const TGraphic* AImage) {
  FImpl->ImageImposee = QImage();
  if (AImage && !AImage->Empty()) {
    QImage image(AImage->Width(), AImage->Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    TPeintreQt peintreQt{peintre};
    AImage->Draw(peintreQt, TRect{0, 0, AImage->Width(), AImage->Height()});
    peintre.end();
    FImpl->ImageImposee = std::move(image);
  }
  ActualiserImage();
}

void TCustomButton::ActualiserImage() {
  QImage image = FImpl->ImageImposee;
  if (image.isNull() && FImages && FImageIndex >= 0) image = AccesImagesListe::Image(*FImages, FImageIndex, true);
  if (image.isNull()) {
    FImpl->Bouton->setIcon(QIcon());
  } else {
    // The toolkit greys the picture itself while the button is disabled.
    FImpl->Bouton->setIcon(QIcon(QPixmap::fromImage(image)));
    FImpl->Bouton->setIconSize(image.size());
  }
  FImpl->Bouton->update();
}

void TCustomButton::Click() {
  if (TCustomForm* forme = FormeParenteBouton(*this)) forme->SetModalResult(FModalResult);
  if (OnClick)
    TButtonControl::Click();
  else
    FLienAction->Execute();
}

void TCustomButton::TexteModifie() { Actualiser(); }

void TCustomButton::FontChanged() {
  FImpl->Bouton->setFont(PoliceQt(Font()));
  Actualiser();
}

void TCustomButton::Resize() {
  if (FWordWrap) Actualiser();
  TButtonControl::Resize();
}

void TCustomButton::StyleElementsChanged() { AppliquerElementsStyle(*FImpl->Bouton, StyleElements(), Font()); }

void TCustomButton::Actualiser() {
  String texte = Caption();
  if (FWordWrap) {
    // The marks of the access key stay in the text the toolkit shows: the
    // lines are cut on the caption as written.
    const TMiseEnPageTexte lignes =
        MiseEnPageTexte(texte, Width() - 2 * kMargeTexteBouton, DT_WORDBREAK | DT_NOPREFIX, Font());
    texte.clear();
    for (const TLigneTexte& ligne : lignes.Lignes) {
      if (!texte.empty()) texte += u'\n';
      texte += ligne.Texte;
    }
  }
  FImpl->Bouton->setText(QString::fromStdU16String(texte));
  // The toolkit would take Alt+letter for itself: the form's accelerator
  // road clicks the button instead (TraiterAccelerateur).
  FImpl->Bouton->setShortcut(QKeySequence());
  FImpl->Bouton->update();
}

}  // namespace orv
