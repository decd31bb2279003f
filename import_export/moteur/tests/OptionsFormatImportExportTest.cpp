/*
 * Checks that a value enciphered in one process can be deciphered in another, that a key stored in
 * the registry changes the outcome, and that options and locale settings take the expected values.
 * For the cross-process part, the test program starts itself again on a disabled test, hands it
 * the enciphered bytes as hexadecimal in an environment variable, and reads the answer behind a
 * marker in its output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/text/Hexa.h"
#include "import_export/moteur/ImportExportGenerique.h"
#include "import_export/moteur/OptionsFormatImportExport.h"
#include "platform/win/CleRegistre.h"
#include "system/crypto/Chiffreur.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

constexpr char kVariableChiffre[] = "ORV_ESSAI_VALEUR_CHIFFREE";
constexpr char kMarqueClair[] = "CLAIR:";

// Enciphered bytes may include zeros, which an environment variable cannot carry, so they travel
// as hexadecimal text and DepuisHexa turns them back into bytes.
std::string EnHexa(const TBytes& AOctets) { return UTF8Encode(ConvertirOctetsEnHexa(AOctets, false)); }

TBytes DepuisHexa(const std::string& ATexte) {
  TBytes octets;
  HexaEnTableauOctets(UTF8ToString(ATexte), octets);
  return octets;
}

// Run in a second process by the test below: deciphers the value it is given, as a format read
// by another run of the console would.
TEST(OptionsFormatImportExport, DISABLED_DechiffrerDansUnAutreProcessus) {
  const char* chiffre = std::getenv(kVariableChiffre);
  ASSERT_NE(chiffre, nullptr);
  TOptionsFormatImportExport options;
  TBytes clair;
  // A refusal still prints the marker with nothing after it. The parent can thus tell a failed
  // deciphering, read as "", from a child that printed no marker, read as "<rien>".
  if (!options.FChiffreur->TryDechiffrerOctets(DepuisHexa(chiffre), clair)) clair.clear();
  std::printf("%s%s\n", kMarqueClair, std::string(clair.begin(), clair.end()).c_str());
}

std::string DechiffrerAilleurs(const std::string& AChiffre) {
  test::SurchargeEnvironnement environnement;
  environnement.Definir(kVariableChiffre, AChiffre);
  std::string sortie;
  // On Linux this link points to the running executable, so the child is the same test program.
  const std::string programme = std::filesystem::read_symlink("/proc/self/exe").string();
  // The filter alone is not enough, since GoogleTest skips tests whose name starts with DISABLED_
  // unless the other option is given.
  const int code = test::Executer({programme, "--gtest_also_run_disabled_tests",
                                   "--gtest_filter=OptionsFormatImportExport.DISABLED_DechiffrerDansUnAutreProcessus"},
                                  &sortie);
  EXPECT_EQ(code, 0) << sortie;
  const size_t debut = sortie.find(kMarqueClair);
  if (debut == std::string::npos) return "<rien>";
  const size_t fin = sortie.find('\n', debut);
  // sizeof counts the terminating zero, hence the -1: the marker is 6 characters long. For
  // "CLAIR:abc" and a line feed, debut is 0 and fin is 9, so 9 - 0 - 6 keeps 3 characters.
  return sortie.substr(debut + sizeof kMarqueClair - 1, fin - debut - (sizeof kMarqueClair - 1));
}

TEST(OptionsFormatImportExport, AnotherRunDeciphersWhatOneEnciphersButNotUnderAnotherKey) {
  test::DossierTemporaire dossier;
  TOptionsFormatImportExport options;
  const std::string clair = "ldap://annuaire.exemple:389 é";
  const std::string chiffre = EnHexa(options.FChiffreur->Chiffrer(clair.data(), clair.size()));
  EXPECT_EQ(chiffre.find(EnHexa(TBytes(clair.begin(), clair.end()))), std::string::npos);
  EXPECT_EQ(DechiffrerAilleurs(chiffre), clair);

  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_ALL_ACCESS), 0);
  // The value was enciphered before this key was written and is not enciphered again, so a child
  // that takes the new key can no longer read it.
  ASSERT_EQ(cle.EcrireValeur(kValeurCleChiffrementFormats, TValeurRegistre::Binaire(TBytes(32, 0x5A))), 0);
  EXPECT_EQ(DechiffrerAilleurs(chiffre), "");
  // A key of a length the setting does not take leaves the default.
  ASSERT_EQ(cle.EcrireValeur(kValeurCleChiffrementFormats, TValeurRegistre::Binaire(TBytes(4, 1))), 0);
  EXPECT_EQ(DechiffrerAilleurs(chiffre), clair);
}

TEST(OptionsFormatImportExport, OptionsStartAsTheEngineExpects) {
  TOptionsFormatImportExport options;
  EXPECT_FALSE(options.FIgnorerValeurs);
  EXPECT_EQ(options.FSeparateurListe, u'\0');
  EXPECT_EQ(options.FNiveau, 3);
  EXPECT_TRUE(options.AvecCache());
  // A cache object is put in place first, to show that turning the cache off also releases what it
  // held.
  options.FObjetCache = std::make_unique<TObject>();
  options.SetAvecCache(false);
  EXPECT_EQ(options.FObjetCache, nullptr);
}

TEST(ChampImportExport, TheLocaleModeTakesTheLocaleNumberAndDateSettings) {
  TChampImportExport::SetLocaleMode(0x040C);
  EXPECT_EQ(TChampImportExport::ReglagesLocale().DecimalSeparator, u',');
  EXPECT_EQ(TChampImportExport::ReglagesLocale().ShortDateFormat, u"dd/mm/yyyy");
  TChampImportExport::SetLocaleMode(0x0409);
  EXPECT_EQ(TChampImportExport::ReglagesLocale().DecimalSeparator, u'.');
  EXPECT_EQ(TChampImportExport::ReglagesLocale().ThousandSeparator, u',');
  // The settings are static and shared by the whole process, so the test leaves them on 0x040C for
  // whatever runs next.
  TChampImportExport::SetLocaleMode(0x040C);
}

}  // namespace
}  // namespace orv
