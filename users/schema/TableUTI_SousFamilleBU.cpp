/*
 * Attaches sub-families to their family and keeps them unique by GUID and by name within the
 * family.
 */
#include "users/schema/TableUTI_SousFamilleBU.h"

namespace orv {

TXiSousFamilleBU_Base::TXiSousFamilleBU_Base(TXiFamilleBU* AFamilles) : FFamilles(AFamilles) {
  FIndexFamilleNom = DeclarerIndex(true, {u"NumeroFamille", u"Nom"});
  FIndexGUID = DeclarerIndex(true, {u"GUID"});
}

void TXiSousFamilleBU_Base::DeclarerReferencements() {
  TXiClientServeur<TypeSousFamilleBU>::DeclarerReferencements();
  DeclarerReferencement(u"NumeroFamille", FFamilles, false);
}

bool TXiSousFamilleBU::LireSousFamille(uint32_t ANumero, TypeSousFamilleBU& ASousFamille) const {
  return LireEnregistrement(ANumero, ASousFamille);
}

TNumerosArticles TXiSousFamilleBU::SousFamillesDeFamille(uint32_t ANumeroFamille) {
  // The family leads the index, so matching that one field gives its sub-families already sorted
  // by name, with no separate sort.
  return FIndexFamilleNom->ChercherTous(FIndexFamilleNom->ClefDe(ANumeroFamille), 1);
}

}  // namespace orv
