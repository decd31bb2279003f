/*
 * Builds application descriptions and checks what they derive from product, kind, version and
 * country: names, year labels, the distribution country read from a file, the deployment
 * environment and compatibility between two applications. The settings they read, namely command
 * line, environment variables and the extension dictionary, belong to the whole process. Each test
 * therefore prepares them before creating the object it looks at, and the fixture or the test
 * itself puts them back.
 */
#include "system/environnement/InformationApplication.h"

#include <gtest/gtest.h>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/LigneDeCommande.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {

namespace {

// The product code is derived from AProduit, so code and product agree in the cases that change
// it. The kind stays the server console and the country FRANCE, which the tests below rely on when
// they vary one thing at a time.
Ref<TInformationApplication> InfoAppliConsole(TypeVersion AVersion = {2026, 4, 6, 0},
                                              TypeProduitKerbel AProduit = PKB_OV, uint8_t ASource = 0) {
  return Creer<TInformationApplication>(true, GetCodeProduit(AProduit), AProduit, GAI_AdminServeurDonnees, AVersion,
                                        uint8_t{1}, FRANCE, ASource);
}

class InformationApplicationTest : public testing::Test {
protected:
  // The arguments are global to the process. They are reset both before and after each test so
  // that a -env switch left by one, even one that stopped early, cannot choose the environment of
  // another.
  void SetUp() override { TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests"}); }
  void TearDown() override { TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests"}); }
  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
};

TEST_F(InformationApplicationTest, DerivedNamesOfTheConsole) {
  auto info = InfoAppliConsole({2026, 0, 2, 5});
  EXPECT_EQ(info->GetNomApplication(), u"Administration Serveur Orvalis");
  EXPECT_EQ(info->GetNomProduitEtMillesime(), u"Orvalis 2026");
  EXPECT_EQ(info->GetCodeGenre(), u"ADMINSERVEUR");
  // Zeros inside the version are kept when all four numbers are asked for: 2026.0.2.5 is not
  // shortened.
  EXPECT_EQ(info->LibelleVersion(4, 0), u"Orvalis 2026.0.2.5");
  EXPECT_EQ(info->LibelleVersion(1, kLibelleVersionAvecArchitecture), u"Orvalis 2026 (64bit)");

  // A default version has no year, so the product name stands alone without a trailing blank.
  auto sansVersion = InfoAppliConsole(TypeVersion{});
  EXPECT_EQ(sansVersion->GetNomProduitEtMillesime(), u"Orvalis");
  EXPECT_EQ(sansVersion->GetMillesime(), u"");

  // For the undefined kind the names come from the identifier OUTIL, although the product passed
  // is PKB_OV, and the kind has no code.
  auto indefini = Creer<TInformationApplication>(true, u"OUTIL", PKB_OV, GAI_Indefini, TypeVersion{1}, uint8_t{1},
                                                 FRANCE, uint8_t{0});
  EXPECT_EQ(indefini->GetNomProduit(), u"OUTIL");
  EXPECT_EQ(indefini->GetNomApplication(), u"OUTIL");
  EXPECT_EQ(indefini->GetCodeGenre(), u"");
}

TEST_F(InformationApplicationTest, VersionLabels) {
  // Propre and VersionPropre describe the object that answers; the other inputs go to the call.
  // They are kept apart because an application may label a version of another product, and its own
  // product can change the answer.
  struct Cas {
    TypeProduitKerbel Propre;
    TypeVersion VersionPropre;
    TypeVersion Version;
    // How many version numbers to show. For 2026.4.6.0, 0 gives the name alone, 1 adds the year,
    // and 2 already gives all four numbers, as 4 does. In the old numbering 2 really means two:
    // 16.2.1 becomes "16.2".
    int32_t Nombre;
    // Without the name, the blank before the year stays (" 2026"), so the caller can put its own
    // text in front. With the application name, Genre decides the wording, as in "Serveur Orvalis
    // 2026".
    uint32_t Options;
    TypeProduitKerbel Produit;
    TypeGenreApplicationKerbel Genre;
    const char16_t* Attendu;
  };
  const TypeVersion console{2026, 4, 6, 0};
  // Old versions have their first number turned into a year where the product has one: NORVANE
  // 12.3.4 becomes 2010.3.4. For PKB_VARDEX that number also selects the name: 22 gives TABRIX
  // 2012, 23 NORVANE 2012 and 24 VARDEX 2013. The last row shows that 24 reads NORVANE 2013 when
  // the answering application is itself NORVANE.
  const Cas cas[] = {
      {PKB_OV, console, console, 0, 0, PKB_OV, GAI_AdminServeurDonnees, u"Orvalis"},
      {PKB_OV, console, console, 1, 0, PKB_OV, GAI_AdminServeurDonnees, u"Orvalis 2026"},
      {PKB_OV, console, console, 2, 0, PKB_OV, GAI_AdminServeurDonnees, u"Orvalis 2026.4.6.0"},
      {PKB_OV, console, console, 4, 0, PKB_OV, GAI_AdminServeurDonnees, u"Orvalis 2026.4.6.0"},
      {PKB_OV, console, console, 1, kLibelleVersionSansNom, PKB_OV, GAI_AdminServeurDonnees, u" 2026"},
      {PKB_OV, console, console, 0, kLibelleVersionSansNom, PKB_OV, GAI_AdminServeurDonnees, u""},
      {PKB_OV, console, console, 1, kLibelleVersionNomApplication, PKB_OV, GAI_AdminServeurDonnees,
       u"Administration Serveur Orvalis 2026"},
      {PKB_OV, console, console, 1, kLibelleVersionNomApplication, PKB_OV, GAI_ServeurDonnees, u"Serveur Orvalis 2026"},
      {PKB_OV, console, console, 2, kLibelleVersionAvecArchitecture, PKB_OV, GAI_AdminServeurDonnees,
       u"Orvalis 2026.4.6.0 (64bit)"},
      // Old numbering: no year below 2001.
      {PKB_OV, console, TypeVersion{16, 2, 1}, 2, 0, PKB_OV, GAI_AdminServeurDonnees, u"Orvalis - 16.2"},
      {PKB_OV, console, TypeVersion{16}, 4, 0, PKB_OV, GAI_AdminServeurDonnees, u"Orvalis - 16"},
      {PKB_OV, console, TypeVersion{15, 1}, 1, 0, PKB_OV, GAI_AdminServeurDonnees, u"Orvalis 2017"},
      {PKB_NORVANE, TypeVersion{12, 3, 4}, TypeVersion{12, 3, 4}, 2, 0, PKB_NORVANE, GAI_ServeurDonnees,
       u"NORVANE 2010.3.4"},
      // The shared product number of the old years.
      {PKB_OV, console, TypeVersion{22, 1}, 1, 0, PKB_VARDEX, GAI_Client, u"TABRIX 2012"},
      {PKB_OV, console, TypeVersion{23, 1}, 1, 0, PKB_VARDEX, GAI_Client, u"NORVANE 2012"},
      {PKB_OV, console, TypeVersion{22, 1}, 1, kLibelleVersionNomApplication, PKB_VARDEX, GAI_Client,
       u"Client TABRIX 2012"},
      {PKB_OV, console, TypeVersion{24}, 1, 0, PKB_VARDEX, GAI_Client, u"VARDEX 2013"},
      {PKB_NORVANE, TypeVersion{24}, TypeVersion{24}, 1, 0, PKB_VARDEX, GAI_Client, u"NORVANE 2013"},
  };
  for (const Cas& c : cas) {
    auto info = InfoAppliConsole(c.VersionPropre, c.Propre);
    EXPECT_EQ(info->LibelleVersionProduit(c.Version, c.Nombre, c.Options, c.Produit, c.Genre), c.Attendu)
        << UTF8Encode(c.Attendu);
  }
}

TEST_F(InformationApplicationTest, ApplicationNamesOfEveryKind) {
  // The position in this table is the numeric value of the kind, from 0 to 17, so the order must
  // follow the enumeration. A kind inserted in the middle needs its name at the same place here.
  // The two equal "Application Orvalis" entries belong to two different kinds.
  const char16_t* attendus[] = {u"Orvalis Monoposte",
                                u"Client Orvalis",
                                u"Serveur Orvalis",
                                u"Relais Orvalis",
                                u"Orvalis.net",
                                u"Contrôleur Orvalis",
                                u"Service web Orvalis",
                                u"Administration Serveur Orvalis",
                                u"Administration Relais Orvalis",
                                u"Administration Orvalis.net",
                                u"Administration Contrôleur Orvalis",
                                u"Administration Service web Orvalis",
                                u"Application Orvalis",
                                u"Application Orvalis",
                                u"Surveillant Orvalis",
                                u"Administration Orvalis.data",
                                u"Orvalis.data",
                                u"Orvalis"};
  for (uint8_t g = 0; g < std::size(attendus); ++g)
    EXPECT_EQ(NomApplication(u"Orvalis", static_cast<TypeGenreApplicationKerbel>(g)), attendus[g]) << int(g);
  EXPECT_EQ(GetLibelleProduit(PKB_SOLVIRE), u"Norvane Primaire");
  EXPECT_EQ(GetCodeProduit(PKB_OV), u"ORVALIS");
  EXPECT_EQ(NomDrapeauPays(FRANCE), u"flagFR");
  // A country can have a flag name and still not count as one with a flag: FRANCE gives "flagFR"
  // above and false here.
  EXPECT_FALSE(PaysAvecDrapeau(FRANCE));
  EXPECT_TRUE(PaysAvecDrapeau(USA));
  // The year depends on the product as well as on the number. A number with no year for its
  // product comes back unchanged, as 17 does for PKB_TABRIX.
  EXPECT_EQ(Millesime(12, PKB_NORVANE), 2010u);
  EXPECT_EQ(Millesime(28, PKB_TABRIX), 2017u);
  EXPECT_EQ(Millesime(17, PKB_TABRIX), 17u);
}

TEST_F(InformationApplicationTest, DistributionFile) {
  struct Cas {
    std::string Contenu;
    TypePaysDistribution Attendu;
    bool ParDefaut;
  };
  // A byte order mark, blanks around the line and letter case are accepted. Blanks around the
  // equals sign are not: that line is passed over like an unknown country, and the caller's
  // default is returned.
  const Cas cas[] = {
      {"\xEF\xBB\xBF  paysdistribution=belgique  \r\n", BELGIQUE, false},
      {"PAYSDISTRIBUTION=USA", USA, false},
      {"paysdistribution = belgique\r\n", SUISSE, true},
      {"paysdistribution=japon", SUISSE, true},
  };
  for (const Cas& c : cas) {
    test::EcrireFichier(FDossier / "app.distrib", c.Contenu);
    // A new object for each case, so that PaysParDefaut reports this file and not the previous
    // one. SUISSE differs from the FRANCE the object is built with, which shows that the fallback
    // is the argument.
    auto info = InfoAppliConsole();
    EXPECT_EQ(info->DeterminerPaysDistribution(SUISSE, FDossier.Sous("app.distrib")), c.Attendu) << c.Contenu;
    EXPECT_EQ(info->PaysParDefaut(), c.ParDefaut) << c.Contenu;
  }
  auto info = InfoAppliConsole();
  // An absent file is no error: the default passed in is returned and reported as such.
  EXPECT_EQ(info->DeterminerPaysDistribution(ITALIE, FDossier.Sous("absent.distrib")), ITALIE);
  EXPECT_TRUE(info->PaysParDefaut());
}

TEST_F(InformationApplicationTest, DeploymentEnvironment) {
  // The value is matched without regard to case, "Staging" giving 1. The same variable is ignored
  // when the source is none, and an unknown name such as "recette" gives 0.
  FEnvironnement.Definir("KB_ENVIRONNEMENT", "Staging");
  EXPECT_EQ(InfoAppliConsole({2026}, PKB_OV, kSourceEnvironnementVariable)->GetEnvironnement(), 1);
  EXPECT_EQ(InfoAppliConsole({2026}, PKB_OV, kSourceEnvironnementAucune)->GetEnvironnement(), 0);
  FEnvironnement.Definir("KB_ENVIRONNEMENT", "recette");
  EXPECT_EQ(InfoAppliConsole({2026}, PKB_OV, kSourceEnvironnementVariable)->GetEnvironnement(), 0);

  // The -env switch applies even when the source is none, and it also ignores case.
  TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests", u"-env", u"STAGING"});
  EXPECT_EQ(InfoAppliConsole({2026}, PKB_OV, kSourceEnvironnementAucune)->GetEnvironnement(), 1);
  // Neither the switch nor the variable, still "recette", names a known environment, so the result
  // is 0.
  TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests", u"-env", u"inconnu"});
  EXPECT_EQ(InfoAppliConsole({2026}, PKB_OV, kSourceEnvironnementVariable)->GetEnvironnement(), 0);
  // The switch acts whatever the source, so it is removed before the registry source is tried.
  TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests"});

  // The registry source writes the choice back, and the next start reads it.
  auto info = InfoAppliConsole({2026}, PKB_OV, kSourceEnvironnementRegistre);
  // Needs a store without an earlier choice: a value kept from before would be read here in place
  // of 0.
  EXPECT_EQ(info->GetEnvironnement(), 0);
  EXPECT_TRUE(info->EnvironnementEnregistrable());
  info->SetEnvironnement(2);
  EXPECT_EQ(InfoAppliConsole({2026}, PKB_OV, kSourceEnvironnementRegistre)->GetEnvironnement(), 2);
  EXPECT_FALSE(InfoAppliConsole({2026}, PKB_OV, kSourceEnvironnementAucune)->EnvironnementEnregistrable());
}

TEST_F(InformationApplicationTest, CompatibilityAndRegistration) {
  struct Cas {
    TypeVersion A, B;
    bool Compatible;
  };
  // Two numbers are compared. 2026.0 and 2026.0.3 agree because the third is left out, 2026 counts
  // as 2026.0, and 2026.1 differs from 2026.0 in the second.
  const Cas cas[] = {
      {{2026, 0}, {2026, 0, 3}, true},
      {{2026}, {2026, 0}, true},
      {{2026, 1}, {2026, 0, 3}, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(EstCompatibleAvec(*InfoAppliConsole(c.A), *InfoAppliConsole(c.B), 2), c.Compatible);
  // Same code, product, kind and version as the console it is compared with; the country alone
  // makes them incompatible.
  auto italien = Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026},
                                                uint8_t{1}, ITALIE, uint8_t{0});
  EXPECT_FALSE(EstCompatibleAvec(*InfoAppliConsole({2026}), *italien, 2));

  // Has to run before the registration below. With true, the lookup gives an empty reference when
  // no application is registered.
  EXPECT_FALSE(GetInformationApplication(true));
  auto info = TInformationApplication::CreateDepuisExecutable(u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, FRANCE, 0);
  EXPECT_EQ(info->GetVersion(), VersionExecutable());
  EXPECT_EQ(info->GetArchitecture(), 1);
  TSingletonDictionnaireExtensions::AjouterExtensions({IInformationApplication::IID},
                                                      Ref<IInterface>(info->CommeIInterface()));
  EXPECT_EQ(GetInformationApplication(false)->GetIdentifiant(), u"ORVALIS");
  // The dictionary outlives the test, so the entry is taken out again; otherwise a later lookup
  // would find this application.
  TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
}

}  // namespace

}  // namespace orv
