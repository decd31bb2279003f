/*
 * Stores memberships under three indexes and answers each query by matching a whole key or its
 * leading fields. Family and sub-family columns refer to fixed tables, whereas the element's table
 * depends on its kind, which ReinitialiserReferencements limits to users and profiles.
 */
#include "users/schema/TableUTI_RelationFamilleBU.h"

namespace orv {

TXiRelationFamilleBU_Base::TXiRelationFamilleBU_Base(TXiFamilleBU* AFamilles, TXiClientServeur_* AGroupesUtilisateurs,
                                                     TXiSousFamilleBU* ASousFamilles, TXiClientServeur_* AUtilisateurs)
    : FFamilles(AFamilles),
      FGroupesUtilisateurs(AGroupesUtilisateurs),
      FSousFamilles(ASousFamilles),
      FUtilisateurs(AUtilisateurs) {
  // The whole key bars a second identical membership, while its first three fields group one
  // element's relations within one family. Changing the field order would break the prefix
  // searches below.
  FIndexElement = DeclarerIndex(true, {u"GenreElement", u"NumeroElement", u"NumeroFamille", u"NumeroSousFamille"});
  FIndexFamilleGenre = DeclarerIndex(false, {u"NumeroFamille", u"GenreElement"});
  FIndexSousFamille = DeclarerIndex(false, {u"NumeroSousFamille"});
}

void TXiRelationFamilleBU_Base::DeclarerReferencements() {
  TXiClientServeur<TypeRelationFamilleBU>::DeclarerReferencements();
  DeclarerReferencement(u"NumeroFamille", FFamilles, false);
  DeclarerReferencement(u"NumeroSousFamille", FSousFamilles, false);
  // The kind selects the table for each relation: element 5 can be user 5 in one and profile 5 in
  // another.
  DeclarerReferencementParGenre(TypeInfo<TypeGenreFamilleBU>(), false, u"NumeroElement", u"GenreElement", false);
}

void TXiRelationFamilleBU_Base::ReinitialiserReferencements() {
  TXiClientServeur<TypeRelationFamilleBU>::ReinitialiserReferencements();
  DefinirGenresAutorises(u"NumeroElement", {GFBU_Utilisateur, GFBU_GroupeUtilisateurs});
}

uint32_t TXiRelationFamilleBU::NumeroRelation(TypeGenreFamilleBU AGenre, uint32_t ANumeroElement,
                                              uint32_t ANumeroFamille, uint32_t ANumeroSousFamille) {
  return FIndexElement->ChercherValeurs(AGenre, ANumeroElement, ANumeroFamille, ANumeroSousFamille);
}

TNumerosArticles TXiRelationFamilleBU::RelationsDeFamille(uint32_t ANumeroFamille) {
  // Only the first field is compared, so users and profiles come back together.
  return FIndexFamilleGenre->ChercherTous(FIndexFamilleGenre->ClefDe(ANumeroFamille), 1);
}

TNumerosArticles TXiRelationFamilleBU::RelationsDeSousFamille(uint32_t ANumeroSousFamille) {
  return FIndexSousFamille->ChercherTous(FIndexSousFamille->ClefDe(ANumeroSousFamille), 1);
}

TNumerosArticles TXiRelationFamilleBU::RelationsDeElementDansFamille(uint32_t ANumeroFamille, uint32_t ANumeroElement,
                                                                     TypeGenreFamilleBU AGenre) {
  return FIndexElement->ChercherTous(FIndexElement->ClefDe(AGenre, ANumeroElement, ANumeroFamille), 3);
}

TNumerosArticles TXiRelationFamilleBU::SousFamillesDeElement(uint32_t ANumeroFamille, uint32_t ANumeroElement,
                                                             TypeGenreFamilleBU AGenre) {
  const TypeRelationFamilleBU clef = FIndexElement->ClefDe(AGenre, ANumeroElement, ANumeroFamille);
  TNumerosArticles sousFamilles;
  TypeParcoursXi parcours;
  // The count of 3 compares kind, element and family; the sub-family is left free and varies along
  // the walk.
  if (!parcours.InitialiserSurClef(FIndexElement, &clef, 3)) return sousFamilles;
  while (parcours.Suivant() && parcours.CourantCorrespond(&clef, 3)) {
    const uint32_t sousFamille =
        static_cast<const TypeRelationFamilleBU*>(ContenuSansControle(parcours.Courant()))->NumeroSousFamille;
    // The index yields sub-families in order, so equal numbers could only be neighbours and
    // comparing with the last one kept is enough.
    if (sousFamilles.empty() || sousFamilles.back() != sousFamille) sousFamilles.push_back(sousFamille);
  }
  return sousFamilles;
}

}  // namespace orv
