/*
 * Checks that a track bar keeps its position within its range, reports each real change once, and
 * passes its settings on to the Qt slider inside it. Changes come first from the setters, then
 * from simulated keys on a shown form, with OnChange recording every position.
 */
#include <gtest/gtest.h>
#include <QSlider>

#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TrackBar.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// Searches the bar's Qt widget for its slider, to compare what Qt holds with what the track bar
// reports.
QSlider& GlissiereQt(TTrackBar& ABarre) {
  auto* glissiere = WidgetQt(ABarre).findChild<QSlider*>();
  EXPECT_NE(glissiere, nullptr);
  return *glissiere;
}

TEST(TTrackBar, ThePositionStaysInTheRangeAndEachMoveRaisesOnChangeOnce) {
  TTrackBar barre(nullptr);
  std::vector<int> positions;
  barre.OnChange = [&](TComponent&) { positions.push_back(barre.Position()); };
  EXPECT_EQ(barre.Min(), 0);
  EXPECT_EQ(barre.Max(), 10);
  barre.SetPosition(4);
  barre.SetPosition(4);
  barre.SetPosition(25);
  barre.SetPosition(-3);
  // A range that leaves the position outside brings it in.
  barre.SetPosition(8);
  barre.SetMax(6);
  // A minimum above the maximum carries it along.
  barre.SetMin(9);
  EXPECT_EQ(barre.Max(), 9);
  // The second 4 adds nothing; 25 is cut to 10 and -3 to 0; after 8, the new maximum gives 6 and
  // the new minimum 9.
  EXPECT_EQ(positions, (std::vector<int>{4, 10, 0, 8, 6, 9}));
  EXPECT_EQ(GlissiereQt(barre).minimum(), 9);
  EXPECT_EQ(GlissiereQt(barre).value(), 9);

  barre.SetMin(0);
  barre.SetFrequency(0);
  // Zero is raised to 1, the smallest frequency.
  EXPECT_EQ(barre.Frequency(), 1);
  barre.SetFrequency(3);
  EXPECT_EQ(GlissiereQt(barre).tickInterval(), 3);
  barre.SetBounds(0, 0, 150, 45);
  barre.SetOrientation(trVertical);
  // Turning the bar swaps its sides: 150 by 45 becomes 45 by 150.
  EXPECT_EQ(barre.Width(), 45);
  EXPECT_EQ(barre.Height(), 150);
  EXPECT_EQ(GlissiereQt(barre).orientation(), Qt::Vertical);
}

TEST(TTrackBar, TheUsersKeysMoveThePosition) {
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 200, 80);
  auto& barre = Creer<TTrackBar>(forme);
  barre.SetParent(&forme);
  // Set before OnChange is assigned, so the 5 isn't recorded.
  barre.SetPosition(5);
  std::vector<int> positions;
  barre.OnChange = [&](TComponent&) { positions.push_back(barre.Position()); };
  forme.Show();
  barre.SetFocus();
  TraiterEvenements();
  SimulerTouche(VK_RIGHT);
  SimulerTouche(VK_HOME);
  // Right moves one step from 5, and Home goes to the minimum.
  EXPECT_EQ(positions, (std::vector<int>{6, 0}));
  EXPECT_EQ(barre.Position(), 0);
}

}  // namespace
}  // namespace orv
