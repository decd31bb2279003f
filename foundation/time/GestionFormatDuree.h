// The duration-format service of the settings screens and list cells: one
// object, chosen by the server's duration settings (hours and minutes, hours
// and hundredths, sequences), through which durations are shown and read.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/results/Resultat.h"
#include "foundation/time/FormateurDuree.h"

namespace orv {

ORV_ENUMERATION(TypeFormatDureeEnChaine, uint8_t, fdcHeuresMinutes, fdcHeuresCentiemes, fdcSequences,
                fdcPersonnalise);

class IOutilDureeCP : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{DDA232D4-190F-4C23-9849-8FF83C516ECA}");
  virtual String DureeEnChaine(const TypeDuree& ADuree) = 0;
  // Null on success; on failure ADuree is NaN.
  virtual Ref<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) = 0;
  // The same text as DureeEnChaine.
  virtual String FormaterDuree(const TypeDuree& ADuree) = 0;
};

class IGestionFormatDuree : public IOutilDureeCP {
public:
  static constexpr Guid IID = Guid::Litteral("{A99AFA60-6DAC-49B6-B70C-C382A907AEA5}");
};

// Created auto-free: Creer<TImplGestionFormatDuree>(true, format, ...).
class TImplGestionFormatDuree : public TObjetInterfacable, public IGestionFormatDuree {
  ORV_CLASSE(TImplGestionFormatDuree, TObjetInterfacable, IGestionFormatDuree, IOutilDureeCP)
public:
  TImplGestionFormatDuree(bool AAutoLiberation, TypeFormatDureeEnChaine AFormat,
                          StringView AUniteHeures, StringView AUniteMinutes,
                          StringView ASeparateurMilliers, const TypeDuree& ADureeSequence);

  // Replaces the formatter: hours and hundredths, sequences of ADureeSequence
  // (rounded to whole minutes), or hours and minutes for any other format.
  void ChangerFormat(TypeFormatDureeEnChaine AFormat, StringView AUniteHeures,
                     StringView AUniteMinutes, StringView ASeparateurMilliers,
                     const TypeDuree& ADureeSequence);

  String DureeEnChaine(const TypeDuree& ADuree) override;
  Ref<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) override;
  String FormaterDuree(const TypeDuree& ADuree) override;

private:
  std::unique_ptr<TCustomFormateurDuree> FFormateur;
};

}  // namespace orv
