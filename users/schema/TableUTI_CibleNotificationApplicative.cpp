/*
 * Ties each notification target to its notification and its user, through two indexes and two
 * mandatory references.
 */
#include "users/schema/TableUTI_CibleNotificationApplicative.h"

namespace orv {

TXiCibleNotificationApplicative::TXiCibleNotificationApplicative(TXiClientServeur_* ANotifications,
                                                                 TXiClientServeur_* AUtilisateurs)
    : FNotifications(ANotifications), FUtilisateurs(AUtilisateurs) {
  // Unique on the pair: user 4 can be a target of notifications 1 and 2, but not twice of 1.
  FIndexNotificationUtilisateur = DeclarerIndex(true, {u"NumeroNotificationApplicative", u"NumeroUtilisateur"});
  FIndexUtilisateur = DeclarerIndex(false, {u"NumeroUtilisateur"});
}

void TXiCibleNotificationApplicative::DeclarerReferencements() {
  TXiClientServeur<TypeCibleNotificationApplicative>::DeclarerReferencements();
  DeclarerReferencement(u"NumeroNotificationApplicative", FNotifications, false);
  DeclarerReferencement(u"NumeroUtilisateur", FUtilisateurs, false);
}

}  // namespace orv
