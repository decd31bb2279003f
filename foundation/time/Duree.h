// Durations (lesson lengths, publication and backup periods and other server
// settings) as a number of days, with their conversions to whole units and
// between minutes and hundredths of an hour.
#pragma once

#include <cstdint>

namespace orv {

// Days; may be negative. NaN is the undefined duration.
using TypeDuree = double;

inline constexpr int32_t HeuresParJour = 24;
inline constexpr int32_t MinutesParJour = 1440;
inline constexpr int32_t SecondesParJour = 86400;
inline constexpr int32_t MillisecondesParJour = 86400000;

// Rounded half up with a tolerance of 1e-12 (1.5 minutes give 2, -1.5 give -1).
int64_t DureeEnUnites(const TypeDuree& ADuree, int32_t AUnitesParJour);
void DureeDepuisUnites(TypeDuree& ADuree, int32_t AUnitesParJour, int64_t AValeur);
double DureeEnUnitesReelles(const TypeDuree& ADuree, int32_t AUnitesParJour);
void DureeDepuisUnitesReelles(TypeDuree& ADuree, int32_t AUnitesParJour, double AValeur);
// Below minus a ten-millionth of a second.
bool DureeEstNegative(const TypeDuree& ADuree);
bool DureeEstIndefinie(const TypeDuree& ADuree);
bool DureeEstInfinie(const TypeDuree& ADuree);

// Minutes and hundredths of an hour matched by blocks of 3 minutes = 5
// hundredths (1 minute is 2 hundredths, 2 minutes 3, 3 minutes 5), linear in
// between; the two maps are inverse. NaN and values too large for the scale
// are returned unchanged.
TypeDuree DureeMinutesEnCentiemes(const TypeDuree& ADuree);
void DureeCentiemesEnMinutes(TypeDuree& ADuree, const TypeDuree& AValeur);

}  // namespace orv
