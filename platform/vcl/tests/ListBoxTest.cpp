/*
 * Drives the list box with simulated clicks, keys, wheel turns and pointer moves, then checks the
 * entries' positions, the selection and the events raised. Most tests start from a form already
 * shown, whose list counts the calls to its virtual hooks, so that a missing or repeated
 * notification is noticed. Pixel positions follow from a frame of one pixel on each side and,
 * unless a test changes it, entries 20 pixels high. The last test turns the list into a popup
 * beside an edit, and checks that the edit keeps the focus and when the popup is cancelled.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include <map>
#include <string>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A list box that counts its scrolls and its entry changes.
class ListeComptee : public TListBox {
public:
  using TListBox::TListBox;
  int Defilements = 0;
  int Modifications = 0;
  int Annulations = 0;

protected:
  void DefilementListe() override { ++Defilements; }
  void ElementsModifies() override { ++Modifications; }
  // Hides the list as well as counting, so a test must call Show again before it can provoke
  // another cancel.
  void ModeAnnule() override {
    ++Annulations;
    Hide();
  }
};

// A form with a list box of AEntrees entries of height 20, shown.
struct ListeFiche {
  // The default height of 102 is five entries of 20 pixels and the two frame lines.
  explicit ListeFiche(int AEntrees, int AHauteur = 102) {
    forme.SetBounds(40, 40, 300, 260);
    liste.SetParent(&forme);
    liste.SetItemHeight(20);
    liste.SetBounds(10, 10, 150, AHauteur);
    liste.Items().BeginUpdate();
    // The letters start again after 26 entries, so in a longer list the captions are not unique.
    for (int i = 0; i < AEntrees; ++i) liste.Items().Add(u"entrée " + String(1, char16_t(u'A' + i % 26)));
    liste.Items().EndUpdate();
    forme.Show();
    TraiterEvenements();
  }
  // Gives a point to click in the list's own coordinates. The entry must be in view, since
  // ItemRect also answers for entries below the area.
  TPoint Centre(int AIndex) const {
    const TRect r = liste.ItemRect(AIndex);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Must stay before liste, whose initialiser creates the list box with this form as its owner.
  TForm forme{nullptr};
  ListeComptee& liste = Creer<ListeComptee>(forme);
};

TEST(ListBox, EntriesArePlacedFromTheTopEntryAndTheHeightIsCutToWholeEntries) {
  ListeFiche f(10);
  EXPECT_EQ(f.liste.Height(), 102);
  // 117 less the frame leaves 115, room for five whole entries: 5 * 20 + 2 = 102.
  f.liste.SetHeight(117);
  EXPECT_EQ(f.liste.Height(), 102) << "5 entrées entières et le cadre";
  // Of the 100 pixels inside the frame, three entries of 30 fit: 3 * 30 + 2 = 92.
  f.liste.SetItemHeight(30);
  EXPECT_EQ(f.liste.Height(), 92) << "cut anew to 3 entries";
  f.liste.SetItemHeight(20);
  f.liste.SetHeight(117);
  EXPECT_EQ(f.liste.LignesVisibles(), 5);
  // (45 - 1) / 20 gives row 2, and that row starts at 1 + 2 * 20 = 41. With entry 3 on top, the
  // same point is on entry 5.
  EXPECT_EQ(f.liste.ItemAtPos({5, 45}, true), 2);
  EXPECT_EQ(f.liste.ItemRect(2).Top, 41);

  f.liste.SetTopIndex(3);
  EXPECT_EQ(f.liste.ItemAtPos({5, 45}, true), 5);
  EXPECT_EQ(f.liste.Defilements, 1);
  // Ten entries, five at a time: the top entry can be 5 at most.
  f.liste.SetTopIndex(50);
  EXPECT_EQ(f.liste.TopIndex(), 5) << "the last page is full";
  f.liste.SetTopIndex(0);
  EXPECT_EQ(f.liste.ItemAtPos({5, 45}, true), 2);
  EXPECT_EQ(f.liste.ItemRect(7).Top, 141) << "below the area";

  f.liste.Items().Clear();
  f.liste.Items().Add(u"seule");
  // The point is inside the area but below the only entry. With true the answer is -1, with false
  // it is the number of entries; a point outside the area gives -1 either way.
  EXPECT_EQ(f.liste.ItemAtPos({5, 45}, true), -1);
  EXPECT_EQ(f.liste.ItemAtPos({5, 45}, false), 1);
  EXPECT_EQ(f.liste.ItemAtPos({5, 400}, false), -1);
}

TEST(ListBox, TheDefaultEntryHeightIsTheToolkitsRowHeightForTheFont) {
  TListBox liste(nullptr);
  liste.Font().SetName(u"DejaVu Sans");
  for (int taille : {8, 14}) {
    liste.Font().SetSize(taille);
    // The expected height is asked of Qt for the same font rather than written as a number, so the
    // test holds whatever the style's margins are.
    QListWidget qt;
    qt.setFont(PoliceQt(liste.Font()));
    qt.addItem(QStringLiteral("Ag"));
    EXPECT_EQ(liste.ItemHeight(), qt.sizeHintForRow(0)) << taille;
  }
}

TEST(ListBox, AClickChoosesTheEntryUnderItAndRaisesOnClickOnce) {
  ListeFiche f(3);
  int clics = 0;
  f.liste.OnClick = [&](TComponent&) { ++clics; };
  SimulerClic(f.liste, f.Centre(1));
  EXPECT_EQ(f.liste.ItemIndex(), 1);
  EXPECT_EQ(clics, 1);
  EXPECT_TRUE(f.liste.Selected(1));
  // SelCount is -1 when the list takes a single selection; it counts only with MultiSelect.
  EXPECT_EQ(f.liste.SelCount(), -1);
  // Below the entries: nothing chosen, no click.
  SimulerClic(f.liste, {20, 90});
  EXPECT_EQ(f.liste.ItemIndex(), 1);
  EXPECT_EQ(clics, 1);
  // Setting the index by code raises nothing.
  f.liste.SetItemIndex(2);
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(f.liste.Selected(1));
}

TEST(ListBox, ExtendedSelectionFollowsShiftAndCtrl) {
  ListeFiche f(6);
  f.liste.SetMultiSelect(true);
  SimulerClic(f.liste, f.Centre(1));
  SimulerClic(f.liste, f.Centre(3), mbLeft, {ssShift});
  EXPECT_EQ(f.liste.SelCount(), 3);
  // Ctrl takes entry 2 out of the range 1 to 3, yet ItemIndex follows the click: with several
  // selections it is the current entry, selected or not.
  SimulerClic(f.liste, f.Centre(2), mbLeft, {ssCtrl});
  EXPECT_EQ(f.liste.SelCount(), 2);
  EXPECT_FALSE(f.liste.Selected(2));
  EXPECT_EQ(f.liste.ItemIndex(), 2);
  SimulerClic(f.liste, f.Centre(4));
  EXPECT_EQ(f.liste.SelCount(), 1);

  // Without extended selection a plain click no longer clears the others: entry 4 stays selected
  // and entry 0 joins it.
  f.liste.SetExtendedSelect(false);
  SimulerClic(f.liste, f.Centre(0));
  EXPECT_EQ(f.liste.SelCount(), 2) << "each click adds or removes one";
  f.liste.ClearSelection();
  EXPECT_EQ(f.liste.SelCount(), 0);
}

TEST(ListBox, TheSelectionStaysOnItsEntryWhenEntriesComeAndGo) {
  ListeFiche f(3);
  f.liste.SetItemIndex(1);
  // Changes are counted from here, since filling the list has already raised some. One insertion
  // and two deletions make three.
  const int avant = f.liste.Modifications;
  f.liste.Items().Insert(0, u"nouvelle");
  EXPECT_EQ(f.liste.ItemIndex(), 2);
  EXPECT_TRUE(f.liste.Selected(2));
  f.liste.Items().Delete(0);
  EXPECT_EQ(f.liste.ItemIndex(), 1);
  f.liste.Items().Delete(1);
  EXPECT_EQ(f.liste.ItemIndex(), -1);
  EXPECT_EQ(f.liste.Modifications, avant + 3);

  f.liste.Items().SetText(u"c\nb\na");
  f.liste.SetItemIndex(0);
  // Sorting moves the entries and drops the selection instead of following "c" to its new place.
  f.liste.SetSorted(true);
  EXPECT_EQ(UTF8Encode(f.liste.Items().Strings(0)), "a");
  EXPECT_EQ(f.liste.ItemIndex(), -1);
  // In a sorted list Add puts the entry in order: a, b, b2, c. IndexOf finds it at 2 whatever the
  // case.
  f.liste.Items().Add(u"b2");
  EXPECT_EQ(f.liste.Items().IndexOf(u"B2"), 2);
}

TEST(ListBox, TheWheelAndTheKeysScrollAndEachScrollIsHeard) {
  ListeFiche f(30);
  // One notch of the wheel, 120, scrolls three entries. The two notches back would go past the
  // first entry and stop at 0.
  SimulerMolette(f.liste, -120, {20, 20});
  EXPECT_EQ(f.liste.TopIndex(), 3);
  EXPECT_EQ(f.liste.Defilements, 1);
  SimulerMolette(f.liste, 240, {20, 20});
  EXPECT_EQ(f.liste.TopIndex(), 0);
  EXPECT_EQ(f.liste.Defilements, 2);
  // Against the top: no move, but the wheel was heard.
  SimulerMolette(f.liste, 120, {20, 20});
  EXPECT_EQ(f.liste.Defilements, 3);

  f.liste.SetFocus();
  TraiterEvenements();
  int clics = 0;
  f.liste.OnClick = [&](TComponent&) { ++clics; };
  SimulerTouche(VK_DOWN);
  EXPECT_EQ(f.liste.ItemIndex(), 0);
  // Page down goes to the last entry in view, 4 of the five shown.
  SimulerTouche(VK_NEXT);
  EXPECT_EQ(f.liste.ItemIndex(), 4);
  SimulerTouche(VK_END);
  EXPECT_EQ(f.liste.ItemIndex(), 29);
  EXPECT_EQ(f.liste.TopIndex(), 25) << "the entry is brought into view";
  // Each of the three keys changed the choice and raised OnClick, as a click would.
  EXPECT_EQ(clics, 3);
}

TEST(ListBox, TypingSelectsTheFirstEntryThatStartsWithWhatWasTyped) {
  ListeFiche f(0);
  f.liste.Items().SetText(u"alpha\nbravo\nBéta\nbêta");
  f.liste.SetFocus();
  AvancerTemps(0);
  SimulerCaracteres(u"bé");
  EXPECT_EQ(f.liste.ItemIndex(), 2) << "case ignored, accents kept";
  // Without the pause the "a" would continue the first search as "béa", which no entry starts
  // with.
  AvancerTemps(600);
  SimulerCaracteres(u"a");
  EXPECT_EQ(f.liste.ItemIndex(), 0) << "a new search after the delay";
}

TEST(ListBox, OwnerDrawnEntriesGetTheirHeightsAndStates) {
  ListeFiche f(0, 202);
  f.liste.SetStyle(lbOwnerDrawVariable);
  // The heights are 10, 20, 30 and so on. Entry 2 therefore starts at 1 + 10 + 20 = 31 and its
  // last row is 60; 61 already belongs to entry 3.
  f.liste.OnMeasureItem = [](TWinControl&, int AIndex, int& AHauteur) { AHauteur = 10 + 10 * AIndex; };
  // The state each entry was last drawn with.
  std::map<int, TOwnerDrawState> dessins;
  f.liste.OnDrawItem = [&](TWinControl&, int AIndex, const TRect&, TOwnerDrawState AEtat) { dessins[AIndex] = AEtat; };
  f.liste.Items().SetText(u"a\nb\nc\nd\ne\nf");
  EXPECT_EQ(f.liste.ItemRect(2).Top, 1 + 10 + 20);
  EXPECT_EQ(f.liste.ItemRect(2).Height(), 30);
  EXPECT_EQ(f.liste.ItemAtPos({5, 1 + 10 + 20 + 29}, true), 2);
  EXPECT_EQ(f.liste.ItemAtPos({5, 1 + 10 + 20 + 30}, true), 3);

  f.liste.SetItemIndex(1);
  SimulerEntree(f.liste, TPoint{20, 1 + 10 + 20 + 5});
  EXPECT_EQ(f.liste.EntreeSurvolee(), 2);
  // Capturing makes the list draw itself, which fills dessins. The size is asserted next because
  // operator[] would quietly add an empty state for an entry that was not drawn.
  CaptureControle(f.liste);
  ASSERT_GE(dessins.size(), 3u);
  EXPECT_TRUE(dessins[1].Contient(odSelected));
  EXPECT_FALSE(dessins[1].Contient(odHotLight));
  EXPECT_TRUE(dessins[2].Contient(odHotLight));
  EXPECT_FALSE(dessins[2].Contient(odSelected));
  EXPECT_EQ(f.liste.Defilements, 0);
}

// A control whose editing is the platform's line edit inside it.
class ListeEdition : public TWinControl {
public:
  // The focus proxy hands the keyboard focus given to the control on to the line edit, so both
  // report having it.
  explicit ListeEdition(TComponent* AOwner) : TWinControl(AOwner), Ligne(new QLineEdit(FWidget.get())) {
    SetTabStop(true);
    FWidget->setFocusProxy(Ligne);
    Ligne->setGeometry(0, 0, 150, 22);
  }
  QLineEdit* Ligne;  // a child of the control's window, which frees it
};

TEST(ListBoxSurgissante, APopupWithoutActivationLeavesTheFocusAndTheCaretInTheEdit) {
  TForm forme(nullptr);
  forme.SetBounds(40, 40, 300, 200);
  auto& edition = Creer<ListeEdition>(forme);
  edition.SetParent(&forme);
  edition.SetBounds(10, 10, 150, 22);
  forme.Show();
  TraiterEvenements();
  edition.SetFocus();
  edition.Ligne->setText(QStringLiteral("recherche"));
  // A caret in the middle of the text reveals a focus that left and came back, which could move it
  // or select the text.
  edition.Ligne->setCursorPosition(4);
  TraiterEvenements();
  QWidget* fenetreActive = QApplication::activeWindow();

  auto& liste = Creer<ListeComptee>(forme);
  liste.DefinirFenetreSurgissante({osSansActivation, osFenetreOutil, osDessus}, &edition);
  EXPECT_TRUE(liste.EstSurgissante());
  liste.SetItemHeight(20);
  liste.Items().SetText(u"un\ndeux\ntrois");
  const TPoint sous = edition.ClientToScreen(TPoint{0, edition.Height()});
  // A popup is placed in screen coordinates, here right under the edit. 62 is three entries of 20
  // and the frame.
  liste.SetBoundsEcran(sous.X, sous.Y, 150, 62);
  liste.Show();
  TraiterEvenements();
  EXPECT_EQ(liste.ClientToScreen(TPoint{0, 0}).Y, sous.Y);
  EXPECT_EQ(QApplication::activeWindow(), fenetreActive);
  int clics = 0;
  liste.OnClick = [&](TComponent&) { ++clics; };
  // (30 - 1) / 20 gives row 1, so the popup takes the click and chooses "deux" although it never
  // becomes active.
  SimulerClic(liste, TPoint{20, 30});
  EXPECT_EQ(liste.ItemIndex(), 1);
  EXPECT_EQ(clics, 1);
  EXPECT_TRUE(edition.Focused());
  EXPECT_TRUE(edition.Ligne->hasFocus());
  EXPECT_EQ(edition.Ligne->cursorPosition(), 4);
  EXPECT_EQ(QApplication::activeWindow(), fenetreActive);
  EXPECT_EQ(liste.Annulations, 0);

  // The owner's window moves, another application takes the activation:
  // cancel mode each time. Hidden with the owner's window.
  forme.SetLeft(60);
  TraiterEvenements();
  EXPECT_EQ(liste.Annulations, 1);
  liste.Show();
  TraiterEvenements();
  // The signal is emitted by hand, as the test has no other application to switch to.
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_EQ(liste.Annulations, 2);
  EXPECT_FALSE(liste.Visible());
  liste.Show();
  TraiterEvenements();
  forme.Hide();
  TraiterEvenements();
  EXPECT_FALSE(liste.Visible());
  // A form cannot be turned into a popup this way; the call is refused with an exception.
  EXPECT_THROW(forme.DefinirFenetreSurgissante({}, nullptr), EInvalidOperation);
}

}  // namespace
}  // namespace orv
