// The fake controller's own copy of the users base it hands the consoles: read from the same
// transfer stream (under the tests' formats and cipher), changed by the users-base services the peer
// serves, each change sent to every console as the base's modification commands, so that the
// consoles' copies follow as they follow a real controller. GUI-loop thread of the peer only.
#pragma once

#include <memory>

#include "comm/interlocutor/Interlocuteur.h"
#include "platform/rtl/String.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TGestionBaseUtilisateurs;

class TBaseUtilisateursFaux {
public:
  // Reads AFlux (raises with the reader's text when it cannot be read); the commands go out through
  // AInterlocuteur's broadcast of the modification commands, which this declares.
  TBaseUtilisateursFaux(const TBytes& AFlux, const Ref<TInterlocuteur>& AInterlocuteur);
  ~TBaseUtilisateursFaux();
  TBaseUtilisateursFaux(const TBaseUtilisateursFaux&) = delete;
  TBaseUtilisateursFaux& operator=(const TBaseUtilisateursFaux&) = delete;

  TBaseXiUTI& Base() const;

private:
  Ref<TGestionBaseUtilisateurs> FGestion;
  Ref<IInterface> FPuits;
};

}  // namespace orv
