/*
 * Gives the HTTP client sessions their user-facing half: a proxy login prompt and the
 * configuration window. A credentials request prompts directly on the main thread, or on the
 * calling thread when there is no main loop; otherwise the prompt is posted to that loop and the
 * caller blocks on a future that brings back the answer or the exception. While the window call
 * runs, an idle service keeps asking these same sessions to check their configuration for changes.
 */
#include "screens/parametres/SessionsClientsHttpAppGraphique.h"

#include <future>

#include "foundation/object/ServicesApplication.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Thread.h"
#include "platform/win/Ressources.h"
#include "screens/communs/DlgVerificationMDP.h"
#include "screens/parametres/FicheConfigClientsHttp.h"

namespace orv {

namespace {

bool DemandeConsole(StringView ACaption, StringView AExplication, String& ALogin, String& AMotDePasse) {
  return DemanderLoginEtMotDePasse(ACaption, AExplication, u"", ALogin, AMotDePasse);
}

}  // namespace

bool TServiceVerificationChangementConfig::Executer() {
  FSessions->VerifierChangementConfig(false);
  return true;
}

// FDemande always holds a callable: an empty ADemande is replaced by DemandeConsole, which is why
// DemanderSurThreadGui calls it without a test.
TSessionsClientsHttpAppGraphique::TSessionsClientsHttpAppGraphique(
    bool AAutoLiberation, IInformationApplication& AInformationApplication, IDossierSpecial& ADossierSpecial,
    bool AAvecNomDnsPoste, TOuvertureParametresConfigClientsHttp AOuvrirFichier, TypeDemandeLoginProxy ADemande)
    : TSessionsClientsHttp(AAutoLiberation, AInformationApplication, ADossierSpecial, AAvecNomDnsPoste,
                           std::move(AOuvrirFichier)),
      FDemande(ADemande ? std::move(ADemande) : TypeDemandeLoginProxy(DemandeConsole)) {}

TSessionsClientsHttpAppGraphique::TSessionsClientsHttpAppGraphique(bool AAutoLiberation, StringView ADossierConfig,
                                                                   StringView AUserAgent,
                                                                   TOuvertureParametresConfigClientsHttp AOuvrirFichier,
                                                                   TypeDemandeLoginProxy ADemande)
    : TSessionsClientsHttp(AAutoLiberation, ADossierConfig, AUserAgent, std::move(AOuvrirFichier)),
      FDemande(ADemande ? std::move(ADemande) : TypeDemandeLoginProxy(DemandeConsole)) {}

void TSessionsClientsHttpAppGraphique::AfficherConfiguration(TComponent* AOwner, const Ref<IAttente>& AAttente,
                                                             bool AChercherMeilleureConfig) {
  LancerRecherchesProxies();
  const Ref<IServiceKerbel> service(
      Creer<TServiceVerificationChangementConfig>(true, Ref<IConfigClientsHttp>(this)).get());
  TServicesApplication::Ajouter(service, dsiIdle, psiIndifferent, true);
  // Removes the service on every way out, an exception from the window included. It is declared
  // after the registration, so a failed Ajouter leaves nothing to remove.
  struct TRetrait {
    const Ref<IServiceKerbel>& Service;
    ~TRetrait() { TServicesApplication::Enlever(Service); }
  } retrait{service};
  if (FAfficherFiche)
    FAfficherFiche(AOwner, AAttente, AChercherMeilleureConfig);
  else
    TFicheConfigClientsHttp::Afficher(AOwner, Ref<ISessionsClientsHttp>(this), AAttente, AChercherMeilleureConfig);
}

// When the prompt is refused, AInfoAuth is left as it was. Blanks around both answers are dropped,
// so " bob " is kept as "bob".
bool TSessionsClientsHttpAppGraphique::DemanderSurThreadGui(const String& AProxy, TypeInfoAuthHttp& AInfoAuth) {
  String login;
  String motDePasse;
  if (!FDemande(LoadResString(RS_AuthentificationNecessaire),
                Format(LoadResString(RS_AuthentificationNecessaire_S), {AProxy}), login, motDePasse))
    return false;
  AInfoAuth.Identifiant = TypeLoginOffusque::Create(Trim(login));
  AInfoAuth.MotDePasse = TypeMotDePasseOffusque::Create(Trim(motDePasse));
  return true;
}

bool TSessionsClientsHttpAppGraphique::DemanderInfoAuthProxy(StringView AProxy, TypeInfoAuthHttp& AInfoAuth) {
  const String proxy(AProxy);
  TBoucleMessages* boucle = BouclePrincipale();
  // The GUI thread must not take the posting path: it would wait for a closure that only its own
  // blocked loop can run.
  if (GetCurrentThreadId() == MainThreadID() || boucle == nullptr) return DemanderSurThreadGui(proxy, AInfoAuth);
  // The prompt is a window: the GUI thread shows it while this thread waits for the answer.
  auto reponse = std::make_shared<std::promise<std::pair<bool, TypeInfoAuthHttp>>>();
  std::future<std::pair<bool, TypeInfoAuthHttp>> attente = reponse->get_future();
  // The closure owns a reference to the sessions, so they still exist when the loop gets to it.
  Ref<TSessionsClientsHttpAppGraphique> garde(this);
  boucle->Poster([garde, proxy, reponse] {
    try {
      TypeInfoAuthHttp saisie;
      const bool ok = garde->DemanderSurThreadGui(proxy, saisie);
      reponse->set_value({ok, saisie});
    } catch (...) {
      // The failure is passed to the waiting thread, where get() throws it again; with no answer
      // set, that thread would go on waiting.
      reponse->set_exception(std::current_exception());
    }
  });
  auto [ok, saisie] = attente.get();
  if (ok) AInfoAuth = saisie;
  return ok;
}

}  // namespace orv
