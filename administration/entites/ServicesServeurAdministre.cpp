#include "administration/entites/ServicesServeurAdministre.h"

#include "comm/services/SerialisateursParametresInterlocuteur.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

namespace {

// Each callback parameter of AInfo is served by this side under its own description.
template <class ICallback>
void ServirCallback(IInfoServiceInvocable& AInfo, StringView AMethode, StringView AParametre) {
  AInfo.ChercherMethode(AMethode)
      ->ParametreNomme(AParametre)
      .SetSerialisateur(Creer<TSerialisateurParametreCallback>(true, InfoServiceInvocable<ICallback>()));
}

}  // namespace

Ref<IInfoServiceInvocable> DescriptionServiceSystemeFichiersADistance(uint32_t AAutorisationsSpeciales) {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceSystemeFichiersADistance>(AAutorisationsSpeciales);
  IInfoServiceInvocable& i = *info;
  ServirCallback<ICallbackWorkerServiceSystemeFichiersADistance>(i, u"EnregistrementCible", u"AWorker");
  ServirCallback<ICallbackInfoServeur>(i, u"GetInfosServeur", u"ACallback");
  ServirCallback<ICallbackPartageMemorises>(i, u"GetPartageMemorises", u"ACallback");
  ServirCallback<ICallbackAccesChemin>(i, u"TestAccesChemin", u"ACallback");
  ServirCallback<ICallbackListeRepertoire>(i, u"GetRepertoiresFils", u"ACallback");
  ServirCallback<ICallbackListeRepertoiresEtFichiers>(i, u"GetRepertoiresEtFichiers", u"ACallback");
  ServirCallback<ICallbackContenuFichier>(i, u"RecupererContenuFichier", u"ACallback");
  for (StringView methode : {StringView(u"GetInfosServeur"), StringView(u"GetPartageMemorises"),
                             StringView(u"TestAccesChemin"), StringView(u"GetRepertoiresFils"),
                             StringView(u"GetRepertoiresEtFichiers"), StringView(u"RecupererContenuFichier")})
    ServirCallback<ICallbackStatutOperation>(i, methode, u"ACallbackAttente");
  for (StringView methode : {StringView(u"CreerDossier"), StringView(u"RenommerDossier"), StringView(u"EditerPartage"),
                             StringView(u"EnregistrerContenuFichier")})
    ServirCallback<ICallbackStatutOperation>(i, methode, u"ACallback");
  return info;
}

void DeclarerServiceAdministrationApplicatifServeur() {
  DeclarerInterfaceInvocable<IServiceAdministrationApplicatifServeur>();
}

void DeclarerServiceSystemeFichiersADistance() {
  DeclarerInterfaceInvocable<ICallbackInfoServeur>();
  DeclarerInterfaceInvocable<ICallbackPartageMemorises>();
  DeclarerInterfaceInvocable<ICallbackAccesChemin>();
  DeclarerInterfaceInvocable<ICallbackListeRepertoire>();
  DeclarerInterfaceInvocable<ICallbackListeRepertoiresEtFichiers>();
  DeclarerInterfaceInvocable<ICallbackContenuFichier>();
  DeclarerInterfaceInvocable<ICallbackWorkerServiceSystemeFichiersADistance>();
  DeclarerInterfaceInvocable<IServiceSystemeFichiersADistance>();
  DeclarerDescriptionLocale(IServiceSystemeFichiersADistance::IID, &DescriptionServiceSystemeFichiersADistance);
}

}  // namespace orv
