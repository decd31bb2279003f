// The platform's scroll bar as a control: a range, a position and a page,
// changed together by SetParams, with OnChange after each change and OnScroll
// for each move the user makes (its scroll code and the position it leads to,
// which the handler may change). The charts scroll their abscissae with it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/vcl/Controls.h"

namespace orv {

inline constexpr char16_t RS_BarreDefilementHorsLimites[] = u"Propriété de barre de défilement hors limites";

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
// What the user did: one line, one page, drag (scTrack while moving,
// scPosition when released), to the top or the bottom, and scEndScroll once
// the move is over.
enum TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

using TScrollEvent = std::function<void(TComponent& ASender, TScrollCode AScrollCode, int& AScrollPos)>;

class TScrollBar : public TWinControl {
public:
  explicit TScrollBar(TComponent* AOwner);
  ~TScrollBar() override;

  TScrollBarKind Kind() const { return FKind; }
  // Swaps width and height when the kind changes.
  void SetKind(TScrollBarKind AKind);
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  int PageSize() const { return FPageSize; }
  void SetMin(int AValue) { SetParams(FPosition, AValue, FMax); }
  void SetMax(int AValue) { SetParams(FPosition, FMin, AValue); }
  void SetPosition(int AValue) { SetParams(AValue, FMin, FMax); }
  // Raises EInvalidOperation for a page larger than the range.
  void SetPageSize(int AValue);
  int SmallChange() const { return FSmallChange; }
  void SetSmallChange(int AValue) { FSmallChange = AValue; }
  int LargeChange() const { return FLargeChange; }
  void SetLargeChange(int AValue) { FLargeChange = AValue; }
  // Sets the three at once, the position brought into the range; raises
  // OnChange once when anything changed. Raises EInvalidOperation when AMax
  // is less than AMin.
  void SetParams(int APosition, int AMin, int AMax);

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

protected:
  virtual void Change();
  virtual void Scroll(TScrollCode AScrollCode, int& AScrollPos);
  void StyleElementsChanged() override;

private:
  struct Impl;
  void Actualiser();
  void Action(int AActionQt);
  void Relache();

  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FPageSize = 0;
  int FSmallChange = 1;
  int FLargeChange = 1;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace orv
