/*
 * Checks that an object written under an XML element comes back with its class and values, using
 * TDocumentXml and the TNoeudXml nodes it hands out. The object is saved to text, loaded into a
 * second document and rebuilt from the class name in its metainfo attribute, so its class is
 * declared beforehand. Further cases cover unknown names, classes without the XML interface,
 * external entities and searches with namespace prefixes.
 */
#include "foundation/serialisation/SerialisationXml.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/tests/AttendreException.h"

namespace orv {
namespace {

class TEvenementXmlEssai : public TObjetSerialisable, public IFSSerialisableXml {
  ORV_CLASSE(TEvenementXmlEssai, TObjetSerialisable, IFSSerialisableXml)
public:
  using TObjetSerialisable::TObjetSerialisable;
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override { return TObjetSerialisable::GetMetaInfoClasse(); }
  // The node comes by value yet acts as a handle: what is written through this copy shows up in
  // the saved document.
  void SerialiserDansXml(TNoeudXml ANoeud) override {
    ANoeud.SetAttribut(u"Nom", FNom);
    ANoeud.AjouterEnfant(u"Detail").SetTexte(FDetail);
  }
  // Must read the same names that SerialiserDansXml writes, or the values are lost without a link
  // between the two.
  void DeserialiserDepuisXml(TNoeudXml ANoeud) override {
    FNom = ANoeud.GetAttribut(u"Nom");
    FDetail = ANoeud.Enfant(u"Detail").Texte();
  }
  String FNom, FDetail;
};

TEST(SerialisationXml, AnObjectTravelsUnderTheNameInItsMetainfoAttribute) {
  DeclarerClasseSerialisable<TEvenementXmlEssai>();
  TEvenementXmlEssai evenement(false);
  evenement.FNom = u"Démarrage";
  // Holds markup characters on purpose, so the final comparison fails if escaping and unescaping
  // do not mirror each other.
  evenement.FDetail = u"<a> & \"b\"";
  TDocumentXml document;
  TNoeudXml racine = document.CreerRacine(u"Journal");
  TFSSerialisationXml::SerialiserDansXml(racine.AjouterEnfant(u"Evenement"), evenement.CommeIInterface());
  // Null is written as a bare element with no metainfo, and that absence is read back as null.
  TFSSerialisationXml::SerialiserDansXml(racine.AjouterEnfant(u"Vide"), nullptr);
  const std::string texte = document.Enregistrer();
  EXPECT_NE(texte.find("<Evenement metainfo=\"TEVENEMENTXMLESSAI\" Nom=\"Démarrage\">"), std::string::npos) << texte;
  EXPECT_NE(texte.find("<Vide/>"), std::string::npos) << texte;

  TDocumentXml relu;
  relu.Charger(texte);
  Ref<IInterface> objet = TFSSerialisationXml::DeserialiserDepuisXml(relu.Racine().Enfant(u"Evenement"));
  // The reader returns a plain interface; the cast proves that the concrete class was created.
  auto* lu = dynamic_cast<TEvenementXmlEssai*>(objet.get());
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->FNom, u"Démarrage");
  EXPECT_EQ(lu->FDetail, u"<a> & \"b\"");
  EXPECT_FALSE(TFSSerialisationXml::DeserialiserDepuisXml(relu.Racine().Enfant(u"Vide")));
}

TEST(SerialisationXml, UnknownNamesAndMissingInterfacesFail) {
  TDocumentXml document;
  document.Charger(R"(<Journal><E metainfo="TINCONNUXML"/><F metainfo="TOBJETSERIALISABLE"/></Journal>)");
  AttendreException([&] { TFSSerialisationXml::DeserialiserDepuisXml(document.Racine().Enfant(u"E")); },
                    u"Meta info inconnue TINCONNUXML");
  // Declaring the class gets F past the name lookup, leaving the missing interface as the cause of
  // the exception.
  DeclarerClasseSerialisable<TObjetSerialisable>();
  EXPECT_THROW(TFSSerialisationXml::DeserialiserDepuisXml(document.Racine().Enfant(u"F")), EIntfCastError);
  TObjetSerialisable sansXml(false);
  EXPECT_THROW(TFSSerialisationXml::SerialiserDansXml(document.Racine(), sansXml.CommeIInterface()), EIntfCastError);
}

TEST(DocumentXml, OutsideDocumentsReachNoFileAndSelectWithPrefixes) {
  TDocumentXml document;
  document.Charger(
      R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY e SYSTEM "file:///etc/passwd">]>)"
      R"(<r xmlns:md="urn:oasis:names:tc:SAML:2.0:metadata"><md:Entite id="1">&e;</md:Entite><md:Entite id="2"/></r>)");
  // The text must not contain the content of the file that entity e points to.
  EXPECT_EQ(document.Racine().PremierEnfant().Texte().find(u"root:"), String::npos) << "no external entity";

  // The search uses its own prefix, m, for the URI the document binds to md; only the URI has to
  // agree.
  document.SetSelectionNamespaces(u"xmlns:m='urn:oasis:names:tc:SAML:2.0:metadata'  xmlns:x=\"urn:x\"");
  const std::vector<TNoeudXml> entites = document.SelectionnerNoeuds(u"/r/m:Entite");
  ASSERT_EQ(entites.size(), 2u);
  EXPECT_EQ(entites[1].GetAttribut(u"id"), u"2");
  EXPECT_THROW(document.SelectionnerNoeuds(u"/r/["), Exception);
  // The value has no quotes, which makes the whole declaration list invalid.
  EXPECT_THROW(document.SetSelectionNamespaces(u"xmlns:m=urn"), EArgumentException);
  // The closing r does not match the open element, so parsing fails, and the earlier tree must
  // survive.
  EXPECT_THROW(document.Charger("<r><pas-fermé></r>"), Exception);
  EXPECT_EQ(document.Racine().Nom(), u"r") << "a failed load leaves the document";
}

}  // namespace
}  // namespace orv
