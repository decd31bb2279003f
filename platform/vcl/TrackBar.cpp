/*
 * Holds minimum, maximum and position in the object's own fields and rewrites the slider from
 * them. Setters and user drags both end in Definir, which clamps the position, stores the three
 * values, calls Actualiser to update the slider and then reports a move through Changed. The flag
 * Actualisation, shared with the signal handler, separates a drag from the code's own updates.
 */
#include "platform/vcl/TrackBar.h"

#include <QHBoxLayout>
#include <QSlider>

#include <algorithm>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/ThemesQt.h"

namespace orv {

struct TTrackBar::Impl {
  QSlider* Glissiere = nullptr;  // a child of the control's window, which frees it
  bool Actualisation = false;
};

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner), FImpl(std::make_unique<Impl>()) {
  auto* disposition = new QHBoxLayout(FWidget.get());
  disposition->setContentsMargins(0, 0, 0, 0);
  FImpl->Glissiere = new QSlider(Qt::Horizontal, FWidget.get());
  disposition->addWidget(FImpl->Glissiere);
  FImpl->Glissiere->setTickPosition(QSlider::TicksBelow);
  FWidget->setFocusProxy(FImpl->Glissiere);
  QObject::connect(FImpl->Glissiere, &QAbstractSlider::valueChanged, FWidget.get(), [this](int AValeur) {
    if (!FImpl->Actualisation) Definir(AValeur, FMin, FMax);
  });
  SetTabStop(true);
  SetBounds(0, 0, 150, 45);
  Actualiser();
  FontChanged();
}

TTrackBar::~TTrackBar() = default;

void TTrackBar::StyleElementsChanged() { AppliquerElementsStyle(*FImpl->Glissiere, StyleElements(), Font()); }

void TTrackBar::FontChanged() { FImpl->Glissiere->setFont(PoliceQt(Font())); }

// With the range 0..10 and position 5, SetMin(20) raises the maximum to 20 as well, and Definir
// then moves the position to 20 and reports it.
void TTrackBar::SetMin(int AValue) { Definir(FPosition, AValue, std::max(AValue, FMax)); }

void TTrackBar::SetMax(int AValue) { Definir(FPosition, std::min(AValue, FMin), AValue); }

void TTrackBar::SetPosition(int AValue) { Definir(AValue, FMin, FMax); }

void TTrackBar::SetFrequency(int AValue) {
  FFrequency = std::max(1, AValue);
  Actualiser();
}

void TTrackBar::SetOrientation(TTrackBarOrientation AValue) {
  if (AValue == FOrientation) return;
  FOrientation = AValue;
  FImpl->Glissiere->setOrientation(AValue == trHorizontal ? Qt::Horizontal : Qt::Vertical);
  FImpl->Glissiere->setTickPosition(AValue == trHorizontal ? QSlider::TicksBelow : QSlider::TicksRight);
  // The current height is passed as the width and the other way round: 150 by 45 becomes 45 by
  // 150.
  SetBounds(Left(), Top(), Height(), Width());
}

void TTrackBar::Definir(int APosition, int AMin, int AMax) {
  // std::clamp needs AMin <= AMax, which SetMin and SetMax ensure before calling.
  APosition = std::clamp(APosition, AMin, AMax);
  const bool deplace = APosition != FPosition;
  if (!deplace && AMin == FMin && AMax == FMax) return;
  FMin = AMin;
  FMax = AMax;
  FPosition = APosition;
  Actualiser();
  // Last, so that a handler that reads or sets the track bar finds the fields and the slider
  // already in agreement.
  if (deplace) Changed();
}

void TTrackBar::Actualiser() {
  // setRange and setValue emit valueChanged when they move the slider; the flag makes the
  // constructor's handler ignore those signals.
  FImpl->Actualisation = true;
  QSlider& glissiere = *FImpl->Glissiere;
  glissiere.setRange(FMin, FMax);
  glissiere.setValue(FPosition);
  glissiere.setTickInterval(FFrequency);
  glissiere.setPageStep(2);
  FImpl->Actualisation = false;
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(*this);
}

}  // namespace orv
