/*
 * Fills a report-style list view through its own interface and reads the outcome back from the
 * QTreeWidget inside it; a header resize and a mouse click go the other way, from the tree to the
 * control. ArbreQt reaches that tree and RemplirVue loads the same three columns and three rows,
 * so the indexes and texts in the tests refer to that data. Property changes are checked right
 * after the call, without pumping events. The selection test shows its form and pumps events
 * first, because its click position comes from the laid-out rows.
 */
#include <gtest/gtest.h>
#include <QHeaderView>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// The tree is a descendant of the control's own widget, not that widget itself, hence the search
// by type.
QTreeWidget& ArbreQt(TCustomListView& AVue) {
  auto* arbre = WidgetQt(AVue).findChild<QTreeWidget*>();
  EXPECT_NE(arbre, nullptr);
  return *arbre;
}

// A report of servers: name, address, state.
void RemplirVue(TListView& AVue) {
  for (const auto& [titre, largeur] : {std::pair{u"Serveur", 90}, {u"Adresse", 110}, {u"État", 60}}) {
    TListColumn& colonne = AVue.Columns().Add();
    colonne.SetCaption(titre);
    colonne.SetWidth(largeur);
  }
  // The caption fills column 0 and the sub-items follow from column 1, so sub-item 1, the state,
  // is text(2) in the tree.
  for (const char16_t* nom : {u"Alpha", u"Bêta", u"Gamma"}) {
    TListItem& ligne = AVue.Items().Add();
    ligne.SetCaption(nom);
    ligne.SubItems().Add(u"10.0.0.1");
    ligne.SubItems().Add(u"En service");
  }
}

TEST(TListView, ColumnsAndRowsShowInTheToolkitsReport) {
  TListView vue(nullptr);
  RemplirVue(vue);
  QTreeWidget& arbre = ArbreQt(vue);
  // Fatal checks on the counts come before the item accesses, since topLevelItem gives null for an
  // index out of range.
  ASSERT_EQ(arbre.columnCount(), 3);
  EXPECT_EQ(arbre.headerItem()->text(2), QStringLiteral("État"));
  EXPECT_EQ(arbre.header()->sectionSize(1), 110);
  ASSERT_EQ(arbre.topLevelItemCount(), 3);
  EXPECT_EQ(arbre.topLevelItem(1)->text(0), QStringLiteral("Bêta"));
  EXPECT_EQ(arbre.topLevelItem(1)->text(2), QStringLiteral("En service"));

  vue.Items().Item(1).SubItems().SetStrings(1, u"Arrêté");
  EXPECT_EQ(arbre.topLevelItem(1)->text(2), QStringLiteral("Arrêté"));
  vue.Columns().Items(0).SetWidth(120);
  EXPECT_EQ(arbre.header()->sectionSize(0), 120);
  // A width the user gave stays when the columns change.
  arbre.header()->resizeSection(1, 150);
  // The resize went through the header, past SetWidth, so Width has to read the header's present
  // size. Changing another column's caption must then not put the stored 110 back.
  EXPECT_EQ(vue.Columns().Items(1).Width(), 150);
  vue.Columns().Items(2).SetCaption(u"Statut");
  EXPECT_EQ(arbre.header()->sectionSize(1), 150);
  // Three rows allow indexes 0 to 2 and two sub-items allow 0 to 1; one past the end throws.
  EXPECT_THROW(vue.Items().Item(3), EListError);
  EXPECT_THROW(vue.Items().Item(0).SubItems().Strings(2), EListError);

  vue.Items().Delete(0);
  // Indexes follow the position: with "Alpha" gone, "Bêta" moves from 1 to 0.
  EXPECT_EQ(vue.Items().Item(0).Index(), 0);
  EXPECT_EQ(arbre.topLevelItem(0)->text(0), QStringLiteral("Bêta"));
  vue.Items().Clear();
  EXPECT_EQ(arbre.topLevelItemCount(), 0);
}

// Rows and column titles are drawn in the control's font, also when the
// control leaves the style's font out, and follow it when it changes.
TEST(TListView, RowsAndTitlesAreDrawnInTheControlsFont) {
  TForm forme(nullptr);
  forme.Font().SetName(u"DejaVu Sans");
  forme.Font().SetHeight(-13);
  auto& vue = Creer<TListView>(forme);
  vue.SetParent(&forme);
  RemplirVue(vue);
  QTreeWidget& arbre = ArbreQt(vue);
  // Works out the expected font anew at each call, so one check serves after every change. The
  // header is a widget with a font of its own and is compared separately from the tree.
  const auto verifier = [&](const char* ACas) {
    SCOPED_TRACE(ACas);
    const QFont attendue = PoliceQt(vue.Font());
    for (const QWidget* partie : {static_cast<QWidget*>(&arbre), static_cast<QWidget*>(arbre.header())}) {
      EXPECT_EQ(partie->font().family(), attendue.family());
      EXPECT_EQ(partie->font().pixelSize(), attendue.pixelSize());
      EXPECT_EQ(partie->font().bold(), attendue.bold());
    }
  };
  verifier("parent's font");
  vue.SetStyleElements({seClient, seBorder});
  verifier("without the style's font");
  vue.Font().SetName(u"DejaVu Sans Mono");
  vue.Font().SetHeight(-17);
  vue.Font().SetStyle({fsBold});
  verifier("own font");
  // A negative height gives the size in pixels without its sign: -17 becomes 17.
  EXPECT_EQ(arbre.font().pixelSize(), 17);
  EXPECT_TRUE(arbre.header()->font().bold());
}

TEST(TListView, SelectingARowByCodeOrClickTellsTheRowLeftThenTheRowTaken) {
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 300, 160);
  auto& vue = Creer<TListView>(forme);
  vue.SetParent(&forme);
  vue.SetBounds(0, 0, 300, 160);
  RemplirVue(vue);
  std::vector<std::string> journal;
  // An entry is the row's index and a sign, "1+" for row 1 taken and "1-" for row 1 left.
  vue.OnSelectItem = [&](TComponent&, TListItem& AItem, bool ASelected) {
    journal.push_back(std::to_string(AItem.Index()) + (ASelected ? "+" : "-"));
  };
  forme.Show();
  TraiterEvenements();

  vue.SetSelected(&vue.Items().Item(1));
  EXPECT_TRUE(vue.Items().Item(1).Selected());
  EXPECT_TRUE(ArbreQt(vue).topLevelItem(1)->isSelected());
  // A click on the third row, in the toolkit's list under the header.
  QTreeWidget& arbre = ArbreQt(vue);
  // The rectangle is relative to the tree's viewport, which starts below the header; mapTo turns
  // its centre into the control's coordinates, as SimulerClic takes them.
  const QRect rangee = arbre.visualItemRect(arbre.topLevelItem(2));
  const QPoint point = arbre.viewport()->mapTo(&WidgetQt(vue), rangee.center());
  SimulerClic(vue, TPoint{point.x(), point.y()});
  EXPECT_EQ(vue.Selected(), &vue.Items().Item(2));
  vue.Items().Item(2).SetSelected(false);
  EXPECT_EQ(vue.Selected(), nullptr);
  // "1+" comes from SetSelected, "1-" then "2+" from the one click, and "2-" from deselecting the
  // row itself.
  EXPECT_EQ(journal, (std::vector<std::string>{"1+", "1-", "2+", "2-"}));

  // A selected row deleted leaves nothing selected, without a word.
  vue.SetSelected(&vue.Items().Item(0));
  // Cleared after the selection, so that its own "0+" does not count against the deletion.
  journal.clear();
  vue.Items().Delete(0);
  EXPECT_EQ(vue.Selected(), nullptr);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace orv
