/*
 * Spreads an enabled or disabled state through a control tree by recursion over the windowed
 * children. The handler runs only on enabling, after the whole walk, so it can adjust descendants
 * without being overwritten by it.
 */
#include "ui/skin/KBTransmetteurActivation.h"

#include <algorithm>

namespace orv {

void TKBTransmetteurActivation::MAJActivationDesDescandants(bool AActivation) {
  TransmettreActivation(FParent, AActivation);
  if (AActivation && FSurActivation && FParent) FSurActivation(*FParent);
}

void TKBTransmetteurActivation::TransmettreActivation(TControl* AControle, bool AActivation) {
  TransmettreActivation(AControle, AActivation, {});
}

void TKBTransmetteurActivation::TransmettreActivation(TControl* AControle, bool AActivation,
                                                      std::span<TControl* const> AControlesAIgnorer) {
  auto* conteneur = dynamic_cast<TWinControl*>(AControle);
  if (!conteneur) return;
  for (int i = 0; i < conteneur->ControlCount(); ++i) {
    TControl* enfant = conteneur->Controls(i);
    // An ignored child is skipped with everything under it; the list goes down with the recursion,
    // so it applies at each depth entered.
    if (std::find(AControlesAIgnorer.begin(), AControlesAIgnorer.end(), enfant) != AControlesAIgnorer.end()) continue;
    enfant->SetEnabled(AActivation);
    if (!dynamic_cast<ITransmetteurActivable*>(enfant)) TransmettreActivation(enfant, AActivation, AControlesAIgnorer);
  }
}

}  // namespace orv
