#include "users/schema/RequetesVisuFamilleBU.h"

namespace orv {

TRequetesVisuFamilleBU::TRequetesVisuFamilleBU(TXiFamilleBU* AFamilles, TXiSousFamilleBU* ASousFamilles,
                                               TXiRelationFamilleBU* ARelations)
    : FFamilles(AFamilles), FSousFamilles(ASousFamilles), FRelations(ARelations) {}

String TRequetesVisuFamilleBU::NomFamille(uint32_t ANumero) const {
  TypeFamilleBU famille;
  return FFamilles->LireFamille(ANumero, famille) ? famille.Nom : String();
}

String TRequetesVisuFamilleBU::NomSousFamille(uint32_t ANumero) const {
  TypeSousFamilleBU sousFamille;
  return FSousFamilles->LireSousFamille(ANumero, sousFamille) ? sousFamille.Nom : String();
}

String TRequetesVisuFamilleBU::NomsSousFamilles(const TNumerosArticles& ANumeros) const {
  String noms;
  for (uint32_t numero : FSousFamilles->FIndexFamilleNom->TrierNumeros(ANumeros, false)) {
    if (!noms.empty()) noms += u", ";
    noms += static_cast<const TypeSousFamilleBU*>(FSousFamilles->ContenuSansControle(numero))->Nom;
  }
  return noms;
}

}  // namespace orv
