/*
 * Makes the users-base services known to the serialisation layer, one declaration for each
 * interface. The interfaces come from this folder's header and from the schema headers it
 * includes, apart from the outside identifiers' one, whose schema header is included here.
 */
#include "users/evenements/ServicesUTI.h"

#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"

namespace orv {

void DeclarerServicesUTI() {
  DeclarerInterfaceInvocable<IServiceUtilisateur>();
  DeclarerInterfaceInvocable<IServiceFamilleBU>();
  DeclarerInterfaceInvocable<IServiceSousFamilleBU>();
  DeclarerInterfaceInvocable<IServiceRelationFamilleBU>();
  DeclarerInterfaceInvocable<IServiceIdSourceIdentifiant>();
  DeclarerInterfaceInvocable<IServicePaysBU>();
  DeclarerInterfaceInvocable<IServiceRegionBU>();
  DeclarerInterfaceInvocable<IServiceVilleBU>();
  DeclarerInterfaceInvocable<IServiceGroupeUtilisateurs>();
  DeclarerInterfaceInvocable<IServicePolitiqueSecurite>();
  DeclarerInterfaceInvocable<IServiceGestionDoubleAuthentification>();
  DeclarerInterfaceInvocable<IServiceImportBaseUtilisateurs>();
}

}  // namespace orv
