// The rows of the list of a data server's backups and archives, kept in memory and read in the
// order of their dates, newest first, whatever order the server sent them in. The list window
// owns two of them: the backups and archives, and the single row of the base in service.
#pragma once

#include <cstdint>

#include "administration/extensions/ServiceASArchivageEtSauvegarde.h"
#include "database/tables/Xi.h"

namespace orv {

class TXiAffichageListeArchi : public TXi<TypeAffichageListeArchi> {
  ORV_CLASSE(TXiAffichageListeArchi, TXi<TypeAffichageListeArchi>)
public:
  TXiAffichageListeArchi();

  // The number of rows.
  int32_t NombreLignes() const;
  // The row of rank ALigne (from 1) in date order, newest first; false outside 1..NombreLignes.
  bool LireLigne(int32_t ALigne, TypeAffichageListeArchi& ALigneLue) const;

private:
  TIndexComparaison<TypeAffichageListeArchi>* FIndexDate = nullptr;  // owned by the table
};

}  // namespace orv
