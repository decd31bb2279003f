/*
 * Drives the communication sequencer end to end over local sockets, with forked child processes as
 * its peers. A test builds the sequencer on the fixture's point and subscriber, calls Initialiser,
 * forks the peer, then runs the loop in the parent through Executer. The subscriber turns events
 * into text lines and calls Reaction, from which the tests send data or ask for the stop that ends
 * the loop. Afterwards the peer's exit code tells what the child saw, and the recorded lines and
 * messages tell what the sequencer reported. Checks made in the child reach gtest only through
 * that exit code.
 */
#include "comm/channels/SequenceurCommunication.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "comm/channels/PointDAttacheTubes.h"
#include "comm/tests/AbonneEssai.h"
#include "platform/win/SocketsCanaux.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/PicAllocation.h"

namespace orv {
namespace {

using test::TAbonneEssai;

constexpr StringView kTubeSequenceurCommunication = u"\\\\.\\pipe\\Kerbel\\Essai\\Sequenceur\\X\\1.0.0";

// The payload comes in by value because EncapsulerMessage works in place: the caller's bytes stay
// bare and can still be compared with what is received.
TBytes Trame(TBytes APayload) {
  EncapsulerMessage(APayload);
  return APayload;
}

// ---- The peer process's side: blocking-style helpers over the non-blocking socket.

bool EcrireTout(int AS, const uint8_t* AD, size_t AN) {
  // A full socket gives EAGAIN, and the same bytes are tried again after 1 ms, with no limit on
  // the tries. A partial write moves the pointer on by e, so the next call starts at the first
  // byte not yet sent.
  while (AN > 0) {
    size_t e = 0;
    int code = EnvoyerSocket(AS, AD, AN, e);
    if (code == EAGAIN) {
      usleep(1000);
      continue;
    }
    if (code != 0) return false;
    AD += e;
    AN -= e;
  }
  return true;
}
bool EcrireTout(int AS, const TBytes& AD) { return EcrireTout(AS, AD.data(), AD.size()); }

// Up to n bytes (fewer at the end of the stream), waiting at most 10 s.
TBytes Lire(int AS, size_t AN) {
  TBytes octets(AN);
  size_t lus = 0;
  // Only the waits advance i: 10000 waits of 1 ms make the 10 s, and a read that brings bytes
  // costs nothing. An error, the end of the stream and the time limit all leave the loop with what
  // was read so far, so callers compare the whole result rather than test for a failure.
  for (int i = 0; i < 10000 && lus < AN;) {
    size_t r = 0;
    int code = RecevoirSocket(AS, octets.data() + lus, AN - lus, r);
    if (code == EAGAIN) {
      usleep(1000);
      ++i;
      continue;
    }
    if (code != 0 || r == 0) break;
    lus += r;
  }
  octets.resize(lus);
  return octets;
}

// What is there to read, at most n bytes, once something is (empty at the end of the stream).
TBytes LireDisponible(int AS, size_t AN) {
  TBytes octets(AN);
  // 100000 waits of 100 µs, about 10 s in all. A single successful read ends the call, so on a
  // packet socket the result is one message. An error or the time limit also gives an empty
  // result.
  for (int i = 0; i < 100000; ++i) {
    size_t r = 0;
    int code = RecevoirSocket(AS, octets.data(), AN, r);
    if (code == EAGAIN) {
      usleep(100);
      continue;
    }
    octets.resize(code == 0 ? r : 0);
    return octets;
  }
  return {};
}

// Whether the server closes the connection within 10 s.
bool AttendreFin(int AS) {
  for (;;) {
    TBytes d = Lire(AS, 1);
    if (d.empty()) return true;
  }
}

// A private socket folder, a byte-mode server point on it and a sequencer with framing; the peers
// are child processes that connect to the point and follow a script (their exit code: 0 when all
// went as the script expects).
class SequenceurCommunication : public testing::Test {
protected:
  // Also called by hand in the loop over refused headers, where it replaces both objects. The
  // fresh subscriber matters there: PremierCanal looks for the first opening recorded, and would
  // otherwise find the channel of the previous case.
  void SetUp() override {
    FAbonne = Ref<TAbonneEssai>(Creer<TAbonneEssai>());
    FPoint = Ref<TPointDAttacheServeurTubesNommes>(Creer<TPointDAttacheServeurTubesNommes>(
        kTubeSequenceurCommunication, 0x40080003u, 0u, kPipeUnlimitedInstances, 65536u, 65536u, 50u, std::nullopt, FDossier));
  }

  std::string Chemin() {
    std::string chemin;
    CheminSocketTube(kTubeSequenceurCommunication, FDossier, chemin);
    return chemin;
  }

  // Returns the child's pid to the parent; the child never returns from here. It connects once,
  // without retrying, so the sequencer must be initialised before the call. Exit code 2 means the
  // connection failed and 3 that the change of user failed; other codes come from the script,
  // which may use the same numbers. The script can capture the test's locals by reference, since
  // the child works on its own copy of them.
  pid_t LancerPair(const std::function<int(int)>& AScript, bool AAutreUtilisateur = false,
                   int AType = kTypeSocketFlux) {
    const std::string chemin = Chemin();
    pid_t pid = fork();
    if (pid != 0) return pid;
    // The group changes first: once the process has given up root through setuid, it may no longer
    // change its group.
    if (AAutreUtilisateur && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    int s = -1;
    if (CreerSocketLocal(AType, s) != 0 || ConnecterSocketLocal(s, chemin) != 0) _exit(2);
    // _exit rather than a return or exit: the child must not go on with the parent's tests, nor
    // run the destructors of the fixture it inherited, among them that of the temporary folder.
    _exit(AScript(s));
  }

  static int CodeSortie(pid_t APid) {
    int etat = 0;
    waitpid(APid, &etat, 0);
    // Blocks until the child ends, so it normally comes after Executer, which lets the peer finish
    // its script. A child killed by a signal gives -1, which cannot be mistaken for an exit code
    // (0 to 255).
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  }

  // Runs the sequencer to its end: Boucler stops when nothing is left under way; a test that
  // goes wrong is stopped after 60 s (a slow sanitized run on a loaded machine is not a fault).
  template <class TSequenceur>
  void Executer(TSequenceur& ASequenceur) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    struct TGarde : TParamOperationOverlapped {
      std::function<void()> FTic;
      void TraiterFinOperation(int, uint32_t) override { FTic(); }
    };
    auto garde = std::make_unique<TGarde>();
    // The limit is checked only when the sequencer calls the guard. ADD_FAILURE does not leave the
    // function, so the forced stop follows it, the loop can end, and the test still reaches its
    // own checks, whose output helps to see how far it got.
    garde->FTic = [&] {
      if (std::chrono::steady_clock::now() > limite) {
        ADD_FAILURE() << "sequencer stopped by the test's time limit";
        ASequenceur.DemanderArret(true);
      }
    };
    ASequenceur.SetParamCommandes(std::move(garde));
    ASequenceur.SetAttenteMax(200);
    ASequenceur.Boucler();
    ASequenceur.Finaliser();
  }

  // The channel of the first peer, once it is connected.
  THandleCanal PremierCanal() {
    // "Ouverture " is ten characters long, so substr(10) leaves the number: "Ouverture 12" gives
    // 12. The tests cut "Fermeture " at the same place, as it has the same length.
    for (const std::string& l : FAbonne->Lignes())
      if (l.starts_with("Ouverture ")) return std::stoll(l.substr(10));
    return kAucunCanal;
  }

  // Declared before FDossier, which is initialised from it, and before FPoint: members are
  // destroyed in reverse order, so the point goes before the temporary folder.
  test::DossierTemporaire FTemporaire;
  const std::string FDossier = FTemporaire.Chemin().string();
  Ref<TAbonneEssai> FAbonne;
  Ref<TPointDAttacheServeurTubesNommes> FPoint;
};

// Records the size of every read it starts.
class TSequenceurEssai : public TSequenceurCommunication {
public:
  using TSequenceurCommunication::TSequenceurCommunication;
  std::vector<uint32_t> Lectures;

protected:
  // Notes the size, then hands the read on unchanged, so the sequencer behaves as it does without
  // the recording.
  void LancerLecture(THandleCanal ACanal, TTamponReception&& ADonnees, uint32_t ATaille) override {
    Lectures.push_back(ATaille);
    TSequenceurCommunication::LancerLecture(ACanal, std::move(ADonnees), ATaille);
  }
};

TEST_F(SequenceurCommunication, DeuxTramesDUneEcritureArriventDansLOrdreEtLaFermetureDuPairSansErreur) {
  TSequenceurCommunication seq(FPoint, FAbonne, true);
  // When the peer's channel closes, the sequencer is asked to stop.
  FAbonne->Reaction = [&](const std::string& AL) {
    if (AL.starts_with("Fermeture ") && std::stoll(AL.substr(10)) == PremierCanal()) seq.DemanderArret(true);
  };
  seq.Initialiser();
  // Frames of 19 and 18 bytes (16 of header each) leave in one write of 37 bytes, so the sequencer
  // has to find the second message behind the first. The script then ends at once, and the exit of
  // the child closes its socket.
  pid_t pid = LancerPair([](int AS) {
    TBytes deux = Trame({1, 2, 3});
    const TBytes b = Trame({4, 5});
    deux.insert(deux.end(), b.begin(), b.end());
    return EcrireTout(AS, deux) ? 0 : 1;
  });
  Executer(seq);
  EXPECT_EQ(CodeSortie(pid), 0);
  const THandleCanal c = PremierCanal();
  const std::string n = std::to_string(c);
  EXPECT_EQ(FAbonne->LignesDuCanal(c), (std::vector<std::string>{"Ouverture " + n, "Reception " + n + " 3",
                                                                 "Reception " + n + " 2", "Fermeture " + n}));
  EXPECT_EQ(FAbonne->Messages, (std::vector<TBytes>{{1, 2, 3}, {4, 5}}));
  const auto lignes = FAbonne->Lignes();
  EXPECT_EQ(lignes.front(), "Activation");
  EXPECT_EQ(lignes.back(), "Desactivation");
  EXPECT_EQ(std::count_if(lignes.begin(), lignes.end(), [](auto& l) { return l.starts_with("Erreur"); }), 0);
}

TEST_F(SequenceurCommunication, UneTrameEnTroisMorceauxArriveUneFoisLesLecturesDemandantLeManquantArrondi) {
  TSequenceurEssai seq(FPoint, FAbonne, true);
  FAbonne->Reaction = [&](const std::string& AL) {
    if (AL.starts_with("Reception ")) seq.DemanderArret(true);
  };
  seq.Initialiser();
  TBytes payload(40000);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i % 251);
  pid_t pid = LancerPair([&](int AS) {
    const TBytes trame = Trame(payload);
    // Pieces of 10, 20000 and 20006 bytes: the first stops inside the 16-byte header, the second
    // inside the payload. The pauses let the sequencer read each piece before the next one is
    // sent.
    for (auto [debut, fin] : {std::pair<size_t, size_t>{0, 10}, {10, 20010}, {20010, trame.size()}}) {
      if (!EcrireTout(AS, trame.data() + debut, fin - debut)) return 1;
      usleep(150000);
    }
    return AttendreFin(AS) ? 0 : 1;
  });
  Executer(seq);
  EXPECT_EQ(CodeSortie(pid), 0);
  EXPECT_EQ(FAbonne->Messages, std::vector<TBytes>{payload});
  ASSERT_FALSE(seq.Lectures.empty());
  EXPECT_EQ(seq.Lectures.front(), kTailleLectureCanal);
  // 20010 of 40016 bytes received: the 20006 missing ones, rounded up.
  EXPECT_NE(std::find(seq.Lectures.begin(), seq.Lectures.end(), 32768u), seq.Lectures.end());
  for (uint32_t taille : seq.Lectures) EXPECT_EQ(taille % kTailleLectureCanal, 0u) << taille;
}

TEST_F(SequenceurCommunication, EnTeteRefuseFermeLeCanalSansRienAllouer) {
  TBytes signature = Trame({1, 2});
  signature[1] = 'k';
  // Builds 17 bytes: the signature, the length field over 8 bytes with the lowest byte first, and
  // one byte of payload. The field carries the payload size times kMultiplicateurLongueurTrame, so
  // a value that is not a multiple of it cannot be a size.
  auto enTete = [](uint64_t ALongueur) {
    TBytes t(std::begin(kSignatureTrame), std::end(kSignatureTrame));
    for (size_t i = 0; i < 8; ++i) t.push_back(static_cast<uint8_t>(ALongueur >> (8 * i)));
    t.push_back(0);
    return t;
  };
  // Each case trips one check: a single altered signature byte, a length that is not a multiple,
  // and a proper multiple announcing 2147483647 bytes, which only the ceiling can refuse.
  const std::pair<const char*, TBytes> cas[] = {
      {"signature", signature},
      {"longueur non multiple", enTete(3278363718u)},
      {"au-dela du plafond", enTete(0x7FFFFFFFull * kMultiplicateurLongueurTrame)},
  };
  for (const auto& un : cas) {
    const char* nom = un.first;
    const TBytes& octets = un.second;
    SetUp();
    TSequenceurEssai seq(FPoint, FAbonne, true);
    FAbonne->Reaction = [&](const std::string& AL) {
      if (AL.starts_with("Fermeture ") && std::stoll(AL.substr(10)) == PremierCanal()) seq.DemanderArret(true);
    };
    seq.Initialiser();
    pid_t pid = LancerPair([&](int AS) { return EcrireTout(AS, octets) && AttendreFin(AS) ? 0 : 1; });
    Executer(seq);
    EXPECT_EQ(CodeSortie(pid), 0) << nom;
    const std::string n = std::to_string(PremierCanal());
    EXPECT_EQ(FAbonne->LignesDuCanal(PremierCanal()),
              (std::vector<std::string>{"Ouverture " + n, "Erreur " + n + " 2 En-tête de message incorrect.",
                                        "Fermeture " + n}))
        << nom;
    for (uint32_t taille : seq.Lectures) EXPECT_EQ(taille, kTailleLectureCanal) << nom;
  }
}

// 18 bytes announce the largest frame, then the peer goes away: the reads ask for one step each,
// the channel holds what was received, and it closes without a message.
TEST_F(SequenceurCommunication, UnEnTeteAnnoncantUneGrandeTrameNeCouteQueSesOctets) {
  TBytes octets(std::begin(kSignatureTrame), std::end(kSignatureTrame));
  // The largest size still accepted, so the header passes and the frame stays incomplete. The
  // product is made in 64 bits because it does not fit in 32.
  const uint64_t longueur = uint64_t{kTailleMaxTrameParDefaut} * kMultiplicateurLongueurTrame;
  for (size_t i = 0; i < 8; ++i) octets.push_back(static_cast<uint8_t>(longueur >> (8 * i)));
  octets.insert(octets.end(), {0x5A, 0x5A});
  // Created before the sequencer so that the peak covers its allocations. The check further down
  // allows less than 64 MiB, and is made only where the measure is available.
  const test::TPicAllocation compte;
  TSequenceurEssai seq(FPoint, FAbonne, true);
  FAbonne->Reaction = [&](const std::string& AL) {
    if (AL.starts_with("Fermeture ") && std::stoll(AL.substr(10)) == PremierCanal()) seq.DemanderArret(true);
  };
  seq.Initialiser();
  pid_t pid = LancerPair([&](int AS) {
    if (!EcrireTout(AS, octets)) return 1;
    usleep(100000);
    return 0;
  });
  Executer(seq);
  EXPECT_EQ(CodeSortie(pid), 0);
  const std::string n = std::to_string(PremierCanal());
  EXPECT_EQ(FAbonne->LignesDuCanal(PremierCanal()), (std::vector<std::string>{"Ouverture " + n, "Fermeture " + n}));
  for (uint32_t taille : seq.Lectures) EXPECT_EQ(taille, kTailleLectureCanal);
  RecordProperty("pic", std::to_string(compte.Pic()));
  if (test::TPicAllocation::Disponible()) EXPECT_LT(compte.Pic(), int64_t{64} << 20);
}

TEST_F(SequenceurCommunication, LesEcrituresSontEncadreesEtSeulIdNonNulEstSignale) {
  TSequenceurCommunication seq(FPoint, FAbonne, true);
  FAbonne->Reaction = [&](const std::string& AL) {
    if (AL.starts_with("Ouverture ")) {
      const THandleCanal c = std::stoll(AL.substr(10));
      // Both writes are asked for from inside the opening event. The first has the id 7 and is
      // reported as "Envoi"; the second has the id 0 and must reach the peer without leaving a
      // line.
      seq.DemanderEnvoiDonnees(c, {1, 2, 3, 4, 5}, 7);
      seq.DemanderEnvoiDonnees(c, {9}, 0);
    } else if (AL.starts_with("Fermeture ") && std::stoll(AL.substr(10)) == PremierCanal()) {
      seq.DemanderArret(true);
    }
  };
  seq.Initialiser();
  pid_t pid = LancerPair([](int AS) {
    // 21 bytes: 16 of header, then the five of the payload. They are written out, not built with
    // Trame, so that an error shared by both directions of the framing code would still show. The
    // second frame is 17 bytes, 16 + 1.
    constexpr uint8_t premiere[] = {0xA0, 0x4B, 0x65, 0x72, 0x62, 0x4E, 0x65, 0x74, 0x02, 0x07, 0xD8,
                                    0x7B, 0x02, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05};
    if (Lire(AS, sizeof premiere) != TBytes(std::begin(premiere), std::end(premiere))) return 1;
    return Lire(AS, 17) == Trame({9}) ? 0 : 1;
  });
  Executer(seq);
  EXPECT_EQ(CodeSortie(pid), 0);
  const std::string n = std::to_string(PremierCanal());
  EXPECT_EQ(FAbonne->LignesDuCanal(PremierCanal()),
            (std::vector<std::string>{"Ouverture " + n, "Envoi " + n + " 7", "Fermeture " + n}));
}

TEST_F(SequenceurCommunication, DixEcrituresDUnMioArriventEntieresDansLOrdreEtLaFermetureSansForceAttend) {
  constexpr size_t kTaille = 1 << 20;
  TSequenceurCommunication seq(FPoint, FAbonne, true);
  FAbonne->Reaction = [&](const std::string& AL) {
    if (!AL.starts_with("Ouverture ")) return;
    const THandleCanal c = std::stoll(AL.substr(10));
    // Message i is filled with the byte i and carries the id i, so the peer can check the order by
    // the contents and the test by the "Envoi" lines.
    for (int i = 1; i <= 10; ++i) seq.DemanderEnvoiDonnees(c, TBytes(kTaille, static_cast<uint8_t>(i)), i);
    // Without force: the channel with writes under way stays; the waiting openings go.
    seq.DemanderArret(false);
    EXPECT_EQ(seq.Canaux(), std::vector<THandleCanal>{c});
  };
  seq.Initialiser();
  pid_t pid = LancerPair([](int AS) {
    // Kept across the ten messages: a piece of up to 16384 bytes can hold the end of one frame and
    // the start of the next, and what follows an extracted message must not be lost.
    TTamponReception tampon;
    uint32_t taille = kTailleLectureCanal;
    for (int i = 1; i <= 10; ++i) {
      TBytes message;
      bool incorrect = false;
      while (!ExtraireMessage(tampon, taille, message, incorrect, kTailleMaxTrameParDefaut)) {
        if (incorrect) return 1;
        // Reads in small pieces: the writer meets a full socket and writes in parts.
        TBytes morceau = LireDisponible(AS, 16384);
        if (morceau.empty()) return 2;
        tampon.Ajouter(std::move(morceau));
      }
      if (message != TBytes(kTaille, static_cast<uint8_t>(i))) return 3;
    }
    return 0;
  });
  Executer(seq);
  EXPECT_EQ(CodeSortie(pid), 0);
  const THandleCanal c = PremierCanal();
  const std::string n = std::to_string(c);
  std::vector<std::string> attendu{"Ouverture " + n};
  for (int i = 1; i <= 10; ++i) attendu.push_back("Envoi " + n + " " + std::to_string(i));
  attendu.push_back("Fermeture " + n);
  EXPECT_EQ(FAbonne->LignesDuCanal(c), attendu);
}

TEST_F(SequenceurCommunication, EnModeMessageChaqueMessageArriveEntierSansEncadrement) {
  FPoint = Ref<TPointDAttacheServeurTubesNommes>(Creer<TPointDAttacheServeurTubesNommes>(
      kTubeSequenceurCommunication, 0x40080003u, kPipeTypeMessage, kPipeUnlimitedInstances, 65536u, 65536u, 50u, std::nullopt, FDossier));
  TSequenceurCommunication seq(FPoint, FAbonne, true);
  // Framing was asked for in the constructor, but a point in message mode turns it off: the
  // transport already keeps the boundaries.
  EXPECT_FALSE(seq.EncapsulerMessages());
  FAbonne->Reaction = [&](const std::string& AL) {
    if (AL.starts_with("Ouverture ")) seq.DemanderEnvoiDonnees(std::stoll(AL.substr(10)), {8, 9}, 0);
    if (AL.starts_with("Fermeture ") && std::stoll(AL.substr(10)) == PremierCanal()) seq.DemanderArret(true);
  };
  seq.Initialiser();
  // The packet socket keeps the two writes apart, so 40000 bytes and 3 bytes arrive as two
  // messages. The reply is read with room for 100 bytes and must be exactly two long, which shows
  // that no header was added.
  pid_t pid = LancerPair(
      [](int AS) {
        if (!EcrireTout(AS, TBytes(40000, 0x33)) || !EcrireTout(AS, TBytes{1, 2, 3})) return 1;
        return LireDisponible(AS, 100) == TBytes{8, 9} ? 0 : 1;
      },
      false, kTypeSocketPaquets);
  Executer(seq);
  EXPECT_EQ(CodeSortie(pid), 0);
  EXPECT_EQ(FAbonne->Messages, (std::vector<TBytes>{TBytes(40000, 0x33), {1, 2, 3}}));
}

TEST_F(SequenceurCommunication, CanalInconnuEtSecondSequenceur) {
  TSequenceurCommunication seq(FPoint, FAbonne, true);
  // The constructor alone takes the lock on the point, before Initialiser, so a second sequencer
  // on the same point is refused while the first exists.
  EXPECT_TRUE(FPoint->GetVerrouille());
  test::AttendreException([&] { TSequenceurCommunication second(FPoint, FAbonne, true); },
                          u"Impossible d'accéder aux mêmes canaux de communication depuis plusieurs threads.");
  // An unknown channel is reported to the subscriber at once, without the loop running and without
  // an exception. The write's id 3 gives no "Envoi" line, and the closing is reported the same way
  // even with gecFatale.
  seq.DemanderEnvoiDonnees(424242, {1}, 3);
  seq.DemanderFermetureCanal(424242, u"", gecFatale);
  EXPECT_EQ(FAbonne->Lignes(),
            (std::vector<std::string>{"Erreur 424242 0 Impossible d'accéder à un canal de communication fermé.",
                                      "Erreur 424242 0 Impossible d'accéder à un canal de communication fermé."}));
}

TEST_F(SequenceurCommunication, LeVerrouEstRenduALaDestruction) {
  { TSequenceurCommunication seq(FPoint, FAbonne, true); }
  EXPECT_FALSE(FPoint->GetVerrouille());
  TSequenceurCommunication autre(FPoint, FAbonne, false);
  EXPECT_FALSE(autre.EncapsulerMessages());
}

// Two peers the point refuses take both waiting openings; each is replaced after a pause, so a
// third peer is still served.
TEST_F(SequenceurCommunication, UneOuvertureEchoueeEstRemplaceeApresUnePause) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a peer under another user";
  TSequenceurCommunication seq(FPoint, FAbonne, true);
  FAbonne->Reaction = [&](const std::string& AL) {
    if (AL.starts_with("Reception ")) seq.DemanderArret(true);
  };
  seq.Initialiser();
  // The folders let everyone through: the credentials refuse the peers.
  for (std::filesystem::path p = Chemin(); p.string().size() >= FDossier.size(); p = p.parent_path())
    DonnerModeEtGroupe(p.string(), 0xFFFFFFFF, 0777);
  // Each refused peer is waited for before the next starts, so both connections come ahead of the
  // third peer's. Their exit code is 0 because connecting succeeds on their side; the refusal
  // comes later, when the sequencer runs.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(CodeSortie(LancerPair([](int) { return 0; }, true)), 0);
  pid_t pid = LancerPair([](int AS) { return EcrireTout(AS, Trame({7})) && AttendreFin(AS) ? 0 : 1; });
  const auto debut = std::chrono::steady_clock::now();
  Executer(seq);
  EXPECT_EQ(CodeSortie(pid), 0);
  // With both openings used up by the refused peers, the third is served only after a replacement.
  // The 900 ms lower bound shows that the replacement did wait, instead of being made at once in a
  // tight loop of failures.
  EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(900));
  EXPECT_EQ(FAbonne->Messages, std::vector<TBytes>{{7}});
  const auto lignes = FAbonne->Lignes();
  EXPECT_EQ(std::count_if(lignes.begin(), lignes.end(),
                          [](auto& l) { return l.find(" 0 Erreur de connexion (0x0000000D) : ") != std::string::npos; }),
            2);
}

}  // namespace
}  // namespace orv
