/*
 * Round-trips a polymorphic object through an XML element, then checks how a parsed outside
 * document is searched by namespace prefix. A small class writes one attribute and one child; the
 * test saves the document to bytes, parses them into a fresh document and rebuilds the object from
 * its element. The class is declared first, because reading finds it by the name in the metainfo
 * attribute. The other cases pin which exception each bad input raises and what state the document
 * keeps afterwards.
 */
#include "foundation/serialisation/SerialisationXml.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

class TEvenementXmlEssai : public TObjetSerialisable, public IFSSerialisableXml {
  ORV_CLASSE(TEvenementXmlEssai, TObjetSerialisable, IFSSerialisableXml)
public:
  using TObjetSerialisable::TObjetSerialisable;
  // The qualified call reaches the base implementation directly; an unqualified one would recurse
  // into this override.
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override { return TObjetSerialisable::GetMetaInfoClasse(); }
  void SerialiserDansXml(const Ref<IDOMNode>& ANoeud) override {
    TXMLUtils::AffecterAttribut(ANoeud, u"Nom", FNom);
    TXMLUtils::AffecterTexte(TXMLUtils::AjouterNoeudFils(ANoeud, u"Detail"), FDetail);
  }
  // Precondition: ANoeud has a Detail child, which SerialiserDansXml writes even for an empty
  // text.
  void DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeud) override {
    FNom = TXMLUtils::ValeurAttribut(ANoeud, u"Nom");
    FDetail = ANoeud->selectNode(u"Detail")->text();
  }
  String FNom, FDetail;
};

// The bytes are copied without any conversion, so searches in the result compare encoded bytes,
// not characters.
std::string Enregistrer(const Ref<IDOMDocument>& ADocument) {
  TBytesStream flux;
  TXMLUtils::SauverDocument(ADocument, flux, false);
  const TBytes octets = flux.Bytes();
  return std::string(octets.begin(), octets.end());
}

// Loads into a document the caller already holds, which lets a test see what a failed load leaves
// behind.
void Charger(const Ref<IDOMDocument>& ADocument, std::string_view AOctets) {
  TBytesStream flux(TBytes(AOctets.begin(), AOctets.end()));
  TXMLUtils::ChargerDocument(ADocument, flux);
}

Ref<IDOMDocument> LireSerialisationXml(std::string_view AOctets) {
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocument();
  Charger(document, AOctets);
  return document;
}

TEST(SerialisationXml, AnObjectTravelsUnderTheNameInItsMetainfoAttribute) {
  DeclarerClasseSerialisable<TEvenementXmlEssai>();
  TEvenementXmlEssai evenement(false);
  evenement.FNom = u"Démarrage";
  // These characters clash with markup, so getting the same string back proves both escaping and
  // unescaping.
  evenement.FDetail = u"<a> & \"b\"";
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocument();
  Ref<IDOMNode> racine = document->appendChild(document->createElement(u"Journal"));
  TFSSerialisationXml::SerialiserDansXml(TXMLUtils::AjouterNoeudFils(racine, u"Evenement"),
                                         evenement.CommeIInterface());
  // A null object is legal: its element stays without attribute or child, and reading it back
  // gives null again.
  TFSSerialisationXml::SerialiserDansXml(TXMLUtils::AjouterNoeudFils(racine, u"Vide"), nullptr);
  const std::string texte = Enregistrer(document);
  // The class name is stored in upper case, and metainfo is written before the attributes of the
  // object itself.
  EXPECT_NE(texte.find("<Evenement metainfo=\"TEVENEMENTXMLESSAI\" Nom=\"Démarrage\">"), std::string::npos) << texte;
  EXPECT_NE(texte.find("<Vide/>"), std::string::npos) << texte;

  Ref<IDOMDocument> relu = LireSerialisationXml(texte);
  Ref<IInterface> objet =
      TFSSerialisationXml::DeserialiserDepuisXml(relu->documentElement()->selectNode(u"Evenement"));
  auto* lu = dynamic_cast<TEvenementXmlEssai*>(objet.get());
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->FNom, u"Démarrage");
  EXPECT_EQ(lu->FDetail, u"<a> & \"b\"");
  EXPECT_FALSE(TFSSerialisationXml::DeserialiserDepuisXml(relu->documentElement()->selectNode(u"Vide")));
}

TEST(SerialisationXml, UnknownNamesAndMissingInterfacesFail) {
  Ref<IDOMDocument> document =
      LireSerialisationXml(R"(<Journal><E metainfo="TINCONNUXML"/><F metainfo="TOBJETSERIALISABLE"/></Journal>)");
  test::AttendreException(
      [&] { TFSSerialisationXml::DeserialiserDepuisXml(document->documentElement()->selectNode(u"E")); },
      u"Meta info inconnue TINCONNUXML");
  // Once declared, the name in F resolves, so the failure now comes from the class lacking
  // IFSSerialisableXml and not from the lookup.
  DeclarerClasseSerialisable<TObjetSerialisable>();
  EXPECT_THROW(TFSSerialisationXml::DeserialiserDepuisXml(document->documentElement()->selectNode(u"F")),
               EIntfCastError);
  TObjetSerialisable sansXml(false);
  EXPECT_THROW(TFSSerialisationXml::SerialiserDansXml(document->documentElement(), sansXml.CommeIInterface()),
               EIntfCastError);

  // Only an element can carry the name: the document node would drop it.
  TEvenementXmlEssai evenement(false);
  EXPECT_THROW(TFSSerialisationXml::SerialiserDansXml(document, evenement.CommeIInterface()), EIntfCastError);
  EXPECT_EQ(document->xml().find(u"TEVENEMENTXMLESSAI"), String::npos);
}

TEST(ExtensionsMsxml, OutsideDocumentsReachNoFileAndSelectWithPrefixes) {
  Ref<IDOMDocument> document = LireSerialisationXml(
      R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY e SYSTEM "file:///etc/passwd">]>)"
      R"(<r xmlns:md="urn:oasis:names:tc:SAML:2.0:metadata"><md:Entite id="1">&e;</md:Entite><md:Entite id="2"/></r>)");
  // An expanded entity would put the file's text in the first md:Entite, and on a Unix system that
  // text contains "root:".
  EXPECT_EQ(document->documentElement()->firstChild()->text().find(u"root:"), String::npos) << "no external entity";

  // Prefix m stands for the same URI as the document's md, so the query matches by URI and not by
  // prefix spelling. The declarations accept both quote styles and repeated blanks.
  TExtensionsMsxml::SetSelectionNamespaces(document,
                                           u"xmlns:m='urn:oasis:names:tc:SAML:2.0:metadata'  xmlns:x=\"urn:x\"");
  const TListeNoeudsDOM entites = SelectionnerNoeuds(document, u"/r/m:Entite");
  ASSERT_EQ(entites.size(), 2u);
  EXPECT_EQ(TXMLUtils::ValeurAttribut(entites[1], u"id"), u"2");
  EXPECT_THROW(SelectionnerNoeuds(document, u"/r/["), Exception);
  test::AttendreException<EArgumentException>(
      [&] { TExtensionsMsxml::SetSelectionNamespaces(document, u"xmlns:m=urn"); },
      u"Déclarations d'espaces de noms incorrectes : xmlns:m=urn");
  EXPECT_THROW(TExtensionsMsxml::SetSelectionNamespaces(nullptr, u""), EArgumentException);
  EXPECT_THROW(Charger(document, "<r><pas-fermé></r>"), Exception);
  ASSERT_TRUE(document->documentElement()) << "a failed load leaves the document";
  EXPECT_EQ(document->documentElement()->nodeName(), u"r") << "a failed load leaves the document";
  // Prefix m still resolves after both the rejected declaration and the failed load, so neither
  // one clears the earlier setting.
  EXPECT_EQ(SelectionnerNoeuds(document, u"/r/m:Entite").size(), 2u) << "and its selection namespaces";
}

}  // namespace
}  // namespace orv
