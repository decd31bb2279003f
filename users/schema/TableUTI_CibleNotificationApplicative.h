// The targets of the application notifications: one user a notification is addressed to, and
// whether that user has read it. A user is targeted once per notification.
#pragma once

#include <cstdint>

#include "users/schema/XiCSType.h"

namespace orv {

struct TypeCibleNotificationApplicative {
  uint32_t Ident = 0;
  uint32_t NumeroNotificationApplicative = 0;
  uint32_t NumeroUtilisateur = 0;
  // False on a new target.
  bool Lu = false;
};
ORV_ENREGISTREMENT(TypeCibleNotificationApplicative, Ident, NumeroNotificationApplicative, NumeroUtilisateur, Lu);

class TXiCibleNotificationApplicative : public TXiClientServeur<TypeCibleNotificationApplicative> {
  ORV_CLASSE(TXiCibleNotificationApplicative, TXiClientServeur<TypeCibleNotificationApplicative>)
public:
  // The base's notifications and users tables.
  TXiCibleNotificationApplicative(TXiClientServeur_* ANotifications, TXiClientServeur_* AUtilisateurs);

  // Both numbers to their tables, 0 not allowed.
  void DeclarerReferencements() override;

  // Notification, user.
  TIndexComparaison<TypeCibleNotificationApplicative>* FIndexNotificationUtilisateur;
  TIndexComparaison<TypeCibleNotificationApplicative>* FIndexUtilisateur;

protected:
  // The base's.
  TXiClientServeur_* FNotifications;
  TXiClientServeur_* FUtilisateurs;
};

}  // namespace orv
