/*
 * Ties each data-server account to its server: a unique index on the identifier, a non-unique one
 * on the server number, and a reference that refuses server number 0.
 */
#include "users/schema/TableUTI_UtilisateurServeurDonnees.h"

namespace orv {

TXiUtilisateurServeurDonnees_Base::TXiUtilisateurServeurDonnees_Base(TXiServeurDonnees* AServeursDonnees)
    : FServeursDonnees(AServeursDonnees) {
  FIndexIdentifiant = DeclarerIndex(true, {u"Identifiant"});
  FIndexServeurDonnees = DeclarerIndex(false, {u"NumeroServeurDonnees"});
}

void TXiUtilisateurServeurDonnees_Base::DeclarerReferencements() {
  TXiClientServeur<TypeUtilisateurServeurDonnees>::DeclarerReferencements();
  DeclarerReferencement(u"NumeroServeurDonnees", FServeursDonnees, false);
}

}  // namespace orv
