// A registry of administered servers for the tests of its users (the data server entity, the
// display tables of servers): it knows no server, starts nothing and records the removals it is
// asked, in order. Auto-free; a test adds it to the extension dictionary itself.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "administration/serveurs/I_GestionServeursAdministres.h"

namespace orv::test {

class TGestionServeursAdministresEssai : public TObjetInterfacable, public IGestionServeursAdministres {
  ORV_CLASSE(TGestionServeursAdministresEssai, TObjetInterfacable, IGestionServeursAdministres)
public:
  TGestionServeursAdministresEssai() : TObjetInterfacable(true) {}
  Ref<IInvocateurMultiple> GetInvocateurAbonnes() override { return nullptr; }
  std::vector<TGestionServeurAdministreSignale*> GetServeurs() override { return {}; }
  bool ExisteServeur(StringView) override { return false; }
  TGestionServeurAdministreSignale* GetServeur(StringView) override { return nullptr; }
  void DemarrerGestionServeurs(std::unique_ptr<TEntiteAdministrable>) override {}
  void SupprimerServeur(TGestionServeurAdministre* AServeur, bool AConfirmer) override {
    FSuppressions.emplace_back(AServeur, AConfirmer);
  }
  bool AjoutServeurPossible() override { return false; }
  void LancerServeurCompatible(StringView) override {}
  String GetTitreMenuAjoutServeur() override { return {}; }
  String ChercherExecutableCompatible() override { return {}; }
  TypeEtatServeurAdministre GetEtatServeur(StringView) override { return ESA_EteintSansService; }
  TEntiteAdministrable* GetEntiteInstanciateurServeurs() override { return nullptr; }
  void ArreterGestionServeurs() override {}

  std::vector<std::pair<TGestionServeurAdministre*, bool>> FSuppressions;
};

}  // namespace orv::test
