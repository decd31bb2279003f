#include "administration/serveurov/InstanciateurServeurOV.h"

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_DossiersApplication.h"

namespace orv {

TInstanciateurGestionServeurAdministreServeurOV::TInstanciateurGestionServeurAdministreServeurOV(
    const TypeContexteServeurOV& AContexte)
    : TObjetInterfacable(true), FContexte(AContexte) {}

std::unique_ptr<TGestionServeurAdministreSignale> TInstanciateurGestionServeurAdministreServeurOV::CreerGestionServeur(
    const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs, StringView AIdentifiantServeur) {
  const TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  Ref<IVerrouillageAdministrationAuthentification> verrouillage;
  dictionnaire.TryGet(verrouillage);
  Ref<IListePersistanceParametresApplicatif> persistances;
  dictionnaire.TryGet(persistances);
  const Ref<IPersistanceParametresApplicatif> persistance =
      persistances ? persistances->GetPersistance(NDS_Application) : nullptr;
  return CreerPossede<TGestionServeurAdministreServeurOV>(FContexte, AFabriqueConnecteurs, AIdentifiantServeur,
                                                          verrouillage, persistance);
}

}  // namespace orv
