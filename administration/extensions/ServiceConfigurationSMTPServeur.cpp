/*
 * Describes the e-mail sending service, replacing the serialiser of one parameter, and registers
 * its interfaces with that description.
 */
#include "administration/extensions/ServiceConfigurationSMTPServeur.h"

#include "comm/services/SerialisateursParametresInterlocuteur.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

Ref<IInfoServiceInvocable> DescriptionServiceConfigurationSMTPServeur(uint32_t AAutorisationsSpeciales) {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceConfigurationSMTPServeur>(AAutorisationsSpeciales);
  // Both names are looked up as text, so renaming Tester or ACallback in the interface declaration
  // means changing them here too. The callback serialiser gets its own description of
  // ICallbackEMail.
  info->ChercherMethode(u"Tester")
      ->ParametreNomme(u"ACallback")
      .SetSerialisateur(Creer<TSerialisateurParametreCallback>(true, InfoServiceInvocable<ICallbackEMail>()));
  return info;
}

void DeclarerServiceConfigurationSMTPServeur() {
  DeclarerInterfaceInvocable<ICallbackEMail>();
  DeclarerInterfaceInvocable<IServiceConfigurationSMTPServeur>();
  DeclarerDescriptionLocale(IServiceConfigurationSMTPServeur::IID, &DescriptionServiceConfigurationSMTPServeur);
}

}  // namespace orv
