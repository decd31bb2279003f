/*
 * Exercises the local channel with real sockets and forked processes. Each test works in a folder
 * of its own, which receiver and sender are both given as a path. Where a second process is
 * needed, the child does the sending and reports through its exit code, while the parent keeps
 * turning the loop so that its receiver can accept and read. Message contents are checked in the
 * parent only, since the child's memory is a copy.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/loop/CanalLocal.h"
#include "platform/loop/tests/DossierExecutionEssai.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Runs AEnfant in a child process; returns its exit code once the loop has
// turned until the child ended.
int DansUnAutreProcessus(TBoucleMessages& ABoucle, const std::function<int()>& AEnfant) {
  pid_t pid = fork();
  // _exit skips the exit handlers and static destructors inherited from the parent, which must run
  // once, in the parent.
  if (pid == 0) _exit(AEnfant());
  int statut = 0;
  auto minuterie = ABoucle.AjouterMinuterie(
      5, [] {}, true);  // keeps the loop turning
  bool fini = false;
  // The result is latched in fini: once the child is reaped, another waitpid on it would return -1
  // and the condition would turn false again.
  ABoucle.ExecuterJusqua([&] { return fini = fini || waitpid(pid, &statut, WNOHANG) == pid; });
  ABoucle.SupprimerMinuterie(minuterie);
  // A child killed by a signal has no exit code; -1 keeps it apart from the codes the tests
  // return.
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

TEST(CanalLocal, MessageOfAnotherProcessOfTheUserIsDeliveredOnTheLoop) {
  test::DossierExecutionEssai dossier;
  TBoucleMessages boucle;
  String recu;
  uint32_t parametre = 0;
  TRecepteurCanalLocal recepteur(
      boucle,
      [&](StringView AM, uint32_t AP) {
        recu = AM;
        parametre = AP;
      },
      dossier.Chemin());
  EXPECT_EQ(DiffuserCanalLocal(u"x", 1, dossier.Chemin()), 0);  // never to its own process

  int code = DansUnAutreProcessus(boucle, [&] {
    return DiffuserCanalLocal(u"/opt/élève/prog#OIP_ArretDemande", 0xC0DE1234, dossier.Chemin()) == 1 ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  // The child can end before its message has been handled here, so the loop turns until the
  // handler has run.
  boucle.ExecuterJusqua([&] { return !recu.empty(); });
  EXPECT_EQ(recu, u"/opt/élève/prog#OIP_ArretDemande");
  EXPECT_EQ(parametre, 0xC0DE1234u);
  struct stat st;
  ASSERT_EQ(stat(recepteur.Chemin().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(CanalLocal, SocketLeftByAnEndedProcessIsRemovedByTheNextBroadcast) {
  test::DossierExecutionEssai dossier;
  // The number is above the largest process id Linux gives out, so it can't belong to a running
  // process.
  std::string orphelin = dossier.Chemin() + "/messages-999999999.sock";
  int s = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::strcpy(adresse.sun_path, orphelin.c_str());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  close(s);  // bound, never listened: what a crashed process leaves
  EXPECT_EQ(DiffuserCanalLocal(u"x", 0, dossier.Chemin()), 0);
  EXPECT_FALSE(fs::exists(orphelin));
}

TEST(CanalLocal, PeerCredentialRuleAcceptsTheUserAndRootOnly) {
  EXPECT_TRUE(PairAutorise(geteuid()));
  EXPECT_TRUE(PairAutorise(0));
  // Picks an id that is neither root nor the current user: 65534 normally, 65533 when the test
  // itself runs as 65534.
  EXPECT_FALSE(PairAutorise(geteuid() == 65534 ? 65533 : 65534));
}

TEST(CanalLocal, ProcessOfAnotherUserIsClosedBeforeItsMessageIsRead) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  test::DossierExecutionEssai dossier;
  TBoucleMessages boucle;
  int recus = 0;
  TRecepteurCanalLocal recepteur(boucle, [&](StringView, uint32_t) { ++recus; }, dossier.Chemin());
  // Open the way on purpose, so that only the credential check stands.
  chmod(dossier.Chemin().c_str(), 0711);
  chmod(recepteur.Chemin().c_str(), 0666);
  int code = DansUnAutreProcessus(boucle, [&] {
    if (setuid(65534) != 0) return 10;
    int s = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strcpy(adresse.sun_path, recepteur.Chemin().c_str());
    if (connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) return 11;
    const char message[] = "\0\0\0\0prog#OIP_ArretDemande";
    // The receiver may already have closed the connection: the send then fails.
    [[maybe_unused]] ssize_t envoye = send(s, message, sizeof message - 1, MSG_NOSIGNAL);
    char c;
    return recv(s, &c, 1, 0) <= 0 ? 0 : 13;  // closed by the receiver
  });
  EXPECT_EQ(code, 0);
  // Gives a message wrongly accepted a last chance to reach the handler before the count is
  // checked.
  boucle.TraiterPret();
  EXPECT_EQ(recus, 0);
}

TEST(CanalLocal, RuntimeFolderIsPrivateOrRefused) {
  test::DossierExecutionEssai xdg;

  EXPECT_EQ(DossierCanalLocal(), xdg.Chemin() + "/orvalis");
  struct stat st;
  ASSERT_EQ(stat((xdg.Chemin() + "/orvalis").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  chmod((xdg.Chemin() + "/orvalis").c_str(), 0755);  // readable by others: refused
  EXPECT_THROW(DossierCanalLocal(), Exception);
  fs::remove(xdg.Chemin() + "/orvalis");
  // The link leads to an existing directory, which must not be enough for it to be accepted.
  fs::create_directory_symlink("/tmp", xdg.Chemin() + "/orvalis");
  EXPECT_THROW(DossierCanalLocal(), Exception);

  chmod(xdg.Chemin().c_str(), 0777);  // a runtime folder others can write to is not used
  EXPECT_EQ(DossierCanalLocal(), "/tmp/orvalis-" + std::to_string(geteuid()));
}

}  // namespace
}  // namespace orv
