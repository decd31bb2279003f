/*
 * Checks that the delegation summaries and their parameter summaries survive binary serialisation,
 * and that damaged input is refused. Two helpers handle the bare content of an object, one giving
 * its bytes and the other reading bytes back, so tests can compare layouts, cut them and append to
 * them. A third writes a whole object and rebuilds it from its class name. Several tests depend on
 * the exact layout: the common part comes first, and a list starts with a four-byte count that
 * closes the content when the list is empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"
#include "users/delegation/DelegationsAS.h"

namespace orv {

namespace {

constexpr Guid kDelegASIdEssai = Guid::Litteral("{2E8E1C60-4D3F-4A79-8B6C-3F4051627384}");

// The content an object writes (without its class name).
TBytes DelegASContenu(const std::function<void(IFormatter&)>& AEcrire) {
  // The stream is declared before the formatter that is given its address, so it is destroyed
  // after it. The two other helpers keep the same order.
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  AEcrire(f);
  return flux.Bytes();
}

// Reads AOctets with the same encoding and flag as DelegASContenu, otherwise the two would not
// agree on the layout. It does not check that every byte was consumed; a test that cares must
// compare the values read.
void DelegASLire(const TBytes& AOctets, const std::function<void(IFormatter&)>& ALire) {
  TBytesStream flux(AOctets);
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  ALire(f);
}

// Written whole as an object of the class registry, then rebuilt by its class name.
std::unique_ptr<TObject> DelegASVoyage(TObject* AObjet) {
  // One stream serves both directions: writing leaves the position after the object, so it must go
  // back to 0 before LireObjet. The result is owned by the caller and is typed only as TObject,
  // hence the dynamic_cast in the tests.
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  f.EcrireObjet(AObjet, TFSTout::Classe());
  flux.SetPosition(0);
  return f.LireObjet(TFSTout::Classe(), TObjetInterfacable::StaticClassType());
}

// Gives the common values a known content. Filling two different summaries with it makes their
// common parts byte for byte equal, which the SAML test uses to find where its own fields begin.
void DelegASRemplir(TValeursParametresASDelegation& AValeurs) {
  AValeurs.Id = kDelegASIdEssai;
  AValeurs.Nom = u"Fournisseur";
  AValeurs.SecondDrapeau = true;
  AValeurs.ModesDeLogin.Inclure(ML_VieScolaire);
  AValeurs.Espaces.Inclure(7);
}

}  // namespace

// Goes from the empty list to a full one: first the bytes of a summary without parameters, then
// their reading into a summary that already had one, then a WS-Federation summary whose parameters
// must come back in their complete form.
TEST(DelegationsAS, DelegationSummaryCarriesItsParameterSummaries) {
  auto vide = Creer<TDelegationAuthentificationAS>(true);
  vide->Valeurs().Protocole = daCAS;
  const TBytes octetsVide =
      DelegASContenu([&](IFormatter& AFormateur) { vide->Serialiser(AFormateur, TFSTout::Classe()); });
  // With no parameter summary the list is reduced to its count. The size is asserted first because
  // end() - 4 would be undefined on a shorter vector.
  ASSERT_GE(octetsVide.size(), 4u);
  EXPECT_EQ(TBytes(octetsVide.end() - 4, octetsVide.end()), (TBytes{0, 0, 0, 0})) << "the count, last";

  // An EduConnect delegation summary writes exactly the common part.
  auto eduConnect = Creer<TDelegationEduConnectAS>(true);
  // The protocol is part of the common content, so it must equal that of vide for the bytes to
  // match.
  eduConnect->Valeurs().Protocole = daCAS;
  EXPECT_EQ(DelegASContenu([&](IFormatter& AFormateur) { eduConnect->Serialiser(AFormateur, TFSTout::Classe()); }),
            octetsVide);

  auto lu = Creer<TDelegationCASAS>(true);
  // One element is put in beforehand: finding the list empty after the reading proves that it is
  // replaced and not appended to.
  lu->Valeurs().Parametres.push_back(Creer<TParametresASDelegationAuthentification>(true));
  DelegASLire(octetsVide, [&](IFormatter& AFormateur) {
    // The qualified call bypasses the virtual override, because octetsVide holds the common part
    // alone and nothing of what the CAS summary may add.
    lu->TDelegationAuthentificationAS::Deserialiser(AFormateur, TFSTout::Classe());
  });
  EXPECT_TRUE(lu->GetParametres().empty());
  EXPECT_EQ(lu->GetProtocole(), daCAS);

  auto wsFed = Creer<TDelegationWsFedAS>(true);
  wsFed->Valeurs().Protocole = daWsFed;
  wsFed->Valeurs().PremierDrapeau = true;
  wsFed->Valeurs().ModesDeLogin.Inclure(ML_ModeAdministratif);
  wsFed->Texte() = u"texte";
  auto parametres = Creer<TParametresASDelegationWsFed>(true);
  DelegASRemplir(parametres->Valeurs());
  parametres->Texte() = u"t";
  parametres->Booleen() = true;
  parametres->Statut() = scs_Erreur;
  parametres->ParamAuthWsFed().UrlLogin = u"https://sts/ls";
  parametres->ParamAuthWsFed().Claims = {{u"urn:c", u"c"}};
  parametres->ParamAuthWsFed().NamespacesAttributs[auwfNom] = u"urn:nom";
  wsFed->Valeurs().Parametres.push_back(Interroger<IParametresASDelegation>(parametres));
  // The cast selects the TObjetInterfacable base, from which the pointer converts to the TObject
  // the helper expects.
  std::unique_ptr<TObject> objet = DelegASVoyage(static_cast<TObjetInterfacable*>(wsFed.get()));
  auto* relu = dynamic_cast<TDelegationWsFedAS*>(objet.get());
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->GetTexte(), u"texte");
  EXPECT_TRUE(relu->GetPremierDrapeau());
  EXPECT_TRUE(relu->GetModesDeLogin().Contient(ML_ModeAdministratif));
  ASSERT_EQ(relu->GetParametres().size(), 1u);
  // The list holds the general interface; the specific one has to be queried, and obtaining it
  // shows that the element was rebuilt with its own class.
  Ref<IParametresASDelegationWsFed> p = Interroger<IParametresASDelegationWsFed>(relu->GetParametres()[0]);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetId(), kDelegASIdEssai);
  EXPECT_EQ(p->GetNom(), u"Fournisseur");
  EXPECT_TRUE(p->GetSecondDrapeau());
  EXPECT_TRUE(p->GetEspaces().Contient(7));
  EXPECT_EQ(p->GetTexte(), u"t");
  EXPECT_TRUE(p->GetBooleen());
  EXPECT_EQ(p->GetStatut(), scs_Erreur);
  EXPECT_EQ(p->GetParamAuthWsFed().UrlLogin, u"https://sts/ls") << "the complete form";
  EXPECT_EQ(p->GetParamAuthWsFed().Claims, (std::vector<TypeClaim>{{u"urn:c", u"c"}}));
  EXPECT_EQ(p->GetParamAuthWsFed().NamespacesAttributs[auwfNom], u"urn:nom");
}

// Serialises a plain summary and a SAML one with the same common values. The first gives the
// length of the common part, so the SAML fields can be located without writing an offset by hand.
TEST(DelegationsAS, SamlSummaryWritesItsBooleansInItsOwnOrder) {
  auto base = Creer<TParametresASDelegationAuthentification>(true);
  DelegASRemplir(base->Valeurs());
  const TBytes octetsBase =
      DelegASContenu([&](IFormatter& AFormateur) { base->Serialiser(AFormateur, TFSTout::Classe()); });
  auto saml = Creer<TParametresASDelegationSaml>(true);
  DelegASRemplir(saml->Valeurs());
  TValeursParametresASDelegationSaml& v = saml->ValeursSaml();
  v.B1 = true;
  v.B4 = true;
  // Four different texts: read back and joined they must give "1234", so two exchanged fields
  // would show.
  v.T1 = u"1";
  v.T2 = u"2";
  v.T3 = u"3";
  v.T4 = u"4";
  v.Statut = scs_Contacte;
  v.Claims = {{u"urn:a", u"a"}, {u"urn:b", u"b"}};
  const TBytes octets =
      DelegASContenu([&](IFormatter& AFormateur) { saml->Serialiser(AFormateur, TFSTout::Classe()); });
  // Guarantees the common part plus four more bytes, which the iterator arithmetic below needs.
  ASSERT_GT(octets.size(), octetsBase.size() + 4);
  EXPECT_EQ(TBytes(octets.begin(), octets.begin() + static_cast<std::ptrdiff_t>(octetsBase.size())), octetsBase);
  const auto debut = octets.begin() + static_cast<std::ptrdiff_t>(octetsBase.size());
  // With B1 and B4 true, the order B4 B1 B2 B3 gives 1, 1, 0, 0, whereas B1 to B4 in sequence
  // would give 1, 0, 0, 1. The choice of these two flags is what tells the orders apart.
  EXPECT_EQ(TBytes(debut, debut + 4), (TBytes{1, 1, 0, 0})) << "B4 B1 B2 B3";

  auto lu = Creer<TParametresASDelegationSaml>(true);
  DelegASLire(octets, [&](IFormatter& AFormateur) { lu->Deserialiser(AFormateur, TFSTout::Classe()); });
  EXPECT_TRUE(lu->GetB1());
  EXPECT_FALSE(lu->GetB2());
  EXPECT_FALSE(lu->GetB3());
  EXPECT_TRUE(lu->GetB4());
  EXPECT_EQ(lu->GetT1() + lu->GetT2() + lu->GetT3() + lu->GetT4(), u"1234");
  EXPECT_EQ(lu->GetStatut(), scs_Contacte);
  EXPECT_EQ(lu->GetClaims(), v.Claims);
  EXPECT_EQ(lu->GetNom(), u"Fournisseur");
}

TEST(DelegationsAS, ReadingRefusesWhatAPeerCannotHaveSent) {
  // A count far beyond the three bytes left: refused before anything is sized by it.
  auto vide = Creer<TDelegationAuthentificationAS>(true);
  TBytes octets = DelegASContenu([&](IFormatter& AFormateur) { vide->Serialiser(AFormateur, TFSTout::Classe()); });
  // Removes the final zero count so that another can take its place. The low byte comes first: FF
  // FF FF 7F is 2147483647, followed by just three bytes of data.
  octets.resize(octets.size() - 4);
  for (uint8_t o : {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}) octets.push_back(o);
  auto lu = Creer<TDelegationAuthentificationAS>(true);
  test::AttendreException<EReadError>(
      [&] { DelegASLire(octets, [&](IFormatter& AFormateur) { lu->Deserialiser(AFormateur, TFSTout::Classe()); }); },
      u"Erreur de lecture du flux");
  auto eduConnect = Creer<TParametresASDelegationEduConnect>(true);
  // Same replacement on the list of texts, which also ends the content of an empty EduConnect
  // summary.
  TBytes textes =
      DelegASContenu([&](IFormatter& AFormateur) { eduConnect->Serialiser(AFormateur, TFSTout::Classe()); });
  textes.resize(textes.size() - 4);
  for (uint8_t o : {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}) textes.push_back(o);
  EXPECT_THROW(
      DelegASLire(textes, [&](IFormatter& AFormateur) { eduConnect->Deserialiser(AFormateur, TFSTout::Classe()); }),
      EReadError);

  // An object of the registry that is no parameter summary.
  auto intrus = Creer<TDelegationEduConnectAS>(true);
  TBytes avecIntrus = DelegASContenu([&](IFormatter& AFormateur) {
    vide->Serialiser(AFormateur, TFSTout::Classe());
    AFormateur.EcrireInterface(static_cast<IDelegationEduConnectAS*>(intrus.get()), TFSTout::Classe());
  });
  // octets is the common part without its count, plus seven bytes, so its size minus 7 is the
  // offset of the count. Setting that low byte to 1 turns the count 0 into 1 and makes the reader
  // take the intruder as an element.
  avecIntrus[octets.size() - 7] = 1;  // the count, now 1
  // The intruder is a valid serialised object, so the failure comes from the interface it lacks
  // and not from the stream.
  test::AttendreException<EIntfCastError>(
      [&] {
        DelegASLire(avecIntrus, [&](IFormatter& AFormateur) { lu->Deserialiser(AFormateur, TFSTout::Classe()); });
      },
      u"Interface non supportée");

  // A record text that is not XML.
  auto cas = Creer<TParametresASDelegationCAS>(true);
  // Builds the content by hand in the order the CAS summary reads it: common part, text, then the
  // record as XML, here an element that is never closed.
  TBytes casOctets = DelegASContenu([&](IFormatter& AFormateur) {
    cas->TParametresASDelegationAuthentification::Serialiser(AFormateur, TFSTout::Classe());
    AFormateur.WriteString(u"texte");
    AFormateur.WriteString(u"<Cas>");
  });
  EXPECT_ANY_THROW(
      DelegASLire(casOctets, [&](IFormatter& AFormateur) { cas->Deserialiser(AFormateur, TFSTout::Classe()); }));
}

TEST(DelegationsAS, EveryClassIsRebuiltByNameAfterStartUp) {
  auto casAS = Creer<TParametresASDelegationCAS>(true);
  casAS->ParamAuthCas().UrlServeurCas = u"https://cas";
  casAS->Texte() = u"t";
  auto eduConnectAS = Creer<TParametresASDelegationEduConnect>(true);
  eduConnectAS->Textes() = {u"a", u"b"};
  // Each entry pairs an object with the check of its rebuilt copy. In the simple checks the
  // pointer from dynamic_cast converts to bool, so a wrong class or a null object gives false; the
  // two filled summaries also compare their content.
  const std::vector<std::pair<Ref<TObjetInterfacable>, std::function<bool(TObject*)>>> objets = {
      {Creer<TDelegationCASAS>(true), [](TObject* AObjet) { return dynamic_cast<TDelegationCASAS*>(AObjet); }},
      {casAS,
       [](TObject* AObjet) {
         auto* lu = dynamic_cast<TParametresASDelegationCAS*>(AObjet);
         return lu && lu->GetParamAuthCas().UrlServeurCas == u"https://cas" && lu->GetTexte() == u"t";
       }},
      {Creer<TDelegationEduConnectAS>(true),
       [](TObject* AObjet) { return dynamic_cast<TDelegationEduConnectAS*>(AObjet); }},
      {eduConnectAS,
       [](TObject* AObjet) {
         auto* lu = dynamic_cast<TParametresASDelegationEduConnect*>(AObjet);
         return lu && lu->GetTextes() == std::vector<String>{u"a", u"b"};
       }},
      {Creer<TDelegationWsFedAS>(true), [](TObject* AObjet) { return dynamic_cast<TDelegationWsFedAS*>(AObjet); }},
      {Creer<TParametresASDelegationWsFed>(true),
       [](TObject* AObjet) { return dynamic_cast<TParametresASDelegationWsFed*>(AObjet); }},
      {Creer<TDelegationSamlAS>(true), [](TObject* AObjet) { return dynamic_cast<TDelegationSamlAS*>(AObjet); }},
      {Creer<TParametresASDelegationSaml>(true),
       [](TObject* AObjet) { return dynamic_cast<TParametresASDelegationSaml*>(AObjet); }},
  };
  for (size_t i = 0; i < objets.size(); ++i) {
    // Adds the index of the entry to a failure message, since all entries share the same
    // expectation.
    SCOPED_TRACE(i);
    std::unique_ptr<TObject> lu = DelegASVoyage(objets[i].first.get());
    const auto& verifier = objets[i].second;
    EXPECT_TRUE(verifier(lu.get()));
  }
}

}  // namespace orv
