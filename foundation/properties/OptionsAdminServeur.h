// Options of the administration console itself ("Options Admin Serveur").
#pragma once

#include "foundation/properties/OptionsDynamiques.h"

namespace orv {

struct TypeOptionsAdminServeur {
  bool debug = false;
  bool ForcerVisibiliteBarre = false;
};

const TDescriptionOptions& DescriptionOptionsDe(TypeOptionsAdminServeur*);

TypeOptionsAdminServeur& OptionsAdminServeur();

}  // namespace orv
