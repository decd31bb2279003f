// The skin of a skinned control: ISkinnable is what forms, frames, panels
// and the HTML viewer show of it, TKBCustomSkinnable the part each of them
// owns and forwards to. A control's skin data is borrowed from the skin
// manager: found from its parents when it has none, and pushed down to its
// skinnable descendants when it changes. GUI thread only.
#pragma once

#include <functional>

#include "foundation/object/Interface.h"
#include "ui/skin/KBSkinData.h"

namespace orv {

class TControl;

using TEventInitSkinData = std::function<void(TKBSkinData* AKBSkinData)>;

// Implemented by the skinned controls themselves; the control's own life
// decides the interface's, so it carries no reference count.
class ISkinnable {
public:
  static constexpr Guid IID = Guid::Litteral("{ADFAF31E-B697-40A4-917B-A68180A263C9}");
  virtual TKBSkinData* GetKBSkinData() = 0;
  virtual void SetKBSkinData(TKBSkinData* ASkinData) = 0;
  virtual bool IsInitialized() = 0;
  virtual TEventInitSkinData GetOnInitialiseSkinData() = 0;
  virtual void SetOnInitialiseSkinData(TEventInitSkinData AEvent) = 0;
  virtual bool GetUseSkinFont() = 0;
  virtual void SetUseSkinFont(bool AValue) = 0;
  virtual void ResetSkinData(bool ATraiteControleFils) = 0;

protected:
  ~ISkinnable() = default;
};

class TKBCustomSkinnable {
public:
  // No skin data, no handler, the skin's font used.
  explicit TKBCustomSkinnable(TControl* AControl) : FControl(AControl) {}
  TKBCustomSkinnable(const TKBCustomSkinnable&) = delete;
  TKBCustomSkinnable& operator=(const TKBCustomSkinnable&) = delete;

  // True at design time; otherwise whether skin data is held.
  bool IsInitialized() const;
  // The same for a control that may have no mixin (false then).
  static bool EstInitialise(const TKBCustomSkinnable* AMixin) { return AMixin && AMixin->IsInitialized(); }
  // Takes the skin data of the nearest initialised skinnable parent; whether
  // one was found.
  bool Init();
  void InitSiNecessaire();

  TKBSkinData* GetKBSkinData() const { return FKBSkinData; }
  // Nothing for the data already held; otherwise keeps it, gives it to the
  // skinnable descendants, then tells the handler (assigned data only).
  void SetKBSkinData(TKBSkinData* ASkinData);
  // With ATraiteControleFils the descendants lose their skin data too.
  void ResetSkinData(bool ATraiteControleFils);

  bool GetUseSkinFont() const { return FUseSkinFont; }
  void SetUseSkinFont(bool AValue) { FUseSkinFont = AValue; }
  const TEventInitSkinData& GetOnInitialiseSkinData() const { return FOnInitialiseSkinData; }
  void SetOnInitialiseSkinData(TEventInitSkinData AEvent) { FOnInitialiseSkinData = std::move(AEvent); }
  TControl* Control() const { return FControl; }

private:
  TKBSkinData* FKBSkinData = nullptr;
  TEventInitSkinData FOnInitialiseSkinData;
  bool FUseSkinFont = true;
  TControl* FControl;
};

struct TOutilSkinnable {
  // The skin data of the nearest parent of AControl that is skinnable and
  // initialised; false at the top without one.
  static bool TrouverSkinDataParent(const TControl* AControl, TKBSkinData*& ASkinData);
  // Gives ASkinData to the skinnable descendants of AControl: a child that
  // is not skinnable, or is being destroyed, is walked through.
  static void PropagerSkinData(TControl* AControl, TKBSkinData* ASkinData);
};

}  // namespace orv
