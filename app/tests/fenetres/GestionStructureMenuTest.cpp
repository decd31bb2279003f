/*
 * Checks how a tree of named sectors, filled with actions, is rendered into a menu. A test
 * declares sectors under a parent, attaches actions to them with a position, renders the tree into
 * a menu item and compares a one-line text picture of the result. The structure keeps its elements
 * between renders, so the tests also repeat renders, empty sectors, and free menus or actions in
 * between to check reuse, order and ownership. Separator lines depend on the sectors and are
 * recomputed at render time, then adjusted again when the menu opens.
 */
#include "app/fenetres/GestionStructureMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {
namespace {

// The items of a menu as the user would read them once the menu is brought
// up to date ("a|-|b"), or all of them.
std::string ApercuStructure(TMenuItem& AMenu, bool AVisiblesSeulement = true) {
  // Runs the menu's own action first, as opening it would, so lines left without a neighbour get
  // hidden. This changes the menu's state; with false the items are read as rendered, hidden ones
  // included, and nothing is updated.
  if (AVisiblesSeulement) AMenu.InitiateAction();
  std::string texte;
  for (int i = 0; i < AMenu.Count(); ++i) {
    const TMenuItem& e = *AMenu.Items(i);
    if (AVisiblesSeulement && !e.Visible()) continue;
    if (!texte.empty()) texte += '|';
    texte += UTF8Encode(e.Caption());
  }
  return texte;
}

class StructureMenu : public ::testing::Test {
protected:
  // The action belongs to FProprietaire, so the returned reference stays valid until the fixture
  // ends unless a test frees the action itself.
  TAction& Action(const char* ALibelle) {
    auto& action = Creer<TAction>(FProprietaire);
    action.SetCaption(UTF8ToString(ALibelle));
    return action;
  }

  TComponent FProprietaire{nullptr};
  TMenuItem& FMenu = Creer<TMenuItem>(FProprietaire);
  // Declared last and so destroyed first, while the menu and the actions it refers to still exist.
  TStructureMenu FStructure;
};

TEST_F(StructureMenu, PositionsInASectorReadStartMiddleEnd) {
  FStructure.AjouterSecteurs(u"Racine", {u"S"});
  // Added in this order, each with its position: what the menu reads.
  FStructure.AjouterActionMenu(u"S", Action("fin1"), aLaFin);
  // An auDebut action goes ahead of those already at the start, so debut2, added later, ends up
  // before debut1. The other two positions keep the order of addition: suite1 then suite2, fin1
  // then fin2.
  FStructure.AjouterActionMenu(u"S", Action("debut1"), auDebut);
  FStructure.AjouterActionMenu(u"S", Action("suite1"), aLaSuite);
  FStructure.AjouterActionMenu(u"S", Action("fin2"), aLaFin);
  // The lower-case name reaches the same sector: names are matched without regard to case.
  FStructure.AjouterActionMenu(u"s", Action("debut2"), auDebut);
  FStructure.AjouterActionMenu(u"S", Action("suite2"), aLaSuite);
  FStructure.MettreAJourMenu(FMenu, u"");
  EXPECT_EQ(ApercuStructure(FMenu), "debut2|debut1|suite1|suite2|fin1|fin2");
}

TEST_F(StructureMenu, AnActionAddedLaterToAnEarlierSectorGoesBeforeTheNextSectors) {
  FStructure.AjouterSecteurs(u"Racine", {u"A", u"B", u"C"});
  FStructure.AjouterActionMenu(u"B", Action("b1"), aLaFin);
  FStructure.AjouterActionMenu(u"C", Action("c1"), auDebut);
  // A is filled after B and C, yet a1 comes first: the render follows the order in which sectors
  // were declared. In the same way b2, added last, joins b1 and does not land after c1.
  FStructure.AjouterActionMenu(u"A", Action("a1"), aLaFin);
  FStructure.AjouterActionMenu(u"B", Action("b2"), aLaFin);
  // An unknown sector is refused with -1 and creates nothing, so "x" is absent from the render
  // below.
  EXPECT_EQ(FStructure.AjouterActionMenu(u"Inconnu", Action("x"), aLaFin), -1);
  FStructure.MettreAJourMenu(FMenu, u"Racine");
  EXPECT_EQ(ApercuStructure(FMenu), "a1|-|b1|b2|-|c1");
}

TEST_F(StructureMenu, OneLineBetweenSectorsThatWantOneReusedAtTheNextRender) {
  FStructure.AjouterSecteurs(u"Racine", {u"A", u"B", u"C"});
  // The flag governs the line above the sector. With B's turned off, a and b touch, while C keeps
  // its own line: a|b|-|c.
  FStructure.SetSeparateur(u"B", false);
  FStructure.AjouterActionMenu(u"A", Action("a"), aLaFin);
  FStructure.AjouterActionMenu(u"B", Action("b"), aLaFin);
  FStructure.AjouterActionMenu(u"C", Action("c"), aLaFin);
  FStructure.MettreAJourMenu(FMenu, u"");
  ASSERT_EQ(ApercuStructure(FMenu, false), "a|b|-|c");
  std::vector<TMenuItem*> avant;
  for (int i = 0; i < FMenu.Count(); ++i) avant.push_back(FMenu.Items(i));
  // Counts what both possible owners hold, so a line or item created by a later render shows up
  // whichever of the two owns it.
  const int composants = FProprietaire.ComponentCount() + FMenu.ComponentCount();

  FStructure.MettreAJourMenu(FMenu, u"");
  FStructure.MettreAJourMenu(FMenu, u"");
  ASSERT_EQ(FMenu.Count(), 4) << "no duplicate after two more renders";
  // Compares addresses, not captions: the later renders must put back the same items and the same
  // line rather than equal copies.
  for (int i = 0; i < FMenu.Count(); ++i) EXPECT_EQ(FMenu.Items(i), avant[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(FProprietaire.ComponentCount() + FMenu.ComponentCount(), composants) << "nothing new was made";

  // A sector that no longer wants its line: the line leaves the menu (its owner keeps it).
  FStructure.SetSeparateur(u"C", false);
  FStructure.MettreAJourMenu(FMenu, u"");
  EXPECT_EQ(ApercuStructure(FMenu, false), "a|b|c");
  // Index 2 is the line in a|b|-|c. It has left the menu's items, hence the null parent, but the
  // menu still owns it as a component and will free it.
  EXPECT_EQ(avant[2]->Owner(), &FMenu);
  EXPECT_EQ(avant[2]->Parent(), nullptr);
}

TEST_F(StructureMenu, EnteringASubSectorPutsALineComingBackPutsNone) {
  FStructure.AjouterSecteurs(u"Racine", {u"A", u"B"});
  FStructure.AjouterSecteurs(u"A", {u"A1"});
  FStructure.AjouterActionMenu(u"A", Action("a"), aLaFin);
  FStructure.AjouterActionMenu(u"A1", Action("a1"), aLaFin);
  FStructure.AjouterActionMenu(u"B", Action("b"), aLaFin);
  // After the sub-sector's elements: the parent's own element comes back without a line.
  FStructure.AjouterActionMenu(u"A", Action("a-bis"), aLaFin);
  // The ranks are indexes into Secteurs() in display order. The four sectors are Racine, A, A1 and
  // B, so position 2 is A1 although it was declared after B.
  const std::vector<int32_t> rangs = FStructure.RangSecteurs();
  ASSERT_EQ(rangs.size(), 4U);
  EXPECT_EQ(FStructure.Secteurs()[static_cast<size_t>(rangs[2])].libelle, u"A1") << "A1 right after A";
  FStructure.MettreAJourMenu(FMenu, u"");
  // Going from a down to a1 adds a line, going back up to a-bis adds none, and the sibling B
  // starts with its own.
  EXPECT_EQ(ApercuStructure(FMenu, false), "a|-|a1|a-bis|-|b");

  // Only the sub-tree of A.
  TMenuItem& autre = Creer<TMenuItem>(FProprietaire);
  // Rendering from A takes its elements and those of its sub-sectors; b and the line before it
  // stay out.
  FStructure.MettreAJourMenu(autre, u"A");
  EXPECT_EQ(ApercuStructure(autre, false), "a|-|a1|a-bis");
}

TEST_F(StructureMenu, AKnownSectorIsReturnedAndTakesAParentWhenItHadNone) {
  FStructure.AjouterSecteurs(u"Haut", {u"Libre"});
  const int32_t libre = FStructure.TrouverSecteur(u"LIBRE");
  ASSERT_GE(libre, 0);
  FStructure.AjouterSecteurs(u"Autre", {u"libre", u"Neuf"});
  // The four are Haut, Libre, Autre and Neuf; "libre" was matched to the existing Libre in spite
  // of its case.
  EXPECT_EQ(FStructure.Secteurs().size(), 4U) << "no second sector for a known caption";
  EXPECT_EQ(FStructure.Secteurs()[static_cast<size_t>(libre)].pere, FStructure.TrouverSecteur(u"Haut"))
      << "a parent it already had stays";
  // Declared with no children and under nothing, Seul starts as a top-level sector, which is what
  // allows the next call to place it under Haut.
  FStructure.AjouterSecteurs(u"Seul", {});
  FStructure.AjouterSecteurs(u"Haut", {u"SEUL"});
  EXPECT_EQ(FStructure.Secteurs()[static_cast<size_t>(FStructure.TrouverSecteur(u"Seul"))].pere,
            FStructure.TrouverSecteur(u"Haut"))
      << "a top-level sector takes the container as parent";
  // A sector never becomes its own ancestor.
  FStructure.AjouterSecteurs(u"Neuf", {u"Autre"});
  // Neuf is already under Autre, so placing Autre under Neuf would close a loop and a walk up the
  // parents would not end. The link is refused and Autre keeps -1, meaning no parent.
  EXPECT_EQ(FStructure.Secteurs()[static_cast<size_t>(FStructure.TrouverSecteur(u"Autre"))].pere, -1);
}

TEST_F(StructureMenu, EmptyingASectorFreesItsItemsAndThoseOfItsSubSectors) {
  FStructure.AjouterSecteurs(u"Racine", {u"A", u"B"});
  FStructure.AjouterSecteurs(u"A", {u"A1"});
  FStructure.AjouterSecteurs(u"A1", {u"A2"});
  FStructure.AjouterActionMenu(u"A", Action("a"), aLaFin);
  FStructure.AjouterActionMenu(u"A1", Action("a1"), aLaFin);
  FStructure.AjouterActionMenu(u"A2", Action("a2"), aLaFin);
  FStructure.AjouterActionMenu(u"B", Action("b"), aLaFin);
  FStructure.MettreAJourMenu(FMenu, u"");
  ASSERT_EQ(ApercuStructure(FMenu, false), "a|-|a1|-|a2|-|b");
  // Weak references to the items' life tokens tell whether an item still exists without touching a
  // pointer that may be dangling. They follow the order of addition: a, a1, a2, b.
  std::vector<std::weak_ptr<const bool>> vivants;
  for (const auto& e : FStructure.Elements()) vivants.push_back(e.item->JetonVie());

  // A2 sits under A1, so both are emptied, while the parent A and the sibling B keep their items.
  FStructure.ViderContenu(u"A1");
  EXPECT_FALSE(vivants[0].expired());
  EXPECT_TRUE(vivants[1].expired()) << "the sector's item is freed";
  EXPECT_TRUE(vivants[2].expired()) << "and its sub-sector's";
  EXPECT_FALSE(vivants[3].expired());
  ASSERT_EQ(FStructure.Elements().size(), 2U);
  // The two survivors stood at indexes 0 and 3 of four elements. Once the array shrinks to two, a
  // kept rank of 3 would point past its end.
  EXPECT_EQ(FStructure.RangElements(), (std::vector<int32_t>{0, 1})) << "renumbered";
  FStructure.MettreAJourMenu(FMenu, u"");
  EXPECT_EQ(ApercuStructure(FMenu), "a|-|b");

  // Adding again after emptying renders a new item in the right place.
  FStructure.AjouterActionMenu(u"A2", Action("a2-bis"), aLaFin);
  FStructure.MettreAJourMenu(FMenu, u"");
  EXPECT_EQ(ApercuStructure(FMenu), "a|-|a2-bis|-|b");
}

TEST_F(StructureMenu, AMenuFreedBeforeTheStructureLeavesNothingToFreeTwice) {
  FStructure.AjouterSecteurs(u"Racine", {u"A"});
  FStructure.AjouterActionMenu(u"A", Action("a"), aLaFin);
  auto* menu = &Creer<TMenuItem>(FProprietaire);
  FStructure.MettreAJourMenu(*menu, u"");
  // Freeing the menu takes the rendered item with it. The structure must notice, or the emptying
  // below would free that item a second time.
  Liberer(menu);
  FStructure.ViderContenu(u"A");
  EXPECT_TRUE(FStructure.Elements().empty());
}

TEST_F(StructureMenu, AnActionFreedWhileItIsPlacedLeavesTheMenuAtTheNextRender) {
  FStructure.AjouterSecteurs(u"Racine", {u"A", u"B"});
  FStructure.AjouterActionMenu(u"A", Action("a"), aLaFin);
  auto* partante = &Action("partante");
  FStructure.AjouterActionMenu(u"B", *partante, aLaFin);
  // The same action is placed twice in B, giving two elements that must both go when it is freed.
  FStructure.AjouterActionMenu(u"B", *partante, auDebut);
  FStructure.MettreAJourMenu(FMenu, u"");
  ASSERT_EQ(ApercuStructure(FMenu, false), "a|-|partante|partante");
  Liberer(partante);
  FStructure.MettreAJourMenu(FMenu, u"");
  // Both items are gone, and so is the line that introduced B, since nothing is left below it.
  EXPECT_EQ(ApercuStructure(FMenu, false), "a");
  FStructure.ViderContenu(u"B");
  // Whatever remained of the freed action's elements is cleared with B; the one element left is
  // A's.
  EXPECT_EQ(FStructure.Elements().size(), 1U);
}

TEST_F(StructureMenu, TheRenderedMenuHidesTheLinesOfHiddenSectorsWhenItOpens) {
  FStructure.AjouterSecteurs(u"Racine", {u"A", u"B", u"C"});
  FStructure.AjouterActionMenu(u"A", Action("a"), aLaFin);
  TAction& b = Action("b");
  FStructure.AjouterActionMenu(u"B", b, aLaFin);
  FStructure.AjouterActionMenu(u"C", Action("c"), aLaFin);
  FMenu.SetCaption(u"Configuration");
  FStructure.MettreAJourMenu(FMenu, u"");
  // Set after the render, so b is still visible when the menu is built and hides itself during the
  // update that ApercuStructure triggers. The rendered a|-|b|-|c would then show two lines side by
  // side, and one of them has to be hidden.
  b.OnUpdate = [&b](TComponent&) { b.SetVisible(false); };
  EXPECT_EQ(ApercuStructure(FMenu), "a|-|c") << "one line where B's two would show";
  // The render attaches an action to the menu item itself; its update is what rethinks the lines
  // when the menu opens.
  ASSERT_NE(dynamic_cast<TAction_RethinkLines*>(FMenu.Action()), nullptr);
  // Attaching an action can replace an item's caption with the action's own, so the caption set
  // before the render is checked again.
  EXPECT_EQ(FMenu.Caption(), u"Configuration");
  EXPECT_FALSE(FMenu.Action()->Execute()) << "executing it does nothing";
}

}  // namespace
}  // namespace orv
