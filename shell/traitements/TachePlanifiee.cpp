#include "shell/traitements/TachePlanifiee.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"

namespace orv {

namespace {

// About 86 ms: a check that comes a hair early does not run the task twice.
constexpr TDateTime kToleranceEcheance = 1e-6;
constexpr int64_t kUneSecondeMs = 1000;
constexpr int64_t kMargeMaxMs = 60000;

// The first moment of the series AOrigine + k x APeriode strictly after AMaintenant (AOrigine when
// it is not before it).
TDateTime ProchaineOccurrence(TDateTime AOrigine, TDateTime APeriode, TDateTime AMaintenant) {
  const double k = std::trunc((AMaintenant - AOrigine) / APeriode + 1);
  return AOrigine + k * APeriode;
}

}  // namespace

TTachePlanifiee::TTachePlanifiee(bool AParService, bool AAutoLiberation, TypeDeclenchementServiceKerbel ADeclenchement,
                                 SourceDateTime AHorloge)
    : TObjetInterfacable(AAutoLiberation),
      FDeclenchement(ADeclenchement),
      FParService(AParService),
      FHorloge(AHorloge ? AHorloge : Now) {
  if (FParService) {
    FDelegue = Creer<TDelegueTachePlanifieeMin>(this);
    TSingletonTachesPlanifiees::Ajouter(FDelegue, FDeclenchement);
  } else {
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetEnabled(false);
    FTimer->OnTimer = [this](TComponent&) { SurTimer(); };
  }
}

TTachePlanifiee::~TTachePlanifiee() {
  if (FDelegue) {
    TSingletonTachesPlanifiees::Enlever(FDelegue, FDeclenchement);
    // The scheduler's pass under way may still hold the delegate: it finds no task.
    static_cast<TDelegueTachePlanifieeMin*>(FDelegue.get())->Detacher();
  }
}

void TTachePlanifiee::SurTimer() {
  // The work may release the task's last reference: it lives to the end of the tick.
  const Ref<ITachePlanifiee> garde(this);
  Verifier();
  Planifier();
}

void TTachePlanifiee::Verifier() {
  if (!FActif) return;
  FProchaineExecution = std::max(FProchaineExecution, FDebut);
  if (Maintenant() - FProchaineExecution <= kToleranceEcheance) return;
  try {
    Executer();
  } catch (const Exception& e) {
    TraiterException(e);
  }
  if (FPeriode == 0) {
    SetActif(false);
    return;
  }
  // Read after the work, which may have taken a while: the next due moment is in the future.
  FProchaineExecution = ProchaineOccurrence(FProchaineExecution, FPeriode, Maintenant());
}

void TTachePlanifiee::Planifier() {
  if (FParService || !FActif || FDebut <= 0) return;
  int64_t delaiMs = kUneSecondeMs;
  if (FPeriode != 0 && FProchaineExecution != 0) {
    const TDateTime maintenant = Maintenant();
    TDateTime moment = FDebut;
    if (moment < maintenant) moment = ProchaineOccurrence(moment, FPeriode, maintenant);
    const double delai = std::round((moment - maintenant) * MSecsPerDay);
    // A moment that is now (or a negative period, which has no future occurrence): one second.
    if (delai > 0) delaiMs = delai >= 1e15 ? int64_t(1e15) : static_cast<int64_t>(delai);
  }
  const int64_t marge = std::min<int64_t>(delaiMs / 100 * 5, kMargeMaxMs);
  // A period of weeks exceeds the timer's range: it fires early, finds nothing due and re-arms.
  const int64_t intervalle = std::min<int64_t>(delaiMs + marge, std::numeric_limits<unsigned>::max());
  FTimer->SetEnabled(false);
  FTimer->SetInterval(static_cast<unsigned>(intervalle));
  FTimer->SetEnabled(true);
}

void TTachePlanifiee::SetDebut(TDateTime ADebut) {
  FDebut = ADebut;
  FProchaineExecution = ADebut;
}

void TTachePlanifiee::SetActif(bool AActif) {
  FActif = AActif;
  if (AActif)
    Planifier();
  else if (FTimer)
    FTimer->SetEnabled(false);
}

void TTachePlanifiee::SetExecutionImmediate(bool AValeur) {
  FExecutionImmediate = AValeur;
  if (!AValeur) return;
  SetActif(true);
  SetExecutionUnique(true);
  SetDebut(Maintenant());
  // The start came last, after the activation armed nothing for a task without one: armed now.
  Planifier();
}

void TTachePlanifiee::SetExecutionUnique(bool AValeur) {
  FExecutionUnique = AValeur;
  if (!AValeur) return;
  SetPeriode(0);
  SetActif(true);
}

void TTachePlanifiee::TraiterException(const Exception&) {}

bool TTachePlanifiee::TimerActif() const { return FTimer && FTimer->Enabled(); }

unsigned TTachePlanifiee::IntervalleTimer() const { return FTimer ? FTimer->Interval() : 0; }

}  // namespace orv
