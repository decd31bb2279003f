/*
 * Checks how menus brought by a banner are merged into a window's menu bar, ordered by group
 * index, and taken out again. FusionnerMenus records what it adds in FAjoutes under a number, and
 * SupprimerMenusAjoutes with that same number removes it, so a change of entity is a removal
 * followed by a merge. The fixture starts with a Fichier menu of three commands, and the tests
 * compare the menus as captions joined by bars.
 */
#include "app/fenetres/UtilitairesAffichageAdminServeur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"

namespace orv {
namespace {

// Shows one level only, with captions as they are stored: accelerators keep their "&" and a
// separator line appears as "-".
std::string ApercuFusion(TMenuItem& AMenu) {
  std::string texte;
  for (int i = 0; i < AMenu.Count(); ++i) {
    if (!texte.empty()) texte += '|';
    texte += UTF8Encode(AMenu.Items(i)->Caption());
  }
  return texte;
}

// Whether some item under AMenu (at any depth) satisfies APredicat.
bool UnElementSous(const TMenuItem& AMenu, const std::function<bool(const TMenuItem&)>& APredicat) {
  for (int i = 0; i < AMenu.Count(); ++i)
    if (APredicat(*AMenu.Items(i)) || UnElementSous(*AMenu.Items(i), APredicat)) return true;
  return false;
}

class FusionMenus : public ::testing::Test {
protected:
  void SetUp() override {
    FMenu.Items().Add(FFichier);
    FFichier.SetCaption(u"&Fichier");
    // Ouvrir goes in before Enregistrer in the same group 190, yet the menu reads Enregistrer
    // first: the sorting comes from InsererOrdonne, not from this order.
    for (auto [libelle, groupe] : {std::pair{u"Ouvrir", 190}, {u"Enregistrer", 190}, {u"Quitter", 200}}) {
      auto& element = Creer<TMenuItem>(FFenetre);
      element.SetAction(&Commande(libelle, groupe));
      InsererOrdonne(FFichier, element, groupe);
    }
  }

  TAction& Commande(StringView ALibelle, int AGroupe) {
    auto& action = Creer<TAction>(FFenetre);
    action.SetCaption(ALibelle);
    action.SetGroupIndex(AGroupe);
    // An empty handler is enough to give the item a command; items without one are sorted before
    // the others of their group.
    action.OnExecute = [](TComponent&) {};
    return action;
  }

  // The order of these members matters: the window owner comes first, and FFusion, built from the
  // window and the bar, comes after both.
  TComponent FFenetre{nullptr};
  TMainMenu& FMenu = Creer<TMainMenu>(FFenetre);
  TMenuItem& FFichier = Creer<TMenuItem>(FFenetre);
  TypeMenusAjoutes FAjoutes;
  TypeFenetreFusion FFusion{FFenetre, FMenu};
};

TEST_F(FusionMenus, ABannerActionLandsInTheBarsMenuByGroupIndex) {
  ASSERT_EQ(ApercuFusion(FFichier), "Enregistrer|Ouvrir|Quitter");
  TAction& exporter = Commande(u"Exporter", 195);
  TAction& archiver = Commande(u"Archiver", 190);
  FusionnerMenus(FFusion, FAjoutes, 0,
                 {TypeInfosMenus::Creer({u"fichier"}, {false}, {0}, {&exporter, &archiver}, {{}, {}})});
  EXPECT_EQ(FMenu.Items().Count(), 1) << "the bar's own menu is reused";
  // Archiver, of group 190, is sorted by caption among its group; Exporter, of group 195, falls
  // between 190 and 200.
  EXPECT_EQ(ApercuFusion(FFichier), "Archiver|Enregistrer|Ouvrir|Exporter|Quitter");
  EXPECT_EQ(FFichier.Items(3)->GroupIndex(), 195);
  SupprimerMenusAjoutes(FAjoutes, 0);
  EXPECT_EQ(ApercuFusion(FFichier), "Enregistrer|Ouvrir|Quitter");
}

TEST_F(FusionMenus, WithinAGroupLinesFirstThenItemsWithoutCommandThenCaptionsInTheUsersOrder) {
  // Every insertion order gives the same menu.
  std::vector<std::string> ordre{"c", "-", "B", "vide", "a", "é"};
  do {
    TComponent proprietaire(nullptr);
    TMenuItem& menu = Creer<TMenuItem>(proprietaire);
    for (const std::string& libelle : ordre) {
      auto& element = Creer<TMenuItem>(proprietaire);
      element.SetCaption(UTF8ToString(libelle));
      // Leaves "vide" without a command, so that it sorts after the line and before the captions.
      if (libelle != "-" && libelle != "vide") element.OnClick = [](TComponent&) {};
      InsererOrdonne(menu, element, 7);
    }
    ASSERT_EQ(ApercuFusion(menu), "-|vide|a|B|c|é");
  } while (std::next_permutation(ordre.begin(), ordre.end()));

  // A group index is a byte: 300 is 44 and goes before group 190.
  TMenuItem& element = Creer<TMenuItem>(FFenetre);
  element.SetCaption(u"Z");
  // 300 - 256 = 44, which is below 190, hence the first place.
  InsererOrdonne(FFichier, element, 300);
  EXPECT_EQ(FFichier.Items(0), &element);
  EXPECT_EQ(element.GroupIndex(), 44);
}

TEST_F(FusionMenus, NewParentMenusAreMadeAndHiddenWhileNoneOfTheirActionsShows) {
  TAction& importer = Commande(u"Importer", 10);
  TAction& modele = Commande(u"Modèle", 10);
  bool visible = false;
  importer.OnUpdate = [&](TComponent&) { importer.SetVisible(visible); };
  modele.SetVisible(false);
  FusionnerMenus(FFusion, FAjoutes, 1,
                 {TypeInfosMenus::Creer({u"Outils", u"Données"}, {false, true}, {210, 5}, {&importer, &modele},
                                        {{OFM_Break}, {}})});
  ASSERT_EQ(ApercuFusion(FMenu.Items()), "&Fichier|Outils");
  TMenuItem& outils = *FMenu.Items().Items(1);
  EXPECT_EQ(outils.GroupIndex(), 210);
  ASSERT_EQ(ApercuFusion(outils), "-|Données") << "the sub-menu's break line before it";
  TMenuItem& donnees = *outils.Items(1);
  EXPECT_EQ(ApercuFusion(donnees), "-|Importer|Modèle");
  EXPECT_FALSE(donnees.Visible()) << "no action shows";
  ASSERT_NE(dynamic_cast<TActionVerifierFilsVisible*>(donnees.Action()), nullptr);

  visible = true;
  // The update starts from Outils and must reach Importer two levels down. Modèle stays hidden:
  // one visible action is enough to show both menus.
  outils.InitiateAction();
  EXPECT_TRUE(donnees.Visible());
  EXPECT_TRUE(outils.Visible());
  EXPECT_EQ(donnees.Caption(), u"Données");
}

TEST_F(FusionMenus, AfterTwoChangesOfEntityTheBarHoldsNothingOfTheFirst) {
  std::vector<TAction*> premieres;
  auto changer = [&](const char16_t* ANom) {
    // Removal comes before the merge; the first time there is nothing to remove.
    SupprimerMenusAjoutes(FAjoutes, 0);
    TAction& a = Commande(ANom, 195);
    TAction& b = Commande(String(ANom) + u" outil", 5);
    // The window owns the actions, so these pointers stay valid after their menu items are gone
    // and can still be compared.
    if (premieres.empty()) premieres = {&a, &b};
    FusionnerMenus(FFusion, FAjoutes, 0,
                   {TypeInfosMenus::Creer({u"Fichier"}, {}, {}, {&a}, {{OFM_Break}}),
                    TypeInfosMenus::Creer({u"Outils"}, {true}, {210}, {&b}, {{OFM_Break}})});
  };
  changer(u"Première");
  ASSERT_EQ(ApercuFusion(FFichier), "Enregistrer|Ouvrir|-|Première|Quitter");
  changer(u"Deuxième");
  changer(u"Troisième");
  auto dePremiere = [&](const TMenuItem& AItem) {
    return std::find(premieres.begin(), premieres.end(), AItem.Action()) != premieres.end();
  };
  EXPECT_FALSE(UnElementSous(FMenu.Items(), dePremiere));
  EXPECT_EQ(ApercuFusion(FFichier), "Enregistrer|Ouvrir|-|Troisième|Quitter") << "no line piles up";
  EXPECT_EQ(ApercuFusion(FMenu.Items()), "&Fichier|-|Outils");
  EXPECT_EQ(ApercuFusion(*FMenu.Items().Items(2)), "-|Troisième outil");
}

TEST_F(FusionMenus, TheShieldMarksItemsNeedingElevationOnlyForANonAdministrator) {
  TBitmap bouclier;
  bouclier.SetSize(16, 16);
  for (const bool administrateur : {false, true}) {
    // Without this the items of the first round would stay beside those of the second.
    SupprimerMenusAjoutes(FAjoutes, 0);
    TypeFenetreFusion fusion{FFenetre, FMenu, &bouclier, administrateur};
    TAction& eleve = Commande(u"Réglages système", 195);
    TAction& simple = Commande(u"Simple", 195);
    FusionnerMenus(fusion, FAjoutes, 0,
                   {TypeInfosMenus::Creer({u"Fichier"}, {}, {}, {&eleve, &simple}, {{OFM_Elevation}, {}})});
    auto element = [&](TAction& AAction) {
      for (int i = 0; i < FFichier.Count(); ++i)
        if (FFichier.Items(i)->Action() == &AAction) return FFichier.Items(i);
      // The cast gives both returns the same type, which the lambda's deduced return type
      // requires.
      return static_cast<TMenuItem*>(nullptr);
    };
    ASSERT_NE(element(eleve), nullptr);
    EXPECT_EQ(element(eleve)->HasBitmap(), !administrateur) << administrateur;
    EXPECT_FALSE(element(simple)->HasBitmap());
  }
}

}  // namespace
}  // namespace orv
