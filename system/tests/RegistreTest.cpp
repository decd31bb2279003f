/*
 * Checks two registry classes, TRegistre and VCLRegis::TRegistre, against values written or read
 * through the lower-level TCleRegistre. Both report failure through fWasError and fErrorMessage,
 * which tell of the latest call, so the tests look at them right after it.
 */
#include "system/windows/Registre.h"

#include <gtest/gtest.h>

#include "platform/win/CleRegistre.h"
#include "system/windows/VCLRegis.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// A failed ASSERT leaves only this helper, not the calling test, which goes on and then fails on
// its own checks.
void EcrireMachine(StringView AChemin, StringView ANom, const TValeurRegistre& AV) {
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, AChemin, KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(ANom, AV), 0);
}

TEST(Registre, TextValuesOfTheUserAreWrittenAndReadBack) {
  test::DossierTemporaire dossier;
  TRegistre r;
  r.EcrireUserClef(u"Software\\Kerbel\\InfoCourrierAssistance", u"Nom", u"Élise Martin");
  EXPECT_FALSE(r.fWasError);
  EXPECT_EQ(r.LireUserClef(u"Software\\Kerbel\\InfoCourrierAssistance", u"Nom"), u"Élise Martin");
  EXPECT_FALSE(r.fWasError);
  // Read again one level lower, because the text alone does not show that it was stored as REG_SZ.
  TCleRegistre cle;
  TValeurRegistre v;
  ASSERT_EQ(cle.Ouvrir(HKEY_CURRENT_USER, u"Software\\Kerbel\\InfoCourrierAssistance", KEY_READ), 0);
  ASSERT_EQ(cle.LireValeur(u"Nom", v), 0);
  EXPECT_EQ(v.Type, REG_SZ);
}

TEST(Registre, FailuresAreKeptInTheObject) {
  test::DossierTemporaire dossier;
  TRegistre r;
  // A missing key and a missing value both give an empty text; only the message tells them apart.
  EXPECT_EQ(r.LireClef(u"Software\\Absente", u"v"), u"");
  EXPECT_TRUE(r.fWasError);
  EXPECT_EQ(r.fErrorMessage, u"OpenKey failed for path \"Software\\Absente\"");

  // Creates the key without the value v, so the next failure concerns the value. The number 1 is
  // stored as bytes 01 00 00 00, hence a text of one character.
  EcrireMachine(u"Software\\Kerbel", u"autre", TValeurRegistre::Entier32(1));
  EXPECT_EQ(r.LireClef(u"Software\\Kerbel", u"v"), u"");
  EXPECT_EQ(r.fErrorMessage, u"Key \"v\" not found in path \"Software\\Kerbel\"");
  EXPECT_EQ(r.LireClef(u"Software\\Kerbel", u"autre"), u"\u0001");  // the value's bytes, up to a null
  EXPECT_FALSE(r.fWasError);

  // The path really holds two backslashes in a row, that is an empty key name, and creating it is
  // refused.
  r.EcrireUserClef(u"Software\\\\Kerbel", u"v", u"x");
  EXPECT_TRUE(r.fWasError);
  EXPECT_EQ(r.fErrorMessage, u"CreateKey failed for path \"Software\\\\Kerbel\"");
}

TEST(Registre, IntegerSettingsOfTheMachineWithDefaults) {
  test::DossierTemporaire dossier;
  VCLRegis::TRegistre r;
  r.Racine = u"Software\\Kerbel\\Traces";
  // The default equals an ordinary value here, so only the message shows the failure; error 2 is
  // the Windows code for a file not found.
  EXPECT_EQ(r.LireEntier(u"EtatsServeur", 0), 0);
  EXPECT_EQ(r.fErrorMessage,
            u"Échec à l'ouverture de la clé de registre \"Software\\Kerbel\\Traces\". Erreur #2");

  EcrireMachine(u"Software\\Kerbel\\Traces", u"EtatsServeur", TValeurRegistre::Entier32(2));
  EcrireMachine(u"Software\\Kerbel\\Traces", u"Long", TValeurRegistre::Entier64(5));
  // The value must be found whichever of these is passed as third argument.
  for (int vue : {0, 1, 2}) {
    EXPECT_EQ(r.LireEntier(u"EtatsServeur", 0, vue), 2);
    EXPECT_FALSE(r.fWasError);
  }
  EXPECT_EQ(r.LireEntier(u"Absente", 7), 7);
  EXPECT_EQ(r.fErrorMessage, u"Key \"Absente\" not found in path \"Software\\Kerbel\\Traces\"");
  EXPECT_EQ(r.LireEntier(u"Long", -1), -1);  // longer than 4 bytes
  EXPECT_TRUE(r.fWasError);
}

}  // namespace
}  // namespace orv
