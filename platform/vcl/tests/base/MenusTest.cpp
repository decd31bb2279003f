/*
 * Checks the menu model on its own, without a window: finding items, separator lines, action
 * binding, merging into a bar, ownership, misuse, exclusive states, popups and shortcut texts.
 * Tests build small menus, mostly through Element, then compare captions, flags or counters after
 * the calls under test. Where the model talks to a display, a PresentateurEnregistreur registers
 * itself as the global presenter and records what it is asked. That registration lasts as long as
 * the object, so its scope decides which calls are seen. The popup list is global as well, and is
 * therefore measured from its count at the start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/Menus.h"

namespace orv {
namespace {

// Adds an item of that caption (and group index) to AParent, owned by AOwner.
TMenuItem& Element(TComponent& AOwner, TMenuItem& AParent, StringView ACaption, uint8_t AGroupe = 0) {
  auto& element = Creer<TMenuItem>(AOwner);
  element.SetCaption(ACaption);
  element.SetGroupIndex(AGroupe);
  AParent.Add(element);
  return element;
}

// The captions of the visible sub-items, as one text ("A - B").
std::string Visibles(const TMenuItem& AMenu) {
  // A separator's caption is "-", so lines appear in the text like any other item and their places
  // can be compared.
  std::string texte;
  for (int i = 0; i < AMenu.Count(); ++i)
    if (AMenu.Items(i)->Visible()) texte += (texte.empty() ? "" : " ") + UTF8Encode(AMenu.Items(i)->Caption());
  return texte;
}

// Unlike Visibles, this takes a ready list such as the one ElementsBarre returns, and does not
// filter on visibility.
std::string Captions(const std::vector<TMenuItem*>& AElements) {
  std::string texte;
  for (const TMenuItem* e : AElements) texte += (texte.empty() ? "" : " ") + UTF8Encode(e->Caption());
  return texte;
}

// A presenter that records what the model asks of it.
struct PresentateurEnregistreur : IPresentateurMenus {
  // Registers for exactly the object's lifetime. The destructor puts back null, not an earlier
  // presenter, so two of these must not overlap.
  PresentateurEnregistreur() { DefinirPresentateurMenus(this); }
  ~PresentateurEnregistreur() override { DefinirPresentateurMenus(nullptr); }
  void Popup(TPopupMenu& AMenu, int AX, int AY) override {
    // The item count is taken when the call arrives, so it tells whether OnPopup had already
    // changed the menu: "Popup 10,20 2" means two items at that moment.
    Appels.push_back("Popup " + std::to_string(AX) + "," + std::to_string(AY) + " " +
                     std::to_string(AMenu.Items().Count()));
  }
  // Always true, so the free function MenuOuvert() answers true only if it really asks the
  // presenter.
  bool MenuOuvert() const override { return true; }
  void FermerMenus() override { Appels.push_back("FermerMenus"); }
  // Counted apart from Appels, so the expected call lists do not depend on how many changes were
  // notified.
  void MenuModifie(TMenu&) override { ++Modifications; }
  void MenuLibere(TMenu&) override { Appels.push_back("MenuLibere"); }

  std::vector<std::string> Appels;
  int Modifications = 0;
};

TEST(ModeleMenus, FindIgnoresAcceleratorsAndCase) {
  TMainMenu barre(nullptr);
  auto& fichier = Element(barre, barre.Items(), u"&Fichier");
  auto& edition = Element(barre, barre.Items(), u"É&dition");
  auto& etoile = Element(barre, barre.Items(), u"A && B");
  EXPECT_EQ(barre.Items().Find(u"Fichier"), &fichier);
  EXPECT_EQ(barre.Items().Find(u"&fichier"), &fichier);
  // The accelerator mark sits inside the word here, and the accented capital must fold to its
  // small letter too.
  EXPECT_EQ(barre.Items().Find(u"édition"), &edition);
  EXPECT_EQ(barre.Items().Find(u"A && B"), &etoile);
  EXPECT_EQ(barre.Items().Find(u"Fichiers"), nullptr);
  // A doubled ampersand stands for one real character and stays as one; the lone one at the end is
  // dropped.
  EXPECT_EQ(StripHotkey(u"&&Aide&"), u"&Aide");
}

TEST(ModeleMenus, RethinkLinesLeavesNoLeadingTrailingOrDoubledVisibleLine) {
  struct Cas {
    std::vector<const char16_t*> Captions;  // "~X": hidden
    std::string Attendu;
  };
  // In the third case the two lines have just a hidden item between them, so they count as doubled
  // and one goes. In the fifth, the line after A has nothing visible behind it and counts as
  // trailing.
  const Cas cas[] = {
      {{u"A", u"-", u"-", u"B", u"-"}, "A - B"},
      {{u"-", u"A", u"-"}, "A"},
      {{u"A", u"-", u"~X", u"-", u"B"}, "A - B"},
      {{u"A", u"~-", u"B"}, "A - B"},  // a line hidden before shows again between two items
      {{u"A", u"-", u"~B"}, "A"},
      {{u"-", u"-"}, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Attendu);
    TPopupMenu menu(nullptr);
    for (StringView caption : c.Captions) {
      const bool cache = caption.starts_with(u'~');
      // The tilde is cut from the caption and turned into Visible false, so "~-" makes a hidden
      // separator, not an item named "~-".
      Element(menu, menu.Items(), cache ? caption.substr(1) : caption).SetVisible(!cache);
    }
    menu.Items().RethinkLines();
    EXPECT_EQ(Visibles(menu.Items()), c.Attendu);
  }
  TPopupMenu manuel(nullptr);
  for (StringView caption : {u"-", u"A"}) Element(manuel, manuel.Items(), caption);
  // In manual mode RethinkLines must leave even a leading line alone, hence "- A" below.
  manuel.Items().SetAutoLineReduction(maManual);
  manuel.Items().RethinkLines();
  EXPECT_EQ(Visibles(manuel.Items()), "- A");
}

TEST(ModeleMenus, BoundItemFollowsItsActionAndClickRunsIt) {
  TComponent fenetre(nullptr);
  auto& liste = Creer<TActionList>(fenetre);
  auto& action = Creer<TAction>(fenetre);
  action.SetActionList(&liste);
  action.SetCaption(u"Se connecter");
  action.SetAutoCheck(true);
  bool disponible = true;
  // The flag is captured by reference, so flipping it changes nothing until the next update runs
  // this handler.
  action.OnUpdate = [&](TComponent&) { action.SetEnabled(disponible); };
  int executions = 0;
  action.OnExecute = [&](TComponent&) { ++executions; };
  TMainMenu barre(nullptr);
  auto& serveur = Element(barre, barre.Items(), u"Serveur");
  // The caption starts empty, so the text read after SetAction can only come from the action.
  auto& element = Element(barre, serveur, u"");
  element.SetAction(&action);
  EXPECT_EQ(element.Caption(), u"Se connecter");

  disponible = false;
  liste.UpdateActions();
  EXPECT_FALSE(element.Enabled());
  disponible = true;
  // The list's UpdateActions was used above; here the item itself must reach the same OnUpdate
  // handler.
  element.InitiateAction();
  EXPECT_TRUE(element.Enabled());

  action.SetCaption(u"Se déconnecter");
  action.SetVisible(false);
  EXPECT_EQ(element.Caption(), u"Se déconnecter");
  EXPECT_FALSE(element.Visible());
  // The action is hidden but still enabled, and visibility alone does not stop a click.
  element.Click();
  EXPECT_EQ(executions, 1);
  EXPECT_TRUE(element.Checked());  // the action's AutoCheck, followed by the item

  action.SetEnabled(false);
  element.Click();  // the disabled action runs nothing
  EXPECT_EQ(executions, 1);
  action.SetEnabled(true);

  // A copy of the handler (a menu copied for a context menu) runs the action
  // while its item lives, and nothing once it is gone.
  TMenuItem copie(nullptr);
  copie.OnClick = element.OnClick;
  copie.Click();
  EXPECT_EQ(executions, 2);
  auto& autre = Element(barre, serveur, u"");
  autre.SetAction(&action);
  copie.OnClick = autre.OnClick;
  delete &autre;
  copie.Click();
  EXPECT_EQ(executions, 2);

  // An image index set on the item (remapped into merged images) stays when
  // the action changes; the item follows the action's index again once it
  // shows it.
  action.SetImageIndex(2);
  EXPECT_EQ(element.ImageIndex(), 2);
  // 7 differs from the action's 2, so the item stops following: the change to 3 below leaves it at
  // 7. Setting 3 on the item makes both equal again, and the next change, to 4, is followed.
  element.SetImageIndex(7);
  action.SetCaption(u"Se connecter");
  action.SetHint(u"Connexion");
  EXPECT_EQ(element.ImageIndex(), 7);
  action.SetImageIndex(3);
  EXPECT_EQ(element.ImageIndex(), 7);
  element.SetImageIndex(3);
  action.SetImageIndex(4);
  EXPECT_EQ(element.ImageIndex(), 4);

  // A freed action leaves its items unbound.
  delete &action;
  EXPECT_EQ(element.Action(), nullptr);
  // The item has lost its action, so the click finds nothing to run and the count stays at 2.
  element.Click();
  EXPECT_EQ(executions, 2);
}

TEST(ModeleMenus, ClickRunsHiddenOrDisabledItemsAndTheHandlerMayFreeItsItem) {
  TPopupMenu delais(nullptr);
  int choisi = 0;
  // The delay menu's pattern: choosing an item fills the menu again.
  std::function<void()> remplir = [&] {
    // Clear must free the old items and not just detach them; the component count of 3 at the end
    // depends on it.
    delais.Items().Clear();
    for (int secondes : {180, 300, 600}) {
      auto& element = Element(delais, delais.Items(), u"x");
      element.SetTag(secondes);
      element.OnClick = [&](TComponent& ASender) {
        // The tag has to be read before remplir(), which frees the sender along with the item
        // holding this handler. Nothing captured may be used after that call.
        choisi = static_cast<int>(static_cast<TMenuItem&>(ASender).Tag());
        remplir();
      };
    }
  };
  remplir();
  // This pointer dangles once Click returns, since the handler refills the menu; the checks below
  // go through the menu instead.
  TMenuItem* second = delais.Items().Items(1);
  second->SetEnabled(false);
  second->SetVisible(false);
  second->Click();
  EXPECT_EQ(choisi, 300);
  EXPECT_EQ(delais.Items().Count(), 3);
  EXPECT_EQ(delais.ComponentCount(), 3);
}

TEST(ModeleMenus, MergedMenuTakesThePlaceOfTheBarsItemsOfItsGroupIndex) {
  TMainMenu barre(nullptr);
  Element(barre, barre.Items(), u"Fichier", 0);
  auto& edition = Element(barre, barre.Items(), u"Edition", 5);
  Element(barre, barre.Items(), u"Aide", 9);
  auto banniere = std::make_unique<TMainMenu>(nullptr);
  Element(*banniere, banniere->Items(), u"Serveur", 5);
  Element(*banniere, banniere->Items(), u"Outils", 7);
  Element(*banniere, banniere->Items(), u"Fin", 12);

  // Created after both menus are filled, so building them is not counted.
  PresentateurEnregistreur presentateur;
  barre.Merge(banniere.get());
  // The bar has groups 0, 5, 9 and the banner 5, 7, 12. Serveur replaces Edition, both being 5;
  // Outils (7) falls between 5 and 9, and Fin (12) comes last.
  EXPECT_EQ(Captions(barre.ElementsBarre()), "Fichier Serveur Outils Aide Fin");
  EXPECT_EQ(barre.Items().Count(), 3);  // the bar's own items stay as they are
  // Merging may notify as well, so the expected increase is measured from here.
  const int avant = presentateur.Modifications;
  banniere->Items().Items(0)->SetCaption(u"Planning");
  EXPECT_EQ(presentateur.Modifications, avant + 2);  // the banner's menu and the bar

  barre.Unmerge(banniere.get());
  EXPECT_EQ(Captions(barre.ElementsBarre()), "Fichier Edition Aide");
  EXPECT_EQ(barre.ElementsBarre()[1], &edition);

  // A merged menu that goes leaves the bar.
  barre.Merge(banniere.get());
  // Freed while still merged: the bar must drop its pointer, or ElementsBarre would read freed
  // items.
  banniere.reset();
  EXPECT_EQ(barre.Merged(), nullptr);
  EXPECT_EQ(Captions(barre.ElementsBarre()), "Fichier Edition Aide");
}

TEST(ModeleMenus, RemovedItemsStayWithTheirOwnerAndEveryItemIsFreedOnce) {
  auto fenetre = std::make_unique<TComponent>(nullptr);
  auto menu = std::make_unique<TPopupMenu>(nullptr);
  auto& garde = Element(*fenetre, menu->Items(), u"Garde");
  auto& sousMenu = Element(*fenetre, menu->Items(), u"Sous-menu");
  Element(*fenetre, sousMenu, u"Feuille");
  // This item has no owner; the unique_ptr hands it to its parent item, which must free it.
  TMenuItem& libre = sousMenu.Add(std::make_unique<TMenuItem>(nullptr));
  libre.SetCaption(u"Libre");

  // Remove only detaches. The item still belongs to fenetre, which frees it at the end.
  menu->Items().Remove(garde);
  EXPECT_EQ(garde.Parent(), nullptr);
  EXPECT_EQ(menu->Items().IndexOf(&sousMenu), 0);
  menu.reset();  // frees the sub-menu and what is under it; not the removed item
  // The sub-menu and its leaf belonged to fenetre too. Freeing them with the menu must also take
  // them off its component list, otherwise the last reset would free them a second time.
  ASSERT_EQ(fenetre->ComponentCount(), 1);
  EXPECT_EQ(fenetre->Components(0), &garde);
  fenetre.reset();
}

TEST(ModeleMenus, MisplacedItemsAndIndexesRaise) {
  TPopupMenu menu(nullptr);
  auto& a = Element(menu, menu.Items(), u"A");
  auto& b = Element(menu, a, u"B");
  TPopupMenu autre(nullptr);
  auto& seul = Creer<TMenuItem>(autre);
  // The cases run in order on the same items. "Under itself" first takes a out of the menu, then
  // fails to put it under its own child b, so a has no parent from then on. As a holds b alone, 2
  // is out of range for Insert and 1 for Delete.
  const std::vector<std::pair<const char*, std::function<void()>>> cas = {
      {"added twice", [&] { autre.Items().Add(b); }},   {"under itself", [&] { menu.Items().Remove(a), b.Add(a); }},
      {"top of a menu", [&] { a.Add(autre.Items()); }}, {"index past the end", [&] { a.Insert(2, seul); }},
      {"negative index", [&] { (void)a.Items(-1); }},   {"delete past the end", [&] { a.Delete(1); }},
      {"remove a stranger", [&] { a.Remove(seul); }},
  };
  for (const auto& [nom, appel] : cas) EXPECT_THROW(appel(), EMenuError) << nom;
  // The refused calls must leave the tree as it was: seul was never attached, and b is still under
  // a.
  EXPECT_EQ(seul.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
  EXPECT_EQ(a.Parent(), nullptr);
}

TEST(ModeleMenus, RadioItemsOfAGroupAndDefaultItemsExcludeEachOther) {
  TPopupMenu menu(nullptr);
  std::vector<TMenuItem*> elements;
  for (uint8_t groupe : {1, 1, 2, 1}) {
    elements.push_back(&Element(menu, menu.Items(), u"x", groupe));
    elements.back()->SetRadioItem(true);
  }
  elements[0]->SetChecked(true);
  elements[2]->SetChecked(true);
  // Elements 0, 1 and 3 share group 1, so checking 3 unchecks 0. Element 2 is alone in group 2 and
  // stays checked.
  elements[3]->SetChecked(true);
  EXPECT_FALSE(elements[0]->Checked());
  EXPECT_TRUE(elements[2]->Checked());
  EXPECT_TRUE(elements[3]->Checked());
  elements[0]->SetDefault(true);
  elements[1]->SetDefault(true);
  EXPECT_FALSE(elements[0]->Default());
  EXPECT_TRUE(elements[1]->Default());
}

TEST(ModeleMenus, PopupWithoutPresenterShowsNothingAndRunsNothing) {
  TPopupMenu menu(nullptr);
  int clics = 0;
  int ouvertures = 0;
  Element(menu, menu.Items(), u"A").OnClick = [&](TComponent&) { ++clics; };
  menu.OnPopup = [&](TComponent&) { ++ouvertures; };
  menu.Popup(10, 10);
  EXPECT_EQ(clics, 0);
  // Without a presenter, Popup gives up before OnPopup is raised.
  EXPECT_EQ(ouvertures, 0);
  EXPECT_FALSE(MenuOuvert());
  // Must simply return when no presenter is registered.
  FermerMenus();

  {
    // The block limits the registration: menu outlives it, so its own end is not among the
    // recorded calls.
    PresentateurEnregistreur presentateur;
    // OnPopup first: what it adds shows.
    menu.OnPopup = [&](TComponent&) { Element(menu, menu.Items(), u"B"); };
    menu.Popup(10, 20);
    EXPECT_TRUE(MenuOuvert());
    auto courte = std::make_unique<TPopupMenu>(nullptr);
    courte.reset();
    // The 2 is A plus the B that OnPopup added. The short-lived menu was never shown, yet its end
    // is reported.
    EXPECT_EQ(presentateur.Appels, (std::vector<std::string>{"Popup 10,20 2", "MenuLibere"}));
  }
  EXPECT_EQ(clics, 0);
}

TEST(ModeleMenus, InsertNewLineShowsTheNeighbouringLineOrInsertsOne) {
  struct Cas {
    std::vector<const char16_t*> Avant;  // "-h": a hidden line
    bool Apres;                          // after the first item, else before the last
    std::string Attendu;                 // every item, hidden ones in brackets
    int Index;
  };
  // In the cases with a hidden line, the expected text has a single line and no brackets: the
  // existing one was shown again and none was inserted. With A alone, after gives index 1 and
  // before gives index 0.
  const Cas cas[] = {
      {{u"A", u"B"}, true, "A - B", 1},  {{u"A", u"-h", u"B"}, true, "A - B", 1},
      {{u"A", u"B"}, false, "A - B", 1}, {{u"A", u"-h", u"B"}, false, "A - B", 1},
      {{u"A"}, true, "A -", 1},          {{u"A"}, false, "- A", 0},
  };
  for (const Cas& c : cas) {
    TPopupMenu menu(nullptr);
    // Manual mode keeps automatic line reduction from hiding the leading or trailing line that
    // some cases expect.
    menu.Items().SetAutoLineReduction(maManual);
    for (const char16_t* libelle : c.Avant) {
      const bool cachee = StringView(libelle) == u"-h";
      TMenuItem& e = Element(menu, menu.Items(), cachee ? u"-" : libelle);
      e.SetVisible(!cachee);
    }
    // With one item both choices give index 0, so the same item is the target of either call.
    TMenuItem& cible = *menu.Items().Items(c.Apres ? 0 : menu.Items().Count() - 1);
    const int index = c.Apres ? menu.Items().InsertNewLineAfter(cible) : menu.Items().InsertNewLineBefore(cible);
    std::string texte;
    for (int i = 0; i < menu.Items().Count(); ++i) {
      const TMenuItem& e = *menu.Items().Items(i);
      const std::string libelle = UTF8Encode(e.Caption());
      texte += (texte.empty() ? "" : " ") + (e.Visible() ? libelle : "[" + libelle + "]");
    }
    EXPECT_EQ(texte, c.Attendu) << c.Attendu;
    EXPECT_EQ(index, c.Index) << c.Attendu;
  }
  TPopupMenu menu(nullptr);
  TMenuItem etranger(nullptr);
  EXPECT_THROW(menu.Items().InsertNewLineAfter(etranger), EMenuError);
}

TEST(ModeleMenus, ShortCutToTextWritesFrenchModifiersAndKeys) {
  // Maj is written before Ctrl when both are set. A key without a name gives an empty text,
  // modifier included, as the last case shows.
  const std::pair<TShortCut, const char16_t*> cas[] = {
      {static_cast<TShortCut>(scCtrl | 'C'), u"Ctrl+C"},
      {static_cast<TShortCut>(scShift | 0x2E), u"Maj+Suppr"},
      {static_cast<TShortCut>(scAlt | 0x73), u"Alt+F4"},
      {static_cast<TShortCut>(scShift | scCtrl | 'S'), u"Maj+Ctrl+S"},
      {static_cast<TShortCut>(0x0D), u"Entrée"},
      {static_cast<TShortCut>(scCtrl | 0x62), u"Ctrl+Num 2"},
      {scNone, u""},
      {static_cast<TShortCut>(scCtrl | 0xFF), u""},
  };
  for (const auto& [raccourci, texte] : cas) EXPECT_EQ(UTF8Encode(ShortCutToText(raccourci)), UTF8Encode(texte));
}

TEST(ModeleMenus, PopupMenusAreListedWhileTheyLiveAndPopupKeepsItsPoint) {
  // Other popup menus may already be listed, so positions and counts are taken relative to this
  // number.
  const int avant = PopupList().Count();
  auto premier = std::make_unique<TPopupMenu>(nullptr);
  TPopupMenu second(nullptr);
  ASSERT_EQ(PopupList().Count(), avant + 2);
  EXPECT_EQ(PopupList().Items(avant), premier.get());
  PopupList().Remove(*premier);
  EXPECT_EQ(PopupList().Items(avant), &second);
  // The menu was already taken off the list by hand; its destruction must not remove another entry
  // in its place.
  premier.reset();
  EXPECT_EQ(PopupList().Count(), avant + 1);

  PresentateurEnregistreur presentateur;
  second.Popup(12, 34);
  EXPECT_EQ(second.PopupPoint(), (TPoint{12, 34}));
  // A handler that frees its menu: the presenter is not asked to show it.
  auto courte = std::make_unique<TPopupMenu>(nullptr);
  // Resetting destroys the handler while it runs, so the reset is its last action. Popup must then
  // notice that its menu is gone, which is why no "Popup 1,2" is recorded.
  courte->OnPopup = [&](TComponent&) { courte.reset(); };
  courte->Popup(1, 2);
  EXPECT_EQ(presentateur.Appels, (std::vector<std::string>{"Popup 12,34 0", "MenuLibere"}));
}

}  // namespace
}  // namespace orv
