/*
 * Drives the HTML source window as a user would, through simulated keys, clicks and selections,
 * and checks the editor's text, colours, caret and suggestion list. Most tests show a form, pump
 * the event loop, act on its memo and pump again where the result comes through events. One test
 * goes through the interfaces instead and runs the window modally. The last switches a global
 * option and puts it back.
 */
#include "debug/html/FicheSourceHtml.h"

#include <gtest/gtest.h>

#include <vector>

#include "debug/DeclarerClassesDebug.h"
#include "debug/html/MemoSourceHtml.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

TEST(FicheSourceHtml, ShownItPrettyPrintsAndColoursAndItsButtonsApplyAndConvert) {
  std::vector<String> appliques;
  TShowSourceForm fiche(u"<p class=\"x\">a<br/></p><foo>", [&](StringView ATexte) { appliques.emplace_back(ATexte); });
  fiche.Show();
  TraiterEvenements();
  TKBHTMLMemoDebug& memo = fiche.Memo();
  EXPECT_EQ(memo.LignesTexte(), (std::vector<String>{u"<p class=\"x\">", u"  a", u"  <br/>", u"</p>", u"<foo>"}));
  // "foo" (line 5, after "<") is an unknown tag: bold, red, wavy; "p" is blue and bold.
  const int foo = memo.IndexPremierCaractere(4) + 1;
  const TFormatCaracteres f = memo.FormatAuCaractere(foo);
  EXPECT_TRUE(f.Ondule && f.Gras);
  // TColor keeps blue in the high byte and red in the low one, so 0x0000FF is red and 0xFF0000 is
  // blue.
  EXPECT_EQ(f.Couleur, TColor(0x0000FF));
  const TFormatCaracteres p = memo.FormatAuCaractere(1);
  EXPECT_FALSE(p.Ondule);
  EXPECT_EQ(p.Couleur, TColor(0xFF0000));

  // A fixed size keeps the captured picture comparable with the stored reference.
  fiche.SetBounds(0, 0, 320, 160);
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(memo), "source-html-coloree"));
  // An edited line is coloured again: "foo" made "div" is a known tag.
  memo.SetSelStart(foo);
  // "foo" and "div" are both three characters long, so the index in foo still points at the tag
  // name after the replacement.
  memo.SetSelLength(3);
  memo.SetSelText(u"div");
  TraiterEvenements();
  EXPECT_FALSE(memo.FormatAuCaractere(foo).Ondule);
  EXPECT_EQ(memo.FormatAuCaractere(foo).Couleur, TColor(0xFF0000));

  fiche.BtnApply().Click();
  // Stops the test here if Apply did not call back exactly once, since the next line reads the
  // first element.
  ASSERT_EQ(appliques.size(), 1u);
  EXPECT_EQ(appliques[0], memo.Text());

  memo.SetText(u"a\nb");
  fiche.BtnConvertir().Click();
  EXPECT_EQ(memo.LignesTexte(), (std::vector<String>{u"  'a'", u"+ 'b';"}));
  fiche.Hide();
}

TEST(FicheSourceHtml, EnterHomeAndBackspaceKeepToTheIndentation) {
  TShowSourceForm fiche(u"", nullptr);
  fiche.Show();
  TraiterEvenements();
  TKBHTMLMemoDebug& memo = fiche.Memo();
  memo.SetText(u"    <td>");
  memo.SetFocus();
  TraiterEvenements();
  ASSERT_TRUE(memo.Focused());
  // Four spaces and the four characters of "<td>" put the end of the line at 8; Enter there must
  // carry the four spaces down, so "x" lands at column 4.
  memo.SetSelStart(8);
  SimulerTouche(13);
  SimulerCaracteres(u"x");
  EXPECT_EQ(memo.LignesTexte(), (std::vector<String>{u"    <td>", u"    x"}));
  // Home goes to the first character of the indented line, then to its start.
  SimulerTouche(VK_HOME);
  EXPECT_EQ(memo.CaretPos().X, 4);
  SimulerTouche(VK_HOME);
  EXPECT_EQ(memo.CaretPos().X, 0);
  // Backspace after spaces alone goes back to the line above's indentation.
  memo.SetText(u"  <tr>\n      ");
  memo.SetSelStart(memo.GetTextLen());
  // Six spaces under a line indented by two: one Backspace removes four and leaves two.
  SimulerTouche(VK_BACK);
  EXPECT_EQ(memo.LignesTexte(), (std::vector<String>{u"  <tr>", u"  "}));
  fiche.Hide();
}

TEST(FicheSourceHtml, TypingATagOffersItsKeywordsAndEnterClosesTheChosenTag) {
  TShowSourceForm fiche(u"", nullptr);
  fiche.Show();
  TraiterEvenements();
  TKBHTMLMemoDebug& memo = fiche.Memo();
  memo.SetText(u"<p></p>");
  memo.SetFocus();
  TraiterEvenements();
  // Position 3 is just after "<p>", so typing gives "<p><sp</p>" with the caret behind the
  // unfinished name.
  memo.SetSelStart(3);
  SimulerCaracteres(u"<sp");
  TraiterEvenements();
  ASSERT_TRUE(memo.Suggestions().Visible());
  EXPECT_EQ(memo.Suggestions().Items().Strings(0), u"span");
  // The list is a window of its own: its picture beside the editor's.
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(memo.Suggestions()), "suggestions-html"));
  SimulerTouche(VK_RETURN);
  EXPECT_FALSE(memo.Suggestions().Visible());
  EXPECT_EQ(memo.Text(), u"<p><span></span></p>");
  // "<p><span" is eight characters: the caret stays before the ">", where attributes can be typed.
  EXPECT_EQ(memo.SelStart(), 8);
  // Outside a tag nothing is offered.
  SimulerTouche(VK_END);
  SimulerCaracteres(u" sp");
  TraiterEvenements();
  EXPECT_FALSE(memo.Suggestions().Visible());
  fiche.Hide();
}

TEST(FicheSourceHtml, TheWindowsInterfaceRunsItAndPutsAKeywordInItsEditor) {
  TForm hote(nullptr);
  const Ref<IFenetreSourceHtml> fenetre =
      Ref<IFabriqueFenetreSourceHtml>(Creer<TInstanciateurMemoDebugger>(true).get())->CreerFenetreSourceCellule(hote);
  Ref<IHTMLMemoDebug> memo;
  ASSERT_TRUE(Supports<IHTMLMemoDebug>(fenetre.get(), memo));
  String texte;
  // Posted before the call because AfficherSource blocks until the window closes; the loop then
  // runs this with the window active. The captured locals outlive that call, and mrOk is what ends
  // it.
  Application()->Boucle().Poster([&] {
    auto* fiche = dynamic_cast<TShowSourceForm*>(Screen().ActiveForm());
    ASSERT_NE(fiche, nullptr);
    fiche->Memo().SetText(u"<di");
    fiche->Memo().SetSelStart(3);
    memo->InsererSuggestion(u"div");
    texte = fiche->Memo().Text();
    fiche->SetModalResult(mrOk);
  });
  TRect rect = Rect(10, 10, 410, 310);
  EXPECT_TRUE(memo->AfficherSource(u"", rect, nullptr));
  EXPECT_EQ(texte, u"<div></div>");
  EXPECT_GT(rect.Width(), 0) << "the last bounds come back";
}

TEST(FicheSourceHtml, TheFactoryIsInstalledWithTheDebugOptionOnly) {
  // The option is shared by the whole process, so its value is kept and restored for the tests
  // that follow.
  const bool avant = OptionsLibrairies().debug;
  OptionsLibrairies().debug = false;
  InstallerOutilsDeveloppeur();
  EXPECT_FALSE(FabriqueFenetreSourceHtml());
  RetirerOutilsDeveloppeur();
  OptionsLibrairies().debug = true;
  InstallerOutilsDeveloppeur();
  EXPECT_TRUE(FabriqueFenetreSourceHtml());
  RetirerOutilsDeveloppeur();
  EXPECT_FALSE(FabriqueFenetreSourceHtml());
  OptionsLibrairies().debug = avant;
}

}  // namespace
}  // namespace orv
