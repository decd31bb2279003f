// The command "Mise à jour ..." of the configuration menu: the update settings of the console in
// a dialog with "Fermer", over the update client registered in the application's extensions.
// The remote-servers banner puts it in the menu. GUI thread only.
#pragma once

#include "platform/vcl/ActnList.h"
#include "screens/parametres/FrameConfigMaj.h"

namespace orv {

class TAction_MiseAJour : public TAction {
public:
  // AModificateurs and AServices are handed to the settings frame (the keyboard's and the
  // system's by default); AServices must outlive the action.
  explicit TAction_MiseAJour(TComponent* AOwner, TFrameConfigMaj::TModificateurs AModificateurs = nullptr,
                             IGestionnaireServices* AServices = nullptr);

  // Shows the settings modally; raises when no update client is registered.
  void Action_MiseAJourExecute();

private:
  TFrameConfigMaj::TModificateurs FModificateurs;
  IGestionnaireServices* FServices;
};

}  // namespace orv
