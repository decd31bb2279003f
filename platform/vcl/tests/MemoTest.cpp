/*
 * Exercises a multi-line edit through simulated keys, the clipboard and its Lines list, and
 * compares the results in Text. Two rules run through the tests: a line break is stored as CR LF
 * and counts as two positions, and the wrapping on screen never enters the text. FormeMemo
 * supplies a shown form with the memo focused and an edit behind it, so a Tab that is not inserted
 * has somewhere to go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A form with a memo and an edit after it in tab order, shown, the memo
// focused.
struct FormeMemo {
  // The creation order gives the tab order, memo then edit. Events are handled after Show and
  // again after SetFocus, so the simulated keys find the memo focused.
  FormeMemo() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(30, 30, 260, 160);
    Memo = &Creer<TMemo>(*Forme);
    Memo->SetParent(Forme.get());
    Memo->SetBounds(10, 10, 200, 100);
    Edit = &Creer<TEdit>(*Forme);
    Edit->SetParent(Forme.get());
    Edit->SetBounds(10, 120, 200, 22);
    Forme->Show();
    TraiterEvenements();
    Memo->SetFocus();
    TraiterEvenements();
  }
  std::unique_ptr<TForm> Forme;
  TMemo* Memo;
  TEdit* Edit;
};

TEST(Memo, WordWrapBreaksTheShownLinesAndKeepsTheTextWhole) {
  FormeMemo f;
  TMemo& m = *f.Memo;
  // Sixty pixels are too narrow for the sentence, which forces a wrap: several lines are shown
  // while Lines still counts one.
  m.SetWidth(60);
  m.SetText(u"un deux trois quatre");
  TraiterEvenements();
  EXPECT_GT(m.NombreLignesAffichees(), 1);
  EXPECT_EQ(m.Text(), u"un deux trois quatre");
  EXPECT_EQ(m.Lines().Count(), 1);
  m.SetWordWrap(false);
  TraiterEvenements();
  EXPECT_EQ(m.NombreLignesAffichees(), 1);
}

TEST(Memo, TabAndEnterGoWhereWantTabsAndWantReturnsSay) {
  FormeMemo f;
  TMemo& m = *f.Memo;
  std::vector<Word> touches;
  m.OnKeyDown = [&](TComponent&, Word& AKey, TShiftState) { touches.push_back(AKey); };
  SimulerCaracteres(u"a");
  SimulerTouche(VK_TAB);
  EXPECT_EQ(m.Text(), u"a") << "Tab n'insère rien";
  EXPECT_TRUE(f.Edit->Focused());

  m.SetFocus();
  TraiterEvenements();
  // Puts the caret behind the "a" explicitly, so the tab goes there whatever the return of the
  // focus did to the selection.
  m.SetSelStart(1);
  m.SetWantTabs(true);
  SimulerTouche(VK_TAB);
  EXPECT_EQ(m.Text(), u"a\t");
  EXPECT_TRUE(m.Focused());
  SimulerTouche(VK_RETURN);
  SimulerCaracteres(u"b");
  EXPECT_EQ(m.Text(), u"a\t\r\nb");
  SimulerTouche(VK_ESCAPE);
  // OnKeyDown sees both Tabs, the one that left the memo and the one inserted. Letters come as key
  // codes, hence 'A' and 'B' for a typed "a" and "b".
  EXPECT_EQ(touches, (std::vector<Word>{'A', VK_TAB, VK_TAB, VK_RETURN, 'B', VK_ESCAPE}));

  m.SetWantReturns(false);
  SimulerTouche(VK_RETURN);
  EXPECT_EQ(m.Text(), u"a\t\r\nb");

  m.SetReadOnly(true);
  SimulerCaracteres(u"zz");
  EXPECT_EQ(m.Text(), u"a\t\r\nb");
}

TEST(Memo, LinesAndPositionsCountALineBreakAsTwo) {
  FormeMemo f;
  TMemo& m = *f.Memo;
  // Holds the three kinds of line break, LF, CR LF and CR; each becomes one CR LF, which makes
  // four lines.
  m.SetText(u"a\nb\r\nc\rété\u00A0\U0001D11E");
  // The non-breaking space stays one.
  EXPECT_EQ(m.Text(), u"a\r\nb\r\nc\r\nété\u00A0\U0001D11E");
  ASSERT_EQ(m.Lines().Count(), 4);
  EXPECT_EQ(m.Lines().Strings(3), u"été\u00A0\U0001D11E");
  m.Lines().Delete(3);
  m.Lines().Add(u"d");
  m.Lines().Insert(0, u"z");
  // Lines().Text() ends the last line with a break too, unlike the memo's own Text.
  EXPECT_EQ(m.Lines().Text(), u"z\r\na\r\nb\r\nc\r\nd\r\n");
  EXPECT_THROW(m.Lines().Strings(5), EListError);
  // One bracket, one rewrite of the memo.
  int changements = 0;
  m.OnChange = [&](TComponent&) { ++changements; };
  // Until EndUpdate the edits stay in the list and raise no OnChange; the memo is then rewritten
  // in one go.
  m.Lines().BeginUpdate();
  m.Lines().Clear();
  for (const StringView ligne : {u"un", u"deux", u"trois"}) m.Lines().Add(ligne);
  m.Lines().SetStrings(1, u"2");
  EXPECT_EQ(changements, 0);
  m.Lines().EndUpdate();
  EXPECT_EQ(m.Text(), u"un\r\n2\r\ntrois");
  EXPECT_LE(changements, 2) << "le texte remplacé d'un coup";
  m.SetText(u"fin\r\n");
  EXPECT_EQ(m.Lines().Count(), 1) << "une dernière ligne vide n'est pas comptée";

  // Positions are a 0, b 1, CR 2, LF 3, c 4, d 5. A selection from 1 of length 4 therefore takes
  // "b", the whole break and "c".
  m.SetText(u"ab\r\ncd");
  m.SetSelStart(4);
  m.SetSelLength(2);
  EXPECT_EQ(m.SelText(), u"cd");
  m.SetSelStart(1);
  m.SetSelLength(4);
  EXPECT_EQ(m.SelText(), u"b\r\nc");
  EXPECT_EQ(m.SelStart(), 1);
  EXPECT_EQ(m.SelLength(), 4);
  m.SelectAll();
  EXPECT_EQ(m.SelLength(), 6);
}

TEST(Memo, MaxLengthBoundsTypingPastingAndCode) {
  FormeMemo f;
  TMemo& m = *f.Memo;
  int changements = 0;
  m.OnChange = [&](TComponent&) { ++changements; };
  m.SetMaxLength(6);
  SimulerCaracteres(u"abcd");
  SimulerTouche(VK_RETURN);
  EXPECT_EQ(m.Text(), u"abcd\r\n");
  SimulerCaracteres(u"e");
  EXPECT_EQ(m.Text(), u"abcd\r\n") << "le saut de ligne compte pour deux";
  // Four letters and one Enter make five changes; the break filled the limit, 4 + 2 = 6, so "e"
  // raised none.
  EXPECT_EQ(changements, 5) << "un changement par caractère pris, aucun pour le refusé";

  m.SetText(u"");
  // The LF is widened before the limit applies: 2 digits, 2 for the break and 2 more digits make
  // 6, and "567" is dropped.
  Clipboard().SetAsText(u"12\n34567");
  SimulerTouche('V', {ssCtrl});
  EXPECT_EQ(m.Text(), u"12\r\n34");
  m.SetText(u"0123456789");
  EXPECT_EQ(m.Text(), u"012345");
  // Lowering the limit cuts the text already there, not just later input.
  m.SetMaxLength(4);
  EXPECT_EQ(m.Text(), u"0123");
  m.SetMaxLength(5);
  // The last character takes two units, so the text has 6 for a limit of 5. Keeping half of the
  // pair is not allowed, which leaves 4.
  m.SetText(u"abcd\U0001D11E");
  EXPECT_EQ(m.Text(), u"abcd") << "une paire n'est jamais coupée";
}

}  // namespace
}  // namespace orv
