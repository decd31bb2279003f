/*
 * Sets up the contexts table with two non-unique indexes and its links to other tables, so a
 * notification may have several contexts and a user may be the context of several notifications.
 */
#include "users/schema/TableUTI_ContexteNotificationApplicative.h"

namespace orv {

TXiContexteNotificationApplicative::TXiContexteNotificationApplicative(TXiClientServeur_* ANotifications,
                                                                       TXiClientServeur_* AUtilisateurs)
    : FNotifications(ANotifications), FUtilisateurs(AUtilisateurs) {
  FIndexNotification = DeclarerIndex(false, {u"NumeroNotificationApplicative"});
  FIndexContexte = DeclarerIndex(false, {u"GenreContexte", u"NumeroContexte"});
}

void TXiContexteNotificationApplicative::DeclarerReferencements() {
  TXiClientServeur<TypeContexteNotificationApplicative>::DeclarerReferencements();
  DeclarerReferencement(u"NumeroNotificationApplicative", FNotifications, false);
  // No table is passed, because GenreContexte in the same record chooses where NumeroContexte
  // points; the two fields must be changed together.
  DeclarerReferencementParGenre(TypeInfo<TypeGenreContexteNotifApp>(), false, u"NumeroContexte", u"GenreContexte",
                                false);
}

void TXiContexteNotificationApplicative::ReinitialiserReferencements() {
  TXiClientServeur<TypeContexteNotificationApplicative>::ReinitialiserReferencements();
  // A kind added to the enumeration must be listed here too.
  DefinirGenresAutorises(u"NumeroContexte", {GContexteNotif_Utilisateur});
}

}  // namespace orv
