/*
 * Checks how a list of actions becomes a menu: sub-menus made from category paths, visibility,
 * separator lines and images. Each test fills an action list, calls ConstruireMenu on a menu and
 * reads the resulting items. All components hang from one owner in the fixture, so pointers to
 * items and actions hold for the whole test unless the menu is cleared. The builder's return value
 * counts what was added directly to the given menu, not what went into deeper levels.
 */
#include "app/fenetres/UtilAffichageListeActions.h"

#include <gtest/gtest.h>

#include "platform/rtl/String.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

namespace orv {
namespace {

class ConstructionMenuActions : public ::testing::Test {
protected:
  // Adds an action at the end of FListe, so the order of the calls is the order in which the
  // builder meets the actions. Without AImage the index is -1, meaning no image.
  TCustomAction& Action(const char* ALibelle, const char* ACategorie, int AImage = -1) {
    auto& action = Creer<TAction>(FProprietaire);
    action.SetCaption(UTF8ToString(ALibelle));
    action.SetCategory(UTF8ToString(ACategorie));
    action.SetImageIndex(AImage);
    action.SetActionList(&FListe);
    return action;
  }

  // Declared first because the other members are created with it as owner; being destroyed last,
  // it frees them all.
  TComponent FProprietaire{nullptr};
  TActionList& FListe = Creer<TActionList>(FProprietaire);
  TMenuItem& FMenu = Creer<TMenuItem>(FProprietaire);
};

TEST_F(ConstructionMenuActions, CategoryPathsMakeSubMenusBelowTheFirstSegment) {
  Action("direct", "Outils");
  // The first segment X makes no menu. B opens with image 3 and C opens inside it; the next
  // action, "X/B<3>", then finds the same B and is placed after C.
  Action("profond", "X/B<3>/C");
  Action("voisin", "X/B<3>");
  Action("sans image", "X/D<x>");
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(FListe, FMenu, false), 3)
      << "the direct item and the two sub-menus opened under the parent";
  ASSERT_EQ(FMenu.Count(), 3);
  EXPECT_EQ(FMenu.Items(0)->Caption(), u"direct");
  TMenuItem& b = *FMenu.Items(1);
  EXPECT_EQ(b.Caption(), u"B");
  EXPECT_EQ(b.ImageIndex(), 3);
  ASSERT_NE(dynamic_cast<THackedAction*>(b.Action()), nullptr);
  ASSERT_EQ(b.Count(), 2) << "C, then the action placed in B itself";
  TMenuItem& c = *b.Items(0);
  EXPECT_EQ(c.Caption(), u"C");
  EXPECT_EQ(c.ImageIndex(), -1);
  ASSERT_EQ(c.Count(), 1);
  EXPECT_EQ(c.Items(0)->Caption(), u"profond");
  EXPECT_EQ(b.Items(1)->Caption(), u"voisin");
  EXPECT_EQ(FMenu.Items(2)->Caption(), u"D");
  EXPECT_EQ(FMenu.Items(2)->ImageIndex(), -1) << "a number that does not read gives no image";
}

TEST_F(ConstructionMenuActions, ASubMenuWhoseActionsAreAllHiddenIsHidden) {
  TCustomAction& p = Action("p", "X/Ex/Pdf");
  TCustomAction& q = Action("q", "X/Ex/Pdf");
  TCustomAction& r = Action("r", "X/Ex");
  p.SetVisible(false);
  // Hidden only once its OnUpdate runs. The checks right after ConstruireMenu therefore also prove
  // that building the menu updates the actions before it settles the visibility of the sub-menus.
  q.OnUpdate = [&q](TComponent&) { q.SetVisible(false); };
  r.OnUpdate = [&r](TComponent&) { r.SetVisible(false); };
  TUtilAffichageListeActions::ConstruireMenu(FListe, FMenu, false);
  TMenuItem& ex = *FMenu.Items(0);
  EXPECT_FALSE(ex.Items(0)->Visible()) << "Pdf: every action hidden";
  EXPECT_FALSE(ex.Visible()) << "Ex: its only shown child is a hidden sub-menu";

  // One action shown again: the update pass of the menu opening shows the path.
  q.OnUpdate = [&q](TComponent&) { q.SetVisible(true); };
  FMenu.Items(0)->InitiateAction();
  EXPECT_TRUE(ex.Items(0)->Visible());
  EXPECT_TRUE(ex.Visible());
}

TEST_F(ConstructionMenuActions, ALineOnlyAfterAnItemThatIsNotOne) {
  auto& existant = Creer<TMenuItem>(FProprietaire);
  existant.SetCaption(u"Existant");
  FMenu.Add(existant);
  Action("a", "Outils");
  // Two items are added: the line after "Existant", then "a".
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(FListe, FMenu, true), 2);
  ASSERT_EQ(FMenu.Count(), 3);
  EXPECT_TRUE(FMenu.Items(1)->IsLine());

  TActionList& autre = Creer<TActionList>(FProprietaire);
  auto& b = Creer<TAction>(FProprietaire);
  b.SetCaption(u"b");
  b.SetActionList(&autre);
  auto& ligne = Creer<TMenuItem>(FProprietaire);
  ligne.SetCaption(u"-");
  FMenu.Add(ligne);
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(autre, FMenu, true), 1) << "a line is there already";
  // Three items, the line added by hand and "b".
  EXPECT_EQ(FMenu.Count(), 5);
  TActionList& vide = Creer<TActionList>(FProprietaire);
  // The last item is "b", not a line, so a separator would be due here; an empty list must still
  // add nothing.
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(vide, FMenu, true), 0);
  EXPECT_EQ(FMenu.Count(), 5);
}

// A list of N plain images of one colour each.
TImageList& ImagesUnies(TComponent& AProprietaire, std::initializer_list<TColor> ACouleurs) {
  auto& images = Creer<TImageList>(AProprietaire);
  for (TColor couleur : ACouleurs) {
    TBitmap image;
    image.SetSize(16, 16);
    image.Canvas().Brush().SetColor(couleur);
    image.Canvas().FillRect(Rect(0, 0, 16, 16));
    images.Add(image, nullptr);
  }
  return images;
}

TEST_F(ConstructionMenuActions, TheListImagesAreCopiedOrAppendedAndTheIndexesFollow) {
  FListe.SetImages(&ImagesUnies(FProprietaire, {clRed, clBlue}));
  Action("rouge", "Outils", 0);
  Action("bleu", "X/Sous<1>", 1);
  TUtilAffichageListeActions::ConstruireMenu(FListe, FMenu, false);
  TCustomImageList* copie = FMenu.SubMenuImages();
  ASSERT_NE(copie, nullptr);
  EXPECT_NE(copie, FListe.Images()) << "a copy";
  EXPECT_EQ(copie->Owner(), &FMenu);
  EXPECT_EQ(copie->Count(), 2);
  EXPECT_EQ(FMenu.Items(0)->ImageIndex(), 0);
  EXPECT_EQ(FMenu.Items(1)->ImageIndex(), 1);

  // A second list into the same menu: its images go after the first's.
  TActionList& seconde = Creer<TActionList>(FProprietaire);
  seconde.SetImages(&ImagesUnies(FProprietaire, {clLime, clYellow}));
  auto& jaune = Creer<TAction>(FProprietaire);
  jaune.SetCaption(u"jaune");
  jaune.SetImageIndex(1);
  jaune.SetActionList(&seconde);
  auto& sansImage = Creer<TAction>(FProprietaire);
  sansImage.SetCaption(u"sans");
  sansImage.SetActionList(&seconde);
  // The copy already holds 2 images, so image 1 of this list moves to 2 + 1 = 3. An index of -1
  // must stay -1 and not be shifted to 1, which would show a picture of the first list.
  TUtilAffichageListeActions::ConstruireMenu(seconde, FMenu, false);
  EXPECT_EQ(copie->Count(), 4);
  EXPECT_EQ(FMenu.Items(2)->ImageIndex(), 3) << "image 1 of the second list went to 3";
  EXPECT_EQ(FMenu.Items(3)->ImageIndex(), -1);
  TBitmap dessin;
  dessin.SetSize(16, 16);
  // Drawing image 3 proves that the right picture sits at that index, which the count alone does
  // not.
  copie->Draw(dessin.Canvas(), 0, 0, 3);
  EXPECT_EQ(dessin.Canvas().Pixels(8, 8), clYellow);

  // Emptied and built again: the images it owned go, a new copy comes.
  FMenu.Clear();
  TActionList& troisieme = Creer<TActionList>(FProprietaire);
  troisieme.SetImages(&ImagesUnies(FProprietaire, {clGreen}));
  auto& vert = Creer<TAction>(FProprietaire);
  vert.SetActionList(&troisieme);
  TUtilAffichageListeActions::ConstruireMenu(troisieme, FMenu, false);
  ASSERT_NE(FMenu.SubMenuImages(), nullptr);
  EXPECT_EQ(FMenu.SubMenuImages()->Count(), 1);
}

TEST_F(ConstructionMenuActions, AListOfImagesIsGivenOnlyToAMenuWithoutOne) {
  TImageList& premiere = ImagesUnies(FProprietaire, {clRed});
  TImageList& seconde = ImagesUnies(FProprietaire, {clBlue});
  // The menu receives this very list, not a copy as with ConstruireMenu; the second call leaves it
  // in place.
  TUtilAffichageListeActions::AjouterListeImage(&premiere, FMenu);
  TUtilAffichageListeActions::AjouterListeImage(&seconde, FMenu);
  EXPECT_EQ(FMenu.SubMenuImages(), &premiere);
}

}  // namespace
}  // namespace orv
