#include "users/schema/TableUTI_FamilleBU.h"

namespace orv {

TXiFamilleBU_Base::TXiFamilleBU_Base() {
  FIndexGUID = DeclarerIndex(true, {u"GUID"});
  FIndexNom = DeclarerIndex(true, {u"Nom"});
}

TypeFamilleBU TXiFamilleBU::GetFamille(uint32_t ANumero) const { return GetEnregistrement(ANumero); }

bool TXiFamilleBU::LireFamille(uint32_t ANumero, TypeFamilleBU& AFamille) const {
  return LireEnregistrement(ANumero, AFamille);
}

TNumerosArticles TXiFamilleBU::NumerosFamillesDeGenre(TypeGenreFamilleBU AGenre) {
  TNumerosArticles numeros;
  // The kinds are one byte: the bit of AGenre in it, whether or not the enumeration names it.
  const auto bit = static_cast<uint32_t>(AGenre);
  if (bit > 7) return numeros;
  for (uint32_t numero : FIndexNom->Numeros()) {
    const auto* famille = static_cast<const TypeFamilleBU*>(ContenuSansControle(numero));
    if ((famille->GenresFamilles.Octets()[0] >> bit) & 1u) numeros.push_back(numero);
  }
  return numeros;
}

int32_t TXiFamilleBU::NombreFamillesDeGenre(TypeGenreFamilleBU AGenre) {
  return static_cast<int32_t>(NumerosFamillesDeGenre(AGenre).size());
}

}  // namespace orv
