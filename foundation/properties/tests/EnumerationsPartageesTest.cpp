/*
 * Checks the French captions given to shared enumeration values, including what comes back for
 * values without one, and which transfer directions count as a selection.
 */
#include "foundation/properties/EnumerationsPartagees.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(EnumerationsPartageesTest, Captions) {
  EXPECT_EQ(LibelleEtatConnexion(AutoriseModifRestreinte), u"Connecté en modification");
  EXPECT_EQ(LibelleEtatConnexion(AutoriseConsult), u"Connecté en consultation");
  EXPECT_EQ(LibelleEtatConnexion(DemandeAdmin), u"Connexion en cours");
  EXPECT_EQ(LibelleEtatConnexion(DemandeModif), u"");

  EXPECT_EQ(LibelleSourceImport(tsiClipboard, true), u"ASCII");
  EXPECT_EQ(LibelleSourceImport(tsiAPIRest, true), u"Échange Partenaire");
  // The flag picks the wording: the same source gives the short caption with true and this longer
  // one with false.
  EXPECT_EQ(LibelleSourceImport(tsiAPIRest, false), u"Import par échange application partenaire");
  EXPECT_EQ(LibelleSourceImport(tsiLettreType, false), u"Import des modèles de documents");
  EXPECT_EQ(LibelleSourceImport(tsiBaseKerbel, false), u"");

  EXPECT_EQ(LibelleFormatImportExport(2), u"LDAP");
  EXPECT_EQ(LibelleFormatImportExport(3), u"");

  EXPECT_EQ(LibelleModeDeLogin(ML_VieScolaire), u"Vie Scolaire");
  EXPECT_EQ(LibelleModeDeLogin(static_cast<TypeModeDeLogin>(7)), u"???");

  EXPECT_TRUE(EstTransfertSelection(SelecVersDest));
  EXPECT_FALSE(EstTransfertSelection(ToutVersOrig));
}

}  // namespace
}  // namespace orv
