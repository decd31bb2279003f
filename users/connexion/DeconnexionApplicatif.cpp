/*
 * Both server notices go through one method, which calls the two callbacks synchronously and in
 * order; an exception from the module therefore keeps the handler from being called.
 */
#include "users/connexion/DeconnexionApplicatif.h"

#include <utility>

namespace orv {

TGestionDeconnexionApplicatif::TGestionDeconnexionApplicatif(TNotificationDeconnexionModule AModuleCommunication,
                                                             TGestionnaireDeconnexionApplicatif AGestionnaire)
    : TObjetInterfacable(true),
      FModuleCommunication(std::move(AModuleCommunication)),
      FGestionnaire(std::move(AGestionnaire)) {}

void TGestionDeconnexionApplicatif::TraiterDeconnexionApplicative(uint8_t AMode, int64_t ADelaiMs, bool AInformerModule,
                                                                  int32_t AValeur1, int32_t AValeur2) {
  // Calling an empty std::function throws, hence the test before each call.
  if (AInformerModule && FModuleCommunication) FModuleCommunication(AMode, ADelaiMs);
  if (FGestionnaire) FGestionnaire(AMode, ADelaiMs, AValeur1, AValeur2);
}

void TGestionDeconnexionApplicatif::SurDeconnexionImminente(uint8_t AMode) {
  // The module is left out here, and the handler sees a delay of 0.
  TraiterDeconnexionApplicative(AMode, 0, false, 0, 0);
}

void TGestionDeconnexionApplicatif::SurNotificationBlacklistage(uint8_t AMode, int64_t ADelaiAvantReconnexionMs) {
  TraiterDeconnexionApplicative(AMode, ADelaiAvantReconnexionMs, true, 0, 0);
}

}  // namespace orv
