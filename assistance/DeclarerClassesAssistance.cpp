#include "assistance/DeclarerClassesAssistance.h"

#include "assistance/service/ServiceLiensKerbel.h"

namespace orv {

void DeclarerClassesAssistance() { EnregistrerServiceLiensKerbel(); }

}  // namespace orv
