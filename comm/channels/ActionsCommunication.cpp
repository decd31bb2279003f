/*
 * Carries calls across the thread boundary around a sequencer, in both directions. A proxy method
 * packs its arguments into a heap action and hands ownership to a queue; the thread that takes the
 * action out calls Executer, which repeats the call on the real target. Requests left over when
 * the sequencer has ended get Annuler instead, and of these only the send has something to report.
 */
#include "comm/channels/ActionsCommunication.h"

#include "comm/channels/Chaines_Communication.h"
#include "comm/channels/SequenceurCommunication.h"

namespace orv {

// By default a cancelled request vanishes silently, which suits closing and stopping: neither
// carries an exchange id that someone could be waiting on.
void TActionSequenceurCommunication::Annuler(IAbonneCommunication&) {}

// The bytes are copied because the caller's buffer may change or disappear before the action runs.
TActionDemanderEnvoiDonnees::TActionDemanderEnvoiDonnees(THandleCanal ACanal, const TBytes& ADonnees,
                                                         int32_t AIdEchange)
    : FCanal(ACanal), FDonnees(ADonnees), FIdEchange(AIdEchange) {}

void TActionDemanderEnvoiDonnees::Executer(TSequenceurCommunication& ASequenceur) {
  // Run once: the data go to the sequencer as they are.
  ASequenceur.DemanderEnvoiDonnees(FCanal, std::move(FDonnees), FIdEchange);
}

void TActionDemanderEnvoiDonnees::Annuler(IAbonneCommunication& AAbonne) {
  // Id 0 asks for no completion notice, so its loss is not told; id 7 gives one error limited to
  // that operation. The error names the channel but not the id, so two cancelled sends on one
  // channel look alike.
  if (FIdEchange != 0) AAbonne.TraiterErreur(FCanal, String(RS_CommunicationInterrompue), gecPonctuelle);
}

TActionDemanderFermetureCanal::TActionDemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                                                             TypeGraviteErreurCommunication AGravite)
    : FCanal(ACanal), FRaison(ARaison), FGravite(AGravite) {}

void TActionDemanderFermetureCanal::Executer(TSequenceurCommunication& ASequenceur) {
  ASequenceur.DemanderFermetureCanal(FCanal, FRaison, FGravite);
}

void TActionDemanderArret::Executer(TSequenceurCommunication& ASequenceur) {
  ASequenceur.DemanderArret(FForcerFermeture);
}

TActionTraiterReceptionDonnees::TActionTraiterReceptionDonnees(THandleCanal ACanal, TBytes& ADonnees)
    : FCanal(ACanal), FDonnees(std::move(ADonnees)) {
  // Makes the emptiness certain whatever the move left behind. The sequencer puts leftover bytes
  // in front of its next read, so 10 bytes kept here would be delivered twice.
  ADonnees.clear();
}

void TProxySequenceurCommunication::DemanderEnvoiDonnees(THandleCanal ACanal, const TBytes& ADonnees,
                                                         int32_t AIdEchange) {
  // No outcome comes back through this call; for a non-zero id it reaches the subscriber as
  // TraiterEnvoiDonnees or TraiterErreur.
  FAvecPile->EmpilerAction(std::make_unique<TActionDemanderEnvoiDonnees>(ACanal, ADonnees, AIdEchange));
}

void TProxySequenceurCommunication::DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                                                           TypeGraviteErreurCommunication AGravite) {
  FAvecPile->EmpilerAction(std::make_unique<TActionDemanderFermetureCanal>(ACanal, ARaison, AGravite));
}

// Returning from here does not mean that the sequencer has stopped; TraiterDesactivation tells
// that.
void TProxySequenceurCommunication::DemanderArret(bool AForcerFermeture) {
  FAvecPile->EmpilerAction(std::make_unique<TActionDemanderArret>(AForcerFermeture));
}

void TProxyAbonneCommunication::TraiterActivation() {
  FAvecPile->EmpilerAction(std::make_unique<TActionTraiterActivation>());
}

void TProxyAbonneCommunication::TraiterDesactivation() {
  FAvecPile->EmpilerAction(std::make_unique<TActionTraiterDesactivation>());
}

void TProxyAbonneCommunication::TraiterOuvertureCanal(THandleCanal ACanal, const String& ANomCanal) {
  FAvecPile->EmpilerAction(std::make_unique<TActionTraiterOuvertureCanal>(ACanal, ANomCanal));
}

// The channel may be gone by the time the consumer runs this, so the handle then serves only to
// identify it.
void TProxyAbonneCommunication::TraiterFermetureCanal(THandleCanal ACanal) {
  FAvecPile->EmpilerAction(std::make_unique<TActionTraiterFermetureCanal>(ACanal));
}

void TProxyAbonneCommunication::TraiterEnvoiDonnees(THandleCanal ACanal, int32_t AIdEchange) {
  FAvecPile->EmpilerAction(std::make_unique<TActionTraiterEnvoiDonnees>(ACanal, AIdEchange));
}

// Empties ADonnees before returning. Whatever the real subscriber later leaves unread stays in the
// action and never returns to the sequencer, so a consumer of an unframed channel must keep
// partial messages itself.
void TProxyAbonneCommunication::TraiterReceptionDonnees(THandleCanal ACanal, TBytes& ADonnees) {
  FAvecPile->EmpilerAction(std::make_unique<TActionTraiterReceptionDonnees>(ACanal, ADonnees));
}

void TProxyAbonneCommunication::TraiterErreur(THandleCanal ACanal, const String& AMessage,
                                              TypeGraviteErreurCommunication AGravite) {
  FAvecPile->EmpilerAction(std::make_unique<TActionTraiterErreur>(ACanal, AMessage, AGravite));
}

void TProxyAbonneCommunication::TraiterTrace(const String& ATrace) {
  FAvecPile->EmpilerAction(std::make_unique<TActionTraiterTrace>(ATrace));
}

}  // namespace orv
