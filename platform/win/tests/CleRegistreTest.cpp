/*
 * Exercises the file-backed registry through its public calls and then checks the hive files
 * themselves: their text, their permissions and what lies beside them. The fixture gives the tests
 * a temporary folder and collects the hive reports in FRapports, so a test can require a report or
 * its absence. Some tests fork real processes to check concurrent writes and a death in the middle
 * of a write; others overwrite a hive by hand and expect the next opening to notice.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/CleRegistre.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

std::string LireCleRegistre(const fs::path& AP) { return test::LireFichierTexte(AP); }

// Both hives in a fresh temporary folder.
class CleRegistreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The user's hive a level down, as under $XDG_CONFIG_HOME.
    FEnvironnement.Definir("ORV_REGISTRE_UTILISATEUR", (FDossier / "utilisateur" / "kerbel").string());
    // The former report handler is kept for TearDown.
    FAncienRapport = DefinirRapportRuche([this](const String& AM) { FRapports.push_back(AM); });
  }
  void TearDown() override {
    // The handler set in SetUp captures this, so it must be gone before the fixture is destroyed.
    DefinirRapportRuche(FAncienRapport);
  }

  // An ASSERT that fails here leaves only this helper: the test is marked as failed, but its body
  // goes on after the call.
  static void Ecrire(HKEY ARacine, StringView AChemin, StringView ANom, const TValeurRegistre& AV) {
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(ARacine, AChemin, KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(ANom, AV), 0);
  }

  test::DossierTemporaire FTemporaire;
  // Initialised from FTemporaire, so it must stay declared after it.
  const fs::path FDossier = FTemporaire.Chemin();
  test::SurchargeEnvironnement FEnvironnement;
  std::vector<String> FRapports;
  TRapportRuche FAncienRapport;
};

TEST_F(CleRegistreTest, KeysAreCreatedOpenedReadAndWrittenInTheirOwnHive) {
  TCleRegistre cle;
  // Opening never creates: a missing key gives ENOENT and leaves the object closed.
  EXPECT_EQ(cle.Ouvrir(HKEY_CURRENT_USER, u"Software\\Kerbel", KEY_READ), ENOENT);
  EXPECT_FALSE(cle.EstOuverte());

  // Written with a leading backslash and capitals, then opened below without the backslash and in
  // lower case: both spellings must reach the same key.
  Ecrire(HKEY_CURRENT_USER, u"\\Software\\Kerbel\\Locales", u"/opt/kerbel/console",
         TValeurRegistre::Entier32(1036));
  ASSERT_EQ(cle.Ouvrir(HKEY_CURRENT_USER, u"software\\kerbel\\locales", KEY_READ), 0);
  TValeurRegistre v;
  uint32_t langue = 0;
  ASSERT_EQ(cle.LireValeur(u"/opt/kerbel/console", v), 0);
  ASSERT_TRUE(v.LireEntier32(langue));
  EXPECT_EQ(langue, 1036u);
  EXPECT_EQ(cle.LireValeur(u"absente", v), ENOENT);
  // Read access only: writing is refused.
  EXPECT_EQ(cle.EcrireValeur(u"x", TValeurRegistre::Entier32(1)), EACCES);

  // The other hive is another file.
  EXPECT_EQ(cle.Ouvrir(HKEY_LOCAL_MACHINE, u"Software\\Kerbel\\Locales", KEY_READ), ENOENT);
  EXPECT_EQ(FichierRuche(HKEY_CURRENT_USER), (FDossier / "utilisateur/kerbel/registre.ruche").string());
  // Each parent key has a section of its own, names keep the case they were created with, and 1036
  // is written in hexadecimal as 0000040c.
  EXPECT_EQ(LireCleRegistre(FichierRuche(HKEY_CURRENT_USER)),
            "KerbelRegistre 1\n[Software]\n[Software\\Kerbel]\n[Software\\Kerbel\\Locales]\n"
            "\"/opt/kerbel/console\"=dword:0000040c\n");
  // The user's hive is private to its owner.
  EXPECT_EQ(fs::status(FichierRuche(HKEY_CURRENT_USER)).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// The machine's secrets have their own hive, for its owner only (a wider mode found is narrowed,
// and told); the shared machine hive stays readable by every account.
TEST_F(CleRegistreTest, TheMachineSecretsHaveAnOwnerOnlyHiveTheSharedSettingsStayReadable) {
  // The two paths differ in case from those used to read them back, so the choice between the
  // shared and the secret hive cannot depend on case.
  Ecrire(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", u"GroupeAdministrateurs", TValeurRegistre::Chaine(u"adm"));
  Ecrire(HKEY_LOCAL_MACHINE, u"software\\kerbel\\secrets\\Base", u"Cle", TValeurRegistre::Binaire({1, 2, 3}));
  const fs::path partagee = FichierRuche(HKEY_LOCAL_MACHINE);
  const fs::path secrets = FichierRuche(HKEY_LOCAL_MACHINE, u"Software\\Kerbel\\Secrets\\Base");
  ASSERT_NE(secrets, partagee);
  EXPECT_EQ(secrets.parent_path(), partagee.parent_path());
  const auto privee = fs::perms::owner_read | fs::perms::owner_write;
  EXPECT_EQ(fs::status(partagee).permissions() & fs::perms::all,
            privee | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(fs::status(secrets).permissions() & fs::perms::all, privee);
  // Neither file may mention the other's key: a secret's name must not show in the readable hive
  // either.
  EXPECT_EQ(LireCleRegistre(partagee).find("Secrets"), std::string::npos);
  EXPECT_EQ(LireCleRegistre(secrets).find("Systeme"), std::string::npos);

  // Widens the secret hive to 0644 by hand; the read that follows must still succeed, and bring it
  // back to 0600.
  fs::permissions(secrets, privee | fs::perms::group_read | fs::perms::others_read);
  TValeurRegistre v;
  ASSERT_EQ(LireValeurRegistre(HKEY_LOCAL_MACHINE, u"Software\\Kerbel\\Secrets\\Base", u"Cle", v), 0);
  EXPECT_EQ(v.Donnees, (TBytes{1, 2, 3}));
  EXPECT_EQ(fs::status(secrets).permissions() & fs::perms::all, privee);
  // Exactly one report: the two writes at the start must have raised none.
  ASSERT_EQ(FRapports.size(), 1u);
  EXPECT_NE(FRapports[0].find(u"étaient trop larges : passés de 0644 en 0600."), String::npos)
      << UTF8Encode(FRapports[0]);
  // Reading the shared hive narrows nothing.
  ASSERT_EQ(LireValeurRegistre(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", u"GroupeAdministrateurs", v), 0);
  EXPECT_EQ(fs::status(partagee).permissions() & fs::perms::all,
            privee | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(FRapports.size(), 1u);
}

TEST_F(CleRegistreTest, ValuesAreRemovedByName) {
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_CURRENT_USER, u"Software\\Kerbel\\Parametres SMTP", KEY_ALL_ACCESS), 0);
  ASSERT_EQ(cle.EcrireValeur(u"JetonAcces", TValeurRegistre::Binaire({1, 2})), 0);
  ASSERT_EQ(cle.EcrireValeur(u"TimeOut", TValeurRegistre::Entier32(5)), 0);
  // The name is matched without regard to case.
  EXPECT_EQ(cle.SupprimerValeur(u"jetonacces"), 0);
  EXPECT_EQ(cle.SupprimerValeur(u"JetonAcces"), 0);  // already gone: nothing to do
  TValeurRegistre v;
  EXPECT_EQ(cle.LireValeur(u"JetonAcces", v), ENOENT);
  EXPECT_EQ(cle.LireValeur(u"TimeOut", v), 0);
  // A second object on the same key, while the first is still open with full access: the right to
  // remove belongs to each opening, not to the key.
  TCleRegistre lecture;
  ASSERT_EQ(lecture.Ouvrir(HKEY_CURRENT_USER, u"Software\\Kerbel\\Parametres SMTP", KEY_READ), 0);
  EXPECT_EQ(lecture.SupprimerValeur(u"TimeOut"), EACCES);
}

TEST_F(CleRegistreTest, The32And64BitViewsAreOneStore) {
  TCleRegistre cle;
  // Written through the 32-bit view and read through the 64-bit one: the flags are accepted but
  // must not lead to separate keys.
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"Software\\Kerbel\\Traces", KEY_WRITE | KEY_WOW64_32KEY), 0);
  ASSERT_EQ(cle.EcrireValeur(u"EtatsServeur", TValeurRegistre::Entier32(2)), 0);
  TCleRegistre lecture;
  ASSERT_EQ(lecture.Ouvrir(HKEY_LOCAL_MACHINE, u"Software\\Kerbel\\Traces", KEY_READ | KEY_WOW64_64KEY), 0);
  TValeurRegistre v;
  EXPECT_EQ(lecture.LireValeur(u"EtatsServeur", v), 0);
  EXPECT_EQ(v, TValeurRegistre::Entier32(2));
}

TEST_F(CleRegistreTest, TwoProcessesWritingOneKeyAtOnceKeepEachOthersValues) {
  // Creates the key before the fork, since the children only open it.
  Ecrire(HKEY_CURRENT_USER, u"Software\\Kerbel\\Partage", u"depart", TValeurRegistre::Entier32(0));
  constexpr int kEcritures = 40;
  pid_t enfants[2];
  for (int e = 0; e < 2; ++e) {
    enfants[e] = fork();
    ASSERT_GE(enfants[e], 0);
    // The child leaves through _exit on every path; otherwise it would carry on with the loop, the
    // checks and the fixture's teardown as a second copy of the test.
    if (enfants[e] == 0) {
      TCleRegistre cle;
      // Distinct exit codes tell a failed opening (2) from a failed write (3).
      if (cle.Ouvrir(HKEY_CURRENT_USER, u"Software\\Kerbel\\Partage", KEY_WRITE) != 0) _exit(2);
      for (int i = 0; i < kEcritures; ++i) {
        // One child writes A0 to A39, the other B0 to B39. As no name is shared, a value missing
        // afterwards means that one process wrote the hive back from a stale copy.
        String nom = (e == 0 ? u"A" : u"B") + AsciiVersString(std::to_string(i));
        if (cle.EcrireValeur(nom, TValeurRegistre::Entier32(static_cast<uint32_t>(i))) != 0) _exit(3);
      }
      _exit(0);
    }
  }
  // Both children must have ended before the hive is read, or values still to come would look
  // lost.
  for (pid_t p : enfants) {
    int statut = 0;
    ASSERT_EQ(waitpid(p, &statut, 0), p);
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 0);
  }
  TCleRegistre cle;
  ASSERT_EQ(cle.Ouvrir(HKEY_CURRENT_USER, u"Software\\Kerbel\\Partage", KEY_READ), 0);
  for (const char16_t* prefixe : {u"A", u"B"})
    for (int i = 0; i < kEcritures; ++i) {
      TValeurRegistre v;
      String nom = prefixe + AsciiVersString(std::to_string(i));
      ASSERT_EQ(cle.LireValeur(nom, v), 0) << UTF8Encode(nom);
      EXPECT_EQ(v, TValeurRegistre::Entier32(static_cast<uint32_t>(i)));
    }
}

TEST_F(CleRegistreTest, AWriteInterruptedBeforeTheRenameLeavesThePreviousHiveWhole) {
  Ecrire(HKEY_CURRENT_USER, u"Software\\Kerbel", u"Avant", TValeurRegistre::Chaine(u"garde"));
  const std::string avant = LireCleRegistre(FichierRuche(HKEY_CURRENT_USER));

  pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    // Set after the fork, so only the child has the hook; the parent's later writes run normally.
    GCrochetAvantRemplacementRuche = [] { _exit(7); };  // dies with the new file written but not in place
    TCleRegistre cle;
    cle.Ouvrir(HKEY_CURRENT_USER, u"Software\\Kerbel", KEY_WRITE);
    cle.EcrireValeur(u"Apres", TValeurRegistre::Chaine(u"perdue"));
    // Reached only if the hook did not run, so the exit code 7 expected below proves that the
    // write got as far as the replacement.
    _exit(0);
  }
  int statut = 0;
  ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
  ASSERT_EQ(WEXITSTATUS(statut), 7);

  EXPECT_EQ(LireCleRegistre(FichierRuche(HKEY_CURRENT_USER)), avant);
  // The lock died with the process; the next writer works and clears the abandoned file.
  Ecrire(HKEY_CURRENT_USER, u"Software\\Kerbel", u"Ensuite", TValeurRegistre::Entier32(1));
  TCleRegistre cle;
  ASSERT_EQ(cle.Ouvrir(HKEY_CURRENT_USER, u"Software\\Kerbel", KEY_READ), 0);
  TValeurRegistre v;
  EXPECT_EQ(cle.LireValeur(u"Avant", v), 0);
  // The interrupted value must not surface later, even after another write has succeeded.
  EXPECT_EQ(cle.LireValeur(u"Apres", v), ENOENT);
  // rfind with position 0 tests for a prefix: no temporary file may remain beside the hive.
  for (const auto& ent : fs::directory_iterator(fs::path(FichierRuche(HKEY_CURRENT_USER)).parent_path()))
    EXPECT_NE(ent.path().filename().string().rfind(".~registre.ruche.", 0), 0u) << ent.path();
}

TEST_F(CleRegistreTest, ACorruptHiveIsReportedAndSetAsideNeverEmptied) {
  Ecrire(HKEY_LOCAL_MACHINE, u"Software\\Kerbel", u"x", TValeurRegistre::Entier32(1));
  const std::string fichier = FichierRuche(HKEY_LOCAL_MACHINE);
  // The header and the section are valid; "zz" on the third line is not hexadecimal, hence the
  // "ligne 3" looked for in the report.
  const std::string abime = "KerbelRegistre 1\n[Software\\Kerbel]\n\"x\"=dword:zz\n";
  { std::ofstream(fichier, std::ios::binary | std::ios::trunc) << abime; }

  TCleRegistre cle;
  EXPECT_EQ(cle.Ouvrir(HKEY_LOCAL_MACHINE, u"Software\\Kerbel", KEY_READ), EBADMSG);
  ASSERT_EQ(FRapports.size(), 1u);
  EXPECT_NE(FRapports[0].find(u"est corrompue (ligne 3"), String::npos) << UTF8Encode(FRapports[0]);
  // The damaged file is moved, not copied: its old name is free again.
  EXPECT_FALSE(fs::exists(fichier));
  int aCote = 0;
  for (const auto& ent : fs::directory_iterator(fs::path(fichier).parent_path()))
    if (ent.path().filename().string().rfind("registre.ruche.corrompue-", 0) == 0) {
      ++aCote;
      // The file set aside must hold the damaged bytes unchanged, and the report must give its
      // path so that it can be found.
      EXPECT_EQ(LireCleRegistre(ent.path()), abime);
      EXPECT_NE(FRapports[0].find(UTF8ToString(ent.path().string())), String::npos);
    }
  EXPECT_EQ(aCote, 1);
  // The registry goes on from an empty hive.
  Ecrire(HKEY_LOCAL_MACHINE, u"Software\\Kerbel", u"y", TValeurRegistre::Entier32(2));
}

TEST_F(CleRegistreTest, AHiveOfANewerVersionIsNeitherReadNorTouched) {
  // Writing a value first creates the folder and the file that are then overwritten.
  Ecrire(HKEY_CURRENT_USER, u"Software", u"x", TValeurRegistre::Entier32(1));
  const std::string fichier = FichierRuche(HKEY_CURRENT_USER);
  const std::string future = "KerbelRegistre 2\n{format futur}\n";
  { std::ofstream(fichier, std::ios::binary | std::ios::trunc) << future; }
  TCleRegistre cle;
  // An unknown version gives ENOTSUP, not the EBADMSG of a corrupt hive, so the file is not set
  // aside. Creating a key is refused as well, because it would rewrite the file.
  EXPECT_EQ(cle.Ouvrir(HKEY_CURRENT_USER, u"Software", KEY_READ), ENOTSUP);
  EXPECT_EQ(cle.Creer(HKEY_CURRENT_USER, u"Software\\Autre", KEY_WRITE), ENOTSUP);
  EXPECT_EQ(LireCleRegistre(fichier), future);
  EXPECT_TRUE(FRapports.empty());
}

}  // namespace
}  // namespace orv
