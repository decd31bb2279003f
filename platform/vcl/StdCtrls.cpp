/*
 * Wraps the toolkit's scroll bar in a control that keeps its own position and range, and gives
 * buttons and labels their captions and accelerator keys. A user's step or thumb move reaches
 * Action, which lets OnScroll adjust the position before it is stored and pushed back to the bar.
 * Changes made in code go through SetParams and Actualiser instead. An event filter tracks the
 * left button so that a held arrow or page area reports one end of scroll, on release.
 */
#include "platform/vcl/StdCtrls.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/ThemesQt.h"

namespace orv {

struct TScrollBar::Impl {
  QScrollBar* Barre = nullptr;  // a child of the control's window, which frees it
  bool Actualisation = false;
  // While the left button is held on the bar, the steps of an arrow or of
  // the page area repeat: their end comes with the button's release.
  bool BoutonEnfonce = false;
  bool FinEnAttente = false;
};

namespace {

// Tells the bar the left button's press and release before the toolkit's
// bar handles them (its press makes the first step).
class FiltreBoutonBarreDefilement : public QObject {
public:
  FiltreBoutonBarreDefilement(std::function<void(bool)> AEtat, QObject* AParent)
      : QObject(AParent), FEtat(std::move(AEtat)) {}

protected:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    const QEvent::Type type = AEvenement->type();
    // The type is tested first because only mouse events may be cast to QMouseEvent. The event is
    // then passed on, so the bar still handles it.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(AEvenement)->button() == Qt::LeftButton)
      FEtat(type == QEvent::MouseButtonPress);
    return QObject::eventFilter(AObjet, AEvenement);
  }

private:
  std::function<void(bool)> FEtat;
};

}  // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner), FImpl(std::make_unique<Impl>()) {
  auto* disposition = new QHBoxLayout(FWidget.get());
  disposition->setContentsMargins(0, 0, 0, 0);
  FImpl->Barre = new QScrollBar(Qt::Horizontal, FWidget.get());
  disposition->addWidget(FImpl->Barre);
  FImpl->Barre->setTracking(true);
  QObject::connect(FImpl->Barre, &QAbstractSlider::actionTriggered, FWidget.get(),
                   [this](int AAction) { Action(AAction); });
  QObject::connect(FImpl->Barre, &QAbstractSlider::sliderReleased, FWidget.get(), [this] { Relache(); });
  // The filter belongs to the bar and goes with it. On release it sends scEndScroll only if Action
  // left one pending; a thumb drag leaves none, and Relache ends it.
  FImpl->Barre->installEventFilter(new FiltreBoutonBarreDefilement(
      [this](bool AEnfonce) {
        FImpl->BoutonEnfonce = AEnfonce;
        if (AEnfonce || !FImpl->FinEnAttente) return;
        FImpl->FinEnAttente = false;
        int fin = FPosition;
        Scroll(scEndScroll, fin);
      },
      FImpl->Barre));
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  Actualiser();
  FontChanged();
}

TScrollBar::~TScrollBar() = default;

void TScrollBar::StyleElementsChanged() { AppliquerElementsStyle(*FImpl->Barre, StyleElements(), Font()); }

void TScrollBar::FontChanged() { FImpl->Barre->setFont(PoliceQt(Font())); }

void TScrollBar::SetKind(TScrollBarKind AKind) {
  if (AKind == FKind) return;
  FKind = AKind;
  FImpl->Barre->setOrientation(AKind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
  // Swaps the two sizes around the same corner: 121 by 17 becomes 17 by 121.
  SetBounds(Left(), Top(), Height(), Width());
}

void TScrollBar::SetPageSize(int AValue) {
  if (AValue == FPageSize) return;
  // The page may at most cover the whole range: 0 to 99 accepts up to 100.
  if (AValue < 0 || AValue > FMax - FMin + 1) throw EInvalidOperation(RS_BarreDefilementHorsLimites);
  FPageSize = AValue;
  Actualiser();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  // Checked before the clamp, which needs ordered bounds. A position outside them is no error: 150
  // in 0 to 100 becomes 100.
  if (AMax < AMin) throw EInvalidOperation(RS_BarreDefilementHorsLimites);
  APosition = std::clamp(APosition, AMin, AMax);
  if (APosition == FPosition && AMin == FMin && AMax == FMax) return;
  FPosition = APosition;
  FMin = AMin;
  FMax = AMax;
  Actualiser();
  // Runs after the bar is up to date, and also when only the range changed.
  Change();
}

// Loads the fields into the toolkit's bar, with the flag set so that Action ignores signals raised
// meanwhile. For 0 to 99 and a page of 10 the bar's range ends at 90, where the page shows 90 to
// 99. SetParams may shrink the range below the page size, hence the max with FMin.
void TScrollBar::Actualiser() {
  FImpl->Actualisation = true;
  QScrollBar& barre = *FImpl->Barre;
  // The toolkit's range ends where the page starts: the last page shows Max.
  const int maxQt = FPageSize > 0 ? std::max(FMin, FMax - FPageSize + 1) : FMax;
  barre.setRange(FMin, maxQt);
  barre.setPageStep(std::max(1, FPageSize));
  barre.setSingleStep(std::max(1, FSmallChange));
  barre.setValue(FPosition);
  FImpl->Actualisation = false;
}

void TScrollBar::Action(int AActionQt) {
  if (FImpl->Actualisation) return;
  TScrollCode code;
  int position = FPosition;
  switch (AActionQt) {
    case QAbstractSlider::SliderSingleStepAdd: code = scLineDown, position += FSmallChange; break;
    case QAbstractSlider::SliderSingleStepSub: code = scLineUp, position -= FSmallChange; break;
    case QAbstractSlider::SliderPageStepAdd: code = scPageDown, position += FLargeChange; break;
    case QAbstractSlider::SliderPageStepSub: code = scPageUp, position -= FLargeChange; break;
    case QAbstractSlider::SliderToMinimum: code = scTop, position = FMin; break;
    case QAbstractSlider::SliderToMaximum: code = scBottom, position = FMax; break;
    case QAbstractSlider::SliderMove: code = scTrack, position = FImpl->Barre->sliderPosition(); break;
    default: return;
  }
  // The handler gets the position by reference and may change it; what it leaves there is what
  // gets stored.
  Scroll(code, position);
  SetPosition(position);
  // The toolkit applies its own step after this signal: the position set wins.
  FImpl->Barre->setSliderPosition(FPosition);
  if (code == scTrack) return;
  // With the button held, the end waits for the filter to see the release. From the keyboard no
  // button is down, so the end follows the step directly.
  if (FImpl->BoutonEnfonce && code != scTop && code != scBottom) {
    FImpl->FinEnAttente = true;
    return;
  }
  int fin = FPosition;
  Scroll(scEndScroll, fin);
}

// Ends a thumb drag whose moves arrived as scTrack: scPosition comes first and its handler may
// still change the position, then scEndScroll reports the stored one.
void TScrollBar::Relache() {
  int position = FImpl->Barre->sliderPosition();
  Scroll(scPosition, position);
  SetPosition(position);
  int fin = FPosition;
  Scroll(scEndScroll, fin);
}

void TScrollBar::Change() {
  if (OnChange) OnChange(*this);
}

void TScrollBar::Scroll(TScrollCode AScrollCode, int& AScrollPos) {
  if (OnScroll) OnScroll(*this, AScrollCode, AScrollPos);
}

// --- TButtonControl, TCustomLabel ---

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

void TButtonControl::SetCaption(StringView AValue) {
  if (AValue == FCaption) return;
  FCaption = String(AValue);
  TexteModifie();
}

// With the caption "&Fermer", F clicks the button, but only if it can take the focus; otherwise
// the answer is false.
bool TButtonControl::TraiterAccelerateur(Word AKey) {
  if (!IsAccel(AKey, FCaption) || !CanFocus()) return false;
  Click();
  return true;
}

void TCustomLabel::SetCaption(StringView AValue) {
  if (AValue == FCaption) return;
  FCaption = String(AValue);
  TexteModifie();
}

void TCustomLabel::SetShowAccelChar(bool AValue) {
  if (AValue == FShowAccelChar) return;
  FShowAccelChar = AValue;
  TexteModifie();
}

void TCustomLabel::SetFocusControl(TWinControl* AControl) {
  FFocusControl = AControl;
  // The weak token goes with the raw pointer so that the control's life can be checked without
  // owning it; a null control clears both.
  FVieFocusControl = AControl ? AControl->JetonVie() : std::weak_ptr<const bool>();
}

// A label that shows its ampersands as text has no accelerator. Once the key matches, the answer
// is true even if the target cannot take the focus.
bool TCustomLabel::TraiterAccelerateur(Word AKey) {
  TWinControl* cible = FocusControl();
  if (!cible || !FShowAccelChar || !IsAccel(AKey, FCaption)) return false;
  if (cible->CanFocus()) cible->SetFocus();
  return true;
}

}  // namespace orv
