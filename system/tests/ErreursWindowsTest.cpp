/*
 * Checks that an error code, its system text and a caller's context are merged into one message,
 * with the code given directly or taken from errno.
 */
#include "system/windows/ErreursWindows.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/String.h"

namespace orv {
namespace {

String TexteSysteme(int ACode) { return UTF8ToString(std::strerror(ACode)); }

TEST(ErreursWindows, PatternGetsTheCodeInHexTheSystemTextAndTheContext) {
  EXPECT_EQ(FormaterErreurWindows(RS_ErreurInterne_DSS, ENOENT, u"CreateFile"),
            u"Erreur interne (CreateFile, 0x00000002) : " + TexteSysteme(ENOENT));
  EXPECT_EQ(FormaterErreurWindowsRes(RS_ErreurInterne_DSS, EACCES, u"HeapCreate"),
            u"Erreur interne (HeapCreate, 0x0000000D) : " + TexteSysteme(EACCES));
}

TEST(ErreursWindows, LastErrorVariantsReadErrnoAndExceptionsAreBuiltNotRaised) {
  errno = ENOSPC;
  EXPECT_EQ(DerniereErreurWindows(), ENOSPC);
  EXPECT_EQ(ErreurWindowsSiEchec(false), ENOSPC);
  EXPECT_EQ(ErreurWindowsSiEchec(true), 0);
  // Set again before each use, because the calls in between may change errno.
  errno = EEXIST;
  Exception e = CreerExceptionDerniereErreurWindows(RS_ErreurInterne_DSS, u"FoldString");
  EXPECT_EQ(e.Message(), u"Erreur interne (FoldString, 0x00000011) : " + TexteSysteme(EEXIST));
  errno = EEXIST;
  // Argument 0 is the code (EEXIST, 17), 1 the system text and 2 the context, so a pattern may use
  // them in any order.
  EXPECT_EQ(FormaterDerniereErreurWindows(u"%1:s [%0:d] %2:s", u"x"), TexteSysteme(EEXIST) + u" [17] x");
}

}  // namespace
}  // namespace orv
