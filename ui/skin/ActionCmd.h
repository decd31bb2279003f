// The interface by which a command object drives the control that triggers
// it, as a toolbar button would be driven: enabled and shown with the
// command, its click and hint, a pressed look while the command's menu is
// open, and where that menu opens. The drawn controls and the flat image
// button implement it. GUI thread only.
#pragma once

#include <functional>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

class IActionCmd;
// An event of a command's control: the control itself is the sender.
using TNotifyEventCmd = std::function<void(IActionCmd& ASender)>;

class IActionCmd : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0B0893A5-B718-4E91-983F-B18492B4D209}");
  virtual void SetEnabled(bool AValue) = 0;
  virtual void SetVisible(bool AValue) = 0;
  virtual void SetOnClick(TNotifyEventCmd AEvent) = 0;
  virtual void SetHint(StringView AHint) = 0;
  virtual void SetShowHint(bool AValue) = 0;
  // Called before the control is destroyed.
  virtual void SetSurDestruction(TNotifyEventCmd AEvent) = 0;
  // Drawn pressed while the command runs (its menu is open), until TerminerExecution.
  virtual void DebuterExecution() = 0;
  virtual void TerminerExecution() = 0;
  // The control in screen coordinates.
  virtual TRect GetRectEcran() = 0;
  // The screen point under the control's bottom-left corner, where a menu opens.
  virtual TPoint GetPointSousBouton() = 0;

protected:
  ~IActionCmd() = default;
};

}  // namespace orv
