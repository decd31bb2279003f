/*
 * Gives the derived state machines their shared state and one way to pass a disconnection notice
 * on to the handler that the derived machine installs.
 */
#include "administration/controleur/MachineAEtatsBase.h"

namespace orv {

TMachineAEtatsBase::TMachineAEtatsBase(bool AAutoLiberation,
                                       const Ref<IInformationApplication>& AInformationApplication,
                                       const Ref<IInformationsMachineAEtats>& AInformations,
                                       const Ref<IGestionMessagesEvenementsReseau>& AGestionMessages)
    : TObjetInterfacable(AAutoLiberation),
      FInformationApplication(AInformationApplication),
      FInformations(AInformations),
      FGestionMessages(AGestionMessages) {}

// The base constructor leaves FGestionDeconnexion null, so a notice that comes before the derived
// machine has set it is dropped without error.
void TMachineAEtatsBase::TransmettreDeconnexionApplicative(uint8_t AMode, int64_t ADelaiMs, bool AInformerModule,
                                                           int32_t AValeur1, int32_t AValeur2) {
  if (FGestionDeconnexion)
    FGestionDeconnexion->TraiterDeconnexionApplicative(AMode, ADelaiMs, AInformerModule, AValeur1, AValeur2);
}

}  // namespace orv
