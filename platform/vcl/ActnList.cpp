#include "platform/vcl/ActnList.h"

#include <algorithm>

#include "platform/rtl/Casse.h"

namespace orv {

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  // A client told may unsubscribe others: each is taken out before it is told.
  while (!FClients.empty()) {
    IClientAction* client = FClients.back();
    FClients.pop_back();
    client->ActionLiberee(*this);
  }
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  TNotifyEvent gestionnaire = OnExecute;
  gestionnaire(*this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  TNotifyEvent gestionnaire = OnUpdate;
  gestionnaire(*this);
  return true;
}

void TBasicAction::AjouterClient(IClientAction& AClient) {
  if (std::find(FClients.begin(), FClients.end(), &AClient) == FClients.end()) FClients.push_back(&AClient);
}

void TBasicAction::RetirerClient(IClientAction& AClient) {
  auto it = std::find(FClients.begin(), FClients.end(), &AClient);
  if (it != FClients.end()) FClients.erase(it);
}

void TBasicAction::Change() {
  // A client may unsubscribe itself or another while it is told.
  const std::vector<IClientAction*> clients = FClients;
  for (IClientAction* client : clients)
    if (std::find(FClients.begin(), FClients.end(), client) != FClients.end()) client->ActionModifiee(*this);
}

TCustomAction::TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}

TCustomAction::~TCustomAction() { SetActionList(nullptr); }

bool TCustomAction::Execute() {
  if (!FEnabled) return false;
  if (FAutoCheck && (!FChecked || FGroupIndex == 0)) SetChecked(!FChecked);
  return TBasicAction::Execute();
}

void TCustomAction::SetCaption(StringView ACaption) {
  if (FCaption == ACaption) return;
  FCaption = String(ACaption);
  Change();
}

void TCustomAction::SetEnabled(bool AEnabled) {
  if (FEnabled == AEnabled) return;
  FEnabled = AEnabled;
  Change();
}

void TCustomAction::SetVisible(bool AVisible) {
  if (FVisible == AVisible) return;
  FVisible = AVisible;
  Change();
}

void TCustomAction::SetChecked(bool AChecked) {
  if (FChecked == AChecked) return;
  FChecked = AChecked;
  if (AChecked && FGroupIndex > 0 && FActionList)
    for (TCustomAction* autre : std::vector<TCustomAction*>(FActionList->FActions))
      if (autre != this && autre->FGroupIndex == FGroupIndex) autre->SetChecked(false);
  Change();
}

void TCustomAction::SetImageIndex(int AImageIndex) {
  if (FImageIndex == AImageIndex) return;
  FImageIndex = AImageIndex;
  Change();
}

void TCustomAction::SetHint(StringView AHint) {
  if (FHint == AHint) return;
  FHint = String(AHint);
  Change();
}

void TCustomAction::SetShortCut(TShortCut AShortCut) {
  if (FShortCut == AShortCut) return;
  FShortCut = AShortCut;
  Change();
}

void TCustomAction::SetActionList(TActionList* AActionList) {
  if (FActionList == AActionList) return;
  if (FActionList) std::erase(FActionList->FActions, this);
  FActionList = AActionList;
  if (FActionList) FActionList->FActions.push_back(this);
}

TAction::TAction(TComponent* AOwner) : TCustomAction(AOwner) {}

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) {}

TActionList::~TActionList() {
  DestroyComponents();
  // Each action leaves the list as it goes.
  while (!FActions.empty()) delete FActions.back();
}

void TActionList::UpdateActions() {
  const std::vector<TCustomAction*> actions = FActions;
  for (TCustomAction* action : actions)
    if (std::find(FActions.begin(), FActions.end(), action) != FActions.end()) action->Update();
}

TCustomAction* TActionList::TrouverAction(StringView ANom) const {
  for (TCustomAction* action : FActions)
    if (EgalSansCasse(action->Name(), ANom)) return action;
  return nullptr;
}

}  // namespace orv
