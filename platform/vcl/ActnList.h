// Actions: a command of the console with what shows of it (caption, enabled,
// visible, checked...), shared by the menu items and controls linked to it,
// which follow its state; an action list holds the actions of a window or of
// an entity and brings them up to date when the console is idle. Qt-free: the
// administered entities hold their actions without any window. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/Inscrits.h"
#include "platform/vcl/Classes.h"

namespace orv {

class TBasicAction;
class TCustomAction;
class TActionList;
// The image lists belong to the windows' library; actions and menus only hold one.
class TCustomImageList;

// A key with its modifiers: the virtual-key code in the low byte, the modifiers
// as the flags below; scNone for none.
using TShortCut = uint16_t;
inline constexpr TShortCut scNone = 0;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// What an action tells the menu items and controls linked to it.
class IClientAction {
public:
  // Its caption or one of its states changed.
  virtual void ActionModifiee(TBasicAction& AAction) = 0;
  // It is being freed: the client forgets it (and must not unsubscribe).
  virtual void ActionLiberee(TBasicAction& AAction) = 0;

protected:
  ~IClientAction() = default;
};

class TBasicAction : public TComponent {
public:
  explicit TBasicAction(TComponent* AOwner);
  // Tells its clients it goes.
  ~TBasicAction() override;

  // Runs OnExecute (the action as sender) and answers whether it ran.
  virtual bool Execute();
  // Runs OnUpdate, which sets the action's state; answers whether there is one.
  virtual bool Update();

  // The handlers may free the action: nothing of it is used after they return.
  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

  // The clients are told of every change until they unsubscribe; a client
  // subscribes once.
  void AjouterClient(IClientAction& AClient);
  void RetirerClient(IClientAction& AClient);

protected:
  // Tells the clients the action changed.
  void Change();

private:
  TInscrits<IClientAction> FClients;
};

class TCustomAction : public TBasicAction {
public:
  explicit TCustomAction(TComponent* AOwner);
  // Leaves its action list.
  ~TCustomAction() override;

  // Nothing on a disabled action (false); with AutoCheck, flips Checked first
  // (a checked action of a group stays checked), then runs OnExecute.
  bool Execute() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(StringView ACaption);
  // "A/B<3>/C": the place of the action in the menus built from its list.
  const String& Category() const { return FCategory; }
  void SetCategory(StringView ACategory) { FCategory = String(ACategory); }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AEnabled);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AVisible);
  // Checking an action of a group (GroupIndex > 0) unchecks the others of
  // its list in that group.
  bool Checked() const { return FChecked; }
  void SetChecked(bool AChecked);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool AAutoCheck) { FAutoCheck = AAutoCheck; }
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int AGroupIndex) { FGroupIndex = AGroupIndex; }
  // In the images of its list; -1 for none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AImageIndex);
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t ATag) { FTag = ATag; }
  const String& Hint() const { return FHint; }
  void SetHint(StringView AHint);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AShortCut);

  // The list that holds the action, nullptr for none; a list frees the
  // actions it holds (see TActionList).
  TActionList* ActionList() const { return FActionList; }
  void SetActionList(TActionList* AActionList);

private:
  String FCaption;
  String FCategory;
  bool FEnabled = true;
  bool FVisible = true;
  bool FChecked = false;
  bool FAutoCheck = false;
  int FGroupIndex = 0;
  int FImageIndex = -1;
  intptr_t FTag = 0;
  String FHint;
  TShortCut FShortCut = scNone;
  TActionList* FActionList = nullptr;
};

class TAction : public TCustomAction {
public:
  explicit TAction(TComponent* AOwner);
};

// The actions of a window or an entity, in order. The list frees the actions
// it holds when it goes (an action freed earlier, by its owner, leaves the
// list by itself): an action given to a list is a heap object that nothing
// else frees but its owner.
class TActionList : public TComponent {
public:
  explicit TActionList(TComponent* AOwner);
  ~TActionList() override;

  int ActionCount() const { return static_cast<int>(FActions.Nombre()); }
  TCustomAction* Actions(int AIndex) const { return FActions.Membre(static_cast<size_t>(AIndex)); }
  // The images the actions' ImageIndex refer to; not owned.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* AImages) { FImages = AImages; }

  // Runs each action's Update once, in list order; an action freed or added
  // by a handler meanwhile is not updated in this pass.
  void UpdateActions();
  // The action of that component name (case ignored), nullptr when none.
  TCustomAction* TrouverAction(StringView ANom) const;

private:
  friend class TCustomAction;

  TInscrits<TCustomAction> FActions;
  TCustomImageList* FImages = nullptr;
};

}  // namespace orv
