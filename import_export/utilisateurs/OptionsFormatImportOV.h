// The options of the users text import, kept in its format files: the separator of several values
// in one cell and whether the window closes after the import are used; the other keys are read,
// kept and written back as they are. A format file is outside input: a value out of its range, or
// of another kind, reads as its default.
#pragma once

#include <cstdint>

#include "import_export/moteur/OptionsFormatImportExport.h"

namespace orv {

class TProprietes;

class TOptionsFormatImportOV : public TOptionsFormatImportExport {
  ORV_CLASSE(TOptionsFormatImportOV, TOptionsFormatImportExport)
public:
  TOptionsFormatImportOV();

  // "DUREEENDECIMAL" of older formats wins over "FORMATDUREE" (true: 0, false: 1).
  void Lire(const TProprietes& AProprietes);
  // Every key in its order; "DUREEENDECIMAL" is never written.
  void Ecrire(TProprietes& AProprietes) const;

  uint8_t FFormatCible = 0;
  int32_t FFormatDuree = 1;
  uint8_t FModeDeploiementListe = 0;
  uint8_t FModeCreationImport = 0;
  bool FFermerApresAction = false;
  bool FDetruireAffectationEtudiant = false;
  bool FAccepteDoublon = true;
  bool FPremiereLigneSpeciale = false;
  bool FGarderTDOptionSiPromoInchangee = true;
};

}  // namespace orv
