#include "foundation/time/DeclarerClassesTemps.h"

#include "foundation/time/KBZipper.h"

namespace orv {

void DeclarerClassesTemps() { DeclarerClasseSerialisable<TErreurExtracteurArchiveInconnu>(); }

}  // namespace orv
