// What the tests of the security screens share: the fake data server run as its own process with
// its security service, reached through the interlocutor of role 2 as the entity's security cache
// looks for it, an entity connected to it with the cache, and the peer's lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "administration/extensions/GestionCacheParametresSecurite.h"
#include "administration/serveurs/tests/ServeurAnonymeEssai.h"
#include "platform/win/GestionnaireServices.h"
#include "screens/tests/EcransEssai.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv::test {

class ServeurSecuriteEssai : public EcransEssai {
protected:
  ServeurSecuriteEssai();
  ~ServeurSecuriteEssai() override;

  // The fake server on a free port with the options given, an entity connected to it and its
  // security cache (filled once).
  void Demarrer(std::vector<std::string> AOptions = {"--securite", "1"});
  // The peer's next line that starts with APrefixe (bounded); empty when none came.
  std::string LignePair(const std::string& APrefixe);
  // The peer's lines that start with APrefixe among those already written.
  std::vector<std::string> LignesPair(const std::string& APrefixe);

  DossierTemporaire FBase;
  Ref<IAttente> FAttente;
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TVerrouServeurEssai> FVerrou;
  TGestionnaireServicesFactice FServices;
  std::unique_ptr<ProcessusExterne> FPair;
  std::unique_ptr<TServeurAnonymeEssai> FServeur;
  TGestionASCacheParametresSecurite* FCache = nullptr;
};

}  // namespace orv::test
