/*
 * Checks what report targets share, using a stub report that counts calls and returns fixed
 * answers, and a minimal target that shows when its options are made and when it is destroyed.
 * Targets are built through CreerCibleRapport, which also gives them their options. The target
 * then passes preview requests on to the report and asks it for what it needs to file finished
 * pages into documents. The last test follows the ownership of targets handed to a list.
 */
#include "printing/options/CibleRapport.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A report that answers for one printable named by the test.
class RapportCibleEssai : public IRapportCible {
public:
  void GenererPages() override { ++Generations; }
  void LibererPages() override { ++Liberations; }
  void SetTaillePage(TSize ATaille) override { TaillePage = ATaille; }
  void SetTaillePapier(TSize) override {}
  TPrinterOrientation OrientationRapport() const override { return poLandscape; }
  String NomDocumentCourant(int32_t) override { return NomDocument; }
  bool AvecCadreAdresseCourant() override { return true; }
  std::vector<TypeDestinataireImpressionCourrier> DestinatairesCourants() override { return Destinataires; }

  int Generations = 0;
  int Liberations = 0;
  TSize TaillePage;
  String NomDocument = u"Lettre Dupont";
  std::vector<TypeDestinataireImpressionCourrier> Destinataires;
};

class CibleEssai : public TCibleRapport {
public:
  // ADetruites may be null when the test does not count destructions. Otherwise the counter must
  // outlive the target, whose destructor increments it.
  CibleEssai(IRapportCible& ARapport, int* ADetruites) : TCibleRapport(ARapport), FDetruites(ADetruites) {}
  ~CibleEssai() override {
    if (FDetruites) ++*FDetruites;
  }
  bool Lancer() override { return true; }

  bool OptionsCreees = false;

protected:
  // A virtual call made from the base constructor would not reach this override, so the options
  // have to be created once the object is complete.
  std::unique_ptr<TOptionsCible> CreerOptions() override {
    OptionsCreees = true;
    return std::make_unique<TOptionsCibleImprimante>();
  }

private:
  int* FDetruites;
};

TEST(CibleRapport, TheTargetsOwnClassMakesItsOptionsAtCreation) {
  RapportCibleEssai rapport;
  const auto cible = CreerCibleRapport<CibleEssai>(rapport, nullptr);
  // Read before the first call to Options(), which proves that the options were made at creation
  // and not on first use.
  EXPECT_TRUE(cible->OptionsCreees);
  EXPECT_NE(dynamic_cast<TOptionsCibleImprimante*>(&cible->Options()), nullptr);
  EXPECT_FALSE(cible->EstModeMaileva());

  cible->SetModeMaileva(true);
  EXPECT_TRUE(cible->EstModeMaileva());
  const TMarges& marges = cible->Options().MargesNonImprimable();
  EXPECT_EQ(marges.Unite(), impCentimetre);
  // The margins are compared exactly, on the four sides: 1.3 must be stored in centimetres as it
  // is, without a conversion that would alter it.
  for (int rang = 0; rang < 4; ++rang) EXPECT_EQ(marges.Valeur(rang), 1.3) << rang;

  cible->GenererApercu();
  cible->LibererApercu();
  EXPECT_EQ(rapport.Generations, 1);
  EXPECT_EQ(rapport.Liberations, 1);
  EXPECT_EQ(cible->GetTaillePage(), TSize{});
  EXPECT_EQ(cible->CreerConvertisseur()->GenreHandle(), ghcEcran);
}

TEST(CibleRapport, AFinishedPageIsFiledIntoTheDocumentOfTheCurrentPrintable) {
  RapportCibleEssai rapport;
  TypeDestinataireImpressionCourrier dupont;
  dupont.Nom = u"Dupont";
  rapport.Destinataires = {dupont};
  const auto cible = CreerCibleRapport<CibleEssai>(rapport, nullptr);
  // The stub gives the same document name for both pages, so they go into one document instead of
  // opening a second.
  cible->EnregistrerPage(1);
  cible->EnregistrerPage(2);
  ASSERT_EQ(cible->Documents().Count(), 1);
  const TDocument& document = cible->Documents().Items(0);
  EXPECT_EQ(document.Nom(), u"Lettre Dupont");
  EXPECT_EQ(document.Pages().size(), 2u);
  // The stub answers landscape, so this orientation can be traced back to the report.
  EXPECT_EQ(document.Pages()[0].Orientation, poLandscape);
  EXPECT_TRUE(document.AvecCadreAdresse());
  EXPECT_EQ(document.Destinataires(), rapport.Destinataires);
}

TEST(ListeCibleRapport, AddingATargetFreesThePreviousOneOfItsKind) {
  RapportCibleEssai rapport;
  // Declared before the list, so it is still there if the list destroys targets at the end of the
  // test.
  int detruites = 0;
  TListeCibleRapport liste;
  liste.AjouterCible(CreerCibleRapport<CibleEssai>(rapport, &detruites), impCiblePDF);
  EXPECT_NE(liste.GetCibleRapport(impCiblePDF), nullptr);
  EXPECT_EQ(liste.GetCibleRapport(impCibleImprimante), nullptr);
  liste.AjouterCible(CreerCibleRapport<CibleEssai>(rapport, &detruites), impCiblePDF);
  EXPECT_EQ(detruites, 1);
  liste.AjouterCible(CreerCibleRapport<CibleEssai>(rapport, &detruites), impCibleAucune);
  // A target added under impCibleAucune cannot be looked up again.
  EXPECT_EQ(liste.GetCibleRapport(impCibleAucune), nullptr);
  liste.Vider();
  // Three targets were created and three destroyed: the first when it was replaced, the others by
  // the time the list is emptied. None is leaked or freed twice.
  EXPECT_EQ(detruites, 3);
  EXPECT_EQ(liste.GetCibleRapport(impCiblePDF), nullptr);
}

}  // namespace
}  // namespace orv
