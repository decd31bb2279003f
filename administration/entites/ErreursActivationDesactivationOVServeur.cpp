/*
 * Builds the title and text of the question asked before a planning is stopped while clients are
 * connected, once, at construction, from the planning's name and the session counts.
 */
#include "administration/entites/ErreursActivationDesactivationOVServeur.h"

#include "administration/entites/Chaines_Entites.h"
#include "platform/rtl/Format.h"

namespace orv {

EErreurArretMiseEnServiceClientsConnectesServeurOV::EErreurArretMiseEnServiceClientsConnectesServeurOV(
    String ANomServeurDonnees, const TypeDecompteSessions& ANbClients)
    : EErreurArretMiseEnServiceClientsConnectes(std::move(ANomServeurDonnees), ANbClients) {
  // Filled here because a virtual call in the parent's constructor would reach the parent's own
  // empty versions. The members are read since ANomServeurDonnees has already been moved from.
  FTitre = TitreQuestion(FNomServeurDonnees);
  SetMessage(MessageQuestion(FNomServeurDonnees, FDecompteSessions));
}

String EErreurArretMiseEnServiceClientsConnectesServeurOV::TitreQuestion(StringView ANomServeurDonnees) const {
  return Format(RS_ArretPlanning_S, {String(ANomServeurDonnees)});
}

String EErreurArretMiseEnServiceClientsConnectesServeurOV::MessageQuestion(
    StringView, const TypeDecompteSessions& ANbClients) const {
  static constexpr StringView kFinLigne = u"\r\n";
  // With 3 users and 1 HTTP server: the line for 3 users, the Orvalis.net line, an empty line,
  // then the question.
  String texte;
  if (ANbClients.NbClientsLourd == 1)
    texte += String(RS_UnUtilisateurConnectePlanning) + String(kFinLigne);
  else if (ANbClients.NbClientsLourd > 1)
    texte += Format(RS_UtilisateursConnectesPlanning_D, {ANbClients.NbClientsLourd}) + String(kFinLigne);
  if (ANbClients.NbServeursHttp > 0) texte += String(RS_PlanningPublieParOrvalisNet) + String(kFinLigne);
  if (ANbClients.NbServicesWeb > 0) texte += String(RS_PlanningPublieParServiceWeb) + String(kFinLigne);
  if (ANbClients.NbClientsEchangeData > 0) texte += String(RS_OrvalisDataConnecte) + String(kFinLigne);
  texte += String(kFinLigne) + String(RS_ConfirmezArretMiseEnService);
  return texte;
}

}  // namespace orv
