/*
 * Exercises the CAS kind of delegation parameters, whose settings live in one TypeParamAuthCas
 * record. The tests copy that record out, change the copy and put it back with SetParamAuthCas,
 * then look at what the set answers, how it compares with another set and what survives a copy, an
 * XML round trip or a binary one. Most comparisons take a new set as reference, so they depend on
 * its default values. The last test goes through the static register of the factory, which its
 * fixture empties before and after.
 */
#include <gtest/gtest.h>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"
#include "users/delegation/FabriqueDelegationAuthentification.h"
#include "users/delegation/ParametresDelegationCas.h"

namespace orv {

namespace {

constexpr Guid kDelegCasIdEssai = Guid::Litteral("{6D2F1C0A-3B4E-4F5A-8C7D-9E0F1A2B3C4D}");

// Returns the interface and not the class; the reference it holds keeps the new object alive once
// the one from Creer is gone.
Ref<IParametresDelegationAuthentificationCAS> DelegCasNouveau() {
  return Interroger<IParametresDelegationAuthentificationCAS>(Creer<TParametresDelegationCas>(true));
}

// Takes a plain function pointer, so only lambdas without captures can be passed. The change is
// made on a local copy and has no effect on the set until SetParamAuthCas.
Ref<IParametresDelegationAuthentificationCAS> DelegCasAvec(void (*AModifier)(TypeParamAuthCas&)) {
  Ref<IParametresDelegationAuthentificationCAS> p = DelegCasNouveau();
  TypeParamAuthCas param = p->GetParamAuthCas();
  AModifier(param);
  p->SetParamAuthCas(param);
  return p;
}

Ref<IDOMElement> DelegCasElement(Ref<IDOMDocument>& ADocument) {
  ADocument = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");
  return ADocument->documentElement();
}

}  // namespace

TEST(ParametresDelegationCas, ANewSetAnswersFromItsRecord) {
  Ref<IParametresDelegationAuthentificationCAS> p = DelegCasNouveau();
  EXPECT_EQ(p->GetProtocole(), daCAS);
  EXPECT_FALSE(p->GetAccesInvite());
  EXPECT_FALSE(p->EstLoginDirect());
  EXPECT_EQ(p->GetNomAttributLoginQualifie(), u"") << "login attribute not used";
  // The setter writes into the record itself, so the flag can be read back from GetParamAuthCas.
  p->SetAccesInvite(true);
  EXPECT_TRUE(p->GetParamAuthCas().AccesInviteSansCAS);

  // Copied after SetAccesInvite: putting back a copy taken earlier would turn guest access off
  // again.
  TypeParamAuthCas param = p->GetParamAuthCas();
  param.LoginDirect = param.UtiliserAttributLogin = true;
  param.NomsAttributs[aucLogin] = u"uid";
  // Replaces the default values of this profile, so the expected table lists only "Commun" and "E"
  // for it.
  param.FiltresCategories[pucEleves].Valeurs = {u"E", u"Commun"};
  param.FiltresCategories[pucParents].Valeurs = {u"Commun", u"commun"};
  p->SetParamAuthCas(param);
  EXPECT_TRUE(p->EstLoginDirect());
  // The attribute name gets a fixed prefix, and only once UtiliserAttributLogin is on; above, with
  // it off, the answer was empty.
  EXPECT_EQ(p->GetNomAttributLoginQualifie(), u"http://localhost/products/cas/uid");

  // Turns the filters round, from values per profile to profiles per value. "Commun" is listed by
  // two profiles and gets both, while "commun" stays a separate key because case counts. The
  // National_ entries come from the default filters of the profiles left unchanged.
  std::unique_ptr<TypeProfilsParValeurFiltre> profils = p->GetProfilsParValeurFiltre();
  ASSERT_TRUE(profils);
  const TypeProfilsParValeurFiltre attendu = {
      {u"Commun", TypeProfilsUtilisateurCas{pucEleves, pucParents}},
      {u"E", TypeProfilsUtilisateurCas{pucEleves}},
      {u"National_3", TypeProfilsUtilisateurCas{pucProfesseurs}},
      {u"National_4", TypeProfilsUtilisateurCas{pucPersonnelsAdministratifs}},
      {u"National_5", TypeProfilsUtilisateurCas{pucPersonnelsAdministratifs}},
      {u"National_6", TypeProfilsUtilisateurCas{pucPersonnelsAdministratifs}},
      {u"National_7", TypeProfilsUtilisateurCas{pucInspecteurs}},
      {u"commun", TypeProfilsUtilisateurCas{pucParents}},
  };
  EXPECT_TRUE(*profils == attendu);
}

// Two standard sets are the same provider when the server URL matches, whatever the login URL. Two
// custom ones are compared by login and validation URL, and the server is ignored. A standard set
// and a custom one do not match even with equal URLs.
TEST(ParametresDelegationCas, SameProviderByServerUrlForStandardConfigurations) {
  struct Cas {
    const char* nom;
    bool standard1, standard2;
    const char16_t *serveur2, *login2, *validation2;
    bool attendu;
  };
  const Cas cas[] = {
      {"standard, same server, other login", true, true, u"S", u"L2", u"V", true},
      {"standard, other server", true, true, u"S2", u"L", u"V", false},
      {"standard against custom", true, false, u"S", u"L", u"V", false},
      {"custom, same server, other validation", false, false, u"S", u"L", u"V2", false},
      {"custom, other server, same login and validation", false, false, u"S2", u"L", u"V", true},
      {"custom against standard", false, true, u"S", u"L", u"V", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto un = DelegCasNouveau();
    auto deux = DelegCasNouveau();
    TypeParamAuthCas p1 = un->GetParamAuthCas(), p2 = deux->GetParamAuthCas();
    p1.ConfigStandard = c.standard1;
    p2.ConfigStandard = c.standard2;
    // The first set keeps S, L and V in every row, so a row only has to give the URLs of the
    // second.
    p1.UrlServeurCas = u"S";
    p1.UrlLoginCas = u"L";
    p1.UrlValidationCas = u"V";
    p2.UrlServeurCas = c.serveur2;
    p2.UrlLoginCas = c.login2;
    p2.UrlValidationCas = c.validation2;
    un->SetParamAuthCas(p1);
    deux->SetParamAuthCas(p2);
    EXPECT_EQ(un->ConcerneLeMemeFournisseur(deux), c.attendu);
  }
  // Another kind gives false and does not raise, unlike EstIdentique.
  auto autreGenre = Creer<TParametresDelegationAuthentification>(true);
  autreGenre->SetProtocole(daSAML);
  EXPECT_FALSE(DelegCasNouveau()->ConcerneLeMemeFournisseur(autreGenre));
}

TEST(ParametresDelegationCas, IdenticalComparesEverySettingAndToleratesMoreErrorsOnTheOtherSide) {
  using Modification = void (*)(TypeParamAuthCas&);
  struct Cas {
    const char* nom;
    Modification modifier;
  };
  // Each entry changes one setting of a new set, and that alone must make the two differ. The
  // entries that set a flag to false also show its default: DirectToutLeTemps and ConfigStandard
  // start as true. Attribute names and filter values are compared with their case.
  const Cas differents[] = {
      {"model", [](TypeParamAuthCas& AP) { AP.IDModeleConfig = 1; }},
      {"customised", [](TypeParamAuthCas& AP) { AP.ModelePersonnalisee = true; }},
      {"login direct", [](TypeParamAuthCas& AP) { AP.LoginDirect = true; }},
      {"guest", [](TypeParamAuthCas& AP) { AP.AccesInviteSansCAS = true; }},
      {"direct all the time", [](TypeParamAuthCas& AP) { AP.DirectToutLeTemps = false; }},
      {"direct without answer", [](TypeParamAuthCas& AP) { AP.DirectPasDeReponse = true; }},
      {"standard", [](TypeParamAuthCas& AP) { AP.ConfigStandard = false; }},
      {"server", [](TypeParamAuthCas& AP) { AP.UrlServeurCas = u"s"; }},
      {"login", [](TypeParamAuthCas& AP) { AP.UrlLoginCas = u"l"; }},
      {"validation", [](TypeParamAuthCas& AP) { AP.UrlValidationCas = u"v"; }},
      {"mode", [](TypeParamAuthCas& AP) { AP.ModePremiereConnexion = mpcDoubleAuth; }},
      {"login attribute used", [](TypeParamAuthCas& AP) { AP.UtiliserAttributLogin = true; }},
      {"integrator", [](TypeParamAuthCas& AP) { AP.IdentifiantIntegrateur = DEIP_Kosmos; }},
      {"e-mail on", [](TypeParamAuthCas& AP) { AP.ActiverEMail = true; }},
      {"address", [](TypeParamAuthCas& AP) { AP.AdresseEMail = u"a@b"; }},
      {"attribute name in another case", [](TypeParamAuthCas& AP) { AP.NomsAttributs[aucCodePostal] = u"CodePostal"; }},
      {"filter value in another case",
       [](TypeParamAuthCas& AP) { AP.FiltresCategories[pucProfesseurs].Valeurs = {u"national_3"}; }},
      {"filter repeated",
       [](TypeParamAuthCas& AP) { AP.FiltresCategories[pucEleves].Valeurs.push_back(u"National_1"); }},
      {"one error fewer", [](TypeParamAuthCas& AP) { AP.ErreursAEnvoyer.Exclure(eCAS_Plusieurs_IdNorvane); }},
  };
  auto reference = DelegCasNouveau();
  for (const Cas& c : differents) {
    SCOPED_TRACE(c.nom);
    EXPECT_FALSE(reference->EstIdentique(DelegCasAvec(c.modifier)));
  }

  EXPECT_TRUE(reference->EstIdentique(DelegCasNouveau()));
  // The same three values as the default filter of this profile, in another order, so the sets
  // must remain identical.
  auto desordre = DelegCasAvec([](TypeParamAuthCas& AP) {
    AP.FiltresCategories[pucPersonnelsAdministratifs].Valeurs = {u"National_6", u"National_4", u"National_5"};
  });
  EXPECT_TRUE(reference->EstIdentique(desordre)) << "order of filter values";
  // The errors to send are compared by inclusion: those of the set called must all be in the
  // argument. One error against the same one plus another gives true, and the reverse call gives
  // false, so the result depends on which side is called.
  auto onze = DelegCasAvec([](TypeParamAuthCas& AP) {
    AP.ErreursAEnvoyer = TypeListeErreursAuthentification{eCAS_AucunTrouve_IdCAS_sansSAML};
  });
  auto onzeDouze = DelegCasAvec([](TypeParamAuthCas& AP) {
    AP.ErreursAEnvoyer =
        TypeListeErreursAuthentification{eCAS_AucunTrouve_IdCAS_sansSAML, eCAS_AucunTrouve_IdCAS_avecSAML};
  });
  EXPECT_TRUE(onze->EstIdentique(onzeDouze));
  EXPECT_FALSE(onzeDouze->EstIdentique(onze));

  auto saml = Creer<TParametresDelegationAuthentification>(true);
  saml->SetProtocole(daSAML);
  test::AttendreException([&] { reference->EstIdentique(saml); }, u"Protocole incorrect :daCAS <> daSAML");
}

// The settings and the forced entity id are copied, while the name stays that of the target.
TEST(ParametresDelegationCas, CopyTakesTheWholeRecordFromACasSetOnly) {
  auto source = DelegCasAvec([](TypeParamAuthCas& AP) {
    AP.UrlServeurCas = u"https://cas";
    // The filter of pucInconnu is changed too, so the comparison of records would catch a copy
    // that left out this profile.
    AP.FiltresCategories[pucInconnu].Valeurs = {u"x"};
  });
  source->SetEntityIdForce(u"urn:e");
  source->SetNom(u"source");
  auto cible = DelegCasNouveau();
  cible->CopierDepuis(source);
  EXPECT_TRUE(cible->GetParamAuthCas() == source->GetParamAuthCas());
  EXPECT_EQ(cible->GetEntityIdForce(), u"urn:e");
  EXPECT_EQ(cible->GetNom(), u"") << "identity not copied";

  // This set claims the kind daCAS but does not offer the CAS interface. The copy needs the
  // interface to reach the record, so it raises whatever GetProtocole says.
  auto autre = Creer<TParametresDelegationAuthentification>(true);
  autre->SetProtocole(daCAS);
  EXPECT_THROW(cible->CopierDepuis(autre), EIntfCastError);
}

TEST(ParametresDelegationCas, XmlFormCarriesTheRecordInCompleteFormOnly) {
  auto p = DelegCasAvec([](TypeParamAuthCas& AParam) { AParam.UrlServeurCas = u"https://cas"; });
  p->Initialiser(kDelegCasIdEssai, u"Cas", Guid());
  p->SetActif(true);
  Ref<IDOMDocument> document;
  Ref<IDOMElement> e = DelegCasElement(document);
  // The summary form has no child at all, so the server URL set above does not appear in it.
  p->EcrireXML(e, false);
  EXPECT_FALSE(e->hasChildNodes()) << UTF8Encode(e->xml());

  e = DelegCasElement(document);
  p->EcrireXML(e, true);
  const String xml = e->xml();
  // Checks the place as well as the presence: the record starts with its own Version element,
  // directly after the source child that the common part writes.
  EXPECT_NE(xml.find(u"<IdSourceIdentifiant>{00000000-0000-0000-0000-000000000000}</IdSourceIdentifiant>"
                     u"<Version>1</Version>"),
            String::npos)
      << "the record after the common part";

  auto lu = DelegCasNouveau();
  // The new set has a default record, so equality afterwards shows that the server URL came from
  // the XML.
  lu->LireXML(e, 3);
  EXPECT_TRUE(lu->GetParamAuthCas() == p->GetParamAuthCas());
  EXPECT_EQ(lu->GetId(), kDelegCasIdEssai);
  EXPECT_TRUE(lu->GetActif());
}

// For version 2 the flag comes from the ActiverAuth child, and a missing child means inactive.
// Version 3 ignores that child; these documents have no Actif attribute, so the same markup gives
// false.
TEST(ParametresDelegationCas, VersionTwoKeptTheActiveFlagInItsOwnElement) {
  struct Cas {
    const char16_t* enfants;
    int32_t version;
    bool actif;
  };
  const Cas cas[] = {
      {u"<ActiverAuth>true</ActiverAuth>", 2, true},
      {u"", 2, false},
      {u"<ActiverAuth>true</ActiverAuth>", 3, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.version);
    Ref<IDOMDocument> document = TLectureXmlDelegation::ChargerTexte(
        u"<P Protocole=\"daCAS\" Id=\"{00000000-0000-0000-0000-000000000001}\" Nom=\"n\">" + String(c.enfants) +
        u"</P>");
    auto p = DelegCasNouveau();
    p->LireXML(document->documentElement(), c.version);
    EXPECT_EQ(p->GetActif(), c.actif);
  }
}

// The instanciators are registered in static state shared by the whole process. Emptying it on
// both sides keeps an earlier registration out of the test and this one out of the tests that
// follow.
class ParametresDelegationCasFabrique : public testing::Test {
protected:
  void SetUp() override { TFabriqueDelegationAuthentification::Nettoyer(); }
  void TearDown() override { TFabriqueDelegationAuthentification::Nettoyer(); }
};

TEST_F(ParametresDelegationCasFabrique, TheKindIsBuiltAndRebuiltThroughItsInstanciator) {
  EXPECT_TRUE(
      Supports<IInstanciateur>(TParametresDelegationAuthentification::GetMetaInfoClasseDe<TParametresDelegationCas>()));
  // Has to come before InstancierParametres, which finds the builder for daCAS through this
  // registration.
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      daCAS, Creer<TInstanciateurParametresDelegationCas>(TParametresDelegationCas::StaticClassType()));
  // An empty name is passed, and the set built receives "CAS" as its name.
  Ref<IParametresDelegationAuthentification> p =
      TFabriqueDelegationAuthentification::InstancierParametres(daCAS, kDelegCasIdEssai, u"", Guid());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetNom(), u"CAS");
  Ref<IParametresDelegationAuthentificationCAS> cas = Interroger<IParametresDelegationAuthentificationCAS>(p);
  ASSERT_TRUE(cas);
  TypeParamAuthCas param = cas->GetParamAuthCas();
  param.UrlLoginCas = u"https://voyage";
  cas->SetParamAuthCas(param);

  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  // The formatter wants the object and not an interface, hence the way back through
  // IAvecConteneur, which TObjetInterfacable implements. The temporary reference ends with the
  // statement, but p still holds the object.
  f.EcrireObjet(static_cast<TObjetInterfacable*>(Interroger<IAvecConteneur>(p).get()), TFSTout::Classe());
  flux.SetPosition(0);
  std::unique_ptr<TParametresDelegationAuthentification> lu =
      LireObjet<TParametresDelegationAuthentification>(f, TFSTout::Classe());
  // The reading asked only for the base class, so this cast shows that the stream led back to the
  // CAS class. The pointer owns nothing: lu keeps the object.
  auto* luCas = dynamic_cast<TParametresDelegationCas*>(lu.get());
  ASSERT_TRUE(luCas);
  // A changed URL, not a default one, proves that the record travels in the binary form along with
  // the common fields.
  EXPECT_EQ(luCas->GetParamAuthCas().UrlLoginCas, u"https://voyage");
  EXPECT_EQ(luCas->GetId(), kDelegCasIdEssai);
}

}  // namespace orv
