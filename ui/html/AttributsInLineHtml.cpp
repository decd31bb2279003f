// The attributes of inline nodes: style, links, form controls, pictures and pictograms. The values
// come from the documents shown; enumerator names that match nothing leave the field as it was.
#include "foundation/text/FragmentSgml.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/FragmentsHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/LongueursHtml.h"

namespace orv {
namespace {

// Evaluated at compile time, which lets the names serve as case labels below; two names at the
// same position would then be refused as duplicate labels.
consteval int32_t AttributEnLigne(StringView ANom) { return PositionMot(AttributsHtml, ANom); }

// The member of that name, compared without regard to case; false for a name that is none (the
// field then keeps its value).
template <class E>
bool LireMembre(StringView ANom, E& AValeur) {
  const int64_t ordinal = GetEnumValue(TypeInfo<E>(), ANom);
  if (ordinal < 0) return false;
  AValeur = static_cast<E>(ordinal);
  return true;
}

// Only the first code unit counts and the rest of a longer value is ignored; an empty value gives
// 0.
TypeCodeChar PremierCaractere(StringView AValeur) { return AValeur.empty() ? 0 : AValeur.front(); }

// The inline types that apply a "style" attribute of their own; on the others the declarations
// have no effect here.
bool PrendStyle(TypeHtmlInLine AType) {
  switch (AType) {
    case hiSpan:
    case hiA:
    case hiHr:
    case hiInput:
    case hiSelect:
    case hiPre:
    case hiImg:
    case hiPiktFont: return true;
    default: return false;
  }
}

}  // namespace

// Run from both "href" and "class", which may come in either order, so the second to arrive styles
// the link with both known. The colour for an address starting with "#" is set last because it
// must replace the one chosen from the link type.
void THtmlInLine::StylerLien() {
  StyleLienSelonTypeUrl(FUrlType, FftStyles, FColors[fcsFont]);
  if (FURL.starts_with(u'#')) FColors[fcsFont] = FDocument != nullptr ? FDocument->CouleurTexteDesactive() : clGrayText;
}

void THtmlInLine::SetAttribute(StringView AName, int32_t AAttribute, StringView AValue) {
  // The base class goes first: the "class" case below reads FClass, not AValue, so it relies on
  // the field being up to date.
  THtmlContent::SetAttribute(AName, AAttribute, AValue);
  switch (AAttribute) {
    case AttributEnLigne(u"style"):
      if (PrendStyle(FInLineType)) AppliquerDeclarationStyle(AName, AValue);
      break;
    case AttributEnLigne(u"href"):
      if (FInLineType != hiA) break;
      FURL = DesechapperCaracteresHtml(AValue, false);
      if (!FURL.empty()) StylerLien();
      break;
    case AttributEnLigne(u"class"):
      if (FInLineType != hiA) break;
      // An "href" read earlier has already styled the link with the former type, so it is styled
      // again. Without an address yet, the styling waits for "href".
      FUrlType = LireTypeUrl(FClass);
      if (!FURL.empty()) StylerLien();
      break;
    case AttributEnLigne(u"type"):
      if (FInLineType != hiInput) break;
      // The comparison is exact, case included, and a word that matches nothing leaves the field
      // as it was.
      for (size_t i = 0; i < MotsInputAttribute.Elements.size(); ++i)
        if (MotsInputAttribute.Elements[i] == AValue) FInputAttribute = static_cast<TypeInputAttribute>(i);
      // Applies to an input whatever its type word is, but only while the alignment is still
      // inherited, so one set earlier stays.
      if (FHAlign == haInherit) FHAlign = haRight;
      break;
    case AttributEnLigne(u"value"):
      FValue = AValue;
      // The "maxlength" case clears the same flag: a change to either the value or the limit
      // outdates what depends on both.
      FMaxLValueValide = false;
      break;
    // For this attribute and the other flags the presence alone counts: the value is not looked
    // at, so checked="false" sets the field too.
    case AttributEnLigne(u"checked"): FChecked = true; break;
    case AttributEnLigne(u"disabled"): FDisabled = true; break;
    // Not among the attributes ParseTagAttributes accepts without a value, so from a tag it
    // arrives here only with a non-empty one.
    case AttributEnLigne(u"down"): FDown = true; break;
    case AttributEnLigne(u"readonly"): FReadOnly = true; break;
    case AttributEnLigne(u"name"): FName = AValue; break;
    case AttributEnLigne(u"rows"): FRows = ParseAbsNumber(AValue); break;
    case AttributEnLigne(u"cols"): FCols = ParseAbsNumber(AValue); break;
    case AttributEnLigne(u"maxlength"):
      FMaxLength = ParseAbsNumber(AValue);
      FMaxLValueValide = false;
      break;
    case AttributEnLigne(u"size"): FInputSize = ParseAbsNumber(AValue); break;
    case AttributEnLigne(u"src"):
      if (FInLineType == hiImg) LireImageEmbarquee(AValue);
      break;
    case AttributEnLigne(u"resourceid"):
      FResourceId = AValue;
      // Unlike "src", which is limited to images, this one loads its picture whatever the inline
      // type.
      LireImageRessource(FResourceId);
      break;
    // The console writes these three escaped (a quote would end the attribute): read back as written.
    case AttributEnLigne(u"piktcode"): FPiktCode = PremierCaractere(DesechapperCaracteresHtml(AValue, true)); break;
    case AttributEnLigne(u"ffpiktcode"):
      FFullFrmPiktCode = PremierCaractere(DesechapperCaracteresHtml(AValue, true));
      break;
    case AttributEnLigne(u"piktsup"): LireMembre(AValue, FPiktSuperPos); break;
    case AttributEnLigne(u"piktsuptxt"): FPiktStateText = DesechapperCaracteresHtml(AValue, true); break;
    case AttributEnLigne(u"piktsupclr"): LireMembre(AValue, FPiktSupClr); break;
    case AttributEnLigne(u"ffpiktclr"): LireMembre(AValue, FFullFrmPiktClr); break;
    case AttributEnLigne(u"ffpiktratio"): LireMembre(AValue, FFullFrmPiktRatio); break;
    case AttributEnLigne(u"piktdtrfr"): FPiktDetourForce = true; break;
    case AttributEnLigne(u"piktblcds"): FPiktFontRondBlancEnDessous = true; break;
    case AttributEnLigne(u"ffpiktdtr"): FFullFrmDetour = true; break;
    case AttributEnLigne(u"piktdtrclr"): LireCouleurCss(AValue, FPiktDetourColor, clNone); break;
    default: break;
  }
}

}  // namespace orv
