/*
 * These tests feed hand-made values to the user import's option record, password field, report
 * messages, default mobile codes and family name splitter, then compare the results with literal
 * expectations. The option test goes both ways: properties are read into the record, then written
 * out and rendered as XML, so one string pins keys, types and values. The password test sets the
 * policy and the forbidden text before any value is assigned, since the field checks each value
 * against them.
 */
#include <gtest/gtest.h>

#include "foundation/properties/Proprietes.h"
#include "foundation/properties/SauvegardeurXML.h"
#include "import_export/moteur/OptionsFormatImportExport.h"
#include "import_export/utilisateurs/ChampImportMotDePasseOV.h"
#include "import_export/utilisateurs/NomsFamillesImportUTI.h"
#include "import_export/utilisateurs/OptionsFormatImportOV.h"
#include "import_export/utilisateurs/RapportImportUtilisateurs.h"

namespace orv {
namespace {

// Puts the properties under an IMPORT root in a new DOM document, so a whole property set can be
// compared as one string.
String EnXml(const TProprietes& AProps) {
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  Ref<IDOMElement> racine = document->createElement(u"IMPORT");
  document->appendChild(racine);
  TSauvegardeurXML::EcrireXML(&AProps, racine);
  return document->xml();
}

TEST(OptionsFormatImportOV, OptionsReadWithinTheirRangesAndWriteEveryKey) {
  TProprietes lues;
  lues.Affecter(u"MODEDEPLOIEMENTLISTE", 7);
  lues.Affecter(u"FORMATCIBLE", 2);
  lues.Affecter(u"FORMATDUREE", 1);
  lues.Affecter(u"DUREEENDECIMAL", true);
  lues.Affecter(u"SEPARATEURLISTE", 59);
  lues.Affecter(u"ACCEPTEDOUBLON", u"oui");
  TOptionsFormatImportOV options;
  EXPECT_EQ(options.FSeparateurListe, u',');
  options.Lire(lues);
  // The stored 7 is not kept and the option reads as 0, whereas the 2 given for FORMATCIBLE is
  // kept as it stands.
  EXPECT_EQ(options.FModeDeploiementListe, 0);
  EXPECT_EQ(options.FFormatCible, 2);
  EXPECT_EQ(options.FFormatDuree, 0);
  // The separator is stored as a character code: 59 is the semicolon, which replaces the default
  // comma checked before reading.
  EXPECT_EQ(options.FSeparateurListe, u';');
  EXPECT_TRUE(options.FAccepteDoublon);

  TProprietes ecrites;
  options.Ecrire(ecrites);
  EXPECT_FALSE(ecrites.ProprieteExiste(u"DUREEENDECIMAL"));
  // Keys that were not among those read are written too, with their current values. True is
  // written as -1 and false as 0.
  EXPECT_EQ(EnXml(ecrites),
            u"<IMPORT><Boolean nom=\"ACCEPTEDOUBLON\" val=\"-1\"/><Boolean nom=\"DETRUIREAFFECTATIONETUDIANT\" "
            u"val=\"0\"/><Boolean nom=\"FERMERAPRESACTION\" val=\"0\"/><Integer nom=\"FORMATCIBLE\" val=\"2\"/>"
            u"<Integer nom=\"FORMATDUREE\" val=\"0\"/><Boolean nom=\"GARDERTDOPTIONSIPROMOINCHANGEE\" val=\"-1\"/>"
            u"<Integer nom=\"MODECREATIONIMPORT\" val=\"0\"/><Integer nom=\"MODEDEPLOIEMENTLISTE\" val=\"0\"/><Boolean "
            u"nom=\"PREMIERELIGNESPECIALE\" val=\"0\"/><Integer nom=\"SEPARATEURLISTE\" val=\"59\"/></IMPORT>\n");
}

TEST(ChampImportMotDePasseOV, APasswordThePolicyRefusesIsImportedEmptyWithItsRules) {
  TChampImportMotDePasseOV champ(u"Pwd");
  TypeOptionsGenerationMotDePasse options;
  options.Inclure(OGMDP_AvecAuMoinsUnChiffre);
  options.Inclure(OGMDP_AvecMelangeMinusculeMajuscule);
  champ.DefinirPolitique(8, options);
  champ.AjouterChaineInterdite(u"dupont2026x");
  TOptionsFormatImportExport format;
  champ.AffecterValeurSource(u"abc", format, true);
  EXPECT_EQ(champ.FValeur, u"");
  // "abc" breaks three rules at once and each gets its own line, in a fixed order.
  EXPECT_EQ(champ.TexteRegles(u"abc"),
            u"\r\nLe mot de passe doit :\r\n- contenir au moins 8 caractères\r\n- contenir au moins un caractère "
            u"numérique\r\n- mélanger des minuscules et des majuscules\r\n");
  // This value has 11 characters, digits and both cases, so only the forbidden text "dupont2026x"
  // refuses it, and the match ignores case.
  EXPECT_EQ(champ.TexteRegles(u"Dupont2026X"),
            u"\r\nLe mot de passe doit :\r\n- être différent du nom et de l'identifiant\r\n");
  champ.AffecterValeurSource(u"Tournesol2026", format, true);
  EXPECT_EQ(champ.FValeur, u"Tournesol2026");
  EXPECT_EQ(champ.TexteRegles(u"Tournesol2026"), u"");
  // The value never shows in a message.
  try {
    champ.AffecterValeurSource(u"Secret-tres-long-de-plus-de-32-caracteres", format, false);
    // Reached only if no exception came, which would otherwise let the test pass without checking
    // anything.
    ADD_FAILURE();
  } catch (const EExceptionImportStatut& e) {
    EXPECT_EQ(e.Message().find(u"Secret"), String::npos);
    EXPECT_EQ(e.FValeur.find(u"Secret"), String::npos);
  }
}

TEST(RapportImportUtilisateurs, EntitiesAndDefaultMobileCodes) {
  const auto messages = MessagesRapportImportUtilisateurs();
  // A fatal assertion, because the lines below index up to messages[3].
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].Entite, u"Utilisateurs");
  EXPECT_EQ(*messages[2].Cree, u"Une famille a été ajouté");
  EXPECT_EQ(messages[3].Modif, nullptr);
  EXPECT_EQ(IndicatifPortableParDefaut(FRANCE), u"33");
  EXPECT_EQ(IndicatifPortableParDefaut(ITALIE), u"39");
  EXPECT_EQ(IndicatifPortableParDefaut(ANGLETERRE), u"44");
  EXPECT_EQ(IndicatifPortableParDefaut(SUISSE), u"33");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(NomsFamillesImportUTI, AValueNamesItsFamilyOrGoesToTheFamilyToRename) {
  struct Cas {
    const char16_t* Valeur;
    bool Retenue;
    const char16_t* Famille;
    const char16_t* Rubrique;
  };
  const String longue(35, u'f');
  // The trailing space of "A renommer " belongs to the expected family name. A family without a
  // value after it is refused, like an empty text.
  const Cas cas[] = {{u"<Sport>Tennis", true, u"Sport", u"Tennis"},
                     {u"Tennis", true, u"A renommer ", u"Tennis"},
                     {u"<Sport>", false, u"", u""},
                     {u"", false, u"", u""}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Valeur));
    String famille, rubrique;
    ASSERT_EQ(NomsFamilleEtRubriqueUTI(c.Valeur, u"", famille, rubrique), c.Retenue);
    // For a refused value the two output names are not checked.
    if (!c.Retenue) continue;
    EXPECT_EQ(famille, c.Famille);
    EXPECT_EQ(rubrique, c.Rubrique);
  }
  String famille, rubrique;
  // Both names are cut to 30 characters: 35 letters f and 40 letters r each come back as 30.
  ASSERT_TRUE(NomsFamilleEtRubriqueUTI(u"<" + longue + u">" + String(40, u'r'), u"", famille, rubrique));
  EXPECT_EQ(famille, String(30, u'f'));
  EXPECT_EQ(rubrique, String(30, u'r'));
}

}  // namespace
}  // namespace orv
