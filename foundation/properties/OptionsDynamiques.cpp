/*
 * Finds an option by path, ignoring letter case, through a linear search that returns a pointer
 * into the set's static table.
 */
#include "foundation/properties/OptionsDynamiques.h"

#include "platform/rtl/Casse.h"

namespace orv {

const TInfoOption* TDescriptionOptions::Trouver(StringView AChemin) const {
  const String cle = MajusculesInvariant(AChemin);
  // Sizes are compared first, so only paths of equal length are converted to upper case.
  for (const TInfoOption& option : Options)
    if (option.Chemin.size() == cle.size() && MajusculesInvariant(option.Chemin) == cle) return &option;
  return nullptr;
}

}  // namespace orv
