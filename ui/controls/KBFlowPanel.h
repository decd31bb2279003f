// The console's flow panel: the platform's flow panel skinned as the console's panels are (theme
// font, no bevel, border nor caption, the parent's colour). GUI thread only.
#pragma once

#include "platform/vcl/FlowPanel.h"
#include "ui/controls/PanneauSkinne.h"

namespace orv {

class TKBCustomFlowPanel : public TPanneauSkinne<TCustomFlowPanel> {
public:
  using TPanneauSkinne<TCustomFlowPanel>::TPanneauSkinne;
};

class TKBFlowPanel : public TKBCustomFlowPanel {
public:
  using TKBCustomFlowPanel::TKBCustomFlowPanel;
};

}  // namespace orv
