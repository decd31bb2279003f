/*
 * Builds the exception with its fixed resource text, whatever argument is passed, and declares its
 * class as serialisable.
 */
#include "administration/entites/ExceptionsAdministrationADistance.h"

#include "administration/entites/Chaines_Entites.h"

namespace orv {

ExceptionNecessiteBaseChargee::ExceptionNecessiteBaseChargee(String)
    : EExceptionSerialisable(String(RS_LaBaseDoitEtreChargee)) {}

void DeclarerExceptionsAdministrationADistance() { DeclarerClasseSerialisable<ExceptionNecessiteBaseChargee>(); }

}  // namespace orv
