/*
 * Declares two unique indexes that both start with user and kind, so the same identifier or pair
 * of labels can recur for another user or kind. Each source must refer to a user.
 */
#include "users/schema/TableUTI_SourceConnexionConnue.h"

namespace orv {

TXiSourceConnexionConnue_Base::TXiSourceConnexionConnue_Base(TXiClientServeur_* AUtilisateurs)
    : FUtilisateurs(AUtilisateurs) {
  FIndexIdentifiantSysteme = DeclarerIndex(true, {u"NumeroUtilisateur", u"Genre", u"IdentifiantSysteme"});
  FIndexLibelles = DeclarerIndex(true, {u"NumeroUtilisateur", u"Genre", u"LibelleSysteme", u"LibelleSaisi"});
}

void TXiSourceConnexionConnue_Base::DeclarerReferencements() {
  TXiClientServeur<TypeSourceConnexionConnue>::DeclarerReferencements();
  DeclarerReferencement(u"NumeroUtilisateur", FUtilisateurs, false);
}

}  // namespace orv
