// The HTTP client sessions of the console with its windows: those of the windowless programs, plus
// what needs a user, the login and password of a proxy that asks for them and the HTTP
// configuration window (shown from the configuration menu and from the internet access check).
// Made at start-up by the console's windows in place of the plain sessions and registered under
// ISessionsClientsHttp. The credentials prompt always runs on the GUI thread: a sessions object
// used by another thread hands it there and waits for the answer.
#pragma once

#include <functional>

#include "foundation/object/Attente.h"
#include "foundation/object/ServicesApplication.h"
#include "system/http/SessionsClientsHttp.h"
#include "ui/dialogs/DialogueTestAccesInternet.h"

namespace orv {

class TComponent;

// Asks a login and a password: true when validated (the answers as typed).
using TypeDemandeLoginProxy =
    std::function<bool(StringView ACaption, StringView AExplication, String& ALogin, String& AMotDePasse)>;

class TSessionsClientsHttpAppGraphique : public TSessionsClientsHttp, public ISessionsClientsHttpAppGraphique {
  ORV_CLASSE(TSessionsClientsHttpAppGraphique, TSessionsClientsHttp, ISessionsClientsHttpAppGraphique)
public:
  // As the plain sessions; ADemande is the login prompt (the console's dialog when empty).
  TSessionsClientsHttpAppGraphique(bool AAutoLiberation, IInformationApplication& AInformationApplication,
                                   IDossierSpecial& ADossierSpecial, bool AAvecNomDnsPoste,
                                   TOuvertureParametresConfigClientsHttp AOuvrirFichier,
                                   TypeDemandeLoginProxy ADemande = {});
  TSessionsClientsHttpAppGraphique(bool AAutoLiberation, StringView ADossierConfig, StringView AUserAgent,
                                   TOuvertureParametresConfigClientsHttp AOuvrirFichier,
                                   TypeDemandeLoginProxy ADemande = {});

  void AfficherConfiguration(TComponent* AOwner, const Ref<IAttente>& AAttente, bool AChercherMeilleureConfig) override;

  // The window AfficherConfiguration shows, replaceable by the tests.
  std::function<void(TComponent* AOwner, const Ref<IAttente>& AAttente, bool AChercher)> FAfficherFiche;

protected:
  bool DemanderInfoAuthProxy(StringView AProxy, TypeInfoAuthHttp& AInfoAuth) override;

private:
  bool DemanderSurThreadGui(const String& AProxy, TypeInfoAuthHttp& AInfoAuth);

  TypeDemandeLoginProxy FDemande;
};

// The idle service that makes the configuration look for changes (the system settings left out)
// while the configuration window is open.
class TServiceVerificationChangementConfig : public TServiceKerbelNonReentrant {
  ORV_CLASSE(TServiceVerificationChangementConfig, TServiceKerbelNonReentrant)
public:
  TServiceVerificationChangementConfig(bool AAutoLiberation, Ref<IConfigClientsHttp> ASessions)
      : TServiceKerbelNonReentrant(AAutoLiberation), FSessions(std::move(ASessions)) {}
  bool Executer() override;

private:
  Ref<IConfigClientsHttp> FSessions;
};

}  // namespace orv
