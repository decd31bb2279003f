/*
 * Checks a builder that fills a popup menu with copies of menu entries living elsewhere. Entries
 * are declared with a group and a rank, and each build sorts them, puts a line between groups and
 * copies the captions, states, images and sub-entries of the sources. Constructeur holds the
 * source menu, the target menu and the builder, and writes the result as one line of text for
 * comparison. The last test lets a right click start the build and follows the events around it.
 */
#include "ui/menus/MenuContextuel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {
namespace {

// The source entries live in a menu of their own, as the actions' entries
// of a screen do; the builder copies them into the list's popup menu.
struct Constructeur {
  // The builder is declared after both menus, so it is destroyed before them.
  Constructeur() { Builder = CreerPossede<TMenuContextuel>(Menu); }

  // Adds an entry at the top level, or under AParent when one is given. Its click handler holds
  // its own copy of the caption, so the log shows which source was run even if the copy in the
  // menu bears another caption.
  TMenuItem& Source(StringView ACaption, TMenuItem* AParent = nullptr) {
    auto& element = Creer<TMenuItem>(Sources);
    element.SetCaption(ACaption);
    const std::string nom = UTF8Encode(ACaption);
    element.OnClick = [this, nom](TComponent&) { Journal.push_back(nom); };
    (AParent ? *AParent : Sources.Items()).Add(element);
    return element;
  }

  // The built menu as "caption" per entry, "-" for a line, hidden entries
  // in brackets, sub-entries after ">".
  static std::string Decrire(const TMenuItem& AParent) {
    std::string d;
    for (int i = 0; i < AParent.Count(); ++i) {
      const TMenuItem& e = *AParent.Items(i);
      if (!d.empty()) d += "|";
      const std::string libelle = UTF8Encode(e.Caption());
      d += e.Visible() ? libelle : "[" + libelle + "]";
      if (e.Count() > 0) d += ">(" + Decrire(e) + ")";
    }
    return d;
  }
  // Each call builds again, so changes made to the sources since the last call appear in the text.
  std::string Construit() {
    Builder->Construire();
    return Decrire(Menu.Items());
  }

  TPopupMenu Sources{nullptr};
  TKBPopupMenu Menu{nullptr};
  std::unique_ptr<TMenuContextuel> Builder;
  std::vector<std::string> Journal;
};

TEST(TMenuContextuel, GroupsAreSeparatedAndEntriesSortedByRankThenCaptionIgnoringCase) {
  struct Cas {
    const char* Nom;
    std::vector<std::tuple<const char16_t*, uint32_t, uint32_t>> Declarees;  // caption, group, rank
    std::string Attendu;
  };
  // Two entries of rank 0 keep their declared order, B before A, whereas entries sharing rank 5
  // are sorted by caption. In the third case rank 2 comes before rank 9 within group 1, and group
  // 3 follows after a line.
  const Cas cas[] = {
      {"two groups", {{u"B", 2, 0}, {u"A", 1, 0}}, "A|-|B"},
      {"one group keeps the declaration order", {{u"B", 1, 0}, {u"A", 1, 0}}, "B|A"},
      {"ranks first", {{u"a", 1, 9}, {u"b", 1, 2}, {u"c", 3, 1}, {u"d", 3, 1}}, "b|a|-|c|d"},
      {"equal group and rank: caption ignoring case",
       {{u"delta", 1, 5}, {u"Alpha", 1, 5}, {u"Charlie", 1, 5}, {u"bravo", 1, 5}},
       "Alpha|bravo|Charlie|delta"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Constructeur f;
    for (const auto& [caption, groupe, rang] : c.Declarees) f.Builder->Ajouter(&f.Source(caption), groupe, rang);
    EXPECT_EQ(f.Construit(), c.Attendu);
    // Rebuilt from scratch: the same again.
    EXPECT_EQ(f.Construit(), c.Attendu);
  }
}

TEST(TMenuContextuel, CopiesTheSourcesStateCaptionsAndSubEntries) {
  Constructeur f;
  TMenuItem& ouvrir = f.Source(u"Ouvrir");
  ouvrir.SetShortCut(scCtrl | 'O');
  ouvrir.SetTag(42);
  TMenuItem& inactif = f.Source(u"Parent inactif");
  inactif.SetEnabled(false);
  // This entry is itself visible and enabled; only its disabled parent makes its copy hidden in
  // the built menu.
  TMenuItem& dessous = f.Source(u"Dessous", &inactif);
  TMenuItem& envoyer = f.Source(u"Envoyer");
  f.Source(u"Par courriel", &envoyer);
  f.Source(u"Par SMS", &envoyer).SetVisible(false);
  TImageList images(nullptr);
  envoyer.SetSubMenuImages(&images);
  f.Builder->Ajouter(&ouvrir, 1);
  f.Builder->Ajouter(&dessous, 1);
  // The caption is set on the declaration, not on the source, so only the copy is renamed.
  f.Builder->Ajouter(&envoyer, 1).FCaption = u"Envoyer à";
  EXPECT_EQ(f.Construit(), "Ouvrir|[Dessous]|Envoyer à>(Par courriel|[Par SMS])")
      << "visible under a disabled parent: hidden; a declared caption wins";
  TMenuItem& copie = *f.Menu.Items().Items(0);
  EXPECT_EQ(copie.ShortCut(), scCtrl | 'O');
  EXPECT_EQ(copie.Tag(), 42);
  EXPECT_NE(&copie, &ouvrir);
  // Clicking the copy must run the handler of its source.
  copie.Click();
  EXPECT_EQ(f.Journal, std::vector<std::string>{"Ouvrir"});
  // The copy's sub-menu images are its own copy.
  TMenuItem& envoiCopie = *f.Menu.Items().Items(2);
  ASSERT_NE(envoiCopie.SubMenuImages(), nullptr);
  EXPECT_NE(envoiCopie.SubMenuImages(), &images);
  // Being owned by the entry that uses it, the copied list is destroyed along with that entry at
  // the next build.
  EXPECT_EQ(envoiCopie.SubMenuImages()->Owner(), &envoiCopie);

  // The declared entries are untouched, and their changes show at the next build.
  EXPECT_EQ(ouvrir.Caption(), u"Ouvrir");
  EXPECT_EQ(envoyer.Caption(), u"Envoyer");
  // The declaration writes through to its source, so disabling one disables the other. The copy
  // already in the menu is replaced only by the next build.
  TMenuContextuelItem& declare = f.Builder->Elements().GetElements(0);
  declare.SetEnabled(false);
  EXPECT_FALSE(ouvrir.Enabled());
  f.Construit();
  EXPECT_FALSE(f.Menu.Items().Items(0)->Enabled());
  // Three entries were declared, so the valid indexes are 0 to 2; 3 and -1 are the first ones
  // outside on either side.
  EXPECT_THROW(f.Builder->Elements().GetElements(3), EListError);
  EXPECT_THROW(f.Builder->Elements().GetElements(-1), EListError);
}

TEST(TMenuContextuel, TheDisabledImageReplacesTheImageOnlyWhenThereIsOne) {
  struct Cas {
    int ImageSource;
    int ImageInd;
    int ImageEna;
    bool Actif;
    int Attendue;
  };
  // The declared image wins over the source's unless it is -1. The disabled image then replaces
  // the result for a disabled entry, but only if there was an image: -1, -1, 7 stays at -1, while
  // 3, -1, 7 gives 7.
  const Cas cas[] = {
      {-1, 5, 7, false, 7},  {-1, 5, 7, true, 5}, {-1, -1, 7, false, -1},
      {-1, -1, 7, true, -1}, {3, -1, 7, true, 3}, {3, -1, 7, false, 7},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.ImageSource << " " << c.ImageInd << " " << c.ImageEna << " " << c.Actif);
    Constructeur f;
    TMenuItem& source = f.Source(u"Commande");
    source.SetImageIndex(c.ImageSource);
    source.SetEnabled(c.Actif);
    TMenuContextuelItem& e = f.Builder->Ajouter(&source, 1);
    e.FImageInd = c.ImageInd;
    e.FImageEna = c.ImageEna;
    f.Construit();
    EXPECT_EQ(f.Menu.Items().Items(0)->ImageIndex(), c.Attendue);
  }
}

TEST(TMenuContextuel, ASubMenuEntryGroupsItsOwnSortedEntries) {
  Constructeur f;
  TMenuItem& a = f.Source(u"a");
  TMenuItem& b = f.Source(u"B");
  TMenuItem& c = f.Source(u"c");
  b.SetEnabled(false);
  f.Builder->Ajouter(&f.Source(u"Premier"), 1);
  // This entry has no source, so its caption and its two images, 4 for enabled and 9 for disabled,
  // are given here.
  TMenuContextuelItem& sousMenu = f.Builder->Elements().Ajouter(nullptr, 2, 1, u"Exporter", 4, 9);
  sousMenu.FListeSousMenusAssocies = std::make_unique<TListeMenuContextuelItem>();
  // Declared in reverse on purpose: sorting must bring group 1 forward, with a before B, then a
  // line and c.
  sousMenu.FListeSousMenusAssocies->Ajouter(&c, 2, 1, u"", -1, -1);
  sousMenu.FListeSousMenusAssocies->Ajouter(&b, 1, 1, u"", 6, 8);
  sousMenu.FListeSousMenusAssocies->Ajouter(&a, 1, 1, u"", -1, -1);
  EXPECT_TRUE(sousMenu.EstSousMenu());
  // Having no source of its own, the entry takes its state from its sub-entries: one visible and
  // one enabled are enough.
  EXPECT_TRUE(sousMenu.Visible());
  EXPECT_TRUE(sousMenu.Enabled());
  EXPECT_EQ(f.Construit(), "Premier|-|Exporter>(a|B|-|c)");
  TMenuItem& exporter = *f.Menu.Items().Items(2);
  EXPECT_EQ(exporter.ImageIndex(), 4) << "one of its entries is enabled";
  // B is disabled at its source, so its copy shows 8 instead of 6.
  EXPECT_EQ(exporter.Items(1)->ImageIndex(), 8) << "disabled";
  // None enabled: the sub-menu shows its disabled image; none visible: it is hidden.
  a.SetEnabled(false);
  // B has been disabled since the start, so with a and c disabled as well no enabled sub-entry
  // remains and image 9 appears.
  c.SetEnabled(false);
  f.Construit();
  EXPECT_EQ(f.Menu.Items().Items(2)->ImageIndex(), 9);
  for (TMenuItem* source : {&a, &b, &c}) source->SetVisible(false);
  // Hidden entries are still built, and the lines between groups stay.
  EXPECT_EQ(f.Construit(), "Premier|-|[Exporter]>([a]|[B]|-|[c])");
}

TEST(TMenuContextuel, ARightClickBuildsTheMenuWithItsEventsAroundTheBuild) {
  TForm forme(nullptr);
  forme.SetBounds(50, 50, 300, 200);
  TPanel& panneau = Creer<TPanel>(forme);
  panneau.SetParent(&forme);
  panneau.SetBounds(10, 10, 200, 100);
  forme.Show();
  TraiterEvenements();
  Constructeur f;
  panneau.SetPopupMenu(&f.Menu);
  TImageList images(nullptr);
  // Set on the declared list, this image list must reach the menu when it is built, as checked
  // after the click.
  f.Builder->Elements().FImageList = &images;
  f.Builder->Ajouter(&f.Source(u"Ouvrir"), 1);
  std::vector<std::string> journal;
  f.Builder->OnInitBeforePopup = [&](TMenuContextuel& ASender) {
    EXPECT_EQ(&ASender, f.Builder.get());
    journal.push_back("avant " + std::to_string(f.Menu.Items().Count()));
  };
  f.Builder->OnApresConstruction = [&](TComponent& ASender) {
    EXPECT_EQ(&ASender, &f.Menu);
    journal.push_back("après " + Constructeur::Decrire(f.Menu.Items()));
    // The menu is built but not yet open at this point, so the count is posted to run once it is
    // showing. The same step closes the menu, which lets the simulated click come to its end.
    BoucleEssais().Poster([&] {
      journal.push_back("montré " + std::to_string(EntreesMenuOuvert().size()));
      FermerMenus();
    });
  };
  // A leftover entry, there to show that the menu is emptied before OnInitBeforePopup is called:
  // the log starts with "avant 0".
  f.Menu.Items().Add(Creer<TMenuItem>(f.Menu));
  SimulerClic(panneau, TPoint{30, 40}, mbRight);
  EXPECT_EQ(journal, (std::vector<std::string>{"avant 0", "après Ouvrir", "montré 1"}));
  EXPECT_EQ(f.Menu.Images(), &images);

  // A builder gone leaves the menu as it is.
  f.Builder.reset();
  // The builder must have withdrawn its handler from the menu; a handler left behind would call an
  // object already destroyed at the next right click.
  EXPECT_FALSE(f.Menu.OnInitBeforePopup);
}

}  // namespace
}  // namespace orv
