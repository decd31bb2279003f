/*
 * Checks a popup menu that adds a search entry at its top once it offers more than fifteen
 * commands, and the window that this entry opens. A shown form with a panel pops the menu up by a
 * simulated right click. Both the menu and the search window block their caller, so what a test
 * does meanwhile is posted to the event loop beforehand and must end by closing them. Clicks on
 * commands are written to a journal, which shows what was really run. The last tests compare
 * pictures, in the ordinary run and again under an X server.
 */
#include "ui/menus/KBPopupMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/AttenteMenu.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/drawing/Dpi.h"
#include "ui/forms/KBForm.h"
#include "ui/inputs/KBSmartSearch.h"
#include "ui/menus/Chaines_PopupMenu.h"
#include "ui/skin/Dpi.h"

namespace orv {
namespace {

// A shown form with a panel that carries the menu: a right click on the
// panel pops it up, as in a list.
struct PanneauMenu {
  PanneauMenu() {
    Forme.SetBounds(50, 50, 300, 200);
    Panneau.SetParent(&Forme);
    Panneau.SetBounds(10, 10, 200, 100);
    Panneau.SetPopupMenu(&Menu);
    Forme.Show();
    // Lets the form really appear before a test clicks on the panel.
    TraiterEvenements();
    // The owner rebuilds nothing here; the test acts once the menu shows.
    Menu.OnInitBeforePopup = [this](TComponent& ASender) {
      EXPECT_EQ(&ASender, &Menu);
      // Runs before the menu is shown and its commands are counted, so a test can still change the
      // entries here.
      if (AvantPopup) AvantPopup();
      // Showing the menu blocks until it closes. The posted action runs from the menu's own event
      // loop, and without FermerMenus() at its end the right click would not return.
      BoucleEssais().Poster([this] {
        if (PendantMenu) PendantMenu();
        FermerMenus();
      });
    };
    Menu.OnPopupClosed = [this](TComponent& ASender) {
      EXPECT_EQ(&ASender, &Menu);
      ++Fermetures;
    };
  }
  ~PanneauMenu() { FermerMenus(); }

  void ClicDroit() { SimulerClic(Panneau, TPoint{30, 40}, mbRight); }
  // Counts positions in the live menu: once the search entry and its line are in, the test's first
  // own entry is at 2.
  TMenuItem& Element(int AIndex) const { return *Menu.Items().Items(AIndex); }
  // Captures the name by value, so the handler stays valid after the caller's string is gone.
  TNotifyEvent Commande(std::string ANom) {
    return [this, ANom](TComponent&) { Journal.push_back(ANom); };
  }
  // Names are numbered from 1, so three entries with the default prefix are Cmd 1, Cmd 2 and Cmd
  // 3. The menu owns them, whichever entry they are added to.
  void AjouterCommandes(TMenuItem& AParent, int ANombre, const char* APrefixe = "Cmd ") {
    for (int i = 0; i < ANombre; ++i) {
      auto& element = Creer<TMenuItem>(Menu);
      const std::string nom = APrefixe + std::to_string(i + 1);
      element.SetCaption(UTF8ToString(nom));
      element.OnClick = Commande(nom);
      AParent.Add(element);
    }
  }
  // Gives the entry no click handler. Tests therefore also use it for titles and, with a caption
  // of "-", for separator lines.
  TMenuItem& AjouterSousMenu(TMenuItem& AParent, StringView ACaption) {
    auto& element = Creer<TMenuItem>(Menu);
    element.SetCaption(ACaption);
    AParent.Add(element);
    return element;
  }

  TForm Forme{nullptr};
  // Created with Forme as its owner, so it must stay declared after it: members are built in this
  // order.
  TPanel& Panneau = Creer<TPanel>(Forme);
  TKBPopupMenu Menu{nullptr};
  std::function<void()> AvantPopup;
  std::function<void()> PendantMenu;
  std::vector<std::string> Journal;
  int Fermetures = 0;
};

// Compares the whole look of the entry, not its tag alone: caption, italics, manual shortcut
// letters and glyph. An item of another class gives a null cast and the answer false.
bool EstEntreeRecherche(const TMenuItem& AElement) {
  auto* element = dynamic_cast<const TDrawMenuItem*>(&AElement);
  return element && element->Tag() == kTagEntreeRecherche && element->Caption() == RS_SearchItem &&
         element->FontStyle == TFontStyles{fsItalic} && element->AutoHotkeys() == maManual &&
         element->Picto.CodeChar() == 0xF002 && element->Picto.FontColor == clNone && element->Picto.Ratio() == rNormal;
}

// Goes by the tag alone and looks at one level, so a duplicate is counted even if its look is
// wrong.
int EntreesRecherche(const TMenuItem& AParent) {
  int n = 0;
  for (int i = 0; i < AParent.Count(); ++i) n += AParent.Items(i)->Tag() == kTagEntreeRecherche;
  return n;
}

TEST(TKBPopupMenu, TheSearchEntryComesAboveFifteenReachableCommands) {
  // A command counts when it has a click handler, no sub-entries, and is visible along with the
  // entries above it; being disabled does not matter. The limit lies between 15 and 16, so the
  // cases are built to land on one of these two numbers.
  struct Cas {
    const char* Nom;
    std::function<void(PanneauMenu&)> Remplir;
    bool Recherche;
  };
  const Cas cas[] = {
      {"15 commands", [](PanneauMenu& AF) { AF.AjouterCommandes(AF.Menu.Items(), 15); }, false},
      {"16 commands", [](PanneauMenu& AF) { AF.AjouterCommandes(AF.Menu.Items(), 16); }, true},
      {"a hidden branch counts nothing",
       [](PanneauMenu& AF) {
         // 14 + 1 visible commands make 15. The five in the hidden branch are visible themselves,
         // and counting them would give 20.
         AF.AjouterCommandes(AF.Menu.Items(), 14);
         TMenuItem& cache = AF.AjouterSousMenu(AF.Menu.Items(), u"Caché");
         AF.AjouterCommandes(cache, 5, "Cachée ");
         cache.SetVisible(false);
         AF.AjouterCommandes(AF.Menu.Items(), 1, "Dernière ");
       },
       false},
      {"a hidden command and a hidden entry of a sub-menu count nothing",
       [](PanneauMenu& AF) {
         // One of the 15 is hidden and one of the two sub-entries too: 14 + 1 = 15.
         AF.AjouterCommandes(AF.Menu.Items(), 15);
         AF.Element(3).SetVisible(false);
         TMenuItem& sous = AF.AjouterSousMenu(AF.Menu.Items(), u"Sous-menu");
         AF.AjouterCommandes(sous, 2, "Sous ");
         sous.Items(0)->SetVisible(false);
       },
       false},
      {"commands of sub-menus count, disabled ones too",
       [](PanneauMenu& AF) {
         // 10 + 3 + 3 = 16 over three levels; leaving out the disabled one would give 15 and no
         // search entry.
         AF.AjouterCommandes(AF.Menu.Items(), 10);
         TMenuItem& sous = AF.AjouterSousMenu(AF.Menu.Items(), u"Sous-menu");
         TMenuItem& sousSous = AF.AjouterSousMenu(sous, u"Plus loin");
         AF.AjouterCommandes(sous, 3, "Sous ");
         AF.AjouterCommandes(sousSous, 3, "Loin ");
         sousSous.Items(2)->SetEnabled(false);
       },
       true},
      {"an entry with its own click and sub-entries is no command",
       [](PanneauMenu& AF) {
         // 14 + 1 = 15. Counting the parent for its own click would make 16 and bring up the
         // search entry.
         AF.AjouterCommandes(AF.Menu.Items(), 14);
         TMenuItem& sous = AF.AjouterSousMenu(AF.Menu.Items(), u"Avec clic");
         sous.OnClick = AF.Commande("parent");
         AF.AjouterCommandes(sous, 1, "Sous ");
       },
       false},
      {"its sub-entries count",
       [](PanneauMenu& AF) {
         // The same menu with one more sub-entry reaches 14 + 2 = 16, still without the parent.
         AF.AjouterCommandes(AF.Menu.Items(), 14);
         TMenuItem& sous = AF.AjouterSousMenu(AF.Menu.Items(), u"Avec clic");
         sous.OnClick = AF.Commande("parent");
         AF.AjouterCommandes(sous, 2, "Sous ");
       },
       true},
      {"entries without a click are no commands",
       [](PanneauMenu& AF) {
         AF.AjouterCommandes(AF.Menu.Items(), 15);
         AF.AjouterSousMenu(AF.Menu.Items(), u"Titre");
         AF.AjouterSousMenu(AF.Menu.Items(), u"-");
       },
       false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    PanneauMenu f;
    c.Remplir(f);
    const int avant = f.Menu.Items().Count();
    size_t entreesMontrees = 0;
    // Read while the menu is open, because the shown entries can no longer be asked for once it
    // has closed.
    f.PendantMenu = [&] { entreesMontrees = EntreesMenuOuvert().size(); };
    f.ClicDroit();
    EXPECT_EQ(f.Fermetures, 1);
    if (!c.Recherche) {
      EXPECT_EQ(f.Menu.Items().Count(), avant);
      EXPECT_EQ(EntreesRecherche(f.Menu.Items()), 0);
      EXPECT_EQ(f.Menu.EntreeRecherche(), nullptr);
      continue;
    }
    // Two entries are added: the search entry and the line under it.
    ASSERT_EQ(f.Menu.Items().Count(), avant + 2);
    EXPECT_TRUE(EstEntreeRecherche(f.Element(0)));
    EXPECT_EQ(f.Menu.EntreeRecherche(), &f.Element(0));
    EXPECT_TRUE(f.Element(1).IsLine());
    EXPECT_TRUE(f.Element(1).Visible());
    EXPECT_GE(entreesMontrees, 2u) << "the search entry and its line are shown";
  }
}

TEST(TKBPopupMenu, AMenuPoppedUpAgainOrRefilledAtTheTopKeepsOneSearchEntryFirst) {
  PanneauMenu f;
  f.AjouterCommandes(f.Menu.Items(), 16);
  f.ClicDroit();
  // The second popup finds the search entry of the first. It must not add another, so the count
  // stays at 16 + 2 = 18.
  f.ClicDroit();
  EXPECT_EQ(f.Fermetures, 2);
  EXPECT_EQ(f.Menu.Items().Count(), 18);
  EXPECT_EQ(EntreesRecherche(f.Menu.Items()), 1);
  EXPECT_TRUE(EstEntreeRecherche(f.Element(0)));

  // An owner that takes its own entries out and inserts new ones at the top
  // on every popup, leaving the search entry where it is pushed.
  std::vector<TMenuItem*> siennes;
  int tour = 0;
  f.AvantPopup = [&] {
    // Freeing an entry also takes it out of the menu, so the list of pointers is cleared right
    // after.
    for (TMenuItem* element : siennes) Liberer(element);
    siennes.clear();
    ++tour;
    for (int i = 0; i < 16; ++i) {
      auto& element = Creer<TMenuItem>(f.Menu);
      element.SetCaption(u"Tour " + IntToStr(tour));
      element.OnClick = f.Commande("tour");
      // Each insertion at 0 pushes the earlier search entry one place down, to position 16 after
      // the loop; the popup has to bring it back to the top.
      f.Menu.Items().Insert(0, element);
      siennes.push_back(&element);
    }
  };
  // The fixture's own 16 entries go first, so that only the owner's remain.
  while (f.Menu.Items().Count() > 0) Liberer(f.Menu.Items().Items(0));
  for (int i = 0; i < 3; ++i) {
    f.ClicDroit();
    ASSERT_EQ(f.Menu.Items().Count(), 18) << "popup " << i;
    EXPECT_TRUE(EstEntreeRecherche(f.Element(0)));
    EXPECT_TRUE(f.Element(1).IsLine());
    EXPECT_EQ(EntreesRecherche(f.Menu.Items()), 1);
    // Position j starts at 2, after the search entry and its line. The owner's counter advances
    // once per popup, so popup i shows the captions of round i + 1.
    for (int j = 2; j < 18; ++j) EXPECT_EQ(f.Element(j).Caption(), u"Tour " + IntToStr(i + 1));
  }
  EXPECT_EQ(f.Fermetures, 5);
}

TEST(TKBPopupMenu, TheClosedEventFollowsEveryPopupEvenARaisingOneButNotAnEmptyMenu) {
  PanneauMenu f;
  // Emptied by its owner: nothing is shown and nothing closes.
  f.AjouterCommandes(f.Menu.Items(), 2);
  f.AvantPopup = [&] { f.Menu.Items().Clear(); };
  bool montre = false;
  f.PendantMenu = [&] { montre = MenuOuvert(); };
  f.Menu.Popup(100, 100);
  // The action posted by the popup is still waiting, as no menu loop ran it. It has to run now, to
  // see that no menu is open and to leave the queue empty for the next step.
  TraiterEvenements();
  EXPECT_FALSE(montre);
  EXPECT_EQ(f.Fermetures, 0);

  f.AvantPopup = nullptr;
  f.AjouterCommandes(f.Menu.Items(), 2);
  // This event is raised after the initialisation, so the exception leaves Popup() half way; the
  // closed event must still come.
  f.Menu.OnPopup = [](TComponent&) { throw Exception(u"échec de l'affichage"); };
  EXPECT_THROW(f.Menu.Popup(100, 100), Exception);
  EXPECT_EQ(f.Fermetures, 1);
  // Clears the action left by the failed popup, which would otherwise run during the next one.
  TraiterEvenements();
  f.Menu.OnPopup = nullptr;
  f.Menu.Popup(100, 100);
  EXPECT_EQ(f.Fermetures, 2);
  EXPECT_TRUE(montre);
}

TEST(TKBPopupMenu, EntriesAreOwnedDrawnItemsAndTheMenuLeavesThePopupList) {
  auto menu = std::make_unique<TKBPopupMenu>(nullptr);
  EXPECT_TRUE(menu->OwnerDraw());
  TDrawMenuItem& a = menu->AjouterItem(u"A", nullptr);
  // An index of -1 appends. B is then inserted at 1, between the two, which moves C from 1 to 2.
  TDrawMenuItem& c = menu->AjouterItem(u"C", nullptr, -1);
  TDrawMenuItem& b =
      menu->AjouterItemPicto(u"B", TypeInfoChar::CreateBasic(0xF002, clNone, efsNormal, rNormal), nullptr, 1);
  EXPECT_EQ(a.Owner(), menu.get());
  EXPECT_EQ(menu->Items().IndexOf(&b), 1);
  EXPECT_EQ(menu->Items().IndexOf(&c), 2);
  EXPECT_FALSE(a.Picto.Initialized());
  EXPECT_EQ(a.FontStyle, TFontStyles{});
  EXPECT_FALSE(a.OnAdvancedDrawItem);
  EXPECT_TRUE(b.OnAdvancedDrawItem);
  // Kept for comparing addresses after the menu is gone; it is not dereferenced.
  TKBPopupMenu* adresse = menu.get();
  menu.reset();
  for (int i = 0; i < PopupList().Count(); ++i) EXPECT_NE(PopupList().Items(i), adresse);
}

// --- The search window ---

TKBSmartSearch* TrouverRecherche(TWinControl& AParent) {
  // Searches depth first through nested controls and answers null when there is no search box.
  for (int i = 0; i < AParent.ControlCount(); ++i) {
    if (auto* r = dynamic_cast<TKBSmartSearch*>(AParent.Controls(i))) return r;
    if (auto* w = dynamic_cast<TWinControl*>(AParent.Controls(i)))
      if (TKBSmartSearch* r = TrouverRecherche(*w)) return r;
  }
  return nullptr;
}

template <class T>
T* TrouverEnfant(TWinControl& AParent) {
  // Looks at direct children only, unlike the search above: the close button is expected straight
  // on the window.
  for (int i = 0; i < AParent.ControlCount(); ++i)
    if (auto* c = dynamic_cast<T*>(AParent.Controls(i))) return c;
  return nullptr;
}

// The shown form holding a search box: the search window.
TKBCustomForm* FenetreRecherche() {
  // Recognises the window by its content, as the program gives the test no pointer to it. Null
  // means that it is not open, which a test also uses to check that it closed.
  for (int i = 0; i < Screen().FormCount(); ++i)
    if (auto* f = dynamic_cast<TKBCustomForm*>(Screen().Forms(i)))
      if (f->Visible() && TrouverRecherche(*f)) return f;
  return nullptr;
}

// A menu of 16 commands and, among them, what the window must never list.
struct MenuRecherche : PanneauMenu {
  MenuRecherche() {
    // The window is the main form's, as in the console.
    Application()->SetMainForm(&Forme);
    TMenuItem& sous = AjouterSousMenu(Menu.Items(), u"&Sous-menu");
    AjouterCommandes(sous, 2, "Cmd sous ");
    AjouterCommandes(sous, 1, "Cmd inactive ");
    // Position 2 follows the two ordinary commands of the sub-menu. This entry counts towards the
    // limit but must be missing from the window's list.
    sous.Items(2)->SetEnabled(false);
    AjouterSousMenu(sous, u"-");
    AjouterSousMenu(sous, u"Cmd sans clic");
    AjouterCommandes(Menu.Items(), 1, "Cmd cach");
    // The sub-menu is at 0 and the search entry is not there yet, so 1 is the command just added.
    Element(1).SetVisible(false);
    AjouterCommandes(Menu.Items(), 14, "Autre ");
    // The menu now holds 3 + 14 = 17 counted commands, one of them disabled. This first popup
    // inserts the search entry and closes again, leaving it at position 0 for Chercher().
    ClicDroit();
  }
  // Runs AAction inside the window's modal run (a window the action left
  // open is cancelled, so that a fault fails instead of hanging), then
  // answers what the window ended with.
  void Chercher(const std::function<void(TKBCustomForm&, TKBSmartSearch&)>& AAction) {
    // Posted before the click below, because that click does not return until the window has
    // closed.
    BoucleEssais().Poster([this, AAction] {
      TraiterEvenements();
      TKBCustomForm* fiche = FenetreRecherche();
      // A failed assertion in here leaves the posted action only, not the test.
      ASSERT_NE(fiche, nullptr);
      TKBSmartSearch* recherche = TrouverRecherche(*fiche);
      Fiche = fiche;
      AAction(*fiche, *recherche);
      TraiterEvenements();
      // mrNone means that the action did not close the window. mrAbort then ends it, a result that
      // differs from the mrOk and mrCancel the tests expect.
      if (fiche->ModalResult() == mrNone) {
        ResteOuverte = true;
        fiche->SetModalResult(mrAbort);
      }
      Resultat = fiche->ModalResult();
    });
    ASSERT_TRUE(EstEntreeRecherche(Element(0)));
    Element(0).Click();
  }
  // Runs before the form is destroyed in the base part, so the application keeps no pointer to a
  // dead main form.
  ~MenuRecherche() { Application()->SetMainForm(nullptr); }
  TKBCustomForm* Fiche = nullptr;
  // Not reset between two searches in the same test, so one window left open stays on record.
  bool ResteOuverte = false;
  TModalResult Resultat = mrNone;
};

std::vector<std::string> TextesListe(TKBSmartSearch& ARecherche) {
  std::vector<std::string> textes;
  TStrings& items = ARecherche.DropDown().ListBox().Items();
  for (int i = 0; i < items.Count(); ++i) textes.push_back(UTF8Encode(items.Strings(i)));
  return textes;
}

TEST(TKBPopupMenuRecherche, TypingListsTheCommandsByPathAndEnterClicksTheOneChosen) {
  MenuRecherche f;
  ASSERT_TRUE(EstEntreeRecherche(f.Element(0)));
  const TPoint point = f.Menu.PopupPoint();
  bool fonduEnCours = false, masqueApres = false;
  std::vector<std::string> listees;
  std::vector<std::string> candidats;
  f.Chercher([&](TKBCustomForm& AFiche, TKBSmartSearch& ARecherche) {
    // What the box can offer before anything is typed; the comparison after the window has closed
    // gives the full list.
    TStrings& elements = ARecherche.GetElements();
    for (int i = 0; i < elements.Count(); ++i) candidats.push_back(UTF8Encode(elements.Strings(i)));
    // Where and how it opens.
    EXPECT_EQ((TPoint{AFiche.Left(), AFiche.Top()}), point);
    EXPECT_TRUE(AFiche.SansBordure());
    EXPECT_TRUE(AFiche.Cadre());
    EXPECT_EQ(AFiche.ShowCaption(), RS_FindMenuItem);
    EXPECT_EQ(AFiche.ShowCaptionFormat(), pcfMainInformation);
    EXPECT_EQ(AFiche.Padding().Left(), 6);
    const int h = ARecherche.Height();
    EXPECT_EQ(AFiche.ClientWidth(), 20 * h);
    // Two rows as tall as the search box, plus the padding of 6 above and below.
    EXPECT_EQ(AFiche.ClientHeight(), 2 * h + 12);
    EXPECT_EQ(ARecherche.TexteAide(), RS_Validate);
    EXPECT_EQ(ARecherche.MaxResults(), 10);
    auto* fermer = TrouverEnfant<TKBFlatBoutonImage>(AFiche);
    ASSERT_NE(fermer, nullptr);
    // The button is a square of 14 pixels scaled to the form's resolution, set 6 pixels from the
    // top and right edges.
    const int s = EchelleDPI(14, AFiche.PixelsPerInch());
    EXPECT_EQ(fermer->BoundsRect(), (TRect{AFiche.ClientWidth() - s - 6, 6, AFiche.ClientWidth() - 6, 6 + s}));
    EXPECT_FALSE(fermer->DrawButtonFace());
    EXPECT_EQ(fermer->PictoPrincipal().CodeChar(), 0xE98A);

    ARecherche.SetFocus();
    AvancerTemps(0);
    SimulerCaracteres(u"cmd");
    // Moves the simulated time past the typing delay; the list shows once it has run out. The
    // lower case text also finds captions that begin with a capital.
    AvancerTemps(150);
    ASSERT_TRUE(ARecherche.ListeVisible());
    listees = TextesListe(ARecherche);
    // The second entry: "Sous-menu > Cmd sous 2".
    SimulerTouche(VK_DOWN);
    // The first Down reaches the first row and this one the second.
    SimulerTouche(VK_DOWN);
    SimulerTouche(VK_RETURN);
    // Right after Enter the window must still be visible, as it is fading; 200 ms of simulated
    // time later it must be hidden.
    fonduEnCours = AFiche.Visible();
    AvancerTemps(200);
    masqueApres = !AFiche.Visible();
  });
  TraiterEvenements();
  // 2 + 14 = 16 entries. The disabled, hidden and clickless ones, the separators and the search
  // entry itself are left out, and the accelerator sign of the sub-menu's caption is gone from the
  // path.
  EXPECT_EQ(candidats,
            (std::vector<std::string>{"Sous-menu > Cmd sous 1", "Sous-menu > Cmd sous 2", "Autre 1", "Autre 2",
                                      "Autre 3", "Autre 4", "Autre 5", "Autre 6", "Autre 7", "Autre 8", "Autre 9",
                                      "Autre 10", "Autre 11", "Autre 12", "Autre 13", "Autre 14"}));
  EXPECT_EQ(listees, (std::vector<std::string>{"Sous-menu > Cmd sous 1", "Sous-menu > Cmd sous 2"}));
  EXPECT_FALSE(f.ResteOuverte);
  EXPECT_EQ(f.Resultat, mrOk);
  EXPECT_TRUE(fonduEnCours) << "the window fades out";
  EXPECT_TRUE(masqueApres);
  // Exactly one click was made, on the second command of the sub-menu.
  EXPECT_EQ(f.Journal, (std::vector<std::string>{"Cmd sous 2"}));
  EXPECT_EQ(FenetreRecherche(), nullptr);
}

TEST(TKBPopupMenuRecherche, TheCloseButtonOrASelectionWithoutEntryEndsWithoutAnyClick) {
  MenuRecherche f;
  f.Chercher([&](TKBCustomForm& AFiche, TKBSmartSearch&) {
    auto* fermer = TrouverEnfant<TKBFlatBoutonImage>(AFiche);
    ASSERT_NE(fermer, nullptr);
    SimulerClic(*fermer, TPoint{fermer->Width() / 2, fermer->Height() / 2});
  });
  TraiterEvenements();
  EXPECT_FALSE(f.ResteOuverte);
  EXPECT_EQ(f.Resultat, mrCancel);
  EXPECT_TRUE(f.Journal.empty());

  // A text that matches nothing, validated: no object is chosen.
  f.Chercher([&](TKBCustomForm&, TKBSmartSearch& ARecherche) {
    ARecherche.SetFocus();
    AvancerTemps(0);
    SimulerCaracteres(u"zzz");
    AvancerTemps(150);
    // Nothing in the list can be chosen, so the selection event is raised by hand. With no object
    // behind it, the window must end as cancelled.
    if (ARecherche.OnItemSelected) ARecherche.OnItemSelected(ARecherche);
  });
  TraiterEvenements();
  EXPECT_FALSE(f.ResteOuverte);
  EXPECT_EQ(f.Resultat, mrCancel);
  EXPECT_TRUE(f.Journal.empty());
}

// --- The menu as an HTML table ---

TEST(TKBPopupMenu, TheMenuAsAnHtmlTable) {
  TKBPopupMenu menu(nullptr);
  EXPECT_EQ(TKBPopupMenu::MenuEnTableHtml(menu), u"");
  const TNotifyEvent clic = [](TComponent&) {};
  menu.AjouterItem(u"Titre", nullptr);
  menu.AjouterItem(u"&Ouvrir", clic).SetShortCut(scCtrl | 'O');
  menu.AjouterItem(u"Copier", clic).SetEnabled(false);
  menu.AjouterItem(u"-", nullptr);
  // The entry inside is visible in itself, but its parent is hidden, so both rows are expected in
  // red.
  TDrawMenuItem& cache = menu.AjouterItem(u"Caché", nullptr);
  cache.SetVisible(false);
  auto& dedans = Creer<TMenuItem>(menu);
  dedans.SetCaption(u"Dedans");
  dedans.OnClick = clic;
  cache.Add(dedans);
  TDrawMenuItem& sous = menu.AjouterItem(u"Sous-menu", nullptr);
  // A doubled ampersand stands for a real one, so the row shows a single ampersand, escaped like
  // the angle brackets.
  for (const char16_t* caption : {u"R&&D <x>", u"Fin"}) {
    auto& e = Creer<TMenuItem>(menu);
    e.SetCaption(caption);
    e.OnClick = clic;
    sous.Add(e);
  }
  const String boite = u"border-color: gray; padding-left: 5px; padding-right: 5px;";
  // The open style has no bottom border. The closed one goes to an entry that has sub-entries or
  // is the last of its level: here the hidden entry, its child, the sub-menu and its last entry.
  const String ouverte = boite + u"border-width: 0 1 0 1px;";
  const String fermee = boite + u"border-width: 0 1 1 1px;";
  const String attendu =
      u"<table cellpadding=\"0\">"
      u"<tr><td style=\"padding-left: 0px;text-align: center; font-weight: bold;border-top: 1px;\"><div style=\"" +
      ouverte + u"\">Titre</div></td></tr>" + u"<tr><td style=\"padding-left: 0px;\"><div style=\"" + ouverte +
      u"\">Ouvrir</div></td><td>Ctrl+O</td></tr>" + u"<tr><td style=\"padding-left: 0px;color: gray;\"><div style=\"" +
      ouverte + u"\">Copier</div></td></tr>" +
      u"<tr><td style=\"padding-left: 0px;text-align: center; font-weight: bold;\"><div style=\"" + ouverte +
      u"\">-----------------</div></td></tr>" + u"<tr><td style=\"padding-left: 0px;color: red;\"><div style=\"" +
      fermee + u"\">Caché</div></td></tr>" + u"<tr><td style=\"padding-left: 20px;color: red;\"><div style=\"" +
      fermee + u"\">Dedans</div></td></tr>" + u"<tr><td style=\"padding-left: 0px;\"><div style=\"" + fermee +
      u"\">Sous-menu</div></td></tr>" + u"<tr><td style=\"padding-left: 20px;\"><div style=\"" + ouverte +
      u"\">R&amp;D &lt;x&gt;</div></td></tr>" + u"<tr><td style=\"padding-left: 20px;\"><div style=\"" + fermee +
      u"\">Fin</div></td></tr>" + u"</table>";
  EXPECT_EQ(UTF8Encode(TKBPopupMenu::MenuEnTableHtml(menu)), UTF8Encode(attendu));
}

TEST(TKBPopupMenu, APictogramBitmapIsAnOpaqueMenuCheckMarkSquare) {
  const auto bitmap = TKBPopupMenu::CreerBitmapPicto(TypeInfoChar::CreateBasic(0xF002, clBlack, efsNormal, rNormal));
  const int s = HauteurCocheMenu();
  ASSERT_EQ(bitmap->Width(), s);
  ASSERT_EQ(bitmap->Height(), s);
  // The ground colour is set as the transparent colour, yet the bitmap stays opaque, so its corner
  // shows that grey.
  EXPECT_FALSE(bitmap->Transparent());
  EXPECT_EQ(bitmap->TransparentColor(), TColor(0xF9F9F9));
  EXPECT_EQ(bitmap->Canvas().Pixels(0, 0), TColor(0xF9F9F9));
  // Counts pure black pixels; smoothed edges have other shades, hence the low limit of 3.
  int sombres = 0;
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) sombres += bitmap->Canvas().Pixels(x, y) == clBlack ? 1 : 0;
  EXPECT_GT(sombres, 3) << "the magnifier is drawn";
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// --- Pictures ---

// Three pictogram entries (the first under the mouse, the second disabled)
// and a sub-menu that brings the count above fifteen: the search entry
// comes first, in italics.
void DessinerMenuPictos() {
  // The pictures depend on the exact fonts, so nothing is drawn unless the expected ones are in
  // place.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  PanneauMenu f;
  const TNotifyEvent clic = f.Commande("clic");
  const auto picto = [](TypeCodeChar ACode) { return TypeInfoChar::CreateBasic(ACode, clNone, efsNormal, rNormal); };
  f.Menu.AjouterItemPicto(u"Copier la liste", picto(C_icon_copier_liste), clic);
  f.Menu.AjouterItemPicto(u"Coller la liste", picto(C_icon_coller_liste), clic).SetEnabled(false);
  f.Menu.AjouterItemPicto(u"Supprimer la pièce jointe", picto(C_icon_supprimer_pj), clic);
  TDrawMenuItem& plus = f.Menu.AjouterItemPicto(u"Plus", TypeInfoChar(), nullptr);
  // The three pictogram entries, the disabled one included, and these 13 make 16, just enough for
  // the search entry. "Plus" has no click and does not count.
  f.AjouterCommandes(plus, 13);
  std::unique_ptr<TBitmap> capture;
  f.PendantMenu = [&] {
    if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreMenuExpose()) << "le menu n'a pas été exposé en 10 s";
    const std::vector<TRect> entrees = EntreesMenuOuvert();
    // The search entry, its line and the four entries added above; the 13 others are in the closed
    // sub-menu.
    ASSERT_EQ(entrees.size(), 6u);
    // Position 2 is the first pictogram entry, after the search entry and its line; the mouse is
    // moved over it to show it selected.
    const TRect& r = entrees[2];
    SimulerSourisMenu(ActionSouris::Deplacement, TPoint{r.Left + 30, (r.Top + r.Bottom) / 2});
    capture = CaptureMenuOuvert();
  };
  f.ClicDroit();
  // The assertions inside the posted action do not stop this function, so a capture that was not
  // made has to be caught here.
  ASSERT_TRUE(capture);
  EXPECT_TRUE(ComparerAvecReference(*capture, "menu-pictos"));
}

// The search window as it opens: its caption, the box with its hint, the
// close button.
void DessinerFenetreRecherche() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  MenuRecherche f;
  std::unique_ptr<TBitmap> capture;
  f.Chercher([&](TKBCustomForm& AFiche, TKBSmartSearch&) {
    // Under a real X server the window appears and becomes active some time later; a capture taken
    // too early would miss that state.
    if (SessionXvfb::EstSousXvfb())
      ASSERT_TRUE(AttendreFenetreActive(AFiche)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
    TraiterEvenements();
    capture = CaptureControle(AFiche);
    // Closes the window once the picture is taken; otherwise Chercher() would record it as left
    // open.
    AFiche.SetModalResult(mrCancel);
  });
  TraiterEvenements();
  ASSERT_TRUE(capture);
  EXPECT_TRUE(ComparerAvecReference(*capture, "menu-recherche"));
}

TEST(TKBPopupMenuReference, PictogramEntriesNormalSelectedDisabledAndTheSearchEntry) { DessinerMenuPictos(); }
// The same drawing under a second suite name, which lets the last test pick these cases by filter
// and run them in an X session.
TEST(TKBPopupMenuReferenceSousXvfb, PictogramEntriesNormalSelectedDisabledAndTheSearchEntry) { DessinerMenuPictos(); }
TEST(TKBPopupMenuReference, TheSearchWindow) { DessinerFenetreRecherche(); }
TEST(TKBPopupMenuReferenceSousXvfb, TheSearchWindow) { DessinerFenetreRecherche(); }

TEST(TKBPopupMenuReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBPopupMenuReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // An exit code of 0 could also come from a filter that matched nothing, so the number of passed
  // tests is checked too. A case added to that suite changes this number.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
