// The files a base search found, kept in memory so that the search window can list them again
// in the order of any of its columns: name and folder (case ignored, the user's locale), size,
// modification date, all ascending.
#pragma once

#include <cstdint>

#include "database/tables/Xi.h"
#include "foundation/object/TypeInfo.h"
#include "screens/serveurs/ParcoursRechercheFichiers.h"

namespace orv {

ORV_ENREGISTREMENT(TypeLigne, Nom, Dossier, Taille, DateModif);

class TXiLigne : public TXi<TypeLigne> {
  ORV_CLASSE(TXiLigne, TXi<TypeLigne>)
public:
  TXiLigne();

  int32_t NombreLignes() const;
  // The row of rank ALigne (from 1) in the order of column AColonne (0 name, 1 folder, 2 size,
  // 3 date); false outside the ranks or the columns.
  bool LireLigne(int32_t AColonne, int32_t ALigne, TypeLigne& ALigneLue) const;
  // The article of that row; 0 outside.
  uint32_t NumeroLigne(int32_t AColonne, int32_t ALigne) const;

private:
  TIndexComparaison<TypeLigne>* FIndex[4] = {};  // owned by the table
};

}  // namespace orv
