// The update settings' element in the parameter file: its exact form, one element however often
// it is written, the texts it accepts when read, and the errors of a damaged one.
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "shell/miseajour/ParamClientSvcMaj.h"

namespace orv {
namespace {

// Gives a root with AContenu as its children, none by default. The load is checked with
// EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value. The document
// reference ends at the return, so the tests rely on the element alone to keep the tree usable.
Ref<IDOMElement> RacineParamClientSvcMaj(StringView AContenu = {}) {
  const Ref<IDOMDocument> document = NouveauDocumentDOM();
  EXPECT_TRUE(document->loadxml(u"<ROOT>" + String(AContenu) + u"</ROOT>"));
  return document->documentElement();
}

// Differs from ParDefaut in all three fields (two options against one, 150 against 0, false
// against true), so a field that is reset or left out shows in a comparison.
TypeParamClientSvcMaj ParamEssai() {
  TypeParamClientSvcMaj param;
  param.OptionsMaj = {osmMajAutomatique, osmMajHeureFixe};
  param.HeureMaj = 150;
  param.MajDemarrage = false;
  return param;
}

TEST(ParamClientSvcMaj, WritingGivesTheElementOnceWithItsFiveAttributes) {
  const Ref<IDOMElement> racine = RacineParamClientSvcMaj(u"<Autre/>");
  ParamEssai().SerialiserDansXml(Ref<IDOMNode>(racine));
  // The whole text is compared, so attribute order counts too. True is written -1 and false 0: the
  // two options in the set give -1, the absent one 0.
  EXPECT_EQ(racine->selectNode(u"TypeParamClientSvcMajV1")->xml(),
            u"<TypeParamClientSvcMajV1 MajAutomatique=\"-1\" MajHeureFixe=\"-1\" MajDerniereVersion=\"0\" "
            u"HeureMaj=\"150\" MajDemarrage=\"0\"/>");

  // Written again with other values: the same element, its other attributes kept.
  Interroger<IDOMElement>(racine->selectNode(u"TypeParamClientSvcMajV1"))->setAttribute(u"Garde", u"1");
  // The defaults hold only osmMajAutomatique, so MajHeureFixe has to go from -1 back to 0: writing
  // must clear an option as well as set one.
  TypeParamClientSvcMaj autre = TypeParamClientSvcMaj::ParDefaut();
  autre.HeureMaj = -30;
  autre.SerialiserDansXml(Ref<IDOMNode>(racine));
  EXPECT_EQ(racine->selectNodes(u"TypeParamClientSvcMajV1").size(), 1u);
  EXPECT_EQ(racine->selectNode(u"TypeParamClientSvcMajV1")->xml(),
            u"<TypeParamClientSvcMajV1 MajAutomatique=\"-1\" MajHeureFixe=\"0\" MajDerniereVersion=\"0\" "
            u"HeureMaj=\"-30\" MajDemarrage=\"-1\" Garde=\"1\"/>");

  TypeParamClientSvcMaj relu;
  ASSERT_TRUE(relu.DeserialiserDepuisXml(Ref<IDOMNode>(racine)));
  EXPECT_EQ(relu, autre);
}

TEST(ParamClientSvcMaj, ReadingAcceptsNumbersAndTheWordsInAnyCase) {
  TypeParamClientSvcMaj param;
  // Any non-zero number reads as true: 2 sets MajHeureFixe although writing gives -1.
  ASSERT_TRUE(param.DeserialiserDepuisXml(Ref<IDOMNode>(RacineParamClientSvcMaj(
      u"<TypeParamClientSvcMajV1 MajAutomatique=\"true\" MajHeureFixe=\"2\" MajDerniereVersion=\"FALSE\" "
      u"HeureMaj=\"75\" MajDemarrage=\"TrUe\"/>"))));
  EXPECT_EQ(param.OptionsMaj, (TypeOptionsSvcMaj{osmMajAutomatique, osmMajHeureFixe}));
  EXPECT_EQ(param.HeureMaj, 75);
  EXPECT_TRUE(param.MajDemarrage);
}

TEST(ParamClientSvcMaj, AMissingElementIsNoErrorAndABadAttributeChangesNothing) {
  const TypeParamClientSvcMaj avant = ParamEssai();
  // One object goes through all the cases, so a field changed by a failed read would also show in
  // the cases after it.
  TypeParamClientSvcMaj param = avant;
  EXPECT_FALSE(param.DeserialiserDepuisXml(Ref<IDOMNode>(RacineParamClientSvcMaj(u"<Autre/>"))));
  EXPECT_EQ(param, avant);

  struct Cas {
    const char16_t* Element;
    const char16_t* Erreur;
  };
  // The valid attributes differ from those of avant (HeureMaj 3 against 150, for example), so a
  // read that assigned fields before meeting the bad one would be noticed. A missing attribute is
  // reported as the empty text ''. 99999999999 would fit in 64 bits, yet must be refused.
  const Cas cas[] = {
      {u"<TypeParamClientSvcMajV1 MajAutomatique=\"0\" MajHeureFixe=\"0\" MajDerniereVersion=\"-1\" "
       u"MajDemarrage=\"0\"/>",
       u"'' n'est pas une valeur entière correcte"},
      {u"<TypeParamClientSvcMajV1 MajAutomatique=\"0\" MajHeureFixe=\"0\" MajDerniereVersion=\"-1\" HeureMaj=\"3\" "
       u"MajDemarrage=\"oui\"/>",
       u"'oui' n'est pas une valeur booléenne"},
      {u"<TypeParamClientSvcMajV1 MajHeureFixe=\"0\" MajDerniereVersion=\"-1\" HeureMaj=\"3\" MajDemarrage=\"0\"/>",
       u"'' n'est pas une valeur booléenne"},
      {u"<TypeParamClientSvcMajV1 MajAutomatique=\"0\" MajHeureFixe=\"0\" MajDerniereVersion=\"-1\" "
       u"HeureMaj=\"99999999999\" MajDemarrage=\"0\"/>",
       u"'99999999999' n'est pas une valeur entière correcte"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Element));
    try {
      param.DeserialiserDepuisXml(Ref<IDOMNode>(RacineParamClientSvcMaj(c.Element)));
      // Records the failure without leaving the loop, so the comparison below still runs. An
      // exception other than EConvertError is not caught here and ends the test.
      ADD_FAILURE() << "read without error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.Erreur);
    }
    EXPECT_EQ(param, avant);
  }
}

TEST(ParamClientSvcMaj, TheDefaultsUpdateAutomaticallyAndAtStartUp) {
  const TypeParamClientSvcMaj param = TypeParamClientSvcMaj::ParDefaut();
  EXPECT_EQ(param.OptionsMaj, TypeOptionsSvcMaj{osmMajAutomatique});
  EXPECT_EQ(param.HeureMaj, 0);
  EXPECT_TRUE(param.MajDemarrage);
}

}  // namespace
}  // namespace orv
