// What the console's flow and grid panels share over the platform's panels: the skin mixin (made
// at creation, initialised on the first background erase or once parented), ISkinnable handed to
// it, and the creation settings: no style element, the theme font, no bevel, border or caption,
// the parent's colour. GUI thread only.
#pragma once

#include <memory>

#include "platform/vcl/Controls.h"
#include "ui/drawing/Polices.h"
#include "ui/skin/KBSkinnable.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

template <class TBase>
class TPanneauSkinne : public TBase, public ISkinnable {
public:
  explicit TPanneauSkinne(TComponent* AOwner)
      : TBase(AOwner), FKBSkinInformations(std::make_unique<TKBCustomSkinnable>(this)) {
    FKBSkinInformations->SetOnInitialiseSkinData([this](TKBSkinData* ASkinData) { SurInitialisationSkin(ASkinData); });
    PreparerControleFenetre(this, {});
    InitialiserPoliceStandard(&this->Font());
    this->SetBevelOuter(bvNone);
    this->SetBevelInner(bvNone);
    this->SetBevelWidth(1);
    this->SetBorderStyle(bsNone);
    this->SetBorderWidth(0);
    this->SetParentFont(false);
    this->SetShowCaption(false);
    this->SetParentColor(true);
  }
  ~TPanneauSkinne() override { FKBSkinInformations.reset(); }

  void SetParent(TWinControl* AParent) override {
    TBase::SetParent(AParent);
    const TComponentState etat = this->ComponentState();
    bool ordinaire = true;
    for (TComponentStateFlag f : {csLoading, csReading, csDestroying, csDesigning}) ordinaire &= !etat.Contient(f);
    if (ordinaire && FKBSkinInformations) FKBSkinInformations->InitSiNecessaire();
  }

  TKBSkinData* GetKBSkinData() override { return FKBSkinInformations ? FKBSkinInformations->GetKBSkinData() : nullptr; }
  void SetKBSkinData(TKBSkinData* ASkinData) override {
    if (FKBSkinInformations) FKBSkinInformations->SetKBSkinData(ASkinData);
  }
  bool IsInitialized() override { return TKBCustomSkinnable::EstInitialise(FKBSkinInformations.get()); }
  TEventInitSkinData GetOnInitialiseSkinData() override {
    return FKBSkinInformations ? FKBSkinInformations->GetOnInitialiseSkinData() : TEventInitSkinData();
  }
  void SetOnInitialiseSkinData(TEventInitSkinData AEvent) override {
    if (FKBSkinInformations) FKBSkinInformations->SetOnInitialiseSkinData(std::move(AEvent));
  }
  bool GetUseSkinFont() override { return FKBSkinInformations && FKBSkinInformations->GetUseSkinFont(); }
  void SetUseSkinFont(bool AValue) override {
    if (FKBSkinInformations) FKBSkinInformations->SetUseSkinFont(AValue);
  }
  void ResetSkinData(bool ATraiteControleFils) override {
    if (FKBSkinInformations) FKBSkinInformations->ResetSkinData(ATraiteControleFils);
  }

protected:
  // Called when the mixin receives its skin data; nothing here.
  virtual void SurInitialisationSkin(TKBSkinData*) {}
  bool EffacerArrierePlan(TCanvas& ACanvas) override {
    if (FKBSkinInformations && !FKBSkinInformations->IsInitialized()) FKBSkinInformations->Init();
    return TBase::EffacerArrierePlan(ACanvas);
  }

private:
  std::unique_ptr<TKBCustomSkinnable> FKBSkinInformations;
};

}  // namespace orv
