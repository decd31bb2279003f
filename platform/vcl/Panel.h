// The panel: a container that paints its bevels, its frame and a caption,
// and keeps its aligned children inside them. Its colour is filled by its
// paint, unless its parent's background shows through (ParentBackground,
// the default). GUI thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"

namespace orv {

// How an edge looks: none, sunken, raised, or a flat band of the face colour.
enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
// The frame drawn around the control with its bevels, on the edges of
// BevelEdges: none, the system's edge, a softer one, or a flat line.
enum TBevelKind : uint8_t { bkNone, bkTile, bkSoft, bkFlat };
enum TBevelEdge : uint8_t { beLeft, beTop, beRight, beBottom };

// A set of TBevelEdge.
class TBevelEdges {
public:
  constexpr TBevelEdges() = default;
  constexpr TBevelEdges(std::initializer_list<TBevelEdge> AEdges) {
    for (TBevelEdge e : AEdges) FBits = static_cast<uint8_t>(FBits | (1u << e));
  }
  constexpr bool Contient(TBevelEdge AEdge) const { return (FBits >> AEdge) & 1u; }
  friend constexpr bool operator==(TBevelEdges, TBevelEdges) = default;

private:
  uint8_t FBits = 0;
};

// AWidth rings inside ARect: top and left sides in ATopColor, right and
// bottom in ABottomColor. ARect comes back inside the rings.
void Frame3D(TCanvas& ACanvas, TRect& ARect, TColor ATopColor, TColor ABottomColor, int AWidth);

class TCustomPanel : public TCustomControl {
public:
  explicit TCustomPanel(TComponent* AOwner);

  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool AValue);
  // Where the caption sits, across (centred by default) and down (centred).
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment AValue);
  // The outer bevel (raised by default), then BorderWidth pixels of the
  // panel's colour, then the inner bevel (none); each bevel BevelWidth wide.
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut AValue);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut AValue);
  int BevelWidth() const { return FBevelWidth; }
  // At least 1.
  void SetBevelWidth(int AValue);
  int BorderWidth() const { return FBorderWidth; }
  // At least 0.
  void SetBorderWidth(int AValue);
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind AValue);
  TBevelEdges BevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges AValue);
  // bsSingle: a sunken edge two pixels wide all around, outside the bevels.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  // Recorded only: the toolkit repaints a resized window whole.
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool AValue) { FFullRepaint = AValue; }
  // Recorded only: nothing here replaces a locked panel.
  bool Locked() const { return FLocked; }
  void SetLocked(bool AValue) { FLocked = AValue; }

protected:
  void Paint() override;
  // The aligned children stay inside the frame, the bevels and the border.
  void AdjustClientRect(TRect& ARect) override;

private:
  void Modifie(bool ARealigner);
  // The frame's width on each side: BorderStyle, then BevelKind.
  int Cadre(TBevelEdge AEdge) const;

  String FCaption;
  bool FShowCaption = true;
  TAlignment FAlignment = taCenter;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TBevelKind FBevelKind = bkNone;
  TBevelEdges FBevelEdges{beLeft, beTop, beRight, beBottom};
  TBorderStyle FBorderStyle = bsNone;
  bool FFullRepaint = true;
  bool FLocked = false;
};

class TPanel : public TCustomPanel {
public:
  using TCustomPanel::TCustomPanel;
};

}  // namespace orv
