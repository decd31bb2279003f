/*
 * Checks that print options survive the trip through the property tree in which they are stored,
 * and that their units, bounds and password handling hold. An options object fills a tree with
 * EcrireProps and takes its values back with LireProps; XmlDe turns a tree into text, so that two
 * can be compared in one go. The PDF password goes through a cipher shared by all the options
 * objects, which the fixture installs before each test and removes afterwards. A test that takes
 * the cipher away therefore does not disturb the next one.
 */
#include <gtest/gtest.h>

#include "foundation/properties/Proprietes.h"
#include "foundation/properties/SauvegardeurXML.h"
#include "foundation/text/XMLUtils.h"
#include "printing/options/OptionsCible.h"
#include "printing/options/OptionsRapport.h"
#include "system/crypto/Chiffreur.h"

namespace orv {
namespace {

String XmlDe(const TProprietes& AProprietes) {
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"r");
  TSauvegardeurXML::EcrireXML(&AProprietes, document->documentElement());
  return document->documentElement()->xml();
}

template <class T>
String XmlEcrit(const T& AOptions) {
  // Starts from a new tree, so the text shows only what AOptions itself writes.
  TProprietes proprietes;
  AOptions.EcrireProps(proprietes);
  return XmlDe(proprietes);
}

// The print options' cipher of the tests, removed afterwards.
class OptionsImpressionEssai : public testing::Test {
protected:
  OptionsImpressionEssai() { DefinirChiffreurOptionsImpression(CreerChiffreurAes(TBytes(32, 7), TBytes(16, 9))); }
  ~OptionsImpressionEssai() override { DefinirChiffreurOptionsImpression(nullptr); }
};

TEST_F(OptionsImpressionEssai, AnEmptyTreeLeavesEveryDefault) {
  TProprietes vide;
  TOptionsRapport rapport;
  // A missing key leaves the member as it was, so an empty tree shows the values given at
  // construction.
  rapport.LireProps(vide);
  EXPECT_EQ(rapport.Orientation, poLandscape);
  for (int rang = 0; rang < 4; ++rang) EXPECT_EQ(rapport.MargesPage.Valeur(rang), 1) << rang;
  EXPECT_EQ(rapport.MargesPage.Unite(), impCentimetre);
  EXPECT_EQ(rapport.TaillesEnteteEtPied.Haut(), 0.5);
  EXPECT_EQ(rapport.TaillesEnteteEtPied.Bas(), 0.5);
  EXPECT_EQ(rapport.MargePiedPage.Vertical(), 0.3);
  EXPECT_EQ(rapport.NbRepetitionsPourMassicotage, 1);
  EXPECT_EQ(rapport.GouttieresMassicotage.Horizontal(), 1);
  EXPECT_EQ(rapport.GouttieresMassicotage.Vertical(), 1);
  EXPECT_TRUE(rapport.AvecDate && rapport.AvecPage && rapport.AvecPied && rapport.AvecCopyright);
  EXPECT_EQ(rapport.GetZoomApercu(poPortrait), 100);
  EXPECT_EQ(rapport.GetZoomApercu(poLandscape), 100);

  TOptionsImprimable imprimable;
  imprimable.LireProps(vide);
  EXPECT_EQ(imprimable.Titre, u"Titre non précisé");
  EXPECT_EQ(imprimable.Police, (TPoliceImpression{u"Arial", 8, 3}));
  EXPECT_EQ(imprimable.RenduTitre.Police, (TPoliceImpression{u"Arial", 12, 5}));
  EXPECT_EQ(imprimable.RenduTitre.StylePolice, TFontStyles{fsBold});
  EXPECT_EQ(imprimable.RenduTitre.Alignement, taCenter);
  EXPECT_EQ(imprimable.MargesTexte.Gauche(), 0.04);
  EXPECT_EQ(imprimable.MargesTexte.Haut(), 0.05);
  EXPECT_EQ(imprimable.GouttieresBlocs.Horizontal(), 1);

  TOptionsCibleImage image;
  image.LireProps(vide);
  TRenduImage rendu;
  // A plain TRenduImage starts as A4 and gives 210 by 297 mm in tenths, even though it also holds
  // 1024 by 768 for the custom format. The image target starts on the custom format instead, and
  // the PDF target on A4.
  EXPECT_EQ(rendu.FormatDocument(), impA4);
  EXPECT_EQ(rendu.TailleDocumentPersonnalise(), (TSize{1024, 768}));
  EXPECT_EQ(rendu.TailleDocumentMM(), (TSize{2100, 2970}));
  EXPECT_EQ(image.RenduImage().FormatDocument(), impPersonnalise);
  EXPECT_EQ(TOptionsCiblePDF().RenduImage().FormatDocument(), impA4);
}

TEST_F(OptionsImpressionEssai, WhatIsWrittenReadsBackTheSame) {
  TOptionsRapport rapport;
  rapport.Orientation = poPortrait;
  rapport.AvecPied = false;
  rapport.Pied = {u"Ligne une", u"Ligne deux"};
  rapport.AvecBase = true;
  rapport.AvecDate = false;
  rapport.MargesPage.SetGauche(2.5);
  rapport.PolicePied = TPoliceImpression(u"DejaVu Sans", 9, 4);
  rapport.SetZoomApercu(poLandscape, 140);
  TProprietes arbre;
  rapport.EcrireProps(arbre);
  TOptionsRapport relu;
  relu.LireProps(arbre);
  // Comparing both trees as text covers every written key at once. A field that EcrireProps left
  // out would be missing on both sides and still pass, so Pied is also checked directly.
  EXPECT_EQ(XmlEcrit(relu), XmlDe(arbre));
  EXPECT_EQ(relu.Pied, rapport.Pied);

  TOptionsImprimable imprimable;
  imprimable.GestionRenvois = impRenvoisApresPage;
  imprimable.Police = TPoliceImpression(u"Carlito", 10, 6);
  imprimable.IdentModelePied = 7;
  imprimable.IdentModeleEnteteEtab = 9;
  TOptionsImprimable imprimableRelu;
  TProprietes arbreImprimable;
  imprimable.EcrireProps(arbreImprimable);
  imprimableRelu.LireProps(arbreImprimable);
  EXPECT_EQ(XmlEcrit(imprimableRelu), XmlDe(arbreImprimable));
  EXPECT_EQ(imprimableRelu.IdentModelePied, 7u);

  TOptionsCiblePDF pdf;
  pdf.SetPDFModifiable(true);
  pdf.SetPDFProtegeParMdp(true);
  pdf.SetPDFMotDePasse(u"Secret-123");
  pdf.SetOuvertureDossier(true);
  pdf.SetUnDocumentParRessource(true);
  TProprietes arbrePdf;
  pdf.EcrireProps(arbrePdf);
  TOptionsCiblePDF pdfRelu;
  pdfRelu.LireProps(arbrePdf);
  // The trees are not compared here: the password is enciphered anew at each writing, so equal
  // options give different texts. The values are checked one by one instead.
  EXPECT_EQ(pdfRelu.PDFMotDePasse(), u"Secret-123");
  EXPECT_TRUE(pdfRelu.PDFModifiable() && pdfRelu.PDFProtegeParMdp() && pdfRelu.OuvertureDossier());
  EXPECT_TRUE(pdfRelu.UnDocumentParRessource());

  TOptionsCibleImprimante imprimante;
  imprimante.SetFormatPapier(256);
  imprimante.SetCopiesTriees(true);
  imprimante.SetNoirEtBlanc(true);
  TProprietes arbreImprimante;
  imprimante.EcrireProps(arbreImprimante);
  TOptionsCibleImprimante imprimanteRelue;
  imprimanteRelue.LireProps(arbreImprimante);
  EXPECT_EQ(XmlEcrit(imprimanteRelue), XmlDe(arbreImprimante));
}

TEST_F(OptionsImpressionEssai, TheTreesAreWrittenAsTheFilesHoldThem) {
  TOptionsRapport rapport;
  rapport.Pied = {u"Pied"};
  // The keys as the XML saver writes them (in the tree's order), the footer lines as one text.
  EXPECT_EQ(UTF8Encode(XmlEcrit(rapport)),
            "<r><Integer nom=\"Orientation\" val=\"1\"/><Proprietes nom=\"Page\"><Boolean nom=\"AvecPied\" "
            "val=\"-1\"/><Proprietes nom=\"Entete\"><Boolean nom=\"Date\" val=\"-1\"/><Boolean nom=\"NomBase\" "
            "val=\"0\"/><Boolean nom=\"NomEtablissement\" val=\"-1\"/><Boolean nom=\"NumPage\" val=\"-1\"/><Boolean "
            "nom=\"Photo\" val=\"0\"/></Proprietes><Proprietes nom=\"Marges\"><Double nom=\"Bas\" val=\"1\"/><Double "
            "nom=\"Droite\" val=\"1\"/><Double nom=\"Gauche\" val=\"1\"/><Double nom=\"Haut\" "
            "val=\"1\"/></Proprietes><String nom=\"Pied\">Pied&#13;\n</String></Proprietes><Proprietes "
            "nom=\"PolicePied\"><String nom=\"Nom\">Arial</String><Integer nom=\"TailleMin\" val=\"5\"/><Integer "
            "nom=\"TailleSouhaitee\" val=\"8\"/></Proprietes><Proprietes nom=\"ZoomApercu\"><Integer "
            "nom=\"Paysage\" val=\"100\"/><Integer nom=\"Portrait\" val=\"100\"/></Proprietes></r>");
  TOptionsCiblePDF pdf;
  // FormatDocument 1 is impA4, the PDF target's starting format. The password's key is written
  // even when no password has been set.
  EXPECT_EQ(UTF8Encode(XmlEcrit(pdf)),
            "<r><Integer nom=\"FormatDocument\" val=\"1\"/><Boolean nom=\"InclurePolices\" val=\"0\"/><Boolean "
            "nom=\"OuvertureDossier\" val=\"0\"/><Boolean nom=\"PDFImprimable\" val=\"-1\"/><String "
            "nom=\"PDFMdP\"/><Boolean nom=\"PDFModifiable\" val=\"0\"/><Boolean nom=\"PDFProtegeParMdp\" "
            "val=\"0\"/><Integer nom=\"TailleDocumentPersonnaliseX\" val=\"1024\"/><Integer "
            "nom=\"TailleDocumentPersonnaliseY\" val=\"768\"/><Boolean nom=\"UnDocumentParRessource\" "
            "val=\"0\"/><Integer nom=\"UniteDocumentPersonnalise\" val=\"0\"/></r>");
}

TEST_F(OptionsImpressionEssai, TheImageSizeIsBoundedAndAnEarlierLayoutIsRead) {
  TProprietes arbre;
  // The dotted names put the keys in a sub-tree called ImageHTML, where the earlier layout kept
  // them.
  arbre.Ajouter(u"ImageHTML.FormatDocument", TypeValeurProp(int32_t{impPersonnalise}));
  arbre.Ajouter(u"ImageHTML.TailleDocumentPersonnaliseX", TypeValeurProp(int32_t{5000}));
  arbre.Ajouter(u"ImageHTML.TailleDocumentPersonnaliseY", TypeValeurProp(int32_t{20}));
  TOptionsCibleImage image;
  // The image target already starts on impPersonnalise, so another format is set first; otherwise
  // the check would pass with nothing read.
  image.RenduImage().SetFormatDocument(impA3);
  image.LireProps(arbre);
  EXPECT_EQ(image.RenduImage().FormatDocument(), impPersonnalise);
  // Sizes out of range are brought to the nearest bound, not refused: 5000 becomes 3000 and 20
  // becomes 100. The bounded values are also the ones written, now at the top of the tree.
  EXPECT_EQ(image.RenduImage().TailleDocumentPersonnalise(), (TSize{3000, 100}));
  TProprietes ecrit;
  image.EcrireProps(ecrit);
  EXPECT_FALSE(ecrit.ProprieteExiste(u"ImageHTML"));
  EXPECT_EQ(ecrit.Get(u"TailleDocumentPersonnaliseX", 0), 3000);
  EXPECT_EQ(ecrit.Get(u"TailleDocumentPersonnaliseY", 0), 100);
}

TEST_F(OptionsImpressionEssai, TheModelIdentifiersAreReadByTheirKind) {
  TProprietes arbre;
  arbre.Ajouter(u"Pied.IdentModelePied", TypeValeurProp(int32_t{12}));
  TOptionsImprimable imprimable;
  imprimable.LireProps(arbre);
  // A plain Integer is not taken as an identifier: the 12 is passed over without an error and the
  // value stays 0. Text under such a key raises instead, so it is added only after this first
  // reading.
  EXPECT_EQ(imprimable.IdentModelePied, 0u);
  arbre.Ajouter(u"Entete.IdentModeleEnteteEtablissement", TypeValeurProp(StringView(u"3")));
  EXPECT_THROW(imprimable.LireProps(arbre), EExceptionProprieteTypeMismatch);
}

TEST_F(OptionsImpressionEssai, ThePdfPasswordIsNeverStoredInClear) {
  TOptionsCiblePDF pdf;
  pdf.SetPDFMotDePasse(u"Secret-123");
  TProprietes arbre;
  pdf.EcrireProps(arbre);
  const String stocke = arbre.Get(u"PDFMdP", u"");
  EXPECT_FALSE(stocke.empty());
  EXPECT_EQ(stocke.find(u"Secret"), String::npos);
  // Two writings of one password differ (random bytes ahead of the text).
  TProprietes autre;
  pdf.EcrireProps(autre);
  EXPECT_NE(autre.Get(u"PDFMdP", u""), stocke);

  // A clear value of earlier versions is read, and written enciphered.
  TProprietes ancien;
  ancien.Ajouter(u"PDFMdP", TypeValeurProp(StringView(u"Ancien-456")));
  TOptionsCiblePDF lu;
  lu.LireProps(ancien);
  EXPECT_EQ(lu.PDFMotDePasse(), u"Ancien-456");
  TProprietes reecrit;
  lu.EcrireProps(reecrit);
  EXPECT_EQ(reecrit.Get(u"PDFMdP", u"").find(u"Ancien"), String::npos);

  // Without a cipher nothing of the password is kept.
  DefinirChiffreurOptionsImpression(nullptr);
  TProprietes sansChiffreur;
  pdf.EcrireProps(sansChiffreur);
  // The default u"?" would come back if the key were absent, so this also shows that the key is
  // still written.
  EXPECT_EQ(sansChiffreur.Get(u"PDFMdP", u"?"), u"");
}

TEST_F(OptionsImpressionEssai, MarginsInPixelsRoundHalvesUpAndPageLimitsHoldPerResource) {
  TMarges marges;
  marges.SetUnite(impPixel);
  marges.SetGauche(2.5);
  marges.SetHaut(-2.5);
  // Halves go towards positive infinity: -2.5 + 0.5 is -2, where rounding away from zero, as
  // std::round does, would give -3.
  EXPECT_EQ(marges.GaucheEnPixels(), 3);
  EXPECT_EQ(marges.HautEnPixels(), -2);
  TMarges cm;
  cm.SetGauche(2.54);
  RemplacerConvertisseurImpression(nullptr);
  // With a null converter set, the conversion runs at 600 dpi: 2.54 cm is one inch, so 600 pixels.
  EXPECT_EQ(cm.GaucheEnPixels(), 600);
  EXPECT_DOUBLE_EQ(cm.GaucheEnMillimetres(), 25.4);
  // One margin set in pixels switches the unit of them all, so the others are converted too.
  // Otherwise the left margin would be left at 2.54 pixels.
  cm.SetHautEnPixels(10);
  EXPECT_EQ(cm.Unite(), impPixel);
  EXPECT_EQ(cm.Gauche(), 600);

  TOptionsCible cible;
  cible.SetLimiteNumeroPremierePage(3);
  cible.SetUnDocumentParRessource(true);
  // Once there is one document per resource, a new first page is ignored: the 3 set earlier
  // remains, so the order of these calls matters.
  cible.SetLimiteNumeroPremierePage(5);
  EXPECT_EQ(cible.LimiteNumeroPremierePage(), 3);

  // Assign takes neither page limit.
  TOptionsCibleImprimante source;
  source.SetLimiteNumeroDernierePage(9);
  source.SetNbCopies(3);
  source.FormatPapierDisponible().push_back({u"A4", 9});
  source.SetDeclencherAlerteCible(true);
  TOptionsCibleImprimante copie;
  copie.Assign(source);
  EXPECT_EQ(copie.LimiteNumeroDernierePage(), 0);
  EXPECT_EQ(copie.NbCopies(), 3);
  EXPECT_TRUE(copie.DeclencherAlerteCible());
  copie.Assign(source);
  // Assign adds the source's paper formats to those already held: one format assigned twice makes
  // two entries.
  EXPECT_EQ(copie.FormatPapierDisponible().size(), 2u);
}

}  // namespace
}  // namespace orv
