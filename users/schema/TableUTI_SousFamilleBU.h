// The sub-families of the users base: the parts of a family, named uniquely within their family.
// A relation (TableUTI_RelationFamilleBU) puts a user or a profile into a sub-family.
#pragma once

#include <cstdint>

#include "users/schema/TableUTI_FamilleBU.h"

namespace orv {

struct TypeSousFamilleBU {
  uint32_t Ident = 0;
  Guid GUID{};
  String Nom;
  // The article number of its family.
  uint32_t NumeroFamille = 0;
};
ORV_ENREGISTREMENT(TypeSousFamilleBU, Ident, GUID, Nom, NumeroFamille);

class TXiSousFamilleBU_Base : public TXiClientServeur<TypeSousFamilleBU> {
  ORV_CLASSE(TXiSousFamilleBU_Base, TXiClientServeur<TypeSousFamilleBU>)
public:
  explicit TXiSousFamilleBU_Base(TXiFamilleBU* AFamilles);

  // NumeroFamille to the families, 0 not allowed.
  void DeclarerReferencements() override;

  TIndexComparaison<TypeSousFamilleBU>* FIndexFamilleNom;
  TIndexComparaison<TypeSousFamilleBU>* FIndexGUID;

protected:
  TXiFamilleBU* FFamilles;  // the base's
};

class TXiSousFamilleBU : public TXiSousFamilleBU_Base {
  ORV_CLASSE(TXiSousFamilleBU, TXiSousFamilleBU_Base)
public:
  using TXiSousFamilleBU_Base::TXiSousFamilleBU_Base;

  // False (and the default record) when the sub-family does not exist.
  bool LireSousFamille(uint32_t ANumero, TypeSousFamilleBU& ASousFamille) const;
  // The sub-families of a family, in name order.
  TNumerosArticles SousFamillesDeFamille(uint32_t ANumeroFamille);
};

}  // namespace orv
