// The dynamic options of an administered server as they travel between the console and the server:
// one XML text holding several option sets.
#pragma once

#include <vector>

#include "shell/options/OptionsWrapper.h"

namespace orv {

// A root "root" holding, per wrapper in the order given, an element "optionsdyn" whose attribute
// "nom" is the set's name and whose content is its FValeurs, each wrapper first brought up to date
// (Initialiser when AReinitialiser, else Appliquer). The document's XML text.
String ConstruireXMLOptionsDynamiques(const std::vector<TOptionsWrapper*>& AWrappers, bool AReinitialiser);

}  // namespace orv
