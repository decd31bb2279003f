/*
 * Looks up interlocutors by role bits and passes routes between two of them. The Trouver functions
 * return nil when nothing matches, while the Get functions build on them and raise an exception
 * instead. RelierInterlocuteurs gives each side the routes of the other, and DelierInterlocuteurs
 * withdraws them from both.
 */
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
  // One shared bit is enough: roles 0x6 satisfy a request for 0x3 through 0x2, while a request for
  // 0 matches nothing. The held interlocutor is preferred to its linked ones.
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
  // The first match in list order wins; AInterlocuteur itself is not tested, nor are the links of
  // its links.
  for (const Ref<IInterlocuteur>& relie : AInterlocuteur->GetInterlocuteursRelies())
    if (relie && (relie->GetRoles() & ARoles) != 0) return relie;
  return nullptr;
}

Ref<IInterlocuteur> GetInterlocuteurParRole(const Ref<IInterlocuteur>& AInterlocuteur, uint32_t ARoles) {
  Ref<IInterlocuteur> resultat = TrouverInterlocuteurParRole(AInterlocuteur, ARoles);
  if (!resultat) throw Exception(String(RS_InterlocuteurNonTrouve));
  return resultat;
}

void RelierInterlocuteurs(const Ref<IInterlocuteur>& AA, const Ref<IInterlocuteur>& AB) {
  if (!AA || !AB || !AA->EstActif() || !AB->EstActif()) return;
  const Ref<IIntermediaire> intermediaireA(AA);
  const Ref<IIntermediaire> intermediaireB(AB);
  const TypeInfosInterlocuteursConnectes routesB = AB->GetInterlocuteursConnectes(intermediaireA, true);
  AA->AjouterInterlocuteursConnectes(routesB, intermediaireB, false);
  try {
    const TypeInfosInterlocuteursConnectes routesA = AA->GetInterlocuteursConnectes(intermediaireB, true);
    AB->AjouterInterlocuteursConnectes(routesA, intermediaireA, false);
  } catch (...) {
    // AA already holds routesB at this point, so the same list is withdrawn under the same
    // intermediary before rethrowing; otherwise a failed link would stay half made.
    AA->RetirerInterlocuteursConnectes(routesB, intermediaireB);
    throw;
  }
}

void DelierInterlocuteurs(const Ref<IInterlocuteur>& AA, const Ref<IInterlocuteur>& AB) {
  if (!AA || !AB) return;
  // Both lists are read before either withdrawal, because taking routes out of AA could change
  // what it reports. Unlike linking, this does not require the two ends to be active.
  const TypeInfosInterlocuteursConnectes routesB = AB->GetInterlocuteursConnectes(nullptr, false);
  const TypeInfosInterlocuteursConnectes routesA = AA->GetInterlocuteursConnectes(nullptr, false);
  AA->RetirerInterlocuteursConnectes(routesB, Ref<IIntermediaire>(AB));
  AB->RetirerInterlocuteursConnectes(routesA, Ref<IIntermediaire>(AA));
}

}  // namespace orv
