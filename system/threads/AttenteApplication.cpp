#include "system/threads/AttenteApplication.h"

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
  FBoucle.DefinirInactivite(nullptr);
  if (FMinuterieInactivite) FBoucle.SupprimerMinuterie(FMinuterieInactivite);
}

void TAttenteApplicationVcl::Reveiller() {
  FEvenement->SetEvent();
  FBoucle.Reveiller();
}

void TAttenteApplicationVcl::ActiverReveilSurInactiviteLongue() {
  if (FCompteurActivationsReveilSurInactiviteLongue.fetch_add(1) == 0)
    FBoucle.Poster([moi = Ref<TAttenteApplicationVcl>(this)] { moi->SuivreReveilSurInactiviteLongue(); });
}

void TAttenteApplicationVcl::DesactiverReveilSurInactiviteLongue() {
  if (FCompteurActivationsReveilSurInactiviteLongue.fetch_sub(1) == 1)
    FBoucle.Poster([moi = Ref<TAttenteApplicationVcl>(this)] { moi->SuivreReveilSurInactiviteLongue(); });
}

void TAttenteApplicationVcl::SuivreReveilSurInactiviteLongue() {
  const bool voulu = FCompteurActivationsReveilSurInactiviteLongue > 0;
  if (voulu && !FMinuterieInactivite) {
    // The timer does nothing: its turn is what lets the idle services run.
    FMinuterieInactivite = FBoucle.AjouterMinuterie(static_cast<uint64_t>(LongueInactiviteMs), [] {}, true);
  } else if (!voulu && FMinuterieInactivite) {
    FBoucle.SupprimerMinuterie(FMinuterieInactivite);
    FMinuterieInactivite = 0;
  }
}

void TAttenteApplicationVcl::TourApresArret() {
  if (FBoucle.TraiterPret()) return;
  if (!TServicesApplication::Invoquer(dsiIdle)) return;
  FEvenement->WaitFor(kSommeilApresArretMs);
}

void TAttenteApplicationVcl::Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t ADelaiMaxAvantVerif) {
  const int64_t periodeExterieure = FDelaiMaxAvantVerif;
  if (ADelaiMaxAvantVerif != 0 && (periodeExterieure == 0 || ADelaiMaxAvantVerif < periodeExterieure))
    FDelaiMaxAvantVerif = ADelaiMaxAvantVerif;
  // Each wait arms its own period; an outer wait's timer keeps firing inside,
  // so the shortest one asked is the one seen.
  TBoucleMessages::IdMinuterie minuterie = 0;
  if (ADelaiMaxAvantVerif > 0)
    minuterie = FBoucle.AjouterMinuterie(static_cast<uint64_t>(ADelaiMaxAvantVerif), [] {}, true);
  ++FCompteurAttentesEnCours;
  struct Retablir {
    TAttenteApplicationVcl& A;
    int64_t Periode;
    TBoucleMessages::IdMinuterie Minuterie;
    ~Retablir() {
      --A.FCompteurAttentesEnCours;
      A.FDelaiMaxAvantVerif = Periode;
      if (Minuterie) A.FBoucle.SupprimerMinuterie(Minuterie);
    }
  } retablir{*this, periodeExterieure, minuterie};

  const std::function<bool()> atteinte = [&ACondition] { return ACondition->EstAtteinte(false, true); };
  for (;;) {
    if (FBoucle.ExecuterJusqua(atteinte)) return;
    // The loop has ended: the application stops.
    if (ACondition->EstAtteinte(true, true)) return;
    TourApresArret();
  }
}

}  // namespace orv
