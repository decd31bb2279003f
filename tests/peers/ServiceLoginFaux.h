// The fake controller's login services: the server side of the console's login (initialisation,
// identification, challenge, login, logout) over the accounts of a JSON file, and the users-base
// download (the peers' shared one, ServiceBaseUtilisateursFaux.h), which answers the bytes of a transfer-stream file.
// Each answer of the login brings new opaque data, which the next call must carry; the download is refused
// ("Utilisateur non authentifié") unless the last login succeeded and no logout came since, as a controller refuses
// it. The accounts, their normalisation and fingerprints are the peers' (ComptesFaux.h). Nothing secret is printed;
// each call is written to the standard output as "login <method>" before it answers (the download followed by the
// target of the modification commands). "actions" of an account are the ordinals of the
// account-security actions SeLoguer asks for.
#pragma once

#include <functional>
#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"
#include "platform/rtl/String.h"

namespace orv {

// What the service asks of the peer about the channel of the console calling: key 1 set to the
// account's secret once the authentication answer has gone (empty: key 1 removed, after a logout).
using TChiffrementCanalLoginFaux = std::function<void(const TBytes& ACle)>;
// Runs the peer's loop until it is stopped (a call held).
using TRetenueLoginFaux = std::function<void()>;

// What the peer does to the transfer stream read before it serves it (RechiffrementBaseFaux.h).
using TPreparationBaseLoginFaux = std::function<TBytes(const TBytes& AFlux)>;

// Reads the account file and the transfer-stream file (prepared by APreparation when given), then
// registers the services in AListe. Raises with a French text when a file is missing or does not
// hold what is described above.
void PublierServiceLoginFaux(TListeProxiesServicesInvocables& AListe, const std::string& AFichierComptes,
                             const std::string& AFichierBase, TChiffrementCanalLoginFaux AChiffrement,
                             TRetenueLoginFaux ARetenue, const TPreparationBaseLoginFaux& APreparation = nullptr);

}  // namespace orv
