/*
 * Checks that the process-wide lists of strings take entries only while recording is on, keep each
 * string once in order of first arrival and drop empty ones.
 */
#include "foundation/logging/DebuggerListeImage.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(DebuggerListeImage, RecordsDistinctStringsInOrderOnlyWhileOn) {
  TDebuggerListeImage::Reset();
  TDebuggerListeImage::SetActif(false);
  TDebuggerListeImage::TraceImgRessource(u"Avant");
  EXPECT_TRUE(TDebuggerListeImage::Liste(dtPng).empty());

  TDebuggerListeImage::SetActif(true);
  // Five names give three entries: the second B and the empty string add nothing.
  for (const char16_t* nom : {u"B", u"A", u"B", u"", u"C"}) TDebuggerListeImage::TraceImgRessource(nom);
  TDebuggerListeImage::TracePiktFontChar(u"\uF188");
  TDebuggerListeImage::TraceTexteBrut(u"texte");
  TDebuggerListeImage::TraceTexteBrut(u"texte");
  EXPECT_EQ(TDebuggerListeImage::Liste(dtPng), (std::vector<String>{u"B", u"A", u"C"}));
  EXPECT_EQ(TDebuggerListeImage::Liste(dtPiktChar), (std::vector<String>{u"\uF188"}));
  EXPECT_EQ(TDebuggerListeImage::Liste(dtTextBrut), (std::vector<String>{u"texte"}));

  // Reset empties the lists but leaves the switch as it was, hence the final SetActif(false).
  TDebuggerListeImage::Reset();
  EXPECT_TRUE(TDebuggerListeImage::Liste(dtPng).empty());
  EXPECT_TRUE(TDebuggerListeImage::Actif());
  TDebuggerListeImage::SetActif(false);
}

}  // namespace
}  // namespace orv
