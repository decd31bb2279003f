/*
 * Drives an HTML viewer's context menu with simulated input and checks what its commands do, from
 * clipboard copies to debugger and source windows and saved files. The fixture first sets
 * process-wide state (environment variables, debug option, remembered rectangle, monitors); a test
 * then calls Ouvrir to build the viewer and runs commands through MenuA or by clicking an item
 * directly. Factories registered by a test give the viewer objects that record calls in vectors
 * the test reads afterwards. A shell script standing for the desktop opener logs the path it
 * receives. The form owns the viewer, so FVue dangles once FForme is reset.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/html/BlockHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A TDateTime counts days, so .5 is noon and the two fractions add 7 minutes and 9 seconds. The
// saved file's name carries this time, so a fixed value gives two saves the same name.
constexpr TDateTime kInstantEssai = 46371.5 + 7.0 / 24 / 60 + 9.0 / 86400;  // 15/12/2026 12:07:09

// Makes the viewer's wall clock member public so that the fixture can replace it with a fixed
// instant.
class VueMenu : public TKBHTMLViewer {
public:
  using TKBCustomHTMLViewer::FHorlogeMur;
  using TKBHTMLViewer::TKBHTMLViewer;
};

// A debugger that records what it is asked and shows its window, a plain form freed by the viewer.
class DebogueurEssai : public TObjetInterfacable, public IDebogueurHtml {
  ORV_CLASSE(DebogueurEssai, TObjetInterfacable, IDebogueurHtml)
public:
  // The journal is the factory's vector, held by reference, so the factory must outlive the calls
  // made on the debugger.
  DebogueurEssai(bool AAuto, std::vector<std::string>& AJournal)
      : TObjetInterfacable(AAuto), FJournal(AJournal), FFenetre(new TForm(nullptr)) {
    FFenetre->SetBounds(5, 5, 100, 80);
    // The weak pointer expires when the form is destroyed. FFenetre dangles from then on, which is
    // why Fenetre tests the token before returning it and FenetreLiberee reads only the token.
    FVivante = FFenetre->JetonVie();
  }
  TCustomForm* Fenetre() override { return FVivante.expired() ? nullptr : FFenetre; }
  void Afficher() override {
    FJournal.push_back("afficher");
    FFenetre->Show();
  }
  void AfficherNoeud(THtmlContent* ANoeud) override {
    FJournal.push_back("noeud " + UTF8Encode(THtmlDocument::GetNodeText(ANoeud)));
  }
  bool FenetreLiberee() const { return FVivante.expired(); }

private:
  std::vector<std::string>& FJournal;
  TForm* FFenetre;
  std::weak_ptr<const bool> FVivante;
};

class FabriqueDebogueurEssai : public TObjetInterfacable, public IFabriqueDebogueurHtml {
  ORV_CLASSE(FabriqueDebogueurEssai, TObjetInterfacable, IFabriqueDebogueurHtml)
public:
  using TObjetInterfacable::TObjetInterfacable;
  Ref<IDebogueurHtml> CreerDebogueur(TKBCustomHTMLViewer& AVue) override {
    Vue = &AVue;
    // Dernier holds its own reference besides the one returned, so a test can still ask whether
    // the window was freed after the viewer has dropped its debugger.
    Dernier = Creer<DebogueurEssai>(true, Journal);
    Journal.push_back("creer");
    return Ref<IDebogueurHtml>(Dernier.get());
  }
  std::vector<std::string> Journal;
  Ref<DebogueurEssai> Dernier;
  TKBCustomHTMLViewer* Vue = nullptr;
};

// A source window that records how it was shown and keeps the apply action.
struct AffichageSource {
  String Texte;
  TRect Rect;
  // Empty when the text is shown without a way to apply changes, as for extracted text.
  TAppliquerSourceHtml Appliquer;
};

class FenetreSourceEssai : public TObjetInterfacable, public IFenetreSourceHtml {
  ORV_CLASSE(FenetreSourceEssai, TObjetInterfacable, IFenetreSourceHtml)
public:
  FenetreSourceEssai(bool AAuto, std::vector<AffichageSource>& AAffichages)
      : TObjetInterfacable(AAuto), FAffichages(AAffichages) {}
  void Afficher(StringView ATexte, const TRect& ARect, TAppliquerSourceHtml AAppliquer) override {
    // The action is moved into the record so that a test can run it later, as a user applying an
    // edited source would, with no real window.
    FAffichages.push_back({String(ATexte), ARect, std::move(AAppliquer)});
  }

private:
  std::vector<AffichageSource>& FAffichages;
};

class FabriqueSourceEssai : public TObjetInterfacable, public IFabriqueFenetreSourceHtml {
  ORV_CLASSE(FabriqueSourceEssai, TObjetInterfacable, IFabriqueFenetreSourceHtml)
public:
  using TObjetInterfacable::TObjetInterfacable;
  Ref<IFenetreSourceHtml> CreerFenetreSource(TKBCustomHTMLViewer&) override {
    // The records go to the factory's vector, so the displays of successive windows are found
    // there in order.
    return Ref<IFenetreSourceHtml>(Creer<FenetreSourceEssai>(true, Affichages).get());
  }
  std::vector<AffichageSource> Affichages;
};

// A viewer in a shown form on a fixed monitor, with a recording desktop opener first in PATH and a
// temporary folder of the test's own; the debug option, the factories and the remembered place
// are put back after.
class MenuVue : public testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running: text rectangles and the reference
    // image depend on the fonts.
    ASSERT_EQ(VerifierPolicesEpinglees(), "");
    const fs::path script = FTemporaire / "xdg-open";
    // Appends each argument it receives to the journal on a line of its own. The stream is a
    // temporary, closed at the end of this statement, so the script is complete before it is made
    // executable.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" << (FTemporaire / "journal").string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    fs::create_directory(FTemporaire / "tmp");
    const char* path = std::getenv("PATH");
    // The old PATH stays behind the temporary folder so that other commands are still found.
    FEnvironnement.Definir("PATH", FTemporaire.Chemin().string() + ":" + (path ? path : ""));
    FEnvironnement.Definir("TMPDIR", (FTemporaire / "tmp").string());
    FDebugAvant = OptionsLibrairies().debug;
    // Shared by the whole process and therefore emptied before and after a test: a rectangle left
    // by one would change where the next one's windows open.
    RectangleFichesDebogage() = TRect{};
    AvancerTemps(2000);  // past the delay of any menu closed before
    FForme = std::make_unique<TForm>(nullptr);
    FForme->SetBounds(20, 20, 500, 400);
  }
  void TearDown() override {
    // Menus close before the form holding the viewer goes, and the factories are cleared last.
    // Resetting FForme does nothing when the test has already destroyed it.
    FermerMenus();
    FForme.reset();
    OptionsLibrairies().debug = FDebugAvant;
    TOutilsDebogageHtml::DefinirFabriqueDebogueurHtml({});
    TOutilsDebogageHtml::DefinirFabriqueFenetreSourceHtml({});
    RectangleFichesDebogage() = TRect{};
  }
  void Ouvrir(StringView AHtml) {
    FVue = new VueMenu(FForme.get());
    FVue->SetBounds(0, 0, 300, 200);
    FVue->SetParent(FForme.get());
    FVue->SetColor(clWhite);
    FVue->FHorlogeMur = [] { return kInstantEssai; };
    FForme->Show();
    TraiterEvenements();
    // Loaded once the form is shown, then followed by another round of events so that pending work
    // is done before a test reads text rectangles.
    FVue->ChargerHtml(AHtml);
    TraiterEvenements();
    SimulerSouris(FVue->Zone(), ActionSouris::Deplacement, mbLeft, TPoint{1, 1});
  }
  // A right click at APoint of the zone; AAction runs while the menu shows, which is closed after.
  void MenuA(TPoint APoint, std::function<void()> AAction) {
    // The event is raised before the menu opens, so calling AAction at once would find no entries.
    // Posting it defers it until the menu is up, and closing the menus in the same posted step
    // keeps the action from running on a closed menu. AAction is copied because the handler
    // returns first.
    FVue->OnBeforePopup = [this, AAction](TComponent&) {
      ++FAvantMenu;
      FMenuDejaAffiche = !EntreesMenuOuvert().empty();
      BoucleEssais().Poster([AAction] {
        AAction();
        FermerMenus();
      });
    };
    SimulerClic(FVue->Zone(), APoint, mbRight);
    TraiterEvenements();
  }
  std::string Journal() const {
    // Empty as long as the opener has not been run.
    return fs::exists(FTemporaire / "journal") ? FTemporaire.Lire("journal") : std::string();
  }
  THtmlInLine& Texte(StringView ATexte) {
    // Takes the first text node whose whole text equals ATexte: "Un deux" would not find "Un deux
    // trois".
    for (THtmlContent* n : FVue->Document().FlatChildNodes())
      if (auto* e = dynamic_cast<THtmlInLine*>(n); e && e->InLineType() == hiText && e->ClearText() == ATexte)
        return *e;
    ADD_FAILURE() << "pas de texte " << UTF8Encode(ATexte);
    // A reference must be returned, so a miss has to throw; the failure is recorded just before
    // with the text sought.
    throw std::runtime_error("texte");
  }
  static TPoint Centre(const TRect& ARect) {
    return TPoint{(ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2};
  }

  test::DossierTemporaire FTemporaire;
  test::SurchargeEnvironnement FEnvironnement;
  // Set when the fixture is built, hence before SetUp creates the form, and held until after
  // TearDown.
  GardeEssai FMoniteurs = DefinirMoniteursEssai({{TRect{0, 0, 1024, 768}, TRect{0, 0, 1024, 740}, 96, true}});
  bool FDebugAvant = false;
  std::unique_ptr<TForm> FForme;
  VueMenu* FVue = nullptr;
  int FAvantMenu = 0;
  bool FMenuDejaAffiche = false;
};

TEST_F(MenuVue, TheMenuShowsTheDeveloperToolsOnlyWithTheDebugOption) {
  Ouvrir(u"<p>Un deux trois</p>");
  const std::vector<String> libelles{u"Afficher les contours des blocs",
                                     u"Afficher les contours des inlines",
                                     u"Afficher les parents",
                                     u"Voir debugger",
                                     u"Voir le source",
                                     u"SaveToFile",
                                     u"Extraire le texte",
                                     u"Navigation automatique",
                                     u"Recharger",
                                     u"-",
                                     u"Copier la s\u00E9lection",
                                     u"Transformer en texte brut"};
  TPopupMenu* menu = FVue->MenuContextuel();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Items().Count(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(menu->Items().Items(i)->Caption(), libelles[static_cast<size_t>(i)]);
  EXPECT_EQ(menu->Owner(), FVue);
  EXPECT_FALSE(FVue->ElementMenu(VueMenu::emNavigation)->Enabled());

  struct TCas {
    bool Debug;
    bool SelectText;
    bool Selection;
    size_t Entrees;
  };
  // The separator counts as an entry. Without debug, the separator, the copy and the plain text
  // make 3, or 2 when SelectText is off and hides the copy. With debug the nine tools come on top:
  // 12.
  const TCas cas[] = {
      {false, true, false, 3}, {false, true, true, 3}, {false, false, false, 2}, {true, true, true, 12}};
  const TPoint mot = Centre(Texte(u"Un deux trois").Rects().front());
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Debug << c.SelectText << c.Selection);
    OptionsLibrairies().debug = c.Debug;
    FVue->SetSelectText(c.SelectText);
    if (c.Selection)
      FVue->SelectionnerTout();
    else
      FVue->EffacerSelection();
    size_t entrees = 0;
    // Reset for each case, so that 1 means this click raised the event exactly once.
    FAvantMenu = 0;
    MenuA(mot, [&] { entrees = EntreesMenuOuvert().size(); });
    EXPECT_EQ(FAvantMenu, 1);
    EXPECT_FALSE(FMenuDejaAffiche) << "raised before the menu shows";
    EXPECT_EQ(entrees, c.Entrees);
    for (int i = 0; i < VueMenu::emSeparateur; ++i)
      EXPECT_EQ(FVue->ElementMenu(static_cast<VueMenu::TElementMenu>(i))->Visible(), c.Debug);
    // Two independent states: a selection enables the copy, while SelectText decides whether it is
    // shown at all.
    EXPECT_EQ(FVue->ElementMenu(VueMenu::emCopierSelection)->Enabled(), c.Selection);
    EXPECT_EQ(FVue->ElementMenu(VueMenu::emCopierSelection)->Visible(), c.SelectText);
  }

  // The two copies, chosen in the menu.
  OptionsLibrairies().debug = false;
  FVue->SetSelectText(true);
  FVue->SelectionnerTout();
  // A different text beforehand, so that the match below proves the copy took place.
  Clipboard().SetAsText(u"avant");
  MenuA(mot, [] {
    const std::vector<TRect> entrees = EntreesMenuOuvert();
    ASSERT_EQ(entrees.size(), 3u);
    // Index 1 is the copy, after the separator at 0. The mouse steps run while the menu is open,
    // before MenuA closes it.
    const TPoint p = Centre(entrees[1]);
    SimulerSourisMenu(ActionSouris::Deplacement, p);
    SimulerSourisMenu(ActionSouris::Appui, p);
    SimulerSourisMenu(ActionSouris::Relache, p);
  });
  TraiterEvenements();
  EXPECT_EQ(Clipboard().AsText(), u"Un deux trois");
  FVue->ElementMenu(VueMenu::emTexteBrut)->Click();
  // The leading space comes from the plain text conversion and tells this result from the
  // selection copied just before.
  EXPECT_EQ(Clipboard().AsText(), u" Un deux trois");
}

TEST_F(MenuVue, PlainTextBoxesTablesAndPutsBlocksOnLines) {
  Ouvrir(u"");
  // A corner, 49 dashes and a corner make 51 columns, the width of the line drawn for a rule.
  const String haut = u"\u250C" + String(49, u'\u2500') + u"\u2510\r\n";
  const String bas = u"\u2514" + String(49, u'\u2500') + u"\u2518\r\n";
  struct TCas {
    StringView Source;
    String Attendu;
  };
  // A block begins with a space, and the next one with a line break before it. The rule follows
  // "a" on the same line, and a fieldset row has no closing bar, unlike a table row. Everything in
  // the head is dropped, even the bare "t", and the paragraph holding only spaces leaves no line.
  const TCas cas[] = {
      {u"<p>Un</p><p>Deux</p>", u" Un\r\n Deux"},
      {u"<ul><li>A</li></ul>", u"\u25CF  A"},
      {u"<table><tr><td>a</td><td>b</td></tr></table>", haut + u"\u2502  a\u2502  b\u2502 \r\n" + bas},
      {u"<fieldset><p>x</p></fieldset>", haut + u"\u2502  x\r\n" + bas},
      {u"a<hr>b<br>c", u" a" + String(51, u'\u2500') + u"\r\n b\r\n c"},
      {u"<head><meta>m</meta><link>l</link><script>s</script>t</head><p>vu</p><p>  </p><p>fin</p>", u" vu\r\n fin"},
      {u"<p><b>gras</b> et <i>pench\u00E9</i></p>", u" gras  et pench\u00E9"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Source));
    // Replaces the whole document, so no case builds on the one before.
    FVue->Document().SetHTMLString(c.Source);
    EXPECT_EQ(FVue->TransformerEnTexteBrut(), c.Attendu);
  }
}

TEST_F(MenuVue, TheDebuggerOpensOnceAndKeepsWhereTheUserClosedItAndFollowsTheHover) {
  Ouvrir(u"<p>Un <b>gras</b> mot</p>");
  TMenuItem& voir = *FVue->ElementMenu(VueMenu::emDebogueur);
  TMenuItem& navigation = *FVue->ElementMenu(VueMenu::emNavigation);
  voir.Click();
  EXPECT_EQ(FVue->Debogueur(), nullptr) << "no factory, no debugger";
  EXPECT_FALSE(voir.Checked());

  Ref<FabriqueDebogueurEssai> fabrique = Creer<FabriqueDebogueurEssai>(true);
  // Registered through a static call, not on this viewer: the same menu item that did nothing
  // above now opens a debugger.
  TOutilsDebogageHtml::DefinirFabriqueDebogueurHtml(Ref<IFabriqueDebogueurHtml>(fabrique.get()));
  voir.Click();
  ASSERT_NE(FVue->Debogueur(), nullptr);
  Ref<DebogueurEssai> premier = fabrique->Dernier;
  EXPECT_EQ(fabrique->Vue, FVue);
  EXPECT_EQ(fabrique->Journal, (std::vector<std::string>{"creer", "afficher"}));
  TCustomForm& fenetre = *premier->Fenetre();
  EXPECT_TRUE(fenetre.Visible());
  EXPECT_TRUE(voir.Checked());
  EXPECT_TRUE(navigation.Checked());
  EXPECT_TRUE(navigation.Enabled());
  FVue->OuvrirDebogueur(true);
  EXPECT_EQ(fabrique->Journal.size(), 2u) << "shown already: nothing more";

  // Hovering outlines the node on the screen and shows it in the debugger.
  const TRect gras = Texte(u"gras").Rects().front();
  SimulerSouris(FVue->Zone(), ActionSouris::Deplacement, mbLeft, Centre(gras));
  EXPECT_EQ(fabrique->Journal.back(), "noeud gras");
  const auto image = CaptureControle(FVue->Zone());
  // Sampled on the left edge halfway down, where the green outline passes.
  EXPECT_EQ(image->Canvas().Pixels(gras.Left, Centre(gras).Y), RGB(0, 255, 0));

  // Closed from the menu: the window is freed, its place is not remembered.
  voir.Click();
  EXPECT_EQ(FVue->Debogueur(), nullptr);
  EXPECT_TRUE(premier->FenetreLiberee());
  EXPECT_FALSE(voir.Checked());
  EXPECT_FALSE(navigation.Checked());
  EXPECT_FALSE(navigation.Enabled());
  EXPECT_EQ(RectangleFichesDebogage(), TRect{});

  // Closed by the user: its bounds are where the next one opens.
  voir.Click();
  Ref<DebogueurEssai> second = fabrique->Dernier;
  ASSERT_NE(second.get(), premier.get());
  second->Fenetre()->SetBounds(40, 50, 300, 200);
  second->Fenetre()->Close();
  // Lets work posted by the close finish before the checks.
  TraiterEvenements();
  EXPECT_TRUE(second->FenetreLiberee());
  EXPECT_EQ(FVue->Debogueur(), nullptr);
  EXPECT_FALSE(voir.Checked());
  // SetBounds takes a width and a height, TRect takes edges: 40 + 300 = 340 and 50 + 200 = 250.
  EXPECT_EQ(RectangleFichesDebogage(), (TRect{40, 50, 340, 250}));
  voir.Click();

  // A viewer that goes takes its debugger's window with it.
  Ref<DebogueurEssai> dernier = fabrique->Dernier;
  // Destroys the viewer while its debugger is open; voir and navigation must not be used from here
  // on.
  FForme.reset();
  EXPECT_TRUE(dernier->FenetreLiberee());
}

TEST_F(MenuVue, DebugCommandsListEveryItemWithACommandInMenuOrder) {
  Ouvrir(u"<p>texte</p>");
  const std::unique_ptr<TDbgCommandList> liste = FVue->CommandesDebug();
  std::vector<std::string> commandes;
  for (int i = 0; i < liste->Count(); ++i)
    commandes.push_back(std::to_string(liste->Items(i).Tag) + " " + UTF8Encode(liste->Items(i).Name));
  // The tag is the item's position in the menu. 7, the automatic navigation, and 9, the separator,
  // are absent.
  EXPECT_EQ(commandes,
            (std::vector<std::string>{"0 Afficher les contours des blocs", "1 Afficher les contours des inlines",
                                      "2 Afficher les parents", "3 Voir debugger", "4 Voir le source", "5 SaveToFile",
                                      "6 Extraire le texte", "8 Recharger", "10 Copier la s\u00E9lection",
                                      "11 Transformer en texte brut"}));
  // The handler clicks the item: the outline of the blocks turns on.
  liste->Items(0).Execute(liste->Items(0));
  EXPECT_TRUE(FVue->ElementMenu(VueMenu::emContoursBlocs)->Checked());
  liste->Items(0).Execute(liste->Items(0));
  EXPECT_FALSE(FVue->ElementMenu(VueMenu::emContoursBlocs)->Checked());
  // Once the viewer is gone, the list runs nothing.
  FForme.reset();
  // The list belongs to the test and outlives the viewer. Nothing is left to compare, so the check
  // is that the call returns without touching the freed item.
  liste->Items(0).Execute(liste->Items(0));
}

TEST_F(MenuVue, SourceWindowsShowTheSourceOrTheTextOfTheNodeUnderThePoint) {
  OptionsLibrairies().debug = true;
  Ouvrir(u"<p>Un <b>gras</b> mot</p>");
  FVue->ElementMenu(VueMenu::emSource)->Click();  // no factory: nothing
  Ref<FabriqueSourceEssai> fabrique = Creer<FabriqueSourceEssai>(true);
  TOutilsDebogageHtml::DefinirFabriqueFenetreSourceHtml(Ref<IFabriqueFenetreSourceHtml>(fabrique.get()));
  RectangleFichesDebogage() = TRect{1, 2, 301, 202};
  FVue->ElementMenu(VueMenu::emSource)->Click();
  ASSERT_EQ(fabrique->Affichages.size(), 1u);
  EXPECT_EQ(fabrique->Affichages[0].Texte, u"<p>Un <b>gras</b> mot</p>");
  EXPECT_EQ(fabrique->Affichages[0].Rect, (TRect{1, 2, 301, 202}));
  ASSERT_TRUE(fabrique->Affichages[0].Appliquer);
  // Applying must replace the document and leave it marked as loaded, as an ordinary load does.
  fabrique->Affichages[0].Appliquer(u"<p>Autre <i>texte</i></p>");
  EXPECT_EQ(FVue->Document().HTMLString(), u"<p>Autre <i>texte</i></p>");
  EXPECT_TRUE(FVue->Document().DocumentLoaded());

  // The text of the node under the menu's point, shown without apply action.
  MenuA(Centre(Texte(u"texte").Rects().front()), [] {});
  FVue->ElementMenu(VueMenu::emExtraireTexte)->Click();
  ASSERT_EQ(fabrique->Affichages.size(), 2u);
  EXPECT_EQ(fabrique->Affichages[1].Texte, u"texte");
  EXPECT_FALSE(fabrique->Affichages[1].Appliquer);
}

TEST_F(MenuVue, ParentsAreFramedAndNumberedAroundTheirZones) {
  OptionsLibrairies().debug = true;
  Ouvrir(
      u"<div id=\"externe\" style=\"margin:10px\"><div style=\"margin:12px\"><p id=\"para\">"
      u"un <b>gras</b> mot</p></div></div>");
  // Chooses the node whose ancestors are framed. The margins of 10 and 12 pixels keep the nested
  // zones apart, so that their frames do not overlap in the image.
  MenuA(Centre(Texte(u"gras").Rects().front()), [] {});
  FVue->ElementMenu(VueMenu::emParents)->Click();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(FVue->Zone()), "vue-html-parents"));
}

TEST_F(MenuVue, SavingWritesIntoAPrivateFolderAndNeverFollowsALink) {
  const String source = u"<p>Sauv\u00E9</p>";
  Ouvrir(source);
  FVue->ElementMenu(VueMenu::emEnregistrer)->Click();
  std::string journal = Journal();
  ASSERT_FALSE(journal.empty());
  // The first line of the journal is the path handed to the opener, the only place where the test
  // can learn it.
  const fs::path chemin = journal.substr(0, journal.find('\n'));
  const String nomApplication = Application() ? ComposantApplication().Name() : String();
  EXPECT_EQ(UTF8ToString(chemin.filename().string()),
            Format(u"Html %s - %s.html", {nomApplication, FormatDateTime(u"ddd dd mmm hh\"h\"nn ss", kInstantEssai)}));
  // Spells the date out, so that the check does not rest on FormatDateTime alone. The literal is
  // cut after \xA9 because the "c" that follows would be read as one more hexadecimal digit.
  EXPECT_TRUE(
      chemin.filename().string().ends_with(" 15 d\xC3\xA9"
                                           "c. 12h07 09.html"))
      << chemin.filename().string();
  const fs::path dossier = chemin.parent_path();
  EXPECT_EQ(dossier.parent_path(), FTemporaire / "tmp");
  struct stat etat {};
  // lstat does not follow links, so a link to a folder would fail the S_ISDIR check.
  ASSERT_EQ(::lstat(dossier.c_str(), &etat), 0);
  EXPECT_TRUE(S_ISDIR(etat.st_mode));
  // The mask keeps the setuid, setgid and sticky bits too: the mode must be 0700 and nothing more.
  EXPECT_EQ(etat.st_mode & 07777, 0700u);
  std::ifstream lu(chemin, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lu), {}), "<p>Sauv\xC3\xA9</p>\n");

  // A link planted under the name: replaced, its target untouched.
  fs::remove(chemin);
  std::ofstream(FTemporaire / "cible") << "intact";
  fs::create_symlink(FTemporaire / "cible", chemin);
  // Leaves the second save's line alone in the journal.
  fs::remove(FTemporaire / "journal");
  FVue->ElementMenu(VueMenu::emEnregistrer)->Click();
  // With the clock fixed, the second save gets the same folder and name and so meets the link;
  // another name would leave the case untested.
  EXPECT_EQ(Journal(), chemin.string() + "\n");
  EXPECT_EQ(FTemporaire.Lire("cible"), "intact");
  EXPECT_FALSE(fs::is_symlink(chemin));
  std::ifstream relu(chemin, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(relu), {}), "<p>Sauv\xC3\xA9</p>\n");
}

}  // namespace
}  // namespace orv
