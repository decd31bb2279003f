/*
 * Builds the message of each value error when it is constructed and stores beside it the remedy
 * and the value concerned. The constructors end in the one that takes a finished message, after
 * loading and formatting a resource text where needed. The length and bounds errors also keep
 * their limits as fields, so a handler can read them without parsing the text.
 */
#include "import_export/moteur/ExceptionsImportStatut.h"

#include "import_export/moteur/Chaines_ImportExportChampsStd.h"
#include "platform/win/Ressources.h"

namespace orv {

EExceptionImportStatut::EExceptionImportStatut(TypeSolutionErreurImportation ASolution, String AValeur,
                                               const StringView& AMsg, std::initializer_list<FormatArg> AArgs)
    : EExceptionImportStatut(ASolution, std::move(AValeur), Format(LoadResString(AMsg), AArgs)) {}

EExceptionImportStatut::EExceptionImportStatut(TypeSolutionErreurImportation ASolution, String AValeur, String AMessage)
    : EExceptionImportExport(std::move(AMessage)), FSolution(ASolution), FValeur(std::move(AValeur)) {}

EExceptionImportExportChaineTropLongue::EExceptionImportExportChaineTropLongue(TypeSolutionErreurImportation ASolution,
                                                                               int32_t ALongueurMax, String AValeur)
    : EExceptionImportStatut(ASolution, AValeur, RS_ValeurTropLongue,
                             {AValeur, static_cast<int32_t>(AValeur.size()), ALongueurMax}),
      FLongueurMax(ALongueurMax) {}

EExceptionImportExportChaineTropCourte::EExceptionImportExportChaineTropCourte(TypeSolutionErreurImportation ASolution,
                                                                               int32_t ALongueurMin, String AValeur)
    : EExceptionImportStatut(ASolution, AValeur, RS_ValeurTropCourte,
                             {AValeur, static_cast<int32_t>(AValeur.size()), ALongueurMin}),
      FLongueurMin(ALongueurMin) {}

namespace {

// Puts the value on a first line and the bounds on a second. Bounds are tested as text, so "0" is
// a real bound: minimum "0" with an empty maximum takes the minimum-only text. The last branch
// relies on a maximum being given.
String MessageHorsBornes(const String& AValMin, const String& AValMax, const String& AValeur) {
  String message = Format(LoadResString(RS_ValeurHorsBornes), {AValeur}) + u"\r\n";
  if (!AValMin.empty() && !AValMax.empty())
    message += Format(LoadResString(RS_BornesMinMax), {AValMin, AValMax});
  else if (!AValMin.empty())
    message += Format(LoadResString(RS_BorneMin), {AValMin});
  else
    message += Format(LoadResString(RS_BorneMax), {AValMax});
  return message;
}

}  // namespace

// The base is built before the members, so the message has read both bounds before they are moved
// into the fields.
EExceptionImportExportHorsBornes::EExceptionImportExportHorsBornes(TypeSolutionErreurImportation ASolution,
                                                                   String AValMin, String AValMax, String AValeur)
    : EExceptionImportStatut(ASolution, AValeur, MessageHorsBornes(AValMin, AValMax, AValeur)),
      FValMax(std::move(AValMax)),
      FValMin(std::move(AValMin)) {}

}  // namespace orv
