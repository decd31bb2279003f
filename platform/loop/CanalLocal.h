// The per-user local channel: short messages that the console's processes of
// one user post to each other (such as "stop" before an update), delivered on
// the receiving process's message loop. Each receiver listens on a Unix socket
// of the user's runtime folder; only processes of the same user, or root, are
// accepted (kernel-checked peer credentials).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/String.h"

namespace orv {

// The user's runtime folder for the channel: $XDG_RUNTIME_DIR/orvalis, or
// /tmp/orvalis-<uid> when that variable is unset or unsafe; created 0700.
// Raises when the folder exists but is not a directory owned by the user and
// closed to others.
std::string DossierCanalLocal();

// The peer-credential rule: the same user or root.
bool PairAutorise(uid_t APair);

class TRecepteurCanalLocal {
public:
  // AMessage is the sender's message name; AParametre its 32-bit argument.
  using Traitement = std::function<void(StringView AMessage, uint32_t AParametre)>;

  // Listens in ADossier (DossierCanalLocal when empty). Raises EOSError when
  // the socket cannot be set up.
  TRecepteurCanalLocal(TBoucleMessages& ABoucle, Traitement ATraitement, std::string ADossier = {});
  ~TRecepteurCanalLocal();
  TRecepteurCanalLocal(const TRecepteurCanalLocal&) = delete;
  TRecepteurCanalLocal& operator=(const TRecepteurCanalLocal&) = delete;

  const std::string& Chemin() const { return FChemin; }

private:
  void Accepter();
  void Lire(int AConnexion);
  void Fermer(int AConnexion);

  TBoucleMessages& FBoucle;
  Traitement FTraitement;
  std::string FChemin;
  int FEcoute = -1;
  std::vector<int> FConnexions;  // accepted, message not read yet
};

// Posts a message to the receivers of the user's other processes; returns how
// many accepted it. Sockets left by ended processes are removed on the way.
int DiffuserCanalLocal(StringView AMessage, uint32_t AParametre, std::string ADossier = {});

}  // namespace orv
