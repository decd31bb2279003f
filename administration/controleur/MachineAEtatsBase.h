// The base of the console's state machines: what every machine keeps (the application information
// of the entity that owns it, the information object it shares with its connection manager, the
// network-message display, and the two faces of its disconnection handler) and the disconnection
// notice it passes on to that handler. GUI thread only.
#pragma once

#include <cstdint>

#include "administration/controleur/InformationsMachineAEtats.h"
#include "administration/controleur/MessagesEvenementsReseau.h"
#include "foundation/properties/I_InformationApplication.h"
#include "users/connexion/DeconnexionApplicatif.h"

namespace orv {

class IMachineAEtatsBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7DA79816-BBA1-4AD1-83C8-FE1783554405}");
  virtual Ref<IInformationsMachineAEtats> GetInformations() = 0;
  // Passed unchanged to the disconnection handler (nothing without one).
  virtual void TraiterDeconnexionApplicative(uint8_t AMode, int64_t ADelaiMs, bool AInformerModule, int32_t AValeur1,
                                             int32_t AValeur2) = 0;
  // Does nothing here.
  virtual void Operation3() = 0;

protected:
  ~IMachineAEtatsBase() = default;
};

// The state kept by every machine and the base's answers. A machine implements IMachineAEtatsBase
// through its own interface (which derives from it) and answers with these.
class TMachineAEtatsBase : public TObjetInterfacable {
  ORV_CLASSE(TMachineAEtatsBase, TObjetInterfacable)
public:
  TMachineAEtatsBase(bool AAutoLiberation, const Ref<IInformationApplication>& AInformationApplication,
                     const Ref<IInformationsMachineAEtats>& AInformations,
                     const Ref<IGestionMessagesEvenementsReseau>& AGestionMessages);

  const Ref<IInformationsMachineAEtats>& Informations() const { return FInformations; }
  // Passed unchanged to the disconnection handler (nothing without one).
  void TransmettreDeconnexionApplicative(uint8_t AMode, int64_t ADelaiMs, bool AInformerModule, int32_t AValeur1,
                                         int32_t AValeur2);

  // The one hook of the machines; nothing here.
  virtual void Operation() {}

protected:
  Ref<IInformationApplication> FInformationApplication;
  Ref<IInformationsMachineAEtats> FInformations;
  Ref<IGestionMessagesEvenementsReseau> FGestionMessages;
  // Set by the derived machine.
  Ref<IGestionDeconnexionApplicatif> FGestionDeconnexion;
  Ref<INotifCSDeconnexion> FNotifDeconnexion;
};

}  // namespace orv
