// End to end against the fake network controller, started as a separate process: over the TCP
// link (controller client, its connector and the interlocutor over it) and over a local channel,
// the console learns the controller's interlocutor, both ends set key 1 and the worked-example
// call completes. Key 2 is a machine setting both ends read (a value of this test's own hive).
// Some tests put the independent relay of tests/peers/protocole17.py between the two ends and
// read the blocks it logged.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <functional>
#include <string>

#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/TimeoutInterlocuteur.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "comm/tcp/GestionIncompatibiliteAvecVieuxServeur.h"
#include "comm/tcp/ServiceCommClientServeur.h"
#include "comm/tests/ServicesEssai.h"
#include "comm/tests/ServicesPairEssai.h"
#include "foundation/serialisation/CallbackAvecAttente.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/CleRegistre.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/AttendreException.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

constexpr uint32_t kRolesControleurFaux = 8;
constexpr uint32_t kRolesConsoleFauxControleur = 0x400;
constexpr char kCle1FauxControleurHex[] = "636c652064652073657373696f6e";
const TBytes kCle1FauxControleur{'c', 'l', 'e', ' ', 'd', 'e', ' ', 's', 'e', 's', 's', 'i', 'o', 'n'};
// Key 2 of this test's machine hive, not the built-in default: "cle 2 partagee par les essais !!".
constexpr char kCle2FauxControleurHex[] = "636c65203220706172746167656520706172206c657320657373616973202121";
constexpr StringView kCanalFauxControleur = u"\\\\.\\pipe\\Kerbel\\Essai\\FauxControleur";
constexpr char kServiceExempleFauxControleur[] = "5B1C7E24-3A90-4D6F-8E21-C47A9D0B6F13";

TBytes OctetsHexFauxControleur(const std::string& AHex) {
  TBytes octets;
  for (size_t i = 0; i + 1 < AHex.size(); i += 2)
    octets.push_back(static_cast<uint8_t>(std::stoi(AHex.substr(i, 2), nullptr, 16)));
  return octets;
}

bool TournerFauxControleur(TBoucleMessages& ABoucle, const std::function<bool()>& AFin, uint64_t ADelaiMs = 15000) {
  return test::TournerBoucleJusqua(ABoucle, AFin, ADelaiMs);
}

class TAfficheurFauxControleur : public TObjetInterfacable, public IAfficheurMessageHtml {
  ORV_CLASSE(TAfficheurFauxControleur, TObjetInterfacable, IAfficheurMessageHtml)
public:
  TAfficheurFauxControleur() : TObjetInterfacable(true) {}
  void AfficherMessageHtml(StringView ATitre, StringView, int32_t) override { Titres.emplace_back(ATitre); }
  std::vector<String> Titres;
};

// Counts the callback's calls and its end.
class TCallbackFauxControleur : public TObjetInterfacable,
                                public essais::ICallbackPairEssai,
                                public ICallbackServiceAsynchrone {
  ORV_CLASSE(TCallbackFauxControleur, TObjetInterfacable, essais::ICallbackPairEssai, ICallbackServiceAsynchrone)
public:
  TCallbackFauxControleur() : TObjetInterfacable(true) {}
  void Avancer(int32_t APas) override { Pas.push_back(APas); }
  void SignalerAbandon(bool, const String&) override { ++Abandons; }
  std::vector<int32_t> Pas;
  int32_t Abandons = 0;
};

class TAbonneNotifFauxControleur : public TObjetInterfacable, public essais::INotifPairEssai {
  ORV_CLASSE(TAbonneNotifFauxControleur, TObjetInterfacable, essais::INotifPairEssai)
public:
  TAbonneNotifFauxControleur() : TObjetInterfacable(true) {}
  void Annoncer(const String& ATexte) override { Annonces.push_back(ATexte); }
  std::vector<String> Annonces;
};

// A local channel client that records the severity its channels are closed with.
class TConnecteurTemoinFauxControleur : public TConnecteurClientTubeNomme {
  ORV_CLASSE(TConnecteurTemoinFauxControleur, TConnecteurClientTubeNomme)
public:
  using TConnecteurClientTubeNomme::TConnecteurClientTubeNomme;
  void DemanderFermetureCanal(THandleCanal ACanal, const String& ARaison,
                              TypeGraviteErreurCommunication AGravite) override {
    Gravites.push_back(AGravite);
    TConnecteurClientTubeNomme::DemanderFermetureCanal(ACanal, ARaison, AGravite);
  }
  std::vector<TypeGraviteErreurCommunication> Gravites;
};

class FauxControleur : public ::testing::Test {
protected:
  void SetUp() override {
    // Key 2 as the machine setting both ends read: the peer inherits this test's hive.
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
    ASSERT_EQ(
        cle.EcrireValeur(kValeurCle2Canaux, TValeurRegistre::Binaire(OctetsHexFauxControleur(kCle2FauxControleurHex))),
        0);
    essais::DeclarerServicesEssai();
    essais::DeclarerServicesPairEssai();
    FAttente = Ref<IAttente>(Creer<TAttenteApplicationVcl>(true, FBoucle).get());
    FFabrique = Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, FAttente, nullptr);
  }

  void TearDown() override {
    if (FProxyPair) FProxyPair->SetInvocateur(nullptr);
    FProxyPair = nullptr;
    if (FConsole) FConsole->Fermer();
    FConsole = nullptr;
    FClient = nullptr;
    if (FPair) {
      FPair->Arreter();
      FPair.reset();
    }
    if (FRelais) {
      FRelais->Arreter();
      FRelais.reset();
    }
  }

  // Starts the relay between AEcoute, where the console connects, and AVers, the peer; it knows
  // both keys and logs to the test's folder.
  void DemarrerRelais(const std::string& AEcoute, const std::string& AVers) {
    FJournalRelais = (FTemporaire / "relais.jsonl").string();
    FRelais = std::make_unique<test::ProcessusExterne>(std::vector<std::string>{
        "/usr/bin/python3", test::ScriptProtocole17(), "relais", "--ecoute", AEcoute, "--vers", AVers, "--journal",
        FJournalRelais, "--materiel", kCle1FauxControleurHex, "--cle2", kCle2FauxControleurHex});
    ASSERT_TRUE(FRelais->Demarre());
    ASSERT_EQ(FRelais->LireLigne(10000), "pret");
  }

  // The relay's log: one JSON object a line, its keys sorted.
  std::vector<std::string> LignesRelais() const {
    std::vector<std::string> lignes;
    std::ifstream flux(FJournalRelais);
    for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
    return lignes;
  }

  // Whether a line of the relay's log holds every piece.
  bool RelaisAVu(const std::vector<std::string>& AMorceaux) const {
    for (const std::string& ligne : LignesRelais()) {
      bool toutes = true;
      for (const std::string& morceau : AMorceaux) toutes = toutes && ligne.find(morceau) != std::string::npos;
      if (toutes) return true;
    }
    return false;
  }

  // The checks common to both transports: the worked-example request and its response, the
  // declarations (W 0x521) read with key 2, and no block that failed a check.
  void VerifierJournalRelais(const std::string& ATrame) {
    const std::string trame = "\"trame\": \"" + ATrame + "\"";
    EXPECT_TRUE(RelaisAVu({"\"sens\": \"console->pair\"", "\"genre\": \"0x4\"", "\"methode\": 3",
                           "\"parametres\": \"02000000616205000000\"",
                           std::string("\"service\": \"") + kServiceExempleFauxControleur, trame}));
    EXPECT_TRUE(RelaisAVu({"\"sens\": \"pair->console\"", "\"genre\": \"0x8\"", "0700000001\"", trame}));
    EXPECT_TRUE(RelaisAVu({"\"w\": \"0x521\"", "\"sens\": \"pair->console\"", "\"source\""}));
    EXPECT_TRUE(RelaisAVu({"\"w\": \"0x521\"", "\"sens\": \"console->pair\"", "\"source\""}));
    for (const std::string& ligne : LignesRelais()) EXPECT_EQ(ligne.find("echec"), std::string::npos) << ligne;
  }

  // Starts the peer with AArguments after its program and waits for it to listen.
  void DemarrerPair(std::vector<std::string> AArguments) {
    AArguments.insert(AArguments.begin(), {test::ProgrammeFauxControleur(), "--cle1", kCle1FauxControleurHex});
    FPair = std::make_unique<test::ProcessusExterne>(AArguments);
    ASSERT_TRUE(FPair->Demarre());
    ASSERT_EQ(FPair->LireLigne(10000), "pret");
  }

  // Starts the peer on a free port with AArguments, then the console's controller client, its
  // connector and its interlocutor, pointed at the peer.
  void ConnecterTcp(std::vector<std::string> AArguments, bool AAvecRelais = false) {
    int port = test::PortTcpLibre();
    ASSERT_GT(port, 0);
    AArguments.insert(AArguments.begin(), {"--port", std::to_string(port)});
    ASSERT_NO_FATAL_FAILURE(DemarrerPair(AArguments));
    if (AAvecRelais) {
      const int portPair = port;
      port = test::PortTcpLibre();
      ASSERT_GT(port, 0);
      ASSERT_NO_FATAL_FAILURE(DemarrerRelais("tcp:" + std::to_string(port), "tcp:" + std::to_string(portPair)));
    }
    const Ref<IInformationApplication> info(Creer<TInformationApplication>(
        true, u"ORVALIS", PKB_OV, GAI_AdminControleur, TypeVersion{2026, 4, 6, 0}, uint8_t{1}, FRANCE, uint8_t{0}));
    FAfficheur = Creer<TAfficheurFauxControleur>();
    const Ref<IGestionIncompatibiliteAvecVieuxServeur> gestion(Creer<TGestionIncompatibiliteAvecVieuxServeur>(
        true, GAI_Controleur, info, Ref<IAfficheurMessageHtml>(FAfficheur)));
    FClient = Creer<TKbClient>(FBoucle, info, nullptr, gestion);
    const Ref<TConnecteurVclCS> connecteur =
        Creer<TConnecteurVclCS>(Ref<ICommuniquantReseau>(FClient.get()), FAttente,
                                Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(FFabrique.get())));
    CreerConsole(Ref<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(connecteur.get())));
    TModuleClientVclComm::CreerGestionClient(Ref<IConnecteurSockets>(connecteur.get()))
        ->DefinirServeur(u"127.0.0.1", static_cast<uint16_t>(port));
  }

  void CreerConsole(const Ref<IConnecteurServiceCommunication>& AConnecteur) {
    FConsole = Creer<TInterlocuteurServiceCommunication>(kRolesConsoleFauxControleur, AConnecteur, nullptr, false);
  }

  // The local channel client of the console, through AAvecRelais's relay or straight to the peer.
  void ConnecterCanal(bool AAvecRelais = false) {
    const std::string dossierPair = (FTemporaire / "pair").string();
    std::string dossier = dossierPair;
    ASSERT_NO_FATAL_FAILURE(DemarrerPair({"--canal", UTF8Encode(kCanalFauxControleur), "--dossier", dossierPair}));
    if (AAvecRelais) {
      dossier = (FTemporaire / "console").string();
      ASSERT_NO_FATAL_FAILURE(DemarrerRelais("unix:" + dossier + "/Kerbel/Essai/FauxControleur",
                                             "unix:" + dossierPair + "/Kerbel/Essai/FauxControleur"));
    }
    FConnecteurCanal = Creer<TConnecteurTemoinFauxControleur>(
        FAttente, kCanalFauxControleur,
        Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(FFabrique.get())),
        kVersionProtocoleConnecteurs, kAccesClientServeurDonnees, kModeClientServeurDonnees, dossier);
    CreerConsole(Ref<IConnecteurServiceCommunication>(FConnecteurCanal.get()));
    FConsole->ActiverConnecteur(true);
  }

  // Waits for the controller's interlocutor and keys the channel on both ends.
  Ref<IInterlocuteur> ControleurChiffre() {
    Ref<IInterlocuteur> controleur;
    TournerFauxControleur(FBoucle, [&] {
      controleur = TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleurFaux);
      return controleur != nullptr;
    });
    EXPECT_TRUE(controleur) << "the controller's declaration never came";
    if (!controleur) return nullptr;
    ChiffrerCanal(controleur, kCle1FauxControleur);
    bool cle = false;
    EXPECT_TRUE(TournerFauxControleur(FBoucle, [&] { return cle || (cle = FPair->LireLigne(1) == "cle"); }))
        << "the controller never keyed its end";
    return cle ? controleur : nullptr;
  }

  // The peer's test services through a proxy of this side, with the time limit AAttenteMax.
  Ref<essais::IServicePairEssai> ServicePair(const Ref<IInterlocuteur>& AControleur,
                                             const Ref<IGestionAttenteMaxInterlocuteur>& AAttenteMax = nullptr) {
    FProxyPair =
        Creer<TProxyGeneriqueServiceInvocable>(true, essais::DescriptionServicePairEssai(), kTypeClientTous, false);
    FProxyPair->SetInvocateur(Creer<TInvocateurServiceInterlocuteur>(true, FConsole->Moi(), kTypeClientTous,
                                                                     AControleur->GetIdCible(), FAttente, AAttenteMax));
    return Interroger<essais::IServicePairEssai>(FProxyPair);
  }

  // Waits for the controller's interlocutor, keys the channel on both ends and makes the
  // worked-example call: method 3 with "ab" and 5, answered 7 and True; or, AEchec, raised with
  // the controller's message.
  void AppelerExemple(bool AEchec = false) {
    const Ref<IInterlocuteur> controleur = ControleurChiffre();
    ASSERT_TRUE(controleur);
    const Ref<TInvocateurServiceInterlocuteur> invocateur = Creer<TInvocateurServiceInterlocuteur>(
        true, FConsole->Moi(), kTypeClientTous, controleur->GetIdCible(), FAttente, nullptr);
    TBytes requete{0x02, 0, 0, 0, 0x61, 0x62, 0x05, 0, 0, 0};
    TBytes reponse;
    const auto appel = [&] { invocateur->Invoquer(reponse, essais::IServiceExemple::IID, 3, requete, 0, false); };
    if (AEchec) {
      test::AttendreException(appel, u"échec de Compter");
      return;
    }
    appel();
    EXPECT_EQ(reponse, (TBytes{0x07, 0, 0, 0, 0x01}));
  }

  // First: the hives and sockets of the test are in it before anything reads them.
  test::DossierTemporaire FTemporaire;
  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  Ref<IAttente> FAttente;
  Ref<TFabriqueInvocateursInterlocuteurs> FFabrique;
  std::unique_ptr<test::ProcessusExterne> FPair;
  Ref<TInterlocuteurServiceCommunication> FConsole;
  Ref<TKbClient> FClient;
  Ref<TAfficheurFauxControleur> FAfficheur;
  Ref<TConnecteurTemoinFauxControleur> FConnecteurCanal;
  Ref<TProxyGeneriqueServiceInvocable> FProxyPair;
  std::unique_ptr<test::ProcessusExterne> FRelais;
  std::string FJournalRelais;
};

TEST_F(FauxControleur, AppelDeLExempleSurLeLienTcp) {
  ASSERT_NO_FATAL_FAILURE(ConnecterTcp({}));
  AppelerExemple();
  EXPECT_NE(FClient->IdentConnexionDirecte(), 0);
}

TEST_F(FauxControleur, LExceptionDuControleurRevientALAppelant) {
  ASSERT_NO_FATAL_FAILURE(ConnecterTcp({"--echouer", "1"}));
  AppelerExemple(true);
}

// The controller killed outright: the console sees its channel closed and withdraws its image.
TEST_F(FauxControleur, ControleurTueRetireSonImage) {
  ASSERT_NO_FATAL_FAILURE(ConnecterTcp({}));
  ASSERT_TRUE(TournerFauxControleur(
      FBoucle, [&] { return TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleurFaux) != nullptr; }));
  ASSERT_EQ(kill(FPair->Pid(), SIGKILL), 0);
  EXPECT_TRUE(TournerFauxControleur(
      FBoucle, [&] { return TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleurFaux) == nullptr; }));
}

// A controller of an older year makes the link inactive with the message; the next year's passes.
TEST_F(FauxControleur, MillesimeDuControleur) {
  struct Cas {
    const char* Version;
    bool Refuse;
  };
  for (const Cas& c : {Cas{"2024.0.3.1", true}, Cas{"2025.0.1.0", false}}) {
    SCOPED_TRACE(c.Version);
    ASSERT_NO_FATAL_FAILURE(ConnecterTcp({"--version", c.Version}));
    const bool fini = TournerFauxControleur(FBoucle, [&] {
      return !FAfficheur->Titres.empty() || TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleurFaux);
    });
    EXPECT_TRUE(fini);
    EXPECT_EQ(FAfficheur->Titres,
              c.Refuse ? std::vector<String>{u"Les millésimes sont incompatibles"} : std::vector<String>{});
    EXPECT_EQ(FClient->EstActif(), !c.Refuse);
    TearDown();
  }
}

TEST_F(FauxControleur, AppelDeLExempleSurUnCanalLocal) {
  test::DossierTemporaire temporaire;
  const std::string dossier = temporaire.Chemin().string();
  constexpr StringView nom = u"\\\\.\\pipe\\Kerbel\\Essai\\FauxControleur";
  DemarrerPair({"--canal", UTF8Encode(nom), "--dossier", dossier});
  const Ref<TConnecteurClientTubeNomme> connecteur = Creer<TConnecteurClientTubeNomme>(
      FAttente, nom, Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(FFabrique.get())),
      kVersionProtocoleConnecteurs, kAccesClientServeurDonnees, kModeClientServeurDonnees, dossier);
  CreerConsole(Ref<IConnecteurServiceCommunication>(connecteur.get()));
  FConsole->ActiverConnecteur(true);
  AppelerExemple();
}

// The same call seen by the relay on the TCP link and on a local channel.
TEST_F(FauxControleur, LeRelaisLitLesBlocs) {
  for (const char* transport : {"tcp", "canal"}) {
    SCOPED_TRACE(transport);
    if (std::string(transport) == "tcp")
      ASSERT_NO_FATAL_FAILURE(ConnecterTcp({}, true));
    else
      ASSERT_NO_FATAL_FAILURE(ConnecterCanal(true));
    AppelerExemple();
    VerifierJournalRelais(transport);
    if (std::string(transport) == "canal") {
      EXPECT_TRUE(RelaisAVu({"\"taille_trame\""}));
    }
    TearDown();
    std::filesystem::remove(FJournalRelais);
  }
}

// A block whose clear Autorisations word is not its enciphered copy ends the channel as
// incompatible on the side that reads it.
TEST_F(FauxControleur, UnBlocAlterePasseLeCanalEnIncompatibilite) {
  ASSERT_NO_FATAL_FAILURE(ConnecterCanal(true));
  AppelerExemple();
  ASSERT_EQ(kill(FRelais->Pid(), SIGUSR1), 0);
  EXPECT_TRUE(TournerFauxControleur(
      FBoucle, [&] { return TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleurFaux) == nullptr; }));
  EXPECT_EQ(FConnecteurCanal->Gravites, std::vector<TypeGraviteErreurCommunication>{gecIncompatibilite});
}

// The callback runs twice on this side, then is told its end; the registered exception comes
// back as its class; a notification the controller broadcasts reaches the local subscriber.
TEST_F(FauxControleur, ServicesDuControleur) {
  ASSERT_NO_FATAL_FAILURE(ConnecterTcp({}));
  const Ref<IInterlocuteur> controleur = ControleurChiffre();
  ASSERT_TRUE(controleur);
  const Ref<essais::IServicePairEssai> service = ServicePair(controleur);

  const Ref<TCallbackFauxControleur> callback = Creer<TCallbackFauxControleur>();
  service->Rappeler(callback);
  EXPECT_TRUE(TournerFauxControleur(FBoucle, [&] { return callback->Abandons != 0; }));
  EXPECT_EQ(callback->Pas, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(callback->Abandons, 1);

  test::AttendreException<essais::ERefusPairEssai>([&] { service->Refuser(u"refusé par le contrôleur"); },
                                                   u"refusé par le contrôleur");

  TGestionnaireInvocateursMultiplesCS& local = *FConsole->GetGestionnaireInvocateursMultiples();
  controleur->PreparerProxies(&local);
  EXPECT_TRUE(controleur->GetListeProxies()->ProxyRecense(essais::IServiceExemple::IID));
  const Ref<TAbonneNotifFauxControleur> abonne = Creer<TAbonneNotifFauxControleur>();
  local.GetInvocateur(essais::INotifPairEssai::IID)
      ->Ajouter(Ref<IInterface>(static_cast<essais::INotifPairEssai*>(abonne.get())), false);
  service->Diffuser(u"bonjour");
  EXPECT_TRUE(TournerFauxControleur(FBoucle, [&] { return !abonne->Annonces.empty(); }));
  EXPECT_EQ(abonne->Annonces, std::vector<String>{u"bonjour"});
  controleur->LibererProxies(&local);
}

// The controller killed while a call waits on it: its image goes, and the call ends through the
// time limit of calls.
TEST_F(FauxControleur, ControleurTuePendantUnAppel) {
  ASSERT_NO_FATAL_FAILURE(ConnecterTcp({}));
  const Ref<IInterlocuteur> controleur = ControleurChiffre();
  ASSERT_TRUE(controleur);
  const Ref<essais::IServicePairEssai> service = ServicePair(controleur, Creer<TTimeoutInterlocuteur>(1500));
  const int pid = FPair->Pid();
  const auto tuer = FBoucle.AjouterMinuterie(
      300, [pid] { kill(pid, SIGKILL); }, false);
  test::AttendreException([&] { service->Bloquer(); }, u"La durée d'exécution maximale est dépassée.");
  FBoucle.SupprimerMinuterie(tuer);
  EXPECT_TRUE(TournerFauxControleur(
      FBoucle, [&] { return TrouverInterlocuteurParRole(FConsole->Moi(), kRolesControleurFaux) == nullptr; }));
}

}  // namespace
}  // namespace orv
