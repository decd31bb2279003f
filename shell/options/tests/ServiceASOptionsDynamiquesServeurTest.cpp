/*
 * Checks the exchange of option sets with a data server, through wrappers that hold a record of
 * their own. ConstruireXMLOptionsDynamiques writes one optionsdyn node for each wrapper given,
 * named after its set. LireXML takes such a node back into the wrapper, and Appliquer carries the
 * values to the wrapper's record, while the console's live options must not move.
 */
#include "shell/options/ServiceASOptionsDynamiquesServeur.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/text/XMLUtils.h"
#include "shell/options/WrappersOptionsConsole.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

TEST(OptionsDynamiquesServeur, AServersSetsStartZeroedAndNeverTouchTheConsolesOwn) {
  TOptionsWrapperLibrairiesAS librairies;
  TOptionsWrapperDebugAS debug;
  TOptionsWrapperCommunProduitsAS produits;
  // The server's record starts empty and not on the defaults: 0 here against a default of 20,
  // until an answer is applied.
  EXPECT_EQ(librairies.FOptions->xi.SeuilSuppressionMultiple, 0);
  EXPECT_EQ(librairies.FDefaut.xi.SeuilSuppressionMultiple, 20);
  EXPECT_EQ(debug.FOptions->repartiteur_salles.MaxDeposeOptimiseur, u"");
  EXPECT_EQ(debug.FDefaut.repartiteur_salles.MaxDeposeOptimiseur, u"4,3,2");
  EXPECT_TRUE(produits.FOptions->AideContextuelleDyn.ProduitsActifs.EstVide());
  EXPECT_NE(librairies.FOptions, &OptionsLibrairies());

  const String xml = ConstruireXMLOptionsDynamiques({&librairies, &debug}, true);
  test::DossierTemporaire dossier;
  const std::string fichier = (dossier / "options.xml").string();
  std::ofstream(fichier, std::ios::binary) << UTF8Encode(xml);
  // Has an outside parser read the text where xmllint is installed; skipped elsewhere.
  if (test::CommandeDisponible("xmllint")) {
    std::string sortie;
    EXPECT_EQ(test::Executer({"xmllint", "--xpath", "count(//optionsdyn)", fichier}, &sortie), 0);
    EXPECT_EQ(sortie, "2\n");
    EXPECT_EQ(test::Executer({"xmllint", "--xpath", "concat(//optionsdyn[1]/@nom, '|', //optionsdyn[2]/@nom)", fichier},
                             &sortie),
              0);
    EXPECT_EQ(sortie, "Options Librairies|Options OV Debug\n");
  }

  // The server's answer: its threshold changed, read into the server's wrapper.
  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  ASSERT_TRUE(document->loadxml(xml));
  const Ref<IDOMNode> seuil =
      document->selectNode(u"/root/optionsdyn[@nom='Options Librairies']//*[@nom='SeuilSuppressionMultiple']");
  ASSERT_TRUE(seuil);
  TXMLUtils::AffecterAttribut(seuil, u"val", u"55");
  librairies.LireXML(document->selectNode(u"/root/optionsdyn[1]"));
  librairies.Appliquer();
  EXPECT_EQ(librairies.FOptions->xi.SeuilSuppressionMultiple, 55);
  EXPECT_EQ(OptionsLibrairies().xi.SeuilSuppressionMultiple, 20);

  // Brought up to date without reinitialising: the values held are written, not the record's.
  librairies.FValeurs.Affecter(u"debug", TypeValeurProp(true));
  const Ref<IDOMDocument> suite = NouveauDocumentDOM();
  // With false, the 55 and the debug value held by the wrapper survive; a fresh reading of the
  // record would bring debug back to false.
  ASSERT_TRUE(suite->loadxml(ConstruireXMLOptionsDynamiques({&librairies}, false)));
  // No Appliquer precedes this: the construction itself carried the held debug value to the
  // record.
  EXPECT_TRUE(librairies.FOptions->debug);
  EXPECT_EQ(TXMLUtils::ValeurAttribut(suite->selectNode(u"//*[@nom='SeuilSuppressionMultiple']"), u"val"), u"55");
}

}  // namespace
}  // namespace orv
