/*
 * Builds the CSS declarations and span elements written around a piece of HTML, and sets the look
 * of links. The two style builders return bare declarations; the span builders wrap them in a
 * style attribute, or return the text alone when there is nothing to carry. Texts and attributes
 * are inserted as given, so any escaping has to be done before the call.
 */
#include "ui/html/FragmentsHtml.h"

#include "platform/rtl/Format.h"
#include "ui/html/CouleursCss.h"

namespace orv {
namespace {

// The words are picked by position: these indexes must follow the order of ProprietesCss and
// ValeursTextDecoration, since an entry inserted before them shifts the CSS written without a
// compile error.
constexpr StringView kFontStyle = ProprietesCss[2];
constexpr StringView kFontWeight = ProprietesCss[3];
constexpr StringView kTextDecoration = ProprietesCss[4];
constexpr StringView kColor = ProprietesCss[8];
constexpr StringView kBackgroundColor = ProprietesCss[9];
constexpr StringView kBorder = ProprietesCss[25];
constexpr StringView kUnderline = ValeursTextDecoration[1];
constexpr StringView kLineThrough = ValeursTextDecoration[2];
constexpr StringView kNone = ValeursTextDecoration[3];

}  // namespace

String ConstruireStyleCssPolice(TFontStyles AStyles) {
  if (AStyles.EstVide()) return Format(u"text-decoration:%s; font-weight: normal; font-style: normal;", {kNone});
  String style =
      Format(u"%s:%s;", {kFontWeight, AStyles.Contient(fsBold) ? MotsFontWeight[fwBold] : MotsFontWeight[fwNormal]});
  if (AStyles.Contient(fsItalic)) style += u' ' + Format(u"%s:%s;", {kFontStyle, MotsFontStyle[ftsItalic]});
  if (AStyles.Contient(fsUnderline)) style += u' ' + Format(u"%s:%s;", {kTextDecoration, kUnderline});
  if (AStyles.Contient(fsStrikeOut)) style += u' ' + Format(u"%s:%s;", {kTextDecoration, kLineThrough});
  return style;
}

String ConstruireStyleCssCouleurs(const TColorsArray& ACouleurs) {
  String style;
  if (ACouleurs[fcsFont] != clNone) style += Format(u"%s: %s;", {kColor, ConvertirCouleurEnCss(ACouleurs[fcsFont])});
  if (ACouleurs[fcsBkg] != clNone)
    style += Format(u"%s: %s;", {kBackgroundColor, ConvertirCouleurEnCss(ACouleurs[fcsBkg])});
  if (ACouleurs[fcsFrame] != clNone)
    style += Format(u"%s: 1px %s solid;", {kBorder, ConvertirCouleurEnCss(ACouleurs[fcsFrame])});
  return style;
}

String ConstruireSpanStyle(StringView ATexte, TFontStyles AStyles, const TColorsArray& ACouleurs) {
  const String couleurs = ConstruireStyleCssCouleurs(ACouleurs);
  if (AStyles.EstVide() && couleurs.empty()) return String(ATexte);
  // With a colour but no style this gives the reset declarations, so a span that only sets a font
  // colour also carries text-decoration:none and normal weight and style.
  const String police = ConstruireStyleCssPolice(AStyles);
  const String style = couleurs.empty() ? police : couleurs + u' ' + police;
  return Format(u"<span style=\"%s\">%s</span>", {style, ATexte});
}

String ConstruireSpanAttributs(StringView ATexte, const TColorsArray& ACouleurs, StringView AAttributs) {
  const String couleurs = ConstruireStyleCssCouleurs(ACouleurs);
  // The attributes are dropped along with the span, not only the colours.
  if (couleurs.empty()) return String(ATexte);
  return Format(u"<span %s style=\"%s\">%s</span>", {AAttributs, couleurs, ATexte});
}

TypeUrlType LireTypeUrl(StringView ATexte) {
  // Only the kinds listed here are tried: a new kind reads as utDefault until it is added.
  for (TypeUrlType type : {utDefault, utRollOver, utDefaultClair})
    if (MotsUrlType[type] == ATexte) return type;
  return utDefault;
}

void StyleLienSelonTypeUrl(TypeUrlType AType, TFontStyles& AStyles, TColor& ACouleur) {
  if (AType == utRollOver) {
    AStyles.Exclure(fsUnderline);
  } else {
    AStyles.Inclure(fsUnderline);
  }
  // The incoming colour is always replaced, and utRollOver takes the deep blue too; styles other
  // than the underline are left as they were.
  ACouleur = AType == utDefaultClair ? RGB(116, 253, 255) : RGB(20, 82, 210);
}

}  // namespace orv
