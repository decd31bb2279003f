// Scheduled tasks of the GUI application: a piece of work run at a start date and time and then,
// optionally, again every period. A task is driven either by its own timer, armed for its next due
// moment (a little after it), or by a trigger of the application services through the process-wide
// scheduler, which checks it at every invocation. A subclass gives the work (Executer) and may
// handle its failures (TraiterException); the console's one is the purge of old frozen sessions.
// Missed occurrences (a computer asleep) are not caught up: the task runs once and moves on to the
// next future occurrence. GUI thread only.
#pragma once

#include <memory>

#include "foundation/object/TachesPlanifiees.h"
#include "platform/rtl/DateTime.h"

namespace orv {

class Exception;
class TComponent;
class TTimer;

class ITachePlanifiee : public ITachePlanifieeMin {
public:
  static constexpr Guid IID = Guid::Litteral("{F1DF3CB4-DF40-464E-8101-F9A0A39EEBBA}");
  virtual TDateTime GetDebut() = 0;
  // Sets the start and the next due moment.
  virtual void SetDebut(TDateTime ADebut) = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  virtual bool GetExecutionImmediate() = 0;
  // True: active, once, starting now.
  virtual void SetExecutionImmediate(bool AValeur) = 0;
  virtual bool GetExecutionUnique() = 0;
  // True: period 0, active.
  virtual void SetExecutionUnique(bool AValeur) = 0;
  // Days; 0: once.
  virtual TDateTime GetPeriode() = 0;
  virtual void SetPeriode(TDateTime APeriode) = 0;
  virtual void Executer() = 0;
};

class TTachePlanifiee : public TObjetInterfacable, public ITachePlanifiee {
  ORV_CLASSE(TTachePlanifiee, TObjetInterfacable, ITachePlanifiee, ITachePlanifieeMin)
public:
  // AParService: checked at every invocation of ADeclenchement through the scheduler; else by a
  // timer of its own (which needs the main loop: EInvalidOperation without one). Inactive, start 0.
  // AHorloge: the wall clock; nullptr reads Now.
  TTachePlanifiee(bool AParService, bool AAutoLiberation, TypeDeclenchementServiceKerbel ADeclenchement,
                  SourceDateTime AHorloge = nullptr);
  // Leaves the scheduler (service mode) or frees its timer.
  ~TTachePlanifiee() override;

  // Runs the work once when due (now - next due moment exceeds 1e-6 day), then moves the next due
  // moment to the first occurrence after now, or deactivates a task of period 0. An Exception of
  // the work goes to TraiterException; the schedule moves on as after a normal run.
  void Verifier();
  // The scheduler's check is Verifier.
  void ExecuterTache() override { Verifier(); }

  TDateTime GetDebut() override { return FDebut; }
  void SetDebut(TDateTime ADebut) override;
  bool GetActif() override { return FActif; }
  // True arms the timer (Planifier); false in timer mode stops it.
  void SetActif(bool AActif) override;
  bool GetExecutionImmediate() override { return FExecutionImmediate; }
  void SetExecutionImmediate(bool AValeur) override;
  bool GetExecutionUnique() override { return FExecutionUnique; }
  void SetExecutionUnique(bool AValeur) override;
  TDateTime GetPeriode() override { return FPeriode; }
  void SetPeriode(TDateTime APeriode) override { FPeriode = APeriode; }
  void Executer() override = 0;

  TDateTime GetProchaineExecution() const { return FProchaineExecution; }
  // The timer's state (timer mode): whether it is armed and its delay in ms.
  bool TimerActif() const;
  unsigned IntervalleTimer() const;

protected:
  virtual void TraiterException(const Exception& AException);
  // Timer mode: arms the timer for the next occurrence of the series from the start on (one
  // second when there is none), plus a margin of 5 % (at most 60000 ms) so that it fires after the
  // due moment. Nothing in service mode, for an inactive task or while the start is not set.
  void Planifier();
  TDateTime Maintenant() const { return FHorloge(); }

  TypeDeclenchementServiceKerbel FDeclenchement;
  Ref<ITachePlanifieeMin> FDelegue;
  TDateTime FDebut = 0;
  TDateTime FProchaineExecution = 0;
  bool FActif = false;
  bool FExecutionImmediate = false;
  bool FExecutionUnique = false;
  TDateTime FPeriode = 0;
  std::unique_ptr<TTimer> FTimer;
  bool FParService;

private:
  void SurTimer();

  SourceDateTime FHorloge;
};

// What the scheduler holds in place of a task, so that the task's life stays with its owner: a
// plain pointer, cleared when the task goes.
class TDelegueTachePlanifieeMin : public TObjetInterfacable, public ITachePlanifieeMin {
  ORV_CLASSE(TDelegueTachePlanifieeMin, TObjetInterfacable, ITachePlanifieeMin)
public:
  explicit TDelegueTachePlanifieeMin(TTachePlanifiee* ATache) : TObjetInterfacable(true), FTache(ATache) {}
  void ExecuterTache() override {
    if (FTache) FTache->Verifier();
  }
  void Detacher() { FTache = nullptr; }

private:
  TTachePlanifiee* FTache;
};

}  // namespace orv
