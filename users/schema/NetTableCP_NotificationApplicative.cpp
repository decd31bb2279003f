#include "users/schema/NetTableCP_NotificationApplicative.h"

namespace orv {

TypeNetNotificationApplicative TypeNetNotificationApplicative::Depuis(
    const TypeNotificationApplicativeCP& ANotification) {
  return {ANotification.Ident,
          ANotification.GenreNotifApp,
          TypeNetChaineChiffree::DepuisChaineChiffree(ANotification.Titre),
          TypeNetChaineChiffree::DepuisChaineChiffree(ANotification.Message),
          ANotification.DateExpiration,
          ANotification.DateCreation};
}

TypeNotificationApplicativeCP TypeNetNotificationApplicative::EnNotification(IChiffreurBase& AChiffreurBase) const {
  return {
      Ident,          GenreNotifApp, Titre.EnChaineChiffree(AChiffreurBase), Message.EnChaineChiffree(AChiffreurBase),
      DateExpiration, DateCreation};
}

void PreparerNetNotificationsApplicatives() {}

}  // namespace orv
