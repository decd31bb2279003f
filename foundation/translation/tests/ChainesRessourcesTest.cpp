/*
 * Checks the resource strings from three sides: the exact bytes of the translation text, the
 * generated table that ties a name to a constant of the code, and the entries of a written module.
 * The module is written as a zip into a temporary folder and read back entry by entry.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/object/Chaines_Objet.h"
#include "foundation/translation/ChainesRessources.h"
#include "foundation/translation/Chaines_Traduction.h"
#include "platform/rtl/Zip.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

TEST(ChainesRessources, TranslationTextEscapesMarkupControlCharactersAndBlanksAtTheEnds) {
  const TBytes octets = TexteChaines({{3, u"U_RS_A", u"Élève <b> & \"x\"\r\n\tfin"},
                                      {0, u"U_RS_Vide", u""},
                                      {4, u"U_RS_B", u"  a b "}});
  // Number 0 writes no number attribute, and an empty text closes its element at once. In the last
  // text only the blanks at the two ends become character references; the one between a and b
  // stays as it is.
  const std::string attendu =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<chaines>\r\n"
      "<chaine numero=\"3\" cle=\"U_RS_A\">\xC3\x89l\xC3\xA8ve &lt;b&gt; &amp; &quot;x&quot;&#13;&#10;&#9;fin"
      "</chaine>\r\n"
      "<chaine cle=\"U_RS_Vide\"/>\r\n"
      "<chaine numero=\"4\" cle=\"U_RS_B\">&#32;&#32;a b&#32;</chaine>\r\n"
      "</chaines>\r\n";
  EXPECT_EQ(std::string(octets.begin(), octets.end()), attendu);
}

TEST(ChainesRessources, GeneratedTableHoldsTheConstantsOfTheCode) {
  const auto table = ChainesRessourcesFondation();
  auto trouver = [&](StringView ANom) -> const TChaineRessource* {
    for (const TChaineRessource& c : table)
      if (c.Nom == ANom) return &c;
    return nullptr;
  };
  const TChaineRessource* c = trouver(u"Chaines_Traduction_RS_InstallationIncorrecte");
  ASSERT_NE(c, nullptr);
  // The address is compared too: the entry must point at the constant itself, not at another
  // string with equal words.
  EXPECT_EQ(c->Adresse, &RS_InstallationIncorrecte);
  EXPECT_EQ(c->Texte, RS_InstallationIncorrecte);
  c = trouver(u"Chaines_Objet_RS_ArretApplication");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Texte, u"Arrêt de l'application en cours...");
}

TEST(ChainesRessources, ModuleHoldsEachLanguageAndItsVersion) {
  const test::DossierTemporaire dossier;
  const String fichier = dossier.Sous("m.zip");
  EcrireModuleRessources(fichier, {{12, {{1, u"K", u"fr"}}}, {9, {{1, u"K", u"en"}}}}, u"2026.4.6.0");
  TZipFile zip;
  zip.Open(fichier, zmRead);
  ASSERT_EQ(zip.FileCount(), 3);
  // Given as 12 then 9, the languages come out by number; sorted as text, "12" would come first.
  EXPECT_EQ(zip.FileName(0), u"RCDATA/CHAINES/9");
  EXPECT_EQ(zip.FileName(1), u"RCDATA/CHAINES/12");
  EXPECT_EQ(zip.FileName(2), u"VERSION/1/0");
  TBytesStream version;
  zip.Read(2, version);
  EXPECT_EQ(version.Bytes(), (TBytes{'2', '0', '2', '6', '.', '4', '.', '6', '.', '0'}));
  zip.Close();
}

}  // namespace
}  // namespace orv
