/*
 * Checks the landline and mobile telephone fields by feeding source texts to their number and code
 * parts, then comparing the result with a stored telephone or checking that code and number agree.
 * Texts go through a helper that turns an import exception into its message, so an empty string
 * means the value was accepted.
 */
#include <gtest/gtest.h>

#include "import_export/moteur/ChampImportTelephone.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/moteur/OptionsFormatImportExport.h"
#include "import_export/moteur/tests/EssaisMoteur.h"

namespace orv {
namespace {

// Some callers ignore the result and use this only to fill a field. Exceptions of other types are
// not caught and fail the test.
String Erreur(TChampImport& AChamp, StringView AValeur, bool ACorriger) {
  TOptionsFormatImportExport format;
  try {
    AChamp.AffecterValeurSource(AValeur, format, ACorriger);
  } catch (const EExceptionImportStatut& e) {
    return e.Message();
  }
  return {};
}

TEST(ChampImportTelephone, NumbersKeepDigitsAndDropThePlusSign) {
  TChampImportTelephone fixe(u"Fixe", false);
  auto* numero = fixe.Numero();
  ASSERT_NE(fixe.Indicatif(), nullptr);
  EXPECT_EQ(numero->FNom, u"NumeroFixe");
  EXPECT_EQ(fixe.Indicatif()->FNom, u"IndicFixe");
  // The space causes this message, not the plus sign: "+33612" is accepted below without
  // correction and gives 33612. With ACorriger true, the same text loses both characters.
  EXPECT_EQ(Erreur(*numero, u"+33 612", false),
            u"Les caractères non numériques de la valeur \"+33 612\" seront supprimés.");
  EXPECT_EQ(Erreur(*numero, u"+33 612", true), u"");
  EXPECT_EQ(numero->FValeur, u"33612");
  EXPECT_EQ(Erreur(*numero, u"+33612", false), u"");
  EXPECT_EQ(numero->FValeur, u"33612");
  EXPECT_EQ(Erreur(*numero, u"1234567890123", false),
            u"La valeur \"1234567890123\" est trop longue (13 caractères pour 12 caractères maximum)");
  EXPECT_TRUE(fixe.EstRenseigne());
  fixe.InitialiserValeur();
  EXPECT_FALSE(fixe.EstRenseigne());
}

TEST(ChampImportTelephone, ALandlineComparesWhatTheLineGives) {
  TChampImportTelephone fixe(u"Fixe", false);
  Erreur(*fixe.Numero(), u"0123456789", true);
  const TypeTelephone stocke(u"33", u"0123456789");
  // The line gave no code, so the stored 33 is not held against it; only the numbers are compared,
  // and they match.
  EXPECT_FALSE(fixe.EstDifferent(stocke));
  EXPECT_TRUE(fixe.NumeroDifferent(TypeTelephone(u"33", u"0600000000")));
  // Without a code on the line the code never differs.
  EXPECT_FALSE(fixe.IndicatifDifferent(TypeTelephone(u"594", u"")));
  // Once the line carries 594, the stored 33 counts as different.
  Erreur(*fixe.Indicatif(), u"594", true);
  EXPECT_TRUE(fixe.IndicatifDifferent(stocke));
  EXPECT_EQ(fixe.GetValeurTexte(), TypeTelephone::NumeroTelephoneFormatePourSMS(u"594", u"0123456789"));
}

TEST(ChampImportTelephone, AMobileTakesTheDefaultCodeAndReportsAnInconsistentOne) {
  TChampImportTelephonePortable port(u"Port", false, u"33");
  Erreur(*port.Numero(), u"0612345678", true);
  // No code was read, so the 33 given to the constructor stands in for it.
  EXPECT_EQ(port.GetTelephone().Indicatif(), u"33");
  EXPECT_FALSE(port.IndicatifDifferent(TypeTelephone(u"33", u"0612345678")));

  essai::Enregistreur enregistreur;
  TCorrespondanceImport corresp(false);
  // Starts with the number alone; the code's column is associated only for the second check, where
  // a report is expected.
  corresp.Associer(u"1", port.Numero());
  port.VerifierCoherenceIndicatif(corresp, enregistreur.Handler(), 3);
  EXPECT_TRUE(enregistreur.Signalements.empty());

  // An overseas mobile prefix forces its own code.
  port.InitialiserValeur();
  // A number starting with 0694 calls for code 594, but the line says 33. The report is sent by
  // the code field and names both values.
  Erreur(*port.Numero(), u"0694123456", true);
  Erreur(*port.Indicatif(), u"33", true);
  corresp.Associer(u"2", port.Indicatif());
  port.VerifierCoherenceIndicatif(corresp, enregistreur.Handler(), 3);
  ASSERT_EQ(enregistreur.Codes(), std::vector<int32_t>{CVIE_ValeurChamp});
  EXPECT_EQ(enregistreur.Signalements[0].Sender, port.Indicatif());
  EXPECT_EQ(enregistreur.Signalements[0].Message,
            u"Incohérence de l'indicatif importé \"33\" avec le numéro de portable. L'indicatif \"594\" sera importé "
            u"à la place");
}

}  // namespace
}  // namespace orv
