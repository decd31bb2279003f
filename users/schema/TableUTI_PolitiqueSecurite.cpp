/*
 * Keeps one unique index on the kind of person; the existence test and the policy read both rely
 * on the number it returns.
 */
#include "users/schema/TableUTI_PolitiqueSecurite.h"

namespace orv {

TXiPolitiqueSecurite::TXiPolitiqueSecurite() { FIndexGenre = DeclarerIndex(true, {u"GenreIndividuAuthentifiable"}); }

uint32_t TXiPolitiqueSecurite::NumeroPolitiqueDeGenre(TypeGenreIndividuAuthentifiable AGenre) {
  return FIndexGenre->ChercherValeurs(AGenre);
}

bool TXiPolitiqueSecurite::PolitiqueExiste(TypeGenreIndividuAuthentifiable AGenre) {
  return NumeroPolitiqueDeGenre(AGenre) != 0;
}

void TXiPolitiqueSecurite::LirePolitique(TypeGenreIndividuAuthentifiable AGenre, TypePolitiqueSecurite& APolitique) {
  // An absent kind gives number 0, on which this read raises, so test PolitiqueExiste first.
  APolitique = GetEnregistrement(NumeroPolitiqueDeGenre(AGenre));
}

}  // namespace orv
