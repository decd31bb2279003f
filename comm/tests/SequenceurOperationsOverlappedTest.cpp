/*
 * Runs the sequencer's loop on real socket pairs and checks which completions its operations
 * receive. A test hands an operation to the sequencer, gives it a call, starts it, stores the
 * start code, then runs Boucler, which comes back once the table of operations is empty.
 * Completions land in vectors owned by the test, since a finished operation is released by the
 * loop. The later tests cover the commands operation, which does not keep the loop alive, and
 * wake-ups deferred until the loop waits or ends.
 */
#include "comm/channels/SequenceurOperationsOverlapped.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/win/SocketsCanaux.h"

namespace orv {
namespace {

// One entry per call of TraiterFinOperation, so the size of a vector of these tells how many times
// an operation completed.
struct TFinSequenceurOperationsOverlapped {
  int Code;
  uint32_t NbOctets;
};

// An operation that records its completions.
class TOperationEssai : public TParamOperationOverlapped {
public:
  // AFins is held by reference and must outlive the operation; the test reads it after the
  // operation itself is gone.
  explicit TOperationEssai(std::vector<TFinSequenceurOperationsOverlapped>& AFins, std::function<void()> ASuite = {})
      : FFins(AFins), FSuite(std::move(ASuite)) {}
  // The entry goes in before FSuite runs, so a continuation that looks at the vector's size counts
  // the current completion too, and one that throws leaves it recorded.
  void TraiterFinOperation(int ACode, uint32_t ANbOctets) override {
    FFins.push_back({ACode, ANbOctets});
    if (FSuite) FSuite();
  }

private:
  std::vector<TFinSequenceurOperationsOverlapped>& FFins;
  std::function<void()> FSuite;
};

// An end equal to -1 is not open, and the destructor leaves it alone.
struct TPaire {
  int A = -1, B = -1;
  // EXPECT and not ASSERT: a fatal gtest assertion returns from the function, which does not
  // compile in a constructor.
  TPaire() { EXPECT_EQ(CreerPaireSockets(kTypeSocketFlux, A, B), 0); }
  ~TPaire() {
    if (A >= 0) FermerSocket(A);
    if (B >= 0) FermerSocket(B);
  }
};

// Goes through the whole start sequence for a read of up to 64 bytes. ATampon must hold that many
// and stay alive until the loop is done, as the read may take place inside Boucler. The pointer
// returned does not own the operation.
TParamOperationOverlapped* DemarrerLecture(TSequenceurOperationsOverlapped& ASeq, int ASocket, char* ATampon,
                                           std::vector<TFinSequenceurOperationsOverlapped>& AFins) {
  auto* op = ASeq.AjouterParamOperation(std::make_unique<TOperationEssai>(AFins));
  // Returns true when the call is over, failed or not, and false on EAGAIN, which leaves the
  // operation waiting for the socket to be readable. With "hello" already there it gives code 0, 5
  // bytes and true. The captures are by value because the call can run again after this function
  // has returned.
  op->PreparerAppel(ASocket, kPretLecture, [ASocket, ATampon](int& ACode, uint32_t& AOctets) {
    size_t lus = 0;
    ACode = RecevoirSocket(ASocket, ATampon, 64, lus);
    AOctets = static_cast<uint32_t>(lus);
    return ACode != EAGAIN;
  });
  op->SetCodeDebut(ASeq.Demarrer(op));
  return op;
}

// With nothing to wait for, Boucler must return; a wait here would hang the test.
TEST(SequenceurOperationsOverlapped, TableVideRendLaMainAussitot) {
  TSequenceurOperationsOverlapped seq;
  seq.Boucler();
  EXPECT_EQ(seq.NombreOperations(), 0u);
}

// A start that fails is visible at once in CodeDebut, yet the handler still gets its completion
// from Boucler, with the same code and 0 bytes.
TEST(SequenceurOperationsOverlapped, EcritureSurSocketFermeeEchoueAuDebutEtSeTermineAuTourSuivant) {
  TSequenceurOperationsOverlapped seq;
  TPaire paire;
  FermerSocket(paire.B);
  // Keeps the destructor from closing the descriptor a second time, when its number could already
  // belong to another socket.
  paire.B = -1;
  std::vector<TFinSequenceurOperationsOverlapped> fins;
  auto* op = seq.AjouterParamOperation(std::make_unique<TOperationEssai>(fins));
  int s = paire.A;
  op->PreparerAppel(s, kPretEcriture, [s](int& ACode, uint32_t& AOctets) {
    size_t ecrits = 0;
    ACode = EnvoyerSocket(s, "abc", 3, ecrits);
    AOctets = static_cast<uint32_t>(ecrits);
    return ACode != EAGAIN;
  });
  op->SetCodeDebut(seq.Demarrer(op));
  EXPECT_EQ(op->CodeDebut(), EPIPE);
  seq.Boucler();
  ASSERT_EQ(fins.size(), 1u);
  EXPECT_EQ(fins[0].Code, EPIPE);
  EXPECT_EQ(fins[0].NbOctets, 0u);
}

// The bytes are in the socket before the read starts, so the start itself succeeds. A single entry
// shows that the immediate result and its packet are not both reported.
TEST(SequenceurOperationsOverlapped, LectureFaiteAussitotSeTermineUneSeuleFois) {
  TSequenceurOperationsOverlapped seq;
  TPaire paire;
  size_t ecrits = 0;
  ASSERT_EQ(EnvoyerSocket(paire.B, "hello", 5, ecrits), 0);
  std::vector<TFinSequenceurOperationsOverlapped> fins;
  char tampon[64];
  auto* op = DemarrerLecture(seq, paire.A, tampon, fins);
  EXPECT_EQ(op->CodeDebut(), 0);
  seq.Boucler();
  ASSERT_EQ(fins.size(), 1u);
  EXPECT_EQ(fins[0].Code, 0);
  EXPECT_EQ(fins[0].NbOctets, 5u);
}

TEST(SequenceurOperationsOverlapped, OperationSansAppelSeTermineAvecZero) {
  TSequenceurOperationsOverlapped seq;
  std::vector<TFinSequenceurOperationsOverlapped> fins;
  auto* op = seq.AjouterParamOperation(std::make_unique<TOperationEssai>(fins));
  op->SetCodeDebut(0);  // an opening that needed no I/O: no packet comes
  seq.Boucler();
  ASSERT_EQ(fins.size(), 1u);
  EXPECT_EQ(fins[0].Code, 0);
}

// The read on A finds nothing and stays pending; the write on B, done by its own start, then makes
// A readable. Boucler returns after both have completed.
TEST(SequenceurOperationsOverlapped, LectureEnAttenteSeTermineQuandLesDonneesArrivent) {
  TSequenceurOperationsOverlapped seq;
  TPaire paire;
  std::vector<TFinSequenceurOperationsOverlapped> fins, finsEcriture;
  char tampon[64];
  auto* lecture = DemarrerLecture(seq, paire.A, tampon, fins);
  EXPECT_EQ(lecture->CodeDebut(), kErreurIoEnCours);
  // A second operation on the same descriptor, for writing, done at once.
  auto* ecriture = seq.AjouterParamOperation(std::make_unique<TOperationEssai>(finsEcriture));
  int b = paire.B;
  ecriture->PreparerAppel(b, kPretEcriture, [b](int& ACode, uint32_t& AOctets) {
    size_t n = 0;
    ACode = EnvoyerSocket(b, "xyz", 3, n);
    AOctets = static_cast<uint32_t>(n);
    return ACode != EAGAIN;
  });
  ecriture->SetCodeDebut(seq.Demarrer(ecriture));
  seq.Boucler();
  ASSERT_EQ(fins.size(), 1u);
  EXPECT_EQ(fins[0].NbOctets, 3u);
  // The buffer was filled by the read's call made again during the loop, the first having met
  // EAGAIN.
  EXPECT_EQ(std::string(tampon, 3), "xyz");
  ASSERT_EQ(finsEcriture.size(), 1u);
}

// Covers two ways to cancel: AnnulerParamOperation on a read still pending, and the flag alone on
// one already done. Neither handler runs, but both operations leave the table, without which
// Boucler would not return.
TEST(SequenceurOperationsOverlapped, OperationAnnuleeNAtteintJamaisSonTraitement) {
  TSequenceurOperationsOverlapped seq;
  TPaire paire;
  std::vector<TFinSequenceurOperationsOverlapped> fins, finsFaite;
  char tampon[64], tampon2[64];
  auto* attente = DemarrerLecture(seq, paire.A, tampon, fins);
  seq.AnnulerParamOperation(attente);
  // Cancelled after it was done at once: its packet is queued and consumed silently.
  size_t n = 0;
  // Sent from A, so it arrives at B and cannot satisfy the cancelled read on A.
  EnvoyerSocket(paire.A, "ab", 2, n);
  auto* faite = DemarrerLecture(seq, paire.B, tampon2, finsFaite);
  EXPECT_EQ(faite->CodeDebut(), 0);
  faite->SetOperationAnnulee(true);
  seq.Boucler();
  EXPECT_TRUE(fins.empty());
  EXPECT_TRUE(finsFaite.empty());
  EXPECT_EQ(seq.NombreOperations(), 0u);
}

// When 20 ms pass without a packet, the commands operation receives kAttenteExpiree. The pending
// read is what keeps the loop running.
TEST(SequenceurOperationsOverlapped, AttenteMaxDonne258AuParametreDesCommandes) {
  TSequenceurOperationsOverlapped seq;
  TPaire paire;
  std::vector<TFinSequenceurOperationsOverlapped> fins, tics;
  char tampon[64];
  auto* attente = DemarrerLecture(seq, paire.A, tampon, fins);
  seq.SetAttenteMax(20);
  // The third tick cancels the sole operation and so ends the loop, although the commands
  // operation is still set.
  seq.SetParamCommandes(std::make_unique<TOperationEssai>(tics, [&] {
    if (tics.size() == 3) seq.AnnulerParamOperation(attente);
  }));
  auto debut = std::chrono::steady_clock::now();
  seq.Boucler();
  auto duree = std::chrono::steady_clock::now() - debut;
  ASSERT_EQ(tics.size(), 3u);
  for (const auto& tic : tics) EXPECT_EQ(tic.Code, kAttenteExpiree);
  // Three waits of 20 ms make 60 ms; the bound leaves 5 ms for timer rounding.
  EXPECT_GE(duree, std::chrono::milliseconds(55));
  EXPECT_TRUE(fins.empty());
  // The commands operation outlives the loop, so it is destroyed here, while the vector it refers
  // to still exists.
  seq.DetruireParamCommandes();
}

TEST(SequenceurOperationsOverlapped, PaquetInconnuVaAuTraitementDesInconnus) {
  struct TSequenceurEssai : TSequenceurOperationsOverlapped {
    std::vector<TIdOperation> Inconnus;
    void TraiterOverlappedInconnu(TIdOperation AId, int, uint32_t) override { Inconnus.push_back(AId); }
  } seq;
  std::vector<TFinSequenceurOperationsOverlapped> fins;
  auto* op = seq.AjouterParamOperation(std::make_unique<TOperationEssai>(fins));
  // Marked as pending, the operation completes only when its packet comes; with 0 it would
  // complete without one.
  op->SetCodeDebut(kErreurIoEnCours);
  // Signalled ahead of op's packet, because op's completion empties the table and ends the loop.
  seq.SignalerPtrOverlapped(123456789);
  seq.SignalerParamOperation(op);
  seq.Boucler();
  EXPECT_EQ(seq.Inconnus, std::vector<TIdOperation>{123456789});
  EXPECT_EQ(fins.size(), 1u);
}

TEST(SequenceurOperationsOverlapped, UneExceptionDuTraitementSortDeBouclerApresLaLiberation) {
  struct TOperationQuiLeve : TParamOperationOverlapped {
    bool& FLiberee;
    explicit TOperationQuiLeve(bool& ALiberee) : FLiberee(ALiberee) {}
    // Lets the test see the release without touching the freed object.
    ~TOperationQuiLeve() override { FLiberee = true; }
    void TraiterFinOperation(int, uint32_t) override { throw std::runtime_error("traitement"); }
  };
  TSequenceurOperationsOverlapped seq;
  bool liberee = false;
  seq.AjouterParamOperation(std::make_unique<TOperationQuiLeve>(liberee))->SetCodeDebut(0);
  EXPECT_THROW(seq.Boucler(), std::runtime_error);
  EXPECT_TRUE(liberee);
  EXPECT_EQ(seq.NombreOperations(), 0u);
}

// Wakes by writing one byte on a socket; notes whether the loop's lock was free at that moment.
class TReveilParSocketEssai : public TObjetInterfacable, public IReveilThread {
  ORV_CLASSE(TReveilParSocketEssai, TObjetInterfacable, IReveilThread)
public:
  TReveilParSocketEssai(int ASocket, TVerrouSequenceur& AVerrou)
      : TObjetInterfacable(true), FSocket(ASocket), FVerrou(AVerrou) {}
  // The lock is only tried, and given back at once if obtained, so the wake-up does not block on
  // it. The byte sent makes the other end of the pair readable.
  void Reveiller() override {
    ++Reveils;
    VerrouLibre = FVerrou.EssayerPrendre();
    if (VerrouLibre) FVerrou.Rendre();
    size_t n = 0;
    EnvoyerSocket(FSocket, "r", 1, n);
  }
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}

  int Reveils = 0;
  bool VerrouLibre = false;

private:
  int FSocket;
  TVerrouSequenceur& FVerrou;
};

// A wake-up asked for by a handler of the loop is done once, when the loop is about to wait, its
// lock given up: the read below waits for the byte that wake-up writes, so the loop would block
// for good (the 5 s limit ends it) had it waited before waking.
TEST(SequenceurOperationsOverlapped, ReveilDiffereFaitUneFoisAvantLAttenteVerrouRendu) {
  TSequenceurOperationsOverlapped seq;
  TVerrouSequenceur verrou;
  seq.SetVerrou(&verrou);
  TPaire paire;
  const Ref<TReveilParSocketEssai> reveil = Creer<TReveilParSocketEssai>(paire.B, verrou);
  const Ref<IReveilThread> iReveil(reveil);
  EXPECT_FALSE(TSequenceurOperationsOverlapped::DiffererReveil(iReveil));  // not on a loop's thread
  EXPECT_EQ(reveil->Reveils, 0);
  std::vector<TFinSequenceurOperationsOverlapped> fins, finsLecture, tics;
  // Starts at -1 so that a handler that never ran is not mistaken for one that saw 0 wake-ups.
  int reveilsDansLeTraitement = -1;
  auto differerDeuxFois = [&] {
    EXPECT_TRUE(TSequenceurOperationsOverlapped::DiffererReveil(iReveil));
    EXPECT_TRUE(TSequenceurOperationsOverlapped::DiffererReveil(iReveil));
    reveilsDansLeTraitement = reveil->Reveils;
  };
  seq.AjouterParamOperation(std::make_unique<TOperationEssai>(fins, differerDeuxFois))->SetCodeDebut(0);
  char tampon[64];
  auto* lecture = DemarrerLecture(seq, paire.A, tampon, finsLecture);
  seq.SetAttenteMax(5000);
  // Reached only if the 5 s run out: it cancels the read so that the test fails instead of
  // hanging, and the empty tics at the end shows it was not needed.
  seq.SetParamCommandes(std::make_unique<TOperationEssai>(tics, [&] { seq.AnnulerParamOperation(lecture); }));
  // Boucler is entered with the lock held and returns with it held, hence the Rendre that follows.
  verrou.Prendre();
  seq.Boucler();
  verrou.Rendre();
  EXPECT_EQ(reveilsDansLeTraitement, 0);
  EXPECT_EQ(reveil->Reveils, 1);
  EXPECT_TRUE(reveil->VerrouLibre);
  ASSERT_EQ(finsLecture.size(), 1u);
  EXPECT_EQ(finsLecture[0].NbOctets, 1u);
  EXPECT_TRUE(tics.empty());
  seq.DetruireParamCommandes();
}

// A loop that ends, by an exception too, does the wake-ups it deferred.
TEST(SequenceurOperationsOverlapped, ReveilDiffereFaitQuandLaBoucleSeTermine) {
  TSequenceurOperationsOverlapped seq;
  TVerrouSequenceur verrou;
  TPaire paire;
  const Ref<TReveilParSocketEssai> reveil = Creer<TReveilParSocketEssai>(paire.B, verrou);
  const Ref<IReveilThread> iReveil(reveil);
  std::vector<TFinSequenceurOperationsOverlapped> fins;
  auto differerPuisLever = [&] {
    TSequenceurOperationsOverlapped::DiffererReveil(iReveil);
    throw std::runtime_error("traitement");
  };
  // The handler throws before the loop has any wait to reach, so the wake-up counted below can
  // only come from the loop's exit.
  seq.AjouterParamOperation(std::make_unique<TOperationEssai>(fins, differerPuisLever))->SetCodeDebut(0);
  EXPECT_THROW(seq.Boucler(), std::runtime_error);
  EXPECT_EQ(reveil->Reveils, 1);
  EXPECT_FALSE(TSequenceurOperationsOverlapped::DiffererReveil(iReveil));  // the loop is over
}

// The loop has no time limit here; the signal from the other thread is what ends it, by running
// the handler that cancels the read. Code 0 tells such a signal from an expired wait.
TEST(SequenceurOperationsThreads, UnAutreFilReveilleLaBoucleParLesCommandes) {
  TSequenceurOperationsOverlapped seq;
  TPaire paire;
  std::vector<TFinSequenceurOperationsOverlapped> fins, commandes;
  char tampon[64];
  auto* attente = DemarrerLecture(seq, paire.A, tampon, fins);
  seq.SetParamCommandes(std::make_unique<TOperationEssai>(commandes, [&] { seq.AnnulerParamOperation(attente); }));
  std::thread autre([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    seq.SignalerCommandes();
  });
  seq.Boucler();
  // The thread uses seq by reference and must be over before seq is destroyed.
  autre.join();
  ASSERT_EQ(commandes.size(), 1u);
  EXPECT_EQ(commandes[0].Code, 0);
  EXPECT_TRUE(fins.empty());
}

}  // namespace
}  // namespace orv
