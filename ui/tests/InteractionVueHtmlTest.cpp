/*
 * Drives an HTML viewer with simulated mouse and keyboard input and checks selection, form inputs,
 * links, in-place editors and hover effects. The fixture puts a fake xdg-open first in PATH and
 * creates a form; a test then calls Ouvrir to load its HTML, finds nodes by text or id with Noeud,
 * and sends input to points taken from their boxes. Outcomes are read from the nodes, the
 * clipboard, callback counters, reference images and the journal the fake opener writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/rtl/Encodages.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {
namespace {

// The using-declarations make the editor members public here. Tests compare FEditeur with the text
// box, the memo and the list to tell which editor a click opened, and null means that none is
// active.
class VueInteraction : public TKBHTMLViewer {
public:
  using TKBCustomHTMLViewer::FEditeur;
  using TKBCustomHTMLViewer::FEditionTexte;
  using TKBCustomHTMLViewer::FListeEdition;
  using TKBCustomHTMLViewer::FMemoEdition;
  using TKBHTMLViewer::TKBHTMLViewer;
};

// A viewer AW x AH in a shown form, with a fake desktop opener first in PATH that logs its
// arguments, one a line.
class InteractionVue : public testing::Test {
protected:
  void SetUp() override {
    const std::filesystem::path script = FTemporaire / "xdg-open";
    // The script appends, so two launches would leave two lines and the exact comparison of the
    // journal would notice. The file does not exist until the first launch.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" << (FTemporaire / "journal").string() << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The old PATH stays behind the temporary folder so that other programs are still found. An
    // unset PATH gives an empty suffix, since getenv then returns null and a null pointer cannot
    // be appended to a string.
    FEnvironnement.Definir("PATH", FTemporaire.Chemin().string() + ":" + (path ? path : ""));
    AvancerTemps(0);
    FForme = std::make_unique<TForm>(nullptr);
    FForme->SetBounds(20, 20, 500, 400);
  }
  void Ouvrir(StringView AHtml, int AW = 300, int AH = 200) {
    // The form is the view's owner and FVue is only a raw pointer to it. A second call overwrites
    // that pointer, so a test that opens several pages deletes the view between them.
    FVue = new VueInteraction(FForme.get());
    FVue->SetBounds(0, 0, AW, AH);
    FVue->SetParent(FForme.get());
    FVue->SetColor(clWhite);
    FForme->Show();
    TraiterEvenements();
    FVue->ChargerHtml(AHtml);
    TraiterEvenements();
    // From a corner first: the zone then hears every later move.
    SimulerSouris(FVue->Zone(), ActionSouris::Deplacement, mbLeft, TPoint{1, 1});
  }
  std::string Journal() const {
    // No journal file reads as an empty string, which the link test uses to state that nothing was
    // launched.
    return std::filesystem::exists(FTemporaire / "journal") ? FTemporaire.Lire("journal") : std::string();
  }
  // The inline whose clear text (or name, for inputs) is ATexte.
  THtmlInLine& Noeud(StringView ATexte, TypeHtmlInLine AType = hiText) {
    // Returns the first match in the document's flat order. The comparison is exact, blanks
    // included: the run before a bold word must be asked for as "Un deux " with its trailing
    // space.
    for (THtmlContent* n : FVue->Document().FlatChildNodes())
      if (auto* e = dynamic_cast<THtmlInLine*>(n); e && e->InLineType() == AType) {
        const String texte = AType == hiText ? e->ClearText() : e->Id();
        if (texte == ATexte) return *e;
      }
    // ASSERT macros need a void function, and there is no node to return a reference to, so the
    // failure is recorded and the exception ends the test.
    ADD_FAILURE() << "pas de noeud " << UTF8Encode(ATexte);
    throw std::runtime_error("noeud");
  }
  // Integer division rounds toward zero: a box from 10 to 21 across and 0 to 9 down gives the
  // point (15, 4).
  static TPoint Centre(const TRect& ARect) {
    return TPoint{(ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2};
  }
  void Clic(TPoint APoint) { SimulerClic(FVue->Zone(), APoint); }
  void Glisser(TPoint ADe, TPoint AA) {
    SimulerSouris(FVue->Zone(), ActionSouris::Appui, mbLeft, ADe);
    // A stop halfway gives the viewer a move between the press and the arrival, as a real drag
    // would.
    SimulerSouris(FVue->Zone(), ActionSouris::Deplacement, mbLeft, TPoint{(ADe.X + AA.X) / 2, (ADe.Y + AA.Y) / 2});
    SimulerSouris(FVue->Zone(), ActionSouris::Deplacement, mbLeft, AA);
    SimulerSouris(FVue->Zone(), ActionSouris::Relache, mbLeft, AA);
  }

  // Members are destroyed in reverse order: the form goes first and takes the view with it, then
  // the environment override, and last the folder that holds the script and the journal.
  test::DossierTemporaire FTemporaire;
  test::SurchargeEnvironnement FEnvironnement;
  std::unique_ptr<TForm> FForme;
  VueInteraction* FVue = nullptr;
};

// Three lines of three runs each, the middle run in bold.
constexpr char16_t kTroisLignes[] =
    u"<p>Un deux <b>trois</b> quatre<br>cinq <b>six</b> sept<br>huit <b>neuf</b> dix</p>";

TEST_F(InteractionVue, ADragSelectsWholeBoxesFromTheStartToTheEndAndCtrlCCopiesThem) {
  Ouvrir(kTroisLignes);
  // Both counters must stay at 0 through the drags. The plain click at the end brings each to 1,
  // which also proves that the handlers were connected all along.
  int hautsSouris = 0;
  int clicsZone = 0;
  FVue->OnMouseUp = [&](TComponent&, TMouseButton, TShiftState, int, int) { ++hautsSouris; };
  FVue->OnHitTestClick = [&](TComponent&, TShiftState, const auto&, const auto&) { ++clicsZone; };
  const TPoint debut = Centre(Noeud(u"trois").Rects().front());
  const TPoint fin = Centre(Noeud(u"neuf").Rects().front());
  Glisser(debut, fin);
  EXPECT_EQ(hautsSouris, 0);
  EXPECT_EQ(clicsZone, 0);
  // The first line loses "Un deux " and the last loses " dix", because the selection runs from the
  // box of "trois" to the box of "neuf". Lines are joined with CR LF.
  EXPECT_EQ(FVue->TexteSelection(), u"trois quatre\r\ncinq six sept\r\nhuit neuf");
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*FVue), "vue-html-selection-glissee"));

  // A known text is put in first, so a copy that did nothing would leave "avant" and fail the
  // check below.
  Clipboard().SetAsText(u"avant");
  SimulerTouche('C', {ssCtrl});
  EXPECT_EQ(Clipboard().AsText(), u"trois quatre\r\ncinq six sept\r\nhuit neuf");

  // Upward, the same boxes; within one line, the boxes between the two x whichever the way.
  Glisser(fin, debut);
  EXPECT_EQ(FVue->TexteSelection(), u"trois quatre\r\ncinq six sept\r\nhuit neuf");
  const TRect six = Noeud(u"six").Rects().front();
  // The run after the bold word starts with a blank, so its name is " sept"; its last box is the
  // one that ends the line.
  const TRect sept = Noeud(u" sept").Rects().back();
  // Two pixels inside the outer edges keep both ends within the boxes, so "six" and "sept" are
  // taken whole and "cinq" is left out.
  Glisser(TPoint{sept.Right - 2, Centre(sept).Y}, TPoint{six.Left + 2, Centre(six).Y});
  EXPECT_EQ(FVue->TexteSelection(), u"six sept");
  Glisser(TPoint{six.Left + 2, Centre(six).Y}, TPoint{sept.Right - 2, Centre(sept).Y});
  EXPECT_EQ(FVue->TexteSelection(), u"six sept");

  // A press and release at one point clears it, and is a click.
  Clic(Centre(six));
  EXPECT_TRUE(FVue->Selection().empty());
  EXPECT_EQ(hautsSouris, 1);
  EXPECT_EQ(clicsZone, 1);
}

TEST_F(InteractionVue, SelectAllTakesEveryLineAndAFirstLineAtTheTopStillBreaks) {
  Ouvrir(u"<div>Un deux <b>trois</b> quatre<br>cinq <b>six</b> sept<br>huit <b>neuf</b> dix</div>");
  // With no margin the first line starts at y = 0, the edge case here: a top of zero must still
  // count as a line, with a break before the second one. The reload lays the page out again with
  // the new margin, and the assertion makes sure the case is really reached.
  FVue->Document().SetDocMargin(0);
  FVue->Recharger();
  ASSERT_EQ(Noeud(u"Un deux ").Rects().front().Top, 0);
  SimulerTouche('A', {ssCtrl});
  EXPECT_EQ(FVue->TexteSelection(), u"Un deux trois quatre\r\ncinq six sept\r\nhuit neuf dix");

  // Two elements on one row, a blank between them: one row, its words apart.
  FVue->ChargerHtml(u"<p><b>Un</b> <i>deux</i></p><p>trois</p>");
  FVue->SelectionnerTout();
  EXPECT_EQ(FVue->TexteSelection(), u"Un deux\r\ntrois");
}

TEST_F(InteractionVue, ARadioUnchecksItsGroupAndARefusedCheckBoxStaysAsItWas) {
  Ouvrir(
      u"<p><input type=\"radio\" name=\"g\" id=\"r1\" checked> <input type=\"radio\" name=\"g\" id=\"r2\"> "
      u"<input type=\"radio\" name=\"h\" id=\"r3\" checked> <input type=\"checkbox\" id=\"c\"></p>");
  // r1 and r2 share the name "g" while r3 is alone in "h", so checking r2 must clear r1 and leave
  // r3 as it was.
  THtmlInLine& r1 = Noeud(u"r1", hiInput);
  THtmlInLine& r2 = Noeud(u"r2", hiInput);
  THtmlInLine& r3 = Noeud(u"r3", hiInput);
  THtmlInLine& c = Noeud(u"c", hiInput);
  // Keeps the state proposed at each request, which shows that the handler is asked for the new
  // state, before it is applied.
  std::vector<bool> demandes;
  bool refuser = false;
  int changes = 0;
  FVue->OnCanCheck = [&](TComponent&, THtmlInLine*, bool& AAccept, bool AChecked) {
    demandes.push_back(AChecked);
    if (refuser) AAccept = false;
  };
  FVue->OnInlineChanged = [&](TComponent&, THtmlInLine*) { ++changes; };

  Clic(Centre(r2.ZoneRect()));
  EXPECT_FALSE(r1.Checked());
  EXPECT_TRUE(r2.Checked());
  EXPECT_TRUE(r3.Checked());
  // Clicked again, a checked radio is asked to check and stays checked.
  Clic(Centre(r2.ZoneRect()));
  EXPECT_TRUE(r2.Checked());
  EXPECT_EQ(demandes, (std::vector<bool>{true, true}));
  // The second click counts as a change too, although the radio was already checked.
  EXPECT_EQ(changes, 2);

  refuser = true;
  Clic(Centre(c.ZoneRect()));
  EXPECT_FALSE(c.Checked());
  // The request was made with true and then refused, so the box keeps its state and
  // OnInlineChanged is not raised.
  EXPECT_EQ(demandes.back(), true);
  EXPECT_EQ(changes, 2);
  refuser = false;
  Clic(Centre(c.ZoneRect()));
  EXPECT_TRUE(c.Checked());
  EXPECT_EQ(changes, 3);

  // Not editable: a click changes nothing.
  FVue->SetEditable(false);
  Clic(Centre(c.ZoneRect()));
  EXPECT_TRUE(c.Checked());
  EXPECT_EQ(changes, 3);
}

TEST_F(InteractionVue, LinksOpenOnlyWebAndMailAddresses) {
  struct Cas {
    // Link target, whether the handler refuses it, and the exact journal expected; an empty
    // journal means that the opener did not run.
    const char16_t* Cible;
    bool Refuser;
    const char* Journal;
  };
  const Cas cas[] = {
      {u"https://a.b/c", true, ""},
      {u"https://a.b/c", false, "https://a.b/c\n"},
      {u"MAILTO:x@a.b", false, "MAILTO:x@a.b\n"},
      {u"www.a.b", false, "http://www.a.b\n"},
      {u"file:///etc/passwd", false, ""},
      {u"smb://h/x", false, ""},
      {u"#top", false, ""},
  };
  for (const Cas& c : cas) {
    // The script appends to its journal, so the output of one case would otherwise be counted in
    // the next.
    std::filesystem::remove(FTemporaire / "journal");
    Ouvrir(String(u"<p>Voir <a href=\"") + c.Cible + u"\" onclick=\"clic\">le lien</a></p>");
    THtmlContent* demande = nullptr;
    int clicsNoeud = 0;
    FVue->OnBeforeBrowse = [&](TComponent&, THtmlContent* AHC, bool& AExecute) {
      demande = AHC;
      if (c.Refuser) AExecute = false;
    };
    FVue->NodeOnMouseClick = [&](TComponent&, TShiftState, StringView, THtmlContent*) { ++clicsNoeud; };
    THtmlInLine& texte = Noeud(u"le lien");
    Clic(Centre(texte.Rects().front()));
    EXPECT_EQ(Journal(), c.Journal) << UTF8Encode(c.Cible);
    // The enclosing link is asked, never the run.
    EXPECT_EQ(demande, texte.Parent()) << UTF8Encode(c.Cible);
    // The onclick attribute of the link raises no node click, whether the address was opened,
    // refused or left alone.
    EXPECT_EQ(clicsNoeud, 0);
    // The handlers capture locals of this turn by reference, so the view goes before they leave
    // scope. Deleting it also leaves the form empty for the next case.
    delete FVue;
  }
  // The last view is already deleted; this drops the dangling pointer.
  FVue = nullptr;
}

TEST_F(InteractionVue, TheEditBoxCommitsOnEscapeUnlessRefused) {
  Ouvrir(u"<p>Nom : <input type=\"text\" id=\"t\" value=\"abc\"></p>");
  THtmlInLine& champ = Noeud(u"t", hiInput);
  String proposee;
  bool refuser = false;
  int changes = 0;
  FVue->OnCanEdit = [&](TComponent&, THtmlInLine*, bool& AAccept, StringView AText) {
    proposee = AText;
    if (refuser) AAccept = false;
  };
  FVue->OnInlineChanged = [&](TComponent&, THtmlInLine*) { ++changes; };

  Clic(Centre(champ.ZoneRect()));
  ASSERT_EQ(FVue->FEditeur, FVue->FEditionTexte);
  ASSERT_TRUE(FVue->FEditionTexte->Visible());
  // Over the text area of the drawn input, its second box.
  ASSERT_GE(champ.Rects().size(), 2u);
  EXPECT_EQ(FVue->FEditionTexte->Left(), champ.Rects()[1].Left);
  EXPECT_EQ(FVue->FEditionTexte->Top(), champ.Rects()[1].Top);
  // The characters land after the existing text: "abc" followed by "de" gives "abcde".
  SimulerCaracteres(u"de");
  // Escape commits here instead of cancelling. OnCanEdit receives the whole proposed text, and the
  // value is then stored with one change event.
  SimulerTouche(VK_ESCAPE);
  EXPECT_FALSE(FVue->FEditionTexte->Visible());
  EXPECT_EQ(FVue->FEditeur, nullptr);
  EXPECT_EQ(champ.Value(), u"abcde");
  EXPECT_EQ(proposee, u"abcde");
  EXPECT_EQ(changes, 1);

  refuser = true;
  Clic(Centre(champ.ZoneRect()));
  SimulerCaracteres(u"x");
  // Return ends the edit as Escape does. The refusal closes the editor all the same: the typed "x"
  // is dropped and no change is raised.
  SimulerTouche(VK_RETURN);
  EXPECT_FALSE(FVue->FEditionTexte->Visible());
  EXPECT_EQ(champ.Value(), u"abcde");
  EXPECT_EQ(changes, 1);
}

TEST_F(InteractionVue, TheMemoTakesNewLinesAndCommitsOnEscape) {
  Ouvrir(u"<p><textarea id=\"m\" cols=\"20\" rows=\"3\">Bonjour</textarea></p>");
  THtmlInLine& zone = Noeud(u"m", hiTextArea);
  int changes = 0;
  FVue->OnInlineChanged = [&](TComponent&, THtmlInLine*) { ++changes; };
  Clic(Centre(zone.ZoneRect()));
  ASSERT_EQ(FVue->FEditeur, FVue->FMemoEdition);
  // In the memo, Return inserts a line break and leaves the editor open, so Escape is the key that
  // commits. "Bonjour", Return and "Salut" end up as two lines joined by CR LF.
  SimulerTouche(VK_RETURN);
  SimulerCaracteres(u"Salut");
  EXPECT_TRUE(FVue->FMemoEdition->Visible());
  SimulerTouche(VK_ESCAPE);
  EXPECT_FALSE(FVue->FMemoEdition->Visible());
  EXPECT_EQ(zone.ClearText(), u"Bonjour\r\nSalut");
  EXPECT_EQ(changes, 1);
}

TEST_F(InteractionVue, AListOpensRightUnderTheDrawnListWhenScrolled) {
  Ouvrir(
      u"<div style=\"height:150px\">&nbsp;</div><p><select id=\"s\"><option>Lundi</option>"
      u"<option>Mardi</option></select></p><div style=\"height:400px\">&nbsp;</div>",
      300, 200);
  // Without a visible scroll bar the page could not move and the offset checked below would prove
  // nothing; the tall blocks are there to force it.
  ASSERT_TRUE(FVue->VertScrollBar().IsScrollBarVisible());
  FVue->VertScrollBar().SetPosition(100);
  TraiterEvenements();
  THtmlInLine& liste = Noeud(u"s", hiSelect);
  // Rects are in document coordinates and do not move with scrolling, whereas ZoneRect gives the
  // place in the visible zone. The click therefore uses ZoneRect, while the editor's top is
  // expected at the box's bottom minus the 100 pixels scrolled. On an unscrolled page the two
  // agree, which is why other tests click on Rects.
  const TRect boite = liste.Rects().front();
  int changes = 0;
  FVue->OnInlineChanged = [&](TComponent&, THtmlInLine*) { ++changes; };
  Clic(Centre(liste.ZoneRect()));
  ASSERT_EQ(FVue->FEditeur, FVue->FListeEdition);
  TListBox& editeur = *FVue->FListeEdition;
  EXPECT_TRUE(editeur.Visible());
  EXPECT_EQ(editeur.Top(), boite.Bottom - 100);
  EXPECT_EQ(editeur.Left(), boite.Left);
  EXPECT_EQ(editeur.Items().Count(), 2);
  // One row more than the two options.
  EXPECT_EQ(editeur.Height(), editeur.ItemHeight() * 3);

  // Two pixels into the second row, index 1, which picks "Mardi" and closes the list at once.
  SimulerClic(editeur, TPoint{5, editeur.ItemRect(1).Top + 2});
  EXPECT_FALSE(editeur.Visible());
  EXPECT_EQ(liste.ClearText(), u"Mardi");
  // A choice in the list updates the node without raising OnInlineChanged, unlike a commit from
  // the text box or the memo.
  EXPECT_EQ(changes, 0);
}

TEST_F(InteractionVue, HoverSetsCursorsRaisesNodeEventsAndTheTitleIsTheHint) {
  Ouvrir(
      u"<p>Texte <a href=\"https://a.b\">lien</a></p>"
      u"<p onmouseover=\"entrer\" onmouseout=\"sortir\" title=\"Une bulle\">Zone <b>active</b></p>");
  std::vector<std::string> evenements;
  FVue->NodeOnMouseOver = [&](TComponent&, TShiftState, StringView AProc, THtmlContent*, TypeNodeOverEffect& AEffet) {
    evenements.push_back("over " + UTF8Encode(AProc));
    // The handler asks for this effect through its in-out parameter; the reference image below
    // shows the paragraph drawn with it.
    AEffet.Inclure(noeSelection);
  };
  FVue->NodeOnMouseOut = [&](TComponent&, TShiftState, StringView AProc, THtmlContent*) {
    evenements.push_back("out " + UTF8Encode(AProc));
  };
  TKBDrawingZone& zone = FVue->Zone();
  SimulerSouris(zone, ActionSouris::Deplacement, mbLeft, Centre(Noeud(u"Texte ").Rects().front()));
  EXPECT_EQ(zone.Cursor(), crIBeam);
  SimulerSouris(zone, ActionSouris::Deplacement, mbLeft, Centre(Noeud(u"lien").Rects().front()));
  // A link takes the viewer's own configured cursor, plain text the I-beam.
  EXPECT_EQ(zone.Cursor(), FVue->CursorEdit());
  // Both runs of the paragraph stand for it: one mouse-over.
  SimulerSouris(zone, ActionSouris::Deplacement, mbLeft, Centre(Noeud(u"Zone ").Rects().front()));
  SimulerSouris(zone, ActionSouris::Deplacement, mbLeft, Centre(Noeud(u"active").Rects().front()));
  EXPECT_EQ(evenements, (std::vector<std::string>{"over entrer"}));
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*FVue), "vue-html-effet-survol"));
  // Moving to the first paragraph leaves the one with the handlers, and only then does the
  // mouse-out come.
  SimulerSouris(zone, ActionSouris::Deplacement, mbLeft, Centre(Noeud(u"Texte ").Rects().front()));
  EXPECT_EQ(evenements, (std::vector<std::string>{"over entrer", "out sortir"}));

  // The returned cursor replaces the default one: this plain text run would otherwise show the
  // I-beam.
  FVue->NodeOnCustomCursor = [](TComponent&, TCursor, const auto&, const auto&) { return crHandPoint; };
  SimulerSouris(zone, ActionSouris::Deplacement, mbLeft, Centre(Noeud(u"Zone ").Rects().front()));
  EXPECT_EQ(zone.Cursor(), crHandPoint);

  // The title is on the paragraph and the pointer is over the bold run inside it, so the hint has
  // to be found through an enclosing element. Its colour equals the white given to the view in
  // Ouvrir.
  const auto bulle = SimulerInfoBulle(zone, Centre(Noeud(u"active").Rects().front()));
  ASSERT_TRUE(bulle.has_value());
  EXPECT_EQ(bulle->Texte, u"Une bulle");
  EXPECT_EQ(bulle->Couleur, clWhite);
}

}  // namespace
}  // namespace orv
