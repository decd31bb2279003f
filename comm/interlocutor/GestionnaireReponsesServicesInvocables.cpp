#include "comm/interlocutor/GestionnaireReponsesServicesInvocables.h"

#include <limits>

namespace orv {

TGestionnaireReponsesServicesInvocables::TGestionnaireReponsesServicesInvocables(bool AAutoLiberation)
    : TObjetInterfacable(AAutoLiberation) {}

int32_t TGestionnaireReponsesServicesInvocables::Ajouter(const Ref<IAbonneReponseServiceInvocable>& AAbonne) {
  // After a wrap, an id still pending (a long-lived callback) is skipped: two exchanges never
  // share an id. Fewer ids are pending than exist, so the search ends.
  do {
    if (FDernierId == std::numeric_limits<int32_t>::max()) FDernierId = 0;
    ++FDernierId;
  } while (FAbonnes.contains(FDernierId));
  FAbonnes.emplace(FDernierId, AAbonne);
  FNouveauxIds.push_back(FDernierId);
  return FDernierId;
}

void TGestionnaireReponsesServicesInvocables::AbandonnerNouveauxIds(const String& AMessage) {
  const std::vector<int32_t> ids = std::move(FNouveauxIds);
  FNouveauxIds.clear();
  for (int32_t id : ids) Terminer(id, true, AMessage);
}

Ref<IAbonneReponseServiceInvocable> TGestionnaireReponsesServicesInvocables::Retirer(int32_t AId) {
  auto it = FAbonnes.find(AId);
  if (it == FAbonnes.end()) return nullptr;
  Ref<IAbonneReponseServiceInvocable> abonne = std::move(it->second);
  FAbonnes.erase(it);
  return abonne;
}

void TGestionnaireReponsesServicesInvocables::Repondre(int32_t AId, int32_t AIndice, const Ref<IInterface>& AContexte,
                                                       const TBytes& ADonnees, uint32_t AAutorisations) {
  if (AIndice == -1) {
    const Ref<IAbonneReponseServiceInvocable> abonne = Retirer(AId);
    if (!abonne) return;
    abonne->SurReponse(-1, AContexte, ADonnees, AAutorisations);
    abonne->Terminer(false, String());
    return;
  }
  auto it = FAbonnes.find(AId);
  if (it == FAbonnes.end()) return;
  const Ref<IAbonneReponseServiceInvocable> abonne = it->second;  // held through the call
  abonne->SurReponse(AIndice, AContexte, ADonnees, AAutorisations);
}

void TGestionnaireReponsesServicesInvocables::RepondreException(int32_t AId, std::unique_ptr<Exception> AException) {
  const Ref<IAbonneReponseServiceInvocable> abonne = Retirer(AId);
  if (!abonne) return;  // the exception is freed
  abonne->SurException(std::move(AException));
  abonne->Terminer(false, String());
}

void TGestionnaireReponsesServicesInvocables::Terminer(int32_t AId, bool AEchec, const String& AMessage) {
  if (AId != 0) {
    if (const Ref<IAbonneReponseServiceInvocable> abonne = Retirer(AId)) abonne->Terminer(AEchec, AMessage);
    return;
  }
  // Emptied first: a subscriber may register a new exchange while it is told.
  const std::map<int32_t, Ref<IAbonneReponseServiceInvocable>> abonnes = std::move(FAbonnes);
  FAbonnes.clear();
  for (const auto& [id, abonne] : abonnes) abonne->Terminer(AEchec, AMessage);
}

}  // namespace orv
