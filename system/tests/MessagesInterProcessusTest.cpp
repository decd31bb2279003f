/*
 * Checks that message numbers depend on name and operation but not on letter case, then has a
 * forked child send two stop requests to a receiver in the parent's loop. The one on the
 * receiver's list arrives and ends the loop.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/loop/tests/DossierExecutionEssai.h"
#include "system/threads/MessagesInterProcessus.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {
namespace {

TEST(MessagesInterProcessus, SameNameAndOperationGiveTheSameMessageWhateverTheCase) {
  uint32_t a = EnregistrerMessageInterProcessus(u"/opt/Orvalis/Élève", OIP_ArretDemande);
  // 0xC000 is where Windows starts numbering messages registered by name.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(EnregistrerMessageInterProcessus(u"/OPT/orvalis/élève", OIP_ArretDemande), a);
  EXPECT_NE(EnregistrerMessageInterProcessus(u"/opt/orvalis/autre", OIP_ArretDemande), a);
}

TEST(MessagesInterProcessus, StopRequestOfAnotherProcessReachesOnlyWhereItIsAllowed) {
  test::DossierExecutionEssai dossier;

  TBoucleMessages boucle;
  const uint32_t arret = EnregistrerMessageInterProcessus(u"/opt/Orvalis/Console", OIP_ArretDemande);
  EnregistrerMessageInterProcessus(u"/opt/Orvalis/Autre", OIP_ArretDemande);
  std::vector<std::pair<uint32_t, uint32_t>> recus;
  TRecepteurMessagesInterProcessus fenetre(boucle, [&](uint32_t AM, uint32_t AP) {
    recus.push_back({AM, AP});
    if (AM == arret) boucle.Terminer();
  });
  const uint32_t autorises[] = {0, arret};
  AutoriserMessagesInterProcessus(fenetre, autorises);

  // The receiver and its list are ready before the fork, so the child cannot send too early.
  pid_t pid = fork();
  if (pid == 0) {
    // The refused request goes first: sent after the one that ends the loop, a wrong delivery
    // could pass unnoticed.
    DiffuserMessageInterProcessus(EnregistrerMessageInterProcessus(u"/opt/orvalis/autre", OIP_ArretDemande), false);
    DiffuserMessageInterProcessus(EnregistrerMessageInterProcessus(u"/OPT/ORVALIS/CONSOLE", OIP_ArretDemande), true);
    // Leaves without running the test framework's exit code a second time in the child.
    _exit(0);
  }
  boucle.AjouterMinuterie(5000, [&] { boucle.Terminer(); });  // in case nothing comes
  boucle.Executer();
  int statut = 0;
  waitpid(pid, &statut, 0);
  EXPECT_EQ(recus, (std::vector<std::pair<uint32_t, uint32_t>>{{arret, IdentifiantSessionCourante()}}));
}

}  // namespace
}  // namespace orv
