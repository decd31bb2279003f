/*
 * Checks the file, folder and drive helpers against real files in a temporary folder. Each test
 * builds its own small tree, calls the helpers with text paths and verifies the outcome through
 * std::filesystem or stat. Missing paths get special attention: depending on the helper they give
 * zero, false, a status or an exception.
 */
#include "system/windows/Fichiers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Systeme.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

String Texte(const fs::path& AP) { return UTF8ToString(AP.string()); }

void EcrireFichierEssai(const fs::path& AP, const std::string& AContenu = "") { std::ofstream(AP) << AContenu; }

TEST(Fichiers, ReadableSizes) {
  const int64_t ko = 1024;
  // Values show three significant digits: 1536 / 1024 gives 1,50 and 10240 / 1024 gives 10,0. One
  // byte under a Mo is still counted in Ko and rounds up to 1024Ko, so the unit depends on the
  // exact size and not on the rounded one. Beyond 1024 To the unit stays To.
  struct {
    int64_t taille;
    const char16_t* texte;
  } cas[] = {
      {0, u"0,00o."},           {100, u"100o."},          {1023, u"1023o."},
      {1536, u"1,50Ko"},        {10 * ko, u"10,0Ko"},     {ko * ko - 1, u"1024Ko"},
      {5 * ko * ko, u"5,00Mo"}, {ko * ko * ko * ko, u"1,00To"}, {ko * ko * ko * ko * ko, u"1024To"},
  };
  for (const auto& c : cas) EXPECT_EQ(TFile::TailleEnChaine(c.taille), c.texte) << c.taille;
}

TEST(Fichiers, TemporaryFilesAreCreatedPrivateUnderAFreshName) {
  test::DossierTemporaire dossier;
  const String nom = TFile::CreerFichierTemporaire(Texte(dossier.Chemin()), u"Verificateur", u".log");
  const fs::path p = UTF8Encode(nom);
  EXPECT_EQ(p.parent_path(), dossier.Chemin());
  const std::string simple = p.filename().string();
  // The prefix and its underscore take 13 characters, the identifier in braces 38 and the
  // extension 4, so 55 in all.
  ASSERT_EQ(simple.size(), std::string("Verificateur_").size() + 38 + 4) << simple;
  EXPECT_EQ(simple.rfind("Verificateur_{", 0), 0u);
  EXPECT_EQ(simple.substr(simple.size() - 5), "}.log");
  struct stat st {};
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  // Only the owner may read or write the file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(TFile::CreerFichierTemporaire(Texte(dossier.Chemin()), u"Verificateur", u".log"), nom);

  // This call only proposes a name and creates nothing. An empty folder stands for the system's
  // temporary one.
  const String libre = TFile::GetNomFichierTemporaire(u"", u"x", u".tmp");
  EXPECT_FALSE(fs::exists(UTF8Encode(libre)));
  EXPECT_EQ(fs::path(UTF8Encode(libre)).parent_path(), fs::path(UTF8Encode(DossierTemporaireSysteme())));

  EXPECT_THROW(TFile::CreerFichierTemporaire(Texte(dossier.Chemin() / "absent"), u"x", u""), EFCreateError);
}

TEST(Fichiers, SizesTimesNamesAndTheRightToWrite) {
  test::DossierTemporaire dossier;
  const fs::path f = dossier.Chemin() / "a.txt";
  EcrireFichierEssai(f, "12345");
  EXPECT_EQ(TFile::GetSize(Texte(f)), 5);
  EXPECT_EQ(TFile::GetSize(Texte(dossier.Chemin() / "absent")), 0);
  // Times are counted in days, so the tolerance of 1/24/60 is one minute.
  EXPECT_NEAR(TFile::LastWriteTime(Texte(f)), Now(), 1.0 / 24 / 60);
  EXPECT_EQ(TFile::LastWriteTime(Texte(dossier.Chemin() / "absent")), 0);
  // A name that already has a folder part is returned unchanged, even when relative; a bare name
  // gets the current folder in front.
  EXPECT_EQ(TFile::ExpandName(u"dossier/x.txt"), u"dossier/x.txt");
  EXPECT_EQ(TFile::ExpandName(u"x.txt"), Texte(fs::current_path() / "x.txt"));
  EXPECT_TRUE(TFile::DroitReelDEcrireDansRepertoire(Texte(dossier.Chemin())));
  EXPECT_FALSE(TFile::DroitReelDEcrireDansRepertoire(Texte(dossier.Chemin() / "absent")));
  // Only a.txt may remain: testing the right to write must leave nothing behind in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier.Chemin()), fs::directory_iterator()), 1);
}

TEST(Fichiers, FoldersAreCreatedListedAndEmptiedWithoutFollowingLinks) {
  test::DossierTemporaire dossier;
  const fs::path d = dossier.Chemin() / "a" / "b";
  EXPECT_FALSE(TDirectory::CreateDirectory(u""));
  // The parent "a" doesn't exist yet, so it has to be created on the way.
  ASSERT_TRUE(TDirectory::CreateDirectory(Texte(d)));
  EXPECT_TRUE(TDirectory::Exists(Texte(d)));
  EcrireFichierEssai(d / "un.TXT");
  EcrireFichierEssai(d / "deux.csv");
  fs::create_directory(d / "sous");
  EcrireFichierEssai(d / "sous" / "trois.txt");
  // A link to a folder outside: removed as a link, its target's content kept.
  const fs::path dehors = dossier.Chemin() / "dehors";
  fs::create_directory(dehors);
  EcrireFichierEssai(dehors / "garde.txt");
  fs::create_directory_symlink(dehors, d / "lien");

  // The order in which a folder lists its entries is not defined, so results with several names
  // are sorted before they are compared.
  auto trie = [](std::vector<String> AV) {
    std::sort(AV.begin(), AV.end());
    return AV;
  };
  // The pattern *.* also matches names without a dot, such as "sous". With the last argument true,
  // folders are left out, and so is the link that leads to one.
  EXPECT_EQ(trie(TDirectory::GetFiles(Texte(d), u"*.*", false)),
            (std::vector<String>{u"deux.csv", u"lien", u"sous", u"un.TXT"}));
  EXPECT_EQ(trie(TDirectory::GetFiles(Texte(d), u"*.*", true)), (std::vector<String>{u"deux.csv", u"un.TXT"}));
  // Letter case is ignored, which is how un.TXT is found. The search stays in the given folder, so
  // sous/trois.txt is not listed.
  EXPECT_EQ(TDirectory::GetFiles(Texte(d), u"*.txt", true), (std::vector<String>{u"un.TXT"}));
  EXPECT_EQ(TDirectory::GetFiles(Texte(d), u"d?ux.*", true), (std::vector<String>{u"deux.csv"}));

  EXPECT_TRUE(TDirectory::DeleteContent(Texte(d), u"*.csv"));
  EXPECT_FALSE(fs::exists(d / "deux.csv"));
  EXPECT_TRUE(fs::exists(d / "un.TXT"));
  EXPECT_TRUE(TDirectory::Delete(Texte(dossier.Chemin() / "a"), true));
  EXPECT_FALSE(fs::exists(dossier.Chemin() / "a"));
  EXPECT_TRUE(fs::exists(dehors / "garde.txt"));
  // The folder is already gone, and deleting a missing folder returns false.
  EXPECT_FALSE(TDirectory::Delete(Texte(dossier.Chemin() / "a"), false));
}

TEST(Fichiers, DrivesOfLocalPathsAndTheirStatus) {
  test::DossierTemporaire dossier;
  EXPECT_FALSE(TKBPartition::EstDisqueDistant(u""));
  EXPECT_FALSE(TKBPartition::EstDisqueDistant(Texte(dossier.Chemin())));
  // A path that doesn't exist yet must still get an answer.
  EXPECT_FALSE(TKBPartition::EstDisqueDistant(Texte(dossier.Chemin() / "pas" / "encore")));
  EXPECT_EQ(TKBPartition::GetVolumeInformation(u""), 0u);
  // Holds only where the temporary folder is on the same volume as /tmp.
  EXPECT_EQ(TKBPartition::GetVolumeInformation(Texte(dossier.Chemin())),
            TKBPartition::GetVolumeInformation(u"/tmp"));

  String message;
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(Texte(dossier.Chemin()), &message, true), DS_DiskIsEmpty);
  EcrireFichierEssai(dossier.Chemin() / "f");
  message.clear();
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(Texte(dossier.Chemin()), &message, true), DS_DiskHasFiles);
  EXPECT_EQ(message, u"");
  // A plain file is accepted as well as a folder, and the message pointer may be null.
  EXPECT_TRUE(TDisqueInfos::LeDisqueEstPret(Texte(dossier.Chemin() / "f"), nullptr, false));

  const fs::path absent = dossier.Chemin() / "absent";
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(Texte(absent), &message, true), DS_PathNotFound);
  // The message is the system's text followed by the path, to which a slash is added.
  EXPECT_EQ(message, UTF8ToString(std::strerror(ENOENT)) + u" (" + Texte(absent) + u"/)");
  EXPECT_FALSE(TDisqueInfos::LeDisqueEstPret(Texte(absent), nullptr, true));

  EXPECT_EQ(TDisqueInfos::StatutDeErreur(ENOMEDIUM), DS_NoDiskInDrive);
  EXPECT_EQ(TDisqueInfos::StatutDeErreur(ENOSPC), DS_DiskIsFull);
  EXPECT_EQ(TDisqueInfos::StatutDeErreur(EHOSTUNREACH), DS_NetworkUnReachable);
  // An error without a status of its own falls back to the unknown one.
  EXPECT_EQ(TDisqueInfos::StatutDeErreur(EIO), DS_UnKnown);
}

}  // namespace
}  // namespace orv
