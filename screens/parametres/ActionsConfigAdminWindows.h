// What the system configuration screen changes on the machine outside its lists: the service action
// a caller asked for (install, remove, start, stop one of the product's services), the state change
// of a service with the reason of its failure, and the check the elevated role makes of a request
// before it acts. GUI thread; the service manager is given by the caller (the
// system's, or the fake in the tests). The check of a request lives with the request's record
// (VerificationConfigAdminWindows.h).
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/object/Attente.h"
#include "platform/rtl/String.h"
#include "platform/win/GestionnaireServices.h"
#include "system/crypto/Certificat.h"
#include "system/windows/ParamConfigAdminWindows.h"
#include "system/windows/ServicesNT.h"
#include "system/windows/VerificationConfigAdminWindows.h"

namespace orv {

// Where the messages of an action go: shown at once, or kept by the frame to show once its window
// is up. AGenre is a message kind of the simple messages.
using TypeSignalementConfigAdminWindows = std::function<void(StringView ATexte, uint8_t AGenre)>;
// Shows the message at once, with its closing button and no title.
void SignalerMessageImmediat(StringView ATexte, uint8_t AGenre);

// Changes the state of one service (0 deleted, 1 stopped, 4 running), waiting through AAttente; on
// failure signals why (still pending, being updated, too many instances, same command line, or
// the operation failed, with the error text after an exception). True when the state was reached.
bool ChangerEtatServiceAvecMessages(IGestionnaireServices& AGestionnaire, const TypeInfosServiceNT& AService,
                                    uint32_t AEtatDemande, const Ref<IAttente>& AAttente,
                                    const TypeSignalementConfigAdminWindows& ASignaler);

// Runs the action of AParam.ServiceWindows and signals its outcome as the silent and no-success
// flags allow (a failed start or stop always tells why). True on success; an installation whose
// title lacks the maker's prefix gets it.
bool ExecuterActionServiceWindows(IGestionnaireServices& AGestionnaire, const TypeParamConfigAdminWindows& AParam,
                                  const Ref<IAttente>& AAttente, const TypeSignalementConfigAdminWindows& ASignaler);

// Whether a certificate chosen for an HTTPS binding may serve it: fit to serve TLS (its own check's
// messages), and, for a binding by host name, naming that host among its DNS names (a "*." name
// stands for one label), else "Ce certificat ne peut pas être utilisé pour identifier l'hôte %s.".
void VerifierCertificatLiaison(const Ref<ICertificat>& ACertificat, StringView AHote, bool AAdministrateur);
// Whether the certificate names the host (case ignored).
bool CertificatNommeHote(ICertificat& ACertificat, StringView AHote);

// Creates the configuration folder with its missing parents and gives the product's users group full
// control of it. Raises the rights failure with the folder and the error.
void PreparerDossierConfig(StringView ADossier);

}  // namespace orv
