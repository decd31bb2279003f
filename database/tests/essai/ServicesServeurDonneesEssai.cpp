#include "database/tests/essai/ServicesServeurDonneesEssai.h"

#include "comm/services/SerialisateursParametresInterlocuteur.h"
#include "foundation/serialisation/ObjetSerialisable.h"

namespace orv::test {

void DeclarerServicesServeurDonneesEssai() {
  DeclarerInterfaceInvocable<IServiceBaseServeurEssai>();
  DeclarerInterfaceInvocable<IServiceEditionServeurEssai>();
  DeclarerClasseSerialisable<ERefusServeurDonneesEssai>();
}

Ref<IInfoServiceInvocable> DescriptionServiceBaseServeurEssai() {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceBaseServeurEssai>();
  info->ChercherMethode(u"ChargerBase")
      ->Parametres(1)
      ->SetSerialisateur(
          Creer<TSerialisateurParametreCallback>(true, InfoServiceInvocable<ICallbackFinFabricationFlux>()));
  return info;
}

Ref<IInfoServiceInvocable> DescriptionNotificationCommandesEssai() {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<INotifieurCSCommandesModifications>();
  info->ChercherMethode(u"SurNotificationCommandes")->AutorisationsSpeciales |= kAutCibleCommandesEssai;
  return info;
}

}  // namespace orv::test
