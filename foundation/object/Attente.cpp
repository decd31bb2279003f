#include "foundation/object/Attente.h"

#include "foundation/object/Chaines_Attente.h"

namespace orv {

EAbort CreerExceptionArretApplication() { return EAbort(String(RS_ArretApplication)); }

}  // namespace orv
