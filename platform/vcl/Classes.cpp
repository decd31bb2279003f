#include "platform/vcl/Classes.h"

#include <algorithm>

namespace orv {

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (FOwner) FOwner->Retirer(this);
}

void TComponent::DestroyComponents() {
  FComponentState.Inclure(csDestroying);
  while (!FComponents.empty()) {
    TComponent* composant = FComponents.back();
    FComponents.pop_back();
    composant->FOwner = nullptr;
    Liberer(composant);
  }
}

void Liberer(TComponent* AComponent) {
  if (!AComponent) return;
  if (!AComponent->FAvantDestructionFaite) {
    AComponent->FAvantDestructionFaite = true;
    AComponent->BeforeDestruction();
  }
  delete AComponent;
}

void TComponent::Retirer(TComponent* AComponent) {
  auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (it != FComponents.end()) FComponents.erase(it);
}

void TComponent::BeginLoading() {
  FComponentState.Inclure(csLoading);
  FComponentState.Inclure(csReading);
}

void TComponent::EndLoading() {
  FComponentState.Exclure(csLoading);
  FComponentState.Exclure(csReading);
  Loaded();
}

}  // namespace orv
