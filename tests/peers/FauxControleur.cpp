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
//
//   orv_faux_controleur (--port N | --canal NOM --dossier DOSSIER) [--cle1 HEX] [--roles N]
//                       [--roles-console N] [--produit N] [--version A.B.C.D] [--echouer 1]
//                       [--secret-cle2 1]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "comm/DeclarerClassesComm.h"
#include "comm/channels/ActionsCommunication.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/channels/ServiceCommunication.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/tcp/CommunicationTcpServeur.h"
#include "comm/tests/ServicesEssai.h"
#include "comm/tests/ServicesPairEssai.h"
#include "foundation/DeclarerClasses.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/threads/AttenteApplication.h"
#include "tests/peers/ServiceSecretFaux.h"

namespace orv {
namespace {

volatile std::sig_atomic_t GFauxControleurArret = 0;

void ArreterFauxControleur(int) { GFauxControleurArret = 1; }

struct TOptionsFauxControleur {
  int Port = 0;
  std::string Canal;
  std::string Dossier;
  TBytes Cle1;
  uint32_t Roles = 8;
  uint32_t RolesConsole = 0x400;
  int Produit = static_cast<int>(PKB_OV);
  TypeVersion Version{2026, 1, 0, 0};
  bool Echouer = false;
  bool SecretCle2 = false;
};

bool LireHexFauxControleur(const std::string& ATexte, TBytes& AOctets) {
  if (ATexte.size() % 2 != 0) return false;
  AOctets.clear();
  for (size_t i = 0; i < ATexte.size(); i += 2) {
    char* fin = nullptr;
    const std::string paire = ATexte.substr(i, 2);
    const long octet = std::strtol(paire.c_str(), &fin, 16);
    if (*fin != '\0') return false;
    AOctets.push_back(static_cast<uint8_t>(octet));
  }
  return true;
}

bool LireVersionFauxControleur(const std::string& ATexte, TypeVersion& AVersion) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  const int lus = std::sscanf(ATexte.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d);
  if (lus < 2) return false;
  AVersion = TypeVersion{static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c),
                         static_cast<uint16_t>(d)};
  return true;
}

bool LireOptionsFauxControleur(int AArgc, char** AArgv, TOptionsFauxControleur& AOptions) {
  for (int i = 1; i + 1 < AArgc; i += 2) {
    const std::string nom = AArgv[i];
    const std::string valeur = AArgv[i + 1];
    if (nom == "--port")
      AOptions.Port = std::atoi(valeur.c_str());
    else if (nom == "--canal")
      AOptions.Canal = valeur;
    else if (nom == "--dossier")
      AOptions.Dossier = valeur;
    else if (nom == "--cle1") {
      if (!LireHexFauxControleur(valeur, AOptions.Cle1)) return false;
    } else if (nom == "--roles")
      AOptions.Roles = static_cast<uint32_t>(std::strtoul(valeur.c_str(), nullptr, 0));
    else if (nom == "--roles-console")
      AOptions.RolesConsole = static_cast<uint32_t>(std::strtoul(valeur.c_str(), nullptr, 0));
    else if (nom == "--produit")
      AOptions.Produit = std::atoi(valeur.c_str());
    else if (nom == "--version") {
      if (!LireVersionFauxControleur(valeur, AOptions.Version)) return false;
    } else if (nom == "--echouer")
      AOptions.Echouer = valeur == "1";
    else if (nom == "--secret-cle2")
      AOptions.SecretCle2 = valeur == "1";
    else
      return false;
  }
  return AArgc % 2 == 1 && ((AOptions.Port > 0) != !AOptions.Canal.empty());
}

// The server side of the channels carried by the TCP link: a channel is a direct connection's
// ident, opened once the console's description has come, closed with its connection.
class TServiceCommFauxControleur : public TServiceCommunication {
  ORV_CLASSE(TServiceCommFauxControleur, TServiceCommunication)
public:
  TServiceCommFauxControleur(TCommunicationTcpServeur& AServeur, const Ref<IAttente>& AAttente)
      : TServiceCommunication(AAttente, false, false), FServeur(AServeur) {
    FProxy = Creer<TProxyAbonneCommunication>(FDelegueAvecPile);
    FServeur.OnReceptionHostClient = [this](TypeIdentConnexion AIdent, TEnvoiHostClient&) {
      if (FCanaux.insert(AIdent).second) FProxy->TraiterOuvertureCanal(AIdent, Format(u"{\"ident\":%d}", {AIdent}));
    };
    FServeur.ExecuterOrdreReseau = [this](TCommunicationTcp&, const sockaddr_in&, TypeIdentConnexion AIdent,
                                          TBytes& AOctets) {
      if (FCanaux.count(AIdent) != 0) FProxy->TraiterReceptionDonnees(AIdent, AOctets);
    };
    FServeur.SurDeconnexion = [this](TypeIdentConnexion AIdent) {
      if (FCanaux.erase(AIdent) != 0) FProxy->TraiterFermetureCanal(AIdent);
    };
  }
  ~TServiceCommFauxControleur() override {
    FServeur.OnReceptionHostClient = nullptr;
    FServeur.ExecuterOrdreReseau = nullptr;
    FServeur.SurDeconnexion = nullptr;
    if (GetActifService()) TraiterFinActiviteSansAbonnes();
  }

  void Demarrer() override {
    TServiceCommunication::Demarrer();
    if (FServeur.Activer()) FProxy->TraiterActivation();
  }
  void DemanderArret(bool) override {
    for (const TypeIdentConnexion ident : FCanaux) FProxy->TraiterFermetureCanal(ident);
    FCanaux.clear();
    FServeur.Desactiver();
    FProxy->TraiterDesactivation();
  }
  void DemanderEnvoiDonnees(THandleCanal ACanal, TBytes& ADonnees, int32_t AIdEchange) override {
    if (FCanaux.count(static_cast<TypeIdentConnexion>(ACanal)) == 0) return;
    FServeur.EnvoyerOrdreReseau(static_cast<TypeIdentConnexion>(ACanal), ADonnees);
    if (AIdEchange != 0) FProxy->TraiterEnvoiDonnees(ACanal, AIdEchange);
  }
  void DemanderFermetureCanal(THandleCanal ACanal, const String&, TypeGraviteErreurCommunication) override {
    int32_t numero = 0;
    TypeClientIP client;
    if (FServeur.TrouverClientConnecteDIdent(static_cast<int32_t>(ACanal), numero, client))
      FServeur.FermerConnexionClient(client);
  }

protected:
  void EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) override { FPile.Empiler(std::move(AAction)); }
  void TraiterActions() override {
    std::unique_ptr<TObjetEmpilable> action;
    while (FPile.TryDepiler(action)) {
      std::unique_ptr<TObjetEmpilable> courante = std::move(action);
      static_cast<TActionAbonneCommunication&>(*courante).Executer(*FDelegueAbonne);
    }
  }
  bool AUnTraitementEnAttente() override { return TServiceCommunication::AUnTraitementEnAttente() || !FPile.EstVide(); }

private:
  TCommunicationTcpServeur& FServeur;
  Ref<TProxyAbonneCommunication> FProxy;
  TPileObjetsEmpilables FPile;
  std::set<TypeIdentConnexion> FCanaux;
};

class TConnecteurFauxControleur : public TConnecteurServiceCommunication {
  ORV_CLASSE(TConnecteurFauxControleur, TConnecteurServiceCommunication)
public:
  TConnecteurFauxControleur(TCommunicationTcpServeur& AServeur, const Ref<IAttente>& AAttente,
                            const Ref<IInterface>& AFabriqueInvocateurs)
      : TConnecteurServiceCommunication(AFabriqueInvocateurs, kVersionProtocoleConnecteurs) {
    AttacherService(Ref<IServiceCommunication>(Creer<TServiceCommFauxControleur>(AServeur, AAttente)));
  }
};

int ExecuterFauxControleur(const TOptionsFauxControleur& AOptions) {
  DeclarerClassesFondation();
  DeclarerClassesComm();
  essais::DeclarerServicesEssai();
  essais::DeclarerServicesPairEssai();
  TBoucleMessages boucle(&HorlogeMonotoneMs);
  Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, boucle).get());
  // The invokers of the callbacks consoles pass.
  const Ref<TFabriqueInvocateursInterlocuteurs> fabriqueConcrete =
      Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, attente, nullptr);
  const Ref<IInterface> fabrique(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabriqueConcrete.get()));
  std::unique_ptr<TCommunicationTcpServeur> serveurTcp;
  Ref<TConnecteurServiceCommunication> connecteur;
  if (AOptions.Port > 0) {
    serveurTcp = std::make_unique<TCommunicationTcpServeur>(boucle);
    serveurTcp->SetAdresseServeur(
        AdresseSocketDeTexte(kFamilleIPv4, Format(u"127.0.0.1:%d", {static_cast<int32_t>(AOptions.Port)})));
    serveurTcp->GenreApplication = GAI_Controleur;
    serveurTcp->GenreProduit = static_cast<TypeProduitKerbel>(AOptions.Produit);
    TCommunicationTcpServeur* serveur = serveurTcp.get();
    serveurTcp->SurCommunicationPrete = [serveur](TypeIdentConnexion ALocal, TypeIdentConnexion ADirect,
                                                  TypeIdentConnexion, TypeIdentConnexion) {
      if (ALocal == 0) serveur->EnvoyerIdentConnexion(ADirect, 0, ADirect, 0, 0);
    };
    serveurTcp->OnRemplirInfosHostServeur = [&AOptions](TCommunicationTcp&, TypeIdentConnexion,
                                                        TEnvoiHostServeurMinimal& AHost) {
      AHost.FGenreProduit = static_cast<TypeProduitKerbel>(AOptions.Produit);
      AHost.FGenreApplication = GAI_Controleur;
      AHost.FVersion = AOptions.Version;
    };
    connecteur = Creer<TConnecteurFauxControleur>(*serveurTcp, attente, fabrique);
  } else {
    connecteur = Creer<TConnecteurServeurTubesNommes>(attente, UTF8ToString(AOptions.Canal), fabrique,
                                                      kVersionProtocoleConnecteurs, kModeOuvertureServeurAnnonces,
                                                      kModeDonneesServeurAnnonces, AOptions.Dossier);
  }
  const Ref<TInterlocuteurServiceCommunication> interlocuteur = Creer<TInterlocuteurServiceCommunication>(
      AOptions.Roles, Ref<IConnecteurServiceCommunication>(connecteur.get()), nullptr, false);
  const Ref<essais::TServiceExemple> service =
      Creer<essais::TServiceExemple>(true, *interlocuteur->GetListeProxies(), nullptr);
  service->Echouer = AOptions.Echouer;
  PublierServiceSecretFaux(*interlocuteur->GetListeProxies(), AOptions.SecretCle2);
  // The notification goes to every console through a proxy the local broadcast drives.
  TGestionnaireInvocateursMultiplesCS& gestionnaire = *interlocuteur->GetGestionnaireInvocateursMultiples();
  TDeclProxyNotification(gestionnaire, CreerInvocateurNotification(interlocuteur->Moi(), kTypeClientTous),
                         [](const TypeDeclarationProxy& ADeclarer) {
                           ADeclarer(Creer<TProxyGeneriqueServiceInvocable>(
                               true, InfoServiceInvocable<essais::INotifPairEssai>(), kTypeClientTous, false));
                         });
  const Ref<essais::TServicePairEssai> servicePair =
      Creer<essais::TServicePairEssai>(true, *interlocuteur->GetListeProxies());
  servicePair->SurDiffusion = [&gestionnaire](const String& ATexte) {
    Interroger<essais::INotifPairEssai>(gestionnaire.GetInvocateur(essais::INotifPairEssai::IID)->GetDiffuseur())
        ->Annoncer(ATexte);
  };
  servicePair->SurBlocage = [&boucle] { boucle.ExecuterJusqua([] { return GFauxControleurArret != 0; }); };
  interlocuteur->ActiverConnecteur(true);
  if (!connecteur->EstActif()) {
    std::fprintf(stderr, "le faux contrôleur n'écoute pas\n");
    return 2;
  }
  std::printf("pret\n");
  std::fflush(stdout);
  // Keys the channel of every console that declared itself, once.
  std::set<Guid> chiffres;
  const auto minuterie = boucle.AjouterMinuterie(
      20,
      [&] {
        if (AOptions.Cle1.empty()) return;
        const Ref<IInterlocuteur> console = TrouverInterlocuteurParRole(interlocuteur->Moi(), AOptions.RolesConsole);
        if (!console || !chiffres.insert(console->GetIdCible()).second) return;
        ChiffrerCanal(console, AOptions.Cle1);
        std::printf("cle\n");
        std::fflush(stdout);
      },
      true);
  boucle.ExecuterJusqua([] { return GFauxControleurArret != 0; });
  boucle.SupprimerMinuterie(minuterie);
  interlocuteur->Fermer();
  return 0;
}

}  // namespace
}  // namespace orv

int main(int AArgc, char** AArgv) {
  orv::TOptionsFauxControleur options;
  if (!orv::LireOptionsFauxControleur(AArgc, AArgv, options)) {
    std::fprintf(stderr,
                 "usage : orv_faux_controleur (--port N | --canal NOM --dossier DOSSIER) [--cle1 HEX] [--roles N] "
                 "[--roles-console N] [--produit N] [--version A.B.C.D] [--echouer 1] [--secret-cle2 1]\n");
    return 1;
  }
  std::signal(SIGTERM, orv::ArreterFauxControleur);
  std::signal(SIGINT, orv::ArreterFauxControleur);
  return orv::ExecuterFauxControleur(options);
}
