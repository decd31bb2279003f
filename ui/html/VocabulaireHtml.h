// The vocabulary of the HTML dialect the console reads and writes: its tags, CSS properties and
// values, attributes, units and sides, each enumeration with the keyword the parser recognises and
// the writers emit (in member order), the keyword lists the parser uses by position, the arrays of
// colours and borders a node carries, and the engine's two exceptions. The keywords are constants
// (any thread may read them); everything else here is plain values.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"

namespace orv {

// The keyword of each member of an enumeration, in member order.
template <class E, E Dernier>
using TMotsCles = TTableauEnum<E, StringView, Dernier>;

// The member whose keyword is exactly the text; false for a text that is none.
template <class E, E Dernier>
bool LireMotCle(const TMotsCles<E, Dernier>& AMots, StringView ATexte, E& AValeur) {
  for (size_t i = 0; i < AMots.Elements.size(); ++i)
    if (!AMots.Elements[i].empty() && AMots.Elements[i] == ATexte) {
      AValeur = static_cast<E>(i);
      return true;
    }
  return false;
}

ORV_ENUMERATION(TypeHtmlBlock, uint8_t, hbDiv, hbP, hbTable, hbTr, hbTd, hbTh, hbHead, hbMeta, hbScript, hbLink, hbH1,
                hbH2, hbH3, hbH4, hbH5, hbH6, hbUl, hbOl, hbLi, hbBlockquote, hbFieldSet, hbLegend, hbCaption);
inline constexpr TMotsCles<TypeHtmlBlock, hbCaption> MotsHtmlBlock{
    {u"div", u"p",  u"table", u"tr", u"td", u"th", u"head", u"meta",       u"script",   u"link",   u"h1",     u"h2",
     u"h3",  u"h4", u"h5",    u"h6", u"ul", u"ol", u"li",   u"blockquote", u"fieldset", u"legend", u"caption"}};

// hiText is the node of a run of text.
ORV_ENUMERATION(TypeHtmlInLine, uint8_t, hiSpan, hiA, hiSub, hiSup, hiStrong, hiEm, hiText, hiB, hiI, hiBr, hiHr, hiDel,
                hiIns, hiMark, hiDfn, hiCode, hiCite, hiVar, hiKbd, hiSamp, hiAddress, hiInput, hiSelect, hiOption,
                hiTextArea, hiPre, hiImg, hiPiktFont);
inline constexpr TMotsCles<TypeHtmlInLine, hiPiktFont> MotsHtmlInLine{
    {u"span",    u"a",     u"sub",    u"sup",    u"strong",   u"em",   u"txt",  u"b",       u"i",   u"br",
     u"hr",      u"del",   u"ins",    u"mark",   u"dfn",      u"code", u"cite", u"var",     u"kbd", u"samp",
     u"address", u"input", u"select", u"option", u"textarea", u"pre",  u"img",  u"piktfont"}};

// The sets of tags. A set fits in 32 bits: MasqueEnsemble and EnsembleDeMasque give and read that
// form (bit n for the member of ordinal n).
using TypeHtmlsBlock = KbSet<TypeHtmlBlock, hbDiv, hbCaption>;
using TypeHtmlsInLine = KbSet<TypeHtmlInLine, hiSpan, hiPiktFont>;

template <class Ensemble>
uint32_t MasqueEnsemble(const Ensemble& AEnsemble) {
  static_assert(Ensemble::Bas == 0 && Ensemble::Haut < 32, "a set of at most 32 members from ordinal 0");
  uint32_t masque = 0;
  for (size_t i = 0; i < Ensemble::Taille; ++i) masque |= static_cast<uint32_t>(AEnsemble.Octets()[i]) << (8 * i);
  return masque;
}
// The bits beyond the last member are dropped.
template <class Ensemble>
Ensemble EnsembleDeMasque(uint32_t AMasque) {
  static_assert(Ensemble::Bas == 0 && Ensemble::Haut < 32, "a set of at most 32 members from ordinal 0");
  if constexpr (Ensemble::Haut < 31) AMasque &= (uint32_t{1} << (Ensemble::Haut + 1)) - 1;
  Ensemble ensemble;
  for (size_t i = 0; i < Ensemble::Taille; ++i) ensemble.Octets()[i] = static_cast<uint8_t>(AMasque >> (8 * i));
  return ensemble;
}

ORV_ENUMERATION(TypeInputAttribute, uint8_t, iaText, iaSubmit, iaButton, iaCheckbox, iaRadio, iaToggleSwitch, iaChips,
                iaFlat, iaHidden);
inline constexpr TMotsCles<TypeInputAttribute, iaHidden> MotsInputAttribute{
    {u"text", u"submit", u"button", u"checkbox", u"radio", u"toggleswitch", u"chips", u"flat", u"hidden"}};

// The three colours of a node.
ORV_ENUMERATION(TypeFontColorStyle, uint8_t, fcsBkg, fcsFont, fcsFrame);

ORV_ENUMERATION(TypeBlockState, uint8_t, opened, closed);

ORV_ENUMERATION(TypeOnOffNot, uint8_t, SetOn, SetOff, NotDefined);

// text-align
ORV_ENUMERATION(TypeHAlignment, uint8_t, haLeft, haRight, haCenter, haJustify, haInherit);
inline constexpr TMotsCles<TypeHAlignment, haInherit> MotsHAlignment{
    {u"left", u"right", u"center", u"justify", u"inherit"}};

// vertical-align
ORV_ENUMERATION(TypeVAlignment, uint8_t, vaInherit, vaAlignTop, vaAlignCenter, vaAlignBottom);
inline constexpr TMotsCles<TypeVAlignment, vaAlignBottom> MotsVAlignment{{u"inherit", u"top", u"center", u"bottom"}};

// font-style
ORV_ENUMERATION(TypeFontStyle, uint8_t, ftsNormal, ftsItalic, ftsOblique, ftsNone, ftsInherit);
inline constexpr TMotsCles<TypeFontStyle, ftsInherit> MotsFontStyle{
    {u"normal", u"italic", u"oblique", u"none", u"inherit"}};

// font-weight; fwSize is a numeric weight.
ORV_ENUMERATION(TypeFontWeight, uint8_t, fwNormal, fwBold, fwBolder, fwLighter, fwInherit, fwSize);
inline constexpr TMotsCles<TypeFontWeight, fwSize> MotsFontWeight{
    {u"normal", u"bold", u"bolder", u"lighter", u"inherit", u"size"}};

// The type of an ordered list.
ORV_ENUMERATION(TypeOlAttribute, uint8_t, Numeric, ABCUpper, ABCLower, RomanUpper, RomanLower);
inline constexpr TMotsCles<TypeOlAttribute, RomanLower> MotsOlAttribute{{u"1", u"A", u"a", u"I", u"i"}};

// list-style-type; ulNone has no keyword.
ORV_ENUMERATION(TypeUlAttribute, uint8_t, Disc, Square, Circle, Dash, Arrow, ulNone);
inline constexpr TMotsCles<TypeUlAttribute, ulNone> MotsUlAttribute{
    {u"disc", u"square", u"circle", u"dash", u"arrow", u""}};

// The look of links.
ORV_ENUMERATION(TypeUrlType, uint8_t, utDefault, utRollOver, utDefaultClair);
inline constexpr TMotsCles<TypeUrlType, utDefaultClair> MotsUrlType{{u"default", u"over", u"clair"}};

// overflow
ORV_ENUMERATION(TypeOverflowAttribute, uint8_t, oaVisible, oaHidden, oaInherit);
inline constexpr TMotsCles<TypeOverflowAttribute, oaInherit> MotsOverflowAttribute{{u"visible", u"hidden", u"inherit"}};

// text-overflow
ORV_ENUMERATION(TypeTxtOverflowAttr, uint8_t, toaClip, toaEllipsis, toaInherit);
inline constexpr TMotsCles<TypeTxtOverflowAttr, toaInherit> MotsTxtOverflowAttr{{u"clip", u"ellipsis", u"inherit"}};

// white-space
ORV_ENUMERATION(TypeWhiteSpace, uint8_t, whsNormal, whsNoWrap, whsInherit);
inline constexpr TMotsCles<TypeWhiteSpace, whsInherit> MotsWhiteSpace{{u"normal", u"nowrap", u"inherit"}};

// Length units; puNotDefined has no keyword.
ORV_ENUMERATION(TypeParamUnit, uint8_t, puPt, puPx, puPerCent, puNotDefined);
inline constexpr TMotsCles<TypeParamUnit, puNotDefined> MotsParamUnit{{u"pt", u"px", u"%", u""}};

// The sides of a box, in the order of the CSS shorthands.
ORV_ENUMERATION(TypeBorder, uint8_t, bTop, bRight, bBottom, bLeft);

// The background, font and frame colours of a node; clNone in a slot: not set.
using TColorsArray = TTableauEnum<TypeFontColorStyle, TColor, fcsFrame>;
// One value per side: top, right, bottom, left (TBorderPixels and TBorderColors are one type, TColor
// being an integer: their setters have two names).
using TBorderPixels = TTableauEnum<TypeBorder, int32_t, bLeft>;
using TBorderColors = TTableauEnum<TypeBorder, TColor, bLeft>;
using TBorderStyles = TTableauEnum<TypeBorder, TPenStyle, bLeft>;

// The keyword lists that are no enumeration of their own, used by position.
inline constexpr std::array<StringView, 41> ProprietesCss = {
    u"font-family",    u"font-size",    u"font-style",   u"font-weight",      u"text-decoration", u"text-align",
    u"vertical-align", u"line-height",  u"color",        u"background-color", u"width",           u"height",
    u"border-width",   u"border-style", u"border-color", u"border-radius",    u"outline-width",   u"outline-style",
    u"outline-color",  u"outline",      u"margin",       u"margin-left",      u"margin-top",      u"margin-right",
    u"margin-bottom",  u"border",       u"border-left",  u"border-top",       u"border-right",    u"border-bottom",
    u"padding",        u"padding-left", u"padding-top",  u"padding-right",    u"padding-bottom",  u"list-style-type",
    u"text-shadow",    u"transform",    u"overflow",     u"text-overflow",    u"white-space"};
inline constexpr std::array<StringView, 40> AttributsHtml = {
    u"id",          u"style",       u"tobject",        u"href",      u"type",        u"value",
    u"border",      u"checked",     u"disabled",       u"down",      u"readonly",    u"name",
    u"title",       u"rows",        u"cols",           u"maxlength", u"size",        u"src",
    u"rowspan",     u"colspan",     u"class",          u"onclick",   u"onmouseover", u"onmouseout",
    u"hidden",      u"cellpadding", u"resourceid",     u"piktcode",  u"piktsup",     u"piktsuptxt",
    u"piktsupclr",  u"piktdtrfr",   u"piktdtrclr",     u"piktblcds", u"ffpiktcode",  u"ffpiktclr",
    u"ffpiktratio", u"ffpiktdtr",   u"overrideftsize", u"tag"};
inline constexpr std::array<StringView, 4> ValeursTextDecoration = {u"inherit", u"underline", u"line-through", u"none"};
inline constexpr std::array<StringView, 12> MotsTaillePolice = {u"xx-small", u"x-small", u"small",    u"medium",
                                                                u"large",    u"x-large", u"xx-large", u"smaller",
                                                                u"larger",   u"length",  u"%",        u"inherit"};
inline constexpr std::array<StringView, 10> StylesBordure = {u"dotted", u"dashed", u"solid",  u"double", u"groove",
                                                             u"ridge",  u"inset",  u"outset", u"none",   u"hidden"};
inline constexpr std::array<StringView, 2> FonctionsCouleur = {u"rgb", u"hsl"};
// The tags that stand for a separator (one blank) in the plain text of a document.
inline constexpr std::array<StringView, 11> BalisesSeparatrices = {u"br /", u"ol", u"/ol", u"ul",   u"/ul", u"/li",
                                                                   u"p",    u"/p", u"div", u"/div", u"br/"};

// Raised by the document: a page that cannot be cut, and content it cannot take.
ORV_EXCEPTION(EMultiPageException, Exception);
ORV_EXCEPTION(EContentException, Exception);

// True when each side has the left side's width, colour and style.
bool BorduresUniformes(const TBorderPixels& APixels, const TBorderColors& ACouleurs, const TBorderStyles& AStyles);
// True when its four values are 0.
bool EstRectNul(const TRect& ARect);

void DefinirRect(TRect& ARect, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
void DefinirBorduresPixels(TBorderPixels& APixels, int32_t ATop, int32_t ARight, int32_t ABottom, int32_t ALeft);
void DefinirBorduresCouleurs(TBorderColors& ACouleurs, TColor ATop, TColor ARight, TColor ABottom, TColor ALeft);
void DefinirBorduresStyles(TBorderStyles& AStyles, TPenStyle ATop, TPenStyle ARight, TPenStyle ABottom,
                           TPenStyle ALeft);

}  // namespace orv
