/*
 * Checks that the current DPI and the scaling functions follow a 96-DPI base and truncate toward
 * zero; the fixture puts the shared screen DPI back after each test.
 */
#include "ui/drawing/Dpi.h"

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"

namespace orv {
namespace {

class DpiEcran : public testing::Test {
protected:
  void TearDown() override { Screen().SetPixelsPerInch(FAvant); }
  const int FAvant = Screen().PixelsPerInch();
};

TEST_F(DpiEcran, FollowsTheScreen) {
  Screen().SetPixelsPerInch(96);
  EXPECT_EQ(DPICourant(), 96);
  EXPECT_EQ(AdapterAuDPIEcran(16), 16);
  Screen().SetPixelsPerInch(144);
  EXPECT_EQ(DPICourant(), 144);
  EXPECT_EQ(AdapterAuDPIEcran(16), 24);
  // 3 * 144 / 96 is 4.5, truncated to 4.
  EXPECT_EQ(AdapterAuDPIEcran(3), 4);
}

TEST(DpiEchelle, TruncatesWithoutOverflow) {
  EXPECT_EQ(EchelleDPI(2, 120), 2);
  EXPECT_EQ(EchelleDPI(5, 120), 6);
  // The product 30000000 * 192 is 5,760,000,000, beyond a 32-bit int, before the division by 96.
  EXPECT_EQ(EchelleDPI(30000000, 192), 60000000);
  EXPECT_EQ(EchelleDPI(-5, 120), -6);
}

}  // namespace
}  // namespace orv
