/*
 * Sets up non-unique indexes on kind with title and on creation date, so duplicates are accepted.
 */
#include "users/schema/TableUTI_NotificationApplicative.h"

namespace orv {

TXiNotificationApplicativeCP_Base::TXiNotificationApplicativeCP_Base() {
  FIndexGenreTitre = DeclarerIndex(false, {u"GenreNotifApp", u"Titre"});
  FIndexDateCreation = DeclarerIndex(false, {u"DateCreation"});
}

}  // namespace orv
