// The guard the users screens run before a change of the users base: the console must be linked to
// the network controller, which keeps that base. GUI thread only.
#pragma once

#include "platform/rtl/Exceptions.h"

namespace orv {

// Raised where a change cannot wait for the controller: "Le controleur est désactivé".
class EControleurDeconnecte : public Exception {
public:
  EControleurDeconnecte();
};

// Whether the controller's interlocutor exists: the one published as the login role, else the one
// playing that role among the peers of the public interlocutor.
bool ControleurConnecte();
// "Le controleur est désactivé", titled "Modification impossible !".
void AfficherControleurDesactive();
// ControleurConnecte; otherwise the message and false.
bool VerifierControleurConnecte();

}  // namespace orv
