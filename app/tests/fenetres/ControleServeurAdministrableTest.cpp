/*
 * Drives the bar of server controls on a shown form and checks what it displays, selects and
 * broadcasts. A fake registry supplies the servers, signals their changes to the bar and records
 * the changes of selection, so the tests compare plain strings of titles, selections and events.
 * Servers must be declared before the bar is built, because it takes them up at its
 * initialisation; a later one comes in only when its addition is signalled. The last two tests
 * compare a capture of the bar with a reference picture, once to match and once to show that the
 * comparison can fail.
 */
#include "app/fenetres/ControleServeurAdministrable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/fenetres/Chaines_BarreServeurs.h"
#include "app/tests/fenetres/essai/BarreServeursEssai.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {
namespace {

class BarreServeurs : public testing::Test {
protected:
  // Frees the form, and the bar it owns, while FEssai still exists. FBarre dangles from here on.
  ~BarreServeurs() override { FForme.reset(); }

  // The bar on a shown form AHauteur high, initialised.
  TBarreServeursAdministrables& Barre(int AHauteur = 700, bool AAdministrateur = false,
                                      bool AOcculterModificationLibelles = false) {
    // A second call in one test would free the first form with its bar, so references taken from
    // the first call would dangle.
    FForme = std::make_unique<TForm>(nullptr);
    FForme->SetBounds(20, 20, 140, AHauteur);
    FBarre = new TBarreServeursAdministrables(FForme.get(), AAdministrateur);  // the form frees it
    FBarre->SetParent(FForme.get());
    // The width of 140 is the figure the layout test computes its centring from.
    FBarre->SetBounds(0, 0, 140, AHauteur);
    FBarre->SetColor(clGray);
    FForme->Show();
    // Events are run before and after the initialisation, so a test starts from a bar with nothing
    // left pending.
    TraiterEvenements();
    FEssai.Initialiser(*FBarre, AOcculterModificationLibelles);
    TraiterEvenements();
    return *FBarre;
  }

  // The titles of the server controls shown, from the top.
  std::string TitresAffiches() const {
    // Sorted on Top, so the result tells the order on the screen and not the order of
    // ControlesTries(): "b" at 140 and "A" at 40 give "A,b". A control scrolled out of view is
    // hidden and therefore missing from the string.
    std::vector<std::pair<int, std::string>> affiches;
    for (TControleServeurAdministrable* c : FBarre->ControlesTries())
      if (c->Visible()) affiches.emplace_back(c->Top(), UTF8Encode(c->LabelTitre().Caption()));
    std::sort(affiches.begin(), affiches.end());
    std::string titres;
    for (const auto& [top, titre] : affiches) titres += (titres.empty() ? "" : ",") + titre;
    return titres;
  }

  // Identifiers are joined without separator, so comparing with "S2" also proves that nothing else
  // is selected: two selected controls would give "S1S2". Needs Barre() first, as FBarre is null
  // until then.
  std::string Selection() const {
    std::string selection;
    for (TControleServeurAdministrable* c : FBarre->ControlesTries())
      if (c->Selectionne()) selection += UTF8Encode(c->Entite()->Identifiant());
    if (FBarre->ControleInstanciateur() && FBarre->ControleInstanciateur()->Selectionne()) selection += "instanciateur";
    return selection;
  }

  // Declared before the form so that it is destroyed after it: the bar was initialised with this
  // object.
  test::TBarreServeursEssai FEssai;
  std::unique_ptr<TForm> FForme;
  TBarreServeursAdministrables* FBarre = nullptr;
};

TEST_F(BarreServeurs, ServersAreSortedByTitleWithoutCaseBelowTheInstanciatorAndMoveAtTheirNextSignalling) {
  FEssai.NouveauServeur("S1", "b");
  FEssai.NouveauServeur("S2", "A");
  TEntiteAdministrable& c = FEssai.NouveauServeur("S3", "c");
  TBarreServeursAdministrables& barre = Barre();

  // S2 was declared after S1, but its title "A" comes before "b", so the order comes from the
  // titles and not from the declarations.
  EXPECT_EQ(TitresAffiches(), "A,b,c");
  TControleInstanciateurServeur* instanciateur = barre.ControleInstanciateur();
  ASSERT_NE(instanciateur, nullptr);
  EXPECT_TRUE(instanciateur->Visible());
  EXPECT_EQ(instanciateur->Top(), 40) << "under the tool bar";
  EXPECT_EQ(UTF8Encode(instanciateur->LabelTitre().Caption()), "Contrôleur");
  EXPECT_EQ(barre.Controle(u"S2")->Top(), instanciateur->Top() + instanciateur->Height() + 5);
  // Nothing was selected: the first sorted server is, and the main window hears it.
  EXPECT_EQ(Selection(), "S2");
  // An entry reads previous>new, with "-" when there is no previous entity: "->S2!" here, "S2>S3!"
  // when S3 takes over from S2.
  EXPECT_EQ(FEssai.Changements(), (std::vector<std::string>{"->S2!"}));

  // A new title shows at once, but the order waits for the server's next signalling.
  FEssai.DefinirTitre(c, "0 premier");
  FEssai.ModificationLibelles(c);
  EXPECT_EQ(UTF8Encode(barre.Controle(u"S3")->LabelTitre().Caption()), "0 premier");
  // Titles are read by position, so the renamed server still stands third, where "c" was.
  EXPECT_EQ(TitresAffiches(), "A,b,0 premier");
  FEssai.Signalement(c);
  EXPECT_EQ(TitresAffiches(), "0 premier,A,b");
  EXPECT_EQ(Selection(), "S2") << "the selection stays where it was";
}

TEST_F(BarreServeurs, WithoutServerTheInstanciatorIsSelectedAndASecondStartDoesNothing) {
  TBarreServeursAdministrables& barre = Barre();
  EXPECT_EQ(Selection(), "instanciateur");
  EXPECT_EQ(FEssai.Changements(), (std::vector<std::string>{"->instanciateur!"}));
  EXPECT_FALSE(barre.BoutonHaut().Visible());
  EXPECT_FALSE(barre.BoutonBas().Visible());

  // Declared after the first initialisation and never signalled, S1 could only get a control if
  // the second call read the servers again. Its missing control proves that the call had no
  // effect.
  FEssai.NouveauServeur("S1", "a");
  FEssai.Initialiser(barre);
  EXPECT_EQ(barre.Controle(u"S1"), nullptr);
}

TEST_F(BarreServeurs, ANewServerIsSelectedAndBroadcastRemovingTheSelectedOneSelectsTheFirstSorted) {
  TEntiteAdministrable& s1 = FEssai.NouveauServeur("S1", "b");
  TEntiteAdministrable& s2 = FEssai.NouveauServeur("S2", "A");
  TBarreServeursAdministrables& barre = Barre();
  // Drops the selection made at the start, so that the next comparison holds only what the
  // addition causes.
  FEssai.Changements().clear();

  TEntiteAdministrable& nouveau = FEssai.NouveauServeur("S3", "c");
  // NouveauServeur only declares the server; this signal is what makes the bar create its control.
  FEssai.Ajout(nouveau);
  ASSERT_NE(barre.Controle(u"S3"), nullptr);
  EXPECT_TRUE(barre.Controle(u"S3")->Visible());
  EXPECT_EQ(Selection(), "S3");
  EXPECT_EQ(TitresAffiches(), "A,b,c");
  EXPECT_EQ(FEssai.Changements(), (std::vector<std::string>{"S2>S3!"}));

  // The main window switches by itself: the bar follows without telling anyone.
  FEssai.Bascule(&nouveau, &s1);
  EXPECT_EQ(Selection(), "S1");
  FEssai.Bascule(&s1, &nouveau);
  EXPECT_EQ(Selection(), "S3");
  // One entry from the addition and one for each Bascule. A bar that broadcast again when it
  // followed a switch would add more.
  EXPECT_EQ(FEssai.Changements().size(), 3u) << "the two switches the test made, nothing more";
  FEssai.Changements().clear();

  // S3 is selected and sorts last. The selection goes to S2, the first by title, and not to its
  // neighbour S1.
  FEssai.Suppression(nouveau);
  EXPECT_EQ(barre.Controle(u"S3"), nullptr);
  EXPECT_EQ(Selection(), "S2");
  EXPECT_EQ(TitresAffiches(), "A,b");
  EXPECT_EQ(FEssai.Changements(), (std::vector<std::string>{"->S2!"}))
      << "the removed server's control is gone: no previous entity";

  // The last servers go: the instanciator's control is selected; an unknown server changes nothing.
  FEssai.Suppression(s1);
  FEssai.Suppression(s2);
  EXPECT_EQ(Selection(), "instanciateur");
  EXPECT_EQ(FEssai.Changements().back(), "->instanciateur!");
  const size_t changements = FEssai.Changements().size();
  // S3 has already left the bar but its entity is still used here, so the registry has to keep an
  // entity alive after its removal.
  FEssai.Suppression(nouveau);
  EXPECT_EQ(FEssai.Changements().size(), changements);
}

TEST_F(BarreServeurs, ArrowsScrollOneServerAClickAndGoWhenEverythingFits) {
  for (const char* titre : {"a", "b", "c", "d", "e"}) FEssai.NouveauServeur((std::string("S") + titre).c_str(), titre);
  TBarreServeursAdministrables& barre = Barre(400);
  TKBFlatBoutonImage& haut = barre.BoutonHaut();
  TKBFlatBoutonImage& bas = barre.BoutonBas();
  ASSERT_TRUE(haut.Visible());
  ASSERT_TRUE(bas.Visible());
  EXPECT_FALSE(haut.Enabled()) << "nothing scrolled yet";
  EXPECT_TRUE(bas.Enabled());
  const std::string debut = TitresAffiches();
  ASSERT_FALSE(debut.empty());
  ASSERT_NE(debut, "a,b,c,d,e") << "a bar of 400 pixels cannot show five servers";
  // The bottom arrow sits under the last control shown, the top one above the first.
  const TControleServeurAdministrable* premier = barre.Controle(u"Sa");
  // Holds only before any scrolling, while "a" is the first control shown.
  EXPECT_EQ(haut.Top() + haut.Height(), premier->Top());
  for (TControleServeurAdministrable* c : barre.ControlesTries())
    if (c->Visible()) EXPECT_LE(c->Top() + c->Height() + 5, bas.Top());

  std::vector<std::string> vues{debut};
  // The limit of 10 views ends the loop if the arrow stays enabled; five servers need far fewer.
  while (bas.Enabled() && vues.size() < 10) {
    SimulerClic(bas, TPoint{bas.Width() / 2, bas.Height() / 2});
    vues.push_back(TitresAffiches());
    EXPECT_TRUE(haut.Enabled());
  }
  ASSERT_LT(vues.size(), 10u) << "the bottom arrow never got disabled";
  // The offset counts the servers scrolled off the top. The list holds the starting view plus one
  // per click, so three clicks make four views and an offset of 3.
  EXPECT_EQ(barre.Decalage(), static_cast<int>(vues.size()) - 1);
  // View i must begin with the title i places after "a": after two clicks the first title is "c".
  for (size_t i = 1; i < vues.size(); ++i)
    EXPECT_EQ(vues[i].substr(0, 1), std::string(1, static_cast<char>('a' + i))) << "one server a click";
  EXPECT_EQ(vues.back().back(), 'e') << "the last server shows once the bottom arrow is off";

  SimulerClic(haut, TPoint{haut.Width() / 2, haut.Height() / 2});
  // One click back must give the view before the last one, so both arrows move by the same step.
  EXPECT_EQ(TitresAffiches(), vues[vues.size() - 2]);

  // Room enough: no arrows, nothing scrolled.
  barre.SetHeight(1200);
  EXPECT_FALSE(haut.Visible());
  EXPECT_FALSE(bas.Visible());
  EXPECT_EQ(barre.Decalage(), 0);
  EXPECT_EQ(TitresAffiches(), "a,b,c,d,e");
}

TEST_F(BarreServeurs, AControlIsLaidOutFromItsPictureTitleAndStateLine) {
  FEssai.NouveauServeur("S1", "Serveur du lycée");
  TBarreServeursAdministrables& barre = Barre();
  TControleServeurAdministrable& c = *barre.Controle(u"S1");
  // The picture and diode sizes are checked first because the positions below are worked out from
  // 48 and 12.
  ASSERT_EQ(c.Image().Width(), 48);
  ASSERT_EQ(c.ImageDiode().Width(), 12);
  EXPECT_TRUE(c.ImageDiode().Visible());
  EXPECT_EQ(UTF8Encode(c.LabelEtat().Caption()), "En service");
  // The texts' heights as the figures of the layout say.
  for (TKBLabel* libelle : {&c.LabelTitre(), &c.LabelEtat()}) {
    // Automatic sizing goes off before the height is set, so that the label keeps 14 whatever the
    // font measures and the sums below stay exact.
    libelle->SetAutoSize(false);
    libelle->SetHeight(14);
  }
  c.Disposer();
  // Running down the control: the picture starts at 10 and ends at 58, the title starts at 61 and
  // ends at 75, the state line starts at 78 and ends at 92, and 3 more make 95.
  EXPECT_EQ(c.Height(), 95) << "10 + 48 + 3 + 14 + (3 + 14) + 3";
  EXPECT_EQ(c.Width(), barre.ClientWidth());
  EXPECT_EQ(c.Image().Left(), (140 - 48) / 2);
  EXPECT_EQ(c.Image().Top(), 10);
  EXPECT_EQ(c.LabelTitre().Top(), 61);
  EXPECT_EQ(c.LabelTitre().Left(), 2);
  EXPECT_EQ(c.LabelTitre().Width(), 138);
  // The diode and the state text centred together on one line.
  const int w = 12 + 3 + c.LabelEtat().Width();
  // With a state text 45 wide, w is 60: the diode starts at 40 and the text at 40 + 15 = 55.
  EXPECT_EQ(c.ImageDiode().Left(), (140 - w) / 2);
  EXPECT_EQ(c.ImageDiode().Top(), 78);
  EXPECT_EQ(c.LabelEtat().Left(), c.ImageDiode().Left() + 15);
  EXPECT_EQ(c.LabelEtat().Top(), 78);

  // A state without diode: the diode takes no room, the text alone is centred.
  FEssai.DefinirEnService(*c.Entite(), false);
  // The entity's state has changed but the control still shows the old one. The text and diode are
  // refreshed first, then Disposer places them by their new sizes.
  c.ActualiserEtat();
  c.LabelEtat().SetAutoSize(true);
  c.Disposer();
  EXPECT_FALSE(c.ImageDiode().Visible());
  EXPECT_EQ(c.ImageDiode().Width(), 0);
  EXPECT_EQ(UTF8Encode(c.LabelEtat().Caption()), "Eteint");
  // The gap of 3 goes with the diode, otherwise the text would sit off centre.
  EXPECT_EQ(c.LabelEtat().Left(), (140 - c.LabelEtat().Width()) / 2);

  // Without a picture, an empty one keeps the picture's place.
  c.SetImage(nullptr);
  EXPECT_EQ(c.Image().Width(), 48);
  EXPECT_EQ(c.Image().Height(), 48);
  EXPECT_EQ(c.Image().Picture().Graphic(), nullptr);
}

TEST_F(BarreServeurs, HoverMakesTheTextsBlackAndBoldExceptOnTheSelectedControlWhichStaysSo) {
  FEssai.NouveauServeur("S1", "a");
  FEssai.NouveauServeur("S2", "b");
  TBarreServeursAdministrables& barre = Barre();
  TControleServeurAdministrable& selectionne = *barre.Controle(u"S1");
  TControleServeurAdministrable& autre = *barre.Controle(u"S2");
  // Describes the title and then the state text. A colour other than black or white gives "?", so
  // it fails the comparison instead of passing for one of them.
  auto apparence = [](TControleServeurAdministrable& AControle) {
    std::string a;
    for (TKBLabel* l : {&AControle.LabelTitre(), &AControle.LabelEtat()})
      a += std::string(l->Font().Color() == clBlack   ? "noir"
                       : l->Font().Color() == clWhite ? "blanc"
                                                      : "?") +
           (l->Font().Style().Contient(fsBold) ? " gras;" : ";");
    return a;
  };
  // S1 has the first title, so the initialisation selected it.
  ASSERT_TRUE(selectionne.Selectionne());
  EXPECT_EQ(apparence(selectionne), "noir gras;noir gras;");
  EXPECT_EQ(selectionne.Color(), clYellow);
  EXPECT_EQ(apparence(autre), "blanc;blanc;");
  EXPECT_EQ(autre.Color(), clGray) << "the bar's own colour";

  SimulerEntree(autre);
  EXPECT_EQ(apparence(autre), "noir gras;noir gras;");
  SimulerSortie(autre);
  EXPECT_EQ(apparence(autre), "blanc;blanc;");
  SimulerEntree(selectionne);
  // Leaving the selected control must not put its texts back to white, as it does for the other
  // one.
  SimulerSortie(selectionne);
  EXPECT_EQ(apparence(selectionne), "noir gras;noir gras;");

  // A click selects the other control and tells the registry's subscribers; a click on the
  // selected one tells nobody.
  FEssai.Changements().clear();
  // A height of 5 is above the picture, which starts at 10, so the click lands on the control
  // itself and not on one of its children.
  SimulerClic(autre, TPoint{autre.Width() / 2, 5});
  EXPECT_TRUE(autre.Selectionne());
  EXPECT_FALSE(selectionne.Selectionne());
  EXPECT_EQ(apparence(selectionne), "blanc;blanc;");
  EXPECT_EQ(selectionne.Color(), clGray);
  EXPECT_EQ(FEssai.Changements(), (std::vector<std::string>{"S1>S2!"}));
  SimulerClic(autre.LabelTitre(), TPoint{2, 2});
  EXPECT_EQ(FEssai.Changements().size(), 1u);
  SimulerClic(selectionne.LabelTitre(), TPoint{2, 2});
  EXPECT_TRUE(selectionne.Selectionne()) << "a click on the title is a click on the control";
}

// The pop-up as the right click builds it: each command with "+" enabled or "-" disabled, "*"
// when it shows the shield; hidden ones left out.
std::string Commandes(TControleServeurAdministrable& AControle) {
  // Built again at each call, so a change of the server's state shows in the next string.
  AControle.ConstruireMenu();
  std::string texte;
  TMenuItem& items = AControle.PopupMenu().Items();
  for (int i = 0; i < items.Count(); ++i) {
    TMenuItem& e = *items.Items(i);
    if (!e.Visible()) continue;
    texte += (texte.empty() ? "" : "|") + UTF8Encode(e.Caption()) + (e.Enabled() ? "+" : "-");
    // An index below zero means no picture; the shield is at rank 0, so zero has to count.
    if (e.ImageIndex() >= 0) texte += "*";
  }
  return texte;
}

TEST_F(BarreServeurs, TheRemovalNeedsALocalServerOffAndShowsTheShieldForAnInstalledUnitWithoutRights) {
  // The three flags say in service, local and installed as a unit: S2 is off, local and without a
  // unit, S3 is a running remote server.
  TEntiteAdministrable& local = FEssai.NouveauServeur("S1", "local", true, true, true);
  FEssai.NouveauServeur("S2", "local sans unité", false, true, false);
  FEssai.NouveauServeur("S3", "distant", true, false, false);
  TBarreServeursAdministrables& barre = Barre();
  ASSERT_NE(barre.ImagesElevation(), nullptr);
  EXPECT_EQ(barre.RangImageElevation(), 0);

  EXPECT_EQ(Commandes(*barre.Controle(u"S1")), "Modifier les libellés ...+|Supprimer-*")
      << "running: no removal; the shield still says what the removal needs";
  FEssai.DefinirEnService(local, false);
  // Stopping the server swaps the two commands: the labels can be changed only while it runs, and
  // a local server removed only while it is off.
  EXPECT_EQ(Commandes(*barre.Controle(u"S1")), "Modifier les libellés ...-|Supprimer+*");
  EXPECT_EQ(Commandes(*barre.Controle(u"S2")), "Modifier les libellés ...-|Supprimer+");
  // A remote server can be removed even while it runs.
  EXPECT_EQ(Commandes(*barre.Controle(u"S3")), "Modifier les libellés ...+|Supprimer+");
  FEssai.DefinirEnService(*barre.Controle(u"S3")->Entite(), false);
  EXPECT_EQ(Commandes(*barre.Controle(u"S3")), "Modifier les libellés ...-|Supprimer+");
}

TEST_F(BarreServeurs, AnAdministratorSeesNoShieldAndThePersonalisationHidesTheLabels) {
  FEssai.NouveauServeur("S1", "local", false, true, true);
  TBarreServeursAdministrables& barre = Barre(700, true, true);
  EXPECT_EQ(barre.ImagesElevation(), nullptr);
  // The labels command is hidden and not just disabled, which would have left it in the string
  // with "-".
  EXPECT_EQ(Commandes(*barre.Controle(u"S1")), "Supprimer+");
}

TEST_F(BarreServeurs, TheCommandsRunTheLabelsFormAndQueueTheRemovalWithConfirmation) {
  TEntiteAdministrable& serveur = FEssai.NouveauServeur("S1", "distant", true, false);
  TBarreServeursAdministrables& barre = Barre();
  TControleServeurAdministrable& c = *barre.Controle(u"S1");
  c.ConstruireMenu();
  c.ActionModifierLibelles().Execute();
  EXPECT_EQ(FEssai.SaisiesLibelles(serveur), 1);

  c.ActionSupprimer().Execute();
  EXPECT_TRUE(FEssai.Suppressions().empty()) << "queued, not run inside the menu";
  // The count returned shows that the command queued exactly one removal, and running the queue is
  // what carries it out.
  EXPECT_EQ(FEssai.ExecuterTraitements(), 1);
  EXPECT_EQ(FEssai.Suppressions(), (std::vector<std::string>{"S1 confirmé"}));
}

TEST_F(BarreServeurs, ARightClickOpensThePopUpBuiltFromTheActions) {
  FEssai.NouveauServeur("S1", "distant", true, false);
  TBarreServeursAdministrables& barre = Barre();
  TControleServeurAdministrable& c = *barre.Controle(u"S1");
  std::string vu;
  c.PopupMenu().OnPopup = [&vu, &c](TComponent&) {
    TMenuItem& items = c.PopupMenu().Items();
    for (int i = 0; i < items.Count(); ++i) vu += (vu.empty() ? "" : "|") + UTF8Encode(items.Items(i)->Caption());
    // Posted to the loop and not called here, because OnPopup comes before the menu is on the
    // screen and there would be nothing to close yet.
    BoucleEssais().Poster([] { FermerMenus(); });
  };
  SimulerClic(c, TPoint{c.Width() / 2, 20}, mbRight);
  TraiterEvenements();
  EXPECT_EQ(vu, "Modifier les libellés ...|Supprimer");
}

// The bar with the instanciator's control and two servers: the selected one in its colour with
// black bold texts, a long title cut at its end, the other in white on the bar's colour, off and
// without diode. ATitre is the second server's title (a glyph less must be seen).
std::unique_ptr<TBitmap> CaptureBarre(const char* ATitre) {
  // Declared before the form, so the form and its bar are destroyed first, while the registry they
  // use still exists.
  test::TBarreServeursEssai essai;
  essai.NouveauServeur("S1", "Lycée Jean Moulin de Saint-Étienne");
  essai.NouveauServeur("S2", ATitre, false);
  TForm forme(nullptr);
  forme.SetBounds(20, 20, 140, 330);
  auto& barre = *new TBarreServeursAdministrables(&forme, true);  // the form frees it
  barre.SetParent(&forme);
  barre.SetBounds(0, 0, 140, 330);
  barre.SetColor(RGB(60, 60, 60));
  forme.Show();
  TraiterEvenements();
  essai.Initialiser(barre);
  TraiterEvenements();
  // The picture is taken before the return destroys the form, and the caller owns it.
  return CaptureControle(barre);
}

TEST(BarreServeursReference, SelectedPlainAndInstanciatorControls) {
  // Stops before comparing if the pinned fonts are not in place, since other fonts would draw
  // other pixels.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_TRUE(ComparerAvecReference(*CaptureBarre("Collège"), "barre-serveurs"));
}

// The title is one letter short of the reference's. If this picture matched, the comparison would
// be too tolerant to notice a lost glyph and the test above would prove little.
TEST(BarreServeursReference, AMissingGlyphFailsTheComparison) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_FALSE(ComparerAvecReference(*CaptureBarre("Collèg"), "barre-serveurs"));
}

}  // namespace
}  // namespace orv
