// The base of every feature frame of the console: a frame that takes the
// skin of the window it is placed in and passes it to its skinnable
// children, with events for each step of its life. Several frames of one
// class may live on the same owner (their names stay empty). Built with
// Creer, which runs AfterConstruction: ApresCreation, then OnCreate.
// GUI thread only.
#pragma once

#include <functional>
#include <memory>

#include "ui/forms/KBFrame.h"
#include "ui/skin/KBSkinnable.h"

namespace orv {

// A frame's lifecycle event: no parameter.
using TFrameEvent = std::function<void()>;

class TKBSkinFrame : public TKBFrame, public ISkinnable {
public:
  explicit TKBSkinFrame(TComponent* AOwner);
  // The same, the skin data given before ApresCreation runs (it reaches the
  // frame's skinnable children at once).
  TKBSkinFrame(TComponent* AOwner, TKBSkinData* ASkinData);
  ~TKBSkinFrame() override;

  // ApresCreation, then OnCreate.
  void AfterConstruction() override;
  // OnDestroy while every field is whole, then the windows go.
  void BeforeDestruction() override;
  // Takes the skin of its new parent when it had none.
  void SetParent(TWinControl* AParent) override;

  TKBCustomSkinnable* KBSkinInformations() const { return FKBSkinInformations.get(); }

  // ISkinnable, through the frame's mixin.
  TKBSkinData* GetKBSkinData() override;
  void SetKBSkinData(TKBSkinData* ASkinData) override;
  bool IsInitialized() override;
  TEventInitSkinData GetOnInitialiseSkinData() override;
  void SetOnInitialiseSkinData(TEventInitSkinData AEvent) override;
  bool GetUseSkinFont() override;
  void SetUseSkinFont(bool AValue) override;
  void ResetSkinData(bool ATraiteControleFils) override;

  TFrameEvent OnCreate;
  TFrameEvent OnDestroy;
  TFrameEvent OnLoaded;
  TFrameEvent OnShowingChanged;
  // The sender is the skin data the frame was given.
  TNotifyEvent OnPostInitSkinData;

protected:
  // Descendants build their content here; nothing in the base.
  virtual void ApresCreation() {}
  // OnShowingChanged.
  virtual void DoShowingChanged();

  void Loaded() override;
  void ShowingChanged() override;

private:
  std::unique_ptr<TKBCustomSkinnable> FKBSkinInformations;
};

}  // namespace orv
