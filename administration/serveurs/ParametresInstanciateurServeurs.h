// What the console hands the maker of its data-server entities. The console object does not know
// the product's entity class: it creates the maker by its class name through the class registry
// (an IInstanciateurGestionServeurAdministre built empty), then gives it the console's services
// through this interface before the registry of administered servers asks it for any entity.
// GUI thread only.
#pragma once

#include "foundation/object/Attente.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/results/RefJsonObject.h"
#include "shell/miseajour/ClientsSvcMaj.h"
#include "shell/noyau/GestionGlobaleEvenements.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

// The class name under which the product's maker of data-server entities is declared.
inline constexpr StringView kClasseInstanciateurServeursOV = u"TInstanciateurGestionServeurAdministreServeurOV";

struct TypeParametresInstanciateurServeurs {
  Ref<ISessionsClientsHttp> SessionsHttp;
  Ref<IAttente> Attente;
  // The console's description of itself, which its interlocutors present to the servers.
  Ref<IRefJsonObject> Description;
  Ref<IGestionTraitementDiffere> GestionTraitementDiffere;
  Ref<IInformationApplication> InformationApplication;
  Ref<IGestionGlobaleEvenements> GestionGlobaleEvenements;
  // Nil outside remote administration (no update client then).
  Ref<IClientSvcMajSecondaire> ClientSvcMajSecondaire;
};

class IParametrageInstanciateurServeurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6D0F3B52-9A41-4C7E-B8D2-31E5A7C40F96}");
  // Called once, right after the maker was created and before its first entity.
  virtual void Parametrer(const TypeParametresInstanciateurServeurs& AParametres) = 0;

protected:
  ~IParametrageInstanciateurServeurs() = default;
};

}  // namespace orv
