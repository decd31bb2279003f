// The form pages service: shows by name the explanation page of a console
// form (a box described in the interface-text module, see
// KBTraductionEditeur.h) and tells its title. The console registers one in
// the extension dictionary under IMonsieurFiche at start-up; the forms' help
// buttons find it there. GUI thread only.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

class TMonsieurFiche : public TObjetInterfacable, public IMonsieurFiche {
  ORV_CLASSE(TMonsieurFiche, TObjetInterfacable, IMonsieurFiche)
public:
  // Auto-free.
  TMonsieurFiche() : TObjetInterfacable(true) {}

  // Shows the page modally: the modal result of the button that closed it,
  // 0 for a page that builds no box, a missing page or any error.
  int32_t AfficherFiche(StringView ANom) override;
  // The page's "titre"; empty for a missing page or one that is not a JSON object.
  String TitreFiche(StringView ANom) override;
  int32_t AfficherFiche2(StringView ANom) override { return AfficherFiche(ANom); }
  String TitreFiche2(StringView ANom) override { return TitreFiche(ANom); }
};

}  // namespace orv
