/*
 * Checks how security descriptor texts become Windows-style descriptors and how the product's
 * users group receives full control of a path through POSIX access lists. The descriptor tests
 * need no set-up, while the fixture first writes the group setting to the registry and makes a
 * fresh folder. Each grant is then judged from outside, by the text getfacl prints, by the
 * folder's change time or by the code returned to an unprivileged child process.
 */
#include "system/windows/DroitsWindows.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/rtl/Processus.h"
#include "platform/win/AclPosix.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/Systeme.h"
#include "platform/win/tests/SortieGetfacl.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

TEST(DroitsWindows, NoAccessControlIsANullListOfFortyBytes) {
  Ref<IDroitsWindows> droits = CreerDroitsWindows(u"D:NO_ACCESS_CONTROL", true);
  EXPECT_EQ(droits->TailleDescripteur(), 40u);
  EXPECT_EQ(droits->DescripteurSecurite()->EtatDacl, ED_Nulle);
  const SECURITY_ATTRIBUTES* attributs = droits->AttributsSecurite();
  // On a 64-bit build the structure takes 24 bytes: a 4-byte length, 4 of padding, an 8-byte
  // pointer, a 4-byte flag and 4 more of padding.
  EXPECT_EQ(attributs->nLength, 24u);
  EXPECT_EQ(attributs->lpSecurityDescriptor, droits->DescripteurSecurite());
  EXPECT_TRUE(attributs->bInheritHandle);
}

TEST(DroitsWindows, OtherTextsGoThroughTheCodec) {
  Ref<IDroitsWindows> droits = CreerDroitsWindows(u"D:(D;;GA;;;NU)(A;;GA;;;WD)", false);
  EXPECT_EQ(droits->DescripteurSecurite()->Aces.size(), 2u);
  // The header takes 20 bytes and the list header 8. Each entry takes 20: 8 for its header and
  // mask, 12 for an identifier with one sub-authority. That makes 68.
  EXPECT_EQ(droits->TailleDescripteur(), 20u + 8 + 20 + 20);
  EXPECT_FALSE(droits->AttributsSecurite()->bInheritHandle);
  // The same null list spelled otherwise is the self-relative header alone.
  EXPECT_EQ(CreerDroitsWindows(u"D:PNO_ACCESS_CONTROL", false)->TailleDescripteur(), 20u);
}

TEST(DroitsWindows, AMalformedTextRaisesWithItsCode) {
  // EINVAL is 22, hence 0x00000016 in the text.
  test::AttendreException(
      [] { CreerDroitsWindows(u"D:(X;;GA;;;WD)", false); },
      u"Le descripteur de sécurité n'a pas pu être créé [0x00000016] : " + MessageErreurSysteme(EINVAL));
}

TEST(DroitsWindows, NoDomainControllerMessage) { EXPECT_EQ(MessageControleurDomaineLectureSeule(), u""); }

// The product's users group is set to the first group of the machine that is not root's, so that
// the entries can be told from the owning group's.
class ControleTotalTest : public ::testing::Test {
protected:
  void SetUp() override {
    const group* gr = getgrnam("users");
    ASSERT_NE(gr, nullptr) << "the group \"users\" is needed";
    FGid = std::to_string(gr->gr_gid);
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kValeurGroupeUtilisateurs, TValeurRegistre::Chaine(u"users")), 0);
    FChemin = (FDossier.Chemin() / "donnees").string();
    // Mode 0750 is where the r-x of the owning group and the empty rights of the others come from
    // in the lists expected below.
    ASSERT_EQ(mkdir(FChemin.c_str(), 0750), 0);
  }

  String Chemin() const { return UTF8ToString(FChemin); }
  std::string Acl() const { return test::SortieGetfacl(FChemin); }
  // Change time in nanoseconds. A rewritten access list moves it even when the permissions end up
  // the same, so an equal value means that nothing was written.
  int64_t Ctime() const {
    struct stat etat{};
    stat(FChemin.c_str(), &etat);
    return int64_t{etat.st_ctim.tv_sec} * 1000000000 + etat.st_ctim.tv_nsec;
  }
  // The result of the action run in a child that has dropped root for the account "nobody".
  static int CommeNobody(const std::function<int()>& AAction) {
    const pid_t p = fork();
    if (p == 0) {
      const passwd* pw = getpwnam("nobody");
      // The groups go first, because after setuid the process no longer has the right to change
      // them. Status 255 marks a failed switch, so it can't pass for the action's own result.
      if (!pw || setgroups(0, nullptr) != 0 || setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0) _exit(255);
      // Leaving with _exit keeps the child from running the test program's exit handlers or
      // flushing output buffers copied from the parent. Only the low 8 bits of the result survive,
      // which is enough for errno values such as EPERM.
      _exit(AAction());
    }
    int statut = 0;
    waitpid(p, &statut, 0);
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  }
  // Lets the change time of a rewrite differ from the last one (the kernel stamps it coarsely).
  static void Patienter() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
  bool Setfacl(const std::string& AEntree) const {
    const String arguments[] = {u"setfacl", u"-m", UTF8ToString(AEntree), Chemin()};
    return ExecuterEtAttendre(arguments) == 0;
  }

  test::DossierTemporaire FDossier;
  std::string FChemin;
  // Kept as text, since it is spliced into the expected lists and into the setfacl entries.
  std::string FGid;
};

TEST_F(ControleTotalTest, TheGroupGetsFullControlOnceUnlessForced) {
  ASSERT_EQ(DonnerControleTotalAuxUtilisateurs(Chemin(), false), 0);
  // The default entries repeat the grant so that whatever is created in the folder later inherits
  // it. The mask must be rwx too, as it caps what the named group really gets.
  EXPECT_EQ(Acl(), "user::rwx\ngroup::r-x\ngroup:" + FGid + ":rwx\nmask::rwx\nother::---\n"
                   "default:user::rwx\ndefault:group::r-x\ndefault:group:" + FGid + ":rwx\n"
                   "default:mask::rwx\ndefault:other::---\n\n");
  const std::string accorde = Acl();

  const int64_t avant = Ctime();
  Patienter();
  ASSERT_EQ(DonnerControleTotalAuxUtilisateurs(Chemin(), false), 0);
  EXPECT_EQ(Ctime(), avant);
  ASSERT_EQ(DonnerControleTotalAuxUtilisateurs(Chemin(), true), 0);
  EXPECT_EQ(Acl(), accorde);

  // The file system may skip writing an unchanged list, so whether a write is tried shows best
  // where it must fail: a user who may read the folder's list but not change it.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
  // The child needs search permission on the parent folder to reach the tested one by its path.
  chmod(FDossier.Chemin().c_str(), 0755);
  const uint32_t gid = static_cast<uint32_t>(std::stoul(FGid));
  // Without force, the complete list is found and nothing is written, hence 0. With force the
  // write is attempted, and the kernel refuses it to a user who doesn't own the folder.
  EXPECT_EQ(CommeNobody([&] { return AccorderControleTotalAuGroupe(FChemin, gid, false); }), 0);
  EXPECT_EQ(CommeNobody([&] { return AccorderControleTotalAuGroupe(FChemin, gid, true); }), EPERM);
}

TEST_F(ControleTotalTest, FewerRightsAreRewritten) {
  // Three separate ways to lose rights: the group's own entry, its default entry, and the mask,
  // which leaves the entry at rwx but lowers its effective rights to r-x. A check that looked at
  // the entry alone would miss the last one.
  for (const std::string& entree : {"g:" + FGid + ":r-x", "d:g:" + FGid + ":r-x", std::string("m::r-x")}) {
    ASSERT_EQ(DonnerControleTotalAuxUtilisateurs(Chemin(), false), 0);
    const std::string accorde = Acl();
    ASSERT_TRUE(Setfacl(entree)) << entree;
    // Makes sure the list was really reduced; otherwise the final comparison would pass without
    // any repair.
    ASSERT_NE(Acl(), accorde) << entree;
    ASSERT_EQ(DonnerControleTotalAuxUtilisateurs(Chemin(), false), 0);
    EXPECT_EQ(Acl(), accorde) << entree;
  }
}

TEST_F(ControleTotalTest, AFileHasNoDefaultListAndFailuresAreCodes) {
  const std::string fichier = FChemin + "/parametres.xml";
  std::ofstream(fichier) << "<a/>";
  chmod(fichier.c_str(), 0640);
  ASSERT_EQ(DonnerControleTotalAuxUtilisateurs(UTF8ToString(fichier), false), 0);
  EXPECT_EQ(test::SortieGetfacl(fichier), "user::rw-\ngroup::r--\ngroup:" + FGid + ":rwx\nmask::rwx\nother::---\n\n");

  EXPECT_EQ(DonnerControleTotalAuxUtilisateurs(Chemin() + u"/absent", false), ENOENT);
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kValeurGroupeUtilisateurs, TValeurRegistre::Chaine(u"groupe-inexistant-orv")), 0);
  // The folder exists, so this ENOENT can only come from the unknown group name.
  EXPECT_EQ(DonnerControleTotalAuxUtilisateurs(Chemin(), false), ENOENT);
}

TEST(DroitsWindows, TheProductGroupsComeFromTheMachineSettings) {
  test::DossierTemporaire dossier;
  // Read before any value is written, so this expects the built-in name and needs settings that
  // don't hold the value yet.
  EXPECT_EQ(GroupeUtilisateursProduit(), u"kerbel");
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kValeurGroupeUtilisateurs, TValeurRegistre::Chaine(u"root")), 0);
  ASSERT_EQ(cle.EcrireValeur(kValeurGroupeAdministrateurs, TValeurRegistre::Chaine(u"groupe-inexistant-orv")), 0);
  EXPECT_EQ(GroupeUtilisateursProduit(), u"root");
  const TypeGroupesProduit groupes = GroupesProduit();
  // Zero is a real group number, root's, which is why an unknown group is reported as an empty
  // optional and not as 0.
  EXPECT_EQ(groupes.Utilisateurs, 0u);
  EXPECT_EQ(groupes.Administrateurs, std::nullopt);
}

}  // namespace
}  // namespace orv
