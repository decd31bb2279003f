// The computed style of an HTML node as the tests read it, and a fixture with a document whose
// flat list is checked against its tree after every test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/rtl/Casse.h"

#include "ui/html/BlockHtml.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"

namespace orv {

struct SondeNoeudHtml {
  explicit SondeNoeudHtml(THtmlContent& ANoeud) : N(ANoeud) {}
  THtmlContent& N;

  // The reader also walks the flat list back for each look-up (and repairs tables node by node).
  static void ControlerListesOuvertes(THtmlDocument& ADocument) { ADocument.FControlerListesOuvertes = true; }
  static size_t EcartsListesOuvertes(const THtmlDocument& ADocument) { return ADocument.FEcartsListesOuvertes; }
  // The colour mode alone, keeping the nodes (SetCouleursAuto empties the document), for the tests of
  // the colour rules on nodes already built.
  static void CouleursAutoSeules(THtmlDocument& ADocument, bool AAuto) { ADocument.FCouleursAuto = AAuto; }

  TBorderPixels& MarginPixels() { return N.FMarginPixels; }
  TRect& MarginPerCent() { return N.FMarginPerCent; }
  TBorderPixels& PaddingPixels() { return N.FPaddingPixels; }
  TRect& PaddingPerCent() { return N.FPaddingPerCent; }
  TBorderPixels& BorderPixels() { return N.FBorderPixels; }
  TBorderStyles& BorderStyles() { return N.FBorderStyles; }
  TBorderColors& BorderColors() { return N.FBorderColors; }
  TBorderPixels& OutlinePixels() { return N.FOutlinePixels; }
  TBorderStyles& OutlineStyles() { return N.FOutlineStyles; }
  TBorderColors& OutlineColors() { return N.FOutlineColors; }
  int32_t& BorderRadius() { return N.FBorderRadius; }
  TColorsArray& Colors() { return N.FColors; }
  TypeParamUnit& FtUnit() { return N.FFtUnit; }
  int32_t& DeltaFtSize() { return N.FDeltaFtSize; }
  TypeFontWeight& FontWeight() { return N.FFontWeight; }
  TypeFontStyle& FontStyle() { return N.FFontStyle; }
  TypeTextDecorations& TextDeco() { return N.FTextDeco; }
  int32_t& WidthPerCent() { return N.FWidthPerCent; }
  int32_t& Height() { return N.FHeight; }
  int32_t& HeightPerCent() { return N.FHeightPerCent; }
  int32_t& LineHeight() { return N.FLineHeight; }
  int32_t& LineHPerCent() { return N.FLineHPerCent; }
  double& LineHFactor() { return N.FLineHFactor; }
  THtmlContent*& RelativeHCHeight() { return N.FRelativeHCHeight; }
  TypeOnOffNot& ShadowText() { return N.FShadowText; }
  TSize& ShadowSize() { return N.FShadowSize; }
  TColor& ShadowClr() { return N.FShadowClr; }
  TypeOverflowAttribute& Overflow() { return N.FOverflowAttribute; }
  TypeTxtOverflowAttr& TxtOverflow() { return N.FTxtOverflowAttribute; }
  TypeWhiteSpace& WhiteSpace() { return N.FWhiteSpace; }
  TypeHAlignment& HAlign() { return N.FHAlign; }
  TypeVAlignment& VAlign() { return N.FVAlign; }
  TypeBlockState& State() { return N.FState; }
  bool& PreStyle() { return N.FPreStyle; }
  bool& AttrDecoded() { return N.FAttrDecoded; }
  bool& OverrideFtSize() { return N.FOverrideFtSize; }
  TRect& DrawBorderRect() { return N.FDrawBorderRect; }
  std::vector<std::unique_ptr<THtmlContent>>& Enfants() { return N.FChildNodes; }
  TypeUlAttribute& UlAttribute() { return N.FUlAttribute; }
  TypeOlAttribute& OlAttribute() { return N.FOlAttribute; }
  String& TexteBrut() { return AsInLine().FClearText; }
  TColor& PiktDetourColor() { return AsInLine().FPiktDetourColor; }
  TypeCodeChar& PiktCode() { return AsInLine().FPiktCode; }
  TypeCodeChar& FullFrmPiktCode() { return AsInLine().FFullFrmPiktCode; }
  TypePiktFontSuperposition& PiktSuperPos() { return AsInLine().FPiktSuperPos; }
  TypePiktFontColor& PiktSupClr() { return AsInLine().FPiktSupClr; }
  TypePiktFontRatio& FullFrmPiktRatio() { return AsInLine().FFullFrmPiktRatio; }
  const String& Valeur() { return AsInLine().FValue; }
  String& ClearTextStocke() { return AsInLine().FClearText; }

private:
  THtmlInLine& AsInLine() { return dynamic_cast<THtmlInLine&>(N); }
};

// A document at zoom 1 and canvas font ratio 1; the nodes a test adds are checked against the flat
// list when it ends.
class NoeudsHtmlEssai : public testing::Test {
protected:
  void TearDown() override { EXPECT_EQ(FDocument.VerifierListePlate(), u""); }

  THtmlBlock& Bloc(THtmlContent& AParent, TypeHtmlBlock AType) {
    return static_cast<THtmlBlock&>(FDocument.AjouterNoeud(AParent, std::make_unique<THtmlBlock>(AType)));
  }
  // A "style" declaration as the attribute reader hands it over.
  static void Style(THtmlContent& ANoeud, StringView APropriete, StringView AValeur) {
    ANoeud.SetAttribute(APropriete, PositionMot(AttributsHtml, u"style"), AValeur);
  }
  // A declaration as the style attribute would apply it, whatever the tag.
  static void Declarer(THtmlContent& ANoeud, StringView APropriete, StringView AValeur) {
    const auto position = std::find(ProprietesCss.begin(), ProprietesCss.end(), APropriete);
    ASSERT_NE(position, ProprietesCss.end());
    ANoeud.SetStyleProperty(static_cast<int32_t>(position - ProprietesCss.begin()), MinusculesInvariant(AValeur));
  }
  // An attribute by its name.
  static void Attribut(THtmlContent& ANoeud, StringView ANom, StringView AValeur) {
    const auto position = std::find(AttributsHtml.begin(), AttributsHtml.end(), ANom);
    ASSERT_NE(position, AttributsHtml.end());
    ANoeud.SetAttribute(StringView(), static_cast<int32_t>(position - AttributsHtml.begin()), AValeur);
  }

  THtmlDocument FDocument;
};

}  // namespace orv
