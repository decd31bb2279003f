// The console's splitter and separator line. The splitter is 8 pixels thick, drawn as a two-line
// grip that darkens while the mouse is over it, and resizes its neighbour live. The separator line
// is a 2-pixel line, horizontal or vertical, whose thickness stays 2 when the window is rescaled.
// GUI thread only.
#pragma once

#include "platform/vcl/Bevel.h"
#include "platform/vcl/Splitter.h"

namespace orv {

class TKBSplitter : public TSplitter {
public:
  // rsUpdate: the neighbour follows the mouse.
  explicit TKBSplitter(TComponent* AOwner);

protected:
  // After the alignment's cursor: 8 high on top or bottom, else 8 wide.
  void RequestAlign() override;
  // The grip: a line in the border colour (dark grey under the mouse) and a white one beside it.
  void Paint() override;
  void MouseEnter() override;
  void MouseLeave() override;

private:
  void AjusterEpaisseur();
};

class TKBLineSep : public TBevel {
public:
  explicit TKBLineSep(TComponent* AOwner);

  bool Vertical() const { return FVertical; }
  // A left line 2 wide, or a top line 2 high.
  void SetVertical(bool AValue);

  void ChangeScale(int AM, int AD) override;

private:
  bool FVertical = false;
};

}  // namespace orv
