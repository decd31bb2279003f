// Reading of durations and hours typed into entry fields: "8", "830", "0830",
// "8:30", "8 h 30" as hours and minutes, "8,5" as decimal hours, or a number
// of sequences, checked against a range.
#pragma once

#include <cstdint>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/KbSet.h"
#include "foundation/time/Duree.h"
#include "platform/rtl/String.h"

namespace orv {

// Options of the entry controls; the reading itself looks only at
// SD_EnCentieme and SD_EnSequence.
ORV_ENUMERATION(TypeOptionSaisieDuree, uint8_t, SD_EnCentieme, SD_TraitementHeure,
                SD_AutoriserValeurVide, SD_AutoriserValeurIndefinie, SD_EnSequence);
using TypeOptionsSaisieDuree = KbSet<TypeOptionSaisieDuree, SD_EnCentieme, SD_EnSequence>;

class TSaisieHoraire : public TClasseNonInstanciable {
public:
  enum TypeErreurSaisieHoraire : uint8_t { esAucune, esFormatInvalide, esDureeHorsLimite };

  // ADureeSaisie receives the value read, even when it is outside
  // ADureeMin <= value < ADureeMax.
  static TypeErreurSaisieHoraire ValiderSaisie(StringView AChaine,
                                               const TypeOptionsSaisieDuree& AOptionSaisieDuree,
                                               const TypeDuree& ADureeMin, const TypeDuree& ADureeMax,
                                               const TypeDuree& ADureeSequence,
                                               TypeDuree& ADureeSaisie);
};

}  // namespace orv
