// The page control: tabs drawn above a set of pages (tab sheets), one page
// shown at a time. Clicking a tab asks OnChanging whether the page may
// change, then shows its page and raises OnChange. The console's users
// screen, its security parameters and its statistics sort their panels
// into pages with it; its skinned page control only sets the tab height.
// GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"

namespace orv {

class TPageControl;

// A page of a page control: a container whose tab shows its caption. Put in
// a page control by SetPageControl (or SetParent); aligned to the page area.
class TTabSheet : public TWinControl {
public:
  explicit TTabSheet(TComponent* AOwner);
  // Leaves its page control while still a page, so that it forgets it.
  ~TTabSheet() override;

  TPageControl* PageControl() const;
  void SetPageControl(TPageControl* APageControl);
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  // A page without its tab (true by default) can still be shown by code.
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool AValue);
  // Its place among the pages; -1 outside a page control.
  int PageIndex() const;
  // Its place among the tabs shown; -1 when its tab is hidden or it has no
  // page control.
  int TabIndex() const;

private:
  String FCaption;
  bool FTabVisible = true;
};

using TTabChangingEvent = std::function<void(TComponent& ASender, bool& AAllowChange)>;

class TPageControl : public TWinControl {
public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  // The tabs' height in pixels; 0: the height the style gives them.
  int TabHeight() const { return FTabHeight; }
  void SetTabHeight(int AValue);
  // The page shown, nullptr without pages. Set by code, it raises no event;
  // a page of another control is ignored.
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* APage);
  int PageCount() const { return static_cast<int>(FPages.size()); }
  // Raises EListError out of range.
  TTabSheet* Pages(int AIndex) const;
  // The active page's place among the tabs shown (-1: none); setting it
  // shows that tab's page, without event.
  int TabIndex() const;
  void SetTabIndex(int AValue);

  // Before the user moves to another tab: a false answer keeps the page.
  TTabChangingEvent OnChanging;
  // After the user moved to another tab.
  TNotifyEvent OnChange;

protected:
  // Raises OnChanging; true when the change may go on.
  virtual bool CanChange();
  // Raises OnChange.
  virtual void Change();
  // The pages' area: below the tabs, inside the frame.
  void AdjustClientRect(TRect& ARect) override;
  void ControlChange(TControl& AControl, bool AInserting) override;
  void Resize() override;
  void FontChanged() override;
  // The frame around the pages' area.
  void PeindreFenetre() override;

private:
  friend class TTabSheet;
  struct Impl;
  // The tabs again from the pages (captions, hidden tabs, the current one).
  void ActualiserOnglets();
  void OngletChoisi(int AOnglet);
  int HauteurOnglets() const;
  // The page after APage (or before) whose tab is shown, going round; nullptr when none.
  TTabSheet* PageVoisine(TTabSheet* APage) const;

  int FTabHeight = 0;
  TTabSheet* FActivePage = nullptr;
  std::vector<TTabSheet*> FPages;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace orv
