/*
 * These tests check the views that drive the user import: the table description they publish, the
 * column correspondence they save, and the LDAP source options they write and read back. The LDAP
 * tests share a fixture that fills one view with known values. A test then saves to a property set
 * and usually reads it through a second view, so the values can only come from the saved format.
 * General options are written and read before those of a table, and the VERSION entry decides how
 * stored values are interpreted.
 */
#include <gtest/gtest.h>

#include "foundation/properties/Proprietes.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/utilisateurs/ImportUtilisateurs.h"
#include "import_export/utilisateurs/ViewsImportUtilisateurs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/CleRegistre.h"
#include "shell/noyau/InfosPublicationEnCours.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/DossierTemporaire.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {
namespace {

TEST(ViewImportBaseUtilisateurs, TheUsersTableDeclaresItsFieldsAndEachTelephoneItsThreeParts) {
  auto vue = CreerPossede<TViewImportBaseUtilisateurs>(nullptr, nullptr, nullptr);
  ASSERT_EQ(vue->GetNombreTables(), 1);
  const TypeDescriptionTable& table = vue->FListeDescTable.front();
  EXPECT_EQ(table.NomRef, u"Users");
  EXPECT_EQ(table.Libelle, u"Utilisateurs");
  // 17 plain entries plus three parts for each of two telephones give 23, so positions run from 0
  // to 22. A telephone heading is followed directly by its parts: 14 by 15 to 17, and 18 by 19 to
  // 21.
  ASSERT_EQ(table.Champs.size(), 17u + 2 * 3);
  struct Ligne {
    size_t Position;
    const char16_t* Nom;
    const char16_t* Libelle;
    int32_t Longueur;
  };
  for (const Ligne& l : {Ligne{0, u"Numero", u"Numero", 80}, Ligne{2, u"Civ", u"Civilité", 255},
                         Ligne{13, u"Mail", u"Adresse EMail", 100}, Ligne{14, u"Fixe", u"Téléphone fixe", 0},
                         Ligne{15, u"NumeroFixe", u"Numéro", 12}, Ligne{16, u"IndicFixe", u"Indicatif", 4},
                         Ligne{17, u"CompletFixe", u"Numéro complet", 16}, Ligne{18, u"Port", u"Téléphone mobile", 0},
                         Ligne{21, u"CompletPort", u"Numéro complet", 16}, Ligne{22, u"Famille", u"Famille", 255}}) {
    EXPECT_EQ(table.Champs[l.Position].NomRef, l.Nom);
    EXPECT_EQ(table.Champs[l.Position].NomAffichage, l.Libelle);
    EXPECT_EQ(table.Champs[l.Position].TailleFixe, l.Longueur);
  }
  // The table is made active first, as GetTable is then expected to return the import object for
  // it.
  vue->SetTableActive(0);
  auto* import = dynamic_cast<TImportUtilisateurs*>(vue->GetTable());
  ASSERT_NE(import, nullptr);
  EXPECT_TRUE(import->FRattacherUtilisateursAuxRubriques);
  EXPECT_TRUE(vue->FContexte.PeutGererDonneesSensibles);

  TypeInterfacesImportExport services;
  // A null service is accepted and still takes its place under the identifier, so the second
  // addition is the one that throws.
  AjouterServiceImport(services, IGestionDroitsFonctionnelsAdmin::IID, nullptr);
  try {
    AjouterServiceImport(services, IGestionDroitsFonctionnelsAdmin::IID, nullptr);
    FAIL() << "a service added twice";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"Doublons non autorisés");
  }
}

TEST(ViewImportBaseUtilisateurs, TheCorrespondenceIsKeptUnderTheTableName) {
  auto vue = CreerPossede<TViewImportBaseUtilisateurs>(nullptr, nullptr, nullptr);
  vue->SetTableActive(0);
  // Source columns are identified by text, here "1" and "2", and each is tied to a field object
  // owned by the active table.
  TCorrespondanceImport corresp(true);
  corresp.Associer(u"1", vue->GetTable()->ChercherChamp(u"Nom"));
  corresp.Associer(u"2", vue->GetTable()->ChercherChamp(u"Login"));
  TProprietes format;
  vue->EcrireOptions(format, &corresp);
  // The subtree carries the table's NomRef, the same "Users" that the first test checks.
  ASSERT_TRUE(SousArbre(format, u"Users"));

  TCorrespondanceImport relue(true);
  // Starts with a link that the saved format does not hold, so the read runs on a correspondence
  // that is not empty.
  relue.Associer(u"9", nullptr);
  vue->LireOptions(format, &relue);
  EXPECT_EQ(relue.GetChamp(u"1"), vue->GetTable()->ChercherChamp(u"Nom"));
  EXPECT_EQ(relue.GetChamp(u"2"), vue->GetTable()->ChercherChamp(u"Login"));
  TProprietes vide;
  // Reading a format without the subtree empties the correspondence: the count goes to 0 rather
  // than keeping the links read just before.
  vue->LireOptions(vide, &relue);
  EXPECT_EQ(relue.GetNombre(), 0);
}

// Gives each LDAP test a temporary user hive and a view. The hive is declared first, so it is in
// place before the view is constructed and is destroyed after it.
class ViewImportSimulationLDAP : public testing::Test {
protected:
  test::DossierTemporaire FDossier;  // the user's hive of the test
  TViewImportSimulationLDAP FVue;

  // The password is set in both cases and AMemoriser only changes the flag, so a test can tell
  // "not remembered" from "no password given".
  void Remplir(bool AMemoriser) {
    TViewSourceImportLDAP& source = FVue.VueLDAP();
    source.FURLServeur = u"LDAP://annuaire:389/";
    source.FRacine = u"dc=exemple,dc=fr";
    source.FLogin = TypeLoginOffusque::Create(u"cn=admin,dc=exemple,dc=fr");
    source.FPwd = TypeMotDePasseOffusque::Create(u"secret-annuaire");
    source.FAnonyme = false;
    source.FMemoPwd = AMemoriser;
    source.FObjet = {u"inetOrgPerson", u"person"};
    source.FFiltre = u"(cn=a*)";
  }
  // True only when the path exists and holds a blob. It tells the protected form from plain text
  // but does not check what the blob deciphers to.
  static bool EstChiffre(const TProprietes& AProprietes, StringView APath) {
    TypeValeurProp valeur;
    return AProprietes.ChercherValeur(APath, valeur) && valeur.TypeProp() == tvBlob;
  }
};

TEST_F(ViewImportSimulationLDAP, WhatIsWrittenReadsBackWithItsSecretsEnciphered) {
  Remplir(true);
  TProprietes format;
  // The connection settings go in first, then the classes and filter under REQUETES, in keys that
  // end with the table's name.
  FVue.EcrireOptions(format);
  FVue.EcrireOptionsTable(format, u"Users");
  EXPECT_EQ(LireEntierOption(format, u"VERSION", 0), 4);
  EXPECT_EQ(LireChaineOption(format, u"TYPEFORMAT", {}), u"LDAP");
  // Classes have one key each, numbered from 0, so OBJET_Users_0 holds "inetOrgPerson".
  for (const char16_t* cle : {u"URL", u"RACINE", u"LOGIN", u"PWD", u"REQUETES.OBJET_Users_0", u"REQUETES.FILTRE_Users"})
    EXPECT_TRUE(EstChiffre(format, cle)) << UTF8Encode(cle);

  TViewImportSimulationLDAP relue;
  relue.LireOptions(format);
  relue.LireOptionsTable(format, u"Users");
  const TViewSourceImportLDAP& source = relue.VueLDAP();
  EXPECT_EQ(source.FURLServeur, u"LDAP://annuaire:389/");
  EXPECT_EQ(source.FRacine, u"dc=exemple,dc=fr");
  EXPECT_EQ(source.FLogin.ValeurEnClair(), u"cn=admin,dc=exemple,dc=fr");
  EXPECT_EQ(source.FPwd.ValeurEnClair(), u"secret-annuaire");
  EXPECT_FALSE(source.FAnonyme);
  EXPECT_EQ(source.FObjet, (std::vector<String>{u"inetOrgPerson", u"person"}));
  EXPECT_EQ(source.FFiltre, u"(cn=a*)");

  // Fewer classes at the next save: the old second one does not come back.
  FVue.VueLDAP().FObjet = {u"person"};
  // The same format is saved again on purpose: it went from two classes to one, and a reader must
  // not pick up the entry with index 1 from the first save.
  FVue.EcrireOptionsTable(format, u"Users");
  relue.LireOptionsTable(format, u"Users");
  EXPECT_EQ(relue.VueLDAP().FObjet, (std::vector<String>{u"person"}));

  // Not remembered, or a format shared with every user: no password in it.
  FVue.VueLDAP().FMemoPwd = false;
  // This format already holds PWD from the first save, so the save has to remove the entry;
  // leaving it unwritten would not be enough.
  FVue.EcrireOptions(format);
  EXPECT_FALSE(format.ProprieteExiste(u"PWD"));
  FVue.VueLDAP().FMemoPwd = true;
  // The shared flag wins over the wish to remember the password, which has just been set back to
  // true.
  FVue.FFormatPartage = true;
  FVue.EcrireOptions(format);
  EXPECT_FALSE(format.ProprieteExiste(u"PWD"));
}

TEST_F(ViewImportSimulationLDAP, OlderVersionsReadTheirOwnForms) {
  const String hexaLogin = TypeLoginOffusque::Create(u"cn=lecteur").ValeurHexa();
  const String hexaPwd = TypeMotDePasseOffusque::Create(u"ancien").ValeurHexa();
  struct Cas {
    int32_t Version;
    String Login;
    String Pwd;
    const char16_t* LoginAttendu;
    const char16_t* PwdAttendu;
  };
  // Version 1 keeps the login in plain text and its password reads as empty, even with
  // MEMORISERMDP set. Version 2 decodes both, and "zz", which is not hexadecimal, reads as empty
  // instead of failing.
  for (const Cas& c : {Cas{1, u"cn=lecteur", u"ancien", u"cn=lecteur", u""},
                       Cas{2, hexaLogin, hexaPwd, u"cn=lecteur", u"ancien"}, Cas{2, u"zz", u"zz", u"", u""}}) {
    TProprietes format;
    format.Affecter(u"VERSION", c.Version);
    format.Affecter(u"URL", String(u"LDAP://vieux/"));
    format.Affecter(u"LOGIN", c.Login);
    format.Affecter(u"PWD", c.Pwd);
    format.Affecter(u"MEMORISERMDP", true);
    // In these two versions the classes and the filter are plain strings.
    format.Affecter(u"REQUETES.OBJET_Users_0", String(u"person"));
    format.Affecter(u"REQUETES.FILTRE_Users", String(u"(cn=*)"));
    TViewImportSimulationLDAP vue;
    vue.LireOptions(format);
    vue.LireOptionsTable(format, u"Users");
    EXPECT_EQ(vue.VueLDAP().FURLServeur, u"LDAP://vieux/") << c.Version;
    EXPECT_EQ(vue.VueLDAP().FLogin.ValeurEnClair(), c.LoginAttendu) << c.Version;
    EXPECT_EQ(vue.VueLDAP().FPwd.ValeurEnClair(), c.PwdAttendu) << c.Version;
    // Expected in all three cases, including those where a login was read.
    EXPECT_TRUE(vue.VueLDAP().FAnonyme);
    EXPECT_EQ(vue.VueLDAP().FObjet, (std::vector<String>{u"person"}));
    EXPECT_EQ(vue.VueLDAP().FFiltre, u"(cn=*)");
  }

  // Version 3 protects the classes and leaves the filter plain; version 4 protects both.
  Remplir(false);
  TProprietes ecrit;
  // Written only to obtain a properly protected class entry, which is copied into the formats
  // built below.
  FVue.EcrireOptionsTable(ecrit, u"Users");
  for (const int32_t version : {3, 4}) {
    TProprietes format;
    format.Affecter(u"VERSION", version);
    format.Ajouter(u"REQUETES", std::make_shared<TProprietes>());
    format.Affecter(u"REQUETES.FILTRE_Users", String(u"(uid=x)"));
    TypeValeurProp objet;
    ASSERT_TRUE(ecrit.ChercherValeur(u"REQUETES.OBJET_Users_0", objet));
    // Only the entry with index 0 is copied, so a single class is expected although Remplir sets
    // two.
    format.AjouterBlob(u"REQUETES.OBJET_Users_0", objet.EnBlob().data(), static_cast<int32_t>(objet.EnBlob().size()));
    TViewImportSimulationLDAP vue;
    vue.LireOptions(format);
    vue.LireOptionsTable(format, u"Users");
    EXPECT_EQ(vue.VueLDAP().FObjet, (std::vector<String>{u"inetOrgPerson"})) << version;
    // The plain filter is taken as it is under version 3. Under version 4 a protected value is
    // expected, so the plain text reads as empty.
    EXPECT_EQ(vue.VueLDAP().FFiltre, version == 3 ? u"(uid=x)" : u"") << version;
  }
}

TEST_F(ViewImportSimulationLDAP, TheTablesSubTreeChoosesTheSourcesAttributesInTheSourcesOrder) {
  TSourceImportLDAP source(u"", u"", u"LDAP://annuaire/", u"", u"");
  // This order, sn, cn, mail, uid, is the one the selected columns must follow.
  for (const char16_t* attribut : {u"sn", u"cn", u"mail", u"uid"}) source.AjouterChampSelection(u"person", attribut);
  FVue.VueLDAP().FSource = &source;
  struct Cas {
    std::vector<const char16_t*> Cles;
    std::vector<String> Colonnes;
  };
  // The first case asks for uid before sn and gets sn, uid, with the unknown "autre" dropped. The
  // second names only an unknown attribute, and the source's first one, sn, is selected instead.
  for (const Cas& c : {Cas{{u"uid", u"sn", u"autre"}, {u"sn", u"uid"}}, Cas{{u"autre"}, {u"sn"}}}) {
    TProprietes format;
    format.Affecter(u"VERSION", 4);
    // The attribute is the key below "Users." and the field it feeds is the value, so the
    // selection is deduced from the key names.
    for (const char16_t* cle : c.Cles) format.Affecter(String(u"Users.") + cle, String(u"Nom"));
    FVue.LireOptions(format);
    FVue.LireOptionsTable(format, u"Users");
    std::vector<String> colonnes;
    for (int i = 0; i < source.GetChampsSelectionnes().Count(); ++i)
      colonnes.push_back(source.GetChampsSelectionnes().Strings(i));
    EXPECT_EQ(colonnes, c.Colonnes);
  }
}

TEST_F(ViewImportSimulationLDAP, ThePasswordKeyIsTheUsersOwnAndAnotherUserCannotReadIt) {
  Remplir(true);
  TProprietes format;
  FVue.EcrireOptions(format);
  TValeurRegistre cle;
  // Read after the save, which is expected to have put the key in the current user's registry. 0
  // is the success code of the Windows registry functions.
  ASSERT_EQ(LireValeurRegistre(HKEY_CURRENT_USER, kCleReglagesSysteme, kValeurCleMotsDePasseFormats, cle), 0);
  EXPECT_EQ(cle.Donnees.size(), 32u);
  // Another user: another hive, another key; the password reads empty, the rest as written.
  test::DossierTemporaire autreUtilisateur;
  TViewImportSimulationLDAP autre;
  // The format is unchanged and only the hive differs, so the login that still reads shows that
  // the password alone depends on the user's key.
  autre.LireOptions(format);
  EXPECT_EQ(autre.VueLDAP().FPwd.ValeurEnClair(), u"");
  EXPECT_EQ(autre.VueLDAP().FLogin.ValeurEnClair(), u"cn=admin,dc=exemple,dc=fr");
}

}  // namespace
}  // namespace orv
