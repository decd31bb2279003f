/*
 * Compares whole strings for the attributes and tags that describe a pictogram: its outline, its
 * corner sign, its full-frame overlay and its style. One descriptor is altered step by step in the
 * first test, so each expectation also depends on the fields left over from the step before.
 */
#include "ui/html/BalisesPikt.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(BalisesPikt, AttributesComeInTheirOrder) {
  TypeInfoChar info = TypeInfoChar::CreateFull(C_icon_utilisateur, fsDelete, taAlignBottom, fcRed, efsNormal);
  info.DetourageForce = true;
  // 18, 52 and 86 are 12, 34 and 56 in hexadecimal, hence "#123456"; colours that have a name,
  // such as the blue and yellow below, are written by name.
  info.DetourageColor = RGB(18, 52, 86);
  info.AvecRondBlancDessous = true;
  info.FontColor = clBlue;
  info.BkgColor = RGB(255, 255, 0);
  TypeFullFrameSuperpositionInfoChar cadre =
      TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_encouragement, rPetit, fcGreen);
  info.FullFrameSuperpositionInfo = {cadre};
  EXPECT_EQ(ConstruireAttributsPikt(info, u"<Élève>", 12, u"margin: 1px;"),
            u"title=\"&lt;Élève&gt;\" piktdtrfr piktdtrclr=\"#123456\" piktblcds piktsup=\"fsDelete\" "
            u"piktsupclr=\"fcRed\" ffpiktcode=\"\uE901\" ffpiktratio=\"rPetit\" ffpiktclr=\"fcGreen\" ffpiktdtr "
            u"piktcode=\"\uE91A\" style=\"font-size: 12pt;color: Blue; vertical-align: bottom;"
            u"background-color: Yellow;margin: 1px;\"");

  // A text sign wins over the glyph sign; a centred sign; the full frame at its defaults.
  info.InfoSuperposition.SuperposText = u"3\"";
  info.InfoSuperposition.SuperposVAlign = taVerticalCenter;
  info.InfoSuperposition.SuperposClr = fcNone;
  info.DetourageForce = false;
  info.DetourageColor = clNone;
  info.AvecRondBlancDessous = false;
  info.BkgColor = clNone;
  info.FullFrameSuperpositionInfo = {
      TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_encouragement, rGrand, fcNone)};
  // With the outline off, a large ratio and no colour, the overlay is reduced to its code: those
  // values are defaults and are left out.
  info.FullFrameSuperpositionInfo[0].Detoure = false;
  EXPECT_EQ(ConstruireAttributsPikt(info, u"", 0, u""),
            u"piktsuptxt=\"3&quot;\" ffpiktcode=\"\uE901\" piktcode=\"\uE91A\" "
            u"style=\"color: Blue; vertical-align: center;\"");

  // A full frame not initialised writes nothing.
  info.FullFrameSuperpositionInfo = {TypeFullFrameSuperpositionInfoChar::Empty()};
  info.InfoSuperposition = TypeInfoSuperposition();
  info.FontColor = clNone;
  // The code and the style are written even when nothing else is, the style then being empty.
  EXPECT_EQ(ConstruireAttributsPikt(info, u"", 0, u""), u"piktcode=\"\uE91A\" style=\"\"");
}

TEST(BalisesPikt, Tags) {
  TypeInfoChar info = TypeInfoChar::CreateBasic(C_icon_utilisateur, clNone, efsNormal, rNormal);
  // Without this the outline colour would be named in the tag, as the simple descriptor's case
  // below shows.
  info.DetourageColor = clNone;
  // The last argument here is extra attributes, placed after the style; in the simple form below
  // it is extra style text, placed inside it.
  EXPECT_EQ(ConstruireBalisePikt(info, u"t", 0, u"", u"tag=\"1\""),
            u"<piktfont title=\"t\" piktcode=\"\uE91A\" style=\"\" tag=\"1\"/>");
  // The simple descriptor leaves the outline colour at black, which the tag names.
  EXPECT_EQ(ConstruireBalisePiktSimple(C_icon_utilisateur, clRed, u"", 9, u"x"),
            u"<piktfont piktdtrclr=\"Black\" piktcode=\"\uE91A\" style=\"font-size: 9pt;color: Red; x\" />");
}

}  // namespace
}  // namespace orv
