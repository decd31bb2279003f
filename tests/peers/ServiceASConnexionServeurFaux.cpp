/*
 * Simulates the data server's link to its controller by keeping connection parameters and a link
 * state in memory; no socket is opened. The setters change the parameters only, while SeConnecter
 * and SeDeconnecter change the state only. When SeConnecter lacks the first confirmation, it sends
 * a question to the consoles through the invoker manager and returns, and a further call carrying
 * the confirmation turns the link on. The publishing function therefore sets up that notification
 * before it creates the service.
 */
#include "tests/peers/ServiceASConnexionServeurFaux.h"

#include <cstdio>
#include <string>

#include "administration/extensions/ServiceASConnexionServeur.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

namespace orv {

namespace {

// Shared by the constructor and InitialiserParametres, so that a reset restores the port of the
// start.
constexpr uint16_t kPortControleurParDefaut = 21200;

void NoterConnexionFaux(const std::string& AAppel) {
  std::printf("connexion %s\n", AAppel.c_str());
  std::fflush(stdout);
}

class TServiceASConnexionServeurFaux : public TServiceInvocable, public IServiceASConnexionServeurSecondaireOV {
  ORV_CLASSE(TServiceASConnexionServeurFaux, TServiceInvocable, IServiceASConnexionServeurSecondaireOV)
public:
  // Actif and Connecte take the same value here and change together in the other methods, so no
  // half-open state is ever reported.
  TServiceASConnexionServeurFaux(TListeProxiesServicesInvocables& AListe,
                                 TGestionnaireInvocateursMultiplesCS& AGestionnaire, bool AConnecte)
      : TServiceInvocable(true, AListe), FGestionnaire(AGestionnaire) {
    FParametres.PortTcp = kPortControleurParDefaut;
    FEtat.Actif = AConnecte;
    FEtat.Connecte = AConnecte;
  }

  TypeParametresConnexion GetParametresConnexion() override {
    NoterConnexionFaux("GetParametresConnexion");
    return FParametres;
  }
  TypeInfosEtatInformationsConnexion GetInfosEtatConnexion() override {
    NoterConnexionFaux("GetInfosEtatConnexion");
    return FEtat;
  }
  void OperationNonUtilisee() override { NoterConnexionFaux("OperationNonUtilisee"); }
  // The whole record is cleared first, so the port has to be put back afterwards. The link state
  // is left alone: a reset does not disconnect.
  void InitialiserParametres() override {
    NoterConnexionFaux("InitialiserParametres");
    FParametres = {};
    FParametres.PortTcp = kPortControleurParDefaut;
  }
  void SetAdresseIP(const String& AAdresse) override {
    NoterConnexionFaux("SetAdresseIP " + UTF8Encode(AAdresse));
    FParametres.AdresseIp = AAdresse;
  }
  void SetPortTCP(uint16_t APort) override {
    NoterConnexionFaux("SetPortTCP " + std::to_string(APort));
    FParametres.PortTcp = APort;
  }
  // The trace shows only whether a password was given, and glues the two confirmations together:
  // "SeConnecter admin mdp 10" means the first was given and the second was not. Neither login nor
  // password is compared with anything.
  void SeConnecter(const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse,
                   const TypeConfirmationSurConnexion& AConfirmations) override {
    NoterConnexionFaux("SeConnecter " + UTF8Encode(ALogin.ValeurEnClair()) + " " +
                       (AMotDePasse.ValeurEnClair().empty() ? "sans-mdp" : "mdp") + " " +
                       std::to_string(AConfirmations.ConfirmerChangementPosteOuAdressesIP) +
                       std::to_string(AConfirmations.ConfirmerReInitialisationAdresseIPEcoute));
    // Only this confirmation decides; the other one is just traced. The early return leaves FEtat
    // as it was, so a link already on stays on.
    if (!AConfirmations.ConfirmerChangementPosteOuAdressesIP) {
      // The planning was started elsewhere last time: the consoles are asked, nothing connects.
      Interroger<INotificationCSConfirmationConnexionPosteDifferent>(
          FGestionnaire.GetInvocateur(INotificationCSConfirmationConnexionPosteDifferent::IID)->GetDiffuseur())
          ->SurDemandeConfirmationPosteOuAdressesIP(true, u"A", u"B", true, u"10.0.0.1", u"10.0.0.2");
      return;
    }
    FEtat.Actif = true;
    FEtat.Connecte = true;
  }
  void SeDeconnecter() override {
    NoterConnexionFaux("SeDeconnecter");
    FEtat.Actif = false;
    FEtat.Connecte = false;
  }
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(
        true, InfoServiceInvocable<IServiceASConnexionServeurSecondaireOV>(), kTypeClientTous, false));
  }

private:
  // Held by reference and used at each unconfirmed connection: the manager must outlive the
  // service.
  TGestionnaireInvocateursMultiplesCS& FGestionnaire;
  TypeParametresConnexion FParametres;
  TypeInfosEtatInformationsConnexion FEtat;
};

}  // namespace

void PublierServiceASConnexionServeurFaux(TListeProxiesServicesInvocables& AListe,
                                          TGestionnaireInvocateursMultiplesCS& AGestionnaire,
                                          const Ref<IInterlocuteur>& AInterlocuteur, bool AConnecte) {
  DeclarerInterfacesConnexionServeur();
  // Declares the proxy for the question under this interlocutor's invoker, before the service
  // exists, since SeConnecter asks the manager for that interface by its IID.
  TDeclProxyNotification(
      AGestionnaire, CreerInvocateurNotification(AInterlocuteur, kTypeClientTous),
      [](const TypeDeclarationProxy& ADeclarer) {
        ADeclarer(Creer<TProxyGeneriqueServiceInvocable>(
            true, InfoServiceInvocable<INotificationCSConfirmationConnexionPosteDifferent>(), kTypeClientTous, false));
      });
  Creer<TServiceASConnexionServeurFaux>(AListe, AGestionnaire, AConnecte);
}

}  // namespace orv
