// The families column of the users import: each value "<family>sub-family" of a cell puts the user
// in that sub-family. A family or sub-family missing from the users base is created through its
// service (families for users only), and the user is attached only when the view asked for it.
// The counters of what was created are read at the end of the run. GUI thread.
#pragma once

#include <cstdint>

#include "import_export/moteur/ImportExportChampsStd.h"
#include "users/schema/TableUTI_FamilleBU.h"

namespace orv {

class TBaseXiUTI;

class TChampImportFamillesUTI : public TChampImportFamille {
  ORV_CLASSE(TChampImportFamillesUTI, TChampImportFamille)
public:
  explicit TChampImportFamillesUTI(String ANom);

  // At the start of a run; ABase nil leaves every value untreated.
  void Debuter(TBaseXiUTI* ABase, bool ARattacherUtilisateurs);
  // Every value of the line for that user; false when a creation failed (the other values are
  // still treated).
  bool RattacherUtilisateur(uint32_t ANumeroUtilisateur);
  // Resets the counters.
  void Terminer();

  TypeGenreFamilleBU FGenre = GFBU_Utilisateur;
  int32_t FNbFamillesCreees = 0;
  int32_t FNbRubriquesCreees = 0;
  int32_t FNbRelationsCreees = 0;

protected:
  void TraiterElement(StringView AValeur, int32_t AContexte) override;

private:
  TBaseXiUTI* FBase = nullptr;
  bool FRattacherUtilisateurs = false;
  bool FEchec = false;
};

}  // namespace orv
