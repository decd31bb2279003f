/*
 * Checks how TListeDocuments files pages under document names while also gathering them in a
 * single document, and how recipients compare. The first test fills a list, tries pages already
 * filed, reads the counts and bounds, then clears it. The others sort recipients and look at which
 * ones a document keeps.
 */
#include "printing/options/Documents.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

TEST(ListeDocuments, PagesAreFiledByNameOnceEachAndAllInTheSingleDocument) {
  TListeDocuments documents;
  EXPECT_EQ(documents.NumeroPremierePage(), 0);
  const std::vector<TypeDestinataireImpressionCourrier> aucun;
  // A blank and an empty name lead to the same unnamed document, so three pages make two
  // documents.
  EXPECT_TRUE(documents.AjouterPage(u"  ", 3, poPortrait, false, aucun));
  EXPECT_TRUE(documents.AjouterPage(u"", 1, poLandscape, false, aucun));
  EXPECT_TRUE(documents.AjouterPage(u"Dupont", 2, poPortrait, true, aucun));
  ASSERT_EQ(documents.Count(), 2);
  EXPECT_EQ(documents.Items(0).Nom(), u"DocumentSansNom");
  // Filed as 3 then 1 but read back as 1 then 3: pages are ordered by number, each with its own
  // orientation.
  EXPECT_EQ(documents.Items(0).Pages(), (std::vector<TDocument::TPage>{{1, poLandscape}, {3, poPortrait}}));
  EXPECT_TRUE(documents.Items(1).AvecCadreAdresse());

  // A page filed twice, under another name too: refused, nothing changes.
  EXPECT_FALSE(documents.AjouterPage(u"Durand", 2, poPortrait, false, aucun));
  // The refused call passes false for the address frame; the true of the first filing must survive
  // it.
  EXPECT_FALSE(documents.AjouterPage(u"Dupont", 2, poPortrait, false, aucun));
  EXPECT_EQ(documents.Count(), 2);
  EXPECT_TRUE(documents.Items(1).AvecCadreAdresse());

  EXPECT_EQ(documents.NumeroPremierePage(), 1);
  EXPECT_EQ(documents.NumeroDernierePage(), 3);
  EXPECT_EQ(documents.DocumentUnique().Pages().size(), 3u);
  EXPECT_EQ(documents.NombrePagesTotal(), 3);
  // Dupont, the last document filed into, holds page 2 alone; the unnamed one would give 2.
  EXPECT_EQ(documents.NombrePagesDocumentCourant(), 1);
  // One past the last index and a negative index both give null.
  EXPECT_EQ(documents.GetValeur(2), nullptr);
  EXPECT_EQ(documents.GetValeur(-1), nullptr);

  documents.Clear();
  EXPECT_EQ(documents.Count(), 0);
  EXPECT_TRUE(documents.DocumentUnique().Pages().empty());
  EXPECT_EQ(documents.NumeroPremierePage(), 0);
  EXPECT_EQ(documents.NumeroDernierePage(), 0);
}

TEST(DestinataireImpressionCourrier, EqualityIgnoresTheRecipientObjectAndThePostalFields) {
  TObject un;
  TypeDestinataireImpressionCourrier a;
  a.Nom = u"Dupont";
  a.NumeroRessource = 12;
  TypeDestinataireImpressionCourrier b = a;
  // b starts as a copy of a, so only the two ignored fields differ at the first comparison.
  b.Destinataire = &un;
  b.ChampsMaileva.Ville = u"Lyon";
  EXPECT_EQ(a, b);
  b.EnvoyerMail = true;
  EXPECT_NE(a, b);
  // false sorts before true, so a comes first here and after the sort below.
  EXPECT_LT(a, b);
  // Sorted by the compared fields, whatever the objects' addresses.
  std::vector<TypeDestinataireImpressionCourrier> liste{b, a};
  std::sort(liste.begin(), liste.end());
  EXPECT_FALSE(liste[0].EnvoyerMail);
}

TEST(DestinataireImpressionCourrier, TheDocumentKeepsTheRecipientsOfItsLastPage) {
  TListeDocuments documents;
  TypeDestinataireImpressionCourrier martin;
  martin.Nom = u"Martin";
  // The first page has no recipient and the second has one, so finding Martin shows that the later
  // page's list won.
  documents.AjouterPage(u"Lettre", 1, poPortrait, false, {});
  documents.AjouterPage(u"Lettre", 2, poPortrait, false, {martin});
  ASSERT_EQ(documents.Items(0).Destinataires().size(), 1u);
  EXPECT_EQ(documents.Items(0).Destinataires()[0].Nom, u"Martin");
  // Only the absence of the accented capital is checked, not what replaces it.
  EXPECT_EQ(TDocument(u"Élève Léa").NomEnAscii().find(u'É'), String::npos);
}

}  // namespace
}  // namespace orv
