// Reading of durations and hours typed into entry fields: "8", "830", "0830",
// "8:30", "8 h 30" as hours and minutes, "8,5" as decimal hours, or a number
// of sequences, checked against a range.
#pragma once

#include <cstdint>

#include "foundation/time/Duree.h"
#include "platform/rtl/String.h"

namespace orv {

// Options of the entry controls; the reading itself looks only at
// SD_EnCentieme and SD_EnSequence.
enum TypeOptionSaisieDuree : uint8_t {
  SD_EnCentieme = 1,
  SD_TraitementHeure = 2,
  SD_AutoriserValeurVide = 4,
  SD_AutoriserValeurIndefinie = 8,
  SD_EnSequence = 16,
};
using TypeOptionsSaisieDuree = uint8_t;

class TSaisieHoraire {
public:
  TSaisieHoraire() = delete;

  enum TypeErreurSaisieHoraire : uint8_t { esAucune, esFormatInvalide, esDureeHorsLimite };

  // ADureeSaisie receives the value read, even when it is outside
  // ADureeMin <= value < ADureeMax.
  static TypeErreurSaisieHoraire ValiderSaisie(StringView AChaine,
                                               TypeOptionsSaisieDuree AOptionSaisieDuree,
                                               const TypeDuree& ADureeMin, const TypeDuree& ADureeMax,
                                               const TypeDuree& ADureeSequence,
                                               TypeDuree& ADureeSaisie);
};

}  // namespace orv
