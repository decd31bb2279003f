// The track bar, over the toolkit's slider: a position the user drags
// between Min and Max, with a tick every Frequency positions. OnChange
// follows every change of the position, by the user or by code. The skinned
// track bar of the console only prepares it. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/vcl/Controls.h"

namespace orv {

enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };

class TTrackBar : public TWinControl {
public:
  explicit TTrackBar(TComponent* AOwner);
  ~TTrackBar() override;

  // Setting Min above Max (or Max below Min) moves the other to it; the
  // position stays within the range.
  int Min() const { return FMin; }
  void SetMin(int AValue);
  int Max() const { return FMax; }
  void SetMax(int AValue);
  int Position() const { return FPosition; }
  // Brought within Min..Max.
  void SetPosition(int AValue);
  // Positions between two ticks; 1 by default, at least 1.
  int Frequency() const { return FFrequency; }
  void SetFrequency(int AValue);
  // Swaps width and height when it changes.
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation AValue);

  TNotifyEvent OnChange;

protected:
  virtual void Changed();
  void StyleElementsChanged() override;
  void FontChanged() override;

private:
  struct Impl;
  void Actualiser();
  void Definir(int APosition, int AMin, int AMax);

  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
  int FFrequency = 1;
  TTrackBarOrientation FOrientation = trHorizontal;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace orv
