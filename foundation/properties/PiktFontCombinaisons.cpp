/*
 * Builds pictogram descriptors through chained factories and says what text each one draws.
 * CreateFullSupText goes through CreateFull, which goes through CreateBasic, as do
 * CreateBaseString and Empty, so a default changed in CreateBasic reaches them all. Fields that no
 * factory sets keep their default member values.
 */
#include "foundation/properties/PiktFontCombinaisons.h"

namespace orv {

TypeFullFrameSuperpositionInfoChar TypeFullFrameSuperpositionInfoChar::Empty() {
  TypeFullFrameSuperpositionInfoChar resultat;
  resultat.Ratio = rNormal;
  resultat.Detoure = true;
  return resultat;
}

TypeFullFrameSuperpositionInfoChar TypeFullFrameSuperpositionInfoChar::CreateFFBasic(TypeCodeChar ACodeChar,
                                                                                     TypePiktFontRatio ARatio,
                                                                                     TypePiktFontColor APiktFontColor) {
  TypeFullFrameSuperpositionInfoChar resultat = Empty();
  resultat.FFFCodeChar = ACodeChar;
  resultat.Ratio = ARatio;
  resultat.PiktFontColor = APiktFontColor;
  return resultat;
}

String TypeFullFrameSuperpositionInfoChar::FullFrameCharsString() const {
  if (!FFFPiktString.empty()) return FFFPiktString;
  return String(1, static_cast<char16_t>(FFFCodeChar));
}

TypeInfoChar TypeInfoChar::CreateBasic(TypeCodeChar ACodeChar, TColor AColor, TypePiktFontState AState,
                                       TypePiktFontRatio ARatio) {
  TypeInfoChar resultat;
  resultat.FCodeChar = ACodeChar;
  resultat.FontColor = AColor;
  // Needed because the field's own default, 0, is black and would fill the background.
  resultat.BkgColor = clNone;
  resultat.PictoState = AState;
  resultat.InfoSuperposition.Superposition = fsNone;
  resultat.FRatio = ARatio;
  return resultat;
}

TypeInfoChar TypeInfoChar::CreateBaseString(const String& APiktString, TColor AColor, TypePiktFontState AState) {
  // Code 0 matters when the string is empty too: Initialized() then answers false.
  TypeInfoChar resultat = CreateBasic(0, AColor, AState, rNormal);
  if (!APiktString.empty()) resultat.FPiktString = APiktString;
  return resultat;
}

TypeInfoChar TypeInfoChar::CreateFull(TypeCodeChar ACodeChar, TypePiktFontSuperposition ASuperposition,
                                      TVerticalAlignment ASupVAlign, TypePiktFontColor ASuperposColor,
                                      TypePiktFontState AState) {
  TypeInfoChar resultat = CreateBasic(ACodeChar, clNone, AState, rNormal);
  resultat.InfoSuperposition.Superposition = ASuperposition;
  resultat.InfoSuperposition.SuperposVAlign = ASupVAlign;
  resultat.InfoSuperposition.SuperposClr = ASuperposColor;
  return resultat;
}

TypeInfoChar TypeInfoChar::CreateFullSupText(TypeCodeChar ACodeChar, const String& ASuperposText,
                                             TVerticalAlignment ASupVAlign, TypePiktFontColor ASuperposColor,
                                             TypePiktFontState AState) {
  // fsNone keeps the sign to the text alone, so an empty ASuperposText gives a pictogram without
  // any sign.
  TypeInfoChar resultat = CreateFull(ACodeChar, fsNone, ASupVAlign, ASuperposColor, AState);
  resultat.InfoSuperposition.SuperposText = ASuperposText;
  return resultat;
}

// Not equal to a value after Reset, since FontColor is clNone here and 0 there.
TypeInfoChar TypeInfoChar::Empty() { return CreateBasic(0, clNone, efsNormal, rNormal); }

String TypeInfoChar::CharsString() const {
  if (!FPiktString.empty()) return FPiktString;
  // The result is never empty, so a missing glyph has to be detected with Initialized().
  return String(1, static_cast<char16_t>(FCodeChar));
}

bool operator==(const TypeInfoChar& AA, const TypeInfoChar& AB) {
  const TypeInfoSuperposition& a = AA.InfoSuperposition;
  const TypeInfoSuperposition& b = AB.InfoSuperposition;
  // Two descriptors that differ only in size, say rNormal and rPetit, compare equal. Code that
  // must notice a new size, background or hint has to compare those itself.
  return AA.FCodeChar == AB.FCodeChar && a.Superposition == b.Superposition && a.SuperposVAlign == b.SuperposVAlign &&
         a.SuperposText == b.SuperposText && a.SuperposClr == b.SuperposClr &&
         a.SuperposHorsCadre == b.SuperposHorsCadre && AA.FPiktString == AB.FPiktString &&
         AA.FontColor == AB.FontColor && AA.PictoState == AB.PictoState;
}

}  // namespace orv
