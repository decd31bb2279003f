/*
 * Gives callers a reference to one shared record, so a flag set through it is seen everywhere.
 */
#include "foundation/properties/RestrictionsApiWindows.h"

#include "platform/rtl/InstanceGlobale.h"

namespace orv {

namespace {
TInstanceGlobale<TypeRestrictionsApiWindows> GRestrictionsApiWindows;
}  // namespace

TypeRestrictionsApiWindows& RestrictionsApiWindows() { return GRestrictionsApiWindows.Obtenir(); }

}  // namespace orv
