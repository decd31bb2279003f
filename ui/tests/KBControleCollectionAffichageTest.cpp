#include "ui/controls/KBControleCollectionAffichage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/properties/JeuxCouleurs.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/Dpi.h"

namespace orv {
namespace {

// What the open menu of a tab is asked to do, run inside the menu's run once it shows.
using TActionMenuOnglet = std::function<void(TPopupMenu& AMenu)>;

// A tab that lets the test act while its menu is open (the shell's tab classes come the same way).
class TOngletEssai : public TGraphicTab {
public:
  TOngletEssai(TKBControleCollectionAffichage& ABande, TObjetAffichage& AObjet, TActionMenuOnglet& AAction,
               std::vector<std::string>& AJournal)
      : TGraphicTab(ABande, AObjet), FAction(AAction), FJournal(AJournal) {}

  TPopupMenu* CreerMenu() override {
    TPopupMenu* menu = TGraphicTab::CreerMenu();
    if (!menu) return nullptr;
    menu->OnPopup = [this, menu](TComponent&) {
      std::string libelles;
      for (int i = 0; i < menu->Items().Count(); ++i) {
        const TMenuItem* element = menu->Items().Items(i);
        libelles += (i ? "|" : "") + UTF8Encode(element->Caption());
        if (element->Count() > 0) libelles += ">" + std::to_string(element->Count());
      }
      FJournal.push_back("menu " + UTF8Encode(ObjetAffichage().Identifiant()) + " " + libelles);
      // Posted now, run by the menu's own turn of the loop once it shows; whatever the action
      // does, the menu is closed at its end so that a failing test never hangs.
      BoucleEssais().Poster([this, menu] {
        if (FAction) FAction(*menu);
        FermerMenus();
      });
    };
    return menu;
  }

private:
  TActionMenuOnglet& FAction;
  std::vector<std::string>& FJournal;
};

// A shown form with a strip along its top and four tabs: two work groups with pages (one page
// with a sub-page, one without caption), a plain object, and a group with short captions.
class BandeOnglets : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(VerifierPolicesEpinglees(), "");
    AvancerTemps(2000);  // the clock of the test, past the delay of any menu closed by a test before
    Forme.SetBounds(40, 40, 500, 200);
    Bande = new TKBControleCollectionAffichage(&Forme);
    Bande->SetParent(&Forme);
    Bande->SetBounds(0, 0, 500, 30);
    Bande->SetClasseOnglet([this](TKBControleCollectionAffichage& ABande, TObjetAffichage& AObjet) {
      return PtrOnglet(new TOngletEssai(ABande, AObjet, PendantMenu, Journal));
    });
    Bande->OnPageActivate = [this](TComponent&, TObjetAffichage& AObjet) {
      Journal.push_back("active " + UTF8Encode(AObjet.Identifiant()));
    };
    Bande->OnPageEnter = [this](TComponent&, TObjetAffichage& AObjet) {
      Journal.push_back("entre " + UTF8Encode(AObjet.Identifiant()));
    };
    Bande->OnPageLeave = [this](TComponent&, TObjetAffichage& AObjet) {
      Journal.push_back("sort " + UTF8Encode(AObjet.Identifiant()));
    };

    Planning = Ajouter(Racine, u"PLANNING", u"Planning", JeuxCouleurs()[0]);
    Utilisateurs = Ajouter(Racine, u"UTILISATEURS", u"UTILISATEURS", JeuxCouleurs()[1]);
    Liste = Ajouter(Pages(Utilisateurs), u"LISTE", u"Liste des utilisateurs");
    Profils = Ajouter(Pages(Utilisateurs), u"PROFILS", u"Profils");
    Ajouter(Pages(Utilisateurs), u"DROITS", u"");
    Publication = Ajouter(Racine, u"PUBLICATION", u"Publication", JeuxCouleurs()[2]);
    Etat = Ajouter(Pages(Publication), u"ETAT", u"État");
    Reglages = Ajouter(Pages(Publication), u"REGLAGES", u"Réglages");
    Ajouter(Pages(Reglages), u"SERVEUR", u"Serveur web");
    Sauvegarde = Ajouter(Racine, u"SAUVEGARDE", u"Sauvegarde");
    Forme.Show();
    TraiterEvenements();
  }

  void TearDown() override { FermerMenus(); }

  template <class T = TObjetAffichage, class... A>
  TObjetAffichage* Ajouter(TCollectionAffichage& ACollection, StringView AId, StringView ALibelle, A&&... AArgs) {
    TObjetAffichage* objet = ACollection.Creer<T>(AId, std::forward<A>(AArgs)...);
    objet->Libelle = String(ALibelle);
    objet->OnActivation = [this](TObjetAffichage& AObjet, bool, bool ACible) {
      if (ACible) Journal.push_back("cible " + UTF8Encode(AObjet.Identifiant()));
    };
    return objet;
  }
  TObjetAffichage* Ajouter(TCollectionAffichage& ACollection, StringView AId, StringView ALibelle,
                           const TJeuxCouleurs& AJeu) {
    return Ajouter<TGroupeDeTravail>(ACollection, AId, ALibelle, AJeu);
  }
  static TCollectionAffichage& Pages(TObjetAffichage* AObjet) {
    if (!AObjet->SousCollection()) AObjet->SetSousCollection(std::make_unique<TCollectionAffichage>(AObjet));
    return *AObjet->SousCollection();
  }
  TGraphicTab& Onglet(const TObjetAffichage* AObjet) {
    TGraphicTab* onglet = Bande->OngletDe(AObjet);
    EXPECT_NE(onglet, nullptr);
    return *onglet;
  }
  // The mouse moves onto the tab's point (its middle by default), for the platform's windows and
  // for the cursor position the hover timer reads.
  void Survoler(TGraphicTab& AOnglet, std::optional<TPoint> APoint = std::nullopt) {
    const TPoint p = APoint.value_or(TPoint{AOnglet.Width() / 2, AOnglet.Height() / 2});
    // The window manager gives the form back its activation once a menu has closed; without a
    // screen the test does it.
    ActiverFenetre(Forme);
    TraiterEvenements();
    Curseur.reset();
    Curseur.emplace(DefinirPositionCurseurEssai(AOnglet.ClientToScreen(p)));
    SimulerEntree(AOnglet, p);
  }
  void PlacerCurseur(TPoint APointEcran) {
    Curseur.reset();
    Curseur.emplace(DefinirPositionCurseurEssai(APointEcran));
  }
  // The hover timer ticks every 100 ms; the loop does not catch up missed periods, so time moves
  // tick by tick.
  static void AvancerParPas(int AMs) {
    for (int t = 0; t < AMs; t += 100) AvancerTemps(100);
  }
  bool JournalContient(const std::string& ALigne) const {
    return std::find(Journal.begin(), Journal.end(), ALigne) != Journal.end();
  }

  TForm Forme{nullptr};
  TKBControleCollectionAffichage* Bande = nullptr;
  TCollectionAffichage Racine{nullptr};
  TObjetAffichage* Planning = nullptr;
  TObjetAffichage* Utilisateurs = nullptr;
  TObjetAffichage* Liste = nullptr;
  TObjetAffichage* Profils = nullptr;
  TObjetAffichage* Publication = nullptr;
  TObjetAffichage* Etat = nullptr;
  TObjetAffichage* Reglages = nullptr;
  TObjetAffichage* Sauvegarde = nullptr;
  TActionMenuOnglet PendantMenu;
  std::vector<std::string> Journal;
  std::optional<GardeEssai> Curseur;
};

// --- Tabs and their layout ---

TEST_F(BandeOnglets, AHiddenCurrentObjectGivesWayToTheLastVisibleOne) {
  Sauvegarde->Visible = false;
  Racine.SetObjetAffichageCourant(Sauvegarde);
  Bande->SetCollection(&Racine);
  EXPECT_EQ(Racine.ObjetAffichageCourant(), Publication);
  EXPECT_EQ(Journal, (std::vector<std::string>{"active PUBLICATION"}));
  // One tab per visible object, kept from the last object to the first, placed in collection order.
  ASSERT_EQ(Bande->Onglets().size(), 3u);
  EXPECT_EQ(&Bande->Onglets()[0]->ObjetAffichage(), Publication);
  EXPECT_EQ(&Bande->Onglets()[2]->ObjetAffichage(), Planning);
  EXPECT_EQ(Onglet(Planning).Left(), 0);
  EXPECT_EQ(Onglet(Utilisateurs).Left(), Onglet(Planning).Width());
  EXPECT_EQ(Onglet(Publication).Left(), Onglet(Planning).Width() + Onglet(Utilisateurs).Width());
  EXPECT_EQ(Onglet(Planning).Height(), 30);

  // A visible and active current object stays; a disabled strip chooses none.
  Journal.clear();
  Racine.SetObjetAffichageCourant(Planning);
  Bande->SetCollection(&Racine);
  EXPECT_EQ(Racine.ObjetAffichageCourant(), Planning);
  Bande->SetEnabled(false);
  EXPECT_EQ(Racine.ObjetAffichageCourant(), nullptr);
  Bande->SetCollection(&Racine);
  EXPECT_EQ(Racine.ObjetAffichageCourant(), nullptr);
  for (const PtrOnglet& onglet : Bande->Onglets()) EXPECT_FALSE(onglet->Enabled());
  EXPECT_EQ(Journal, (std::vector<std::string>{"active PLANNING"}));
}

// Full captions while they fit, short ones next, then the other tabs shrink in proportion around
// the current tab, which keeps its width.
TEST_F(BandeOnglets, CaptionsShortenThenTheOtherTabsShrinkAroundTheCurrentOne) {
  Planning->Libelle = u"Planning des cours de l'établissement";
  Planning->LibelleCourt = u"Planning";
  Utilisateurs->Libelle = u"Utilisateurs et profils de la console";
  Utilisateurs->LibelleCourt = u"Utilisateurs";
  Publication->Libelle = u"Publication des emplois du temps";
  Publication->LibelleCourt = u"Publication";
  Racine.SetObjetAffichageCourant(Utilisateurs);
  Bande->SetCollection(&Racine);
  int longues = 0;
  int courtes = 0;
  for (const PtrOnglet& o : Bande->Onglets()) {
    longues += o->LargeurPourMode(0);
    courtes += o->LargeurPourMode(1);
  }
  ASSERT_LT(courtes, longues);

  struct Cas {
    int Largeur;
    uint8_t Mode;
  };
  for (const Cas c : {Cas{longues + 1, 0}, Cas{longues, 1}, Cas{courtes + 1, 1}, Cas{courtes - 60, 1}}) {
    SCOPED_TRACE(c.Largeur);
    Bande->SetWidth(c.Largeur);
    EXPECT_EQ(Bande->ModeLibelle(), c.Mode);
    TGraphicTab& courant = Onglet(Utilisateurs);
    EXPECT_EQ(courant.Libelle(), courant.LibellePourMode(c.Mode));
    EXPECT_EQ(courant.Width(), courant.LargeurPourMode(c.Mode));
    const int total = (c.Mode == 0 ? longues : courtes);
    const double ratio = total > c.Largeur ? double(c.Largeur - courant.Width()) / (total - courant.Width()) : 1.0;
    int x = 0;
    for (TObjetAffichage* objet : {Planning, Utilisateurs, Publication, Sauvegarde}) {
      TGraphicTab& o = Onglet(objet);
      if (&o != &courant) EXPECT_EQ(o.Width(), static_cast<int>(o.LargeurPourMode(c.Mode) * ratio));
      EXPECT_EQ(o.Left(), x);
      x += o.Width();
    }
    EXPECT_LE(x, c.Largeur);
  }

  // Right alignment: the same order, the last tab against the right edge.
  Bande->SetWidth(500);
  Bande->SetAlignment(taRightJustify);
  EXPECT_EQ(Onglet(Sauvegarde).Left() + Onglet(Sauvegarde).Width(), 500);
  EXPECT_EQ(Onglet(Publication).Left() + Onglet(Publication).Width(), Onglet(Sauvegarde).Left());
  EXPECT_LT(Onglet(Planning).Left(), Onglet(Utilisateurs).Left());
  // A tab is at least 40 pixels wide, and the current one takes clicks on its caption only.
  Sauvegarde->Libelle = u"S";
  Bande->Rafraichir(false);
  EXPECT_EQ(Onglet(Sauvegarde).Width(), 40);
  const TGraphicTab& courant = Onglet(Utilisateurs);
  EXPECT_TRUE(courant.ContientPoint(TPoint{courant.LargeurTexte(courant.Libelle()) - 1, 5}));
  // The widths measured follow the tab's font.
  const int avant = courant.LargeurTexte(courant.Libelle());
  Onglet(Utilisateurs).Font().SetSize(14);
  EXPECT_GT(courant.LargeurTexte(courant.Libelle()), avant);
}

TEST_F(BandeOnglets, RefreshingFollowsTheCollectionAndKeepsTheTabsOfTheObjectsStillShown) {
  Bande->SetCollection(&Racine);
  TGraphicTab* planning = Bande->OngletDe(Planning);
  TGraphicTab* sauvegarde = Bande->OngletDe(Sauvegarde);
  Utilisateurs->Visible = false;
  Publication->Actif = false;
  Bande->Rafraichir(true);  // kept as they are
  EXPECT_EQ(Bande->Onglets().size(), 4u);
  Bande->Rafraichir(false);
  ASSERT_EQ(Bande->Onglets().size(), 3u);
  EXPECT_EQ(Bande->OngletDe(Utilisateurs), nullptr);
  EXPECT_EQ(Bande->OngletDe(Planning), planning);
  EXPECT_EQ(Bande->OngletDe(Sauvegarde), sauvegarde);
  EXPECT_FALSE(Onglet(Publication).Enabled());
  Utilisateurs->Visible = true;
  Bande->Rafraichir(false);
  ASSERT_EQ(Bande->Onglets().size(), 4u);
  EXPECT_EQ(&Bande->Onglets()[2]->ObjetAffichage(), Utilisateurs);
  EXPECT_EQ(Onglet(Utilisateurs).Left(), planning->Width());
}

// A pictogram makes a square tab that opens no menu; standing, the tabs stack downwards.
TEST_F(BandeOnglets, PictogramTabsAreSquareAndAVerticalStripStacksItsTabs) {
  Sauvegarde->InfoChar = TypeInfoChar::CreateBasic(C_icon_utilisateur, clNone, efsNormal, rNormal);
  Pages(Sauvegarde);
  Ajouter(Pages(Sauvegarde), u"JOURNAL", u"Journal");
  Racine.SetObjetAffichageCourant(Planning);
  Bande->SetCollection(&Racine);
  TGraphicTab& sauvegarde = Onglet(Sauvegarde);
  EXPECT_FALSE(sauvegarde.SansPictogramme());
  EXPECT_EQ(sauvegarde.Width(), 30);
  EXPECT_EQ(sauvegarde.LargeurPourMode(0), 30);
  Survoler(sauvegarde);
  AvancerParPas(3000);
  EXPECT_FALSE(JournalContient("menu SAUVEGARDE Journal")) << ::testing::PrintToString(Journal);

  TKBControleCollectionAffichage& colonne = *new TKBControleCollectionAffichage(&Forme);  // the form frees it
  colonne.SetParent(&Forme);
  colonne.SetBounds(0, 40, 120, 150);
  colonne.SetOrientation(OGT_Vertical);
  colonne.SetCollection(&Racine);
  int y = 0;
  for (TObjetAffichage* objet : {Planning, Utilisateurs, Publication}) {
    TGraphicTab& o = *colonne.OngletDe(objet);
    EXPECT_EQ(o.Top(), y);
    EXPECT_EQ(o.Width(), 120);
    EXPECT_EQ(o.Height(), std::max(40, o.LargeurPourMode(colonne.ModeLibelle())));
    y += o.Height();
  }
}

// --- Clicks ---

TEST_F(BandeOnglets, AClickActivatesTheTabsObjectAfterAskingTheOwner) {
  Racine.SetObjetAffichageCourant(Planning);
  Bande->SetCollection(&Racine);
  Bande->OnPageEnter = nullptr;
  Bande->OnPageLeave = nullptr;
  bool autoriser = false;
  int questions = 0;
  Bande->OnQueryPageActivate = [&](TComponent&, TObjetAffichage& AObjet, bool& AActiver) {
    ++questions;
    EXPECT_FALSE(AActiver);
    Journal.push_back("question " + UTF8Encode(AObjet.Identifiant()));
    AActiver = autoriser;
  };
  Journal.clear();
  SimulerClic(Onglet(Publication), TPoint{10, 10});
  EXPECT_EQ(Racine.ObjetAffichageCourant(), Planning);
  EXPECT_EQ(Journal, (std::vector<std::string>{"question PUBLICATION"}));

  // Clicked again at once (a double click for the platform): the tab hears
  // a second click, asks again and changes with its events.
  autoriser = true;
  Journal.clear();
  SimulerClic(Onglet(Publication), TPoint{10, 10});
  EXPECT_EQ(Racine.ObjetAffichageCourant(), Publication);
  // Without its parents: the pages below are left as they are.
  EXPECT_EQ(Journal, (std::vector<std::string>{"question PUBLICATION", "cible PUBLICATION", "active PUBLICATION"}));

  // The current tab clicked again, a press on one tab released on another, a disabled tab: nothing.
  Sauvegarde->Actif = false;
  Bande->Rafraichir(false);
  Journal.clear();
  AvancerTemps(1000);
  SimulerClic(Onglet(Publication), TPoint{10, 10});
  AvancerTemps(1000);
  SimulerSouris(Onglet(Utilisateurs), ActionSouris::Appui, mbLeft, TPoint{10, 10});
  SimulerSouris(Onglet(Utilisateurs), ActionSouris::Relache, mbLeft,
                TPoint{Onglet(Utilisateurs).Width() + Onglet(Publication).Width() / 2, 10});
  AvancerTemps(1000);
  SimulerClic(Onglet(Sauvegarde), TPoint{10, 10});
  EXPECT_TRUE(Journal.empty()) << Journal.front();
  EXPECT_EQ(Racine.ObjetAffichageCourant(), Publication);
  EXPECT_EQ(questions, 2);
}

// --- Hover menus ---

TEST_F(BandeOnglets, RestingOnATabWithPagesOpensItsMenuAtItsBottomLeftCorner) {
  Racine.SetObjetAffichageCourant(Planning);
  Bande->SetCollection(&Racine);
  TGraphicTab& utilisateurs = Onglet(Utilisateurs);
  TPoint pointMenu;
  PendantMenu = [&](TPopupMenu& AMenu) {
    pointMenu = AMenu.PopupPoint();
    Journal.push_back(MenuOuvert() ? "ouvert" : "fermé");
  };
  Journal.clear();
  Survoler(utilisateurs);
  EXPECT_TRUE(utilisateurs.Survole());
  AvancerParPas(1500);
  EXPECT_EQ(Journal, (std::vector<std::string>{"entre UTILISATEURS"}));
  AvancerTemps(100);
  ASSERT_EQ(Journal.size(), 3u);
  // Named pages in order; a page without caption shows its identifier and the reminder.
  EXPECT_EQ(Journal[1], "menu UTILISATEURS Liste des utilisateurs|Profils|DROITS Oubli de la description !");
  EXPECT_EQ(Journal[2], "ouvert");
  EXPECT_EQ(pointMenu, utilisateurs.ClientToScreen(TPoint{0, utilisateurs.Height()}));
  EXPECT_EQ(utilisateurs.Color(), Utilisateurs->GetCouleurClaire());
  // The cursor still on the tab: it stays hot, the timer has stopped.
  EXPECT_TRUE(utilisateurs.Survole());
  AvancerParPas(2000);
  EXPECT_EQ(Journal.size(), 3u);

  // A page with visible sub-pages is a sub-menu.
  Journal.clear();
  Survoler(Onglet(Publication));
  AvancerParPas(1600);
  EXPECT_TRUE(JournalContient("menu PUBLICATION État|Réglages>1")) << ::testing::PrintToString(Journal);
}

TEST_F(BandeOnglets, AfterAMenuClosedTheNextTabOpensItsMenuAtOnceForOneAndAHalfSeconds) {
  Racine.SetObjetAffichageCourant(Planning);
  Bande->SetCollection(&Racine);
  Survoler(Onglet(Utilisateurs));
  AvancerParPas(1600);
  ASSERT_TRUE(JournalContient("menu UTILISATEURS Liste des utilisateurs|Profils|DROITS Oubli de la description !"));

  Journal.clear();
  AvancerTemps(1300);
  Survoler(Onglet(Publication));
  AvancerTemps(100);
  EXPECT_EQ(Journal,
            (std::vector<std::string>{"sort UTILISATEURS", "entre PUBLICATION", "menu PUBLICATION État|Réglages>1"}));

  // Past the delay, the menu waits for the whole rest again.
  Journal.clear();
  AvancerTemps(1500);
  Survoler(Onglet(Utilisateurs));
  AvancerParPas(1000);
  EXPECT_EQ(Journal, (std::vector<std::string>{"sort PUBLICATION", "entre UTILISATEURS"}));
}

TEST_F(BandeOnglets, TheMenuClosesWhenTheMouseLeavesBothTheTabAndTheMenu) {
  Racine.SetObjetAffichageCourant(Planning);
  Bande->SetCollection(&Racine);
  TGraphicTab& utilisateurs = Onglet(Utilisateurs);
  std::vector<std::string> etats;
  PendantMenu = [&](TPopupMenu&) {
    // Over the menu's first entry, then over the tab again: it stays open.
    const std::vector<TRect> entrees = EntreesMenuOuvert();
    ASSERT_FALSE(entrees.empty());
    PlacerCurseur(TPoint{(entrees[0].Left + entrees[0].Right) / 2, (entrees[0].Top + entrees[0].Bottom) / 2});
    AvancerTemps(100);
    etats.push_back(MenuOuvert() ? "ouvert" : "fermé");
    PlacerCurseur(utilisateurs.ClientToScreen(TPoint{5, 5}));
    AvancerTemps(100);
    etats.push_back(MenuOuvert() ? "ouvert" : "fermé");
    // Below the strip, away from the menu: the next tick closes it.
    PlacerCurseur(Forme.ClientToScreen(TPoint{480, 180}));
    AvancerTemps(100);
    etats.push_back(MenuOuvert() ? "ouvert" : "fermé");
  };
  Survoler(utilisateurs);
  AvancerParPas(1600);
  EXPECT_EQ(etats, (std::vector<std::string>{"ouvert", "ouvert", "fermé"}));
  // The cursor was elsewhere when the menu closed: the tab was left.
  EXPECT_FALSE(utilisateurs.Survole());
  ASSERT_FALSE(Journal.empty());
  EXPECT_EQ(Journal.back(), "sort UTILISATEURS");
}

TEST_F(BandeOnglets, AMenuItemActivatesItsPageWithItsParentsAndTheMenuIsFreedAfterwards) {
  Racine.SetObjetAffichageCourant(Planning);
  Bande->SetCollection(&Racine);
  TGraphicTab& utilisateurs = Onglet(Utilisateurs);
  int composantsPendantActivation = -1;
  Bande->OnPageActivate = [&](TComponent&, TObjetAffichage& AObjet) {
    Journal.push_back("active " + UTF8Encode(AObjet.Identifiant()));
    composantsPendantActivation = utilisateurs.ComponentCount();
  };
  PendantMenu = [&](TPopupMenu&) {
    const std::vector<TRect> entrees = EntreesMenuOuvert();
    ASSERT_EQ(entrees.size(), 3u);
    const TPoint p{(entrees[1].Left + entrees[1].Right) / 2, (entrees[1].Top + entrees[1].Bottom) / 2};
    SimulerSourisMenu(ActionSouris::Deplacement, p);
    SimulerSourisMenu(ActionSouris::Appui, p);
    SimulerSourisMenu(ActionSouris::Relache, p);
  };
  Survoler(utilisateurs);
  Journal.clear();
  AvancerParPas(1600);
  TraiterEvenements();
  EXPECT_EQ(Racine.ObjetAffichageCourant(), Utilisateurs);
  EXPECT_EQ(Utilisateurs->SousCollection()->ObjetAffichageCourant(), Profils);
  EXPECT_TRUE(JournalContient("cible PROFILS"));
  ASSERT_FALSE(Journal.empty());
  EXPECT_EQ(Journal.back(), "active UTILISATEURS");
  // The menu (owned by the tab) was still there for the click, and freed by the posted message.
  EXPECT_EQ(composantsPendantActivation, 1);
  EXPECT_EQ(utilisateurs.ComponentCount(), 0);

  // A refusal of the owner leaves the pages as they are.
  Bande->OnQueryPageActivate = [](TComponent&, TObjetAffichage&, bool& AActiver) { AActiver = false; };
  PendantMenu = [&](TPopupMenu&) {
    const std::vector<TRect> entrees = EntreesMenuOuvert();
    ASSERT_EQ(entrees.size(), 3u);
    const TPoint p{(entrees[0].Left + entrees[0].Right) / 2, (entrees[0].Top + entrees[0].Bottom) / 2};
    SimulerSourisMenu(ActionSouris::Deplacement, p);
    SimulerSourisMenu(ActionSouris::Appui, p);
    SimulerSourisMenu(ActionSouris::Relache, p);
  };
  AvancerTemps(2000);
  Survoler(Onglet(Planning));
  Survoler(utilisateurs);
  AvancerParPas(1600);
  TraiterEvenements();
  EXPECT_EQ(Utilisateurs->SousCollection()->ObjetAffichageCourant(), Profils);
  EXPECT_EQ(utilisateurs.ComponentCount(), 0);
}

// --- Addresses and the entities' interface ---

TEST_F(BandeOnglets, AnAddressActivatesThePageItReachesOrTheTabsOwnObject) {
  Racine.SetObjetAffichageCourant(Planning);
  Bande->SetCollection(&Racine);
  Pages(Utilisateurs).SetObjetAffichageCourant(Liste);
  struct Cas {
    const char16_t* Adresse;
    bool Forcer;
    TObjetAffichage* Onglet;
    std::vector<std::string> Attendu;
  };
  const Cas cas[] = {
      // Deeper than the tree: the tab's own object with its parents.
      {u"UTILISATEURS.PROFILS.DETAIL", false, Utilisateurs, {"cible UTILISATEURS", "active UTILISATEURS"}},
      // The page reached, not the one the current chain shows: with its parents.
      {u"UTILISATEURS.PROFILS", true, Utilisateurs, {"cible PROFILS", "active UTILISATEURS"}},
      // A part naming no page: the current page of that level.
      {u"publication.INCONNU", false, Publication, {"cible ETAT", "active PUBLICATION"}},
      // The current tab without forcing: none, nothing activated.
      {u"PUBLICATION", false, nullptr, {}},
      {u"INCONNU.PROFILS", true, nullptr, {}},
      {u"", true, nullptr, {}},
  };
  Pages(Publication).SetObjetAffichageCourant(Etat);
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Adresse));
    Journal.clear();
    TGraphicTab* onglet = Bande->SelectionnerParAdresse(c.Adresse, c.Forcer);
    EXPECT_EQ(onglet ? &onglet->ObjetAffichage() : nullptr, c.Onglet);
    EXPECT_EQ(Journal, c.Attendu);
  }

  // The same through the entities' interface, found by its identifier.
  void* brut = nullptr;
  ASSERT_EQ(Bande->QueryInterface(IControleAffichage::IID, &brut), S_OK);
  auto* controle = static_cast<IControleAffichage*>(brut);
  Journal.clear();
  EXPECT_EQ(controle->AfficherAdresse(u"UTILISATEURS.LISTE.X", false), Utilisateurs);
  EXPECT_EQ(Journal, (std::vector<std::string>{"cible UTILISATEURS", "active UTILISATEURS"}));
  EXPECT_EQ(controle->AfficherAdresse(u"AUTRE", true), nullptr);
  Journal.clear();
  controle->SelectionnerOnglet(Sauvegarde);
  EXPECT_EQ(Racine.ObjetAffichageCourant(), Sauvegarde);
  ASSERT_FALSE(Journal.empty());
  EXPECT_EQ(Journal.back(), "active SAUVEGARDE");
  controle->SetActif(false);
  for (const PtrOnglet& onglet : Bande->Onglets()) EXPECT_FALSE(onglet->Enabled());
  EXPECT_EQ(Racine.ObjetAffichageCourant(), nullptr);
  controle->SetActif(true);
  for (const PtrOnglet& onglet : Bande->Onglets()) EXPECT_TRUE(onglet->Enabled());
}

// --- Reference pictures ---

// Current, hot and plain tabs, with the separators between plain ones, and a square pictogram tab,
// from the left; ADernier is a plain tab's caption (a glyph less must be seen).
std::unique_ptr<TBitmap> CaptureBandeOnglets(StringView ADernier) {
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 460, 30);
  auto& bande = *new TKBControleCollectionAffichage(&forme);  // the form frees it
  bande.SetParent(&forme);
  bande.SetBounds(0, 0, 460, 30);
  TCollectionAffichage racine(nullptr);
  racine.Creer<TGroupeDeTravail>(u"PLANNING", JeuxCouleurs()[0])->Libelle = u"Planning";
  racine.Creer<TGroupeDeTravail>(u"UTILISATEURS", JeuxCouleurs()[1])->Libelle = u"UTILISATEURS";
  racine.Creer<TGroupeDeTravail>(u"PUBLICATION", JeuxCouleurs()[2])->Libelle = u"Publication";
  racine.Creer(u"SALLES")->Libelle = u"Salles";
  racine.Creer(u"SAUVEGARDE")->Libelle = String(ADernier);
  racine.Creer(u"COMPTE")->InfoChar = TypeInfoChar::CreateBasic(C_icon_utilisateur, clNone, efsNormal, rNormal);
  racine.SetObjetAffichageCourant(racine.GetItemFromID(u"UTILISATEURS"));
  bande.SetCollection(&racine);
  forme.Show();
  if (SessionXvfb::EstSousXvfb())
    EXPECT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  TGraphicTab& survole = *bande.OngletDe(racine.GetItemFromID(u"PUBLICATION"));
  SimulerEntree(survole);
  EXPECT_TRUE(survole.Survole());
  std::unique_ptr<TBitmap> image = CaptureControle(bande);
  SimulerSortie(survole);
  TUTabTimer::Arreter();
  return image;
}

void DessinerBandeOnglets() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_TRUE(ComparerAvecReference(*CaptureBandeOnglets(u"Sauvegarde"), "onglets-bande"));
}

// Long captions with short forms, too wide even short: the current tab whole, the others shrunk.
void DessinerOngletsRetrecis() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 300, 30);
  auto& bande = *new TKBControleCollectionAffichage(&forme);  // the form frees it
  bande.SetParent(&forme);
  bande.SetBounds(0, 0, 300, 30);
  TCollectionAffichage racine(nullptr);
  const char16_t* libelles[][2] = {{u"Planning des cours", u"Planning"},
                                   {u"Utilisateurs de la console", u"Utilisateurs"},
                                   {u"Publication sur le web", u"Publication"},
                                   {u"Sauvegarde et archivage", u"Sauvegarde"}};
  for (auto& l : libelles) {
    TObjetAffichage* objet = racine.Creer<TGroupeDeTravail>(l[1], JeuxCouleurs()[3]);
    objet->Libelle = l[0];
    objet->LibelleCourt = l[1];
  }
  racine.SetObjetAffichageCourant(racine.GetItemFromIndex(1));
  bande.SetCollection(&racine);
  EXPECT_EQ(bande.ModeLibelle(), 1);
  forme.Show();
  if (SessionXvfb::EstSousXvfb())
    EXPECT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(bande), "onglets-retrecis"));
}

TEST(BandeOngletsReference, CurrentHotAndPlainTabs) { DessinerBandeOnglets(); }
TEST(BandeOngletsReference, ShortCaptionsAndShrunkTabs) { DessinerOngletsRetrecis(); }

TEST(BandeOngletsReference, AMissingGlyphFailsTheComparison) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_FALSE(ComparerAvecReference(*CaptureBandeOnglets(u"Sauvegard"), "onglets-bande"));
}

TEST(BandeOngletsReferenceSousXvfb, CurrentHotAndPlainTabs) { DessinerBandeOnglets(); }
TEST(BandeOngletsReferenceSousXvfb, ShortCaptionsAndShrunkTabs) { DessinerOngletsRetrecis(); }

TEST(BandeOngletsReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("BandeOngletsReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
