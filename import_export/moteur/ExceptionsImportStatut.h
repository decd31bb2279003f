// The problems an import field finds in a value, each with the remedy it announces: the value
// changed, ignored or replaced by the default, the line not imported, or the whole import
// impossible. The simulation shows them; the real run applies the remedies without raising, but
// for the emptiness of a mandatory field, which skips the line.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/object/TypeInfo.h"
#include "import_export/moteur/ImportExportGenerique.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENUMERATION(TypeSolutionErreurImportation, uint8_t, SEI_OK, SEI_Modification, SEI_AIgnorer, SEI_ValeurDefaut,
                SEI_PasDeSolution, SEI_ImportImpossible, SEI_NonTraite, SEI_Conseil);

class EExceptionImportStatut : public EExceptionImportExport {
public:
  // The message is the resource text AMsg formatted with AArgs (the values from outside go in the
  // arguments, never in the pattern).
  EExceptionImportStatut(TypeSolutionErreurImportation ASolution, String AValeur, const StringView& AMsg,
                         std::initializer_list<FormatArg> AArgs = {});
  // A message already made (texts joined by line breaks).
  EExceptionImportStatut(TypeSolutionErreurImportation ASolution, String AValeur, String AMessage);

  TypeSolutionErreurImportation FSolution;
  // The value concerned, or the field's name for an emptiness error.
  String FValeur;
};

#define ORV_EXCEPTION_STATUT(Nom)                         \
  class Nom : public EExceptionImportStatut {             \
  public:                                                 \
    using EExceptionImportStatut::EExceptionImportStatut; \
  }

ORV_EXCEPTION_STATUT(EExceptionImportExportTrim);
ORV_EXCEPTION_STATUT(EExceptionImportExportChaineObligatoireVide);
ORV_EXCEPTION_STATUT(EExceptionImportExportChaineVide);
ORV_EXCEPTION_STATUT(EExceptionImportExportCaractereIncorrect);
ORV_EXCEPTION_STATUT(EExceptionImportExportEnumere);
ORV_EXCEPTION_STATUT(EExceptionImportExportDureeIncorrecte);
ORV_EXCEPTION_STATUT(EExceptionImportExportFormatDate);
ORV_EXCEPTION_STATUT(EExceptionImportExportFormatTime);
ORV_EXCEPTION_STATUT(EExceptionImportExportFormatEntier);
ORV_EXCEPTION_STATUT(EExceptionImportExportFormatDouble);

class EExceptionImportExportChaineTropLongue : public EExceptionImportStatut {
public:
  // "La valeur "%s" est trop longue (...)": the value, its length in UTF-16 units, the limit.
  EExceptionImportExportChaineTropLongue(TypeSolutionErreurImportation ASolution, int32_t ALongueurMax, String AValeur);
  int32_t FLongueurMax;
};

class EExceptionImportExportChaineTropCourte : public EExceptionImportStatut {
public:
  EExceptionImportExportChaineTropCourte(TypeSolutionErreurImportation ASolution, int32_t ALongueurMin, String AValeur);
  int32_t FLongueurMin;
};

class EExceptionImportExportHorsBornes : public EExceptionImportStatut {
public:
  // At least one bound given (an absent one is empty).
  EExceptionImportExportHorsBornes(TypeSolutionErreurImportation ASolution, String AValMin, String AValMax,
                                   String AValeur);
  String FValMax;
  String FValMin;
};

class EExceptionImportExportDureeMultiplePasHoraire : public EExceptionImportStatut {
public:
  using EExceptionImportStatut::EExceptionImportStatut;
  String FPasHoraire;
};

}  // namespace orv
