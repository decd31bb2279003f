#include "foundation/object/TachesPlanifiees.h"

#include <algorithm>

namespace orv {

void TServiceTachesPlanifiees::AjouterTache(const Ref<ITachePlanifieeMin>& ATache) { FTaches.push_back(ATache); }

void TServiceTachesPlanifiees::EnleverTache(const Ref<ITachePlanifieeMin>& ATache) {
  auto it = std::find(FTaches.begin(), FTaches.end(), ATache);
  if (it != FTaches.end()) FTaches.erase(it);
}

bool TServiceTachesPlanifiees::Executer() {
  if (FTaches.empty()) return true;
  const auto instantane = FTaches;  // tasks may add or remove tasks
  for (const auto& tache : instantane) {
    try {
      tache->ExecuterTache();
    } catch (...) {
      // Every exception of a task is dropped: the next task runs.
    }
  }
  return true;
}

TServicesTachesPlanifiees::TServicesTachesPlanifiees() {
  for (TypeDeclenchementServiceKerbel d : {dsiBouclePrincApp, dsiIdle}) {
    Ref<IServiceTachesPlanifiees> service = Creer<TServiceTachesPlanifiees>(true);
    FServices[d] = service;
    TServicesApplication::Ajouter(service, d, psiIndifferent, true);
  }
}

TServicesTachesPlanifiees::~TServicesTachesPlanifiees() {
  for (const auto& service : FServices)
    if (service) TServicesApplication::Enlever(service);
}

void TServicesTachesPlanifiees::Ajouter(const Ref<ITachePlanifieeMin>& ATache,
                                        TypeDeclenchementServiceKerbel ADeclenchement) {
  FServices[ADeclenchement]->AjouterTache(ATache);
}

void TServicesTachesPlanifiees::Enlever(const Ref<ITachePlanifieeMin>& ATache,
                                        TypeDeclenchementServiceKerbel ADeclenchement) {
  FServices[ADeclenchement]->EnleverTache(ATache);
}

namespace {
std::unique_ptr<TServicesTachesPlanifiees> gTachesPlanifiees;
}  // namespace

void TSingletonTachesPlanifiees::Ajouter(const Ref<ITachePlanifieeMin>& ATache,
                                         TypeDeclenchementServiceKerbel ADeclenchement) {
  if (!gTachesPlanifiees) {
    gTachesPlanifiees = CreerPossede<TServicesTachesPlanifiees>();
    EnregistrerFinaliseur<TSingletonTachesPlanifiees>(cfFinalisationPrecoce);
  }
  gTachesPlanifiees->Ajouter(ATache, ADeclenchement);
}

void TSingletonTachesPlanifiees::Enlever(const Ref<ITachePlanifieeMin>& ATache,
                                         TypeDeclenchementServiceKerbel ADeclenchement) {
  if (gTachesPlanifiees) gTachesPlanifiees->Enlever(ATache, ADeclenchement);
}

void TSingletonTachesPlanifiees::Finaliser() {
  auto ordonnanceur = std::move(gTachesPlanifiees);  // the variable is cleared first
}

}  // namespace orv
