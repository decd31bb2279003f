// The main window's menu tool bar, drawn in a colour set: each button on the bar's colour, the
// selected one (its menu open or pressed) and the one under the mouse on the set's dark colour.
// GUI thread only.
#pragma once

#include "foundation/properties/JeuxCouleurs.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/ToolBar.h"

namespace orv {

class TKBToolBar : public TToolBar {
public:
  explicit TKBToolBar(TComponent* AOwner);

  // The bar's colour (the main window also keeps it in CouleurFondBoutons).
  void SetCouleur(TColor AValue) { SetColor(AValue); }

  TJeuxCouleurs JeuCouleursBarre;
  TColor CouleurFondBoutons;
  TColor CouleurTexteBoutons = 0;

protected:
  bool IsCustomDrawn() override { return true; }
  bool CustomDraw(const TRect& ARect, TCustomDrawStage AStage) override;
  bool CustomDrawButton(TToolButton& AButton, TCustomDrawState AState, TTBCustomDrawFlags& AFlags) override;
};

}  // namespace orv
