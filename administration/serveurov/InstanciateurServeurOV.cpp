/*
 * Makes data-server entities for the registry of administered servers and declares itself to the
 * meta-information so that it can be created by interface. An instance made that way starts with
 * an empty context, so Parametrer has to supply the console's services before CreerGestionServeur
 * is called. Each entity made afterwards receives that same context, plus the lock and the
 * parameter persistence looked up in the extension dictionary.
 */
#include "administration/serveurov/InstanciateurServeurOV.h"

#include "administration/serveurov/Chaines_ServeurOV.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/MetaInfo.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

TInstanciateurGestionServeurAdministreServeurOV::TInstanciateurGestionServeurAdministreServeurOV(
    const TypeContexteServeurOV& AContexte)
    : TObjetInterfacable(true), FContexte(AContexte) {}

// Leaves the context empty; this is the constructor that the declared factory uses.
TInstanciateurGestionServeurAdministreServeurOV::TInstanciateurGestionServeurAdministreServeurOV()
    : TObjetInterfacable(true) {}

void TInstanciateurGestionServeurAdministreServeurOV::Parametrer(
    const TypeParametresInstanciateurServeurs& AParametres) {
  // Seven fields are replaced. The others, such as the DPI source, the clocks and the service
  // manager, keep what the constructor put there.
  FContexte.SessionsHttp = AParametres.SessionsHttp;
  FContexte.Attente = AParametres.Attente;
  FContexte.Description = AParametres.Description;
  FContexte.GestionTraitementDiffere = AParametres.GestionTraitementDiffere;
  FContexte.InformationApplication = AParametres.InformationApplication;
  FContexte.GestionGlobaleEvenements = AParametres.GestionGlobaleEvenements;
  // The update client is one object under both of its interfaces.
  FContexte.ClientSvcMajSecondaire = Interroger<IClientSvcMaj>(AParametres.ClientSvcMajSecondaire);
}

std::unique_ptr<TGestionServeurAdministreSignale> TInstanciateurGestionServeurAdministreServeurOV::CreerGestionServeur(
    const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs, StringView AIdentifiantServeur) {
  // Stops here because the entity's constructor dereferences the event manager without testing it.
  if (!FContexte.GestionGlobaleEvenements) throw EInvalidOperation(String(RS_InstanciateurServeursSansServices));
  const TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  // Both lookups are optional: a service that is not registered stays nil and is passed on as
  // such.
  Ref<IVerrouillageAdministrationAuthentification> verrouillage;
  dictionnaire.TryGet(verrouillage);
  Ref<IListePersistanceParametresApplicatif> persistances;
  dictionnaire.TryGet(persistances);
  // Nil when no persistence list is registered; the entity then neither reads nor saves its
  // display settings.
  const Ref<IPersistanceParametresApplicatif> persistance =
      persistances ? persistances->GetPersistance(NDS_Application) : nullptr;
  return CreerPossede<TGestionServeurAdministreServeurOV>(FContexte, AFabriqueConnecteurs, AIdentifiantServeur,
                                                          verrouillage, persistance);
}

namespace {

class TFabriqueInstanciateurServeursOV : public TCustomInstanciateur {
  ORV_CLASSE(TFabriqueInstanciateurServeursOV, TCustomInstanciateur)
public:
  using TCustomInstanciateur::TCustomInstanciateur;
  // Creation works through InstancierInterface only; asking for a plain object gives nil.
  std::unique_ptr<TObject> Instancier() override { return nullptr; }
  Ref<IInterface> InstancierInterface() override {
    return Ref<IInterface>(static_cast<IInstanciateurGestionServeurAdministre*>(
        Creer<TInstanciateurGestionServeurAdministreServeurOV>().get()));
  }
};

}  // namespace

void DeclarerInstanciateurServeursOV() {
  const Ref<IMetaInfoClasse> mi =
      TSingletonMetaInfo::GetMetaInfoClasse(TInstanciateurGestionServeurAdministreServeurOV::StaticClassType());
  // The test makes a repeated call harmless: once the class carries an IInstanciateur, no second
  // one is added.
  if (!Supports<IInstanciateur>(mi))
    mi->AjouterExtension(IInstanciateur::IID, Creer<TFabriqueInstanciateurServeursOV>(
                                                  TInstanciateurGestionServeurAdministreServeurOV::StaticClassType()));
}

}  // namespace orv
