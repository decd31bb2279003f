/*
 * Exercises the file system helpers against real files, folders and symbolic links in a temporary
 * directory. Creation, removal and protected reading return 0 or an errno value, which the tests
 * compare exactly, while the existence checks return a plain boolean. Much of the checking
 * concerns links: the existence checks follow them, whereas creation, removal and protected
 * reading must not.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/rtl/FichiersSysteme.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Builds the same small tree for each test: a one-byte file, an empty folder, a link to each, and
// a link whose target "absent" is never made.
class FichiersSysteme : public ::testing::Test {
protected:
  void SetUp() override {
    std::ofstream(FDossier / "fichier") << "x";
    fs::create_directory(FDossier / "dossier");
    fs::create_symlink(FDossier / "fichier", FDossier / "lien");
    fs::create_symlink(FDossier / "absent", FDossier / "lien-mort");
    fs::create_directory_symlink(FDossier / "dossier", FDossier / "lien-dossier");
  }
  String Chemin(const char* ANom) const { return UTF8ToString((FDossier / ANom).string()); }

  // Must stay declared before FDossier, whose initializer calls it: members are initialized in
  // declaration order.
  test::DossierTemporaire FTemporaire;
  const fs::path FDossier = FTemporaire.Chemin();
};

TEST_F(FichiersSysteme, ExistenceIsThatOfARegularFileThroughLinks) {
  EXPECT_TRUE(FichierExiste(Chemin("fichier")));
  EXPECT_TRUE(FichierExiste(Chemin("lien")));
  EXPECT_FALSE(FichierExiste(Chemin("dossier")));
  EXPECT_FALSE(FichierExiste(Chemin("lien-mort")));
  EXPECT_FALSE(FichierExiste(Chemin("absent")));
}

TEST_F(FichiersSysteme, FolderAndPathExistenceFollowLinks) {
  EXPECT_TRUE(DossierExiste(Chemin("dossier")));
  EXPECT_FALSE(DossierExiste(Chemin("fichier")));
  for (const char* present : {"fichier", "dossier", "lien"}) EXPECT_TRUE(CheminExiste(Chemin(present))) << present;
  for (const char* absent : {"lien-mort", "absent"}) EXPECT_FALSE(CheminExiste(Chemin(absent))) << absent;
  EXPECT_FALSE(CheminExiste(u""));
}

TEST_F(FichiersSysteme, NewEmptyFileNeverLandsOnAnExistingNameNorFollowsALink) {
  EXPECT_EQ(CreerFichierVide(Chemin("nouveau")), 0);
  struct stat etat {};
  ASSERT_EQ(::stat((FDossier / "nouveau").c_str(), &etat), 0);
  // The whole permission mask is compared, so a bit granted to the group or to others fails as
  // surely as a missing owner bit.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  EXPECT_EQ(etat.st_size, 0);
  // The dead link counts as a taken name although its target is missing; following it would create
  // a file elsewhere.
  for (const char* pris : {"nouveau", "fichier", "dossier", "lien", "lien-mort"})
    EXPECT_EQ(CreerFichierVide(Chemin(pris)), EEXIST) << pris;
  EXPECT_FALSE(fs::exists(FDossier / "absent"));  // the dead link's target was not created
  EXPECT_EQ(CreerFichierVide(Chemin("absent/dedans")), ENOENT);
}

TEST_F(FichiersSysteme, APrivateFolderIsNewUnforeseeableAndTheOwnersAlone) {
  String premier;
  String second;
  ASSERT_EQ(CreerDossierPrive(Chemin("dossier"), u"essai-", premier), 0);
  // A trailing slash on the parent must be accepted and lead to the same folder.
  ASSERT_EQ(CreerDossierPrive(Chemin("dossier") + u"/", u"essai-", second), 0);
  EXPECT_NE(premier, second);
  for (const String& dossier : {premier, second}) {
    const fs::path chemin = UTF8Encode(dossier);
    EXPECT_EQ(chemin.parent_path(), FDossier / "dossier");
    EXPECT_EQ(chemin.filename().string().rfind("essai-", 0), 0u);
    // Six characters of prefix plus six that vary, which is what makes two calls with the same
    // arguments differ.
    EXPECT_EQ(chemin.filename().string().size(), 12u);
    struct stat etat {};
    // lstat does not follow links, so a link to a folder could not pass for the folder itself.
    ASSERT_EQ(::lstat(chemin.c_str(), &etat), 0);
    EXPECT_TRUE(S_ISDIR(etat.st_mode));
    EXPECT_EQ(etat.st_mode & 07777, 0700u);
  }
  // Starts non-empty to prove that a failure clears the output.
  String rate = u"x";
  EXPECT_EQ(CreerDossierPrive(Chemin("absent"), u"essai-", rate), ENOENT);
  EXPECT_TRUE(rate.empty());
}

TEST_F(FichiersSysteme, OnlyAnEmptyFolderItselfIsRemoved) {
  std::ofstream(FDossier / "dossier" / "contenu") << "y";
  EXPECT_EQ(SupprimerDossierVide(Chemin("dossier")), ENOTEMPTY);
  // The link is refused as not being a folder, and its target is left alone.
  EXPECT_EQ(SupprimerDossierVide(Chemin("lien-dossier")), ENOTDIR);
  EXPECT_EQ(SupprimerDossierVide(Chemin("fichier")), ENOTDIR);
  fs::remove(FDossier / "dossier" / "contenu");
  EXPECT_EQ(SupprimerDossierVide(Chemin("dossier")), 0);
  EXPECT_FALSE(fs::exists(FDossier / "dossier"));
  // symlink_status looks at the link itself; its target is gone by now, so a check that follows
  // links would report nothing there.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(FDossier / "lien-dossier")));
}

TEST_F(FichiersSysteme, LastWriteTimeOfAnOpenFile) {
  const int fd = ::open((FDossier / "fichier").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // futimens takes the access time first and the modification time second; two different values
  // show which one is read back.
  const struct timespec temps[2] = {{1700000000, 0}, {1234567890, 0}};
  ASSERT_EQ(::futimens(fd, temps), 0);
  int64_t secondes = 0;
  EXPECT_TRUE(DateModificationFichier(fd, secondes));
  EXPECT_EQ(secondes, 1234567890);
  EXPECT_TRUE(CloseHandle(fd));
  // The descriptor number is still held but closed, so both calls must report failure.
  EXPECT_FALSE(DateModificationFichier(fd, secondes));
  EXPECT_FALSE(CloseHandle(fd));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Write permission for the group (0664) or for others (0646) is enough to refuse the file, while
// read permission for them (0644) is not. A final link is refused without being followed, and a
// folder is refused as well.
TEST_F(FichiersSysteme, AProtectedFileIsReadOnlyWhenItsOwnerAloneCanHaveWrittenIt) {
  std::ofstream(FDossier / "grand") << std::string(100, 'g');
  struct Cas {
    const char* Nom;
    mode_t Mode;  // 0: left as made
    int Attendu;
  } cas[] = {
      {"fichier", 0600, 0}, {"fichier", 0644, 0},  {"fichier", 0664, EPERM}, {"fichier", 0646, EPERM},
      {"lien", 0, ELOOP},   {"dossier", 0, EPERM}, {"absent", 0, ENOENT},    {"grand", 0644, EFBIG},
  };
  for (const Cas& c : cas) {
    // The mode is set explicitly because the process umask would otherwise decide it, and because
    // successive rows reuse "fichier".
    if (c.Mode) fs::permissions(FDossier / c.Nom, static_cast<fs::perms>(c.Mode));
    // Filled beforehand so that a refused read must empty it. The limit of 64 bytes lets the
    // one-byte file through and stops the 100-byte "grand".
    TBytes contenu{1, 2};
    EXPECT_EQ(LireFichierProtege(Chemin(c.Nom), 64, contenu), c.Attendu) << c.Nom << " " << std::oct << c.Mode;
    if (c.Attendu == 0)
      EXPECT_EQ(contenu, TBytes{'x'});
    else
      EXPECT_TRUE(contenu.empty()) << c.Nom;
  }
}

}  // namespace
}  // namespace orv
