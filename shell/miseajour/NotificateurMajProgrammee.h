// The warnings before an update at a fixed hour. The low-level update client owns one notifier,
// gives it the next update when automatic update at a fixed hour is on and a newer version is
// ready, and cancels it otherwise. The notifier tells its subscriber (the client's broadcaster of
// IAbonneClientSvcMaj) about two hours and about five minutes before the update, each warning once,
// then that the update is cancelled when it is withdrawn or has not happened three minutes after
// its time. It only warns: the update service performs the update.
//
// GUI thread only: its checks run from the idle step of the application's loop, through its own
// application service, which tells the loop the tick of its next threshold so that the loop need
// not poll. Both clocks are injected: the tick count (the loop's clock) and the wall clock that
// places the hour in local time (through the system time zone).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "foundation/object/ServicesApplication.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "shell/miseajour/InterfacesSvcMaj.h"

namespace orv {

// Milliseconds since 1970-01-01 UTC: the wall clock the notifier reads to place a local hour.
using SourceHeureMurale = int64_t (*)();
int64_t LireHeureMuraleMs();

// Before the update: the long warning (two hours), the short one (five minutes). An update is
// missed when it is three minutes overdue.
inline constexpr std::array<int64_t, 2> kDelaisAvantMajMs = {7200000, 300000};
inline constexpr int64_t kRetardMajManqueeMs = 180000;

class TNotificateurMajProgrammee : public TObject {
public:
  // Registers its idle service (active); the clocks default to the system's.
  explicit TNotificateurMajProgrammee(const Ref<IAbonneClientSvcMaj>& AAbonne, SourceTickCount AHorloge = nullptr,
                                      SourceHeureMurale AHeureMurale = nullptr);
  // Deactivates and withdraws its service.
  ~TNotificateurMajProgrammee() override;

  // The next update, AHeureMaj minutes after local midnight: today, or tomorrow when that moment
  // is now or past. The same hour again only changes the version (the due time and the warnings
  // given stay); another hour cancels the update scheduled first.
  void SetProchaineMaj(TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenreApp, const TypeVersion& AVersion,
                       int32_t AHeureMaj);
  // No update scheduled any more; a cancellation is announced at the next check when a warning
  // was given.
  void AnnulerMaj();
  // The update to come within two hours, and the kind of delay left; false (the version emptied)
  // when there is none or it was missed. Changes nothing.
  bool MajProgrammee(TypeProduitKerbel& AProduit, TypeGenreApplicationKerbel& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai);
  // The check of each idle pass: the warning due, if any, then the cancellation to announce.
  void Verifier();
  // The tick of the next check that has something to do; none while nothing is scheduled.
  std::optional<uint64_t> ProchaineEcheanceMs();

private:
  int64_t TempsRestantMs() const;

  Ref<IAbonneClientSvcMaj> FAbonne;
  TypeProduitKerbel FProduit = PKB_NONASSIGNE;
  TypeGenreApplicationKerbel FGenreApp = GAI_Monoposte;
  TypeVersion FVersion;
  // Minutes after midnight; -1 when no update is scheduled.
  int32_t FHeureMaj = -1;
  Ref<IServiceKerbel> FServiceKerbel;
  int64_t FTickcountProchaineMaj = 0;
  // Indexed by TypeNatureDelaiAvantMaj.
  std::array<bool, 2> FNotifieDeMajProgrammee = {false, false};
  bool FNotifierMajAnnulee = false;
  SourceTickCount FHorloge;
  SourceHeureMurale FHeureMurale;
};

// The notifier's idle service: runs its check and is always done; its next due tick is the
// notifier's. Holds its notifier without owning it, and is cut from it when the notifier goes.
class TServiceKerbelNotificateurMajProgrammee : public TServiceKerbelNonReentrant, public IServiceKerbelEcheance {
  ORV_CLASSE(TServiceKerbelNotificateurMajProgrammee, TServiceKerbelNonReentrant, IServiceKerbelEcheance)
public:
  TServiceKerbelNotificateurMajProgrammee(bool AAutoLiberation, TNotificateurMajProgrammee& ANotificateur)
      : TServiceKerbelNonReentrant(AAutoLiberation), FNotificateur(&ANotificateur) {}

  bool Executer() override;
  std::optional<uint64_t> ProchaineEcheanceMs() override;
  void Detacher() { FNotificateur = nullptr; }

private:
  TNotificateurMajProgrammee* FNotificateur;
};

}  // namespace orv
