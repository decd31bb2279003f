/*
 * Converts durations held as fractions of a day to and from other units, the caller giving the
 * number of units per day. The last two functions map between real minutes and the hundredths of
 * an hour people write for them, through a piecewise linear scale and its inverse.
 */
#include "foundation/time/Duree.h"

#include <cmath>

#include "foundation/text/MethodesMathematique.h"

namespace orv {

int64_t DureeEnUnites(const TypeDuree& ADuree, int32_t AUnitesParJour) {
  return TMethodesMathematique::ArrondirDouble(ADuree * AUnitesParJour, rmNearest);
}

void DureeDepuisUnites(TypeDuree& ADuree, int32_t AUnitesParJour, int64_t AValeur) {
  ADuree = static_cast<double>(AValeur) / AUnitesParJour;
}

double DureeEnUnitesReelles(const TypeDuree& ADuree, int32_t AUnitesParJour) {
  return ADuree * AUnitesParJour;
}

void DureeDepuisUnitesReelles(TypeDuree& ADuree, int32_t AUnitesParJour, double AValeur) {
  ADuree = AValeur / AUnitesParJour;
}

// The margin keeps rounding noise just below zero from counting as negative; NaN compares false.
bool DureeEstNegative(const TypeDuree& ADuree) { return ADuree < -1.1574074074074076e-12; }

bool DureeEstIndefinie(const TypeDuree& ADuree) { return std::isnan(ADuree); }

bool DureeEstInfinie(const TypeDuree& ADuree) { return std::isinf(ADuree); }

// Quarter minutes against 1/400 hour: a block is 12 quarter minutes = 20
// units. The segments of each map meet at their bounds, so plain comparisons do.
TypeDuree DureeMinutesEnCentiemes(const TypeDuree& ADuree) {
  // Infinities exceed the limit too, so they leave here unchanged.
  if (std::isnan(ADuree) || std::fabs(ADuree) > 2147483647.0 / 5760) return ADuree;
  const double a = ADuree * 5760;
  // Rounding down keeps b in 0 to 12 for negative durations as well: -1 minute is a = -4, c = -1,
  // b = 8, then d = 12 and 12 - 20 = -8 units, or -2 hundredths.
  const double c = std::floor(a / 12);
  const double b = a - 12 * c;
  double d;
  if (b < 3) d = b;
  else if (b < 4) d = 5 * b - 12;
  else if (b < 8) d = b + 4;
  else if (b < 9) d = 5 * b - 28;
  else d = b + 8;
  return (d + 20 * c) / 9600;
}

void DureeCentiemesEnMinutes(TypeDuree& ADuree, const TypeDuree& AValeur) {
  if (std::isnan(AValeur) || std::fabs(AValeur) > 2147483647.0 / 9600) {
    ADuree = AValeur;
    return;
  }
  // AValeur may be the same variable as ADuree, so it is read in full before ADuree is written.
  // Two hundredths give a = 8, d = 4, hence 1 minute.
  const double a = AValeur * 9600;
  const double c = std::floor(a / 20);
  const double b = a - 20 * c;
  double d;
  if (b < 3) d = b;
  else if (b < 8) d = (b + 12) / 5;
  else if (b < 12) d = b - 4;
  else if (b < 17) d = (b + 28) / 5;
  else d = b - 8;
  ADuree = (d + 12 * c) / 5760;
}

}  // namespace orv
