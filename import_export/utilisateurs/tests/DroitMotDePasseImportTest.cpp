/*
 * Checks that passwords may be imported neither without a rights service nor without both the flag
 * and the right, and that the service is asked about the numbers given.
 */
#include "import_export/utilisateurs/DroitMotDePasseImport.h"

#include <gtest/gtest.h>

#include "import_export/utilisateurs/tests/EssaisImportUtilisateurs.h"

namespace orv {
namespace {

using essai::TDroitsEssai;

TEST(DroitMotDePasseImport, PasswordsOnlyWithTheRightsServiceAndSuperAdministratorOrPosition220) {
  EXPECT_FALSE(PeutImporterMotsDePasse(nullptr, true, 5, 0));

  auto sans = Creer<TDroitsEssai>(false);
  EXPECT_TRUE(PeutImporterMotsDePasse(sans.get(), true, 5, 0));
  EXPECT_FALSE(PeutImporterMotsDePasse(sans.get(), false, 5, 0));

  auto avec = Creer<TDroitsEssai>(true);
  EXPECT_TRUE(PeutImporterMotsDePasse(avec.get(), false, 7, 3));
  EXPECT_EQ(avec->Utilisateur, 7u);
  // The fake's field starts at 99, so 3 can only come from the question.
  EXPECT_EQ(avec->Serveur, 3u);
}

}  // namespace
}  // namespace orv
