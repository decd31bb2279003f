/*
 * Checks how TDossierSpecial turns a root, a level and options into a folder path, and when it
 * creates that folder. The path grows from root to company, product, application and version, with
 * a country, a subfolder or an instance name added on request. The roots, HOME and the registry
 * setting for locks are all redirected into a temporary folder before a TDossierSpecial is built.
 * The instance name comes from the process-wide command line, while an execution context can
 * choose the instance folder. The last test places parameter files in these same folders.
 */
#include "system/environnement/DossiersApplication.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/text/LigneDeCommande.h"
#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/RucheRegistre.h"
#include "system/environnement/ContexteExecution.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {

namespace {

class DossierSpecialTest : public testing::Test {
protected:
  void SetUp() override {
    TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests"});
    // HOME must contain the redirected Documents folder, since the permissions of a new folder
    // depend on whether it lies under the user's home.
    FEnvironnement.Definir("HOME", (FDossier / "maison").string());
    TCleRegistre cle;
    // The lock folder setting is written before any call that could create a folder, so that locks
    // stay inside the temporary folder as well.
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
    FCommun = FDossier.Sous("commun");
  }
  void TearDown() override { TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests"}); }

  // The defaults describe the usual case: version 2026.4.6.0, product PKB_OV and no execution
  // context.
  Ref<TDossierSpecial> Dossiers(TypeVersion AVersion = {2026, 4, 6, 0}, TypeProduitKerbel AProduit = PKB_OV,
                                Ref<IContexteExecution> AContexte = nullptr) {
    // The temporary root has no override here, so TemporaryRoot can steer it through environment
    // variables.
    auto surcharges = CreerSurchargeRepertoiresWindows();
    surcharges->Ajouter(kSurchargeDonneesCommunes, FCommun);
    surcharges->Ajouter(kSurchargeDocuments, FDossier.Sous("maison/Documents"));
    auto info = Creer<TInformationApplication>(true, GetCodeProduit(AProduit), AProduit, GAI_AdminServeurDonnees,
                                               AVersion, uint8_t{1}, FRANCE, uint8_t{0});
    return Creer<TDossierSpecial>(true, Ref<IInformationApplication>(info), AContexte, surcharges);
  }

  static uint32_t ModeDossierSpecial(const String& AChemin) {
    struct stat etat {};
    EXPECT_EQ(::stat(UTF8Encode(AChemin).c_str(), &etat), 0) << UTF8Encode(AChemin);
    // The mask removes the file type and keeps the permission bits. If stat fails, the zeroed
    // structure gives 0, which matches none of the expected modes.
    return etat.st_mode & 07777;
  }

  test::DossierTemporaire FDossier;
  test::SurchargeEnvironnement FEnvironnement;
  String FCommun;
};

TEST_F(DossierSpecialTest, LevelsOfTheConsole) {
  auto dossiers = Dossiers();
  // With options 3 the path ends with the country and the folder is created; the calls with 0
  // below give paths without a country.
  const String versionne = dossiers->GetDossier(kRacineDonneesCommunes, NDS_AppliVersionnee, 3);
  // The short version shifts the second number right by 8 bits: 2026.4 is "2026-0", and the year
  // equals the first number, so it is not repeated.
  EXPECT_EQ(versionne, FCommun + u"/Kerbel/ORVALIS/ADMINSERVEUR/VERSION 2026-0/FR/");
  EXPECT_TRUE(DossierExiste(versionne));
  EXPECT_EQ(ModeDossierSpecial(versionne), 0755u);
  EXPECT_EQ(dossiers->GetDossier(kRacineDonneesCommunes, NDS_Societe, 0), FCommun + u"/Kerbel/");
  EXPECT_EQ(dossiers->GetDossier(kRacineDonneesCommunes, NDS_Produit, 0), FCommun + u"/Kerbel/ORVALIS/");
  EXPECT_EQ(dossiers->GetDossier(kRacineDonneesCommunes, NDS_ApplicationCommun, 0),
            FCommun + u"/Kerbel/ORVALIS/ADMINSERVEUR/TOUTES VERSIONS/");
  // The first parameter replaces the application's own code, which gives the path of another
  // application of the same product.
  EXPECT_EQ(dossiers->ConstruireChemin(u"SERVEUR", kRacineDonneesCommunes, NDS_Application, 0, u"Traces"),
            FCommun + u"/Kerbel/ORVALIS/SERVEUR/Traces/");
  // Without a context, the instance folder of this product is the versioned folder with its
  // country.
  EXPECT_EQ(dossiers->GetDossierInstance(), versionne);

  // 3 shifted right by 8 bits is 0, hence "12-0". The year differs from the first number this
  // time, so it is added in brackets.
  EXPECT_EQ(Dossiers({12, 3})->GetDossier(kRacineDonneesCommunes, NDS_AppliVersionnee, 0),
            FCommun + u"/Kerbel/ORVALIS/ADMINSERVEUR/VERSION 12-0 (2014)/");

  // Under the user's home the folders are his alone.
  const String documents = dossiers->GetDossier(kRacineDocuments, NDS_Produit, kDossierCreer);
  EXPECT_EQ(documents, FDossier.Sous("maison/Documents/Kerbel/ORVALIS/"));
  EXPECT_EQ(ModeDossierSpecial(documents), 0700u);
}

TEST_F(DossierSpecialTest, TemporaryRoot) {
  FEnvironnement.Definir("TEMP", (FDossier / "temp").string());
  EXPECT_EQ(Dossiers()->GetDossier(kRacineTemporaire, NDS_Societe, 0), FDossier.Sous("temp/Kerbel/"));
  // An empty TEMP counts as absent, and the search moves on to TMPDIR.
  FEnvironnement.Definir("TEMP", "");
  FEnvironnement.Definir("TMPDIR", (FDossier / "tmpdir").string());
  EXPECT_EQ(Dossiers()->GetDossier(kRacineTemporaire, NDS_Produit, 0), FDossier.Sous("tmpdir/Kerbel/ORVALIS/"));
}

TEST_F(DossierSpecialTest, InstanceSwitch) {
  TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests", u"-instance", u"ESSAI"});
  auto dossiers = Dossiers();
  // The instance name is the last level, after both the country and the subfolder.
  EXPECT_EQ(dossiers->GetDossier(kRacineDonneesCommunes, NDS_Application, kDossierAvecPays, u"Traces"),
            FCommun + u"/Kerbel/ORVALIS/ADMINSERVEUR/FR/Traces/ESSAI/");
  // A switch without a value counts as absent.
  TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests", u"-instance", u"-autre"});
  // The same object gives a path without "ESSAI": the command line is read at each call, not
  // stored at construction.
  EXPECT_EQ(dossiers->GetDossier(kRacineDonneesCommunes, NDS_Produit, 0), FCommun + u"/Kerbel/ORVALIS/");

  // The instance must be a single folder name. These values would climb out of the product's
  // folder or add a level, so they are refused even when creation is requested.
  for (const char16_t* refuse : {u"../x", u"..", u"a/b"}) {
    TLigneDeCommande::DefinirArguments({u"/opt/kerbel/app_tests", u"-instance", refuse});
    test::AttendreException<EArgumentException>(
        [&] { dossiers->GetDossier(kRacineDonneesCommunes, NDS_Produit, kDossierCreer); },
        Format(RS_NomDossierIncorrect_S, {refuse}));
  }
  // "../x" below Kerbel/ORVALIS/ would lead to Kerbel/x, so this folder would exist if the refusal
  // came after the creation.
  EXPECT_FALSE(DossierExiste(FCommun + u"/Kerbel/x"));
}

TEST_F(DossierSpecialTest, ContextFolders) {
  auto dossiers = Dossiers();
  const String base = FCommun + u"/Kerbel/ORVALIS/ADMINSERVEUR/VERSION 2026-0/";
  auto contexte = [](int32_t AGenre, StringView AId) {
    return Ref<IContexteExecution>(Creer<TContexteExecution>(true, AGenre, AId));
  };
  EXPECT_EQ(dossiers->GetDossierContexte(contexte(kGenreContexteServeur, u"S1")), base + u"FR/Serveurs/S1/");
  EXPECT_EQ(dossiers->GetDossierContexte(contexte(kGenreContextePlanning, u"P")), base + u"FR/Plannings/P/");
  EXPECT_EQ(dossiers->GetDossierContexte(contexte(kGenreContexteInstallation, u"I")), base + u"FR/Installations/I/");
  // This kind stands for the versioned folder itself, so the identifier "X" and the country are
  // both left out.
  EXPECT_EQ(dossiers->GetDossierContexte(contexte(kGenreContexteAppliVersionnee, u"X")), base);
  // An unknown kind raises an exception instead of falling back to a shared folder, and so does an
  // identifier that isn't a plain folder name.
  EXPECT_THROW(dossiers->GetDossierContexte(contexte(4, u"X")), EArgumentException);
  EXPECT_THROW(dossiers->GetDossierContexte(contexte(kGenreContexteServeur, u"..")), EArgumentException);

  EXPECT_EQ(Dossiers({2026, 4}, PKB_OV, contexte(kGenreContexteServeur, u"S2"))->GetDossierInstance(),
            base + u"FR/Serveurs/S2/");
  // For this product the instance folder stops at the application, with neither version nor
  // country.
  EXPECT_EQ(Dossiers({2026, 4}, PKB_BRINDO)->GetDossierInstance(), FCommun + u"/Kerbel/BRINDO/ADMINSERVEUR/");

  const String propre = FDossier.Sous("propre/instance");
  // A folder set by the caller replaces the computed one and is returned exactly as given, without
  // the final slash that computed paths have.
  EXPECT_TRUE(dossiers->SetDossierInstance(propre));
  EXPECT_EQ(dossiers->GetDossierInstance(), propre);
}

TEST_F(DossierSpecialTest, ListOfParameterFilesByLevel) {
  auto liste = Creer<TListePersistanceParametresApplicatif>(true);
  auto info = Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026},
                                             uint8_t{1}, FRANCE, uint8_t{0});
  auto dossiers = Dossiers();
  auto premier = TPersistanceParametresApplicatif::CreatePourNiveau(*info, *dossiers, NDS_Produit, nullptr);
  liste->Ajouter(Ref<IPersistanceParametresApplicatif>(premier));
  // The cast brings both pointers to the interface type, so the comparison shows that the list
  // returns the very object it was given.
  EXPECT_EQ(liste->GetPersistance(NDS_Produit).get(), static_cast<IPersistanceParametresApplicatif*>(premier.get()));
  EXPECT_FALSE(liste->GetPersistance(NDS_Application));
  auto second = TPersistanceParametresApplicatif::CreatePourNiveau(*info, *dossiers, NDS_Produit, nullptr);
  // A level holds one entry at most: a second file for NDS_Produit is refused and doesn't replace
  // the first.
  EXPECT_THROW(liste->Ajouter(Ref<IPersistanceParametresApplicatif>(second)), EListError);
  EXPECT_EQ(premier->Fichier(), FCommun + u"/Kerbel/ORVALIS/config.xcfg");
}

}  // namespace

}  // namespace orv
