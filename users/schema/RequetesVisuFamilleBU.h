// The display queries of the families: the names of families and sub-families that the lists of
// the console show for a user or a profile.
#pragma once

#include <cstdint>

#include "database/base/BaseXi.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"

namespace orv {

class TRequetesVisuFamilleBU : public TRequetesXi {
  ORV_CLASSE(TRequetesVisuFamilleBU, TRequetesXi)
public:
  TRequetesVisuFamilleBU(TXiFamilleBU* AFamilles, TXiSousFamilleBU* ASousFamilles, TXiRelationFamilleBU* ARelations);

  // Empty when the article does not exist.
  String NomFamille(uint32_t ANumero) const;
  String NomSousFamille(uint32_t ANumero) const;
  // The names of the sub-families given, joined with ", ", grouped by family and then in name
  // order; a number given twice gives its name twice, one without sub-family gives nothing.
  String NomsSousFamilles(const TNumerosArticles& ANumeros) const;

protected:
  // The base's.
  TXiFamilleBU* FFamilles;
  TXiSousFamilleBU* FSousFamilles;
  TXiRelationFamilleBU* FRelations;
};

}  // namespace orv
