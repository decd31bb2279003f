// The structure spy's selection overlay: a translucent borderless window over
// the current control, which takes no input, showing where the control is
// and, as chosen, its direct children with their tab orders, its margins and
// padding, its client area, or every control of its class in its form or in
// the whole tree; red triangles mark the sides where the control goes beyond
// its parent. Created with the spy's window, freed with it. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "debug/espion/ParametresF11.h"
#include "platform/vcl/Forms.h"

namespace orv {

class TArbreControlesEspion;
class TBitmap;
class TControl;

class TWCtrlFrameRect : public TCustomForm {
public:
  using TDrawingType = orv::TDrawingType;

  // Borderless, 150/255 opaque, disabled, transparent to the mouse, owned by
  // nobody; AArbre (borrowed) gives the nodes of the find types.
  explicit TWCtrlFrameRect(const TArbreControlesEspion* AArbre);
  ~TWCtrlFrameRect() override;

  // Computes the bounds and picture for AControle and repaints.
  void DessinerCadre(TControl& AControle, TDrawingType AType);
  // What it shows (tests look at it).
  TBitmap& Image() { return *FBitmap; }

protected:
  void Paint() override;

private:
  // The find types: the controls of AControle's class under its container
  // node; false when nothing is to be drawn.
  bool Rechercher(const TControl& AControle, TDrawingType AType, TRect& ACadre, std::vector<TRect>& ATrouves) const;
  void DessinerControle(const TControl& AControle, TDrawingType AType, const TRect& AR, const TRect& ACadre);

  const TArbreControlesEspion* FArbre;
  std::unique_ptr<TBitmap> FBitmap;
};

// The caption of each overlay choice, in the order of TDrawingType.
String LibelleDessin(TDrawingType AType);

}  // namespace orv
