// The menu model: menu items in a tree, the menus that hold a tree (the
// window's menu bar with the menus merged into it, the popup menus), items
// that follow an action. The console builds its menus at run time from
// actions and sectors, merges the banners' menus into the bar by group index
// and runs menu commands by name, with or without windows; what shows a menu
// on the screen is a presenter that the windows' library installs. Without
// one (no windows), a popup shows nothing. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/OwnerDrawState.h"

namespace orv {

class TMenu;
class TMainMenu;
class TPopupMenu;
class TMenuItem;
// The drawing side belongs to the windows' library; the model only holds them.
class TBitmap;
class TCanvas;

ORV_EXCEPTION(EMenuError, Exception);

inline constexpr char16_t RS_MenuDejaPlace[] = u"Cet élément est déjà placé dans un menu";
inline constexpr char16_t RS_MenuSousLuiMeme[] = u"Un élément de menu ne peut être placé sous lui-même";
inline constexpr char16_t RS_MenuIndexHorsLimites[] = u"Index de menu hors limites";
inline constexpr char16_t RS_MenuElementAbsent[] = u"Cet élément n'est pas dans ce menu";

// maParent: as the parent item (as maAutomatic at the top of a menu).
enum TMenuItemAutoFlag : uint8_t { maAutomatic, maManual, maParent };
// Where the item starts a new column.
enum TMenuBreak : uint8_t { mbNone, mbBreak, mbBarBreak };
// How a menu would open on the screen. Kept for the callers that set it:
// menus open here without an animation whatever it says.
enum TMenuAnimation : uint8_t { maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone };

// An owner-drawn item paints itself on ACanvas inside ARect, in the state
// given; measuring, it may change the width and height the menu offers.
using TAdvancedMenuDrawItemEvent =
    std::function<void(TMenuItem& ASender, TCanvas& ACanvas, const TRect& ARect, TOwnerDrawState AState)>;
using TMenuMeasureItemEvent = std::function<void(TMenuItem& ASender, TCanvas& ACanvas, int& AWidth, int& AHeight)>;

// The shortcut as a menu shows it, with the French names of the modifiers
// and keys ("Ctrl+C", "Maj+Suppr", "Alt+F4"); empty for scNone or a key
// without a name.
String ShortCutToText(TShortCut AShortCut);

// One entry of a menu: a command, a separator line (caption "-") or a
// sub-menu (an item with items). An item in a menu is freed with that menu
// (its destructor or Clear) or by its owner, whichever comes first; an item
// taken out of a menu (Delete, Remove) stays owned by its owner, which frees
// it once. Items given to a menu are heap objects (Creer, or a unique_ptr
// handed over).
class TMenuItem : public TComponent, private IClientAction {
public:
  explicit TMenuItem(TComponent* AOwner);
  // Leaves its parent, frees its sub-items and leaves its action.
  ~TMenuItem() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(StringView ACaption);
  bool IsLine() const { return FCaption == u"-"; }
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t ATag) { FTag = ATag; }
  // Checking a radio item unchecks the radio items of its group among its siblings.
  bool Checked() const { return FChecked; }
  void SetChecked(bool AChecked);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool ARadioItem);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AEnabled);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AVisible);
  // The item shown in bold, run by a double click; one per menu.
  bool Default() const { return FDefault; }
  void SetDefault(bool ADefault);
  // The radio group among siblings, and the place of a menu-bar item when
  // another menu is merged into the bar.
  uint8_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(uint8_t AGroupIndex);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AImageIndex);
  const String& Hint() const { return FHint; }
  void SetHint(StringView AHint);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AShortCut);
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak ABreak);
  // Whether the menu gives the item an accelerator of its own when its
  // caption has none (maParent: as the parent item, as the menu at the top).
  TMenuItemAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuItemAutoFlag AFlag);
  // The images of the sub-items' ImageIndex in place of the menu's; borrowed,
  // nullptr for the menu's.
  TCustomImageList* SubMenuImages() const { return FSubMenuImages; }
  void SetSubMenuImages(TCustomImageList* AImages);
  // The item's own picture, shown when no image list gives one: made at the
  // first call and kept with the item (the windows' library only).
  TBitmap& Bitmap();
  bool HasBitmap() const { return FBitmap != nullptr; }

  // In an owner-drawn menu, the item is measured and painted by these
  // handlers when they are set, by the menu otherwise.
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
  TMenuMeasureItemEvent OnMeasureItem;

  // Binding an action makes the item show the action's caption, enabled,
  // visible and checked states, hint, image and shortcut, and follow their
  // changes; its OnClick then runs the action's Execute. nullptr unbinds.
  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* AAction);
  // Brings the bound action up to date (its Update), so that the item shows
  // its current state.
  void InitiateAction();

  // The item's command. Click runs it whatever the item's state: a hidden or
  // disabled item runs too, the code that calls Click decides. The handler
  // may free the item.
  TNotifyEvent OnClick;
  virtual void Click();

  // Sub-items. Add and Insert raise EMenuError for an item already in a menu
  // (or the top of one) and for an item put under itself; Items, Insert and
  // Delete raise it for an index out of range, Remove for an item that is
  // not a sub-item.
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int AIndex) const;
  void Add(TMenuItem& AItem);
  TMenuItem& Add(std::unique_ptr<TMenuItem> AItem);
  void Insert(int AIndex, TMenuItem& AItem);
  // Takes the item out without freeing it.
  void Delete(int AIndex);
  void Remove(TMenuItem& AItem);
  // Frees every sub-item.
  void Clear();
  // A separator line right after (before) AItem, a sub-item: the one already
  // there is made visible, else a new one (owned by this item's owner) is
  // inserted. Answers the line's index. Raises EMenuError for an item that is
  // not a sub-item.
  int InsertNewLineAfter(TMenuItem& AItem);
  int InsertNewLineBefore(TMenuItem& AItem);
  int IndexOf(const TMenuItem* AItem) const;
  // The sub-item of that caption, ignoring "&" and case; nullptr when none.
  TMenuItem* Find(StringView ACaption) const;
  TMenuItem* Parent() const { return FParent; }
  // The menu whose tree holds the item, nullptr when it is in none.
  TMenu* GetParentMenu() const;

  // With automatic line reduction, RethinkLines hides the separator lines
  // that would show first, last or next to another line among the visible
  // sub-items, and shows the others; with maManual it changes nothing.
  TMenuItemAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
  void SetAutoLineReduction(TMenuItemAutoFlag AFlag) { FAutoLineReduction = AFlag; }
  void RethinkLines();

  // Expires with the item: a click posted for it is dropped once it is gone.
  std::weak_ptr<const bool> JetonVie() const { return FJetonVie; }

private:
  friend class TMenu;
  friend class TMainMenu;

  void ActionModifiee(TBasicAction& AAction) override;
  void ActionLiberee(TBasicAction& AAction) override;
  void VerifierInsertion(const TMenuItem& AItem) const;
  bool ReductionAutomatique() const;
  void DecocherVoisins();
  void Modifie() const;

  String FCaption;
  intptr_t FTag = 0;
  bool FChecked = false;
  bool FRadioItem = false;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  uint8_t FGroupIndex = 0;
  int FImageIndex = -1;
  // The image index the bound action last gave: the item follows the action's
  // index only while it still shows that one (an index set on the item since,
  // such as one remapped into merged images, stays).
  int FImageIndexAction = -1;
  String FHint;
  TShortCut FShortCut = scNone;
  TMenuBreak FBreak = mbNone;
  TMenuItemAutoFlag FAutoLineReduction = maParent;
  TMenuItemAutoFlag FAutoHotkeys = maParent;
  TCustomImageList* FSubMenuImages = nullptr;
  // Shared so that the model frees it without knowing the type.
  std::shared_ptr<TBitmap> FBitmap;
  TBasicAction* FAction = nullptr;
  TMenuItem* FParent = nullptr;
  // Set on the top item of a menu.
  TMenu* FMenu = nullptr;
  std::vector<TMenuItem*> FItems;
  std::shared_ptr<bool> FJetonVie = std::make_shared<bool>(true);
};

// A menu: its top item, whose sub-items are what the menu shows.
class TMenu : public TComponent {
public:
  explicit TMenu(TComponent* AOwner);
  // Tells the presenter, then frees its items.
  ~TMenu() override;

  TMenuItem& Items() const { return *FItems; }
  // The images of the items' ImageIndex; not owned.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* AImages);
  // Whether the items get accelerators of their own (maAutomatic) or keep
  // their captions' (maManual); maParent counts as maAutomatic here.
  TMenuItemAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuItemAutoFlag AFlag);
  // Items are measured and painted by their handlers or by the menu (true),
  // or by the toolkit (false).
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool AOwnerDraw);
  // The presenter's window of the menu, made on demand: 0 without a
  // presenter (no windows).
  uintptr_t Handle();

  // Expires with the menu: a click posted from it is dropped once it is gone.
  std::weak_ptr<const bool> JetonVie() const { return FJetonVie; }

protected:
  friend class TMenuItem;
  // Something the menu shows changed: the presenter is told.
  virtual void Modifie();

private:
  std::unique_ptr<TMenuItem> FItems;
  TCustomImageList* FImages = nullptr;
  TMenuItemAutoFlag FAutoHotkeys = maAutomatic;
  bool FOwnerDraw = false;
  std::shared_ptr<bool> FJetonVie = std::make_shared<bool>(true);
};

// The model of a window's menu bar. Another main menu merged into it shows
// its items among the bar's by group index: a merged item takes the place of
// the bar's items of its group index, the bar's other items keep theirs.
class TMainMenu : public TMenu {
public:
  explicit TMainMenu(TComponent* AOwner);
  // Leaves the bar it is merged into, and unmerges its own.
  ~TMainMenu() override;

  // One menu is merged at a time: merging another replaces it, and a menu
  // merged elsewhere leaves that bar first. Merge(nullptr) unmerges.
  void Merge(TMainMenu* AMenu);
  // Unmerges AMenu when it is the merged one.
  void Unmerge(TMainMenu* AMenu);
  TMainMenu* Merged() const { return FMerged; }
  // The items the bar shows, in order: its own and the merged menu's.
  std::vector<TMenuItem*> ElementsBarre() const;

protected:
  void Modifie() override;

private:
  TMainMenu* FMerged = nullptr;
  TMainMenu* FMergedInto = nullptr;
};

// A menu shown at a point (a control's context menu, a tab's pages). Every
// popup menu is in PopupList() while it lives.
class TPopupMenu : public TMenu {
public:
  explicit TPopupMenu(TComponent* AOwner);
  // Leaves PopupList().
  ~TPopupMenu() override;

  // The component the menu was last shown for; borrowed.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* AComponent) { FPopupComponent = AComponent; }
  // A control shows the menu on its own on a context-menu request (true),
  // or its code does (false).
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool AAutoPopup) { FAutoPopup = AAutoPopup; }
  TMenuAnimation MenuAnimation() const { return FMenuAnimation; }
  void SetMenuAnimation(TMenuAnimation AAnimation) { FMenuAnimation = AAnimation; }
  // The screen point of the last popup.
  TPoint PopupPoint() const { return FPopupPoint; }
  // Runs before the menu shows; it may change the items.
  TNotifyEvent OnPopup;
  // Shows the menu at that screen point and returns once it has closed:
  // OnPopup, then the presenter, which shows the items as they are then.
  // The chosen item's OnClick runs after Popup has returned, at the loop's
  // next turn. Without a presenter it shows nothing, runs nothing and
  // returns at once.
  virtual void Popup(int AX, int AY);

private:
  TComponent* FPopupComponent = nullptr;
  bool FAutoPopup = true;
  TMenuAnimation FMenuAnimation = maNone;
  TPoint FPopupPoint{};
};

// The popup menus of the process, in creation order.
class TPopupList {
public:
  int Count() const { return static_cast<int>(FMenus.size()); }
  TPopupMenu* Items(int AIndex) const { return FMenus.at(static_cast<size_t>(AIndex)); }
  void Add(TPopupMenu& AMenu);
  // Nothing for a menu not in the list.
  void Remove(TPopupMenu& AMenu);

private:
  std::vector<TPopupMenu*> FMenus;
};
TPopupList& PopupList();

// What shows menus on the screen: the windows' library installs one.
class IPresentateurMenus {
public:
  virtual ~IPresentateurMenus() = default;
  // Shows the menu at the screen point and returns once it has closed.
  virtual void Popup(TPopupMenu& AMenu, int AX, int AY) = 0;
  // A menu window of the application is open.
  virtual bool MenuOuvert() const = 0;
  // Closes every open menu.
  virtual void FermerMenus() = 0;
  // What the menu shows changed (an item's state, the items, the merge).
  virtual void MenuModifie(TMenu& AMenu) = 0;
  // The menu is being freed: the presenter lets go of what shows it.
  virtual void MenuLibere(TMenu& AMenu) = 0;
  // The window that shows the menu, made on demand; 0 when none can be.
  virtual uintptr_t Handle(TMenu&) { return 0; }
};

// The installed presenter, nullptr for none; the installer keeps it alive
// until it installs nullptr.
void DefinirPresentateurMenus(IPresentateurMenus* APresentateur);
IPresentateurMenus* PresentateurMenus();

// Through the presenter: false and nothing without one.
bool MenuOuvert();
void FermerMenus();

// The caption without its "&" accelerator marks ("&&" gives "&").
String StripHotkey(StringView ACaption);

}  // namespace orv
