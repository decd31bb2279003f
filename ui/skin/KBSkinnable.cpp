/*
 * Lets a control borrow a skin from its ancestors and hand it to the controls below. Init climbs
 * the parents, then goes through SetKBSkinData, which stores the pointer, walks the children and
 * calls the handler last. The walk stops at a live skinnable child and leaves the subtree under it
 * to that child's own SetKBSkinData.
 */
#include "ui/skin/KBSkinnable.h"

#include "platform/vcl/Controls.h"

namespace orv {

bool TKBCustomSkinnable::IsInitialized() const {
  // At design time the answer is true even with no skin data held, so InitSiNecessaire starts no
  // search there.
  if (FControl && FControl->ComponentState().Contient(csDesigning)) return true;
  return FKBSkinData != nullptr;
}

bool TKBCustomSkinnable::Init() {
  TKBSkinData* donnees = nullptr;
  const bool trouve = TOutilSkinnable::TrouverSkinDataParent(FControl, donnees);
  if (trouve) SetKBSkinData(donnees);
  return trouve;
}

void TKBCustomSkinnable::InitSiNecessaire() {
  if (!IsInitialized()) Init();
}

void TKBCustomSkinnable::SetKBSkinData(TKBSkinData* ASkinData) {
  if (ASkinData == FKBSkinData) return;
  FKBSkinData = ASkinData;
  TOutilSkinnable::PropagerSkinData(FControl, ASkinData);
  if (ASkinData && FOnInitialiseSkinData) FOnInitialiseSkinData(ASkinData);
}

void TKBCustomSkinnable::ResetSkinData(bool ATraiteControleFils) {
  if (ATraiteControleFils)
    SetKBSkinData(nullptr);
  else
    FKBSkinData = nullptr;
}

bool TOutilSkinnable::TrouverSkinDataParent(const TControl* AControl, TKBSkinData*& ASkinData) {
  ASkinData = nullptr;
  for (TWinControl* parent = AControl ? AControl->Parent() : nullptr; parent; parent = parent->Parent()) {
    auto* skinnable = dynamic_cast<ISkinnable*>(parent);
    if (skinnable && skinnable->IsInitialized()) {
      ASkinData = skinnable->GetKBSkinData();
      return true;
    }
  }
  return false;
}

void TOutilSkinnable::PropagerSkinData(TControl* AControl, TKBSkinData* ASkinData) {
  auto* conteneur = dynamic_cast<TWinControl*>(AControl);
  if (!conteneur) return;
  for (int i = 0; i < conteneur->ControlCount(); ++i) {
    TControl* enfant = conteneur->Controls(i);
    auto* skinnable = dynamic_cast<ISkinnable*>(enfant);
    // A skinnable child being destroyed is not given the data, but its own children are still
    // visited.
    if (!skinnable || enfant->ComponentState().Contient(csDestroying))
      PropagerSkinData(enfant, ASkinData);
    else
      skinnable->SetKBSkinData(ASkinData);
  }
}

}  // namespace orv
