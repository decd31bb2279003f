/*
 * Makes a thread wait by asking a condition, sleeping on an event until a wake-up or the end of
 * the period, then asking again. Attendre sets the period that DureeSommeil turns into a sleep,
 * and only the condition ends the loop. AttendreDelai runs it with a condition that watches the
 * tick count.
 */
#include "foundation/object/AttenteBloquante.h"

#include <algorithm>

#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

int64_t TAttenteBloquante::DureeSommeil() const {
  int64_t periode = FDelaiMaxAvantVerif;
  // An active request caps the sleep at 60000 ms: a period of 0 becomes 60000, one of 500 stays.
  if (FCompteurActivationsReveilSurInactiviteLongue > 0)
    periode = periode <= 0 ? LongueInactiviteMs : std::min(periode, LongueInactiviteMs);
  return periode;
}

void TAttenteBloquante::EtatAttente(bool& AAttente, bool& AArret) {
  AAttente = true;
  AArret = false;
}

void TAttenteBloquante::Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t ADelaiMaxAvantVerif) {
  const int64_t periodeExterieure = FDelaiMaxAvantVerif;
  // Inside an outer period of 5000, asking 200 gives 200, while 0 or 8000 keeps 5000.
  if (ADelaiMaxAvantVerif != 0 && (periodeExterieure == 0 || ADelaiMaxAvantVerif < periodeExterieure))
    FDelaiMaxAvantVerif = ADelaiMaxAvantVerif;
  ++FCompteurAttentesEnCours;
  struct Retablir {
    TAttenteBloquante& A;
    int64_t Periode;
    // Done in a destructor so that the outer period comes back even when the condition throws.
    ~Retablir() {
      --A.FCompteurAttentesEnCours;
      A.FDelaiMaxAvantVerif = Periode;
    }
  } retablir{*this, periodeExterieure};

  for (;;) {
    // Every turn follows a wake-up or a time slice: the condition may work.
    if (ACondition->EstAtteinte(false, true)) return;
    bool attente = true, arret = false;
    EtatAttente(attente, arret);
    if (arret && ACondition->EstAtteinte(true, true)) return;
    if (!attente) continue;
    const int64_t duree = DureeSommeil();
    // Capped one below INFINITE, so that a very long period remains a timed sleep.
    FEvenement.WaitFor(duree <= 0 ? INFINITE : static_cast<uint32_t>(std::min<int64_t>(duree, INFINITE - 1)));
  }
}

TConditionAttenteDelai::TConditionAttenteDelai(bool AAutoLiberation, int64_t ADelaiMs)
    : TObjetInterfacable(AAutoLiberation), FFin(LireTickCount() + static_cast<uint64_t>(std::max<int64_t>(ADelaiMs, 0))) {}

bool TConditionAttenteDelai::EstAtteinte(bool AArretApplication, bool) {
  if (!FAtteinte) FAtteinte = AArretApplication || FFin < LireTickCount();
  return FAtteinte;
}

void AttendreDelai(const Ref<IAttente>& AAttente, int64_t ADelaiMs, int64_t APeriodeMs) {
  if (ADelaiMs == 0) return;
  AAttente->Attendre(Creer<TConditionAttenteDelai>(true, ADelaiMs), APeriodeMs == 0 ? ADelaiMs : APeriodeMs);
}

}  // namespace orv
