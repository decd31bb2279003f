#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/DocumentXml.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/XPathXml.h"

namespace orv {
namespace {

// What the document owns outside its tree stays readable until it goes:
// nodes created and never inserted, nodes removed, and whole trees a load
// replaced (run under the address sanitizer, a node freed early shows).
TEST(DocumentXml, NodesOutOfTheTreeLiveAsLongAsTheDocument) {
  TDocumentXml document;
  const TNoeudXml racine = document.Inserer(document.Noeud(), document.CreerElement(u"racine"), {});
  const TNoeudXml enfant = document.Inserer(racine, document.CreerElement(u"enfant"), {});
  const TNoeudXml seul = document.CreerTexte(u"jamais inséré");
  document.AjouterAttribut(racine, u"a", u"1");
  const TNoeudXml attribut = document.TrouverAttribut(racine, u"a");
  document.Retirer(enfant);
  document.Retirer(attribut);
  EXPECT_EQ(document.Xml(racine), u"<racine/>");

  ASSERT_TRUE(document.ChargerTexte(u"<autre><x/></autre>"));
  EXPECT_FALSE(document.Contient(racine));
  EXPECT_EQ(racine.Nom(), u"racine");
  EXPECT_EQ(enfant.Nom(), u"enfant");
  EXPECT_EQ(seul.Contenu(), u"jamais inséré");
  EXPECT_EQ(attribut.ContenuComplet(), u"1");

  // A node of a replaced tree is copied into the new one, and stays where it was.
  const TNoeudXml copie = document.Inserer(document.ElementRacine(), racine, {});
  EXPECT_NE(copie, racine);
  EXPECT_TRUE(document.Contient(copie));
  EXPECT_EQ(document.Xml(document.ElementRacine()), u"<autre><x/><racine/></autre>");

  // A failed load leaves an empty tree and the parser's reason.
  EXPECT_FALSE(document.ChargerTexte(u"<a><b></a>"));
  EXPECT_FALSE(document.ElementRacine());
  EXPECT_FALSE(document.RaisonErreur().empty());
  EXPECT_EQ(copie.Nom(), u"racine");
}

TEST(DocumentXml, LoadsDropBlanksKeepTheDeclarationAndWriteItAnew) {
  TDocumentXml document;
  // UTF-16, little end first, with its byte-order mark.
  TBytes octets{0xFF, 0xFE};
  for (char16_t c : StringView(u"<?xml version=\"1.0\"?><a> <b/></a>")) {
    octets.push_back(static_cast<uint8_t>(c & 0xFF));
    octets.push_back(static_cast<uint8_t>(c >> 8));
  }
  TBytesStream flux(octets);
  ASSERT_TRUE(document.ChargerFlux(flux));
  const TNoeudXml declaration = document.Noeud().PremierEnfant();
  EXPECT_EQ(declaration.Type(), TypeNoeudXml::InstructionTraitement);
  EXPECT_EQ(declaration.Nom(), u"xml");
  EXPECT_EQ(declaration.Contenu(), u"version=\"1.0\"");
  EXPECT_EQ(document.Xml(document.ElementRacine()), u"<a><b/></a>");

  TBytesStream sortie;
  document.Enregistrer(sortie);
  const TBytes ecrit = sortie.Bytes();
  EXPECT_EQ(std::string(ecrit.begin(), ecrit.end()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b/>\n</a>\n");
}

// A namespace URI read from "&lt;" or a character reference is written escaped, so that the text
// and the saved file load again with the same URI.
TEST(DocumentXml, NamespaceUrisWithMarkupCharactersAreWrittenEscaped) {
  TDocumentXml document;
  ASSERT_TRUE(document.ChargerTexte(u"<h:a xmlns:h=\"urn:x?a=&lt;2&gt;&#10;&#9;\"><h:b/></h:a>"));
  const String uri = u"urn:x?a=<2>\n\t";
  EXPECT_EQ(document.ElementRacine().EspaceDeNoms(), uri);

  const String texte = document.Xml(document.Noeud());
  TDocumentXml relu;
  ASSERT_TRUE(relu.ChargerTexte(texte)) << UTF8Encode(texte);
  EXPECT_EQ(relu.ElementRacine().EspaceDeNoms(), uri);
  EXPECT_EQ(relu.Xml(relu.Noeud()), texte);
  // The tree itself keeps the URI as read.
  EXPECT_EQ(document.ElementRacine().EspaceDeNoms(), uri);

  TBytesStream fichier;
  document.Enregistrer(fichier);
  fichier.SetPosition(0);
  TDocumentXml recharge;
  ASSERT_TRUE(recharge.ChargerFlux(fichier));
  EXPECT_EQ(recharge.ElementRacine().PremierEnfant().EspaceDeNoms(), uri);
}

// Control characters that XML 1.0 cannot hold are written as references and read back, by the
// file and by the text; the references of the others are untouched.
TEST(DocumentXml, ControlCharactersInTextsAndAttributesRoundTrip) {
  const String valeur = u"a\u0011b\u0001c\u001Fd\te";
  TDocumentXml document;
  ASSERT_TRUE(document.ChargerTexte(u"<r/>"));
  document.AjouterAttribut(document.ElementRacine(), u"v", valeur);
  document.Inserer(document.ElementRacine(), document.CreerTexte(valeur), TNoeudXml());

  auto verifier = [&](const TDocumentXml& ARelu) {
    EXPECT_EQ(ARelu.ElementRacine().PremierAttribut().ContenuComplet(), valeur);
    EXPECT_EQ(ARelu.ElementRacine().TexteDescendants(), valeur);
  };
  TBytesStream fichier;
  document.Enregistrer(fichier);
  fichier.SetPosition(0);
  TDocumentXml recharge;
  ASSERT_TRUE(recharge.ChargerFlux(fichier)) << UTF8Encode(recharge.RaisonErreur());
  verifier(recharge);

  TDocumentXml relu;
  const String texte = document.Xml(document.Noeud());
  EXPECT_NE(texte.find(u"&#x11;"), String::npos);
  ASSERT_TRUE(relu.ChargerTexte(texte)) << UTF8Encode(texte);
  verifier(relu);

  TDocumentXml references;
  ASSERT_TRUE(references.ChargerTexte(u"<r v=\"&#17;&#x41;&#x1f;\">&#x9;&#xFDC1;</r>"));
  EXPECT_EQ(references.ElementRacine().PremierAttribut().ContenuComplet(), u"\u0011A\u001F");
  EXPECT_EQ(references.ElementRacine().TexteDescendants(), u"\t\uFDC1");
}

TEST(DocumentXml, XPathGivesNodesThatOutliveTheSelection) {
  TDocumentXml document;
  ASSERT_TRUE(document.ChargerTexte(u"<r xmlns:p='urn:p'><p:e a='1'/><e a='2'/></r>"));
  std::vector<TNoeudXml> noeuds;
  ASSERT_TRUE(SelectionnerXPath(document.ElementRacine(), u"//@a", {}, noeuds));
  ASSERT_EQ(noeuds.size(), 2u);
  EXPECT_EQ(noeuds[1].ContenuComplet(), u"2");
  // Namespace nodes exist only inside the selection's result: none is handed out.
  ASSERT_TRUE(SelectionnerXPath(document.ElementRacine(), u"namespace::*", {}, noeuds));
  EXPECT_TRUE(noeuds.empty());
  ASSERT_TRUE(SelectionnerXPath(document.Noeud(), u"//q:e", {{u"q", u"urn:p"}}, noeuds));
  ASSERT_EQ(noeuds.size(), 1u);
  EXPECT_EQ(noeuds[0].NomQualifie(), u"p:e");
  EXPECT_FALSE(SelectionnerXPath(document.Noeud(), u"//[", {}, noeuds));
}

}  // namespace
}  // namespace orv
