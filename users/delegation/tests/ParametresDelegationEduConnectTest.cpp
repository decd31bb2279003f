/*
 * Checks that an EduConnect parameter set wraps a CAS set pointed at a local bridge, and what
 * survives its XML and binary forms. The sets are built through the process-wide factory, so the
 * fixture empties it around each test and registers the EduConnect instanciator alone. A test that
 * needs the wrapped CAS set calls DeclarerCas before Nouveau, because the wrapped set is made from
 * whatever the factory knows when the outer one is built or read back.
 */
#include <gtest/gtest.h>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Stream.h"
#include "users/delegation/FabriqueDelegationAuthentification.h"
#include "users/delegation/ParametresDelegationEduConnect.h"

namespace orv {

namespace {

// The two values differ so that a set which mixed up its own Id and its source would fail the
// comparisons below.
constexpr Guid kEduConnectIdEssai = Guid::Litteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
constexpr Guid kEduConnectSourceEssai = Guid::Litteral("{11223344-5566-7788-99AA-BBCCDDEEFF00}");

}  // namespace

class ParametresDelegationEduConnect : public testing::Test {
protected:
  // Clearing first as well as in TearDown keeps an instanciator registered elsewhere in the same
  // program from leaking in, which would spoil the test that expects no CAS set.
  void SetUp() override {
    TFabriqueDelegationAuthentification::Nettoyer();
    TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
        daEduConnect,
        Creer<TInstanciateurParametresDelegationEduConnect>(TParametresDelegationEduConnect::StaticClassType()));
  }
  void TearDown() override { TFabriqueDelegationAuthentification::Nettoyer(); }

  static void DeclarerCas() {
    TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
        daCAS, Creer<TInstanciateurParametresDelegationCas>(TParametresDelegationCas::StaticClassType()));
  }
  static Ref<IParametresDelegationAuthentificationEduConnect> Nouveau() {
    return Interroger<IParametresDelegationAuthentificationEduConnect>(
        TFabriqueDelegationAuthentification::InstancierParametres(daEduConnect, kEduConnectIdEssai, u"Edu",
                                                                  kEduConnectSourceEssai));
  }
};

// The outer set answers false to EstLoginDirect while the CAS set inside it answers true, so the
// two must not be taken for one another. The source given to the outer set is passed down to the
// inner one.
TEST_F(ParametresDelegationEduConnect, WrapsACasSetPointedAtTheBridge) {
  DeclarerCas();
  Ref<IParametresDelegationAuthentificationEduConnect> p = Nouveau();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetProtocole(), daEduConnect);
  EXPECT_EQ(p->GetNom(), u"Edu");
  EXPECT_FALSE(p->GetOptionReservee());
  EXPECT_FALSE(p->EstLoginDirect());
  Ref<IParametresDelegationAuthentificationCAS> cas = p->GetParametresCas();
  ASSERT_TRUE(cas);
  EXPECT_EQ(cas->GetParamAuthCas().UrlServeurCas, u"https://localhost/EduConnect/cas");
  EXPECT_TRUE(cas->GetParamAuthCas().LoginDirect);
  EXPECT_TRUE(cas->EstLoginDirect());
  EXPECT_EQ(cas->GetIdSourceIdentifiant(), kEduConnectSourceEssai);

  // The bridge URL is static state read when a set is built: a new set sees the change. It is put
  // back by hand at the end, as the fixture resets the factory and not the bridge.
  TPasserelleCasEduConnect::SetUrl(u"https://127.0.0.1:8443/EduConnect/cas");
  EXPECT_EQ(Nouveau()->GetParametresCas()->GetParamAuthCas().UrlServeurCas, u"https://127.0.0.1:8443/EduConnect/cas");
  TPasserelleCasEduConnect::SetUrl(TPasserelleCasEduConnect::kParDefaut);
}

TEST_F(ParametresDelegationEduConnect, WithoutACasInstanciatorThereIsNoWrappedSet) {
  Ref<IParametresDelegationAuthentificationEduConnect> p = Nouveau();
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->GetParametresCas());
  // The two GUIDs are passed in swapped roles, so the source must become kEduConnectIdEssai.
  // Initialiser has to work with no wrapped set to hand the source to.
  p->Initialiser(kEduConnectSourceEssai, u"Autre", kEduConnectIdEssai);
  EXPECT_EQ(p->GetNom(), u"Autre");
  EXPECT_EQ(p->GetIdSourceIdentifiant(), kEduConnectIdEssai);
}

TEST_F(ParametresDelegationEduConnect, XmlFormWritesPilotOnlyWhenSetAndReplacesTheUrls) {
  Ref<IParametresDelegationAuthentificationEduConnect> p = Nouveau();
  p->SetUrlsServiceDeclarees({u"https://a"});
  p->AjouterUrlServiceDeclaree(u"https://b");
  struct Cas {
    bool pilote, complet;
    const char16_t* fin;
  };
  // Each ending shows what comes just before the URLs. In the complete form without pilot they
  // follow IdSourceIdentifiant directly, so no Pilote element was written; in the short form
  // Pilote is the first child of the root.
  const Cas cas[] = {
      {false, true,
       u"</IdSourceIdentifiant><UrlServiceDeclaree>https://a</UrlServiceDeclaree>"
       u"<UrlServiceDeclaree>https://b</UrlServiceDeclaree></P>"},
      {true, false,
       u"\"><Pilote>true</Pilote><UrlServiceDeclaree>https://a</UrlServiceDeclaree>"
       u"<UrlServiceDeclaree>https://b</UrlServiceDeclaree></P>"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.pilote);
    p->SetPilote(c.pilote);
    Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"P");
    p->EcrireXML(document->documentElement(), c.complet);
    const String xml = document->documentElement()->xml();
    EXPECT_TRUE(xml.ends_with(c.fin)) << UTF8Encode(xml);

    Ref<IParametresDelegationAuthentificationEduConnect> lu = Nouveau();
    // Starting from the opposite value proves that reading sets the flag. In the first case it
    // goes from true to false although the XML holds no Pilote element.
    lu->SetPilote(!c.pilote);
    lu->LireXML(document->documentElement(), 3);
    EXPECT_EQ(lu->GetPilote(), c.pilote);
    EXPECT_EQ(lu->GetUrlsServiceDeclarees(), (std::vector<String>{u"https://a", u"https://b"}));
  }

  Ref<IDOMDocument> sans = TLectureXmlDelegation::ChargerTexte(
      u"<P Protocole=\"daEduConnect\" Id=\"{00000000-0000-0000-0000-000000000001}\"/>");
  // After the loop p still has pilot on and two URLs. Reading a root with no children must clear
  // both, not keep the old values.
  p->LireXML(sans->documentElement(), 3);
  EXPECT_TRUE(p->GetUrlsServiceDeclarees().empty());
  EXPECT_FALSE(p->GetPilote());
}

TEST_F(ParametresDelegationEduConnect, TravelsAsTheCommonSetAndHandsTheSourceOnWhenRead) {
  DeclarerCas();
  Ref<IParametresDelegationAuthentificationEduConnect> p = Nouveau();
  p->SetPilote(true);
  p->AjouterUrlServiceDeclaree(u"https://a");

  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  f.EcrireObjet(static_cast<TObjetInterfacable*>(Interroger<IAvecConteneur>(p).get()), TFSTout::Classe());
  // The class name, then kind, Id, "Edu", source and no forced entity id.
  const size_t nom = 4 + UTF8Encode(TParametresDelegationEduConnect::StaticClassType()->Nom()).size();
  // Strings count as a 4-byte length plus their bytes, so "Edu" takes 4 + 3 = 7. The exact total
  // leaves no room for the pilot flag or the URL, which is why both come back at their defaults
  // below.
  EXPECT_EQ(flux.Bytes().size(), nom + 4 + 16 + 7 + 16 + 4);

  flux.SetPosition(0);
  // The read asks for the common type; the class name at the head of the stream is what yields the
  // EduConnect class, as the cast then checks.
  std::unique_ptr<TParametresDelegationAuthentification> lu =
      LireObjet<TParametresDelegationAuthentification>(f, TFSTout::Classe());
  auto* edu = dynamic_cast<TParametresDelegationEduConnect*>(lu.get());
  ASSERT_TRUE(edu);
  EXPECT_FALSE(edu->GetPilote());
  EXPECT_TRUE(edu->GetUrlsServiceDeclarees().empty());
  // The wrapped set is not in the stream. It is built again during reading, which needs the CAS
  // instanciator, and receives the source that was read.
  ASSERT_TRUE(edu->GetParametresCas());
  EXPECT_EQ(edu->GetParametresCas()->GetIdSourceIdentifiant(), kEduConnectSourceEssai);
  EXPECT_EQ(edu->GetParametresCas()->GetParamAuthCas().UrlServeurCas, TPasserelleCasEduConnect::Url());
}

}  // namespace orv
