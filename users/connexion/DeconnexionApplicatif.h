// The server's disconnection notices as the console receives them: a coming disconnection and the
// suspension of the console's address after too many failed identifications. The notices reach
// the link's communication module first (when asked), then the caller's handler (the controller
// client's state machine). Modes are TypeModeDeconnexionApplicatif ordinals, passed on unchanged.
// GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/object/ObjetInterfacable.h"
#include "users/connexion/ServicesLogin.h"

namespace orv {

// The communication module's disconnection-notice method.
using TNotificationDeconnexionModule = std::function<void(uint8_t AMode, int64_t ADelaiMs)>;
// The caller's handler: mode, delay, then two further values (zeros for the server's notices).
using TGestionnaireDeconnexionApplicatif =
    std::function<void(uint8_t AMode, int64_t ADelaiMs, int32_t AValeur1, int32_t AValeur2)>;

class IGestionDeconnexionApplicatif : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0C43B79B-5126-47E0-9DD0-6815B91E8C85}");
  // Tells the communication module first when AInformerModule is set, then the handler.
  virtual void TraiterDeconnexionApplicative(uint8_t AMode, int64_t ADelaiMs, bool AInformerModule, int32_t AValeur1,
                                             int32_t AValeur2) = 0;

protected:
  ~IGestionDeconnexionApplicatif() = default;
};

// Built auto-free.
class TGestionDeconnexionApplicatif : public TObjetInterfacable,
                                      public IGestionDeconnexionApplicatif,
                                      public INotifCSDeconnexion {
  ORV_CLASSE(TGestionDeconnexionApplicatif, TObjetInterfacable, IGestionDeconnexionApplicatif, INotifCSDeconnexion)
public:
  // Either may be empty.
  TGestionDeconnexionApplicatif(TNotificationDeconnexionModule AModuleCommunication,
                                TGestionnaireDeconnexionApplicatif AGestionnaire);

  void TraiterDeconnexionApplicative(uint8_t AMode, int64_t ADelaiMs, bool AInformerModule, int32_t AValeur1,
                                     int32_t AValeur2) override;
  // The handler with the mode and zeros.
  void SurDeconnexionImminente(uint8_t AMode) override;
  // The module (mode and delay), then the handler with the mode and the delay.
  void SurNotificationBlacklistage(uint8_t AMode, int64_t ADelaiAvantReconnexionMs) override;

private:
  TNotificationDeconnexionModule FModuleCommunication;
  TGestionnaireDeconnexionApplicatif FGestionnaire;
};

}  // namespace orv
