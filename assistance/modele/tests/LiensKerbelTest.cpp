/*
 * Checks how addresses and contact details are derived from the host settings, the product, the
 * version and the country. The fixture swaps the shared settings for invented hosts, so whole
 * addresses can be compared as literals. The tests start with the bare redirect builder and its
 * encoding and codes, then read the same data through an application object, and end with the
 * contact block of a country.
 */
#include "assistance/modele/LiensKerbel.h"

#include <gtest/gtest.h>

#include "foundation/properties/tests/InformationApplicationEssai.h"

namespace orv {
namespace {

// Local hosts in place of the maker's, restored after each test.
class LiensKerbel : public testing::Test {
protected:
  // The current settings are copied before they are replaced, otherwise TearDown would put the
  // test hosts back. Starting from the defaults keeps usable values in the settings not overridden
  // here.
  void SetUp() override {
    FAvant = ParametresKerbel();
    TypeParametresKerbel parametres = ParametresKerbelParDefaut();
    parametres.HoteRedirection = u"https://redir.test";
    parametres.HoteServiceSAV = u"https://sav.test";
    parametres.HoteAssistance = u"https://assist.test";
    parametres.HoteAssistanceItalie = u"https://assist-it.test";
    DefinirParametresKerbel(parametres);
  }
  void TearDown() override { DefinirParametresKerbel(FAvant); }
  TypeParametresKerbel FAvant;
};

// Missing version numbers are filled with zeros, so {2026, 4} gives 2026.4.0.0, and a fifth one is
// dropped, so {2026, 4, 1, 2, 9} gives 2026.4.1.2. An empty flag leaves out the whole parameter,
// not just its value.
TEST_F(LiensKerbel, RedirectAddressCarriesFourVersionNumbersAndTheFlagOnlyWhenGiven) {
  EXPECT_EQ(ConstruireUrlRedirection(PKB_TABRIX, TypeVersion{2026, 4}, FRANCE, u"accueil", u"fr", u""),
            u"https://redir.test/redirect.php?produit=tabrix&page=accueil&version=2026.4.0.0&distrib=FR&lg=fr");
  EXPECT_EQ(ConstruireUrlRedirection(PKB_VARDEX, TypeVersion{2026, 4, 1, 2, 9}, CANADA, u"p", u"en", u"clientlourd"),
            u"https://redir.test/redirect.php?produit=inconnu&page=p&version=2026.4.1.2&distrib=CA&lg=en"
            u"&flag=clientlourd");
  EXPECT_EQ(AjouterTypeLien(u"https://x.test/r?a=1", u"LienDocProduit"), u"https://x.test/r?a=1&type=LienDocProduit");
}

// A page, language or flag taken from elsewhere can neither add nor change a parameter.
TEST_F(LiensKerbel, ValuesAreEncoded) {
  // A raw "#" would end the query and lose the version and country behind it. The accented letter
  // becomes two escapes because the encoding works on its UTF-8 bytes, C3 A9.
  EXPECT_EQ(ConstruireUrlRedirection(PKB_OV, TypeVersion{1}, ITALIE, u"a&produit=x#y", u"f r", u"é"),
            u"https://redir.test/redirect.php?produit=ov&page=a%26produit%3Dx%23y&version=1.0.0.0&distrib=IT"
            u"&lg=f%20r&flag=%C3%A9");
}

TEST_F(LiensKerbel, ProductAndCountryCodes) {
  // Codes are not unique: two products share "dalquine", and a product without a code of its own
  // gets "inconnu", like the unassigned one.
  const std::pair<TypeProduitKerbel, const char16_t*> produits[] = {
      {PKB_TABRIX, u"tabrix"},      {PKB_NORVANE, u"vaq"},     {PKB_OV, u"ov"},           {PKB_DALQUINE, u"dalquine"},
      {PKB_BELVISSE, u"dalquine"},  {PKB_FERMIXO, u"fermixo"}, {PKB_SOLVIRE, u"solvire"}, {PKB_FARNOLE, u"farnole"},
      {PKB_NONASSIGNE, u"inconnu"}, {PKB_KOLMIDE, u"inconnu"}};
  for (const auto& [produit, code] : produits) EXPECT_EQ(CodeProduitRedirection(produit), code);
  String pays;
  // Joining the two-letter codes checks their values, their order and their number at once: twenty
  // characters for ten countries. A new country fails here until its code is added.
  for (size_t i = 0; i < kNombrePaysDistribution; ++i) pays += CodePaysDistribution(TypePaysDistribution(i));
  EXPECT_EQ(pays, u"FRITBECHNLDEGBMACAUS");
}

TEST_F(LiensKerbel, ApplicationLinks) {
  Ref<test::TInformationApplicationEssai> application =
      Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 4}, PKB_NORVANE);
  application->FPays = BELGIQUE;
  const Ref<IInformationApplication> infos(application.get());
  // The type parameter comes after the flag, and only this link has it: the download link below
  // ends with the language.
  EXPECT_EQ(LienRenforcerSecurite(infos, u"fr", u"clientlourd"),
            u"https://redir.test/redirect.php?produit=vaq&page=comment-renforcer-securite&version=2026.4.0.0"
            u"&distrib=BE&lg=fr&flag=clientlourd&type=LienDocProduit");
  EXPECT_EQ(LienTelechargementMiseAJour(infos, u"fr", u""),
            u"https://redir.test/redirect.php?produit=vaq&page=TelechMAJ&version=2026.4.0.0&distrib=BE&lg=fr");
}

TEST_F(LiensKerbel, ContactBlockPerCountry) {
  const TypeInfosKerbel france = GetInfosKerbelPays(FRANCE);
  EXPECT_EQ(france.UrlAssistance, u"https://assist.test/assistance/v1/");
  EXPECT_EQ(france.UrlServiceWebRGPD, u"https://sav.test/FR/InterventionSAVClient.asmx");
  EXPECT_FALSE(france.AdresseMailSAV[PKB_TABRIX].empty());
  EXPECT_TRUE(france.AdresseMailSAV[PKB_VARDEX].empty());
  const TypeInfosKerbel italie = GetInfosKerbelPays(ITALIE);
  EXPECT_EQ(italie.UrlAssistance, u"https://assist-it.test/assistance/v1/");
  EXPECT_EQ(italie.UrlServiceWebRGPD, u"https://sav.test/IT/InterventionSAVClient.asmx");
  // These countries have a name but no support address, so an empty address is a normal result
  // that callers must expect.
  for (const TypePaysDistribution pays : {BELGIQUE, PAYSBAS, CANADA}) {
    EXPECT_EQ(GetInfosKerbelPays(pays).UrlAssistance, u"");
    EXPECT_EQ(UrlServiceInterventionSAV(pays), u"");
    EXPECT_FALSE(GetInfosKerbelPays(pays).Nom.empty());
  }
  EXPECT_EQ(UrlServiceInterventionSAV(USA), u"https://sav.test/FR/InterventionSAVClient.asmx");
  Ref<test::TInformationApplicationEssai> application = Creer<test::TInformationApplicationEssai>(true);
  application->FPays = CANADA;
  EXPECT_EQ(GetInfosKerbel(Ref<IInformationApplication>(application.get())).UrlAssistance, u"");
  // A null application yields an empty block instead of failing.
  EXPECT_EQ(GetInfosKerbel(nullptr).Nom, u"");
}

}  // namespace
}  // namespace orv
