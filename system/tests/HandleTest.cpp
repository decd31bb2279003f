/*
 * Checks that a shared handle object closes its descriptor when the last reference goes or when a
 * different handle replaces it.
 */
#include "system/windows/Handle.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orv {
namespace {

// Reading the descriptor's flags changes nothing and fails once it is closed.
bool EstOuvert(int AFd) { return fcntl(AFd, F_GETFD) != -1; }

TEST(Handle, ClosedByItsLastReferenceOrWhenReplaced) {
  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  {
    Ref<IHandle> h = CreerHandle(tube[0]);
    Ref<IHandle> copie = h;
    // The second reference still holds the object.
    h = nullptr;
    EXPECT_TRUE(EstOuvert(tube[0]));
    copie->SetHandle(tube[0]);  // the same handle: kept
    EXPECT_TRUE(EstOuvert(tube[0]));
    copie->SetHandle(tube[1]);
    EXPECT_FALSE(EstOuvert(tube[0]));
    EXPECT_EQ(copie->GetHandle(), tube[1]);
  }
  EXPECT_FALSE(EstOuvert(tube[1]));
  Ref<IHandle> invalide = CreerHandle(INVALID_HANDLE_VALUE);  // nothing to close
  EXPECT_EQ(invalide->GetHandle(), INVALID_HANDLE_VALUE);
}

}  // namespace
}  // namespace orv
