/*
 * Runs lists of small tasks from the application's service passes. There is one service per
 * trigger, registered when the shared scheduler is built, and a task is filed with the service of
 * the trigger it names. The scheduler is created by the first task added and released by the
 * finaliser registered at that moment.
 */
#include "foundation/object/TachesPlanifiees.h"

#include <algorithm>

#include "platform/rtl/InstanceGlobale.h"

namespace orv {

void TServiceTachesPlanifiees::AjouterTache(const Ref<ITachePlanifieeMin>& ATache) { FTaches.push_back(ATache); }

void TServiceTachesPlanifiees::EnleverTache(const Ref<ITachePlanifieeMin>& ATache) {
  // Takes out one occurrence: a task added twice keeps running once per pass until it is removed
  // again.
  auto it = std::find(FTaches.begin(), FTaches.end(), ATache);
  if (it != FTaches.end()) FTaches.erase(it);
}

// Answers true whatever the tasks did, so they never keep the loop from blocking. A task removed
// by another during the pass still runs in it, and one added waits for the next.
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
    // Until the main loop runs, the registry files the main-loop service under idle; FServices
    // stays indexed by the trigger asked for.
    TServicesApplication::Ajouter(service, d, psiIndifferent, true);
  }
}

TServicesTachesPlanifiees::~TServicesTachesPlanifiees() {
  // Without this the registry would keep its own references and go on running the services.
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
TInstanceGlobale<TServicesTachesPlanifiees> gTachesPlanifiees;
}  // namespace

void TSingletonTachesPlanifiees::Ajouter(const Ref<ITachePlanifieeMin>& ATache,
                                         TypeDeclenchementServiceKerbel ADeclenchement) {
  gTachesPlanifiees
      .Obtenir([] {
        EnregistrerFinaliseur<TSingletonTachesPlanifiees>(cfFinalisationPrecoce);
        return CreerPossede<TServicesTachesPlanifiees>();
      })
      .Ajouter(ATache, ADeclenchement);
}

void TSingletonTachesPlanifiees::Enlever(const Ref<ITachePlanifieeMin>& ATache,
                                         TypeDeclenchementServiceKerbel ADeclenchement) {
  // With no scheduler there is nothing to remove, so none is created here.
  if (TServicesTachesPlanifiees* taches = gTachesPlanifiees.Existante()) taches->Enlever(ATache, ADeclenchement);
}

void TSingletonTachesPlanifiees::Finaliser() {
  gTachesPlanifiees.Liberer();  // the holder is cleared before the scheduler goes
}

}  // namespace orv
