/*
 * Checks communication services over named pipes and loopback TCP, seen through the connectors
 * that own them and the subscribers they notify. A test activates a service, then runs the
 * fixture's message loop with Tourner until the expected state shows, because the service works on
 * its own thread and its notifications are delivered by the loop. The doubles at the top record
 * what reaches them, or refuse activation so that failure paths can be followed. Pipe tests share
 * one name and rely on the fixture's temporary folder for isolation. The test of the slow stop
 * replaces the tick source, which the fixture's destructor puts back.
 */
#include "comm/channels/ServiceCommunication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "comm/channels/AdresseSocket.h"
#include "comm/channels/PointDAttacheTubes.h"
#include "comm/interlocutor/Connecteurs.h"
#include "comm/tests/AbonneEssai.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/win/SocketsCanaux.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// Server and client must combine this name with the same folder, since CheminSocketTube derives
// the socket's path from both.
constexpr StringView kTubeServiceEssai = u"\\\\.\\pipe\\Kerbel\\Essai\\Service\\X\\1.0.0";

// A service whose last exchange id the test sets.
class TServiceIdEchangeEssai : public TServiceCommPointDAttache {
public:
  using TServiceCommPointDAttache::TServiceCommPointDAttache;
  // Moves the counter close to its limit, which could not be reached by calling NouvelIdEchange
  // some two billion times.
  void FixerDernierIdEchange(int32_t AId) { FDernierIdEchange = AId; }
};

// A subscriber that writes "<name> <event>" into a journal shared by several of them, and
// notes whether it was called off the test's thread.
class TAbonneJournalServiceEssai : public TObjetInterfacable, public IAbonneCommunication {
  ORV_CLASSE(TAbonneJournalServiceEssai, TObjetInterfacable, IAbonneCommunication)
public:
  // The journal is held by reference, so the vector must outlive each subscriber that writes to
  // it.
  TAbonneJournalServiceEssai(std::string ANom, std::vector<std::string>& AJournal)
      : TObjetInterfacable(true), FNom(std::move(ANom)), FJournal(AJournal) {}
  // Set on the first call from another thread and not cleared afterwards, so one check at the end
  // of a test covers all earlier notifications.
  bool HorsThread = false;

  void TraiterActivation() override { Noter("Activation"); }
  void TraiterDesactivation() override { Noter("Desactivation"); }
  void TraiterOuvertureCanal(THandleCanal, const String&) override { Noter("Ouverture"); }
  void TraiterFermetureCanal(THandleCanal) override { Noter("Fermeture"); }
  // Sends and traces leave no line, which keeps the journal exact enough to be compared as a
  // whole.
  void TraiterEnvoiDonnees(THandleCanal, int32_t) override {}
  void TraiterReceptionDonnees(THandleCanal, TBytes& ADonnees) override {
    Noter("Reception " + std::string(ADonnees.begin(), ADonnees.end()));
  }
  void TraiterErreur(THandleCanal, const String&, TypeGraviteErreurCommunication) override { Noter("Erreur"); }
  void TraiterTrace(const String&) override {}

private:
  // The journal has no lock: it relies on notifications arriving on one thread, and a call from
  // another is flagged before its line is added.
  void Noter(const std::string& ATexte) {
    if (std::this_thread::get_id() != FThread) HorsThread = true;
    FJournal.push_back(FNom + " " + ATexte);
  }
  std::string FNom;
  std::vector<std::string>& FJournal;
  // Taken at construction, so the subscriber must be built on the thread that runs the loop.
  std::thread::id FThread = std::this_thread::get_id();
};

// Counts the inactivity checks and notes the deferred demands.
class TDemandesServiceEssai : public TObjetInterfacable, public IAbonneServiceAvecDemandesDifferees {
  ORV_CLASSE(TDemandesServiceEssai, TObjetInterfacable, IAbonneServiceAvecDemandesDifferees)
public:
  TDemandesServiceEssai() : TObjetInterfacable(true) {}
  int NbVerifications = 0;
  // Kept in order of arrival, so that a demand executed twice would show as a second entry.
  std::vector<TypeOptionExecutionDemandeDiffereeService> Demandes;
  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override {
    Demandes.push_back(AOption);
  }
  void VerifierInactivite() override { ++NbVerifications; }
};

// A point that cannot be activated: the sequencer ends before any activation.
class TPointRefuseServiceEssai : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
  ORV_CLASSE(TPointRefuseServiceEssai, TObjetInterfacable, IPointDAttacheCanauxCommunication)
public:
  TPointRefuseServiceEssai() : TObjetInterfacable(true) {}
  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool AValeur) override { FVerrouille = AValeur; }
  bool AvecVerificationInactivite() override { return false; }
  // The 2 returned here is the error code that later appears as 0x00000002 in the exception raised
  // by SetActif.
  int Activer(TSequenceurOperationsOverlapped&) override {
    ++Activations;
    return 2;
  }
  int Desactiver() override { return 0; }
  int OuvrirCanal(TSequenceurOperationsOverlapped&, TParamOperationOverlapped*, void*, THandleCanal&) override {
    return 0;
  }
  bool DecrireCanal(THandleCanal, String&) override { return false; }
  int FermerCanal(THandleCanal) override { return 0; }
  bool EstEnModeMessage() override { return false; }
  // Any error code is declared fatal, including the 2 returned by Activer.
  bool EstErreurFatale(int) override { return true; }

  // Atomic because the service's thread increments it while the test's thread reads it.
  std::atomic<int> Activations{0};

private:
  bool FVerrouille = false;
};

// A listening TCP socket on a free loopback port.
struct TEcouteServiceEssai {
  int Socket = -1;
  sockaddr_storage Adresse{};
  // Port 0 lets the system choose a free port. NomLocalSocket must come after the binding: it
  // writes the real port back into Adresse, which the connectors then use. The queue of 8 lets
  // clients connect even when a test does not accept them.
  TEcouteServiceEssai() {
    EXPECT_TRUE(TexteVersAdresseSocket(kFamilleIPv4, u"127.0.0.1:0", Adresse));
    EXPECT_EQ(CreerSocketTcp(kFamilleIPv4, Socket), 0);
    EXPECT_EQ(LierSocket(Socket, Adresse), 0);
    EXPECT_EQ(EcouterSocket(Socket, 8), 0);
    EXPECT_EQ(NomLocalSocket(Socket, Adresse), 0);
  }
  ~TEcouteServiceEssai() { FermerSocket(Socket); }
};

// The test's clock while it drives time: starts at the system's and moves when told.
std::atomic<uint64_t> gHorlogeServiceEssai{0};
// A plain function, because DefinirSourceTickCount is given its address; the time it reads
// therefore has to be global, and atomic since another thread advances it.
uint64_t LireHorlogeServiceEssai() { return gHorlogeServiceEssai.load(); }

class ServiceCommunication : public testing::Test {
protected:
  // Done in the destructor so that a test which ends early does not leave the driven clock in
  // place for the next one.
  ~ServiceCommunication() override { DefinirSourceTickCount(nullptr); }

  Ref<IAttente> Attente() { return Ref<IAttente>(FAttente); }

  // Runs the loop until AFin answers true, for 10 s at most; whether it did. A state that lasts
  // only a moment (a thread between two attempts) counts once seen: it is not asked again.
  bool Tourner(const std::function<bool()>& AFin) {
    const uint64_t limite = HorlogeMonotoneMs() + 10000;
    // The empty timer gives the loop something to handle about every 10 ms, so the condition and
    // the time limit are tested again even when no notification comes.
    const auto minuterie = FBoucle.AjouterMinuterie(10, [] {}, true);
    bool atteint = false;
    FBoucle.ExecuterJusqua([&] {
      atteint = atteint || AFin();
      // The loop also stops at the deadline; the returned flag tells the two endings apart.
      return atteint || HorlogeMonotoneMs() > limite;
    });
    FBoucle.SupprimerMinuterie(minuterie);
    return atteint;
  }

  // Builds the connector without activating it. The data mode must suit the client's socket type:
  // kPipeTypeMessage goes with a packet socket in the ordering test.
  Ref<TConnecteurServeurTubesNommes> Serveur(uint32_t AModeDonnees) {
    return Creer<TConnecteurServeurTubesNommes>(Attente(), kTubeServiceEssai, nullptr, kVersionProtocoleConnecteurs,
                                                kModeOuvertureServeurAnnonces, AModeDonnees, FDossier);
  }

  // A client of the test's pipe; its socket.
  int ConnecterClient(int AType) {
    // The server must be active already, since a local connection needs a listening socket. The
    // caller owns the returned socket and closes it.
    std::string chemin;
    EXPECT_EQ(CheminSocketTube(kTubeServiceEssai, FDossier, chemin), 0);
    int s = -1;
    EXPECT_EQ(CreerSocketLocal(AType, s), 0);
    EXPECT_EQ(ConnecterSocketLocal(s, chemin), 0);
    return s;
  }

  test::DossierTemporaire FTemporaire;
  // The declaration order matters here: this path is read from FTemporaire, and FAttente below is
  // built on FBoucle. Destruction runs the other way, so the fixture drops its waiting object
  // before the loop, and the folder goes last.
  const std::string FDossier = FTemporaire.Chemin().string();
  TBoucleMessages FBoucle;
  Ref<TAttenteApplicationVcl> FAttente = Creer<TAttenteApplicationVcl>(true, FBoucle);
};

TEST_F(ServiceCommunication, LesIdsDEchangeRepartentDeUnApresLePlusGrand) {
  Ref<TServiceIdEchangeEssai> service(Creer<TServiceIdEchangeEssai>(
      Ref<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheClientTubeNomme>(kTubeServiceEssai, 0xC0000000u, 0u, FDossier)),
      Attente(), true));
  EXPECT_EQ(service->NouvelIdEchange(), 1);
  // The last id becomes 2147483646: the next call gives 2147483647 and the one after wraps to 1,
  // skipping zero and the negative values.
  service->FixerDernierIdEchange(std::numeric_limits<int32_t>::max() - 1);
  EXPECT_EQ(service->NouvelIdEchange(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(service->NouvelIdEchange(), 1);
  // Without a thread a send is dropped: the caller's bytes are emptied.
  TBytes octets{1, 2};
  service->DemanderEnvoiDonnees(1, octets, 0);
  EXPECT_TRUE(octets.empty());
}

// No server has created the pipe in the fresh folder, so the opening fails with system error 2.
// The subscriber must still see a complete sequence: activation, error, deactivation.
TEST_F(ServiceCommunication, UnTubeAbsentEstSignaleParLErreurDeConnexionEtLaisseInactif) {
  Ref<TConnecteurClientTubeNomme> connecteur(Creer<TConnecteurClientTubeNomme>(
      Attente(), kTubeServiceEssai, nullptr, kVersionProtocoleConnecteurs, kAccesClientServeurDonnees,
      kModeClientServeurDonnees, FDossier));
  Ref<test::TAbonneEssai> abonne(Creer<test::TAbonneEssai>());
  connecteur->GetAbonne()->Ajouter(Ref<IInterface>(abonne), false);
  // The point becomes active before its opening fails: the failure follows as notifications.
  connecteur->Activer(true);
  ASSERT_TRUE(Tourner([&] { return !connecteur->Service()->GetActif(); }));
  const std::vector<std::string> lignes = abonne->Lignes();
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0], "Activation");
  // Compared as a prefix because the wording that the system adds can vary.
  const std::string prefixe = "Erreur -1 0 Erreur de connexion (0x00000002) : ";
  EXPECT_TRUE(lignes[1].starts_with(prefixe)) << lignes[1];
  EXPECT_GT(lignes[1].size(), prefixe.size());  // the system's text follows
  EXPECT_EQ(lignes[2], "Desactivation");
  EXPECT_FALSE(connecteur->EstActif());
}

// A reconnection asked while the failed attempt's thread has ended and waits for its cleanup is
// tried as soon as that cleanup is done, not at the next reconnection.
TEST_F(ServiceCommunication, UnDemarrageDemandePendantLaFinDuThreadPrecedentSuitCetteFin) {
  const Ref<TPointRefuseServiceEssai> point = Creer<TPointRefuseServiceEssai>();
  const Ref<IServiceCommunication> service =
      CreerServiceCommPointDAttache(Ref<IPointDAttacheCanauxCommunication>(point), Attente(), true);
  // No connector is used here, so the test registers the service for idle calls itself and must
  // remove it at the end.
  TServicesApplication::Ajouter(service, dsiIdle, psiIndifferent, false);
  // ThreadTermine is reached through the concrete class; the cast to a reference throws if the
  // factory returns another type.
  auto& pointDAttache = dynamic_cast<TServiceCommPointDAttache&>(*service);
  // The wait that follows polls for up to 2000 turns of 5 ms, or 10 s. It does not use Tourner,
  // because running the loop would handle the thread's end and remove the very situation under
  // test.
  service->Demarrer();
  // The loop does not run: the failed attempt's thread ends and its end waits.
  for (int i = 0; i < 2000 && !pointDAttache.ThreadTermine(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(pointDAttache.ThreadTermine());
  service->Demarrer();
  // Two activations show that the second request reached the point, and ThreadTermine being false
  // shows that no ended thread is waiting for cleanup. The second attempt is refused too, so this
  // state may be brief.
  EXPECT_TRUE(Tourner([&] { return point->Activations == 2 && !pointDAttache.ThreadTermine(); }));
  TServicesApplication::Enlever(service);
}

// Unlike Demarrer in the previous test, SetActif(true) reports the outcome to its caller. The
// point refuses, so no activation can be notified, and the errors received meanwhile are raised as
// an exception.
TEST_F(ServiceCommunication, UneActivationSansNotificationDActivationLeveLesErreursRecues) {
  Ref<IServiceCommunication> service = CreerServiceCommPointDAttache(
      Ref<IPointDAttacheCanauxCommunication>(Creer<TPointRefuseServiceEssai>()), Attente(), true);
  TServicesApplication::Ajouter(service, dsiIdle, psiIndifferent, false);
  const String prefixe = u"Communication impossible (0x00000002) : ";
  test::AttendreException([&] { service->SetActif(true); },
                          [&](const Exception& AE) {
                            EXPECT_TRUE(AE.Message().starts_with(prefixe)) << UTF8Encode(AE.Message());
                            EXPECT_EQ(AE.Message().find(u"\r\n"), String::npos);  // one error told
                          });
  EXPECT_FALSE(service->GetActif());
  TServicesApplication::Enlever(service);
}

TEST_F(ServiceCommunication, LesDonneesRecuesAtteignentChaqueAbonneDansLOrdreSurLeThreadDeLaBoucle) {
  auto connecteur = Serveur(kPipeTypeMessage);
  std::vector<std::string> journal;
  Ref<TAbonneJournalServiceEssai> a(Creer<TAbonneJournalServiceEssai>("a", journal));
  Ref<TAbonneJournalServiceEssai> b(Creer<TAbonneJournalServiceEssai>("b", journal));
  // The order of subscription sets the order of notification: a is told of each event before b.
  connecteur->GetAbonne()->Ajouter(Ref<IInterface>(a), false);
  connecteur->GetAbonne()->Ajouter(Ref<IInterface>(b), false);
  connecteur->Activer(true);
  ASSERT_TRUE(connecteur->EstActif());
  EXPECT_FALSE(FAttente->ReveilSurInactiviteLongueActif());  // a local channel is not checked

  // Active already: the second activation returns without running the loop.
  bool tache = false;
  // The posted task is a witness: it stays unexecuted as long as the loop does not run. It
  // captures a local variable and runs later, inside Tourner, while that variable is still alive.
  FBoucle.Poster([&] { tache = true; });
  connecteur->Activer(true);
  EXPECT_FALSE(tache);

  // A packet socket keeps message boundaries, so the two sends must arrive as "x" and "yz", not
  // joined as "xyz".
  const int client = ConnecterClient(kTypeSocketPaquets);
  size_t n = 0;
  EXPECT_EQ(EnvoyerSocket(client, "x", 1, n), 0);
  EXPECT_EQ(EnvoyerSocket(client, "yz", 2, n), 0);
  // Four events (activation, opening, two receptions) for two subscribers make 8 lines.
  ASSERT_TRUE(Tourner([&] { return journal.size() >= 8; }));
  EXPECT_EQ(journal, (std::vector<std::string>{"a Activation", "b Activation", "a Ouverture", "b Ouverture",
                                               "a Reception x", "b Reception x", "a Reception yz",
                                               "b Reception yz"}));
  EXPECT_FALSE(a->HorsThread || b->HorsThread);

  connecteur->Activer(false);
  EXPECT_FALSE(connecteur->EstActif());
  EXPECT_EQ(journal.back(), "b Desactivation");
  FermerSocket(client);
}

TEST_F(ServiceCommunication, SeulUnServiceTcpVerifieLInactiviteEtGardeLaBoucleEnEveil) {
  TEcouteServiceEssai ecoute;
  struct Cas {
    const char* Nom;
    std::function<Ref<TConnecteurServiceCommunication>()> Creer;
    // Drives both expectations: whether the long-inactivity wake-up is on, and whether three idle
    // turns give 3 checks or none.
    bool Verifie;
  };
  const std::vector<Cas> cas{
      {"tcp",
       [&] {
         return Ref<TConnecteurServiceCommunication>(Creer<TConnecteurClientSocket>(
             Attente(), ecoute.Adresse, nullptr, kVersionProtocoleConnecteurs));
       },
       true},
      {"tube", [&] { return Ref<TConnecteurServiceCommunication>(Serveur(0)); }, false},
  };
  for (const Cas& c : cas) {
    Ref<TConnecteurServiceCommunication> connecteur = c.Creer();
    Ref<TDemandesServiceEssai> demandes(Creer<TDemandesServiceEssai>());
    connecteur->GetAbonneDemandesDifferees()->Ajouter(Ref<IInterface>(demandes), false);
    connecteur->Activer(true);
    ASSERT_TRUE(connecteur->EstActif()) << c.Nom;
    EXPECT_EQ(FAttente->ReveilSurInactiviteLongueActif(), c.Verifie) << c.Nom;
    // Activation may already have run idle turns, so the checks are counted from here.
    const int avant = demandes->NbVerifications;
    connecteur->DemanderExecutionDifferee(oedExecuterApresTraitements);
    // Idle turns are invoked directly, which makes their number exact without depending on the
    // loop's timing.
    for (int i = 0; i < 3; ++i) TServicesApplication::Invoquer(dsiIdle);
    EXPECT_EQ(demandes->NbVerifications - avant, c.Verifie ? 3 : 0) << c.Nom;
    // The deferred demand is executed once, although three idle turns follow it, and this holds
    // for the pipe as well as for TCP.
    EXPECT_EQ(demandes->Demandes, std::vector<TypeOptionExecutionDemandeDiffereeService>{oedExecuterApresTraitements});
    connecteur->Activer(false);
    // Deactivation must withdraw the wake-up; the next case reads the same waiting object.
    EXPECT_FALSE(FAttente->ReveilSurInactiviteLongueActif()) << c.Nom;
  }
}

TEST_F(ServiceCommunication, LArretAttendTroisSecondesUneEcritureEnCoursPuisForceLaFermeture) {
  TEcouteServiceEssai ecoute;
  Ref<TConnecteurClientSocket> connecteur(
      Creer<TConnecteurClientSocket>(Attente(), ecoute.Adresse, nullptr, kVersionProtocoleConnecteurs));
  Ref<test::TAbonneEssai> abonne(Creer<test::TAbonneEssai>());
  connecteur->GetAbonne()->Ajouter(Ref<IInterface>(abonne), false);
  connecteur->Activer(true);
  THandleCanal canal = kAucunCanal;
  // The channel handle is known only from the subscriber's line: substr(10) skips the ten
  // characters of "Ouverture " and the rest is the number.
  ASSERT_TRUE(Tourner([&] {
    for (const std::string& l : abonne->Lignes())
      if (l.starts_with("Ouverture ")) canal = std::stoll(l.substr(10));
    return canal != kAucunCanal;
  }));
  int pair = -1;
  ASSERT_EQ(AccepterSocket(ecoute.Socket, pair), 0);

  // The peer never reads: this write stays under way.
  TBytes gros(16u << 20, 0x55);
  connecteur->DemanderEnvoiDonnees(canal, gros, 9);
  EXPECT_EQ(gros.size(), 16u << 20);  // the caller keeps its bytes

  // Seeded from the current tick count before the source is replaced, so that the service does not
  // see time jump backwards.
  gHorlogeServiceEssai = LireTickCount();
  DefinirSourceTickCount(&LireHorlogeServiceEssai);
  std::atomic<bool> fini{false};
  // Each turn adds 50 ms of driven time for at least 2 ms of real time, so the 3000 ms delay needs
  // 60 turns. Reveiller wakes the waiting side so that it looks at the clock again.
  std::thread temps([&] {
    while (!fini) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      gHorlogeServiceEssai += 50;
      FAttente->Reveiller();
    }
  });
  uint64_t fermeture = 0;
  // Notes the driven time at which the channel closes, to compare it with the moment the stop was
  // asked.
  abonne->Reaction = [&](const std::string& AL) {
    if (AL.starts_with("Fermeture ")) fermeture = LireTickCount();
  };
  const uint64_t debut = LireTickCount();
  connecteur->Activer(false);  // raises nothing
  // Must precede join, as the clock thread loops until it sees this flag.
  fini = true;
  temps.join();
  EXPECT_FALSE(connecteur->EstActif());
  // Only the lower bound is checked: the closing must not be forced before 3000 ms of driven time
  // have passed.
  EXPECT_GE(fermeture, debut + 3000);
  EXPECT_EQ(abonne->Lignes().back(), "Desactivation");
  FermerSocket(pair);
}

TEST_F(ServiceCommunication, UnConnecteurRemplaceSonServiceApresLAvoirDesactiveEtUneAdresseNulleLeDetache) {
  TEcouteServiceEssai ecoute, autre;
  Ref<TConnecteurClientSocket> connecteur(
      Creer<TConnecteurClientSocket>(Attente(), ecoute.Adresse, nullptr, kVersionProtocoleConnecteurs));
  Ref<test::TAbonneEssai> abonne(Creer<test::TAbonneEssai>());
  connecteur->GetAbonne()->Ajouter(Ref<IInterface>(abonne), false);
  connecteur->Activer(true);
  // This reference keeps the replaced service alive so that its state can still be examined.
  const Ref<IServiceCommunication> ancien = connecteur->Service();

  // The replacement stops the old service, detaches its subscriber and attaches a new service,
  // leaving its activation to the caller.
  connecteur->SetAdresse(autre.Adresse);
  EXPECT_FALSE(ancien->GetActif());
  EXPECT_EQ(ancien->GetAbonne(), nullptr);
  EXPECT_EQ(abonne->Lignes().back(), "Desactivation");
  ASSERT_TRUE(connecteur->Service());
  EXPECT_NE(connecteur->Service(), ancien);
  EXPECT_FALSE(connecteur->EstActif());  // attached, not activated

  // A zeroed address means no service at all; activation and sending then do nothing instead of
  // failing.
  connecteur->SetAdresse(sockaddr_storage{});
  EXPECT_EQ(connecteur->Service(), nullptr);
  connecteur->Activer(true);
  EXPECT_FALSE(connecteur->EstActif());
  TBytes octets{1, 2};
  connecteur->DemanderEnvoiDonnees(1, octets, 3);  // ignored
  // The bytes stay with the caller here, whereas a service without a thread empties them, as the
  // first test shows.
  EXPECT_EQ(octets, (TBytes{1, 2}));
  // No notification left over from the calls above may arrive when the loop is entered again.
  const size_t lignes = abonne->Lignes().size();
  Tourner([] { return true; });
  EXPECT_EQ(abonne->Lignes().size(), lignes);
}

}  // namespace
}  // namespace orv
