/*
 * Carries the commands of the connected users' list to the server's information service, looked up
 * again at each call; without it they do nothing. Free functions filter the selected rows or turn
 * them into identifier and name pairs before the action gets them, and a disconnection returns to
 * the list through the observer.
 */
#include "screens/utilisateurs/ActionUtilisateursConnectesAS.h"

#include "administration/entites/ServeurAdministre.h"
#include "shell/traitements/ServiceKerbelActualisation.h"

namespace orv {

TActionUtilisateursConnectesAS::TActionUtilisateursConnectesAS(TGestionServeurAdministre& AEntite)
    : TObjetInterfacable(true), FEntite(AEntite) {}

void TActionUtilisateursConnectesAS::DeconnecterClient(const Guid& AIdSession, TypeModeDeconnexionApplicatif AMode) {
  const Ref<IServiceInfosServeur> service = ServiceInfosServeur(FEntite);
  if (!service) return;
  service->DeconnecterClientConnecte(AIdSession, AMode);
  // Reached only if the call above returned, and so once per session closed: two rows closed give
  // two refreshes.
  if (FObservateur) FObservateur->Actualiser();
}

void TActionUtilisateursConnectesAS::DemanderInfosClients(const TypeSessionsClients& AClients) {
  if (const Ref<IServiceInfosServeur> service = ServiceInfosServeur(FEntite)) service->DemanderInfosClients(AClients);
}

bool PeutEtreDeconnecte(const TypeAffUtilisateurConnecte& ALigne, const Guid& AIdSessionReference) {
  return ALigne.IdSession != AIdSessionReference &&
         (ALigne.Statut == AutoriseModif || ALigne.Statut == AutoriseModifRestreinte ||
          ALigne.Statut == AutoriseConsult);
}

String NomPosteSansAdresse(StringView APoste) {
  const size_t deuxPoints = APoste.find(u':');
  // 1-based position 3 or later: at least two characters before it, the last of them dropped.
  if (deuxPoints == StringView::npos || deuxPoints < 2) return String(APoste);
  return String(APoste.substr(0, deuxPoints - 1));
}

TypeSessionsClients SessionsClients(const std::vector<TypeAffUtilisateurConnecte>& ALignes) {
  TypeSessionsClients clients;
  for (const TypeAffUtilisateurConnecte& ligne : ALignes)
    clients.push_back({ligne.IdSession, NomPosteSansAdresse(ligne.Poste)});
  return clients;
}

void DeconnecterLignes(IActionAffichageUtilisateurConnecte& AAction,
                       const std::vector<TypeAffUtilisateurConnecte>& ALignes) {
  const Guid reference = AAction.IdSessionReference();
  // ALignes holds copies, so the refresh that follows each closing does not disturb this walk.
  for (auto ligne = ALignes.rbegin(); ligne != ALignes.rend(); ++ligne)
    if (PeutEtreDeconnecte(*ligne, reference))
      AAction.DeconnecterClient(ligne->IdSession, MDA_DeconnexionParAdministrateur);
}

}  // namespace orv
