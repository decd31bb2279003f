// The fake data server's console login: the server side of the authentication services a console
// calls before it administers a data server (the automatic login under the key both sides share,
// the challenge exchange over the accounts of the peers' file, the special-hosting mode, the logout)
// and the users service that creates the first superadministrator. Each answer of the exchange
// brings new opaque data, which the next call must carry. Nothing secret is printed; each call is
// written to the standard output as "auth <method>" before it answers (the automatic step with the
// hosted flag: "auth AuthentificationNecessaire 0|1").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "comm/services/ListeProxiesServicesInvocables.h"
#include "platform/rtl/String.h"

namespace orv {

struct TOptionsAuthentificationFaux {
  // The account file (ComptesFaux.h).
  std::string Comptes;
  // The automatic login's key (32 bytes); empty: the automatic login is never granted.
  TBytes CleAuto;
  // The special-hosting unlock mode answered.
  uint8_t Hebergement = 0;
  // The answers of BaseUtilisateursPrete: the first for two seconds from the first call, then the
  // second (one value: always that one).
  std::vector<uint8_t> BasePrete{0};
};

// What the service asks of the peer about the console's channel: key 1 set to the account's secret
// once the authentication answer has gone (empty: key 1 removed, after a logout).
using TChiffrementCanalAuthentificationFaux = std::function<void(const TBytes& ACle)>;

// What the service asks of the peer once a console has logged in: a session of its own for the
// caller, whose id is the token answered (nil: a token of its own, known to no session).
using TOuvertureSessionAuthentificationFaux = std::function<Guid()>;

// Reads the account file, then registers the services in AListe. Raises with a French text when the
// file is missing or unreadable.
void PublierServiceASAuthentificationFaux(TListeProxiesServicesInvocables& AListe,
                                          const TOptionsAuthentificationFaux& AOptions,
                                          TChiffrementCanalAuthentificationFaux AChiffrement,
                                          TOuvertureSessionAuthentificationFaux AOuvertureSession = nullptr);

}  // namespace orv
