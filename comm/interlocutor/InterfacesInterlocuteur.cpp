#include "comm/interlocutor/InterfacesInterlocuteur.h"

#include "comm/interlocutor/Chaines_Interlocuteur.h"

namespace orv {

TypeInfoEtapeItineraire TypeInfoEtapeItineraire::EtapeInterlocuteur(const Ref<IInterlocuteur>& AInterlocuteur) {
  TypeInfoEtapeItineraire etape;
  etape.EstInterlocuteur = true;
  etape.IDInterlocuteur = AInterlocuteur->GetId();
  etape.Interlocuteur = AInterlocuteur;
  return etape;
}

TypeInfoEtapeItineraire TypeInfoEtapeItineraire::EtapeIntermediaire(const Ref<IIntermediaire>& AIntermediaire) {
  TypeInfoEtapeItineraire etape;
  etape.InfoProtection_ = AIntermediaire->GetInfoProtection();
  return etape;
}

TFournisseurInterlocuteur::TFournisseurInterlocuteur(Ref<IInterlocuteur> AInterlocuteur, bool AAutoLiberation)
    : TObjetInterfacable(AAutoLiberation), FInterlocuteur(std::move(AInterlocuteur)) {}

Ref<IInterlocuteur> TFournisseurInterlocuteur::TrouverInterlocuteur(uint32_t ARoles) {
  if (FInterlocuteur && (FInterlocuteur->GetRoles() & ARoles) != 0) return FInterlocuteur;
  return TrouverInterlocuteurParRole(FInterlocuteur, ARoles);
}

Ref<IInterlocuteur> TFournisseurInterlocuteur::GetInterlocuteur(uint32_t ARoles) {
  Ref<IInterlocuteur> resultat = TrouverInterlocuteur(ARoles);
  if (!resultat) throw Exception(String(RS_InterlocuteurNonTrouve));
  return resultat;
}

Ref<IInterlocuteur> TrouverInterlocuteurParRole(const Ref<IInterlocuteur>& AInterlocuteur, uint32_t ARoles) {
  if (!AInterlocuteur) return nullptr;
  for (const Ref<IInterlocuteur>& relie : AInterlocuteur->GetInterlocuteursRelies())
    if (relie && (relie->GetRoles() & ARoles) != 0) return relie;
  return nullptr;
}

Ref<IInterlocuteur> GetInterlocuteurParRole(const Ref<IInterlocuteur>& AInterlocuteur, uint32_t ARoles) {
  Ref<IInterlocuteur> resultat = TrouverInterlocuteurParRole(AInterlocuteur, ARoles);
  if (!resultat) throw Exception(String(RS_InterlocuteurNonTrouve));
  return resultat;
}

void RelierInterlocuteurs(const Ref<IInterlocuteur>& A, const Ref<IInterlocuteur>& B) {
  if (!A || !B || !A->EstActif() || !B->EstActif()) return;
  const Ref<IIntermediaire> intermediaireA(A);
  const Ref<IIntermediaire> intermediaireB(B);
  const TypeInfosInterlocuteursConnectes routesB = B->GetInterlocuteursConnectes(intermediaireA, true);
  A->AjouterInterlocuteursConnectes(routesB, intermediaireB, false);
  try {
    const TypeInfosInterlocuteursConnectes routesA = A->GetInterlocuteursConnectes(intermediaireB, true);
    B->AjouterInterlocuteursConnectes(routesA, intermediaireA, false);
  } catch (...) {
    A->RetirerInterlocuteursConnectes(routesB, intermediaireB);
    throw;
  }
}

void DelierInterlocuteurs(const Ref<IInterlocuteur>& A, const Ref<IInterlocuteur>& B) {
  if (!A || !B) return;
  const TypeInfosInterlocuteursConnectes routesB = B->GetInterlocuteursConnectes(nullptr, false);
  const TypeInfosInterlocuteursConnectes routesA = A->GetInterlocuteursConnectes(nullptr, false);
  A->RetirerInterlocuteursConnectes(routesB, Ref<IIntermediaire>(B));
  B->RetirerInterlocuteursConnectes(routesA, Ref<IIntermediaire>(A));
}

}  // namespace orv
