/*
 * Checks the lock that holders of one path share, and the stamp that tells a replaced file from
 * the one seen before. Both tests work on real files in a temporary folder.
 */
#include "platform/rtl/VerrouFichier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/rtl/FichiersSysteme.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"

namespace orv {

namespace {

uint32_t ModeVerrouFichier(const std::filesystem::path& AChemin) {
  struct stat etat {};
  EXPECT_EQ(::stat(AChemin.c_str(), &etat), 0);
  // Drops the file type but keeps the sticky bit along with the permissions, hence 01777 for the
  // lock folder.
  return etat.st_mode & 07777;
}

// Two holders of one lock file (two open descriptions, as two processes have) exclude each other.
TEST(VerrouFichier, TwoHoldersOfOneFileExcludeEachOther) {
  test::DossierTemporaire dossier;
  ASSERT_EQ(PreparerDossierVerrousPartage(dossier.Sous("run/verrous")), 0);
  EXPECT_EQ(ModeVerrouFichier(dossier / "run/verrous"), 01777u);
  const String fichier = dossier.Sous("run/verrous/Global\\0123");
  TVerrouFichier premier(fichier);
  TVerrouFichier second(fichier);
  EXPECT_EQ(ModeVerrouFichier(dossier / "run/verrous/Global\\0123"), 0666u);

  premier.Prendre();
  std::atomic<bool> pris{false};
  std::thread autre([&] {
    second.Prendre();
    pris = true;
    second.Rendre();
  });
  // Leaves the second holder time to block in Prendre; had it been let through, pris would already
  // be true.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(pris.load());
  premier.Rendre();
  autre.join();
  EXPECT_TRUE(pris.load());

  test::EcrireFichier(dossier / "fichier", "x");
  EXPECT_EQ(PreparerDossierVerrousPartage(dossier.Sous("fichier")), ENOTDIR);
}

TEST(VerrouFichier, StampChangesWhenTheFileIsReplaced) {
  test::DossierTemporaire dossier;
  test::EcrireFichier(dossier / "a", "1");
  TEmpreinteFichier avant, apres;
  ASSERT_TRUE(EmpreinteFichier(dossier.Sous("a"), avant));
  // Same content and size as the first file, so neither can be what tells the two stamps apart.
  test::EcrireFichier(dossier / "b", "1");
  std::filesystem::rename(dossier / "b", dossier / "a");
  ASSERT_TRUE(EmpreinteFichier(dossier.Sous("a"), apres));
  EXPECT_FALSE(avant == apres);
  EXPECT_FALSE(EmpreinteFichier(dossier.Sous("absent"), apres));
  // A failed call resets the stamp: apres still held that of the replaced file.
  EXPECT_TRUE(apres == TEmpreinteFichier{});
}

}  // namespace

}  // namespace orv
