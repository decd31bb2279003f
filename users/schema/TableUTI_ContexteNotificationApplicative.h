// The contexts of the application notifications: what a notification is about (for now a user),
// designated by a kind and an article number in the table of that kind, with data of the context.
#pragma once

#include <cstdint>

#include "users/schema/XiCSType.h"

namespace orv {

ORV_ENUMERATION(TypeGenreContexteNotifApp, uint8_t, GContexteNotif_Utilisateur);

struct TypeContexteNotificationApplicative {
  uint32_t Ident = 0;
  uint32_t NumeroNotificationApplicative = 0;
  TypeGenreContexteNotifApp GenreContexte = GContexteNotif_Utilisateur;
  // The article number of the context, in the table GenreContexte chooses.
  uint32_t NumeroContexte = 0;
  TBytes Info{};
};
ORV_ENREGISTREMENT(TypeContexteNotificationApplicative, Ident, NumeroNotificationApplicative, GenreContexte,
                   NumeroContexte, Info);

class TXiContexteNotificationApplicative : public TXiClientServeur<TypeContexteNotificationApplicative> {
  ORV_CLASSE(TXiContexteNotificationApplicative, TXiClientServeur<TypeContexteNotificationApplicative>)
public:
  // The base's notifications and users tables (the context's destination comes from the base's
  // associations of TypeGenreContexteNotifApp).
  TXiContexteNotificationApplicative(TXiClientServeur_* ANotifications, TXiClientServeur_* AUtilisateurs);

  // NumeroNotificationApplicative to the notifications, then NumeroContexte by GenreContexte; 0
  // allowed for neither.
  void DeclarerReferencements() override;
  // The user kind only.
  void ReinitialiserReferencements() override;

  TIndexComparaison<TypeContexteNotificationApplicative>* FIndexNotification;
  // Kind, context.
  TIndexComparaison<TypeContexteNotificationApplicative>* FIndexContexte;

protected:
  // The base's.
  TXiClientServeur_* FNotifications;
  TXiClientServeur_* FUtilisateurs;
};

}  // namespace orv
