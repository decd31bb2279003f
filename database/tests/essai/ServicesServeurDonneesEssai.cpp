#include "database/tests/essai/ServicesServeurDonneesEssai.h"

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/SerialisateursParametresInterlocuteur.h"
#include "foundation/serialisation/ObjetSerialisable.h"

namespace orv::test {

void DeclarerServicesServeurDonneesEssai() {
  DeclarerInterfaceInvocable<IServiceBaseServeurEssai>();
  DeclarerInterfaceInvocable<IServiceEditionServeurEssai>();
  DeclarerClasseSerialisable<ERefusServeurDonneesEssai>();
  // The notification proxies a server sends are checked against these options.
  DeclarerOptionsServiceInvocable(*DescriptionNotificationCommandesEssai());
}

Ref<IInfoServiceInvocable> DescriptionServiceBaseServeurEssai() {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceBaseServeurEssai>();
  TInfoMethodeServiceInvocable* methode = info->ChercherMethode(u"ChargerBase");
  for (int32_t i = 0; i < methode->NombreParametres(); ++i)
    if (methode->Parametres(i)->Nom == u"ACallback")
      methode->Parametres(i)->SetSerialisateur(
          Creer<TSerialisateurParametreCallback>(true, InfoServiceInvocable<ICallbackFinFabricationFlux>()));
  return info;
}

Ref<IInfoServiceInvocable> DescriptionNotificationCommandesEssai() {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<INotifieurCSCommandesModifications>();
  info->ChercherMethode(u"SurNotificationCommandes")->AutorisationsSpeciales |= kAutCibleCommandesEssai;
  return info;
}

}  // namespace orv::test
