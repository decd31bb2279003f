/*
 * Tests the path of notifications and requests around the communication thread. The first test
 * drains a subscriber proxy's queue by hand, without a thread; the others run a real thread over a
 * named-pipe server point in a temporary folder, with a recording subscriber. Requests go in
 * through the thread's sequencer proxy and come back as subscriber lines such as "Ouverture" or
 * "Envoi", which the tests wait for before the next step. A thread has to be started and its point
 * active before a client can connect.
 */
#include "comm/channels/ThreadCommunication.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "comm/channels/PointDAttacheTubes.h"
#include "comm/tests/AbonneEssai.h"
#include "platform/win/SocketsCanaux.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

using test::TAbonneEssai;

constexpr StringView kTubeThreadCommunication = u"\\\\.\\pipe\\Kerbel\\Essai\\Thread\\X\\1.0.0";

// The notification queue of a consumer, without a thread of its own.
class TPileEssai : public TObjetInterfacable, public IAvecPileActionsAbonneCommunication {
  ORV_CLASSE(TPileEssai, TObjetInterfacable, IAvecPileActionsAbonneCommunication)
public:
  TPileEssai() : TObjetInterfacable(true) {}
  // The action only waits here: it runs when the test pops it and calls Executer.
  void EmpilerAction(std::unique_ptr<TObjetEmpilable> AAction) override { Pile.Empiler(std::move(AAction)); }
  TPileObjetsEmpilables Pile;
};

TEST(ActionsCommunication, LesNotificationsPassentParLaFileAvecDesCopiesPrivees) {
  Ref<TPileEssai> pile(Creer<TPileEssai>());
  Ref<TProxyAbonneCommunication> proxy(Creer<TProxyAbonneCommunication>(Ref<IAvecPileActionsAbonneCommunication>(pile)));
  IAbonneCommunication& abonne = *proxy;
  String texte = u"a";
  TBytes octets{1, 2, 3};
  abonne.TraiterActivation();
  abonne.TraiterOuvertureCanal(4, texte);
  abonne.TraiterReceptionDonnees(4, octets);
  EXPECT_TRUE(octets.empty());  // handed over: the sequencer keeps nothing for its next read
  abonne.TraiterEnvoiDonnees(4, 9);
  abonne.TraiterErreur(4, texte, gecFatale);
  abonne.TraiterTrace(texte);
  abonne.TraiterFermetureCanal(4);
  abonne.TraiterDesactivation();
  // Changed while the actions are still queued: one that kept a reference to the text would report
  // "ab" instead of "a".
  texte += u"b";
  Ref<TAbonneEssai> reel(Creer<TAbonneEssai>());
  std::unique_ptr<TObjetEmpilable> action;
  while (pile->Pile.TryDepiler(action)) static_cast<TActionAbonneCommunication&>(*action).Executer(*reel);
  EXPECT_EQ(reel->Lignes(), (std::vector<std::string>{"Activation", "Ouverture 4", "Reception 4 3", "Envoi 4 9",
                                                      "Erreur 4 1 a", "Trace a", "Fermeture 4", "Desactivation"}));
  // The bytes arrive whole although the local buffer was emptied when they were queued.
  EXPECT_EQ(reel->Messages, (std::vector<TBytes>{{1, 2, 3}}));
}

// A server point in a private folder, a thread over it and a client socket of the test.
class ThreadCommunication : public testing::Test {
protected:
  ThreadCommunication() {
    FAbonne = Ref<TAbonneEssai>(Creer<TAbonneEssai>());
    FPoint = Ref<TPointDAttacheServeurTubesNommes>(Creer<TPointDAttacheServeurTubesNommes>(
        kTubeThreadCommunication, 0x40080003u, 0u, kPipeUnlimitedInstances, 65536u, 65536u, 50u, std::nullopt, FDossier));
  }
  ~ThreadCommunication() override {
    if (FClient >= 0) FermerSocket(FClient);
  }

  // Each call builds a new thread on the same FPoint, so a second call while the first thread
  // exists is refused.
  std::unique_ptr<TThreadCommunication> Thread() {
    return std::make_unique<TThreadCommunication>(Ref<IReveilThread>(), FPoint, FAbonne, true);
  }

  // Connects the client once the point listens; the channel the server gave it.
  THandleCanal Connecter() {
    // The client may connect only once the point listens, which the activation line tells.
    EXPECT_TRUE(FAbonne->Attendre("Activation"));
    std::string chemin;
    CheminSocketTube(kTubeThreadCommunication, FDossier, chemin);
    EXPECT_EQ(CreerSocketLocal(kTypeSocketFlux, FClient), 0);
    EXPECT_EQ(ConnecterSocketLocal(FClient, chemin), 0);
    EXPECT_TRUE(FAbonne->Attendre("Ouverture "));
    // The ten characters of "Ouverture " are skipped, so "Ouverture 12" gives channel 12. The
    // first opening found is taken, which suits a fixture with a single client.
    for (const std::string& l : FAbonne->Lignes())
      if (l.starts_with("Ouverture ")) return std::stoll(l.substr(10));
    return kAucunCanal;
  }

  test::DossierTemporaire FTemporaire;
  // Initialised from FTemporaire, so it must stay declared after it.
  const std::string FDossier = FTemporaire.Chemin().string();
  Ref<TAbonneEssai> FAbonne;
  Ref<TPointDAttacheServeurTubesNommes> FPoint;
  int FClient = -1;
};

TEST_F(ThreadCommunication, TroisRequetesEnRafaleReveillentUneFoisEtPassentDansLOrdre) {
  // The thread is held in its subscriber's call while the requests are posted.
  std::mutex verrou;
  std::condition_variable signal;
  bool libre = false;
  // The lambda refers to the three locals above; they are declared before the thread so that they
  // are destroyed after it.
  FAbonne->Reaction = [&](const std::string& AL) {
    if (!AL.starts_with("Ouverture ")) return;
    std::unique_lock attente(verrou);
    signal.wait(attente, [&] { return libre; });
  };
  auto thread = Thread();
  thread->Start();
  const THandleCanal c = Connecter();
  // The opening has been notified, and the thread cannot get past Reaction until libre is true, so
  // it cannot empty the queue between two posts.
  const uint64_t reveils = thread->NombreReveils();
  for (int32_t id = 1; id <= 3; ++id) thread->ProxySequenceur().DemanderEnvoiDonnees(c, {static_cast<uint8_t>(id)}, id);
  // The first request wakes the thread; the next two find that wake-up still pending and add none.
  EXPECT_EQ(thread->NombreReveils(), reveils + 1);
  {
    std::lock_guard garde(verrou);
    libre = true;
  }
  signal.notify_all();
  // The stop is requested after the third send is confirmed, so it cannot cut the burst short.
  ASSERT_TRUE(FAbonne->Attendre("Envoi " + std::to_string(c) + " 3"));
  thread->ProxySequenceur().DemanderArret(true);
  thread->WaitFor();
  EXPECT_FALSE(thread->FatalException());
  const std::string n = std::to_string(c);
  EXPECT_EQ(FAbonne->LignesDuCanal(c), (std::vector<std::string>{"Ouverture " + n, "Envoi " + n + " 1",
                                                                 "Envoi " + n + " 2", "Envoi " + n + " 3",
                                                                 "Fermeture " + n}));
  EXPECT_EQ(FAbonne->Lignes().back(), "Desactivation");
}

TEST_F(ThreadCommunication, UnEnvoiPosteApresLaFinEstAnnuleAupresDeLAbonne) {
  auto thread = Thread();
  thread->Start();
  ASSERT_TRUE(FAbonne->Attendre("Activation"));
  thread->ProxySequenceur().DemanderArret(true);
  thread->WaitFor();
  // Marks where the lines of the normal run end, so that the comparison covers just what comes
  // after the stop.
  const size_t avant = FAbonne->Lignes().size();
  thread->ProxySequenceur().DemanderEnvoiDonnees(5, {1}, 12);
  thread->ProxySequenceur().DemanderEnvoiDonnees(5, {1}, 0);
  thread->ProxySequenceur().DemanderFermetureCanal(5, u"raison", gecFatale);
  // Destroyed before the lines are read, so that anything reported during destruction is compared
  // too. The three late requests must leave one error line in all.
  thread.reset();
  const auto lignes = FAbonne->Lignes();
  EXPECT_EQ(std::vector<std::string>(lignes.begin() + static_cast<ptrdiff_t>(avant), lignes.end()),
            std::vector<std::string>{"Erreur 5 0 La communication a dû être interrompue."});
}

TEST_F(ThreadCommunication, UnThreadDetruitEnMarcheSArreteEtUnSecondSurLeMemePointEstRefuse) {
  auto thread = Thread();
  // The first thread is not started yet, so the point is already taken when a thread is
  // constructed.
  test::AttendreException([&] { Thread(); },
                          u"Impossible d'accéder aux mêmes canaux de communication depuis plusieurs threads.");
  thread->Start();
  ASSERT_TRUE(FAbonne->Attendre("Activation"));
  // Destruction has to stop the running thread and wait for its end: right afterwards the last
  // line is the deactivation and the point is unlocked.
  thread.reset();
  EXPECT_EQ(FAbonne->Lignes().back(), "Desactivation");
  EXPECT_FALSE(FPoint->GetVerrouille());
}

}  // namespace
}  // namespace orv
