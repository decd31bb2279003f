/*
 * Builds the exception and returns it; throwing is left to the caller.
 */
#include "foundation/object/Attente.h"

#include "foundation/object/Chaines_Objet.h"

namespace orv {

EAbort CreerExceptionArretApplication() { return EAbort(String(RS_ArretApplication)); }

}  // namespace orv
