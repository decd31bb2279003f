// The two windows that host the system configuration screen: the skinned dialog the console shows
// modally in its own process, and the plain main window of the configuration role, which also closes
// when another process of this program asks it to stop (before an update). Both are at least
// 900 x 400, centred on the main window, and pass F5 and the close query to the screen.
#pragma once

#include <memory>

#include "platform/vcl/Forms.h"
#include "screens/parametres/FrameConfigAdminWindows.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TRecepteurMessagesInterProcessus;

class TFicheConfigAdminWindowsSkinnee : public TKBSkinForm {
public:
  TFicheConfigAdminWindowsSkinnee(TComponent* AOwner, const TypeMachineConfigAdminWindows& AMachine);

  // The caption from the request, then the screen's own initialisation: false when nothing is to show.
  bool Initialiser(const TypeParamConfigAdminWindows& AParam, const Ref<ISessionsClientsHttp>& ASessions,
                   const Ref<IAttente>& AAttente);
  TFrameConfigAdminWindows& Frame() { return *FFrame; }

private:
  TFrameConfigAdminWindows* FFrame = nullptr;  // owned as a component
};

class TFicheConfigAdminWindows : public TForm {
public:
  // AArret: the stop request is received on the local channel of that folder (the user's runtime
  // folder when empty).
  TFicheConfigAdminWindows(TComponent* AOwner, const TypeMachineConfigAdminWindows& AMachine,
                           std::string ADossierCanal = {});
  ~TFicheConfigAdminWindows() override;

  bool Initialiser(const TypeParamConfigAdminWindows& AParam, const Ref<ISessionsClientsHttp>& ASessions,
                   const Ref<IAttente>& AAttente);
  TFrameConfigAdminWindows& Frame() { return *FFrame; }
  uint32_t MessageArret() const { return FMessageArret; }

  // Called when the window closes or the stop request arrives (the role ends its loop).
  std::function<void()> OnTerminer;

private:
  TFrameConfigAdminWindows* FFrame = nullptr;  // owned as a component
  uint32_t FMessageArret = 0;
  std::unique_ptr<TRecepteurMessagesInterProcessus> FRecepteur;
};

// The screen in this process: the skinned dialog shown modally over AOwner when it has something to
// show. Returns the result of the service action asked for (true when none).
bool AfficherDialogueConfigAdminWindows(TWinControl* AOwner, const TypeParamConfigAdminWindows& AParam,
                                        const Ref<ISessionsClientsHttp>& ASessions, const Ref<IAttente>& AAttente);

}  // namespace orv
