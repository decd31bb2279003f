/*
 * Turns a maximum duration into an absolute deadline when waiting starts, then compares it with
 * the clock at each check and interrupts the waiting calls once it has passed. No timer runs here,
 * so the limit takes effect only when VerifierAttentes is called.
 */
#include "comm/interlocutor/TimeoutInterlocuteur.h"

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/time/TickCount.h"

namespace orv {

TTimeoutInterlocuteur::TTimeoutInterlocuteur(Horloge AHorloge)
    : TTimeoutInterlocuteur(OptionsLibrairies().Interlocuteur.DelaiAttenteMax, std::move(AHorloge)) {}

TTimeoutInterlocuteur::TTimeoutInterlocuteur(int32_t ADelaiAttenteMax, Horloge AHorloge)
    : FDelaiAttenteMax(ADelaiAttenteMax), FHorloge(std::move(AHorloge)) {}

uint64_t TTimeoutInterlocuteur::Maintenant() const { return FHorloge ? FHorloge() : LireTickCount(); }

void TTimeoutInterlocuteur::DebuterAttente() {
  TGestionAttenteMaxInterlocuteur::DebuterAttente();
  // A negative duration is no limit, like 0.
  FEcheance = FDelaiAttenteMax > 0 ? Maintenant() + static_cast<uint64_t>(FDelaiAttenteMax) : kAucuneEcheance;
}

void TTimeoutInterlocuteur::VerifierAttentes() {
  // With a limit of 30000 set at tick 1000 the deadline is 31000: a check at 31000 does nothing,
  // one at 31001 interrupts.
  if (FEcheance != kAucuneEcheance && FEcheance < Maintenant())
    Interrompre(String(RS_DureeExecutionMaximaleDepassee));
}

}  // namespace orv
