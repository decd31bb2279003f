/*
 * Checks a scroll bar from both sides: values set by code, and moves made by the user on the Qt
 * widget inside it. Both paths must leave the control's position within its range, and the user's
 * path goes through OnScroll, which may change the position.
 */
#include <QScrollBar>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/StdCtrls.h"

namespace orv {
namespace {

TEST(TScrollBar, SetParamsChangesAllAtOnceAndRaisesOnChangeOnlyForAChange) {
  TScrollBar barre(nullptr);
  int changements = 0;
  barre.OnChange = [&](TComponent&) { ++changements; };
  barre.SetPageSize(4);
  // Three values are given in one call, yet only one OnChange is expected.
  barre.SetParams(3, 0, 9);
  EXPECT_EQ(changements, 1);
  EXPECT_EQ(barre.Position(), 3);
  EXPECT_EQ(barre.Min(), 0);
  EXPECT_EQ(barre.Max(), 9);
  barre.SetPosition(3);
  EXPECT_EQ(changements, 1);
  barre.SetPosition(50);  // brought into the range
  EXPECT_EQ(barre.Position(), 9);
  // A minimum of 5 above a maximum of 4 is refused.
  EXPECT_THROW(barre.SetParams(0, 5, 4), EInvalidOperation);
}

TEST(TScrollBar, UserMovesGiveScrollCodesAndTheHandlersPosition) {
  TScrollBar barre(nullptr);
  barre.SetParams(2, 0, 20);
  barre.SetLargeChange(5);
  std::vector<std::pair<TScrollCode, int>> recus;
  // The position comes by reference before it is adopted. The page step proposes 3 + 5 = 8, the
  // handler writes 11, and both the control and the following scEndScroll then hold 11.
  barre.OnScroll = [&](TComponent&, TScrollCode ACode, int& APosition) {
    recus.emplace_back(ACode, APosition);
    if (ACode == scPageDown) APosition = 11;
  };
  QScrollBar* qt = WidgetQt(barre).findChild<QScrollBar*>();
  ASSERT_NE(qt, nullptr);
  qt->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(barre.Position(), 3);
  qt->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(barre.Position(), 11);
  EXPECT_EQ(qt->value(), 11);
  EXPECT_EQ(recus, (std::vector<std::pair<TScrollCode, int>>{
                       {scLineDown, 3}, {scEndScroll, 3}, {scPageDown, 8}, {scEndScroll, 11}}));
}

}  // namespace
}  // namespace orv
