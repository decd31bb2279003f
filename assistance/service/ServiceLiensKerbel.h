// The documentation links service the lower screens ask for through the
// extension dictionary (IServiceLiensAssistance): the maker's redirect links.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "ui/controls/ServiceLiensAssistance.h"

namespace orv {

class TServiceLiensKerbel : public TObjetInterfacable, public IServiceLiensAssistance {
  ORV_CLASSE(TServiceLiensKerbel, TObjetInterfacable, IServiceLiensAssistance)
public:
  using TObjetInterfacable::TObjetInterfacable;
  // AClient is the flag of the redirect address ("clientlourd").
  String LienPageRenforcerSecurite(const Ref<IInformationApplication>& AInfosProduit, StringView ALangue,
                                   StringView AClient) override;
};

// Registers the service in the application's extension dictionary (at
// start-up, on the GUI thread); a second call changes nothing.
void EnregistrerServiceLiensKerbel();

}  // namespace orv
