// The console lock as the administered entities see it: whether the current entity is locked,
// locking everything, the inactivity delay and the lock button of the main window. The entities
// hold it and call it; the application object makes the one implementation and registers it in the
// extension dictionary under IVerrouillageAdministrationAuthentification. The button is reached
// through a small model (IModeleBoutonVerrou), so that no window class enters the layers below the
// windows. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "comm/services/InvocateursMultiples.h"
#include "foundation/object/Interface.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

// Told after every change of lock state; AVerrou true: now locked.
using TEvenementNotificationChangementVerrouillageIU = TypePtrMethode<bool>;
using TInvocateurNotificationChangementVerrouillageIU = TObjInvocateurMultiplePtrMethode<bool>;

// What the lock sets up on the main window's lock button.
class IModeleBoutonVerrou : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{423DDFCC-CDDB-40F8-8FE5-487C790B1B79}");
  // Pressed: the console is unlocked.
  virtual bool GetEnfonce() = 0;
  virtual void SetEnfonce(bool AEnfonce) = 0;
  // The hint while pressed and the one while released.
  virtual void SetIndications(StringView AIndicationEnfonce, StringView AIndicationRelache) = 0;
  // Two characters of the pictogram font drawn one over the other, without colours of their own.
  virtual void SetPictogramme(uint16_t ACaractere, uint16_t ASurimpression) = 0;
  // A group index with every button allowed up makes the button toggle.
  virtual void SetGroupIndex(int32_t AGroupIndex) = 0;
  virtual void SetAllowAllUp(bool AAllowAllUp) = 0;
  virtual void SetVisible(bool AVisible) = 0;
  virtual void SetShowHint(bool AShowHint) = 0;
  virtual void SetDrawButtonFace(bool ADrawButtonFace) = 0;
  virtual void SetTabStop(bool ATabStop) = 0;
  // Who hears the presses of the button's mouse buttons (ADroit: the right one), before the click.
  using TypeSurAppui = std::function<void(bool ADroit)>;
  virtual void SetSurAppui(TypeSurAppui ASurAppui) = 0;
  // The button's bottom left corner, in screen coordinates: where a menu of the button opens.
  virtual TPoint GetPointBasGaucheEcran() = 0;

protected:
  ~IModeleBoutonVerrou() = default;
};

class IVerrouillageAdministrationAuthentification : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{93865882-AA0F-4021-8D62-758556098E53}");
  // The current entity is locked.
  virtual bool GetVerrouille() = 0;
  // Nothing when the state is already AVerrouille, else AppliquerVerrouillage.
  virtual void SetVerrouille(bool AVerrouille) = 0;
  // Locks every entity and stops the inactivity monitor; notifies true.
  virtual void VerrouillerTout() = 0;
  // Applies the state to the current entity, restarts or stops the monitor, then notifies, also
  // when applying raised.
  virtual void AppliquerVerrouillage(bool AVerrouille) = 0;
  // The inactivity delay, in seconds.
  virtual int32_t GetDelai() = 0;
  // Saves the delay and restarts the countdown.
  virtual void SetDelai(int32_t ADelai) = 0;
  virtual void ActiverControle(bool AActif) = 0;
  // When the countdown ends.
  virtual TDateTime GetFinDelai() = 0;
  virtual void InitialiserBouton(IModeleBoutonVerrou& ABouton) = 0;
  // Pressed exactly when the current entity is not locked.
  virtual void ActualiserBouton(IModeleBoutonVerrou& ABouton) = 0;
  // Subscribers add their handler here; valid while the lock lives.
  virtual TInvocateurNotificationChangementVerrouillageIU& GetNotifications() = 0;

protected:
  ~IVerrouillageAdministrationAuthentification() = default;
};

}  // namespace orv
