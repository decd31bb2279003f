/*
 * Drives check boxes and radio buttons with HTML captions through simulated mouse, keyboard and
 * resolution changes, then checks their state, the events they raise, their layout and their
 * picture. Link tests put a fake opener script first in PATH and read back the log it writes, so
 * an opened address shows up as a line of text. Radio tests share a form holding two groups and a
 * panel, and record which button raised OnClick. Simulated input is followed by event processing
 * wherever a test depends on the layout or focus having settled. The picture tests draw one form
 * and compare it with a stored reference, both in the current session and in a child run under
 * Xvfb.
 */
#include "ui/controls/KBRadioCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/SurchargeEnvironnement.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {
namespace {

TEST(SourceCaptionHtml, AcceleratorsEscapesAndThePreformattedBlock) {
  struct Cas {
    const char16_t* Caption;
    const char16_t* Source;
  };
  // An ampersand underlines the character after it, a doubled one gives a literal ampersand, and
  // one at the very end is dropped. So "&&&" reads as a pair, giving "&amp;", then a trailing
  // single that vanishes. Escaping also applies to the underlined character, as "&<" shows, and a
  // CR LF pair makes one line break.
  const Cas cas[] = {
      {u"&Oui && non",
       u"<pre style=\"font-family: Arial;\"><span style=\"text-decoration: underline;\">O</span>ui &amp; non</pre>"},
      {u"A&b&c", u"<pre style=\"font-family: Arial;\">A<span style=\"text-decoration: underline;\">b</span>c</pre>"},
      {u"Fin&", u"<pre style=\"font-family: Arial;\">Fin</pre>"},
      {u"", u"<pre style=\"font-family: Arial;\"></pre>"},
      {u"a < b\r\n\"c\"", u"<pre style=\"font-family: Arial;\">a &lt; b<br />&quot;c&quot;</pre>"},
      {u"Plus &<",
       u"<pre style=\"font-family: Arial;\">Plus <span style=\"text-decoration: underline;\">&lt;</span></pre>"},
      {u"&&&", u"<pre style=\"font-family: Arial;\">&amp;</pre>"},
  };
  for (const Cas& c : cas) EXPECT_EQ(SourceCaptionHtml(c.Caption, false), c.Source) << UTF8Encode(c.Caption);
  // With true the caption is already HTML and comes back unchanged: no pre block is added, and its
  // ampersands are neither accelerators nor escaped a second time.
  EXPECT_EQ(SourceCaptionHtml(u"<b>&amp;</b>", true), u"<b>&amp;</b>");
}

// A fake desktop opener first in PATH: it logs its target.
class CasesOuvreur : public testing::Test {
protected:
  void SetUp() override {
    const std::filesystem::path script = FTemporaire / "xdg-open";
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before anything can run it. It appends one line per argument, which lets a test count
    // openings as well as read the targets.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" << (FTemporaire / "journal").string() << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Only the lookup of xdg-open is diverted: the rest of PATH stays behind the temporary
    // directory, so the shell and other tools are still found. A missing PATH counts as empty,
    // since a string cannot be built from a null pointer.
    FEnvironnement.Definir("PATH", FTemporaire.Chemin().string() + ":" + (path ? path : ""));
    Forme.SetBounds(40, 40, 400, 200);
    Forme.Show();
    TraiterEvenements();
  }
  // Tests that expect nothing to open compare this with an empty string even when no log exists,
  // so they count on a missing file reading as empty.
  std::string Journal() const { return FTemporaire.Lire("journal"); }

  // A check box at (10, 10) with an HTML caption whose link is HREF.
  TKBCheckBox& CaseAvecLien(StringView AHref) {
    // The form owns the box, so a test need not delete it. A test that creates several boxes at
    // this same position deletes each one itself before adding the next.
    auto* c = new TKBCheckBox(&Forme);
    c->SetParent(&Forme);
    c->SetLeft(10);
    c->SetTop(10);
    c->SetHTMLCaption(true);
    String source(u"Voir <a href=\"");
    source += AHref;
    source += u"\">la charte</a>";
    c->SetCaption(source);
    c->OnClick = [this](TComponent&) { ++Clics; };
    // Lets the new caption be laid out before CentreLien asks for the link's rectangle.
    TraiterEvenements();
    return *c;
  }
  // The centre of the first drawn rectangle of the caption's link.
  TPoint CentreLien(TKBCheckBox& ACase) {
    // Takes the first inline node of type hiA in document order. If there is none, the failure is
    // recorded but the test goes on with the point (0, 0), so later expectations may fail as a
    // consequence.
    for (THtmlContent* n : ACase.Document().FlatChildNodes())
      if (auto* l = dynamic_cast<THtmlInLine*>(n); l && l->InLineType() == hiA) {
        const TRect r = l->ZoneRect();
        return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      }
    ADD_FAILURE() << "no link drawn";
    return {};
  }
  // Computes the point afresh on each call, then moves, clicks and processes events. The move
  // matters because hovering is what sets the link that LienMemorise returns.
  void CliquerLien(TKBCheckBox& ACase) {
    const TPoint p = CentreLien(ACase);
    // From a corner, as a user's mouse comes to the link.
    SimulerSouris(ACase, ActionSouris::Deplacement, mbLeft, TPoint{0, 0});
    SimulerSouris(ACase, ActionSouris::Deplacement, mbLeft, p);
    SimulerClic(ACase, p);
    TraiterEvenements();
  }

  // Members are destroyed in reverse order, so the directory declared first outlives both the
  // changed environment and the form whose boxes may launch the script in it.
  test::DossierTemporaire FTemporaire;
  test::SurchargeEnvironnement FEnvironnement;
  TForm Forme{nullptr};
  int Clics = 0;
};

TEST_F(CasesOuvreur, ALinkOfTheCaptionOpensWithoutTogglingUnlessAskedTo) {
  TKBCheckBox& c = CaseAvecLien(u"https://exemple.fr/charte");
  const TPoint p = CentreLien(c);
  // From a corner: the pointer a test before left on the same spot would make no move at all.
  SimulerSouris(c, ActionSouris::Deplacement, mbLeft, TPoint{0, 0});
  SimulerSouris(c, ActionSouris::Deplacement, mbLeft, p);
  EXPECT_EQ(c.Cursor(), 25) << "the click cursor over the link";
  ASSERT_NE(c.LienMemorise(), nullptr);
  SimulerClic(c, p);
  EXPECT_EQ(Journal(), "https://exemple.fr/charte\n");
  EXPECT_FALSE(c.Checked());
  EXPECT_EQ(Clics, 0);

  int avant = 0;
  // The handler sees the defaults, which are to open and not to toggle, and changes them through
  // its references. Setting ACheck while leaving AExecute true makes the same click do both: the
  // log gains a second line and OnClick runs once.
  c.OnBeforeBrowse = [&](TComponent&, THtmlContent& AHC, bool& AExecute, bool& ACheck) {
    ++avant;
    EXPECT_EQ(AHC.URL(), u"https://exemple.fr/charte");
    EXPECT_TRUE(AExecute);
    EXPECT_FALSE(ACheck);
    ACheck = true;
  };
  CliquerLien(c);
  EXPECT_EQ(avant, 1);
  EXPECT_EQ(Journal(), "https://exemple.fr/charte\nhttps://exemple.fr/charte\n");
  EXPECT_TRUE(c.Checked());
  EXPECT_EQ(Clics, 1);

  // Refusing to open does not turn the click into an ordinary one: ACheck keeps its default of
  // false, so the box stays checked from the step before.
  c.OnBeforeBrowse = [](TComponent&, THtmlContent&, bool& AExecute, bool&) { AExecute = false; };
  CliquerLien(c);
  EXPECT_EQ(Journal(), "https://exemple.fr/charte\nhttps://exemple.fr/charte\n") << "nothing opened";
  EXPECT_TRUE(c.Checked());

  // Off the link, the cursor is the default one again.
  SimulerSouris(c, ActionSouris::Deplacement, mbLeft, TPoint{c.RectCaption().Right - 1, p.Y});
  EXPECT_EQ(c.Cursor(), crDefault);
  EXPECT_EQ(c.LienMemorise(), nullptr);
}

TEST_F(CasesOuvreur, OnlyWebAndMailAddressesOpen) {
  struct Cas {
    const char16_t* Href;
    const char* Journal;
  };
  const Cas cas[] = {
      {u"javascript:alert(1)", ""},
      {u"file:///usr/bin/xterm", ""},
      {u"mailto:vie.scolaire@exemple.fr", "mailto:vie.scolaire@exemple.fr\n"},
      {u"HTTP://exemple.fr", "HTTP://exemple.fr\n"},
      {u"www.exemple.fr/aide", "http://www.exemple.fr/aide\n"},
  };
  for (const Cas& cas1 : cas) {
    // The script appends, so the log must go before each case or it would still hold the previous
    // address. Removing a file that does not exist is not an error, which covers the first round
    // and the refused addresses.
    std::filesystem::remove(FTemporaire / "journal");
    TKBCheckBox& c = CaseAvecLien(cas1.Href);
    CliquerLien(c);
    EXPECT_EQ(Journal(), cas1.Journal) << UTF8Encode(cas1.Href);
    EXPECT_FALSE(c.Checked()) << "a link click, opened or not, does not toggle";
    // Frees the box now rather than with the form, as the next round places another at the same
    // spot and its clicks must reach the new one.
    delete &c;
  }
}

TEST_F(CasesOuvreur, AClickAwayFromThePressOrOffTheCaptionToggles) {
  auto* c = new TKBCheckBox(&Forme);
  c->SetParent(&Forme);
  c->SetBounds(10, 10, 0, 0);
  c->SetCaption(u"&Afficher les absences");
  c->OnClick = [this](TComponent&) { ++Clics; };
  TraiterEvenements();
  const TRect r = c->RectCaption();
  const TPoint dans{r.Left + 20, (r.Top + r.Bottom) / 2};
  // No link and no node event: an ordinary click, on the caption or away.
  SimulerClic(*c, dans);
  EXPECT_TRUE(c->Checked());
  // A release 10 pixels from the press still toggles when no node event is set. With the click
  // before it, the box goes to checked and back, giving two OnClick calls.
  SimulerSouris(*c, ActionSouris::Appui, mbLeft, dans);
  SimulerSouris(*c, ActionSouris::Relache, mbLeft, TPoint{dans.X + 10, dans.Y});
  EXPECT_FALSE(c->Checked());
  EXPECT_EQ(Clics, 2);

  // A node event that answers true uses a click close to its press only.
  int evenements = 0;
  // Returning true means the handler has used the click, so the box does not toggle. It does so
  // here when an inline node lies under the pointer.
  c->HitNodeMouseUp = [&](TComponent&, TShiftState, std::span<THtmlBlock* const>,
                          std::span<THtmlInLine* const> AInlines) {
    ++evenements;
    return !AInlines.empty();
  };
  SimulerClic(*c, dans);
  EXPECT_EQ(evenements, 1);
  EXPECT_FALSE(c->Checked());
  // The same 10 pixel drag as before now skips the handler, so its count stays at 1 and the click
  // falls through to the ordinary toggle.
  SimulerSouris(*c, ActionSouris::Appui, mbLeft, dans);
  SimulerSouris(*c, ActionSouris::Relache, mbLeft, TPoint{dans.X + 10, dans.Y});
  EXPECT_EQ(evenements, 1);
  EXPECT_TRUE(c->Checked());
  SimulerClic(*c, TPoint{c->RectCase().Left + 3, c->RectCase().Top + 3});
  EXPECT_FALSE(c->Checked()) << "on the box";
}

TEST_F(CasesOuvreur, SpaceAndTheAcceleratorToggleAndAllowGrayedGoesThroughTheThirdState) {
  auto* c = new TKBCheckBox(&Forme);
  c->SetParent(&Forme);
  c->SetCaption(u"&Afficher");
  c->OnClick = [this](TComponent&) { ++Clics; };
  auto* autre = new TKBCheckBox(&Forme);
  autre->SetParent(&Forme);
  autre->SetTop(40);
  autre->SetCaption(u"Autre");
  TraiterEvenements();
  c->SetFocus();
  TraiterEvenements();
  ASSERT_TRUE(c->Focused());
  SimulerTouche(VK_SPACE);
  EXPECT_TRUE(c->Checked());
  SimulerTouche(VK_SPACE);
  EXPECT_FALSE(c->Checked());
  EXPECT_EQ(Clics, 2);

  autre->SetFocus();
  TraiterEvenements();
  // The other box holds the focus, so this shows that the accelerator both toggles its target and
  // moves the focus to it.
  SimulerTouche('A', {ssAlt});
  EXPECT_TRUE(c->Checked());
  EXPECT_TRUE(c->Focused());

  c->SetAllowGrayed(true);
  // The accelerator left the box checked, so the state is reset to give the cycle a known start:
  // unchecked, then grayed, checked and unchecked again.
  c->SetState(cbUnchecked);
  std::vector<TCheckBoxState> etats;
  for (int i = 0; i < 3; ++i) {
    SimulerTouche(VK_SPACE);
    etats.push_back(c->State());
  }
  EXPECT_EQ(etats, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
  c->SetState(cbGrayed);
  // Grayed does not count as checked in EstEtatCoche, although EtatVisuel reports it as checked
  // and grayed together for drawing.
  EXPECT_FALSE(c->EstEtatCoche());
  EXPECT_TRUE(c->EtatVisuel().Coche && c->EtatVisuel().Grise);
}

TEST(TKBCheckBox, TheSettersWithoutEventKeepOnClickButNotTheAction) {
  // The form is declared first, so the box and the action it owns, both on the stack, are
  // destroyed before it and the form never tries to free them.
  TForm forme(nullptr);
  TKBCheckBox c(&forme);
  TAction action(&forme);
  int clics = 0, executions = 0;
  c.OnClick = [&](TComponent&) { ++clics; };
  // The check box setter takes OnClick away during the change and restores it after. That silences
  // the handler only: a linked action still runs, as the end of this test shows.
  c.SetCheckedSansEvenement(true);
  EXPECT_TRUE(c.Checked());
  EXPECT_EQ(clics, 0);
  ASSERT_TRUE(c.OnClick) << "put back";
  CocherSansEvenement(c, false);
  EXPECT_FALSE(c.Checked());
  EXPECT_EQ(clics, 0);
  c.SetChecked(true);
  EXPECT_EQ(clics, 1) << "a plain setter clicks";
  // Without OnClick, the click runs the linked action.
  action.OnExecute = [&](TComponent&) { ++executions; };
  // Linking copies the action's unchecked state over the box's checked one without executing the
  // action. The next setter is therefore a real change from false to true, and brings the count to
  // 1.
  c.SetAction(&action);
  EXPECT_FALSE(c.Checked()) << "the action's state, copied without a click";
  EXPECT_EQ(executions, 0);
  c.SetCheckedSansEvenement(true);
  EXPECT_EQ(executions, 1);
}

// --- Radio buttons ---

struct GroupesRadios {
  GroupesRadios() {
    Forme.SetBounds(40, 40, 400, 200);
    Panneau.SetParent(&Forme);
    Panneau.SetBounds(200, 0, 150, 100);
    for (int i = 0; i < 3; ++i) Radios.push_back(Ajouter(Forme, i, i < 2 ? 1 : 2));
    Radios.push_back(Ajouter(Panneau, 0, 1));
    Forme.Show();
    TraiterEvenements();
  }
  TKBRadioButton* Ajouter(TWinControl& AParent, int ARang, int AGroupe) {
    auto* r = new TKBRadioButton(&Forme);
    r->SetParent(&AParent);
    r->SetTop(10 + 25 * ARang);
    r->SetCaption(u"Choix");
    r->SetGroupeIndex(AGroupe);
    // Read before the caller adds the new button to Radios, so it equals the index the button is
    // about to get. Clics therefore holds positions in Radios.
    const size_t n = Radios.size();
    r->OnClick = [this, n](TComponent&) { Clics.push_back(static_cast<int>(n)); };
    return r;
  }
  std::vector<bool> Coches() const {
    std::vector<bool> v;
    for (const TKBRadioButton* r : Radios) v.push_back(r->Checked());
    return v;
  }
  TForm Forme{nullptr};
  // Bound to a panel the form owns, so it must stay declared after Forme and is not deleted here.
  TPanel& Panneau = *new TPanel(&Forme);
  std::vector<TKBRadioButton*> Radios;
  std::vector<int> Clics;
};

TEST(TKBRadioButton, CheckingUnchecksOnlyTheSameGroupInTheSameParent) {
  GroupesRadios g;
  // Checks the four in turn. Radio 1 unchecks radio 0, while radio 2 differs by group and radio 3
  // by parent, which leaves false, true, true, true.
  for (TKBRadioButton* r : g.Radios) r->SetCheckedSansEvenement(true);
  EXPECT_EQ(g.Coches(), (std::vector<bool>{false, true, true, true}));
  EXPECT_TRUE(g.Clics.empty());
  SimulerClic(*g.Radios[0], TPoint{5, 5});
  EXPECT_EQ(g.Coches(), (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(g.Clics, std::vector<int>{0});
  // The tab stop follows the checked button, so the Tab key reaches the chosen one of the group.
  EXPECT_TRUE(g.Radios[0]->TabStop());
  EXPECT_FALSE(g.Radios[1]->TabStop());
  SimulerClic(*g.Radios[0], TPoint{5, 5});
  EXPECT_EQ(g.Clics, std::vector<int>{0}) << "already checked: no click";
}

TEST(TKBRadioButton, TheSilentSetterRunsNeitherOnClickNorTheActionCocherSansOnClickRunsTheAction) {
  GroupesRadios g;
  TAction action(&g.Forme);
  int executions = 0;
  action.OnExecute = [&](TComponent&) { ++executions; };
  TKBRadioButton& r = *g.Radios[0];
  r.SetAction(&action);
  // Unlike the check box method of the same name, the radio's version keeps the linked action
  // quiet too. CocherSansOnClick is the one that silences OnClick alone.
  r.SetCheckedSansEvenement(true);
  EXPECT_TRUE(r.Checked());
  EXPECT_TRUE(g.Clics.empty());
  EXPECT_EQ(executions, 0);
  // Unchecks first so that the next call is a real change; checking a button that is already
  // checked raises nothing.
  r.SetCheckedSansEvenement(false);
  r.CocherSansOnClick(true);
  EXPECT_TRUE(g.Clics.empty());
  EXPECT_EQ(executions, 1);
  ASSERT_TRUE(r.OnClick);

  // A radio of the group whose action checks itself sees the action unchecked first.
  TAction autoCoche(&g.Forme);
  autoCoche.SetAutoCheck(true);
  autoCoche.SetChecked(true);
  // Linking copies the action's checked state to radio 1, which unchecks r as its neighbour in the
  // group. Checking r afterwards has to clear the action as well as the button, or the two would
  // disagree.
  g.Radios[1]->SetAction(&autoCoche);
  EXPECT_TRUE(g.Radios[1]->Checked());
  EXPECT_FALSE(r.Checked());
  r.SetChecked(true);
  EXPECT_FALSE(autoCoche.Checked());
  EXPECT_FALSE(g.Radios[1]->Checked());
}

// --- Layout ---

TEST(TKBCheckBox, LayoutAt96Dpi) {
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 300, 200);
  // The left and right padding, 7 and 9, make the 16 pixels by which the top-aligned box below is
  // narrower than the client area.
  forme.Padding().SetBounds(7, 0, 9, 0);
  forme.Show();
  TraiterEvenements();

  auto* vide = new TKBCheckBox(&forme);
  vide->SetParent(&forme);
  EXPECT_EQ(vide->Width(), 11) << "an empty caption: the box's width";
  EXPECT_EQ(vide->Height(), 17);
  auto* radio = new TKBRadioButton(&forme);
  radio->SetParent(&forme);
  EXPECT_EQ(radio->Width(), 12);

  auto* longue = new TKBCheckBox(&forme);
  longue->SetParent(&forme);
  longue->SetWordWrap(true);
  longue->SetAlign(alTop);
  longue->SetCaption(u"Une légende assez longue pour passer à la ligne plusieurs fois dans la fiche");
  TraiterEvenements();
  EXPECT_EQ(longue->Width(), forme.ClientWidth() - 16);
  EXPECT_LE(longue->RectCaption().Right, longue->Width());
  EXPECT_GE(longue->Height(), 17);
  EXPECT_GT(longue->Height(), 2 * longue->Canvas().TextHeight(u"0")) << "wrapped";

  auto* droite = new TKBCheckBox(&forme);
  droite->SetParent(&forme);
  droite->SetTop(150);
  droite->SetCaption(u"Boîte à droite");
  // Kept to show that moving the box to the right of the caption rearranges the parts without
  // resizing the control: the caption starts at 0 and the 11 pixel box ends at the full width.
  const int largeur = droite->Width();
  droite->SetAlignment(taLeftJustify);
  TraiterEvenements();
  EXPECT_EQ(droite->Width(), largeur);
  EXPECT_EQ(droite->RectCaption().Left, 0);
  EXPECT_EQ(droite->RectCase().Right, droite->Width());
  EXPECT_EQ(droite->RectCase().Left, droite->Width() - 11);

  auto* cible = new TKBCheckBox(&forme);
  cible->SetParent(&forme);
  cible->SetWordWrap(true);
  cible->SetTargetWidth(90);
  cible->SetCaption(u"Une légende coupée dans la largeur cible");
  EXPECT_LE(cible->Width(), 90 + 2);
  EXPECT_GT(cible->Height(), 17);
}

// The screen's resolution for one test, 96 again at its end.
struct DpiCasesEssai {
  explicit DpiCasesEssai(int ADpi) { Screen().SetPixelsPerInch(ADpi); }
  ~DpiCasesEssai() { Screen().SetPixelsPerInch(96); }
};

TEST(TKBCheckBox, ANewResolutionFitsTheBoxAgain) {
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 300, 200);
  auto* vide = new TKBCheckBox(&forme);
  vide->SetParent(&forme);
  auto* radio = new TKBRadioButton(&forme);
  radio->SetParent(&forme);
  radio->SetTop(40);
  radio->SetCaption(u"Choix");
  forme.Show();
  TraiterEvenements();
  const int largeurRadio = radio->Width();
  {
    // The scale is 144 / 96 = 1.5 and fractions are cut off: 11 gives 16.5, so 16, and 17 gives
    // 25.5, so 25. The radio's 12 pixel circle becomes exactly 18.
    DpiCasesEssai dpi(144);
    TraiterEvenements();
    EXPECT_EQ(vide->Width(), 16) << "11 at 96 DPI";
    EXPECT_EQ(vide->Height(), 25) << "17 at 96 DPI";
    EXPECT_GT(radio->Width(), largeurRadio);
    EXPECT_EQ(radio->RectCase().Width(), 18);
  }
  // The inner scope has ended and the resolution is 96 again. The sizes must return to their first
  // values, so scaling up and down may not accumulate rounding.
  TraiterEvenements();
  EXPECT_EQ(vide->Width(), 11);
  EXPECT_EQ(radio->Width(), largeurRadio);
}

TEST(TKBCheckBox, TheTitleUnderTheCursorIsTheHint) {
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 300, 100);
  auto* c = new TKBCheckBox(&forme);
  c->SetParent(&forme);
  c->SetShowHint(true);
  c->SetHint(u"Aide de la case");
  c->SetHTMLCaption(true);
  c->SetCaption(u"<span title=\"Titre du mot\">Mot</span> suite");
  forme.Show();
  TraiterEvenements();
  TPoint p;
  // Points two pixels inside the titled word, whose title must win over the control's own hint.
  // Near the caption's right edge, over the untitled text, the hint comes back.
  for (THtmlContent* n : c->Document().FlatChildNodes())
    if (!n->Title().empty()) p = TPoint{n->ZoneRect().Left + 2, n->ZoneRect().Top + 2};
  std::optional<InfoBulleEssai> bulle = SimulerInfoBulle(*c, p);
  ASSERT_TRUE(bulle);
  EXPECT_EQ(bulle->Texte, u"Titre du mot");
  bulle = SimulerInfoBulle(*c, TPoint{c->RectCaption().Right - 2, p.Y});
  ASSERT_TRUE(bulle);
  EXPECT_EQ(bulle->Texte, u"Aide de la case");
}

// --- Reference picture ---

void DessinerCases() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 240, 250);
  forme.SetColor(clWhite);
  int top = 6;
  // Stacks the controls by reading each height once its caption is set. Options that affect the
  // size, such as wrapping and target width, must therefore be set before this call.
  const auto ajouter = [&](TKBCaseLegendeHtml* ACase, StringView ACaption) {
    ACase->SetParent(&forme);
    ACase->SetLeft(8);
    ACase->SetTop(top);
    ACase->SetCaption(ACaption);
    top += ACase->Height() + 6;
  };
  ajouter(new TKBCheckBox(&forme), u"&Non cochée");
  auto* cochee = new TKBCheckBox(&forme);
  cochee->SetCheckedSansEvenement(true);
  ajouter(cochee, u"Cochée");
  auto* grisee = new TKBCheckBox(&forme);
  grisee->SetAllowGrayed(true);
  grisee->SetState(cbGrayed);
  ajouter(grisee, u"Indéterminée");
  auto* inactive = new TKBCheckBox(&forme);
  inactive->SetEnabled(false);
  inactive->SetCheckedSansEvenement(true);
  ajouter(inactive, u"Inactive");
  auto* focalisee = new TKBRadioButton(&forme);
  focalisee->SetCheckedSansEvenement(true);
  ajouter(focalisee, u"Radio focalisé");
  auto* droite = new TKBRadioButton(&forme);
  droite->SetAlignment(taLeftJustify);
  droite->SetGroupeIndex(2);
  ajouter(droite, u"Boîte à droite");
  auto* html = new TKBCheckBox(&forme);
  html->SetHTMLCaption(true);
  ajouter(html, u"Lire <a href=\"https://exemple.fr\">la charte</a> puis <b>signer</b>");
  auto* longue = new TKBCheckBox(&forme);
  longue->SetWordWrap(true);
  longue->SetTargetWidth(150);
  ajouter(longue, u"Une légende longue coupée sur deux lignes");
  forme.Show();
  // Under Xvfb, window activation arrives asynchronously, so the test waits for it before asking
  // for focus, then waits for the focus itself. Otherwise the capture could be taken before the
  // focused radio is drawn as such.
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  focalisee->SetFocus();
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(*focalisee)) << "le focus n'a pas été donné en 10 s";
  EXPECT_TRUE(focalisee->Focused());
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(forme), "cases-radios"));
}

TEST(TKBCheckBoxReference, StatesAlignmentHtmlAndWrappedCaptions) { DessinerCases(); }
// Draws the same form under a suite name of its own, so that the child run below can select it by
// filter without starting the test that launches that run.
TEST(TKBCheckBoxReferenceSousXvfb, StatesAlignmentHtmlAndWrappedCaptions) { DessinerCases(); }

TEST(TKBCheckBoxReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBCheckBoxReferenceSousXvfb.*:TKBLabelReferenceSousXvfb.*");
  // The exit code alone is not enough, because a filter that matches no test can also end with 0.
  // The count is exact: adding a test to a suite named in the filter means raising it.
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
