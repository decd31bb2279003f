// The ICU collation service. Created once by the application at start-up
// (and registered among its extensions under IGestionIcu): when comparisons
// through ICU are enabled, it installs the comparison hook, so that every
// locale comparison of the console (list sorts, searches, the three-way text
// comparisons) goes to ICU collators of the user's locale or of the root
// locale; the native comparison only breaks ties.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/text/I_GestionIcu.h"

namespace orv {

class TGestionIcu : public TObjetInterfacable, public IGestionIcu {
  ORV_CLASSE(TGestionIcu, TObjetInterfacable, IGestionIcu)
public:
  // aComparaisonsParIcu: the library option that enables comparisons through
  // ICU. Raises Exception (RS_ExceptionIcu_DS) when ICU fails to start.
  TGestionIcu(bool AAutoLiberation, bool AComparaisonsParIcu);
  ~TGestionIcu() override;

  bool EstCharge() override { return FCharge; }
  Ref<IComparateurChaines> CreerComparateur(int32_t AForce, uint32_t ALocale) override;
  Ref<IComparateurChaines> CreerComparateur(int32_t AForce, StringView ANomLocale) override;

private:
  bool FCharge = false;
};

}  // namespace orv
