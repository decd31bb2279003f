// The skinned versions of five standard controls, prepared as every skinned
// control is (no parent background, no double buffering, what the platform
// style may paint: S0 nothing, S2 client and border):
// - TKBButton, every push button of the console: the theme font, a size that
//   follows its caption with minimum sizes, groups of buttons kept packed
//   against each other (the dialogs' button rows), optionally disabled
//   while its action runs, and the elevation shield on the buttons whose
//   action needs the system administrator's rights;
// - TKBScrollBar (the charts and the list panel): begin and end of a scroll
//   (with a 250 ms fallback after the last step), a veto before a change,
//   and setters that raise no event;
// - TKBPanelEdit: a panel drawn as a read-only one-line edit of the standard
//   input height, over whose text line in-place inputs open;
// - TKBListView and TKBTrackBar: the preparation and the theme font.
// GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Types.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TrackBar.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

class TTimer;

// What the platform style may paint of a skinned control: nothing, or the
// client area and the border.
inline constexpr TStyleElements kElementsStyleS0{};
inline constexpr TStyleElements kElementsStyleS2{seClient, seBorder};

class TKBButton : public TCustomButton {
public:
  // 69 x 22 in the standard font, right-aligned, in no group, auto-sized.
  explicit TKBButton(TComponent* AOwner);

  // The button's own auto size (the platform's stays off): from the caption,
  // at least 69 x 22 at 96 DPI.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  // Which edge stays when the size changes (taRightJustify: the right one)
  // and which way the group packs; written into the whole group.
  TAlignment GroupeAlignement() const { return FGroupeAlignement; }
  void SetGroupeAlignement(TAlignment AValue);
  // The buttons of a parent with the same index form a group; -1: none.
  int GroupeAlignementIndex() const { return FGroupeAlignementIndex; }
  void SetGroupeAlignementIndex(int AValue);

  // Takes the caption's size (with AutoSize), then packs the group.
  void AjusterTaille();
  // The buttons of the parent in this button's group (itself included), in
  // the parent's order or, with ATrier, by Left (equal Left: parent's
  // order). Whether any.
  bool ListerGroupe(std::vector<TKBButton*>& AListe, bool ATrier) const;
  // Packs the group 6 pixels apart (at 96 DPI) against this button: the
  // buttons at its left (right-aligned) or right (left-aligned) move.
  void AlignerGroupe();

  // The elevation shield left of the caption, in place of any image-list
  // picture: the caller sets it when the action needs the system
  // administrator's rights the console lacks. A program without the shield
  // picture shows the caption alone.
  bool ElevationRequired() const { return FElevationRequired; }
  void SetElevationRequired(bool AValue);

  // With DesactiverPendantAction and a linked action, the button is
  // disabled while the action runs, and enabled again after it, also when
  // the action raises.
  void Click() override;

  bool DesactiverPendantAction = false;

protected:
  void Loaded() override;
  void ChangeScale(int AM, int AD) override;
  void TexteModifie() override;
  void FontChanged() override;

private:
  bool FAutoSize = true;
  TAlignment FGroupeAlignement = taRightJustify;
  int FGroupeAlignementIndex = -1;
  bool FElevationRequired = false;
  // The last size the auto size measured.
  TSize FTailleMesuree;
};

class TKBScrollBar : public TScrollBar {
public:
  using TOnBeforeChange = std::function<void(TComponent& ASender, bool& AAccept)>;

  // 60 x 20, not scrolling.
  explicit TKBScrollBar(TComponent* AOwner);
  ~TKBScrollBar() override;

  // Sets the position with OnChange and OnScroll detached (put back also
  // when a handler raises).
  void SetPositionSansEvenement(int AValue);
  // Range, position and page at once; a maximum below the current page
  // clears the page first, and a page that does not fit the new range is
  // not set.
  void DefinirParametres(int AMin, int AMax, int APosition, int APageSize);
  bool DefilementEnCours() const { return FDefilementEnCours; }

  TNotifyEvent OnBeginScroll;
  TNotifyEvent OnEndScroll;
  // Before OnChange: AAccept false keeps OnChange from being raised (the
  // position has changed all the same).
  TOnBeforeChange OnBeforeChange;

protected:
  virtual void DebutDefilement();
  virtual void FinDefilement();
  void Change() override;
  // Tells the scroll's begin and end from the codes, then raises OnScroll.
  void Scroll(TScrollCode AScrollCode, int& AScrollPos) override;
  void CreateWnd() override;

private:
  void RelancerMinuterie();

  bool FDefilementEnCours = false;
  std::unique_ptr<TTimer> FMinuterie;
  TScrollCode FDernierCode = scLineUp;
};

class TKBPanelEdit : public TCustomPanel, public IControleFacadeEdition {
public:
  // 60 x the standard height, white, in the bold standard font.
  explicit TKBPanelEdit(TComponent* AOwner);

  // The caption's line: 3 pixels in from each side, as high as the font,
  // centred down the panel.
  TRect RectangleTexte(int32_t AParametre) override;

protected:
  // The height is always the standard input height.
  bool CanAutoSize(int& AWidth, int& AHeight) override;
  bool CanResize(int& AWidth, int& AHeight) override;
  void EnabledChanged() override;
  // The input background (greyed when disabled), the caption, a dark frame.
  void Paint() override;
};

class TKBListView : public TCustomListView {
public:
  // 100 x 60, standard font.
  explicit TKBListView(TComponent* AOwner);
};

class TKBTrackBar : public TTrackBar {
public:
  // 60 x 20, standard font.
  explicit TKBTrackBar(TComponent* AOwner);
};

}  // namespace orv
