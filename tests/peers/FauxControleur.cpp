// A stand-in for the network controller, run by the communication tests as a separate process.
// Over TCP it listens on 127.0.0.1:<port> with the server module, gives each direct connection its
// ident, answers the console's description with a minimal server description (product and version
// from the options), carries each connection's channel as network orders and runs an interlocutor
// of protocol 17 over them. With --canal it serves a local channel instead. It publishes the example
// service (whose call raises with --echouer 1) and the peer's test services (a callback called
// twice, a registered exception, a notification broadcast to every console, a call never
// answered), and keys the channel of the console it learns (by its roles) with key 1 (--cle1,
// hexadecimal). Key 2 is the machine setting, read as the console reads it. Prints "pret" once it
// listens and "cle" once a console's channel has key 1; stops on SIGTERM. It also serves the secret
// service of the bases (ServiceSecretFaux.h), whose description asks for key 2 with --secret-cle2 1.
// With --comptes it serves the login and the users-base download (ServiceLoginFaux.h) over the
// accounts of that file and the transfer stream of the --base file, in place of the test services;
// with --base-secret 1 that stream (under the tests' cipher) is served re-enciphered under a secret
// of the peer's secret service, as a controller's base is, which the console's real reader reads.
// With --utilisateurs 1 it serves the users-base services of the users import instead
// and of the addresses' countries, regions and towns (ServicesUtilisateursFaux.h,
// ServicesAdressesFaux.h, lines "uti ..."), refusing the methods --refuser-uti lists (commas);
// with --utilisateurs 2 it serves them without writing the calls (a reader that measures speed).
// With --serveurs-donnees 1 it serves the data-servers service of the plannings list as well
// (ServiceServeurDonneesFaux.h, lines "sd ..."), refusing the methods --refuser-sd lists (commas).
// With --comptes, --base and --groupes 1 it keeps its own copy of that users base
// (BaseUtilisateursFaux.h) and serves the usage-profiles service over it
// (ServiceGroupeUtilisateursFaux.h, lines "grp ..."), and with --utilisateurs-appliques 1 the users,
// families and identifiers services over it too (lines "uti ..."): each change reaches the consoles as
// the base's modification commands; --serveurs-donnees 1 then applies the publication settings of the
// data-servers service to that copy as well. As a controller does, that base answers behind an
// interlocutor of its own (the users base's role), linked with the main one: its services and its
// commands go through it, the login and the base's download stay on the main one.
// With --utilisateurs 1, --refuser-utilisateurs lists the users (numbers, commas) the operations on
// arrays of users leave out and name in their results. With --code-pin PIN it serves the PIN reset
// of the double authentication (ServiceDoubleAuthentificationFaux.h, lines "da ..."); with
// --politique 1 the changes of the password policy (ServicePolitiqueSecuriteFaux.h, lines "ps ..."),
// refusing the methods --refuser-ps lists. With --affectations 1 it serves the assignments and models
// services of the users' assignments page (ServicesAffectationsFaux.h, lines "aff ..."), refusing the
// methods --refuser-aff lists and the deletion of the models --refuser-modeles lists (numbers, commas),
// applied to the peer's copy of the users base when it keeps one.
//
//   orv_faux_controleur (--port N | --canal NOM --dossier DOSSIER) [--cle1 HEX] [--roles N]
//                       [--roles-console N] [--produit N] [--version A.B.C.D] [--genre NOM] [--pays NOM] [--echouer 1]
//                       [--secret-cle2 1] [--comptes FICHIER [--base FICHIER [--base-secret 1]]]
//                       [--utilisateurs 1|2 [--refuser-uti METHODE,...]]
//                       [--serveurs-donnees 1 [--refuser-sd METHODE,...]] [--refuser-utilisateurs N,...]
//                       [--groupes 1 [--utilisateurs-appliques 1]]
//                       [--code-pin PIN] [--politique 1 [--refuser-ps METHODE,...]]
//                       [--affectations 1 [--refuser-aff METHODE,...] [--refuser-modeles N,...]]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/tests/ServicesEssai.h"
#include "comm/tests/ServicesPairEssai.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/threads/AttenteApplication.h"
#include "tests/peers/BaseUtilisateursFaux.h"
#include "tests/peers/ComptesFaux.h"
#include "tests/peers/PairReseau.h"
#include "tests/peers/RechiffrementBaseFaux.h"
#include "tests/peers/ServiceDoubleAuthentificationFaux.h"
#include "tests/peers/ServiceGroupeUtilisateursFaux.h"
#include "tests/peers/ServiceLoginFaux.h"
#include "tests/peers/ServicePolitiqueSecuriteFaux.h"
#include "tests/peers/ServiceSecretFaux.h"
#include "tests/peers/ServiceServeurDonneesFaux.h"
#include "tests/peers/ServicesAdressesFaux.h"
#include "tests/peers/ServicesAffectationsFaux.h"
#include "tests/peers/ServicesUtilisateursFaux.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/evenements/ServicesUTI.h"
#include "users/schema/ServiceServeurDonnees.h"

namespace orv {
namespace {

// The role of a users base's own interlocutor.
constexpr uint32_t kRolesBaseUtilisateursFaux = 8192;

struct TOptionsFauxControleur {
  TOptionsPairReseau Reseau;
  bool Echouer = false;
  bool SecretCle2 = false;
  std::string Comptes;
  std::string Base;
  bool BaseSecret = false;
  bool Utilisateurs = false;
  bool UtilisateursSilencieux = false;
  std::set<std::string> RefusesUtilisateurs;
  bool ServeursDonnees = false;
  std::set<std::string> RefusesServeursDonnees;
  bool Groupes = false;
  bool UtilisateursAppliques = false;
  std::set<uint32_t> UtilisateursRefuses;
  std::string CodePIN;
  bool Politique = false;
  std::set<std::string> RefusesPolitique;
  bool Affectations = false;
  std::set<std::string> RefusesAffectations;
  std::set<uint32_t> ModelesRefuses;
};

// The method names of a comma-separated list.
void AjouterMethodes(const std::string& AListe, std::set<std::string>& AMethodes) {
  for (size_t debut = 0; debut <= AListe.size();) {
    const size_t fin = std::min(AListe.find(',', debut), AListe.size());
    if (fin > debut) AMethodes.insert(AListe.substr(debut, fin - debut));
    debut = fin + 1;
  }
}

bool LireOptionsFauxControleur(int AArgc, char** AArgv, TOptionsFauxControleur& AOptions) {
  return LireOptionsPair(AArgc, AArgv, AOptions.Reseau, [&](const std::string& ANom, const std::string& AValeur) {
    if (ANom == "--echouer")
      AOptions.Echouer = AValeur == "1";
    else if (ANom == "--secret-cle2")
      AOptions.SecretCle2 = AValeur == "1";
    else if (ANom == "--comptes")
      AOptions.Comptes = AValeur;
    else if (ANom == "--base")
      AOptions.Base = AValeur;
    else if (ANom == "--base-secret")
      AOptions.BaseSecret = AValeur == "1";
    else if (ANom == "--utilisateurs") {
      AOptions.Utilisateurs = AValeur == "1" || AValeur == "2";
      AOptions.UtilisateursSilencieux = AValeur == "2";
    } else if (ANom == "--refuser-uti")
      AjouterMethodes(AValeur, AOptions.RefusesUtilisateurs);
    else if (ANom == "--serveurs-donnees")
      AOptions.ServeursDonnees = AValeur == "1";
    else if (ANom == "--refuser-sd")
      AjouterMethodes(AValeur, AOptions.RefusesServeursDonnees);
    else if (ANom == "--groupes")
      AOptions.Groupes = AValeur == "1";
    else if (ANom == "--utilisateurs-appliques")
      AOptions.UtilisateursAppliques = AValeur == "1";
    else if (ANom == "--refuser-utilisateurs") {
      std::set<std::string> numeros;
      AjouterMethodes(AValeur, numeros);
      for (const std::string& numero : numeros)
        AOptions.UtilisateursRefuses.insert(static_cast<uint32_t>(std::strtoul(numero.c_str(), nullptr, 10)));
    } else if (ANom == "--code-pin")
      AOptions.CodePIN = AValeur;
    else if (ANom == "--politique")
      AOptions.Politique = AValeur == "1";
    else if (ANom == "--refuser-ps")
      AjouterMethodes(AValeur, AOptions.RefusesPolitique);
    else if (ANom == "--affectations")
      AOptions.Affectations = AValeur == "1";
    else if (ANom == "--refuser-aff")
      AjouterMethodes(AValeur, AOptions.RefusesAffectations);
    else if (ANom == "--refuser-modeles") {
      std::set<std::string> numeros;
      AjouterMethodes(AValeur, numeros);
      for (const std::string& numero : numeros)
        AOptions.ModelesRefuses.insert(static_cast<uint32_t>(std::strtoul(numero.c_str(), nullptr, 10)));
    } else
      return false;
    return true;
  });
}

// The services of the communication tests: the example service (whose call raises when asked), the
// peer's test services and their notification, broadcast to every console.
class TServicesEssaiControleur {
public:
  TServicesEssaiControleur(TInterlocuteurServiceCommunication& AInterlocuteur, TBoucleMessages& ABoucle, bool AEchouer)
      : FService(Creer<essais::TServiceExemple>(true, *AInterlocuteur.GetListeProxies(), nullptr)),
        FServicePair(Creer<essais::TServicePairEssai>(true, *AInterlocuteur.GetListeProxies())) {
    FService->Echouer = AEchouer;
    TGestionnaireInvocateursMultiplesCS& gestionnaire = *AInterlocuteur.GetGestionnaireInvocateursMultiples();
    TDeclProxyNotification(gestionnaire, CreerInvocateurNotification(AInterlocuteur.Moi(), kTypeClientTous),
                           [](const TypeDeclarationProxy& ADeclarer) {
                             ADeclarer(Creer<TProxyGeneriqueServiceInvocable>(
                                 true, InfoServiceInvocable<essais::INotifPairEssai>(), kTypeClientTous, false));
                           });
    FServicePair->SurDiffusion = [&gestionnaire](const String& ATexte) {
      Interroger<essais::INotifPairEssai>(gestionnaire.GetInvocateur(essais::INotifPairEssai::IID)->GetDiffuseur())
          ->Annoncer(ATexte);
    };
    FServicePair->SurBlocage = [&ABoucle] { ABoucle.ExecuterJusqua([] { return ArretPairDemande(); }); };
  }

private:
  Ref<essais::TServiceExemple> FService;
  Ref<essais::TServicePairEssai> FServicePair;
};

int ExecuterFauxControleur(const TOptionsFauxControleur& AOptions) {
  DeclarerClassesFondation();
  DeclarerClassesComm();
  essais::DeclarerServicesEssai();
  essais::DeclarerServicesPairEssai();
  if (AOptions.BaseSecret || AOptions.Groupes) {
    // The users base is read and written here.
    DeclarerClassesSysteme();
    DeclarerClassesBaseDonnees();
    DeclarerClassesUtilisateurs();
  }
  TBoucleMessages boucle(&HorlogeMonotoneMs);
  Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, boucle).get());
  // The invokers of the callbacks consoles pass.
  const Ref<TFabriqueInvocateursInterlocuteurs> fabriqueConcrete =
      Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, attente, nullptr);
  const Ref<IInterface> fabrique(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabriqueConcrete.get()));
  const TTransportPair transport(AOptions.Reseau, boucle, attente, fabrique, GAI_Controleur);
  const Ref<TConnecteurServiceCommunication>& connecteur = transport.Connecteur();
  const Ref<TInterlocuteurServiceCommunication> interlocuteur = Creer<TInterlocuteurServiceCommunication>(
      AOptions.Reseau.Roles, Ref<IConnecteurServiceCommunication>(connecteur.get()),
      DescriptionPair(AOptions.Reseau, GAI_Controleur), false);
  const Ref<IGestionChiffrementAsymSecretChiffrementSymetrique> secret =
      PublierServiceSecretFaux(*interlocuteur->GetListeProxies(), AOptions.SecretCle2);
  std::unique_ptr<TServicesEssaiControleur> servicesEssai;
  std::unique_ptr<TBaseUtilisateursFaux> baseUtilisateurs;
  // Where the users-base services answer: the base's own interlocutor when the peer keeps a base.
  Ref<TInterlocuteur> interlocuteurBase;
  Ref<TInterlocuteur> services(interlocuteur.get());
  if (AOptions.Groupes && !AOptions.Comptes.empty() && !AOptions.Base.empty()) {
    interlocuteurBase = Creer<TInterlocuteur>(true, kRolesBaseUtilisateursFaux, nullptr, nullptr, false);
    services = interlocuteurBase;
    baseUtilisateurs = std::make_unique<TBaseUtilisateursFaux>(LireFichierLoginFaux(AOptions.Base), interlocuteurBase);
  }
  if (AOptions.ServeursDonnees) {
    DeclarerServiceServeurDonnees();
    PublierServiceServeurDonneesFaux(*services->GetListeProxies(), AOptions.RefusesServeursDonnees,
                                     baseUtilisateurs.get());
  }
  if (AOptions.Affectations) {
    // The data-servers service declares the assignments and models services beside it.
    if (!AOptions.ServeursDonnees) DeclarerServiceServeurDonnees();
    PublierServicesAffectationsFaux(*services->GetListeProxies(), AOptions.RefusesAffectations, AOptions.ModelesRefuses,
                                    baseUtilisateurs.get());
  }
  if (!AOptions.CodePIN.empty() || AOptions.Politique) DeclarerServicesUTI();
  if (!AOptions.CodePIN.empty())
    PublierServiceDoubleAuthentificationFaux(*interlocuteur->GetListeProxies(), AOptions.CodePIN);
  if (AOptions.Politique)
    PublierServicePolitiqueSecuriteFaux(*interlocuteur->GetListeProxies(), AOptions.RefusesPolitique);
  if (AOptions.Utilisateurs) {
    PublierServicesUtilisateursFaux(*interlocuteur->GetListeProxies(), AOptions.UtilisateursSilencieux ? "" : "uti",
                                    AOptions.RefusesUtilisateurs, nullptr, AOptions.UtilisateursRefuses);
    PublierServicesAdressesFaux(*interlocuteur->GetListeProxies(), AOptions.UtilisateursSilencieux ? "" : "uti",
                                AOptions.RefusesUtilisateurs);
  } else if (!AOptions.Comptes.empty()) {
    if (baseUtilisateurs) {
      PublierServiceGroupeUtilisateursFaux(*services->GetListeProxies(), *baseUtilisateurs);
      if (AOptions.UtilisateursAppliques)
        PublierServicesUtilisateursFaux(*services->GetListeProxies(), "uti", AOptions.RefusesUtilisateurs,
                                        baseUtilisateurs.get());
    }
    // Key 1 of the consoles' channels changes once the answer under way has left.
    const Ref<IInterlocuteur> moi = interlocuteur->Moi();
    const uint32_t rolesConsoles = AOptions.Reseau.RolesConsoles;
    PublierServiceLoginFaux(
        *interlocuteur->GetListeProxies(), AOptions.Comptes, AOptions.Base,
        [&boucle, moi, rolesConsoles](const TBytes& ACle) {
          boucle.Poster([moi, rolesConsoles, ACle] {
            for (const Ref<IInterlocuteur>& console : moi->GetInterlocuteursRelies())
              if (console && (console->GetRoles() & rolesConsoles) != 0) ChiffrerCanal(console, ACle);
          });
        },
        [&boucle] { boucle.ExecuterJusqua([] { return ArretPairDemande(); }); },
        AOptions.BaseSecret ? TPreparationBaseLoginFaux([secret](const TBytes& AFlux) {
          return RechiffrerBaseUtilisateursFaux(AFlux, secret);
        })
                            : nullptr);
  } else if (!AOptions.ServeursDonnees && AOptions.CodePIN.empty() && !AOptions.Politique && !AOptions.Affectations) {
    servicesEssai = std::make_unique<TServicesEssaiControleur>(*interlocuteur, boucle, AOptions.Echouer);
  }
  interlocuteur->ActiverConnecteur(true);
  if (!connecteur->EstActif()) {
    std::fprintf(stderr, "le faux contrôleur n'écoute pas\n");
    return 2;
  }
  // Linked before any console comes: the first declaration of each channel names the base.
  if (interlocuteurBase) RelierInterlocuteurs(interlocuteur->Moi(), interlocuteurBase->Moi());
  ServirPair(boucle, interlocuteur->Moi(), AOptions.Reseau.Cle1, AOptions.Reseau.RolesConsoles);
  if (interlocuteurBase) interlocuteurBase->SetActif(false);
  interlocuteur->Fermer();
  return 0;
}

}  // namespace
}  // namespace orv

int main(int AArgc, char** AArgv) {
  orv::TOptionsFauxControleur options;
  if (!orv::LireOptionsFauxControleur(AArgc, AArgv, options)) {
    std::fprintf(
        stderr,
        "usage : orv_faux_controleur (--port N | --port-socket N | --canal NOM --dossier DOSSIER) [--cle1 "
        "HEX] [--roles N] "
        "[--roles-console N] [--produit N] [--version A.B.C.D] [--genre NOM] [--pays NOM] [--echouer 1] "
        "[--secret-cle2 1] "
        "[--comptes FICHIER [--base FICHIER [--base-secret 1]]] [--utilisateurs 1|2 [--refuser-uti METHODE,...]] "
        "[--serveurs-donnees 1 [--refuser-sd METHODE,...]] [--groupes 1 [--utilisateurs-appliques 1]] "
        "[--refuser-utilisateurs N,...] [--code-pin PIN] [--politique 1 [--refuser-ps METHODE,...]] "
        "[--affectations 1 [--refuser-aff METHODE,...] [--refuser-modeles N,...]]\n");
    return 1;
  }
  orv::InstallerArretPair();
  try {
    return orv::ExecuterFauxControleur(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "le faux contrôleur s'arrête : %s\n", e.what());
    return 2;
  }
}
