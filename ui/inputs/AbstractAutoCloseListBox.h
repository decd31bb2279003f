// The drop-down list as the list grid sees it: the grid opens it under a
// cell for its in-cell choosers, reads the entry chosen when it closes and
// draws the entries itself when it likes. The grid lives above this layer and
// knows only this abstract class; TAutoCloseListBoxAbstractLinker
// (KBListBox.h) is its one implementation. GUI thread only.
#pragma once

#include <functional>

#include "platform/rtl/Types.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/OwnerDrawState.h"

namespace orv {

class TCanvas;
class TFont;

class TAbstractAutoCloseListBox {
public:
  // An entry to draw: the list, the entry, its rectangle on the list's
  // canvas and its state.
  using TDrawItemEvent =
      std::function<void(TComponent& ASender, int AIndex, const TRect& ARect, TOwnerDrawState AState)>;

  TAbstractAutoCloseListBox() = default;
  virtual ~TAbstractAutoCloseListBox() = default;
  TAbstractAutoCloseListBox(const TAbstractAutoCloseListBox&) = delete;
  TAbstractAutoCloseListBox& operator=(const TAbstractAutoCloseListBox&) = delete;

  // Raised when the user picked an entry (the grid then reads ItemIndex).
  virtual TNotifyEvent GetOnCloseAccept() const = 0;
  virtual void SetOnCloseAccept(TNotifyEvent AValue) = 0;
  // Raised each time the list closes, picked or not.
  virtual TNotifyEvent GetOnHide() const = 0;
  virtual void SetOnHide(TNotifyEvent AValue) = 0;
  virtual TDrawItemEvent GetOnDrawItem() const = 0;
  virtual void SetOnDrawItem(TDrawItemEvent AValue) = 0;
  virtual int GetItemIndex() const = 0;
  virtual void SetItemIndex(int AValue) = 0;
  virtual TFont& GetFont() = 0;
  virtual TCanvas& GetCanvas() = 0;
  // The rows the open list shows at most.
  virtual void SetDropDownCount(int AValue) = 0;
  virtual void SetBoundsRect(const TRect& AValue) = 0;
  // The cell or button that opened the list, in the grid's client
  // coordinates: a click there while the list is open is the grid's.
  virtual void SetComboRect(const TRect& AValue) = 0;
  virtual bool DroppedDown() const = 0;
  virtual void Hide() = 0;
  // Opens the list at APos (the grid's client coordinates) with AItems,
  // at least ARefWidth wide, under (or above) a cell ARefHeight high, on
  // entry AItemIndex.
  virtual void DropDown(TPoint APos, const TStrings& AItems, int ARefWidth, int ARefHeight, int AItemIndex) = 0;
};

}  // namespace orv
