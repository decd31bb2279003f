// The stored form of an application notification in a users-base file: the six fields of the
// notification in their order, the title and the text as their enciphered bytes, brought to the
// base's cipher in force when read.
#pragma once

#include "system/crypto/SecretChiffrementSymetrique.h"
#include "users/schema/TableUTI_NotificationApplicative.h"

namespace orv {

struct TypeNetNotificationApplicative {
  uint32_t Ident = 0;
  TypeGenreNotificationApplicative GenreNotifApp = GNotifApp_ModifCours;
  TypeNetChaineChiffree Titre{};
  TypeNetChaineChiffree Message{};
  TDateTime DateExpiration = 0;
  TDateTime DateCreation = 0;

  static TypeNetNotificationApplicative Depuis(const TypeNotificationApplicativeCP& ANotification);
  // The title and the text re-enciphered with the normal cipher in force when the base's secret
  // changed, else as they are.
  TypeNotificationApplicativeCP EnNotification(IChiffreurBase& AChiffreurBase) const;
};
ORV_ENREGISTREMENT(TypeNetNotificationApplicative, Ident, GenreNotifApp, Titre, Message, DateExpiration, DateCreation);

// The preparation of the stored notifications that the client instanciator of the users base
// asks for before a load: the console keeps no notification of its own to prepare, so it does
// nothing.
void PreparerNetNotificationsApplicatives();

}  // namespace orv
