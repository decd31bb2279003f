/*
 * Adds a skin to the frame through a mixin it owns, and raises events as the frame is created,
 * loaded, shown, hidden and destroyed. The ISkinnable methods delegate to the mixin and fall back
 * to null, false or nothing when there is none. Receiving a parent is what prompts the mixin to
 * initialise itself if it still has to.
 */
#include "ui/forms/KBSkinFrame.h"

namespace orv {

namespace {

// Neither being read, destroyed nor designed.
bool EtatOrdinaire(TComponentState AEtat) {
  for (TComponentStateFlag f : {csLoading, csReading, csDestroying, csDesigning})
    if (AEtat.Contient(f)) return false;
  return true;
}

}  // namespace

TKBSkinFrame::TKBSkinFrame(TComponent* AOwner) : TKBFrame(AOwner) {
  SetName(u"");
  FKBSkinInformations = std::make_unique<TKBCustomSkinnable>(this);
  // The event is looked up at call time, so it can be assigned after construction; it is skipped
  // when there is no skin data.
  FKBSkinInformations->SetOnInitialiseSkinData([this](TKBSkinData* ASkinData) {
    if (OnPostInitSkinData && ASkinData) OnPostInitSkinData(*ASkinData);
  });
}

// Delegates to the other constructor first, so the mixin exists when the skin data is handed over.
TKBSkinFrame::TKBSkinFrame(TComponent* AOwner, TKBSkinData* ASkinData) : TKBSkinFrame(AOwner) {
  FKBSkinInformations->SetKBSkinData(ASkinData);
}

// The pointer is emptied before the mixin is deleted, so a call returning to the frame meanwhile
// meets the null tests.
TKBSkinFrame::~TKBSkinFrame() { FKBSkinInformations.reset(); }

void TKBSkinFrame::AfterConstruction() {
  ApresCreation();
  TKBFrame::AfterConstruction();
  // Raised last, once the base has finished its own part.
  if (OnCreate) OnCreate();
}

void TKBSkinFrame::BeforeDestruction() {
  // Raised before the base begins its teardown, so the handler still finds the frame whole.
  if (OnDestroy) OnDestroy();
  TKBFrame::BeforeDestruction();
}

void TKBSkinFrame::Loaded() {
  TKBFrame::Loaded();
  if (OnLoaded) OnLoaded();
}

void TKBSkinFrame::SetParent(TWinControl* AParent) {
  TKBFrame::SetParent(AParent);
  // The parent is already in place when the skin initialises. A frame being loaded, read,
  // destroyed or designed is left alone.
  if (EtatOrdinaire(ComponentState()) && FKBSkinInformations) FKBSkinInformations->InitSiNecessaire();
}

void TKBSkinFrame::ShowingChanged() {
  TKBFrame::ShowingChanged();
  DoShowingChanged();
}

void TKBSkinFrame::DoShowingChanged() {
  if (OnShowingChanged) OnShowingChanged();
}

// --- ISkinnable ---

TKBSkinData* TKBSkinFrame::GetKBSkinData() {
  return FKBSkinInformations ? FKBSkinInformations->GetKBSkinData() : nullptr;
}

void TKBSkinFrame::SetKBSkinData(TKBSkinData* ASkinData) {
  if (FKBSkinInformations) FKBSkinInformations->SetKBSkinData(ASkinData);
}

bool TKBSkinFrame::IsInitialized() { return TKBCustomSkinnable::EstInitialise(FKBSkinInformations.get()); }

TEventInitSkinData TKBSkinFrame::GetOnInitialiseSkinData() {
  return FKBSkinInformations ? FKBSkinInformations->GetOnInitialiseSkinData() : TEventInitSkinData();
}

void TKBSkinFrame::SetOnInitialiseSkinData(TEventInitSkinData AEvent) {
  if (FKBSkinInformations) FKBSkinInformations->SetOnInitialiseSkinData(std::move(AEvent));
}

bool TKBSkinFrame::GetUseSkinFont() { return FKBSkinInformations && FKBSkinInformations->GetUseSkinFont(); }

void TKBSkinFrame::SetUseSkinFont(bool AValue) {
  if (FKBSkinInformations) FKBSkinInformations->SetUseSkinFont(AValue);
}

void TKBSkinFrame::ResetSkinData(bool ATraiteControleFils) {
  if (FKBSkinInformations) FKBSkinInformations->ResetSkinData(ATraiteControleFils);
}

}  // namespace orv
