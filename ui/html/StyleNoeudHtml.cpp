// The style of a node: its attributes, its inline CSS declarations and what it inherits from its
// ancestors.
#include <algorithm>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/BlockHtml.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/LongueursHtml.h"
#include "ui/html/NoeudHtml.h"

namespace orv {
namespace {

// Fills the style fields of a node from its markup and completes them from its ancestors.
// SetAttribute stores plain attributes, while AppliquerDeclarationStyle looks up a CSS property
// and hands its position to SetStyleProperty, which parses the value. InheritStyles walks up the
// parents and fills what is still unset, so it normally comes after the node's own declarations;
// font-size is the exception and calls it at once. FAttrDecoded records that this inheritance has
// been done.
consteval int32_t Propriete(StringView ANom) { return PositionMot(ProprietesCss, ANom); }
consteval int32_t Attribut(StringView ANom) { return PositionMot(AttributsHtml, ANom); }

template <size_t N>
int32_t PositionDans(const std::array<StringView, N>& AListe, StringView ATexte) {
  // The comparison is exact, so the case must already match; -1 means the text is not in the list.
  const auto trouve = std::find(AListe.begin(), AListe.end(), ATexte);
  return trouve == AListe.end() ? -1 : static_cast<int32_t>(trouve - AListe.begin());
}

int32_t Absolu(int32_t AValeur) { return AValeur < 0 ? -AValeur : AValeur; }

}  // namespace

// AProperty is a position in ProprietesCss. Declarations apply in the order they arrive, so a
// later one overwrites the fields it shares with an earlier one: "margin-left" after "margin"
// changes one side only.
bool THtmlContent::SetStyleProperty(int32_t AProperty, StringView AValue) {
  const double ratio = FontRatio();
  switch (AProperty) {
    case Propriete(u"font-family"): {
      String nom(AValue);
      // Only the first family is kept, without its single quotes: "'courier new', monospace" gives
      // "courier new". Without a comma, find returns npos and substr takes the whole text.
      std::erase(nom, u'\'');
      FftName = nom.substr(0, nom.find(u','));
      break;
    }
    case Propriete(u"font-size"): {
      // Relative sizes below step from the inherited delta, so the ancestors have to be read
      // first. The flag then tells later code not to inherit again: a second run would take
      // another step off FDeltaFtSize under a sub or sup.
      InheritStyles();
      FAttrDecoded = true;
      const int32_t mot = PositionDans(MotsTaillePolice, AValue);
      // Positions 0 to 6 are absolute steps from -2 to 4, position 2 being the normal size; 7 and
      // 8 move the current delta by one step. Text outside the list is read as a length.
      if (mot >= 0 && mot <= 6)
        FDeltaFtSize = mot - 2;
      else if (mot == 7)
        --FDeltaFtSize;
      else if (mot == 8)
        ++FDeltaFtSize;
      else if (mot < 0) {
        const TypeParamUnit unite = ParseUnit(AValue);
        if (unite == puPt) {
          // Points are stored as written, whereas pixels are scaled by the font ratio: 16px at a
          // ratio of 1.25 gives 20.
          FftSize = ParseAbsNumber(AValue);
          FFtUnit = puPt;
        } else if (unite == puPx) {
          FftSize = BornerLongueurHtml(ParseAbsNumber(AValue) * ratio);
          FFtUnit = puPx;
        } else {
          // With another unit the size already held is kept and only its unit is reset.
          FFtUnit = puNotDefined;
        }
      }
      break;
    }
    case Propriete(u"font-style"):
      // Words other than these four leave the italic flag alone; with ftsInherit, InheritStyles
      // may still add it from an ancestor.
      if (LireMotCle(MotsFontStyle, AValue, FFontStyle)) {
        if (FFontStyle == ftsItalic || FFontStyle == ftsOblique)
          FftStyles.Inclure(fsItalic);
        else if (FFontStyle == ftsNormal || FFontStyle == ftsNone)
          FftStyles.Exclure(fsItalic);
      }
      break;
    case Propriete(u"font-weight"): {
      if (LireMotCle(MotsFontWeight, AValue, FFontWeight)) {
        if (FFontWeight == fwNormal || FFontWeight == fwLighter)
          FftStyles.Exclure(fsBold);
        else if (FFontWeight == fwBold || FFontWeight == fwBolder)
          FftStyles.Inclure(fsBold);
        break;
      }
      // A weight that is not a known word may be a number. The limit is strict: 400 is normal and
      // 500 is bold. Text that is no number leaves the bold flag unchanged.
      int32_t poids = 0;
      if (!TryStrToInt(AValue, poids)) break;
      FFontWeight = poids > 400 ? fwBold : fwNormal;
      if (poids > 400)
        FftStyles.Inclure(fsBold);
      else
        FftStyles.Exclure(fsBold);
      break;
    }
    case Propriete(u"text-decoration"): {
      const int32_t mot = PositionDans(ValeursTextDecoration, AValue);
      if (mot < 0) break;
      // The cast requires TypeTextDecoration to list its values in the same order as
      // ValeursTextDecoration.
      const auto decoration = static_cast<TypeTextDecoration>(mot);
      if (decoration == tdInherit) {
        // Inheriting replaces whatever was declared before, so that InheritStyles finds the mark
        // and looks at the ancestors.
        FTextDeco = TypeTextDecorations{tdInherit};
        break;
      }
      if (decoration == tdUnderline) FftStyles.Inclure(fsUnderline);
      if (decoration == tdLineThrough) FftStyles.Inclure(fsStrikeOut);
      if (decoration == tdNone) FftStyles.Exclure(fsUnderline).Exclure(fsStrikeOut);
      // Decorations add up over several declarations: underline and then line-through gives both.
      // Removing tdInherit stops InheritStyles from adding those of the ancestors.
      FTextDeco.Inclure(decoration).Exclure(tdInherit);
      break;
    }
    case Propriete(u"text-align"): LireMotCle(MotsHAlignment, AValue, FHAlign); break;
    case Propriete(u"vertical-align"): LireMotCle(MotsVAlignment, AValue, FVAlign); break;
    case Propriete(u"color"):
      LireCouleurCss(AValue, FColors[fcsFont], FDocument != nullptr ? FDocument->FColors[fcsFont] : clNone);
      break;
    case Propriete(u"background-color"): LireCouleurCss(AValue, FColors[fcsBkg], clNone); break;
    case Propriete(u"width"):
    case Propriete(u"height"): {
      const bool largeur = AProperty == Propriete(u"width");
      int32_t& pixels = largeur ? FWidth : FHeight;
      int32_t& pourcent = largeur ? FWidthPerCent : FHeightPerCent;
      ParseLength(AValue, pixels, pourcent, false);
      // The sign is dropped, so "-50px" counts as 50. The layout can then take a value above 0 to
      // mean that a size was declared.
      pixels = Absolu(pixels);
      pourcent = Absolu(pourcent);
      break;
    }
    case Propriete(u"border-width"):
    case Propriete(u"outline-width"): {
      // Borders and outlines have no field for percentages, so those that are parsed end in this
      // local and are lost.
      TRect pourcents;
      ParseSideLengths(AValue, ratio, AProperty == Propriete(u"border-width") ? FBorderPixels : FOutlinePixels,
                       pourcents);
      break;
    }
    case Propriete(u"border-style"): {
      TPenStyle style = psClear;
      // The single style goes to all four sides; when the text is not understood, the sides keep
      // what they had.
      if (ParseBorderStyle(AValue, style)) DefinirBorduresStyles(FBorderStyles, style, style, style, style);
      break;
    }
    case Propriete(u"outline-style"): ParseBorderStyle(AValue, FOutlineStyles[bTop]); break;
    case Propriete(u"border-color"): LireCouleurQuatreCotes(AValue, FBorderColors, GetCouleurBordure()); break;
    case Propriete(u"outline-color"): LireCouleurQuatreCotes(AValue, FOutlineColors, GetCouleurBordure()); break;
    case Propriete(u"border-radius"): {
      // A percent is kept as the same number of pixels.
      ParseLength(AValue, FBorderRadius, FBorderRadius, true);
      break;
    }
    case Propriete(u"outline"):
      ParseBorderShorthand(AValue, ratio, FOutlinePixels, FOutlineStyles, FOutlineColors);
      break;
    case Propriete(u"border"): ParseBorderShorthand(AValue, ratio, FBorderPixels, FBorderStyles, FBorderColors); break;
    case Propriete(u"margin"): ParseSideLengths(AValue, ratio, FMarginPixels, FMarginPerCent); break;
    case Propriete(u"padding"): ParseSideLengths(AValue, ratio, FPaddingPixels, FPaddingPerCent); break;
    case Propriete(u"margin-left"): ParseLength(AValue, FMarginPixels[bLeft], FMarginPerCent.Left, true); break;
    case Propriete(u"margin-top"): ParseLength(AValue, FMarginPixels[bTop], FMarginPerCent.Top, true); break;
    case Propriete(u"margin-right"): ParseLength(AValue, FMarginPixels[bRight], FMarginPerCent.Right, true); break;
    case Propriete(u"margin-bottom"): ParseLength(AValue, FMarginPixels[bBottom], FMarginPerCent.Bottom, true); break;
    case Propriete(u"padding-left"): ParseLength(AValue, FPaddingPixels[bLeft], FPaddingPerCent.Left, true); break;
    case Propriete(u"padding-top"): ParseLength(AValue, FPaddingPixels[bTop], FPaddingPerCent.Top, true); break;
    case Propriete(u"padding-right"): ParseLength(AValue, FPaddingPixels[bRight], FPaddingPerCent.Right, true); break;
    case Propriete(u"padding-bottom"):
      ParseLength(AValue, FPaddingPixels[bBottom], FPaddingPerCent.Bottom, true);
      break;
    case Propriete(u"border-left"):
    case Propriete(u"border-top"):
    case Propriete(u"border-right"):
    case Propriete(u"border-bottom"): {
      // The position of the side serves as the index into the widths, styles and colours, so one
      // call covers the four properties.
      const TypeBorder cote = AProperty == Propriete(u"border-left")    ? bLeft
                              : AProperty == Propriete(u"border-top")   ? bTop
                              : AProperty == Propriete(u"border-right") ? bRight
                                                                        : bBottom;
      ParseBorderSide(AValue, ratio, FBorderPixels[cote], FBorderStyles[cote], FBorderColors[cote]);
      break;
    }
    case Propriete(u"text-shadow"): {
      if (AValue.find(u"none") != StringView::npos) {
        FShadowText = SetOff;
        break;
      }
      FShadowText = SetOn;
      // x and y between blanks, then the rest (a colour may hold blanks itself).
      StringView reste = AValue;
      // For "2px 3px red" the first turn stores 2 in cx, the second 3 in cy, and " red" is left
      // for the colour. If the text ends early, the remaining offset keeps its value.
      for (int32_t* decalage : {&FShadowSize.cx, &FShadowSize.cy}) {
        reste = RognerBlancsHtml(reste);
        if (reste.empty()) break;
        // For the last word find returns npos, which min turns into the length of the text.
        const size_t blanc = std::min(reste.find(u' '), reste.size());
        *decalage = ParseNumber(reste.substr(0, blanc), 100);
        reste = reste.substr(blanc);
      }
      reste = RognerBlancsHtml(reste);
      if (!reste.empty()) LireCouleurCss(reste, FShadowClr, clBlack);
      break;
    }
    case Propriete(u"overflow"): LireMotCle(MotsOverflowAttribute, AValue, FOverflowAttribute); break;
    case Propriete(u"text-overflow"): LireMotCle(MotsTxtOverflowAttr, AValue, FTxtOverflowAttribute); break;
    case Propriete(u"white-space"): LireMotCle(MotsWhiteSpace, AValue, FWhiteSpace); break;
    default:
      // line-height, list-style-type and transform belong to blocks.
      return false;
  }
  // True means that the property is known, not that its value could be read; THtmlBlock tries its
  // own properties only on false.
  return true;
}

// Goes from the parent up to the root and fills a field only while it is unset, so the nearest
// ancestor that has a value wins. The three fields reset first are worked out afresh on each call.
void THtmlContent::InheritStyles() {
  FRelativeHCHeight = nullptr;
  FCumulDeltaFtSize = false;
  FPreStyle = false;
  // The decoration comes down to the nearest ancestor that sets its own ("none" included): what is
  // above it does not reach through it.
  bool decorationHeritee = FTextDeco.Contient(tdInherit);
  for (THtmlContent* ancetre = FParent; ancetre != nullptr; ancetre = ancetre->FParent) {
    // Size and unit are taken together, since a size means nothing without its unit.
    if (FftSize == 0 && ancetre->FftSize > 0) {
      FftSize = ancetre->FftSize;
      FFtUnit = ancetre->FFtUnit;
    }
    // This has to come before the sub and sup step below. Once that step has made the delta -1, it
    // is no longer 0 and higher ancestors cannot overwrite it.
    if (FDeltaFtSize == 0) FDeltaFtSize = ancetre->FDeltaFtSize;
    if (FFontWeight == fwInherit && ancetre->FftStyles.Contient(fsBold)) FftStyles.Inclure(fsBold);
    if (FFontStyle == ftsInherit && ancetre->FftStyles.Contient(fsItalic)) FftStyles.Inclure(fsItalic);
    if (decorationHeritee) {
      // Bold and italic are left out because the two lines above decide them by their own rules.
      FftStyles = FftStyles + (ancetre->FftStyles - TFontStyles{fsBold, fsItalic});
      decorationHeritee = ancetre->FTextDeco.Contient(tdInherit);
    }
    if (FOlAttribute == Numeric) FOlAttribute = ancetre->FOlAttribute;
    if (FftName.empty()) FftName = ancetre->FftName;
    if (InheritsFontColor() && FColors[fcsFont] == clNone) FColors[fcsFont] = ancetre->FColors[fcsFont];
    if (FShadowText == NotDefined) {
      // SetOff is taken too, so an ancestor with "none" hides the shadows declared above it.
      // Offset and colour matter only with SetOn.
      FShadowText = ancetre->FShadowText;
      if (FShadowText == SetOn) {
        FShadowSize = ancetre->FShadowSize;
        FShadowClr = ancetre->FShadowClr;
      }
    }
    if (!FOverrideFtSize) FOverrideFtSize = ancetre->FOverrideFtSize;
    if (const auto* enligne = dynamic_cast<const THtmlInLine*>(ancetre)) {
      // One step smaller for the sub or sup ancestors together: the delta taken from an ancestor
      // already holds the steps of the ones above it.
      if ((enligne->FInLineType == hiSub || enligne->FInLineType == hiSup) && !FCumulDeltaFtSize) {
        --FDeltaFtSize;
        FCumulDeltaFtSize = true;
      }
      if (enligne->FInLineType == hiPre) FPreStyle = true;
    } else if (const auto* bloc = dynamic_cast<const THtmlBlock*>(ancetre); bloc && bloc->BlockType() == hbTh) {
      FftStyles.Inclure(fsBold);
    }
    if (FOverflowAttribute == oaInherit) FOverflowAttribute = ancetre->FOverflowAttribute;
    if (FTxtOverflowAttribute == toaInherit) FTxtOverflowAttribute = ancetre->FTxtOverflowAttribute;
    if (FWhiteSpace == whsInherit) FWhiteSpace = ancetre->FWhiteSpace;
    // A height in percent refers to the nearest ancestor with a height of its own. If a table
    // without one comes first, the percentage is dropped and the search ends.
    if (FHeightPerCent > 0 && FRelativeHCHeight == nullptr) {
      if (ancetre->FHeight > 0) {
        FRelativeHCHeight = ancetre;
      } else if (const auto* bloc = dynamic_cast<const THtmlBlock*>(ancetre); bloc && bloc->BlockType() == hbTable) {
        FHeightPerCent = 0;
      }
    }
  }
  // Without an ancestor to measure against, the percentage cannot be turned into pixels, so the
  // height becomes automatic.
  if (FRelativeHCHeight == nullptr) FHeightPerCent = 0;
}

void THtmlContent::AppliquerDeclarationStyle(StringView AName, StringView AValue) {
  const int32_t propriete = PositionDans(ProprietesCss, AName);
  // Values are put in lower case because the word lists are compared exactly. The name is looked
  // up as it comes, and an unknown one is ignored.
  if (propriete >= 0) SetStyleProperty(propriete, MinusculesInvariant(AValue));
}

void THtmlContent::SetAttribute(StringView, int32_t AAttribute, StringView AValue) {
  switch (AAttribute) {
    case Attribut(u"id"): FId = AValue; break;
    case Attribut(u"tobject"): {
      // A key the program registered, never an address: a key nobody registered finds nothing.
      const auto cle = static_cast<uint64_t>(StrToInt64(u"$" + String(AValue)));
      FNodeData = FDocument != nullptr ? FDocument->ObjetNoeud(cle) : nullptr;
      break;
    }
    case Attribut(u"border"): {
      const int32_t largeur = ParseAbsNumber(AValue);
      // A width of 0 changes nothing: it does not remove a border set earlier. A positive one sets
      // width, style and colour together on the four sides.
      if (largeur <= 0) break;
      SetBordersPixels(BornerLongueurHtml(largeur * FontRatio()));
      DefinirBorduresStyles(FBorderStyles, psSolid, psSolid, psSolid, psSolid);
      const TColor couleur = GetCouleurBordure();
      DefinirBorduresCouleurs(FBorderColors, couleur, couleur, couleur, couleur);
      break;
    }
    case Attribut(u"title"): FTitle = AValue; break;
    case Attribut(u"class"):
      FClass = AValue;
      // The class is stored before the handler runs, and the handler receives the node itself, so
      // it can change the style at this point of the reading.
      if (FDocument != nullptr && FDocument->OnDecodeClass()) FDocument->OnDecodeClass()(FClass, *this);
      break;
    case Attribut(u"onclick"): FOnClick = AValue; break;
    case Attribut(u"onmouseover"): FOnMouseOver = AValue; break;
    case Attribut(u"onmouseout"): FOnMouseOut = AValue; break;
    // The presence of the attribute is enough; its value is not read.
    case Attribut(u"hidden"): FHidden = true; break;
    case Attribut(u"overrideftsize"): FOverrideFtSize = true; break;
    case Attribut(u"tag"): FNodeTag = StrToInt64(AValue); break;
    default: break;
  }
}

}  // namespace orv
