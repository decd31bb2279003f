/*
 * Runs actions and spreads their state. A setter that gets a new value stores it and calls Change,
 * which tells the subscribed clients; Execute and Update hand over to the handlers set on the
 * action. SetActionList alone adds an action to a list or takes it out, so the list's FActions and
 * the action's own pointer agree.
 */
#include "platform/vcl/ActnList.h"

#include "platform/rtl/Casse.h"

namespace orv {

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  // A client told may unsubscribe others: each is taken out before it is told.
  while (!FClients.Vide()) {
    IClientAction* client = FClients.Dernier();
    FClients.Retirer(*client);
    client->ActionLiberee(*this);
  }
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  // Runs a copy, since the handler may free the action and OnExecute with it.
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

void TBasicAction::AjouterClient(IClientAction& AClient) { FClients.Ajouter(AClient); }

void TBasicAction::RetirerClient(IClientAction& AClient) { FClients.Retirer(AClient); }

void TBasicAction::Change() {
  // A client may unsubscribe itself or another, or free one, while it is told.
  FClients.Parcourir([this](IClientAction& AClient) { AClient.ActionModifiee(*this); });
}

TCustomAction::TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}

TCustomAction::~TCustomAction() { SetActionList(nullptr); }

bool TCustomAction::Execute() {
  if (!FEnabled) return false;
  // A lone action flips at each run. In a group, an unchecked action becomes checked and a checked
  // one stays so: running it again does not leave the group without a choice.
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
  // Set before the others are unchecked, so their clients already see this action checked. The
  // calls go one level deep, as SetChecked(false) does not walk the group.
  FChecked = AChecked;
  if (AChecked && FGroupIndex > 0 && FActionList)
    FActionList->FActions.Parcourir([this](TCustomAction& AAutre) {
      if (&AAutre != this && AAutre.FGroupIndex == FGroupIndex) AAutre.SetChecked(false);
    });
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
  if (FActionList) FActionList->FActions.Retirer(*this);
  FActionList = AActionList;
  if (FActionList) FActionList->FActions.Ajouter(*this);
}

TAction::TAction(TComponent* AOwner) : TCustomAction(AOwner) {}

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) {}

TActionList::~TActionList() {
  // Frees the components the list owns while FActions still exists, because each action's
  // destructor takes it out of there. The loop below then frees the actions owned elsewhere, and
  // ends because each one removes itself.
  DestroyComponents();
  // Each action leaves the list as it goes.
  while (!FActions.Vide()) delete FActions.Dernier();
}

void TActionList::UpdateActions() {
  FActions.Parcourir([](TCustomAction& AAction) { AAction.Update(); });
}

// If several actions share a name, the first in the list is returned.
TCustomAction* TActionList::TrouverAction(StringView ANom) const {
  for (size_t i = 0; i < FActions.Nombre(); ++i)
    if (EgalSansCasse(FActions.Membre(i)->Name(), ANom)) return FActions.Membre(i);
  return nullptr;
}

}  // namespace orv
