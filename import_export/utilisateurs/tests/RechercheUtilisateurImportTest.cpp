#include "import_export/utilisateurs/RechercheUtilisateurImport.h"

#include <gtest/gtest.h>

#include <memory>

#include "import_export/utilisateurs/tests/EssaisImportUtilisateurs.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {
namespace {

// A users base of three users: DUPONT (login "jdupont", CAS "cas-1"), MARTIN (login "pmartin", ADFS
// "adfs-2", SAML "saml-2") and LEROY (login "aleroy").
class RechercheUtilisateurImport : public testing::Test {
protected:
  RechercheUtilisateurImport() {
    Dupont = Essai.Utilisateur(u"DUPONT", u"jdupont");
    Martin = Essai.Utilisateur(u"MARTIN", u"pmartin");
    Leroy = Essai.Utilisateur(u"LEROY", u"aleroy");
    Essai.Identifiant(Dupont, SI_Cas, u"cas-1");
    Essai.Identifiant(Martin, SI_WsFed, u"adfs-2");
    Essai.Identifiant(Martin, SI_Saml, u"saml-2");
  }
  uint32_t Chercher(TypeIdentiteImportUTI AIdentite) { return ChercherUtilisateurImport(*Essai.Base, AIdentite); }

  essai::TBaseImportUTIEssai Essai;
  uint32_t Dupont = 0, Martin = 0, Leroy = 0;
};

TEST_F(RechercheUtilisateurImport, IdentifiersInOrderThenTheLoginWithTheSameSurname) {
  ASSERT_NE(Dupont, 0u);
  // CAS first, even when the other columns designate someone else.
  EXPECT_EQ(Chercher({.Cas = u"cas-1", .Adfs = u"adfs-2", .Login = u"aleroy", .Nom = u"LEROY"}), Dupont);
  // An unknown CAS goes on to ADFS, then SAML.
  EXPECT_EQ(Chercher({.Cas = u"inconnu", .Adfs = u"adfs-2"}), Martin);
  EXPECT_EQ(Chercher({.Adfs = u"inconnu", .Saml = u"saml-2"}), Martin);
  // An identifier is looked up in its own kind only.
  EXPECT_EQ(Chercher({.Saml = u"adfs-2"}), 0u);
  // Only an unknown CAS: nobody (the import then refuses the line).
  EXPECT_EQ(Chercher({.Cas = u"inconnu"}), 0u);
  // The login with the stored surname, exactly.
  EXPECT_EQ(Chercher({.Cas = u"inconnu", .Login = u"aleroy", .Nom = u"LEROY"}), Leroy);
  EXPECT_EQ(Chercher({.Login = u"aleroy", .Nom = u"Leroy"}), 0u);
  EXPECT_EQ(Chercher({.Login = u"aleroy", .Nom = u"MARTIN"}), 0u);
  // The login alone, or the surname alone, designates nobody.
  EXPECT_EQ(Chercher({.Login = u"aleroy"}), 0u);
  EXPECT_EQ(Chercher({.Nom = u"LEROY"}), 0u);
}

}  // namespace
}  // namespace orv
