// The menu model: menu items in a tree, the menus that hold a tree (the
// window's menu bar with the menus merged into it, the popup menus), items
// that follow an action. The console builds its menus at run time from
// actions and sectors, merges the banners' menus into the bar by group index
// and runs menu commands by name, with or without windows; what shows a menu
// on the screen is a presenter that the windows' library installs. Without
// one (no windows), a popup shows nothing. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ActnList.h"

namespace orv {

class TMenu;
class TMainMenu;
class TPopupMenu;

ORV_EXCEPTION(EMenuError, Exception);

inline constexpr char16_t RS_MenuDejaPlace[] = u"Cet élément est déjà placé dans un menu";
inline constexpr char16_t RS_MenuSousLuiMeme[] = u"Un élément de menu ne peut être placé sous lui-même";
inline constexpr char16_t RS_MenuIndexHorsLimites[] = u"Index de menu hors limites";
inline constexpr char16_t RS_MenuElementAbsent[] = u"Cet élément n'est pas dans ce menu";

// maParent: as the parent item (as maAutomatic at the top of a menu).
enum TMenuItemAutoFlag : uint8_t { maAutomatic, maManual, maParent };
// Where the item starts a new column.
enum TMenuBreak : uint8_t { mbNone, mbBreak, mbBarBreak };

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
  String FHint;
  TShortCut FShortCut = scNone;
  TMenuBreak FBreak = mbNone;
  TMenuItemAutoFlag FAutoLineReduction = maParent;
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

protected:
  friend class TMenuItem;
  // Something the menu shows changed: the presenter is told.
  virtual void Modifie();

private:
  std::unique_ptr<TMenuItem> FItems;
  TCustomImageList* FImages = nullptr;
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

class TPopupMenu : public TMenu {
public:
  explicit TPopupMenu(TComponent* AOwner);

  // The component the menu was last shown for; borrowed.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* AComponent) { FPopupComponent = AComponent; }
  // Runs before the menu shows; it may change the items.
  TNotifyEvent OnPopup;
  // Shows the menu at that screen point and returns once it has closed:
  // OnPopup, then the presenter. Without a presenter it shows nothing, runs
  // nothing and returns at once.
  virtual void Popup(int AX, int AY);

private:
  TComponent* FPopupComponent = nullptr;
};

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
