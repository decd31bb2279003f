// The process-wide place where notifications about the whole application are published: any part
// of the console asks it for the multicast invoker of a notification type and subscribes to it or
// broadcasts through it. The application object registers it at start-up (IGestionGlobaleEvenements)
// and tells every subscriber through it that the application closes. GUI thread only.
#pragma once

#include <memory>

#include "comm/services/InvocateursMultiples.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

// "The application closes": broadcast once by the application object's finalisation, before the
// shared services go.
struct TNotifFermetureApplication : TypePtrMethode<> {};

class IGestionGlobaleEvenements : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2E6F3B1D-8A47-4C59-B0D2-95E1C7A46F38}");
  // The manager of the application's invokers; it lives as long as this object.
  virtual TGestionnaireInvocateursMultiples& GetGestionnaireInvocateurs() = 0;
};

class TGestionGlobaleEvenements : public TObjetInterfacable, public IGestionGlobaleEvenements {
  ORV_CLASSE(TGestionGlobaleEvenements, TObjetInterfacable, IGestionGlobaleEvenements)
public:
  // A failing subscriber ends the broadcast (geiAbandonner) and its exception reaches the caller.
  explicit TGestionGlobaleEvenements(bool AAutoLiberation);
  ~TGestionGlobaleEvenements() override;

  TGestionnaireInvocateursMultiples& GetGestionnaireInvocateurs() override { return *FGestionnaireInvocateurs; }

private:
  std::unique_ptr<TGestionnaireInvocateursMultiples> FGestionnaireInvocateurs;
};

}  // namespace orv
