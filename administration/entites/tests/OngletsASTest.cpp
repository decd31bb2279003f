// The tab strip's decisions: the image drawn, the geometry and the display a click shows.
#include <gtest/gtest.h>

#include "administration/entites/OngletsAS.h"

namespace orv {
namespace {

TEST(OngletsAS, TheImageIsInactiveWhenDisabledActiveWhenCurrentOrHotElseNormal) {
  struct Cas {
    bool Onglet, Bande, Courant, Survole;
    TypeImageOngletAS Attendue;
  };
  // The first two rows disable the strip, then the tab: either one is enough for the inactive
  // image, even when the tab is also current.
  const Cas cas[] = {
      {true, false, true, true, IOA_Inactive}, {false, true, true, false, IOA_Inactive},
      {true, true, true, false, IOA_Active},   {true, true, false, true, IOA_Active},
      {true, true, false, false, IOA_Normale},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(ChoisirImageOngletAS(c.Onglet, c.Bande, c.Courant, c.Survole), c.Attendue)
        << c.Onglet << c.Bande << c.Courant << c.Survole;
  }
}

// The icon's height plus a tenth, in whole pixels: 32 gives 35.2, so 35, and 10 gives 11. A height
// of 16 would give 17, but a text 40 high needs more and wins.
TEST(OngletsAS, TheTabIsATenthTallerThanItsIconUnlessItsTextIsTaller) {
  TypeGeometrieOngletAS g = GeometrieOngletAS(32, 32, 20, 7);
  EXPECT_EQ(g.Hauteur, 35);
  EXPECT_EQ(g.GaucheTexte, 35);
  EXPECT_EQ(g.BasTexte, 21);
  EXPECT_EQ(GeometrieOngletAS(10, 10, 5, 7).Hauteur, 11);
  EXPECT_EQ(GeometrieOngletAS(16, 16, 40, 7).Hauteur, 40);
}

TEST(OngletsAS, AClickShowsTheTabOrTheDisplayItsPagesShow) {
  TCollectionAffichage onglets(nullptr);
  TObjetAffichage* onglet = onglets.Creer(u"Bases");
  EXPECT_EQ(AffichageSurClicOngletAS(*onglet), onglet);
  onglet->SetSousCollection(std::make_unique<TCollectionAffichage>(onglet));
  TObjetAffichage* page = onglet->SousCollection()->Creer(u"Sauvegardes");
  // Having a page is not enough: until the page is made the current one of its collection, the
  // click still shows the tab.
  EXPECT_EQ(AffichageSurClicOngletAS(*onglet), onglet);
  onglet->SousCollection()->SetObjetAffichageCourant(page);
  EXPECT_EQ(AffichageSurClicOngletAS(*onglet), page);
}

}  // namespace
}  // namespace orv
