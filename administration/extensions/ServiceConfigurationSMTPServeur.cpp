#include "administration/extensions/ServiceConfigurationSMTPServeur.h"

namespace orv {

void DeclarerServiceConfigurationSMTPServeur() {
  DeclarerInterfaceInvocable<ICallbackEMail>();
  DeclarerInterfaceInvocable<IServiceConfigurationSMTPServeur>();
}

}  // namespace orv
