/*
 * Durations are shown and read through a single formatter object, which ChangerFormat picks and
 * the other methods call without a null test. The constructor goes through ChangerFormat too, and
 * each branch of its switch installs a formatter, so one is present as soon as the object is
 * built.
 */
#include "foundation/time/GestionFormatDuree.h"

#include "foundation/results/Resultat.h"

namespace orv {

TImplGestionFormatDuree::TImplGestionFormatDuree(bool AAutoLiberation,
                                                 TypeFormatDureeEnChaine AFormat,
                                                 StringView AUniteHeures, StringView AUniteMinutes,
                                                 StringView ASeparateurMilliers,
                                                 const TypeDuree& ADureeSequence)
    : TObjetInterfacable(AAutoLiberation) {
  ChangerFormat(AFormat, AUniteHeures, AUniteMinutes, ASeparateurMilliers, ADureeSequence);
}

void TImplGestionFormatDuree::ChangerFormat(TypeFormatDureeEnChaine AFormat,
                                            StringView AUniteHeures, StringView AUniteMinutes,
                                            StringView ASeparateurMilliers,
                                            const TypeDuree& ADureeSequence) {
  FFormateur.reset();
  switch (AFormat) {
    case fdcHeuresCentiemes:
      FFormateur = std::make_unique<TFormateurDureeEnHeuresEtCentiemes>(ASeparateurMilliers);
      break;
    case fdcSequences: {
      auto sequences = std::make_unique<TFormateurDureeEnSequences>();
      // A negative or undefined length counts as none.
      const int64_t minutes = DureeEnUnites(ADureeSequence, MinutesParJour);
      // The range is tested before the cast because narrowing would turn 4294967297 minutes into
      // 1. A length of 0 makes the formatter give empty texts.
      sequences->SetDureeSequence(
          minutes > 0 && minutes <= UINT32_MAX ? static_cast<uint32_t>(minutes) : 0);
      // The length is set before the move, as the base class held by FFormateur has no setter for
      // it.
      FFormateur = std::move(sequences);
      break;
    }
    // fdcHeuresMinutes and fdcPersonnalise both end here, the one branch that uses the unit texts.
    default:
      FFormateur = std::make_unique<TFormateurDureeEnHeuresEtMinutes>(AUniteHeures, AUniteMinutes,
                                                                      ASeparateurMilliers);
  }
}

String TImplGestionFormatDuree::DureeEnChaine(const TypeDuree& ADuree) {
  return FFormateur->DureeEnChaine(ADuree);
}

Ref<IErreur> TImplGestionFormatDuree::TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) {
  return FFormateur->TryChaineEnDuree(AChaine, ADuree);
}

String TImplGestionFormatDuree::FormaterDuree(const TypeDuree& ADuree) {
  return FFormateur->DureeEnChaine(ADuree);
}

}  // namespace orv
