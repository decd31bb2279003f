/*
 * Checks the system helpers against the machine that runs the tests and against fixed texts.
 * Administrator rights are tried as root in the test process, then in forked children that become
 * "nobody" and pass the verdict back as an exit code. The registry setting that names the group is
 * written between two such children, so the second one sees the new group. The remaining tests
 * call one helper at a time and share no state.
 */
#include "system/windows/OutilsSysteme.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/rtl/Exceptions.h"
#include "platform/win/CleRegistre.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// Runs the test in a child that has dropped root for the account "nobody": 0 when it answered
// false, 1 when true, 2 on an exception.
int AdministrateurCommeNobody() {
  pid_t p = fork();
  if (p == 0) {
    const passwd* pw = getpwnam("nobody");
    // The order matters: setgroups and setgid need root, so setuid comes last. Code 3 means that
    // the switch of account failed.
    if (!pw || setgroups(0, nullptr) != 0 || setgid(pw->pw_gid) != 0 || setuid(pw->pw_uid) != 0) _exit(3);
    try {
      _exit(UtilisateurEstAdministrateur() ? 1 : 0);
    } catch (...) {
      _exit(2);
    }
  }
  int statut = 0;
  waitpid(p, &statut, 0);
  // A child ended by a signal has no exit code and gives -1, which matches neither expected
  // answer.
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

TEST(OutilsSysteme, AdministratorIsRootOrAMemberOfTheGroupOfTheMachineSetting) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
  test::DossierTemporaire dossier;
  chmod(dossier.Chemin().c_str(), 0755);
  EXPECT_TRUE(UtilisateurEstAdministrateur());
  // "nobody" is not in the default group "sudo"...
  EXPECT_EQ(AdministrateurCommeNobody(), 0);
  // ...but is in its own primary group when the setting names it.
  const group* gr = getgrgid(getpwnam("nobody")->pw_gid);
  ASSERT_NE(gr, nullptr);
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kValeurGroupeAdministrateurs, TValeurRegistre::Chaine(UTF8ToString(gr->gr_name))), 0);
  EXPECT_EQ(AdministrateurCommeNobody(), 1);
}

TEST(OutilsSysteme, UserSessionMemoryAndLocaleNames) {
  const passwd* pw = getpwuid(geteuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(NomUtilisateurCourant(NameSamCompatible), UTF8ToString(pw->pw_name));
  EXPECT_FALSE(NomUtilisateurCourant(NameDisplay).empty());
  EXPECT_NO_THROW(IdentifiantSessionCourante());
  EXPECT_GT(TMemory::ProcessMemory(), 0u);

  EXPECT_EQ(LCIDVersNomLocale(1036), u"fr-FR");
  EXPECT_EQ(LCIDVersNomLocale(0x0409), u"en-US");
  try {
    LCIDVersNomLocale(0x7FFFF);
    ADD_FAILURE() << "unknown identifier accepted";
  } catch (const Exception& e) {
    // rfind with position 0 is a prefix test: the system's own text after the colon is left free.
    EXPECT_EQ(e.Message().rfind(u"Erreur interne (LCIDToLocaleName, 0x00000016) : ", 0), 0u)
        << e.what();
  }
}

TEST(OutilsSysteme, BytePositionsAndNonNullEmptyTexts) {
  const uint8_t tampon[] = {1, 2, 3, 2, 3, 4};
  const uint8_t motif[] = {2, 3, 4};
  // Positions count from 0. At index 1 the bytes are 2, 3, 2, so the whole pattern first fits at
  // 3, while its first two bytes already fit at 1.
  EXPECT_EQ(PositionOctets(motif, 3, tampon, 6), 3);
  EXPECT_EQ(PositionOctets(motif, 2, tampon, 6), 1);
  EXPECT_EQ(PositionOctets(motif, 3, tampon, 2), -1);  // buffer shorter than the pattern
  EXPECT_EQ(PositionOctets(motif + 2, 1, tampon, 3), -1);
  EXPECT_TRUE(EstChaineVideNonNulle(u""));
  EXPECT_FALSE(EstChaineVideNonNulle(nullptr));
  EXPECT_FALSE(EstChaineVideNonNulle(u"a"));
}

TEST(OutilsSysteme, UrlAndFormValueEscaping) {
  EXPECT_EQ(EchapperValeurFormulaire(u"a b&c=d/é~_.-"), u"a+b%26c%3Dd%2F%C3%A9~_.-");
  // With no flags the percent sign stays as it is, and escaping stops at the question mark: the
  // space after it is kept.
  EXPECT_EQ(EchapperUrl(u"/dossier/a b%<é>?x y#z", 0), u"/dossier/a%20b%%3C%C3%A9%3E?x y#z");
  EXPECT_EQ(EchapperUrl(u"a b/c?d%", URL_ESCAPE_SEGMENT_ONLY | URL_ESCAPE_PERCENT), u"a%20b%2Fc%3Fd%25");
}

}  // namespace
}  // namespace orv
