/*
 * Turns a pictogram descriptor into the text of one tag, in layers: the simple form builds a
 * descriptor from a glyph and a colour, the next puts the tag around, and ConstruireAttributsPikt
 * writes the attributes and the style. Optional settings at their neutral value are left out, so
 * the reader keeps its own defaults for them. The title and the descriptor's texts are escaped
 * here, but AStyleSup and AAttributsSup are inserted as they come, so the caller must pass text
 * that is valid in those places.
 */
#include "ui/html/BalisesPikt.h"

#include "foundation/object/TypeInfo.h"
#include "platform/rtl/Format.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/VocabulaireHtml.h"

namespace orv {
namespace {

// These names are taken by fixed position, so a word inserted or moved in AttributsHtml before one
// of them changes the attribute written, and the indexes must follow. The reading side looks names
// up by their text instead.
constexpr StringView kTitle = AttributsHtml[12];
constexpr StringView kPiktCode = AttributsHtml[27];
constexpr StringView kPiktSup = AttributsHtml[28];
constexpr StringView kPiktSupTxt = AttributsHtml[29];
constexpr StringView kPiktSupClr = AttributsHtml[30];
constexpr StringView kPiktDtrFr = AttributsHtml[31];
constexpr StringView kPiktDtrClr = AttributsHtml[32];
constexpr StringView kPiktBlcDs = AttributsHtml[33];
constexpr StringView kFfPiktCode = AttributsHtml[34];
constexpr StringView kFfPiktClr = AttributsHtml[35];
constexpr StringView kFfPiktRatio = AttributsHtml[36];
constexpr StringView kFfPiktDtr = AttributsHtml[37];

// The blank at the end separates this attribute from the next, so calls can follow one another
// without a separator.
void Valeur(String& AAttributs, StringView ANom, StringView AValeur) {
  AAttributs += Format(u"%s=\"%s\" ", {ANom, AValeur});
}
void Drapeau(String& AAttributs, StringView ANom) { AAttributs += Format(u"%s ", {ANom}); }

// The enumerator's own name goes into the HTML and LireMembre looks it up again when the tag is
// read, so renaming an enumerator makes texts already written lose that setting.
template <class E>
String Nom(E AValeur) {
  return GetEnumName(TypeInfo<E>(), static_cast<int64_t>(AValeur));
}

}  // namespace

String ConstruireAttributsPikt(const TypeInfoChar& AInfo, StringView ATitre, int32_t ATaille, StringView AStyleSup) {
  // Texts from the descriptor go into attribute values escaped: a quote in a sign's text would
  // otherwise end the attribute and the tag would be read wrongly.
  String attributs;
  if (!ATitre.empty()) Valeur(attributs, kTitle, EncoderAttributHtml(ATitre));
  if (AInfo.DetourageForce) Drapeau(attributs, kPiktDtrFr);
  if (AInfo.DetourageColor != clNone) Valeur(attributs, kPiktDtrClr, ConvertirCouleurEnCss(AInfo.DetourageColor));
  if (AInfo.AvecRondBlancDessous) Drapeau(attributs, kPiktBlcDs);
  const TypeInfoSuperposition& signe = AInfo.InfoSuperposition;
  // A text takes the place of a glyph sign: when both are set, only the text is written.
  if (!signe.SuperposText.empty()) {
    Valeur(attributs, kPiktSupTxt, EncoderAttributHtml(signe.SuperposText));
  } else if (signe.Superposition != fsNone) {
    Valeur(attributs, kPiktSup, Nom(signe.Superposition));
  }
  if (signe.SuperposClr != fcNone) Valeur(attributs, kPiktSupClr, Nom(signe.SuperposClr));
  // Only the first full-frame entry is written. The empty test must come first, because front()
  // needs an element.
  if (!AInfo.FullFrameSuperpositionInfo.empty() && AInfo.FullFrameSuperpositionInfo.front().FFInitialized()) {
    const TypeFullFrameSuperpositionInfoChar& cadre = AInfo.FullFrameSuperpositionInfo.front();
    Valeur(attributs, kFfPiktCode, EncoderAttributHtml(cadre.FullFrameCharsString()));
    if (cadre.Ratio != rGrand) Valeur(attributs, kFfPiktRatio, Nom(cadre.Ratio));
    if (cadre.PiktFontColor != fcNone) Valeur(attributs, kFfPiktClr, Nom(cadre.PiktFontColor));
    if (cadre.Detoure) Drapeau(attributs, kFfPiktDtr);
  }

  // Each declaration below brings its own ";", so AStyleSup can follow directly. A size of 12 ends
  // its declaration with "12pt;".
  String style;
  if (ATaille != 0) style += Format(u"%s: %dpt;", {ProprietesCss[1], ATaille});
  if (AInfo.FontColor != clNone)
    style += Format(u"%s: %s; ", {ProprietesCss[8], ConvertirCouleurEnCss(AInfo.FontColor)});
  // Bottom and centre are the only alignments written; another one adds no declaration.
  if (signe.SuperposVAlign == taAlignBottom) {
    style += Format(u"%s: %s;", {ProprietesCss[6], MotsVAlignment[vaAlignBottom]});
  } else if (signe.SuperposVAlign == taVerticalCenter) {
    style += Format(u"%s: %s;", {ProprietesCss[6], MotsVAlignment[vaAlignCenter]});
  }
  if (AInfo.BkgColor != clNone) style += Format(u"%s: %s;", {ProprietesCss[9], ConvertirCouleurEnCss(AInfo.BkgColor)});

  // No blank stands between the first two pieces because the attributes gathered above either end
  // with one or are empty. The glyph code and the style are written even when the style is empty.
  return Format(u"%s%s=\"%s\" style=\"%s%s\"",
                {attributs, kPiktCode, EncoderAttributHtml(AInfo.CharsString()), style, AStyleSup});
}

String ConstruireBalisePikt(const TypeInfoChar& AInfo, StringView ATitre, int32_t ATaille, StringView AStyleSup,
                            StringView AAttributsSup) {
  // The blank before AAttributsSup stays when that text is empty, so the tag then ends with a
  // blank and "/>".
  return Format(u"<%s %s %s/>", {MotsHtmlInLine[hiPiktFont], ConstruireAttributsPikt(AInfo, ATitre, ATaille, AStyleSup),
                                 AAttributsSup});
}

String ConstruireBalisePiktSimple(TypeCodeChar ACode, TColor ACouleur, StringView ATitre, int32_t ATaille,
                                  StringView AStyleSup) {
  return ConstruireBalisePikt(TypeInfoChar::CreateBasic(ACode, ACouleur, efsNormal, rNormal), ATitre, ATaille,
                              AStyleSup, StringView());
}

}  // namespace orv
