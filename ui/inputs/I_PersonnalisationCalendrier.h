// What the screens may restrict in the console's calendars: the days of the
// week, how the month list of a calendar is filled, and the contract shared by
// the month calendar and the date field to forbid dates, periods and days and
// to bound the choice. Also the set of forbidden whole days both keep.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Guid.h"

namespace orv {

// Days of the week in the order of the date routines (DayOfWeek - 1).
ORV_ENUMERATION(TbsDaysOfWeek, uint8_t, Sun, Mon, Tue, Wed, Thu, Fri, Sat);
using TbsDaysOfWeeks = KbSet<TbsDaysOfWeek, Sun, Sat>;

// How a calendar's month list is filled: the months of the year shown, or
// every month from the minimum to the maximum date (with their years).
ORV_ENUMERATION(TypeModeAffichageMois, uint8_t, MAM_AnneeCivile, MAM_TousEntreMinEtMax);

// Implemented by the month calendar and the date field on their own data.
// Their life decides the interface's: no reference count.
class IGestionCalendrier {
public:
  static constexpr Guid IID = Guid::Litteral("{8ED1C7BE-EA83-47CD-B60F-952B7C235967}");
  // The whole day of ADate; true when it was not forbidden yet.
  virtual bool AjouterDateInterdite(TDateTime ADate) = 0;
  // Every whole day from ADebut's up to AFin; whether the last one was new.
  virtual bool AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) = 0;
  virtual void AjouterDatesInterdites(std::span<const TDateTime> ADates) = 0;
  // 0: no bound.
  virtual void SetDateMin(TDateTime ADate) = 0;
  virtual void SetDateMax(TDateTime ADate) = 0;
  virtual void SetModeAffichageMois(TypeModeAffichageMois AMode) = 0;
  // A value out of the week is ignored.
  virtual void AjouterJourInterdit(TbsDaysOfWeek AJour) = 0;

protected:
  ~IGestionCalendrier() = default;
};

// The forbidden dates, as whole days.
class TDatesInterdites {
public:
  bool Ajouter(TDateTime ADate);
  bool AjouterPeriode(TDateTime ADebut, TDateTime AFin);
  void AjouterPlusieurs(std::span<const TDateTime> ADates);
  bool Contient(TDateTime ADate) const;
  void Vider() { FJours.Vider(); }
  int32_t Count() const { return FJours.Count(); }

private:
  TypeEnsemble<int32_t> FJours;
};

// The whole day of a date (Trunc), and whether the day of the week of ADate
// is among AJours.
int32_t JourEntier(TDateTime ADate);
bool JourSemaineInterdit(TDateTime ADate, TbsDaysOfWeeks AJours);

// The forbidden days of the week and dates that the month calendar and the
// date field both keep, with the contract's ways of adding to them; the
// bounds and the mode are each one's own.
class TGestionCalendrierInterdits : public IGestionCalendrier {
public:
  bool AjouterDateInterdite(TDateTime ADate) override { return FDatesInterdites.Ajouter(ADate); }
  bool AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) override {
    return FDatesInterdites.AjouterPeriode(ADebut, AFin);
  }
  void AjouterDatesInterdites(std::span<const TDateTime> ADates) override { FDatesInterdites.AjouterPlusieurs(ADates); }
  void AjouterJourInterdit(TbsDaysOfWeek AJour) override {
    if (AJour <= Sat) FJoursInterdits.Inclure(AJour);
  }

  TbsDaysOfWeeks JoursInterdits() const { return FJoursInterdits; }
  const TDatesInterdites& DatesInterdites() const { return FDatesInterdites; }

protected:
  ~TGestionCalendrierInterdits() = default;

  TbsDaysOfWeeks FJoursInterdits;
  TDatesInterdites FDatesInterdites;
};

}  // namespace orv
