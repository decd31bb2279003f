/*
 * Ties each secondary server to a data server and marks new records as synchronised. Reads go by
 * article number.
 */
#include "users/schema/TableUTI_ServeurSecondaire.h"

namespace orv {

TXiServeurSecondaire_Base::TXiServeurSecondaire_Base(TXiServeurDonnees* AServeursDonnees)
    : FServeursDonnees(AServeursDonnees) {
  FIndexGUID = DeclarerIndex(true, {u"GUID"});
  // A published name may be repeated under another data server or another kind, but not within the
  // same pair.
  FIndexServeurGenreNom = DeclarerIndex(true, {u"NumeroServeurDonnees", u"Genre", u"NomPublie"});
}

void TXiServeurSecondaire_Base::DeclarerReferencements() {
  // The inherited references are declared first, then the one added by this table.
  TXiClientServeur<TypeServeurSecondaire>::DeclarerReferencements();
  DeclarerReferencement(u"NumeroServeurDonnees", FServeursDonnees, false);
}

void TXiServeurSecondaire::InitialiserArticle(TypeServeurSecondaire& AArticle) {
  TXiServeurSecondaire_Base::InitialiserArticle(AArticle);
  AArticle.Synchronise = true;
}

bool TXiServeurSecondaire::LireServeurSecondaire(uint32_t ANumero, TypeServeurSecondaire& AServeur) const {
  return LireEnregistrement(ANumero, AServeur);
}

}  // namespace orv
