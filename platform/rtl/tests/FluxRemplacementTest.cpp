/*
 * Checks that a file is replaced as a whole or not at all. New content goes into a temporary file
 * beside the target and takes its name only on validation; without it, the old content stays and
 * the temporary file disappears. The tests cover the stream, the single-call form and the removal
 * of leftovers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FluxRemplacement.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class FluxRemplacement : public ::testing::Test {
protected:
  void SetUp() override {
    FFichier = FDossier / "journal.xml";
    std::ofstream(FFichier) << "ancien";
    // Mode 0640 differs from the 0600 passed to Remplacer later, so keeping the old mode and
    // applying the given one cannot be confused.
    fs::permissions(FFichier, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  }
  std::string Contenu() {
    std::ifstream f(FFichier);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // Counts every entry, dot files included, so a forgotten temporary file shows up.
  size_t NombreFichiers() {
    return static_cast<size_t>(std::distance(fs::directory_iterator(FDossier), fs::directory_iterator()));
  }

  test::DossierTemporaire FTemporaire;
  const fs::path FDossier = FTemporaire.Chemin();
  fs::path FFichier;
};

TEST_F(FluxRemplacement, ReplacesOnlyOnceValidated) {
  const String nom = UTF8ToString(FFichier.string());
  {
    TFluxRemplacementFichier flux(nom);
    flux.WriteBuffer("nouv", 4);
    EXPECT_EQ(Contenu(), "ancien");  // readers still see the old file
    flux.WriteBuffer("eau", 3);
    flux.Valider();
  }
  EXPECT_EQ(Contenu(), "nouveau");
  EXPECT_EQ(fs::status(FFichier).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  {
    // Leaving the scope without calling Valider abandons the text; the destructor is what cleans
    // up.
    TFluxRemplacementFichier abandon(nom);
    abandon.WriteBuffer("perdu", 5);
  }
  EXPECT_EQ(Contenu(), "nouveau");
  EXPECT_EQ(NombreFichiers(), 1u);  // no temporary file left behind
}

TEST_F(FluxRemplacement, MissingFolderRaisesWithTheFileName) {
  const String nom = UTF8ToString((FDossier / "absent" / "x.xml").string());
  try {
    TFluxRemplacementFichier flux(nom);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.Message().find(nom), String::npos);
  }
}

TEST_F(FluxRemplacement, WholeContentInOneCallGivesTheSystemErrorAndTheNewFileItsMode) {
  const String nom = UTF8ToString(FFichier.string());
  // Static so that a lambda without captures can set it, and reset on the next line because it
  // outlives one run of the test.
  static bool appele;
  appele = false;
  EXPECT_EQ(TFluxRemplacementFichier::Remplacer(nom, "remplacé", 0600, [] { appele = true; }), 0);
  EXPECT_TRUE(appele);
  EXPECT_EQ(Contenu(), "remplacé");
  // An existing file keeps its mode; a new one takes the mode given.
  EXPECT_EQ(fs::status(FFichier).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::path nouveau = FDossier / "nouveau";
  EXPECT_EQ(TFluxRemplacementFichier::Remplacer(UTF8ToString(nouveau.string()), "x", 0600), 0);
  EXPECT_EQ(fs::status(nouveau).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // Here a missing folder is a returned errno, whereas the stream constructor throws for it.
  EXPECT_EQ(TFluxRemplacementFichier::Remplacer(UTF8ToString((FDossier / "absent" / "x").string()), "x"), ENOENT);
  // The original file and "nouveau"; neither the successes nor the failure left anything else.
  EXPECT_EQ(NombreFichiers(), 2u);
}

TEST_F(FluxRemplacement, AbandonedTemporaryFilesOfThatFileOnlyAreRemoved) {
  // Only the first name has the prefix, this file's name and a suffix of exactly six characters.
  // The others differ by suffix length, by file name or by the missing prefix, and must survive.
  for (const char* nom : {".~journal.xml.aZ09bc", ".~journal.xml.trop-long", ".~autre.xml.aZ09bc", "journal.xml.aZ09bc"})
    std::ofstream(FDossier / nom) << "reste";
  TFluxRemplacementFichier::SupprimerTemporairesAbandonnes(UTF8ToString(FFichier.string()));
  EXPECT_FALSE(fs::exists(FDossier / ".~journal.xml.aZ09bc"));
  // journal.xml itself plus the three names that do not match.
  EXPECT_EQ(NombreFichiers(), 4u);
  EXPECT_EQ(Contenu(), "ancien");
}

}  // namespace
}  // namespace orv
