/*
 * Checks that declaring the start-up pictograms twice leaves the same list of 565 codes at the
 * same address.
 */
#include "ui/pictograms/DeclarerPictogrammes.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(DeclarerPictogrammes, StartUpListKeptOnce) {
  DeclarerPictogrammes();
  const TypeListeCodesPikt* liste = ListeCodesPikt();
  ASSERT_NE(liste, nullptr);
  EXPECT_EQ(liste->size(), 565u);
  DeclarerPictogrammes();
  EXPECT_EQ(ListeCodesPikt(), liste);
}

}  // namespace
}  // namespace orv
