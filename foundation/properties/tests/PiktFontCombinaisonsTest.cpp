/*
 * Pins down the enumerations and descriptors that say how an icon is drawn: base glyph, colours,
 * state, size ratio and the sign laid over it. The enumeration test goes through TypeInfo to turn
 * names into values and back. The descriptor tests build values with the Create functions, change
 * public fields directly, then check the defaults, Reset, equality and copying. Each test works on
 * its own local values. Several defaults differ from one way of building to another, so a change
 * to one Create function should be checked against each of these tests.
 */
#include "foundation/properties/PiktFontCombinaisons.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/object/TypeInfo.h"

namespace orv {
namespace {

// Lookup ignores case but needs the whole name, prefix included: "rpetit" finds rPetit while
// "Grand" gives -1. Unknown and empty names also give -1 and do not raise.
TEST(PiktFontEnumerations, NamesWithoutCase) {
  struct Cas {
    // The type is passed as runtime information, which lets one table mix values of six
    // enumerations.
    PTypeInfo Type;
    const char16_t* Nom;
    int64_t Valeur;
  };
  const Cas cas[] = {
      {TypeInfo<TypePiktFontSuperposition>(), u"fscheckall", fsCheckAll},
      {TypeInfo<TypePiktFontSuperposition>(), u"FSNONE", fsNone},
      {TypeInfo<TypePiktFontSuperposition>(), u"fsFood", fsFood},
      {TypeInfo<TypePiktFontSuperposition>(), u"fsInconnu", -1},
      {TypeInfo<TypePiktFontSuperposition>(), u"", -1},
      {TypeInfo<TypePiktFontColor>(), u"FCBASECOLOR", fcBaseColor},
      {TypeInfo<TypePiktFontColor>(), u"fclightblue", fcLightBlue},
      {TypeInfo<TypePiktFontRatio>(), u"rpetit", rPetit},
      {TypeInfo<TypePiktFontRatio>(), u"Grand", -1},
      {TypeInfo<TypePiktFontHorsCadre>(), u"hcmoins1_4", hcMoins1_4},
      {TypeInfo<TypePiktFillMode>(), u"FMDETOURE", fmDetoure},
      {TypeInfo<TypePiktFontState>(), u"efsdown", efsDown},
  };
  for (const Cas& c : cas) EXPECT_EQ(GetEnumValue(c.Type, c.Nom), c.Valeur) << UTF8Encode(c.Nom);

  EXPECT_EQ(int{fsNone}, 0);
  // fsFood is both 58 and the Max of its type, so it has to stay the last value. Inserting a sign
  // before it shifts its number and fails here.
  EXPECT_EQ(int{fsFood}, 58);
  EXPECT_EQ(TypeInfo<TypePiktFontSuperposition>()->Max, 58);
  EXPECT_EQ(TypeInfo<TypePiktFontColor>()->Max, int64_t{fcBaseColor});
  // Going from value to name restores the declared spelling, whatever case the lookup accepts.
  EXPECT_EQ(UTF8Encode(GetEnumName(TypeInfo<TypePiktFontSuperposition>(), fsNePasDeranger)), "fsNePasDeranger");
  EXPECT_EQ(UTF8Encode(GetEnumName(TypeInfo<TypePiktFontHorsCadre>(), hcACote)), "hcACote");
}

TEST(PiktFontDescripteurs, ConstructorsAndCharsString) {
  const TypeInfoChar vide = TypeInfoChar::Empty();
  EXPECT_FALSE(vide.Initialized());
  // Code 0 still yields a string of one null character, not an empty string. Callers must test
  // Initialized and not the length.
  EXPECT_EQ(vide.CharsString(), String(1, u'\0'));
  EXPECT_EQ(vide.FontColor, clNone);
  EXPECT_EQ(vide.BkgColor, clNone);
  EXPECT_EQ(vide.Ratio(), rNormal);

  // An empty glyph string counts as no icon at all, even with a colour and a state given.
  const TypeInfoChar texteVide = TypeInfoChar::CreateBaseString(u"", clRed, efsNormal);
  EXPECT_FALSE(texteVide.Initialized());
  EXPECT_TRUE(texteVide.PiktString().empty());

  // A string descriptor can hold several glyphs. CharsString then returns the whole string and the
  // single code stays 0, so CodeChar cannot tell whether such a descriptor is filled.
  const String chaine = u"\uF188\uF00C";
  const TypeInfoChar texte = TypeInfoChar::CreateBaseString(chaine, clRed, efsDown);
  EXPECT_TRUE(texte.Initialized());
  EXPECT_EQ(texte.CharsString(), chaine);
  EXPECT_EQ(texte.CodeChar(), 0);
  EXPECT_EQ(texte.FontColor, clRed);
  EXPECT_EQ(texte.PictoState, efsDown);

  const TypeInfoChar base = TypeInfoChar::CreateBasic(C_icon_bug, clBlue, efsDisabled, rPetit);
  EXPECT_TRUE(base.Initialized());
  EXPECT_EQ(base.CharsString(), String(1, char16_t{0xF188}));
  EXPECT_EQ(base.Ratio(), rPetit);
  EXPECT_EQ(base.BkgColor, clNone);
  // The outline colour starts at 0, unlike the background, which starts at clNone.
  EXPECT_EQ(base.DetourageColor, 0);

  // The colour argument goes to the overlaid sign. The font colour of the base glyph stays clNone.
  const TypeInfoChar complet = TypeInfoChar::CreateFull(C_icon_user, fsLock, taAlignBottom, fcGreen, efsNormal);
  EXPECT_EQ(complet.FontColor, clNone);
  EXPECT_EQ(complet.InfoSuperposition.Superposition, fsLock);
  EXPECT_EQ(complet.InfoSuperposition.SuperposVAlign, taAlignBottom);
  EXPECT_EQ(complet.InfoSuperposition.SuperposClr, fcGreen);
  EXPECT_EQ(complet.Ratio(), rNormal);

  // A text sign leaves Superposition at fsNone, so code that looks for a sign has to test
  // SuperposText as well.
  const TypeInfoChar signeTexte =
      TypeInfoChar::CreateFullSupText(C_icon_user, u"12", taVerticalCenter, fcRed, efsNormal);
  EXPECT_EQ(signeTexte.InfoSuperposition.Superposition, fsNone);
  EXPECT_EQ(signeTexte.InfoSuperposition.SuperposText, u"12");
  EXPECT_EQ(signeTexte.InfoSuperposition.SuperposVAlign, taVerticalCenter);
  EXPECT_EQ(signeTexte.FontColor, clNone);
}

// Reset puts the colours to 0 and the ratio to rGrand, where Empty gives clNone and rNormal. Both
// are uninitialized, yet they must not be swapped for one another.
TEST(PiktFontDescripteurs, ResetDiffersFromEmpty) {
  TypeInfoChar info = TypeInfoChar::CreateFull(C_icon_bug, fsDelete, taAlignTop, fcRed, efsDown);
  info.DetourageForce = true;
  info.HintPiktFont = u"aide";
  info.FullFrameSuperpositionInfo.push_back(TypeFullFrameSuperpositionInfoChar::Empty());
  info.Reset();
  EXPECT_FALSE(info.Initialized());
  EXPECT_EQ(info.FontColor, 0);
  EXPECT_EQ(info.BkgColor, 0);
  EXPECT_EQ(info.Ratio(), rGrand);
  EXPECT_FALSE(info.DetourageForce);
  EXPECT_TRUE(info.HintPiktFont.empty());
  EXPECT_TRUE(info.FullFrameSuperpositionInfo.empty());
  EXPECT_EQ(info.InfoSuperposition.Superposition, fsNone);
  // FontColor differs (0 against clNone): not equal to Empty.
  EXPECT_NE(info, TypeInfoChar::Empty());
}

// Nine fields count: code, glyph string, font colour, state and the five fields of the sign.
// Background, both outline fields, white disc, full frame glyphs, hint and ratio are ignored, so
// code that skips work when two descriptors are equal will miss a change in those.
TEST(PiktFontDescripteurs, EqualityOverTheNineFields) {
  const TypeInfoChar reference = TypeInfoChar::CreateFullSupText(C_icon_bug, u"Ab", taAlignTop, fcRed, efsNormal);
  struct Cas {
    const char* Quoi;
    std::function<void(TypeInfoChar&)> Changer;
    bool Egaux;
  };
  const Cas cas[] = {
      {"nothing", [](TypeInfoChar&) {}, true},
      {"background", [](TypeInfoChar& AI) { AI.BkgColor = clYellow; }, true},
      {"outline colour", [](TypeInfoChar& AI) { AI.DetourageColor = clBlue; }, true},
      {"outline", [](TypeInfoChar& AI) { AI.DetourageForce = true; }, true},
      {"white disc", [](TypeInfoChar& AI) { AI.AvecRondBlancDessous = true; }, true},
      {"full frame",
       [](TypeInfoChar& AI) {
         AI.FullFrameSuperpositionInfo.push_back(
             TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_ok, rPetit, fcGreen));
       },
       true},
      {"hint", [](TypeInfoChar& AI) { AI.HintPiktFont = u"aide"; }, true},
      {"code",
       [](TypeInfoChar& AI) { AI = TypeInfoChar::CreateFullSupText(C_icon_ok, u"Ab", taAlignTop, fcRed, efsNormal); },
       false},
      {"sign", [](TypeInfoChar& AI) { AI.InfoSuperposition.Superposition = fsLock; }, false},
      {"sign alignment", [](TypeInfoChar& AI) { AI.InfoSuperposition.SuperposVAlign = taAlignBottom; }, false},
      {"sign text case", [](TypeInfoChar& AI) { AI.InfoSuperposition.SuperposText = u"AB"; }, false},
      {"sign colour", [](TypeInfoChar& AI) { AI.InfoSuperposition.SuperposClr = fcGreen; }, false},
      {"sign position", [](TypeInfoChar& AI) { AI.InfoSuperposition.SuperposHorsCadre = hcACote; }, false},
      {"glyph string",
       [](TypeInfoChar& AI) {
         TypeInfoChar autre = TypeInfoChar::CreateBaseString(u"\uF188", clNone, efsNormal);
         autre.InfoSuperposition = AI.InfoSuperposition;
         AI = autre;
       },
       false},
      {"font colour", [](TypeInfoChar& AI) { AI.FontColor = clRed; }, false},
      {"state", [](TypeInfoChar& AI) { AI.PictoState = efsDisabled; }, false},
  };
  for (const Cas& c : cas) {
    // A fresh copy for each row keeps one change from leaking into the next.
    TypeInfoChar autre = reference;
    c.Changer(autre);
    EXPECT_EQ(autre == reference, c.Egaux) << c.Quoi;
    EXPECT_EQ(autre != reference, !c.Egaux) << c.Quoi;
  }
  // Descriptors that differ only by the ratio are equal.
  EXPECT_EQ(TypeInfoChar::CreateBasic(C_icon_bug, clRed, efsNormal, rGrand),
            TypeInfoChar::CreateBasic(C_icon_bug, clRed, efsNormal, rPetit));
}

TEST(PiktFontDescripteurs, CopiesAreIndependent) {
  TypeInfoChar original = TypeInfoChar::CreateFullSupText(C_icon_bug, u"1", taAlignTop, fcRed, efsNormal);
  original.FullFrameSuperpositionInfo.push_back(
      TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_ok, rPetit, fcGreen));
  TypeInfoChar copie = original;
  // The text is extended and the list entry replaced in the copy alone. If either were shared, the
  // original would read "12" or hold an uninitialized glyph.
  copie.InfoSuperposition.SuperposText += u"2";
  copie.FullFrameSuperpositionInfo.front() = TypeFullFrameSuperpositionInfoChar::Empty();
  EXPECT_EQ(original.InfoSuperposition.SuperposText, u"1");
  EXPECT_TRUE(original.FullFrameSuperpositionInfo.front().FFInitialized());
}

// The outline is on by default in both ways of building. As with the main descriptor, an empty
// glyph gives one null character.
TEST(PiktFontDescripteurs, FullFrameGlyphs) {
  const TypeFullFrameSuperpositionInfoChar vide = TypeFullFrameSuperpositionInfoChar::Empty();
  EXPECT_FALSE(vide.FFInitialized());
  EXPECT_EQ(vide.Ratio, rNormal);
  EXPECT_TRUE(vide.Detoure);
  EXPECT_EQ(vide.FullFrameCharsString(), String(1, u'\0'));

  const auto ok = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_ok, rPetit, fcGreen);
  EXPECT_TRUE(ok.FFInitialized());
  EXPECT_TRUE(ok.Detoure);
  EXPECT_EQ(ok.Ratio, rPetit);
  EXPECT_EQ(ok.PiktFontColor, fcGreen);
  EXPECT_EQ(ok.FullFrameCharsString(), String(1, char16_t{0xF00C}));
}

}  // namespace
}  // namespace orv
