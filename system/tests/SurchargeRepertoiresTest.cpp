#include "system/windows/SurchargeRepertoires.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/win/CleRegistre.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

void Surcharger(StringView ANom, StringView ADossier) {
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(ANom, TValeurRegistre::Chaine(ADossier)), 0);
}

TEST(SurchargeRepertoires, PerFolderOverrideWinsAndAnEmptyOneFallsBack) {
  test::DossierTemporaire dossier;
  String communes = u"x", documents = u"x";
  LireSurchargesRepertoires(communes, documents);
  EXPECT_EQ(communes, u"");
  EXPECT_EQ(documents, u"");

  Surcharger(kSurchargeDonneesCommunes, u"/srv/kerbel");
  Surcharger(kSurchargeDocuments, u"/srv/documents");
  LireSurchargesRepertoires(communes, documents);
  EXPECT_EQ(communes, u"/srv/kerbel");
  EXPECT_EQ(documents, u"/srv/documents");

  Surcharger(DossierExecutable(), u"/srv/ce-dossier");
  LireSurchargesRepertoires(communes, documents);
  EXPECT_EQ(communes, u"/srv/ce-dossier");
  Surcharger(DossierExecutable(), u"");
  LireSurchargesRepertoires(communes, documents);
  EXPECT_EQ(communes, u"/srv/kerbel");
}

TEST(SurchargeRepertoires, PrivateFolderOfAProgramUnderTheCommonDataFolder) {
  test::DossierTemporaire dossier;
  EXPECT_EQ(RepertoireInterneApplication(u"C:\\Prog\\App.exe"),
            u"/var/lib/Kerbel/_Interne/Applications/C#Prog#App/");
  Surcharger(kSurchargeDonneesCommunes, u"/srv/kerbel/");
  EXPECT_EQ(RepertoireInterneApplication(u"/opt/kerbel.d/bin/console"),
            u"/srv/kerbel/Kerbel/_Interne/Applications/#opt#kerbel.d#bin#console/");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(SurchargeRepertoires, ASetOfOverridesKeepsItsFirstFolderAndIsWrittenToTheMachine) {
  test::DossierTemporaire dossier;
  Ref<ISurchargeRepertoiresWindows> s = CreerSurchargeRepertoiresWindows();
  EXPECT_TRUE(s->Ajouter(kSurchargeDonneesCommunes, u"/srv/a"));
  EXPECT_FALSE(s->Ajouter(kSurchargeDonneesCommunes, u"/srv/b"));
  EXPECT_TRUE(s->Ajouter(kSurchargeDocuments, u"/srv/documents"));
  EXPECT_EQ(s->Valeur(kSurchargeDonneesCommunes), u"/srv/a");
  EXPECT_THROW(s->Valeur(u"absente"), EListError);

  Ref<TSurchargeRepertoireWindows> objet = Creer<TSurchargeRepertoireWindows>(true);
  objet->Ajouter(u"Nom", u"/a");
  EXPECT_TRUE(objet->Ajouter(u"nom", u"/b"));  // names are compared exactly
  EXPECT_FALSE(objet->Consulte());
  objet->Noms();
  EXPECT_TRUE(objet->Consulte());

  EnregistrerSurchargesRepertoires(*s);
  String communes, documents;
  LireSurchargesRepertoires(communes, documents);
  EXPECT_EQ(communes, u"/srv/a");
  EXPECT_EQ(documents, u"/srv/documents");
}

}  // namespace
}  // namespace orv
