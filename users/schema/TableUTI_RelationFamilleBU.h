// The memberships of users and usage profiles in families: a relation puts one element (a user
// or a profile, as its kind says) into one sub-family of one family. The element is a by-kind
// reference: its kind picks the destination table through the base's associations.
#pragma once

#include <cstdint>

#include "users/schema/TableUTI_SousFamilleBU.h"

namespace orv {

struct TypeRelationFamilleBU {
  uint32_t Ident = 0;
  // What NumeroElement designates.
  TypeGenreFamilleBU GenreElement = GFBU_Utilisateur;
  // The article number of the user or of the profile.
  uint32_t NumeroElement = 0;
  uint32_t NumeroFamille = 0;
  uint32_t NumeroSousFamille = 0;
};
ORV_ENREGISTREMENT(TypeRelationFamilleBU, Ident, GenreElement, NumeroElement, NumeroFamille, NumeroSousFamille);

class TXiRelationFamilleBU_Base : public TXiClientServeur<TypeRelationFamilleBU> {
  ORV_CLASSE(TXiRelationFamilleBU_Base, TXiClientServeur<TypeRelationFamilleBU>)
public:
  // The profiles and users tables may be nil where a base has none; the element's destination
  // comes from the base's associations of TypeGenreFamilleBU.
  TXiRelationFamilleBU_Base(TXiFamilleBU* AFamilles, TXiClientServeur_* AGroupesUtilisateurs,
                            TXiSousFamilleBU* ASousFamilles, TXiClientServeur_* AUtilisateurs);

  // NumeroFamille to the families, NumeroSousFamille to the sub-families, then NumeroElement by
  // GenreElement; 0 allowed for none.
  void DeclarerReferencements() override;
  // Both kinds of element are allowed.
  void ReinitialiserReferencements() override;

  // Kind, element, family, sub-family.
  TIndexComparaison<TypeRelationFamilleBU>* FIndexElement;
  TIndexComparaison<TypeRelationFamilleBU>* FIndexFamilleGenre;
  TIndexComparaison<TypeRelationFamilleBU>* FIndexSousFamille;

protected:
  // The base's.
  TXiFamilleBU* FFamilles;
  TXiClientServeur_* FGroupesUtilisateurs;
  TXiSousFamilleBU* FSousFamilles;
  TXiClientServeur_* FUtilisateurs;
};

class TXiRelationFamilleBU : public TXiRelationFamilleBU_Base {
  ORV_CLASSE(TXiRelationFamilleBU, TXiRelationFamilleBU_Base)
public:
  using TXiRelationFamilleBU_Base::TXiRelationFamilleBU_Base;

  // The relation with that whole key; 0 when none.
  uint32_t NumeroRelation(TypeGenreFamilleBU AGenre, uint32_t ANumeroElement, uint32_t ANumeroFamille,
                          uint32_t ANumeroSousFamille);
  // In the order of the family-and-kind index.
  TNumerosArticles RelationsDeFamille(uint32_t ANumeroFamille);
  TNumerosArticles RelationsDeSousFamille(uint32_t ANumeroSousFamille);
  // The relations of one element in one family, in sub-family order.
  TNumerosArticles RelationsDeElementDansFamille(uint32_t ANumeroFamille, uint32_t ANumeroElement,
                                                 TypeGenreFamilleBU AGenre);
  // The sub-families of those relations, ascending, each once.
  TNumerosArticles SousFamillesDeElement(uint32_t ANumeroFamille, uint32_t ANumeroElement, TypeGenreFamilleBU AGenre);
};

}  // namespace orv
