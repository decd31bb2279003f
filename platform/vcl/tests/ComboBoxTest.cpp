/*
 * Drives a combo box with simulated clicks and keys and compares the order of its events with an
 * expected text. A subclass writes events and the adjustment hook into a journal, while a small
 * fixture shows it on a form beside a second control and empties the journal once the setup is
 * done. Tests then act, read the journal joined into one string, and clear it between steps so
 * that each comparison covers one step. Changes made by code are followed through separate
 * counters, because they leave the journal empty.
 */
#include <gtest/gtest.h>
#include <QLineEdit>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/vcl/ComboBox.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// A combo box that writes down what it hears, in order.
class ComboJournal : public TComboBox {
public:
  // The handlers capture this and stay installed for the life of the box. Having OnSelect set
  // matters: a choice in the list then reports there, and only without it does the same choice
  // arrive as OnChange.
  explicit ComboJournal(TComponent* AOwner) : TComboBox(AOwner) {
    OnDropDown = [this](TComponent&) { Noter("ouverture"); };
    OnCloseUp = [this](TComponent&) { Noter("fermeture"); };
    OnSelect = [this](TComponent&) { Noter("choix " + std::to_string(ItemIndex())); };
    OnChange = [this](TComponent&) { Noter("changement " + UTF8Encode(Text())); };
  }
  std::vector<std::string> Journal;
  int Ajustements = 0;
  // Starts true so that reading false afterwards proves the hook ran, and ran while the list was
  // still hidden.
  bool ListeVisibleAuAjustement = true;
  int Modifications = 0;
  std::vector<int> Index;

protected:
  void AdjustDropDown() override {
    ++Ajustements;
    ListeVisibleAuAjustement = Liste().Visible();
    Noter("ajustement");
  }
  // Counted apart from the journal, which can then be expected empty when entries are changed by
  // code.
  void ElementsModifies() override { ++Modifications; }
  void ItemIndexModifie() override { Index.push_back(ItemIndex()); }

private:
  void Noter(const std::string& AQuoi) { Journal.push_back(AQuoi); }
};

// The form owns both controls, so the fixture frees neither. It must stay declared before the two
// references, since members are initialised in declaration order and Creer needs a built form.
struct ComboFiche {
  explicit ComboFiche(TComboBoxStyle AStyle, int AEntrees = 30) {
    forme.SetBounds(40, 40, 400, 300);
    combo.SetParent(&forme);
    combo.SetStyle(AStyle);
    combo.SetItemHeight(18);
    combo.SetBounds(10, 10, 160, 0);
    voisin.SetParent(&forme);
    voisin.SetBounds(10, 200, 100, 30);
    // Letters start again after 26 entries: index 3 gives the letter D, and index 26 gives A once
    // more.
    for (int i = 0; i < AEntrees; ++i) combo.Items().Add(u"entrée " + String(1, char16_t(u'A' + i % 26)));
    forme.Show();
    TraiterEvenements();
    // Drops whatever the setup caused, so a test sees only the events of its own actions.
    combo.Journal.clear();
  }
  // The point is in the coordinates of the list, so it suits clicks sent to the list and not to
  // the combo box.
  TPoint CentreEntree(int AIndex) const {
    const TRect r = combo.Liste().ItemRect(AIndex);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  std::string Journal() const {
    std::string texte;
    for (const std::string& e : combo.Journal) texte += (texte.empty() ? "" : ", ") + e;
    return texte;
  }
  TForm forme{nullptr};
  ComboJournal& combo = Creer<ComboJournal>(forme);
  TCustomControl& voisin = Creer<TCustomControl>(forme);
};

TEST(ComboBox, AClickOpensTheListUnderTheBoxWithDropDownCountRowsAfterAdjustDropDown) {
  ComboFiche f(csDropDownList);
  // The height of 0 given by the fixture does not count: a closed box takes its item height plus
  // 6, here 24.
  EXPECT_EQ(f.combo.Height(), 18 + 6);
  f.combo.SetDropDownCount(8);
  SimulerClic(f.combo, {40, 10});
  ASSERT_TRUE(f.combo.DroppedDown());
  TCustomListBox& liste = f.combo.Liste();
  EXPECT_TRUE(liste.Visible());
  EXPECT_EQ(f.combo.Ajustements, 1);
  EXPECT_FALSE(f.combo.ListeVisibleAuAjustement);
  EXPECT_EQ(f.Journal(), "ouverture, ajustement");
  EXPECT_EQ(liste.LignesVisibles(), 8);
  EXPECT_EQ(liste.Height(), 8 * 18 + 2);
  EXPECT_EQ(liste.Width(), 160);
  // The drop-down list has its own coordinates, so both corners are converted to the screen before
  // they are compared.
  EXPECT_EQ(liste.ClientToScreen({0, 0}).Y, f.combo.ClientToScreen({0, f.combo.Height()}).Y);
  EXPECT_EQ(liste.ClientToScreen({0, 0}).X, f.combo.ClientToScreen({0, 0}).X);

  // Again: closes. Wider list asked: 400 wide.
  SimulerClic(f.combo, {40, 10});
  EXPECT_FALSE(f.combo.DroppedDown());
  EXPECT_FALSE(liste.Visible());
  f.combo.SetLargeurListe(400);
  SimulerClic(f.combo, {40, 10});
  EXPECT_EQ(liste.Width(), 400);
  EXPECT_EQ(f.combo.Ajustements, 2);
  f.combo.SetDroppedDown(false);
  // Fewer entries than rows: as many rows as entries.
  f.combo.Items().SetText(u"a\nb\nc");
  f.combo.SetDroppedDown(true);
  // Three rows of 18 plus 2 make 56, although DropDownCount is still 8: it is an upper bound.
  EXPECT_EQ(liste.Height(), 3 * 18 + 2);
}

TEST(ComboBox, ReleasingOnAnEntryChoosesItAndClosesTheList) {
  ComboFiche f(csDropDownList);
  SimulerClic(f.combo, {40, 10});
  f.combo.Journal.clear();
  SimulerEntree(f.combo.Liste(), f.CentreEntree(3));
  SimulerClic(f.combo.Liste(), f.CentreEntree(3));
  EXPECT_FALSE(f.combo.DroppedDown());
  EXPECT_EQ(f.combo.ItemIndex(), 3);
  EXPECT_EQ(UTF8Encode(f.combo.Text()), "entrée D");
  // The closing comes first, so an OnSelect handler already finds the list closed.
  EXPECT_EQ(f.Journal(), "fermeture, choix 3");
  EXPECT_TRUE(f.combo.Focused());

  // Without OnSelect, a choice is a change.
  f.combo.OnSelect = nullptr;
  f.combo.Journal.clear();
  SimulerClic(f.combo, {40, 10});
  SimulerClic(f.combo.Liste(), f.CentreEntree(5));
  EXPECT_EQ(f.Journal(), "ouverture, ajustement, fermeture, changement entrée F");
}

TEST(ComboBox, KeysChooseAndOpenAndAPressElsewhereClosesWithoutChoosing) {
  ComboFiche f(csDropDownList, 5);
  f.combo.SetFocus();
  TraiterEvenements();
  // Nothing is chosen at first, so the first press goes from -1 to 0 and the second to 1.
  SimulerTouche(VK_DOWN);
  SimulerTouche(VK_DOWN);
  EXPECT_EQ(f.combo.ItemIndex(), 1);
  EXPECT_EQ(f.Journal(), "choix 0, choix 1");
  f.combo.Journal.clear();

  // Function keys have consecutive codes, so this is F4.
  SimulerTouche(VK_F1 + 3);
  ASSERT_TRUE(f.combo.DroppedDown());
  SimulerTouche(VK_DOWN);
  EXPECT_EQ(f.combo.Liste().ItemIndex(), 2);
  EXPECT_EQ(f.combo.ItemIndex(), 1) << "the box changes on the choice only";
  SimulerTouche(VK_ESCAPE);
  EXPECT_FALSE(f.combo.DroppedDown());
  EXPECT_EQ(f.combo.ItemIndex(), 1);
  SimulerTouche(VK_DOWN, {ssAlt});
  SimulerTouche(VK_DOWN);
  SimulerTouche(VK_RETURN);
  EXPECT_EQ(f.combo.ItemIndex(), 2);
  // Escape adds a closing alone, while Return adds a closing followed by the choice.
  EXPECT_EQ(f.Journal(), "ouverture, ajustement, fermeture, ouverture, ajustement, fermeture, choix 2");

  f.combo.Journal.clear();
  // The entries differ only in their last letter, so the whole text must be gathered to reach
  // index 4. The small e also finds the capital one.
  SimulerCaracteres(u"entrée e");
  EXPECT_EQ(f.combo.ItemIndex(), 4) << "type-ahead";

  f.combo.SetDroppedDown(true);
  f.combo.Journal.clear();
  SimulerClic(f.voisin, {5, 5});
  EXPECT_FALSE(f.combo.DroppedDown());
  EXPECT_EQ(f.Journal(), "fermeture");
}

TEST(ComboBox, TheLineCompletesWhatIsTypedWithTheFirstEntryThatStartsWithIt) {
  ComboFiche f(csDropDown, 0);
  f.combo.Items().SetText(u"alpha\nbêta\nbravo");
  f.combo.SetFocus();
  TraiterEvenements();
  // The first letter completes to the first match, with the added part selected. The second letter
  // replaces that selection, matches without regard to case and stays as typed, which is why the
  // text mixes both cases.
  SimulerCaracteres(u"bÊ");
  QLineEdit* ligne = WidgetQt(f.combo).findChild<QLineEdit*>();
  ASSERT_NE(ligne, nullptr);
  EXPECT_EQ(UTF8Encode(f.combo.Text()), "bÊta");
  EXPECT_EQ(ligne->selectedText(), QStringLiteral("ta"));
  EXPECT_EQ(f.combo.ItemIndex(), 1);
  EXPECT_EQ(f.Journal(), "changement bêta, changement bÊta");
  // A deletion completes nothing.
  SimulerTouche(VK_BACK);
  // The key removed the selected ending and nothing was added back. No entry equals what is left,
  // so the index falls to -1.
  EXPECT_EQ(UTF8Encode(f.combo.Text()), "bÊ");
  EXPECT_EQ(f.combo.ItemIndex(), -1);

  f.combo.SetText(u"");
  f.combo.SetAutoComplete(false);
  f.combo.SetCharCase(ecUpperCase);
  f.combo.SetMaxLength(4);
  SimulerCaracteres(u"bravos");
  EXPECT_EQ(UTF8Encode(f.combo.Text()), "BRAV");
  EXPECT_EQ(f.combo.ItemIndex(), -1);
}

TEST(ComboBox, ASimpleBoxShowsItsListUnderTheLineAndAClickChooses) {
  ComboFiche f(csSimple, 4);
  f.combo.SetHeight(120);
  EXPECT_EQ(f.combo.Height(), 120);
  TCustomListBox& liste = f.combo.Liste();
  EXPECT_FALSE(liste.EstSurgissante());
  EXPECT_TRUE(liste.Visible());
  EXPECT_EQ(liste.Parent(), &f.combo);
  EXPECT_EQ(liste.Top(), 18 + 6);
  // The list of a simple box is a visible child and not a popup, so asking it to drop down changes
  // nothing.
  f.combo.SetDroppedDown(true);
  EXPECT_FALSE(f.combo.DroppedDown());
  SimulerClic(liste, f.CentreEntree(2));
  EXPECT_EQ(f.combo.ItemIndex(), 2);
  EXPECT_EQ(UTF8Encode(f.combo.Text()), "entrée C");
  EXPECT_EQ(f.Journal(), "choix 2");
  // Back to a drop-down: the entries and the choice stay.
  f.combo.SetStyle(csDropDownList);
  EXPECT_TRUE(f.combo.Liste().EstSurgissante());
  EXPECT_EQ(f.combo.Items().Count(), 4);
  EXPECT_EQ(f.combo.ItemIndex(), 2);
  EXPECT_EQ(f.combo.Height(), 18 + 6);
}

TEST(ComboBox, TheChosenEntryFollowsEntriesThatComeAndGo) {
  ComboFiche f(csDropDownList, 3);
  f.combo.SetItemIndex(1);
  f.combo.Index.clear();
  // Filling the list in the fixture has already raised this count, so only the difference is
  // meaningful.
  const int avant = f.combo.Modifications;
  f.combo.Items().Insert(0, u"nouvelle");
  EXPECT_EQ(f.combo.ItemIndex(), 2);
  EXPECT_EQ(UTF8Encode(f.combo.Text()), "entrée B");
  f.combo.Items().Delete(2);
  EXPECT_EQ(f.combo.ItemIndex(), -1);
  EXPECT_EQ(f.combo.Modifications, avant + 2);
  // The insertion before the chosen entry moves it from 1 to 2, then deleting that entry leaves
  // -1. Each move is notified once.
  EXPECT_EQ(f.combo.Index, (std::vector<int>{2, -1}));
  EXPECT_EQ(f.Journal(), "") << "changes by code raise no events";
}

TEST(ComboBox, OwnerDrawnEntriesAreDrawnOnTheSurfaceOfTheListOrOfTheClosedBox) {
  ComboFiche f(csOwnerDrawFixed, 4);
  std::vector<std::pair<int, bool>> dessins;
  f.combo.OnDrawItem = [&](TWinControl& ABoite, int AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
    // The flag tells the closed box from a row of the list, as both go through this one handler
    // with the same index.
    dessins.emplace_back(AIndex, AEtat.Contient(odComboBoxEdit));
    TCanvas& c = static_cast<TCustomComboBox&>(ABoite).Canvas();
    c.Brush().SetColor(AIndex == 2 ? clRed : clWhite);
    c.FillRect(ARect);
  };
  f.combo.SetItemIndex(2);
  // Choosing the entry may itself have caused a drawing, which must not be counted with the
  // capture.
  dessins.clear();
  const auto boite = CaptureControle(f.combo);
  EXPECT_EQ(dessins, (std::vector<std::pair<int, bool>>{{2, true}}));
  EXPECT_EQ(boite->Canvas().Pixels(20, 12), clRed);

  f.combo.SetDroppedDown(true);
  dessins.clear();
  const auto liste = CaptureControle(f.combo.Liste());
  // The list's four entries (the box, repainted meanwhile, may come too).
  EXPECT_EQ(std::count(dessins.begin(), dessins.end(), std::pair<int, bool>{2, false}), 1);
  EXPECT_EQ(std::count_if(dessins.begin(), dessins.end(), [](const auto& AD) { return !AD.second; }), 4);
  const TRect r = f.combo.Liste().ItemRect(2);
  EXPECT_EQ(liste->Canvas().Pixels(r.Left + 5, r.Top + 5), clRed);
  // Rows are 18 high, so 5 pixels above row 2 lies in row 1, which the handler painted white.
  EXPECT_EQ(liste->Canvas().Pixels(r.Left + 5, r.Top - 5), clWhite);
}

}  // namespace
}  // namespace orv
