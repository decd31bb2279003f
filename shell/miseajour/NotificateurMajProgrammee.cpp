/*
 * Schedules a daily-hour update and warns one subscriber as it approaches. SetProchaineMaj turns a
 * local hour into a deadline on the tick clock, and the service registered with the application
 * calls Verifier, which sends the warnings and any cancellation. ProchaineEcheanceMs gives the
 * time of the next useful check. FHeureMaj at -1 means nothing is scheduled, and the other
 * scheduling fields then carry no meaning.
 */
#include "shell/miseajour/NotificateurMajProgrammee.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace orv {

namespace {

// Rounds down, where plain division rounds towards zero: -1500 by 1000 gives -2, not -1, so a
// moment before 1970 stays in its own second.
int64_t DivBas(int64_t AA, int64_t AB) {
  const int64_t q = AA / AB;
  return (AA % AB != 0 && (AA < 0) != (AB < 0)) ? q - 1 : q;
}

// The moment (ms since 1970) AMinutes after local midnight of the day AJours after the local date
// of AMaintenantMs. The system time zone decides midnight and the offset, summer time included.
int64_t HeureLocaleDuJour(int64_t AMaintenantMs, int AJours, int32_t AMinutes) {
  const auto maintenant = static_cast<std::time_t>(DivBas(AMaintenantMs, 1000));
  std::tm local{};
  localtime_r(&maintenant, &local);
  // mktime normalises fields out of range: day 32 runs into the next month, and 180 minutes
  // becomes 03:00.
  local.tm_mday += AJours;
  local.tm_hour = 0;
  local.tm_min = AMinutes;
  local.tm_sec = 0;
  // A negative value makes mktime work out summer time for the target day instead of reusing
  // today's.
  local.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&local)) * 1000;
}

}  // namespace

int64_t LireHeureMuraleMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TNotificateurMajProgrammee::TNotificateurMajProgrammee(const Ref<IAbonneClientSvcMaj>& AAbonne,
                                                       SourceTickCount AHorloge, SourceHeureMurale AHeureMurale)
    : FAbonne(AAbonne),
      FHorloge(AHorloge ? AHorloge : &LireTickCount),
      FHeureMurale(AHeureMurale ? AHeureMurale : &LireHeureMuraleMs) {
  FServiceKerbel = Ref<IServiceKerbel>(Creer<TServiceKerbelNotificateurMajProgrammee>(true, *this));
  TServicesApplication::Ajouter(FServiceKerbel, dsiIdle, psiIndifferent, true);
}

TNotificateurMajProgrammee::~TNotificateurMajProgrammee() {
  FServiceKerbel->SetActif(false);
  TServicesApplication::Enlever(FServiceKerbel);
  // Whoever still holds the service (a pass of the loop under way) finds it without a notifier.
  static_cast<TServiceKerbelNotificateurMajProgrammee*>(FServiceKerbel.get())->Detacher();
}

void TNotificateurMajProgrammee::SetProchaineMaj(TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenreApp,
                                                 const TypeVersion& AVersion, int32_t AHeureMaj) {
  // The version is refreshed even when the hour is unchanged; the early return then keeps the
  // deadline and the warnings already given.
  FVersion = AVersion;
  if (AHeureMaj == FHeureMaj) return;
  AnnulerMaj();
  FProduit = AProduit;
  FGenreApp = AGenreApp;
  FHeureMaj = AHeureMaj;
  const int64_t maintenant = FHeureMurale();
  int64_t echeance = HeureLocaleDuJour(maintenant, 0, AHeureMaj);
  if (echeance <= maintenant) echeance = HeureLocaleDuJour(maintenant, 1, AHeureMaj);
  // At 23:00 with AHeureMaj 180, today's 03:00 is past, so tomorrow's is taken: 4 hours, or
  // 14400000 ms, are added to the current tick when no clock change intervenes.
  FTickcountProchaineMaj = static_cast<int64_t>(FHorloge()) + (echeance - maintenant);
}

// Calls no subscriber itself: a cancellation is noted if a warning had been given, and Verifier
// sends it later.
void TNotificateurMajProgrammee::AnnulerMaj() {
  FHeureMaj = -1;
  for (bool& notifie : FNotifieDeMajProgrammee) {
    if (!notifie) continue;
    notifie = false;
    FNotifierMajAnnulee = true;
  }
}

int64_t TNotificateurMajProgrammee::TempsRestantMs() const {
  return FTickcountProchaineMaj - static_cast<int64_t>(FHorloge());
}

void TNotificateurMajProgrammee::Verifier() {
  if (FHeureMaj != -1) {
    const int64_t reste = TempsRestantMs();
    if (reste <= -kRetardMajManqueeMs) {
      AnnulerMaj();
    } else {
      // The short warning first: an update close at hand gets only that one.
      for (const TypeNatureDelaiAvantMaj nature : {ndmDelaiCourt, ndmDelaiLong}) {
        if (kDelaisAvantMajMs[nature] < reste) continue;
        if (!FNotifieDeMajProgrammee[nature]) {
          // Marked before the call, so a check re-entered from the subscriber does not repeat the
          // warning. This new warning also replaces a cancellation still pending from a change of
          // hour.
          FNotifieDeMajProgrammee[nature] = true;
          FNotifierMajAnnulee = false;
          FAbonne->SurMajProgrammee(FProduit, FGenreApp, FVersion, static_cast<int32_t>(reste / 1000), nature);
        }
        // Stops at the first delay reached, even if already notified; otherwise the pass after the
        // short warning would give the long one.
        break;
      }
    }
  }
  if (FNotifierMajAnnulee) {
    FNotifierMajAnnulee = false;
    FAbonne->SurMajAnnulee();
  }
}

bool TNotificateurMajProgrammee::MajProgrammee(TypeProduitKerbel& AProduit, TypeGenreApplicationKerbel& AGenreApp,
                                               TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                               TypeNatureDelaiAvantMaj& ANatureDelai) {
  // On a false return the version is empty and the other outputs are left untouched.
  AVersion = TypeVersion();
  if (FHeureMaj == -1) return false;
  const int64_t reste = TempsRestantMs();
  if (reste <= -kRetardMajManqueeMs || reste > kDelaisAvantMajMs[ndmDelaiLong]) return false;
  AProduit = FProduit;
  AGenreApp = FGenreApp;
  AVersion = FVersion;
  // Truncated towards zero, and negative once the hour has passed but the update is not yet
  // counted as missed: -1500 ms gives -1.
  ANbSecondesAvantMaj = static_cast<int32_t>(reste / 1000);
  ANatureDelai = reste <= kDelaisAvantMajMs[ndmDelaiCourt] ? ndmDelaiCourt : ndmDelaiLong;
  return true;
}

std::optional<uint64_t> TNotificateurMajProgrammee::ProchaineEcheanceMs() {
  // A pending cancellation is due at once, even with nothing scheduled any more.
  if (FNotifierMajAnnulee) return FHorloge();
  if (FHeureMaj == -1) return std::nullopt;
  int64_t prochaine = FTickcountProchaineMaj + kRetardMajManqueeMs;
  // Once the short warning is given the long one never comes: the check looks at the short first.
  if (!FNotifieDeMajProgrammee[ndmDelaiCourt]) {
    prochaine = std::min(prochaine, FTickcountProchaineMaj - kDelaisAvantMajMs[ndmDelaiCourt]);
    if (!FNotifieDeMajProgrammee[ndmDelaiLong])
      prochaine = std::min(prochaine, FTickcountProchaineMaj - kDelaisAvantMajMs[ndmDelaiLong]);
  }
  // Shortly after the tick clock starts, subtracting a delay can go below zero, which would become
  // a huge unsigned deadline.
  return static_cast<uint64_t>(std::max<int64_t>(prochaine, 0));
}

bool TServiceKerbelNotificateurMajProgrammee::Executer() {
  if (FNotificateur) FNotificateur->Verifier();
  return true;
}

// Once detached, the service asks for no further wake-up.
std::optional<uint64_t> TServiceKerbelNotificateurMajProgrammee::ProchaineEcheanceMs() {
  return FNotificateur ? FNotificateur->ProchaineEcheanceMs() : std::nullopt;
}

}  // namespace orv
