/*
 * Records an outcome in a few flags and lets a waiter block until one arrives. The signals lead to
 * FFait, which EstAtteinte reads at each poll of the waiting loop; stop, interruption and time-out
 * become ordinary failure signals there. Attendre then needs a single test, on FEchec, to decide
 * whether to throw.
 */
#include "foundation/serialisation/CallbackAvecAttente.h"

#include <utility>

#include "foundation/object/Chaines_Objet.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

void TCallbackAvecAttente::SignalerSucces() {
  FSucces = true;
  FEchec = false;
  FFait = true;
  FErreur.clear();
}

void TCallbackAvecAttente::SignalerEchec(const String& AErreur) { SignalerCodeEchec(cCodeEchecSignale, AErreur); }

void TCallbackAvecAttente::SignalerCodeEchec(uint32_t ACode, const String& AErreur) {
  FSucces = false;
  FEchec = true;
  FFait = true;
  FErreur = AErreur;
  FCodeErreur = ACode;
}

void TCallbackAvecAttente::SignalerAbandon(bool, const String& AMessage) {
  // An outcome already recorded wins, so giving up after a success does not turn it into a
  // failure.
  if (!FFait) SignalerCodeEchec(cCodeAbandon, AMessage);
}

void TCallbackAvecAttente::Attendre(const Ref<IAttente>& AAttente, const Ref<IProgression>& AProgression,
                                    int32_t ATimeOutMsec) {
  const uint64_t maintenant = LireTickCount();
  // A negative time-out wraps to a moment already past: at tick 5000, -1 gives 4999, and the first
  // check without an outcome fails.
  FEcheance = maintenant + static_cast<uint64_t>(int64_t(ATimeOutMsec));
  FAffichage = maintenant + DelaiAffichageProgressionMs;
  FProgression = AProgression;
  auto oublierProgression = [this] {
    if (Ref<IProgression> p = std::exchange(FProgression, nullptr)) p->Masquer();
  };
  try {
    AAttente->Attendre(Ref<IConditionFinDAttente>(this), 0);
  } catch (...) {
    oublierProgression();
    throw;
  }
  oublierProgression();
  if (FEchec) throw Exception(FErreur);
}

bool TCallbackAvecAttente::EstAtteinte(bool AArretApplication, bool) {
  if (FFait) return true;
  const uint64_t maintenant = LireTickCount();
  if (AArretApplication) {
    SignalerCodeEchec(cCodeArretApplication, String(RS_ArretApplication));
  } else if (FProgression && FProgression->EstInterrompue()) {
    FProgression->AcquitterInterruption();
    SignalerCodeEchec(cCodeInterruption, String(RS_Interrupted));
  } else if (FEcheance < maintenant) {
    // The comparison is strict: with a deadline of 10500, tick 10500 still waits and 10501
    // expires.
    SignalerCodeEchec(cCodeDelaiDepasse, String(RS_Timeout));
  } else if (FProgression && !FProgression->EstVisible() && maintenant >= FAffichage) {
    FProgression->Afficher();
  }
  return FFait;
}

Ref<ICallbackStatutOperationResult> CreerCallbackAvecAttente() { return Creer<TCallbackAvecAttente>(true); }

}  // namespace orv
