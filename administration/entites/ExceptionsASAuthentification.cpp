/*
 * Gives each exception its text, a resource string unless a refused login brings its own message,
 * and declares both classes so that they can travel serialised.
 */
#include "administration/entites/ExceptionsASAuthentification.h"

#include "administration/entites/Chaines_Entites.h"

namespace orv {

ESAEchecAuthentification::ESAEchecAuthentification(String AMessage)
    : EExceptionSerialisable(AMessage.empty() ? String(RS_ErreurAuthentification) : std::move(AMessage)) {}

ESANonAutorise::ESANonAutorise(String) : EExceptionSerialisable(String(RS_DroitsUtilisateurInsuffisants)) {}

void DeclarerExceptionsASAuthentification() {
  DeclarerClasseSerialisable<ESAEchecAuthentification>();
  DeclarerClasseSerialisable<ESANonAutorise>();
}

}  // namespace orv
