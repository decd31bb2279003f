/*
 * Keeps the forbidden dates as whole day numbers, so that the time of day plays no part in a
 * lookup.
 */
#include "ui/inputs/I_PersonnalisationCalendrier.h"

#include <cmath>

namespace orv {

int32_t JourEntier(TDateTime ADate) { return static_cast<int32_t>(std::trunc(ADate)); }

bool JourSemaineInterdit(TDateTime ADate, TbsDaysOfWeeks AJours) {
  if (AJours.EstVide()) return false;
  // DayOfWeek counts from 1 for Sunday while the enumeration starts at 0: a Wednesday, 4, becomes
  // Wed, 3.
  return AJours.Contient(static_cast<TbsDaysOfWeek>(DayOfWeek(ADate) - 1));
}

bool TDatesInterdites::Ajouter(TDateTime ADate) { return FJours.Ajouter(JourEntier(ADate)); }

bool TDatesInterdites::AjouterPeriode(TDateTime ADebut, TDateTime AFin) {
  bool nouveau = false;
  for (int32_t jour = JourEntier(ADebut); jour <= AFin; ++jour) nouveau = FJours.Ajouter(jour);
  return nouveau;
}

void TDatesInterdites::AjouterPlusieurs(std::span<const TDateTime> ADates) {
  for (TDateTime d : ADates) Ajouter(d);
}

bool TDatesInterdites::Contient(TDateTime ADate) const { return FJours.Contient(JourEntier(ADate)); }

}  // namespace orv
