/*
 * Checks where the user files of a base file are stored and what their stream holds. NomFichier
 * and MasqueFichiers build paths from the base name alone, while RecupererFlux and SauverFlux work
 * on the disk, here inside a temporary folder. The second test runs as one sequence: each step
 * relies on the files left by the step before it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "database/transactions/GestionnaireFluxPersonnalisationsUtilisateur.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"

namespace orv {

namespace {

using TPersoFluxTest = TGestionnaireFluxPersonnalisationsUtilisateur;

// The names beside a base file: the stem trimmed, upper-case hexadecimal of fixed widths.
TEST(FluxPersonnalisationsUtilisateurTest, Noms) {
  struct Cas {
    const char* Base;
    uint8_t Genre;
    uint32_t Ident;
    uint8_t Client;
    bool Import;
    const char* Attendu;
  };
  // Blanks and control characters go from both ends of the stem, so the first two cases give the
  // same path. Only the last extension is cut: Lycee.v2.profils gives the folder Lycee.v2. The
  // number 255 is padded to eight digits, 000000FF.
  const Cas cas[] = {
      {"/t/Lycee.profils", 1, 255, 2, false, "/t/Lycee/UTILISATEURS/01_000000FF_02.util"},
      {"/t/ Lycee .profils", 1, 255, 2, false, "/t/Lycee/UTILISATEURS/01_000000FF_02.util"},
      {"/t/\tLycee\x01.profils", 0xAB, 0xDEADBEEF, 0xC, true, "/t/Lycee/UTILISATEURS/AB_DEADBEEF_0C.imp"},
      {"/t/Lycee.v2.profils", 0, 0, 0, false, "/t/Lycee.v2/UTILISATEURS/00_00000000_00.util"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Base);
    EXPECT_EQ(TPersoFluxTest::NomFichier(UTF8ToString(c.Base), c.Genre, c.Ident, c.Client, c.Import).string(),
              c.Attendu);
  }
  EXPECT_EQ(TPersoFluxTest::MasqueFichiers(u"/t/Lycee.profils").string(), "/t/Lycee/UTILISATEURS/*.*");
}

// Reading joins the imported file after "FimP" and its length; saving removes it.
TEST(FluxPersonnalisationsUtilisateurTest, LectureEtSauvegarde) {
  test::DossierTemporaire dossier;
  const String base = dossier.Sous("Lycee.profils");
  TPersoFluxTest gestionnaire;
  const auto util = TPersoFluxTest::NomFichier(base, 1, 255, 2, false);
  const auto imp = TPersoFluxTest::NomFichier(base, 1, 255, 2, true);
  std::filesystem::create_directories(util.parent_path());

  // Only the imported file: nothing.
  test::EcrireFichier(imp, TBytes{9, 8});
  EXPECT_TRUE(gestionnaire.RecupererFlux(base, 1, 255, 2).empty());

  test::EcrireFichier(util, TBytes{1, 2, 3});
  // The length takes four bytes, lowest first: the two imported bytes 9 and 8 are announced by 2,
  // 0, 0, 0.
  EXPECT_EQ(gestionnaire.RecupererFlux(base, 1, 255, 2), (TBytes{1, 2, 3, 0x46, 0x69, 0x6D, 0x50, 2, 0, 0, 0, 9, 8}));

  gestionnaire.SauverFlux(TBytes{5, 6}, base, 1, 255, 2);
  EXPECT_FALSE(std::filesystem::exists(imp));
  // With the imported file gone, the stream is the saved bytes alone, with no marker or length
  // after them.
  EXPECT_EQ(gestionnaire.RecupererFlux(base, 1, 255, 2), (TBytes{5, 6}));

  // The folder is made when missing.
  const String autre = dossier.Sous("neuf/Autre.profils");
  gestionnaire.SauverFlux(TBytes{7}, autre, 2, 1, 0);
  EXPECT_EQ(test::LireFichier(TPersoFluxTest::NomFichier(autre, 2, 1, 0, false)), (TBytes{7}));
}

}  // namespace

}  // namespace orv
