/*
 * Checks on a real TCP socket that buffer sizes read back as written, and that an invalid
 * descriptor reads as zeros but makes a write throw.
 */
#include "comm/channels/TamponsSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

TEST(TamponsSocket, SizesReadBackAsWritten) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  EcrireTaillesTampons(s, 65536, 32768);
  int32_t reception = 0, emission = 0;
  LireTaillesTampons(s, reception, emission);
  EXPECT_EQ(reception, 65536);
  EXPECT_EQ(emission, 32768);
  // 0 leaves a size as it is.
  EcrireTaillesTampons(s, 0, 49152);
  LireTaillesTampons(s, reception, emission);
  EXPECT_EQ(reception, 65536);
  EXPECT_EQ(emission, 49152);
  ::close(s);

  // Both variables still hold the sizes read above, so the zeros prove they were overwritten.
  LireTaillesTampons(-1, reception, emission);
  EXPECT_EQ(reception, 0);
  EXPECT_EQ(emission, 0);
  EXPECT_THROW(EcrireTaillesTampons(-1, 65536, 0), Exception);
}

}  // namespace
}  // namespace orv
