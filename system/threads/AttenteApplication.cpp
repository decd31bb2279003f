/*
 * Lets the GUI thread wait for a condition while its message loop goes on turning. A wait may
 * shorten the shared checking period, which sets the single wake-up timer, and then runs the loop
 * until the condition holds. Requests for the periodic wake-up only touch an atomic counter and
 * post the timer change to the loop. After the loop's end, a condition that refuses the stop is
 * served by turns made here.
 */
#include "system/threads/AttenteApplication.h"

#include <algorithm>

#include "foundation/object/ServicesApplication.h"
#include "platform/rtl/SyncObjs.h"

namespace orv {

namespace {

// The longest sleep of a wait that goes on after the loop's end: tasks posted
// by other threads then wake nobody.
constexpr uint32_t kSommeilApresArretMs = 10;

}  // namespace

TAttenteApplicationVcl::TAttenteApplicationVcl(bool AAutoLiberation, TBoucleMessages& ABoucle)
    : TObjetInterfacable(AAutoLiberation), FBoucle(ABoucle), FEvenement(std::make_unique<TEvent>()) {
  FBoucle.DefinirInactivite([] { return TServicesApplication::Invoquer(dsiIdle); });
}

TAttenteApplicationVcl::~TAttenteApplicationVcl() {
  // The loop outlives this object, so the hook and the timer would otherwise stay behind in it.
  FBoucle.DefinirInactivite(nullptr);
  if (FMinuterie) FBoucle.SupprimerMinuterie(FMinuterie);
}

void TAttenteApplicationVcl::Reveiller() {
  // The thread may be sleeping in either place: on the event after the loop's end, or in the loop
  // itself. The event stays set until a wait consumes it, so a wake-up that comes just before the
  // sleep is not lost.
  FEvenement->SetEvent();
  FBoucle.Reveiller();
}

// Any thread may ask: the timer itself is changed on the loop's thread.
void TAttenteApplicationVcl::ActiverReveilSurInactiviteLongue() {
  // fetch_add returns the old value, so only the step from 0 to 1 posts; further requests leave
  // the period as it is. The Ref held by the task keeps this object alive until it has run.
  if (FCompteurActivationsReveilSurInactiviteLongue.fetch_add(1) == 0)
    FBoucle.Poster([moi = Ref<TAttenteApplicationVcl>(this)] { moi->RecalculerIntervalle(); });
}

void TAttenteApplicationVcl::DesactiverReveilSurInactiviteLongue() {
  if (FCompteurActivationsReveilSurInactiviteLongue.fetch_sub(1) == 1)
    FBoucle.Poster([moi = Ref<TAttenteApplicationVcl>(this)] { moi->RecalculerIntervalle(); });
}

void TAttenteApplicationVcl::RecalculerIntervalle() {
  int64_t intervalle = 0;
  if (FBoucle.EstTermine())
    intervalle = 0;
  else if (FCompteurActivationsReveilSurInactiviteLongue <= 0)
    intervalle = FDelaiMaxAvantVerif;
  else if (FDelaiMaxAvantVerif != 0)
    intervalle = std::min(FDelaiMaxAvantVerif, LongueInactiviteMs);
  else
    intervalle = LongueInactiviteMs;
  // With an unchanged period the timer is kept, so its countdown does not start over.
  if (intervalle == FIntervalle) return;
  if (FMinuterie) FBoucle.SupprimerMinuterie(FMinuterie);
  FMinuterie = 0;
  FIntervalle = intervalle;
  if (intervalle > 0)
    FMinuterie = FBoucle.AjouterMinuterie(
        static_cast<uint64_t>(intervalle), [] {}, true);
}

void TAttenteApplicationVcl::TourApresArret() {
  // Each early return goes back to ask the condition at once. The sleep is reached only when
  // nothing was ready and the idle call returned true.
  if (FBoucle.TraiterPret()) return;
  if (!TServicesApplication::Invoquer(dsiIdle)) return;
  FEvenement->WaitFor(kSommeilApresArretMs);
}

void TAttenteApplicationVcl::Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t ADelaiMaxAvantVerif) {
  // With an outer period of 500, a nested wait asking for 200 brings it to 200, and one asking for
  // 800 or 0 leaves 500.
  const int64_t delaiExterieur = FDelaiMaxAvantVerif;
  if (ADelaiMaxAvantVerif != 0 && (delaiExterieur == 0 || ADelaiMaxAvantVerif < delaiExterieur))
    FDelaiMaxAvantVerif = ADelaiMaxAvantVerif;
  RecalculerIntervalle();
  ++FCompteurAttentesEnCours;
  // A destructor restores the state, so it also happens when the condition or a task run by the
  // loop throws. The period is put back before the timer is recomputed from it.
  struct Retablir {
    TAttenteApplicationVcl& A;
    int64_t Delai;
    ~Retablir() {
      --A.FCompteurAttentesEnCours;
      A.FDelaiMaxAvantVerif = Delai;
      A.RecalculerIntervalle();
    }
  } retablir{*this, delaiExterieur};

  const std::function<bool()> atteinte = [&ACondition] { return ACondition->EstAtteinte(false, true); };
  for (;;) {
    if (FBoucle.ExecuterJusqua(atteinte)) return;
    // The loop has ended: the application stops.
    if (ACondition->EstAtteinte(true, true)) return;
    TourApresArret();
  }
}

}  // namespace orv
