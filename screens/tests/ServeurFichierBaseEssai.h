// What the tests of the base windows share: the fake data server with its base-file service, run as
// its own process on a free port, an entity connected to it with its session, the base-file client
// of that entity, recording file choosers in place of the workstation's and the server's, and the
// screens' windows registered as the layers below look them up.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "administration/extensions/tests/EssaiFichierBase.h"
#include "administration/serveurs/tests/ServeurAnonymeEssai.h"
#include "platform/win/GestionnaireServices.h"
#include "screens/DeclarerClassesEcrans.h"
#include "screens/tests/EcransEssai.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv::test {

// The entity: the fake server has no file service, the remote choosers get a stand-in.
class TServeurFichierBaseEcransEssai : public TServeurAnonymeEssai {
  ORV_CLASSE(TServeurFichierBaseEcransEssai, TServeurAnonymeEssai)
public:
  using TServeurAnonymeEssai::TServeurAnonymeEssai;
  bool TryGetService(const Guid& AGuid, Ref<IInterface>& AService) override {
    if (AGuid != IServiceSystemeFichiersADistance::IID) return TServeurAnonymeEssai::TryGetService(AGuid, AService);
    AService = Ref<IInterface>(FFichiers->CommeIInterface());
    return true;
  }
  Ref<TServiceFichiersInerteEssai> FFichiers = orv::Creer<TServiceFichiersInerteEssai>();
};

class ServeurFichierBaseEssai : public EcransEssai {
protected:
  ServeurFichierBaseEssai();
  ~ServeurFichierBaseEssai() override;

  // The fake server over FBase with its base-file service and AOptions, the entity connected to
  // it and its base-file client. A fatal failure when the server does not come up.
  void Demarrer(const std::vector<std::string>& AOptions = {});
  // The peer's next line that starts with APrefixe (bounded); empty when none came.
  std::string LignePair(const std::string& APrefixe);

  DossierTemporaire FBase;
  DossierTemporaire FPoste;
  Ref<IAttente> FAttente;
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TVerrouServeurEssai> FVerrou = Creer<TVerrouServeurEssai>();
  TGestionnaireServicesFactice FServices;
  Ref<TChoixFichiersEssai> FChoix = Creer<TChoixFichiersEssai>();
  Ref<TFournisseurInfosFichierEssai> FFournisseur = Creer<TFournisseurInfosFichierEssai>();
  std::unique_ptr<ProcessusExterne> FPair;
  std::unique_ptr<TServeurFichierBaseEcransEssai> FServeur;
  TGestionASFichierBase* FClient = nullptr;
  std::unique_ptr<TEnregistrementFenetresEcrans> FFenetres;
};

}  // namespace orv::test
