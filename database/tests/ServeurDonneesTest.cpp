// End to end against the fake data server, started as a separate process over the TCP link or a
// local channel: a client copy of the test schema is loaded from the server's fetch (commands
// locked, the block read with flags 3, commands unlocked), follows the server's changes through
// the command notifications, and the server's file keeps every change as command sections.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/interlocutor/UtilitaireInterlocuteursDistants.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/tcp/ServiceCommClientServeur.h"
#include "database/netbase/ContextesSerialisationNetBase.h"
#include "database/netbase/InstanciateursBase.h"
#include "database/tests/essai/NetBaseTransEssai.h"
#include "database/tests/essai/ServicesServeurDonneesEssai.h"
#include "database/tests/essai/SessionsEssai.h"
#include "database/transactions/LectureEcritureCommandesModifications.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "foundation/results/GestionNotificationsCommandesModifications.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/AttendreException.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

constexpr uint32_t kRolesServeurDonneesEssai = 8;
constexpr uint32_t kRolesClientServeurDonnees = 8192;
constexpr char kCle1ServeurDonneesHex[] = "636c65206465206c612062617365";
const TBytes kCle1ServeurDonnees{'c', 'l', 'e', ' ', 'd', 'e', ' ', 'l', 'a', ' ', 'b', 'a', 's', 'e'};
constexpr StringView kCanalServeurDonnees = u"\\\\.\\pipe\\Kerbel\\Essai\\ServeurDonnees";

bool TournerServeurDonnees(TBoucleMessages& ABoucle, const std::function<bool()>& AFin, uint64_t ADelaiMs = 10000) {
  return test::TournerBoucleJusqua(ABoucle, AFin, ADelaiMs);
}

TBytes LireFichierServeurDonnees(const std::filesystem::path& AChemin) {
  std::ifstream flux(AChemin, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
}

// How many "CMD" section labels the file holds (UTF-8 or UTF-16 alike).
size_t SectionsCommandesServeurDonnees(const TBytes& AOctets) {
  size_t nombre = 0;
  for (const std::string& etiquette : {std::string("CMD"), std::string("C\0M\0D\0", 6)})
    for (size_t i = 0; i + etiquette.size() <= AOctets.size(); ++i)
      if (std::equal(etiquette.begin(), etiquette.end(), AOctets.begin() + static_cast<std::ptrdiff_t>(i))) ++nombre;
  return nombre;
}

// Records the lists played on the client and whether each was the echo of its own change.
class TAbonneExecutionServeurDonnees : public TObjetInterfacable, public IAbonneExecutionCommandesSurClient {
  ORV_CLASSE(TAbonneExecutionServeurDonnees, TObjetInterfacable, IAbonneExecutionCommandesSurClient)
public:
  TAbonneExecutionServeurDonnees() : TObjetInterfacable(true) {}
  void SurAvantExecutionCommandes(bool) override {}
  void SurApresExecutionCommandes(bool AEstEmetteur) override { Emetteurs.push_back(AEstEmetteur); }
  std::vector<bool> Emetteurs;
};

// The client's local test service run by the notification commands.
class TAnnonceurServeurDonnees : public TObjetInterfacable, public test::INotifServeurDonneesEssai {
  ORV_CLASSE(TAnnonceurServeurDonnees, TObjetInterfacable, test::INotifServeurDonneesEssai)
public:
  TAnnonceurServeurDonnees() : TObjetInterfacable(true) {}
  void Annoncer(const String& ATexte) override { Annonces.push_back(ATexte); }
  std::vector<String> Annonces;
};

// The client copy: it knows the proxies id its changes go through (its interlocutor's).
class TNetBaseClientServeurDonnees : public test::TNetBaseTransEssai, public ISourceIdProxies {
  ORV_CLASSE(TNetBaseClientServeurDonnees, test::TNetBaseTransEssai, ISourceIdProxies)
public:
  using test::TNetBaseTransEssai::TNetBaseTransEssai;
  ISourceIdProxies* GetSourceIdProxies() override { return FIdProxies.IsNull() ? nullptr : this; }
  Guid GetIdProxies() override { return FIdProxies; }
  Guid FIdProxies;
};

// One console of the test: its interlocutor (role 8192) over its connector and its copy of the base.
class TClientServeurDonnees {
public:
  TClientServeurDonnees(TBoucleMessages& ABoucle, const Ref<IAttente>& AAttente, const Ref<IInterface>& AFabrique,
                        test::TGestionSessionsEssai& ASessions)
      : FBoucle(ABoucle),
        FSessions(ASessions),
        FAttente(AAttente),
        FFabrique(AFabrique),
        FBaseXi(CreerPossede<test::TBaseXiEssai>()),
        FInformation(Creer<test::TInformationApplicationNetBaseEssai>(true)),
        FInstanciateur(Creer<test::TPersonnalisationNetBaseEssai>(true)),
        FAbonne(Creer<TAbonneExecutionServeurDonnees>()),
        FAnnonceur(Creer<TAnnonceurServeurDonnees>()) {
    FNetBase = CreerPossede<TNetBaseClientServeurDonnees>(false, uint8_t{0}, FBaseXi.get(), 0,
                                                          Ref<IPersonnalisationNetBase>(FInstanciateur),
                                                          Ref<IInformationApplication>(FInformation));
  }
  ~TClientServeurDonnees() {
    if (FProxyBase) FProxyBase->SetInvocateur(nullptr);
    // The subscriber leaves the notifications before its base frees it.
    if (FGestionNotifications)
      FConsole->GetGestionnaireInvocateursMultiples()
          ->GetInvocateur(INotifieurCSCommandesModifications::IID)
          ->Retirer(Ref<IInterface>(FGestionNotifications->CommeIInterface()));
    if (FNetBase) FNetBase->SetInterlocuteur(nullptr);
    FNetBase.reset();
    if (FConsole) FConsole->Fermer();
  }

  void ConnecterTcp(int APort) {
    const Ref<IInformationApplication> info(
        Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 4, 6, 0}, PKB_OV, GAI_AdminServeurDonnees));
    FClientTcp = Creer<TKbClient>(FBoucle, info, nullptr, nullptr);
    const Ref<TConnecteurVclCS> connecteur =
        Creer<TConnecteurVclCS>(Ref<ICommuniquantReseau>(FClientTcp.get()), FAttente, FFabrique);
    CreerConsole(Ref<IConnecteurServiceCommunication>(static_cast<IConnecteurSockets*>(connecteur.get())));
    TModuleClientVclComm::CreerGestionClient(Ref<IConnecteurSockets>(connecteur.get()))
        ->DefinirServeur(u"127.0.0.1", static_cast<uint16_t>(APort));
  }
  void ConnecterCanal(const std::string& ADossier) {
    const Ref<TConnecteurClientTubeNomme> connecteur =
        Creer<TConnecteurClientTubeNomme>(FAttente, kCanalServeurDonnees, FFabrique, kVersionProtocoleConnecteurs,
                                          kAccesClientServeurDonnees, kModeClientServeurDonnees, ADossier);
    CreerConsole(Ref<IConnecteurServiceCommunication>(connecteur.get()));
    FConsole->ActiverConnecteur(true);
  }

  // Waits for the server's interlocutor, makes the proxies of its services and subscribes to its
  // notifications.
  bool AttendreServeur() {
    TournerServeurDonnees(FBoucle, [&] {
      FServeur = TrouverInterlocuteurParRole(FConsole->Moi(), kRolesServeurDonneesEssai);
      return FServeur != nullptr;
    });
    if (!FServeur) return false;
    // The annex-data managers the server sends are read in the context of this copy.
    FInstanciateur->FContexte->SetObjet(kNomContexteNetBase, FNetBase.get());
    FInstanciateur->FContexte->SetObjet(kNomContexteBaseXi, FBaseXi.get());
    FServeur->SetContexteSerialisationParent(FInstanciateur->FContexte);
    FServeur->PreparerProxies(FConsole->GetGestionnaireInvocateursMultiples());
    return true;
  }

  // The session the server opened for this connection, known to the sessions of the process.
  void OuvrirSession() {
    const Guid id = Service<test::IServiceEditionServeurEssai>()->OuvrirSession();
    Ref<test::TSessionEssai> session = Creer<test::TSessionEssai>(id, FConsole->GetId());
    FSessions.FSessions[id] = session;
    FSession = session;
  }

  // The client path of a users base: commands locked, the fetch, the block read with flags 3,
  // commands unlocked.
  void Charger() {
    // The changes of this client go through the server's image.
    FNetBase->FIdProxies = FServeur->GetId();
    FNetBase->SetInterlocuteur(Ref<IInterlocuteur>(FConsole->Moi()));
    FGestionNotifications = TGestionNotificationsCommandesModifications::Creer(*FNetBase);
    FConsole->GetGestionnaireInvocateursMultiples()
        ->GetInvocateur(IAbonneExecutionCommandesSurClient::IID)
        ->Ajouter(Ref<IInterface>(FAbonne->CommeIInterface()), false);
    // The local test service the notification commands run: its proxy drives the local subscribers.
    FConsole->GetGestionnaireInvocateursMultiples()->AjouterProxy(
        Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<test::INotifServeurDonneesEssai>(),
                                               kTypeClientTous, false),
        apiProxyDelencheInvocateur);
    FConsole->GetGestionnaireInvocateursMultiples()
        ->GetInvocateur(test::INotifServeurDonneesEssai::IID)
        ->Ajouter(Ref<IInterface>(FAnnonceur->CommeIInterface()), false);
    FNetBase->VerrouillerCommandesModifications();
    struct TDeverrouillage {
      TNetBase& Base;
      ~TDeverrouillage() { Base.DeverrouillerCommandesModifications(); }
    } deverrouillage{*FNetBase};
    // The server's notifications reach this client through its image of the server.
    const TBytes octets = Base()->ChargerBase(
        FServeur->GetId(), Ref<ICallbackFinFabricationFlux>(Creer<TCallbackFinFabricationFluxNetBase>(true, FServeur)),
        true);
    FBloc = octets;
    TBytesStream flux(octets);
    TBinaryFormatter source(&TEncoding::UTF8(), &flux, false);
    FNetBase->LireBaseDepuisStream(static_cast<IBinaryFormatter&>(source), nullptr, nullptr, 3, nullptr, nullptr);
    for (TCustomNetDonnee* unite :
         std::initializer_list<TCustomNetDonnee*>{FNetBase->FVilles, FNetBase->FNotifications.get()})
      if (unite != nullptr) FInstanciateur->FContexte->SetObjet(unite->Nom(), unite);
  }

  std::vector<String> Villes() const {
    std::vector<String> villes;
    for (uint32_t numero : FBaseXi->FVilles->GetNumeros()) {
      const test::TypeVilleEssai v = FBaseXi->FVilles->Lire(numero);
      villes.push_back(IntToStr(static_cast<int64_t>(v.Ident)) + u":" + v.Nom);
    }
    std::sort(villes.begin(), villes.end());
    return villes;
  }

  // The fetch through a proxy of this side's description (its callback parameter served here),
  // invoked through the server's image.
  Ref<test::IServiceBaseServeurEssai> Base() {
    if (!FProxyBase) {
      FProxyBase = Creer<TProxyGeneriqueServiceInvocable>(true, test::DescriptionServiceBaseServeurEssai(),
                                                          kTypeClientTous, false);
      FProxyBase->SetInvocateur(Creer<TInvocateurServiceInterlocuteur>(true, FServeur, kTypeClientTous,
                                                                       FServeur->GetIdCible(), FAttente, nullptr));
    }
    return Interroger<test::IServiceBaseServeurEssai>(FProxyBase);
  }
  // The calls of the services below are made in this client's session.
  Ref<test::IServiceEditionServeurEssai> Edition() {
    DevenirCourant();
    return Service<test::IServiceEditionServeurEssai>();
  }
  Ref<IServiceSignalementNetBaseDistante> Signalement() {
    DevenirCourant();
    return Service<IServiceSignalementNetBaseDistante>();
  }
  void DevenirCourant() { FSessions.FCourante = FSession; }

  TBoucleMessages& FBoucle;
  test::TGestionSessionsEssai& FSessions;
  Ref<ISessionUtilisateur> FSession;
  Ref<IAttente> FAttente;
  Ref<IInterface> FFabrique;
  Ref<TKbClient> FClientTcp;
  Ref<TInterlocuteurServiceCommunication> FConsole;
  Ref<IInterlocuteur> FServeur;
  Ref<TProxyGeneriqueServiceInvocable> FProxyBase;
  std::unique_ptr<test::TBaseXiEssai> FBaseXi;
  Ref<test::TInformationApplicationNetBaseEssai> FInformation;
  Ref<test::TPersonnalisationNetBaseEssai> FInstanciateur;
  Ref<TAbonneExecutionServeurDonnees> FAbonne;
  Ref<TAnnonceurServeurDonnees> FAnnonceur;
  std::unique_ptr<TNetBaseClientServeurDonnees> FNetBase;
  TBytes FBloc;
  TGestionNotificationsCommandesModifications* FGestionNotifications = nullptr;  // the base owns it

private:
  void CreerConsole(const Ref<IConnecteurServiceCommunication>& AConnecteur) {
    FConsole = Creer<TInterlocuteurServiceCommunication>(kRolesClientServeurDonnees, AConnecteur, nullptr, false);
  }
  // A service of the server, through the proxies its image received (their calls carry the
  // annex data of the server's managers).
  template <class I>
  Ref<I> Service() {
    return Interroger<I>(FServeur->GetListeProxies()->GetServiceDeGuid(I::IID));
  }
};

class ServeurDonnees : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(FDossierBase);
    test::DeclarerServicesServeurDonneesEssai();
    TSingletonDictionnaireExtensions::AjouterExtensions({IGestionSessionsUtilisateurs::IID},
                                                        Ref<IInterface>(FSessions->CommeIInterface()));
    FAttente = Ref<IAttente>(Creer<TAttenteApplicationVcl>(true, FBoucle).get());
    FFabriqueConcrete =
        Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, FAttente, nullptr);
    FFabrique = Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(FFabriqueConcrete.get()));
  }
  void TearDown() override {
    FClients.clear();
    if (FRelais) {
      FRelais->Arreter();
      FRelais.reset();
    }
    FDossierCanalClients.clear();
    ArreterServeur();
    FSessions->FCourante = nullptr;
    FSessions->FSessions.clear();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSessionsUtilisateurs::IID);
  }

  // Starts the server on the test's base folder over ATransport ("tcp" or "canal").
  void DemarrerServeur(const std::string& ATransport, const std::vector<std::string>& AVilles = {"Lyon", "Nantes"},
                       const std::vector<std::string>& AAutres = {}) {
    FTransport = ATransport;
    std::vector<std::string> arguments{test::ProgrammeFauxServeurDonnees(), "--base", FDossierBase.string(), "--cle1",
                                       kCle1ServeurDonneesHex};
    if (ATransport == "tcp") {
      FPort = test::PortTcpLibre();
      ASSERT_GT(FPort, 0);
      arguments.insert(arguments.end(), {"--port", std::to_string(FPort)});
    } else {
      arguments.insert(arguments.end(), {"--canal", UTF8Encode(kCanalServeurDonnees), "--dossier", DossierCanal()});
    }
    for (const std::string& ville : AVilles) arguments.insert(arguments.end(), {"--ville", ville});
    arguments.insert(arguments.end(), AAutres.begin(), AAutres.end());
    FServeur = std::make_unique<test::ProcessusExterne>(arguments);
    ASSERT_TRUE(FServeur->Demarre());
    ASSERT_EQ(FServeur->LireLigne(10000), "pret");
  }

  // Puts the relay between the clients and the server started on the same transport; it knows
  // key 1 and logs every block it decodes.
  void DemarrerRelais() {
    FJournalRelais = (FTemporaire / "relais.jsonl").string();
    std::string ecoute;
    std::string vers;
    if (FTransport == "tcp") {
      vers = "tcp:" + std::to_string(FPort);
      FPort = test::PortTcpLibre();
      ASSERT_GT(FPort, 0);
      ecoute = "tcp:" + std::to_string(FPort);
    } else {
      vers = "unix:" + DossierCanal() + "/Kerbel/Essai/ServeurDonnees";
      FDossierCanalClients = (FTemporaire / "console").string();
      ecoute = "unix:" + FDossierCanalClients + "/Kerbel/Essai/ServeurDonnees";
    }
    FRelais = std::make_unique<test::ProcessusExterne>(
        std::vector<std::string>{"/usr/bin/python3", test::ScriptProtocole17(), "relais", "--ecoute", ecoute, "--vers",
                                 vers, "--journal", FJournalRelais, "--materiel", kCle1ServeurDonneesHex});
    ASSERT_TRUE(FRelais->Demarre());
    ASSERT_EQ(FRelais->LireLigne(10000), "pret");
  }

  // The lines of the relay's log that hold every piece.
  std::vector<std::string> LignesRelais(const std::vector<std::string>& AMorceaux) const {
    std::vector<std::string> lignes;
    std::ifstream flux(FJournalRelais);
    for (std::string ligne; std::getline(flux, ligne);) {
      bool toutes = true;
      for (const std::string& morceau : AMorceaux) toutes = toutes && ligne.find(morceau) != std::string::npos;
      if (toutes) lignes.push_back(ligne);
    }
    return lignes;
  }
  // Stops the server by its process id and checks that it ended.
  void ArreterServeur() {
    if (!FServeur) return;
    const int pid = FServeur->Pid();
    FServeur->Arreter();
    FServeur.reset();
    EXPECT_NE(kill(pid, 0), 0) << "the server is still running";
  }

  // A new client, connected, in its session, its copy loaded when ACharger.
  TClientServeurDonnees& NouveauClient(bool ACharger = true) {
    FClients.push_back(std::make_unique<TClientServeurDonnees>(FBoucle, FAttente, FFabrique, *FSessions));
    TClientServeurDonnees& client = *FClients.back();
    if (FTransport == "tcp")
      client.ConnecterTcp(FPort);
    else
      client.ConnecterCanal(FDossierCanalClients.empty() ? DossierCanal() : FDossierCanalClients);
    EXPECT_TRUE(client.AttendreServeur()) << "the server's declaration never came";
    if (!client.FServeur) return client;
    ChiffrerCanal(client.FServeur, kCle1ServeurDonnees);
    bool cle = false;
    EXPECT_TRUE(TournerServeurDonnees(FBoucle, [&] { return cle || (cle = FServeur->LireLigne(1) == "cle"); }))
        << "the server never keyed its end";
    client.OuvrirSession();
    if (ACharger) client.Charger();
    return client;
  }

  std::string DossierCanal() const { return (FTemporaire / "canal").string(); }
  std::filesystem::path FichierBase() const { return FDossierBase / "serveur.essai"; }

  test::DossierTemporaire FTemporaire;
  std::filesystem::path FDossierBase = FTemporaire / "base";
  TBoucleMessages FBoucle{&HorlogeMonotoneMs};
  Ref<IAttente> FAttente;
  Ref<TFabriqueInvocateursInterlocuteurs> FFabriqueConcrete;
  Ref<IInterface> FFabrique;
  std::unique_ptr<test::ProcessusExterne> FServeur;
  std::unique_ptr<test::ProcessusExterne> FRelais;
  std::string FJournalRelais;
  std::string FDossierCanalClients;
  std::string FTransport;
  int FPort = 0;
  // The sessions of the test process; each client makes its own current for its calls.
  Ref<test::TGestionSessionsEssai> FSessions = Creer<test::TGestionSessionsEssai>();
  std::vector<std::unique_ptr<TClientServeurDonnees>> FClients;
};

// The copy loaded over each transport holds the towns the server was started with; the relay between the two ends
// decodes the fetch request and its response, a byte array holding the base as a block (its size, then a NetBase file).
TEST_F(ServeurDonnees, ChargementSurLesDeuxTransports) {
  for (const char* transport : {"tcp", "canal"}) {
    SCOPED_TRACE(transport);
    std::filesystem::remove_all(FDossierBase);
    std::filesystem::create_directories(FDossierBase);
    ASSERT_NO_FATAL_FAILURE(DemarrerServeur(transport));
    ASSERT_NO_FATAL_FAILURE(DemarrerRelais());
    TClientServeurDonnees& client = NouveauClient();
    EXPECT_EQ(client.Villes(), (std::vector<String>{u"1:Lyon", u"2:Nantes"}));
    ASSERT_GE(client.FBloc.size(), 8u);
    EXPECT_EQ(TBytes(client.FBloc.begin() + 4, client.FBloc.begin() + 8), (TBytes{0x34, 0x12, 0x01, 0x06}));
    const std::vector<std::string> requetes = LignesRelais(
        {"\"sens\": \"console->pair\"", "\"genre\": \"0x4\"", "\"service\": \"8E0B6A21-4C37-4F92-A1D5-3B7E90C4F618\""});
    EXPECT_EQ(requetes.size(), 1u);
    // The response carries the block the client read: its size, then the file's signature.
    std::string bloc;
    for (const uint8_t octet : client.FBloc) {
      constexpr char kChiffres[] = "0123456789abcdef";
      bloc += {kChiffres[octet >> 4], kChiffres[octet & 0xF]};
    }
    EXPECT_EQ(LignesRelais({"\"sens\": \"pair->console\"", "\"genre\": \"0x8\"", bloc}).size(), 1u);
    EXPECT_TRUE(LignesRelais({"echec"}).empty());
    TearDown();
    std::filesystem::remove(FJournalRelais);
  }
}

// A change made through the edit service reaches both copies under the same ident, as the echo of
// its own change for the caller only, and is kept in the server's file as one more command section.
TEST_F(ServeurDonnees, UneModificationParvientAuxCopies) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServeur("tcp"));
  TClientServeurDonnees& auteur = NouveauClient();
  TClientServeurDonnees& autre = NouveauClient();
  const size_t sections = SectionsCommandesServeurDonnees(LireFichierServeurDonnees(FichierBase()));
  const uint32_t ident = auteur.Edition()->CreerVille(u"Paris");
  const String paris = IntToStr(static_cast<int64_t>(ident)) + u":Paris";
  const std::vector<String> attendues{u"1:Lyon", u"2:Nantes", paris};
  EXPECT_TRUE(
      TournerServeurDonnees(FBoucle, [&] { return auteur.Villes() == attendues && autre.Villes() == attendues; }));
  EXPECT_EQ(auteur.Villes(), attendues);
  EXPECT_EQ(autre.Villes(), attendues);
  EXPECT_EQ(auteur.FAbonne->Emetteurs, std::vector<bool>{true});
  EXPECT_EQ(autre.FAbonne->Emetteurs, std::vector<bool>{false});
  EXPECT_EQ(SectionsCommandesServeurDonnees(LireFichierServeurDonnees(FichierBase())), sections + 1);

  auteur.Edition()->RenommerVille(ident, u"Paris 1er");
  auteur.Edition()->SupprimerVille(1);
  const std::vector<String> apres{u"2:Nantes", IntToStr(static_cast<int64_t>(ident)) + u":Paris 1er"};
  EXPECT_TRUE(TournerServeurDonnees(FBoucle, [&] { return autre.Villes() == apres; }));
  EXPECT_EQ(autre.Villes(), apres);
}

// A change followed by a raise is rolled back on the server: nothing is written, nothing is
// broadcast, and the caller receives the exception's class and message.
TEST_F(ServeurDonnees, UnAppelQuiEchoueNeChangeRien) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServeur("tcp"));
  TClientServeurDonnees& auteur = NouveauClient();
  TClientServeurDonnees& autre = NouveauClient();
  const TBytes avant = LireFichierServeurDonnees(FichierBase());
  test::AttendreException<test::ERefusServeurDonneesEssai>(
      [&] { auteur.Edition()->CreerVillePuisRefuser(u"Paris", u"refusé par le serveur"); }, u"refusé par le serveur");
  // A later change shows that nothing came before it.
  const uint32_t ident = auteur.Edition()->CreerVille(u"Rennes");
  EXPECT_TRUE(TournerServeurDonnees(FBoucle, [&] { return autre.FAbonne->Emetteurs.size() == 1; }));
  EXPECT_EQ(autre.FAbonne->Emetteurs, std::vector<bool>{false});
  EXPECT_EQ(autre.Villes(),
            (std::vector<String>{u"1:Lyon", u"2:Nantes", IntToStr(static_cast<int64_t>(ident)) + u":Rennes"}));
  const TBytes apres = LireFichierServeurDonnees(FichierBase());
  ASSERT_GT(apres.size(), avant.size());
  EXPECT_TRUE(std::equal(avant.begin(), avant.end(), apres.begin()));
  EXPECT_EQ(SectionsCommandesServeurDonnees(apres), SectionsCommandesServeurDonnees(avant) + 1);
}

// A call made while the client simulates runs as a simulation on the server: the base and its
// file stay as they were and nothing is broadcast.
TEST_F(ServeurDonnees, UnAppelEnSimulationNeChangeRien) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServeur("tcp"));
  TClientServeurDonnees& auteur = NouveauClient();
  TClientServeurDonnees& autre = NouveauClient();
  const TBytes avant = LireFichierServeurDonnees(FichierBase());
  {
    Ref<ITransactionBase> simulation;
    auteur.FNetBase->DemarrerTransaction(simulation, true);
    auteur.Edition()->CreerVille(u"Paris");
    simulation->Rollback();
  }
  EXPECT_EQ(LireFichierServeurDonnees(FichierBase()), avant);
  // A later change shows that nothing came before it.
  auteur.Edition()->CreerVille(u"Rennes");
  EXPECT_TRUE(TournerServeurDonnees(FBoucle, [&] { return autre.FAbonne->Emetteurs.size() == 1; }));
  EXPECT_EQ(autre.Villes(), (std::vector<String>{u"1:Lyon", u"2:Nantes", u"3:Rennes"}));
}

// What the server refuses from its own state: an edit while it is in exclusive use, and a call
// made in the session of another connection. Nothing changes and nothing is broadcast.
TEST_F(ServeurDonnees, AppelsRefusesParLeServeur) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServeur("tcp"));
  TClientServeurDonnees& a = NouveauClient();
  TClientServeurDonnees& b = NouveauClient();
  struct Cas {
    const char* Nom;
    std::function<void()> Appel;
    StringView Message;
  };
  const Cas cas[] = {
      {"usage exclusif",
       [&] {
         a.Edition()->ModeExclusif(true);
         struct TFin {
           TClientServeurDonnees& Client;
           ~TFin() { Client.Edition()->ModeExclusif(false); }
         } fin{a};
         a.Edition()->CreerVille(u"Paris");
       },
       u"Opération interdite lorsque le serveur est en mode usage exclusif."},
      {"session d'une autre connexion",
       [&] {
         const Ref<test::IServiceEditionServeurEssai> edition = b.Edition();
         FSessions->FCourante = a.FSession;
         edition->CreerVille(u"Paris");
       },
       u"L'accès est interdit aux utilisateurs non authentifiés."},
  };
  const TBytes avant = LireFichierServeurDonnees(FichierBase());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    test::AttendreException(c.Appel, c.Message);
    EXPECT_EQ(LireFichierServeurDonnees(FichierBase()), avant);
  }
  // The exclusive use is off again: an edit passes, and is the first list the others receive.
  b.Edition()->CreerVille(u"Rennes");
  EXPECT_TRUE(TournerServeurDonnees(FBoucle, [&] { return a.FAbonne->Emetteurs.size() == 1; }));
  EXPECT_EQ(a.Villes(), (std::vector<String>{u"1:Lyon", u"2:Nantes", u"3:Rennes"}));
}

// A notification command runs the local test service of its recipient once, and of no one else.
TEST_F(ServeurDonnees, UneCommandeDeNotificationAtteintSonDestinataire) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServeur("tcp"));
  TClientServeurDonnees& destinataire = NouveauClient();
  TClientServeurDonnees& autre = NouveauClient();
  autre.Edition()->Notifier(destinataire.FConsole->GetId(), u"bonjour");
  ASSERT_TRUE(TournerServeurDonnees(
      FBoucle, [&] { return destinataire.FAbonne->Emetteurs.size() == 1 && autre.FAbonne->Emetteurs.size() == 1; }));
  EXPECT_EQ(destinataire.FAnnonceur->Annonces, std::vector<String>{u"bonjour"});
  EXPECT_TRUE(autre.FAnnonceur->Annonces.empty());
}

// A client that signalled the closing of its copy receives no more lists; the others still do.
TEST_F(ServeurDonnees, ApresLaFermetureSignaleePlusDeListe) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServeur("tcp"));
  TClientServeurDonnees& ferme = NouveauClient();
  TClientServeurDonnees& ouvert = NouveauClient();
  ferme.Signalement()->SignalerFermeture();
  ouvert.Edition()->CreerVille(u"Brest");
  ASSERT_TRUE(TournerServeurDonnees(FBoucle, [&] { return ouvert.FAbonne->Emetteurs.size() == 1; }));
  // A round trip after the broadcast: whatever the server sent the closed copy has arrived.
  ferme.Edition()->RenommerVille(1, u"Lyon");
  ASSERT_TRUE(TournerServeurDonnees(FBoucle, [&] { return ouvert.FAbonne->Emetteurs.size() == 2; }));
  EXPECT_TRUE(ferme.FAbonne->Emetteurs.empty());
  EXPECT_EQ(ferme.Villes(), (std::vector<String>{u"1:Lyon", u"2:Nantes"}));
}

// A list that arrives while the client has a transaction open is played when it ends.
TEST_F(ServeurDonnees, UneListePendantUneTransactionEstJoueeApres) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServeur("tcp"));
  TClientServeurDonnees& client = NouveauClient();
  TClientServeurDonnees& auteur = NouveauClient();
  Ref<ITransactionBase> transaction;
  client.FNetBase->DemarrerTransaction(transaction, true);
  const uint32_t ident = auteur.Edition()->CreerVille(u"Metz");
  ASSERT_TRUE(TournerServeurDonnees(FBoucle, [&] {
    return !client.FNetBase->LectureEcritureCommandes()->BufferCommandesNonJoueesCarTransaction().empty();
  }));
  EXPECT_EQ(client.Villes(), (std::vector<String>{u"1:Lyon", u"2:Nantes"}));
  transaction->Rollback();
  transaction = nullptr;
  EXPECT_EQ(client.Villes(),
            (std::vector<String>{u"1:Lyon", u"2:Nantes", IntToStr(static_cast<int64_t>(ident)) + u":Metz"}));
}

// The server restarted on its folder replays its command sections and serves the same base; once
// saved, its file holds no command section and still loads the same.
TEST_F(ServeurDonnees, RedemarrageEtEnregistrement) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServeur("tcp"));
  const uint32_t ident = NouveauClient().Edition()->CreerVille(u"Toulouse");
  const std::vector<String> attendues{u"1:Lyon", u"2:Nantes", IntToStr(static_cast<int64_t>(ident)) + u":Toulouse"};
  FClients.clear();
  ArreterServeur();
  ASSERT_EQ(SectionsCommandesServeurDonnees(LireFichierServeurDonnees(FichierBase())), 1u);

  ASSERT_NO_FATAL_FAILURE(DemarrerServeur("tcp", {}));
  TClientServeurDonnees& client = NouveauClient();
  EXPECT_EQ(client.Villes(), attendues);
  client.Edition()->Enregistrer();
  EXPECT_EQ(SectionsCommandesServeurDonnees(LireFichierServeurDonnees(FichierBase())), 0u);
  FClients.clear();
  ArreterServeur();

  ASSERT_NO_FATAL_FAILURE(DemarrerServeur("tcp", {}));
  EXPECT_EQ(NouveauClient().Villes(), attendues);
}

// The server killed while it serves a fetch: the client's call ends with the channel closed and
// its copy stays empty, not half-filled.
TEST_F(ServeurDonnees, ServeurTueDurantUnChargement) {
  ASSERT_NO_FATAL_FAILURE(DemarrerServeur("tcp", {"Lyon", "Nantes"}, {"--suspendre-chargement", "1"}));
  TClientServeurDonnees& client = NouveauClient(false);
  const int pid = FServeur->Pid();
  bool tue = false;
  const auto minuterie = FBoucle.AjouterMinuterie(
      5,
      [&] {
        if (!tue && FServeur->LireLigne(0) == "chargement") tue = kill(pid, SIGKILL) == 0;
      },
      true);
  String message;
  try {
    client.Charger();
  } catch (const Exception& e) {
    message = e.Message();
  }
  FBoucle.SupprimerMinuterie(minuterie);
  EXPECT_TRUE(tue);
  EXPECT_EQ(message, RS_CanalFerme);
  EXPECT_TRUE(client.Villes().empty());
  EXPECT_FALSE(client.FNetBase->EstPrete());
}

}  // namespace
}  // namespace orv
