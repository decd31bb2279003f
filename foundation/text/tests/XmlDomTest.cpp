/*
 * Pins the behaviour of the DOM layer: building and serialising trees, loading from text or bytes,
 * moving and removing nodes, XPath selection, namespaces and saving to a stream. Most tests
 * compare the serialised tree with an exact string, so an unwanted blank, declaration or prefix
 * shows up. Nodes are held by Ref, and a node keeps its document usable even once detached.
 * Operations the layer refuses raise EDOMException and leave the tree as it was, while a failed
 * load returns false with a reason.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "foundation/text/XmlDom.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Stream.h"

namespace orv {
namespace {

// The text goes into the failure output, and the document is returned even when loading failed.
Ref<IDOMDocument> ChargerXmlDom(StringView ATexte) {
  Ref<IDOMDocument> d = NouveauDocumentDOM();
  EXPECT_TRUE(d->loadxml(ATexte)) << UTF8Encode(ATexte);
  return d;
}

// Loads through a byte stream, so that the declared encoding or the byte order mark decides how
// characters are decoded; the String version above starts from characters already decoded.
Ref<IDOMDocument> ChargerOctets(std::string_view AOctets) {
  Ref<IDOMDocument> d = NouveauDocumentDOM();
  TBytesStream flux(TBytes(AOctets.begin(), AOctets.end()));
  EXPECT_TRUE(d->loadFromStream(flux));
  return d;
}

TEST(XmlDom, ConstructionEtTexte) {
  Ref<IDOMDocument> d = NouveauDocumentDOM();
  // The XML declaration is added as an ordinary instruction named "xml" and counts as the first
  // child of the document.
  d->appendChild(d->createProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"UTF-8\""));
  Ref<IDOMElement> racine = d->createElement(u"racine");
  d->appendChild(racine);
  // Values are given and read back unescaped; "&lt;", "&amp;" and "&quot;" appear on serialising
  // only.
  racine->setAttribute(u"nom", u"a<b & \"c\"");
  racine->appendChild(d->createTextNode(u"été <1> & co"));
  EXPECT_EQ(d->xml(),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            u"<racine nom=\"a&lt;b &amp; &quot;c&quot;\">été &lt;1&gt; &amp; co</racine>\n");
  EXPECT_EQ(d->firstChild()->nodeType(), PROCESSING_INSTRUCTION_NODE);
  EXPECT_EQ(d->documentElement()->tagName(), u"racine");
  EXPECT_EQ(racine->getAttribute(u"nom"), u"a<b & \"c\"");
  EXPECT_EQ(racine->ownerDocument(), d);
  // A document answers itself as its owner.
  EXPECT_EQ(d->ownerDocument(), d);

  // What was written reads back the same.
  Ref<IDOMDocument> relu = ChargerXmlDom(d->xml());
  // Loading from text does not keep the encoding of the declaration, so it is missing here
  // although it was written.
  EXPECT_EQ(relu->xml(), u"<?xml version=\"1.0\"?>\n" + racine->xml() + u"\n");
}

TEST(XmlDom, ChargementSansBlancsEntreElements) {
  Ref<IDOMDocument> d = ChargerXmlDom(u"<a>\n  <b>x y</b>\n  <c> </c>\n  <d xml:space=\"preserve\"> </d></a>");
  Ref<IDOMElement> a = d->documentElement();
  // The indentation between elements creates no nodes, which leaves just b, c and d.
  ASSERT_EQ(a->childNodes().size(), 3u);
  EXPECT_EQ(a->firstChild()->firstChild()->nodeValue(), u"x y");
  // An element holding one blank loses it on loading, unless xml:space="preserve" is set, as on d.
  EXPECT_FALSE(a->childNodes()[1]->hasChildNodes());
  EXPECT_EQ(a->lastChild()->firstChild()->nodeValue(), u" ");
  EXPECT_EQ(d->firstChild()->nodeName(), u"a") << "pas de déclaration dans le texte";

  EXPECT_FALSE(NouveauDocumentDOM()->loadxml(u"<a><b></a>"));
  Ref<IDOMDocument> vide = NouveauDocumentDOM();
  EXPECT_FALSE(vide->loadxml(u"pas du XML"));
  // After a failed load there is no root, but the reason is available; the next successful load
  // clears it.
  EXPECT_FALSE(vide->documentElement());
  EXPECT_FALSE(vide->parseErrorReason().empty());
  EXPECT_TRUE(vide->loadxml(u"<a/>"));
  EXPECT_EQ(vide->parseErrorReason(), u"");
}

TEST(XmlDom, ChargementDepuisOctets) {
  // The lone byte E9 is "é" in ISO-8859-1 but would not be valid UTF-8, so the declaration must
  // have been obeyed.
  Ref<IDOMDocument> latin = ChargerOctets("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9t\xE9</a>");
  EXPECT_EQ(latin->documentElement()->firstChild()->nodeValue(), u"été");
  EXPECT_EQ(latin->firstChild()->nodeName(), u"xml");
  Ref<IDOMDocument> marque = ChargerOctets("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a>\xC3\xA9</a>");
  // The byte order mark selects UTF-8 and does not end up in the content.
  EXPECT_EQ(marque->documentElement()->firstChild()->nodeValue(), u"é");
  EXPECT_EQ(marque->firstChild()->nodeValue(), u"version=\"1.0\"");
}

// Entities are never expanded and nothing outside the document is read.
TEST(XmlDom, EntitesExternesNonDeveloppees) {
  // An array and not a pointer to a literal, because mkstemp writes the chosen name over the X
  // characters.
  char modele[] = "/tmp/orv_xxe_XXXXXX";
  const int fd = mkstemp(modele);
  ASSERT_GE(fd, 0);
  const std::string secret = "CONTENU-SECRET";
  ASSERT_EQ(write(fd, secret.data(), secret.size()), static_cast<ssize_t>(secret.size()));
  close(fd);
  const String chemin = UTF8ToString(modele);

  // Three ways to point at the file: an entity used in the content, a parameter entity used inside
  // the DTD, and an external DTD.
  const String documents[] = {
      u"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY xxe SYSTEM \"file://" + chemin + u"\">]><r>&xxe;</r>",
      u"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + chemin + u"\"> %p;]><r>x</r>",
      u"<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"file://" + chemin + u"\"><r>x</r>",
  };
  for (const String& texte : documents) {
    Ref<IDOMDocument> d = NouveauDocumentDOM();
    // The documents must still load; leaving the reference unresolved is not a parse error.
    EXPECT_TRUE(d->loadxml(texte)) << UTF8Encode(texte);
    EXPECT_EQ(d->xml().find(u"CONTENU-SECRET"), String::npos) << UTF8Encode(texte);
    // Node values are searched as well, since text could sit in a node without showing in the
    // serialised form.
    for (const Ref<IDOMNode>& n : d->selectNodes(u"//node()"))
      EXPECT_EQ(n->nodeValue().find(u"CONTENU-SECRET"), String::npos);
  }
  std::remove(modele);

  // Nested internal entities are not expanded into a huge text either.
  String bombe = u"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
  // Each entity refers ten times to the one before. With ten characters for a, b stands for 100
  // and k for 10 to the power 11.
  for (char16_t c = u'b'; c <= u'k'; ++c) {
    bombe += u"<!ENTITY ";
    bombe += c;
    bombe += u" \"";
    for (int i = 0; i < 10; ++i) bombe += String(u"&") + static_cast<char16_t>(c - 1) + u";";
    bombe += u"\">";
  }
  bombe += u"]><r>&k;</r>";
  Ref<IDOMDocument> d = NouveauDocumentDOM();
  // Two outcomes are accepted: the load is refused, or the reference is kept as written. The size
  // limit after this holds for both.
  if (d->loadxml(bombe)) {
    EXPECT_EQ(d->documentElement()->xml(), u"<r>&k;</r>");
  }
  EXPECT_LT(d->xml().size(), 10000u);
}

TEST(XmlDom, DeplacerRetirerReinserer) {
  Ref<IDOMDocument> d = ChargerXmlDom(u"<a><b/><c/></a>");
  Ref<IDOMElement> a = d->documentElement();
  Ref<IDOMNode> b = a->firstChild();
  Ref<IDOMNode> c = a->lastChild();
  // Inserting a node that is already in the tree moves it; it does not have to be removed first.
  a->insertBefore(c, b);
  EXPECT_EQ(a->xml(), u"<a><c/><b/></a>");
  c->appendChild(b);
  EXPECT_EQ(a->xml(), u"<a><c><b/></c></a>");

  Ref<IDOMNode> retire = a->removeChild(c);
  EXPECT_FALSE(retire->parentNode());
  EXPECT_EQ(a->xml(), u"<a/>");
  d = nullptr;
  a = nullptr;
  // The removed node outlives every other reference to its document.
  EXPECT_EQ(retire->xml(), u"<c><b/></c>");
  // The document is still reachable through the detached node, so the node can be put back under
  // its old root.
  Ref<IDOMElement> racine = retire->ownerDocument()->documentElement();
  racine->appendChild(retire);
  EXPECT_EQ(racine->xml(), u"<a><c><b/></c></a>");
}

TEST(XmlDom, TextesAdjacentsGardesSepares) {
  Ref<IDOMDocument> d = ChargerXmlDom(u"<a/>");
  Ref<IDOMElement> a = d->documentElement();
  // Two texts in a row are not merged. Merging would leave one of the two references without a
  // node of its own.
  Ref<IDOMNode> t1 = a->appendChild(d->createTextNode(u"un"));
  Ref<IDOMNode> t2 = a->appendChild(d->createTextNode(u"deux"));
  EXPECT_EQ(a->childNodes().size(), 2u);
  // Removing the first text must affect neither the value it holds nor its neighbour.
  a->removeChild(t1);
  EXPECT_EQ(t2->nodeValue(), u"deux");
  EXPECT_EQ(t1->nodeValue(), u"un");
  EXPECT_EQ(a->xml(), u"<a>deux</a>");
}

TEST(XmlDom, NoeudDUnAutreDocumentCopie) {
  Ref<IDOMDocument> source = ChargerXmlDom(u"<s><x v=\"1\">t</x></s>");
  Ref<IDOMDocument> cible = ChargerXmlDom(u"<c/>");
  Ref<IDOMNode> x = source->documentElement()->firstChild();
  // A node of another document is copied, not moved. The caller has to go on with the returned
  // node, because x stays in its source tree.
  Ref<IDOMNode> copie = cible->documentElement()->appendChild(x);
  EXPECT_NE(copie, x);
  EXPECT_EQ(copie->ownerDocument(), cible);
  EXPECT_EQ(cible->documentElement()->xml(), u"<c><x v=\"1\">t</x></c>");
  EXPECT_EQ(source->documentElement()->xml(), u"<s><x v=\"1\">t</x></s>");
}

TEST(XmlDom, Refus) {
  Ref<IDOMDocument> d = ChargerXmlDom(u"<a><b/></a>");
  Ref<IDOMElement> a = d->documentElement();
  // Names are checked when a node or an attribute is created, so a bad one cannot reach the
  // serialised text.
  EXPECT_THROW(d->createElement(u"a b"), EDOMException);
  EXPECT_THROW(d->createElement(u""), EDOMException);
  EXPECT_THROW(a->setAttribute(u"1x", u"v"), EDOMException);
  // Accepting this would make the tree contain itself.
  EXPECT_THROW(a->firstChild()->appendChild(a), EDOMException) << "un parent sous son enfant";
  EXPECT_THROW(d->appendChild(d->createElement(u"autre")), EDOMException) << "deux racines";
  EXPECT_THROW(d->appendChild(d->createTextNode(u"t")), EDOMException);
  // A declaration is allowed at document level only, not inside an element.
  EXPECT_THROW(a->appendChild(d->createProcessingInstruction(u"xml", u"version=\"1.0\"")), EDOMException);
  // The node to remove must be a child of the element asked; this one has no parent yet.
  EXPECT_THROW(a->removeChild(d->createElement(u"z")), EDOMException);
  EXPECT_THROW(a->selectNodes(u"//["), EDOMException);
  // None of the refused calls has changed the tree.
  EXPECT_EQ(a->xml(), u"<a><b/></a>");
}

TEST(XmlDom, SelectionXPath) {
  Ref<IDOMDocument> d = ChargerXmlDom(
      u"<racine xmlns:truc=\"https://exemple.org/n\"><truc:element a=\"1\">valeur</truc:element>"
      u"<e a=\"2\"/><e a=\"3\"/></racine>");
  Ref<IDOMElement> racine = d->documentElement();
  // The prefix is resolved through the declaration on the root, with no selection namespaces set.
  Ref<IDOMNode> texte = racine->selectNode(u"//truc:element/text()");
  ASSERT_TRUE(texte);
  EXPECT_EQ(texte->nodeValue(), u"valeur");
  EXPECT_EQ(racine->selectNode(u"//*[name()=\"truc:element\"]")->localName(), u"element");
  EXPECT_EQ(racine->selectNode(u"truc:element")->namespaceURI(), u"https://exemple.org/n");
  TListeNoeudsDOM attributs = racine->selectNodes(u"e/@a");
  ASSERT_EQ(attributs.size(), 2u);
  EXPECT_EQ(attributs[1]->nodeType(), ATTRIBUTE_NODE);
  EXPECT_EQ(attributs[1]->nodeValue(), u"3");
  // An attribute found by XPath has no parent node, since it is not a child of its element.
  EXPECT_FALSE(attributs[1]->parentNode());
  EXPECT_EQ(attributs[1]->xml(), u"a=\"3\"");
  // A valid expression that gives a number instead of nodes returns an empty list; an invalid one
  // raises, as tested above.
  EXPECT_TRUE(racine->selectNodes(u"count(e)").empty());
  EXPECT_FALSE(racine->selectNode(u"absent"));

  // selectNode returns a plain node, so the element interface has to be asked for before
  // attributes can be removed.
  Ref<IDOMElement> e = Interroger<IDOMElement>(racine->selectNode(u"e[@a='2']"));
  ASSERT_TRUE(e);
  e->removeAttribute(u"a");
  EXPECT_FALSE(e->hasAttribute(u"a"));
  EXPECT_EQ(e->xml(), u"<e/>");
}

TEST(XmlDom, EspacesDeNomsDeSelectionEtTexte) {
  Ref<IDOMDocument> d = ChargerXmlDom(
      u"<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\">"
      u"<IDPSSODescriptor><KeyDescriptor>clé <b>A</b><![CDATA[<B>]]></KeyDescriptor></IDPSSODescriptor>"
      u"</EntityDescriptor>");
  // In XPath a name without prefix means no namespace, so the default namespace of the document
  // hides the element until a prefix is declared for it.
  EXPECT_FALSE(d->selectNode(u"//IDPSSODescriptor"));
  // Both quote styles, a tab and surrounding blanks are accepted as separators.
  d->setSelectionNamespaces(u" xmlns:m='urn:oasis:names:tc:SAML:2.0:metadata'\txmlns:x=\"urn:x\" ");
  Ref<IDOMNode> cle = d->documentElement()->selectNode(u"m:IDPSSODescriptor/m:KeyDescriptor");
  ASSERT_TRUE(cle);
  // The text of an element joins that of its descendants in order, CDATA included: "clé ", "A" and
  // "<B>".
  EXPECT_EQ(cle->text(), u"clé A<B>");
  EXPECT_EQ(cle->firstChild()->text(), u"clé ");
  // Missing xmlns, missing quotes, an empty prefix and an unclosed quote are each refused.
  for (const char16_t* faux : {u"m='urn:a'", u"xmlns:m=urn:a", u"xmlns:='urn:a'", u"xmlns:m='urn:a"})
    EXPECT_THROW(d->setSelectionNamespaces(faux), EDOMException) << UTF8Encode(faux);
  EXPECT_TRUE(d->selectNode(u"//m:KeyDescriptor")) << "un refus garde les déclarations d'avant";
}

TEST(XmlDom, UnEspaceDeNomsEstDeclareUneFoisLaOuIlCommence) {
  Ref<IDOMDocument> d = NouveauDocumentDOM();
  const String md = u"urn:oasis:names:tc:SAML:2.0:metadata";
  const String ds = u"http://www.w3.org/2000/09/xmldsig#";
  Ref<IDOMElement> racine = d->createElement(u"r");
  d->appendChild(racine);
  // The namespace is declared on this element, where it begins; KeyDescriptor below has the same
  // one and inherits it without a second declaration.
  Ref<IDOMElement> sp = d->createElementNS(md, u"SPSSODescriptor");
  racine->appendChild(sp);
  Ref<IDOMElement> cle = d->createElementNS(md, u"KeyDescriptor");
  sp->appendChild(cle);
  Ref<IDOMElement> info = d->createElementNS(ds, u"KeyInfo");
  cle->appendChild(info);
  // Setting xmlns to the namespace the element already has is accepted and must not write the
  // declaration twice.
  info->setAttribute(u"xmlns", ds);
  // Declared here before it is needed, so p:e further down is written without a declaration of its
  // own.
  info->setAttribute(u"xmlns:p", u"urn:p");
  Ref<IDOMElement> donnees = d->createElementNS(ds, u"X509Data");
  info->appendChild(donnees);
  Ref<IDOMElement> prefixe = d->createElementNS(u"urn:p", u"p:e");
  donnees->appendChild(prefixe);
  EXPECT_EQ(racine->xml(),
            u"<r><SPSSODescriptor xmlns=\"" + md + u"\"><KeyDescriptor><KeyInfo xmlns=\"" + ds +
                u"\" xmlns:p=\"urn:p\"><X509Data><p:e/></X509Data></KeyInfo></KeyDescriptor></SPSSODescriptor></r>");
  EXPECT_EQ(donnees->namespaceURI(), ds);
  EXPECT_EQ(prefixe->namespaceURI(), u"urn:p");
  EXPECT_THROW(info->setAttribute(u"xmlns", md), EDOMException) << "un autre espace pour le même préfixe";
  EXPECT_THROW(info->setAttribute(u"xmlns:", u"urn:q"), EDOMException);
  // A namespace declaration is not seen as an attribute, even though setAttribute was used for it.
  EXPECT_FALSE(info->hasAttribute(u"xmlns"));
  // Read back, the same tree.
  Ref<IDOMDocument> relu = NouveauDocumentDOM();
  ASSERT_TRUE(relu->loadxml(racine->xml()));
  EXPECT_EQ(relu->documentElement()->xml(), racine->xml());
}

TEST(XmlDom, UnArbreConstruitParLeBasGardeSesNomsEtUnElementDeplaceEmporteSonEspace) {
  Ref<IDOMDocument> d = NouveauDocumentDOM();
  // Inner element first, then its parent, then the parent into the document: the element keeps
  // its own default namespace and its name (no prefix made up on the way).
  Ref<IDOMElement> element = d->createElementNS(u"urn:e", u"element");
  element->appendChild(d->createTextNode(u"valeur"));
  Ref<IDOMElement> racine = d->createElement(u"racine");
  racine->appendChild(element);
  d->appendChild(racine);
  EXPECT_EQ(racine->xml(), u"<racine><element xmlns=\"urn:e\">valeur</element></racine>");
  EXPECT_EQ(element->nodeName(), u"element");
  // The lookup by name() would fail if a prefix had been added to the element along the way.
  EXPECT_TRUE(d->selectNode(u"//*[name()=\"element\"]/text()"));

  // An element whose namespace is declared by its old parent takes the declaration with it.
  Ref<IDOMElement> parent = d->createElementNS(u"urn:p", u"p:parent");
  racine->appendChild(parent);
  Ref<IDOMElement> enfant = d->createElementNS(u"urn:p", u"p:enfant");
  parent->appendChild(enfant);
  // This moves the element out of p:parent, where the prefix was declared, so the declaration has
  // to appear on the element itself.
  racine->appendChild(enfant);
  EXPECT_EQ(enfant->xml(), u"<p:enfant xmlns:p=\"urn:p\"/>");
  EXPECT_EQ(enfant->namespaceURI(), u"urn:p");
  Ref<IDOMDocument> relu = NouveauDocumentDOM();
  ASSERT_TRUE(relu->loadxml(racine->xml()));
  // The moved element's declaration also survives writing and reading, so no prefix is left
  // undeclared.
  EXPECT_EQ(relu->documentElement()->xml(), racine->xml());
}

TEST(XmlDom, SauvegardeDansUnFlux) {
  Ref<IDOMDocument> d = ChargerOctets("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"é\"><b>t &amp; u</b><c/></a>");
  TBytesStream flux;
  d->saveToStream(flux);
  const TBytes octets = flux.Bytes();
  const std::string texte(octets.begin(), octets.end());
  // Saving to a stream indents by two spaces, unlike xml(), which puts no blanks between elements.
  EXPECT_EQ(texte,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a x=\"\xC3\xA9\">\n  <b>t &amp; u</b>\n  <c/>\n</a>\n");
  // The indentation disappears on loading, so both trees serialise alike.
  EXPECT_EQ(ChargerOctets(texte)->xml(), d->xml());

  // A stream that fails makes the save raise its error.
  TFileStream lecture(u"/dev/null", fmOpenRead);
  // The stream is open for reading only, so the write fails, and its own error type must come
  // through the save.
  EXPECT_THROW(d->saveToStream(lecture), EStreamError);
}

}  // namespace
}  // namespace orv
