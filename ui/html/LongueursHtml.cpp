/*
 * Reads numbers, lengths and border descriptions out of attribute text and returns them as bounded
 * integers, pens and colours. ParseLength joins ParseNumber, which reads from the front of the
 * text, with ParseUnit, which searches from its end; the side and border readers cut their text at
 * blanks and hand the pieces to it. Nothing is kept between calls: results leave through return
 * values and reference parameters, and the pieces are views into the text that was cut, which must
 * outlive them.
 */
#include "ui/html/LongueursHtml.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/CouleursCss.h"

namespace orv {
namespace {

constexpr bool EstBlancLongueur(char16_t AC) { return AC <= u' '; }
constexpr bool EstChiffreLongueur(char16_t AC) { return AC >= u'0' && AC <= u'9'; }

}  // namespace

// NaN is tested first because it fails both comparisons and would reach the cast, where converting
// it to an integer is undefined. The bounds are also tested before the cast, so only values that
// fit are converted.
int32_t BornerLongueurHtml(double AValeur) {
  if (std::isnan(AValeur)) return 0;
  if (AValeur >= kLimiteLongueurHtml) return kLimiteLongueurHtml;
  if (AValeur <= -kLimiteLongueurHtml) return -kLimiteLongueurHtml;
  return static_cast<int32_t>(std::trunc(AValeur));
}

StringView RognerBlancsHtml(StringView ATexte) {
  size_t debut = 0;
  size_t fin = ATexte.size();
  while (debut < fin && EstBlancLongueur(ATexte[debut])) ++debut;
  while (fin > debut && EstBlancLongueur(ATexte[fin - 1])) --fin;
  return ATexte.substr(debut, fin - debut);
}

std::vector<StringView> DecouperAuxBlancsHtml(StringView ATexte) {
  std::vector<StringView> morceaux;
  size_t i = 0;
  while (i < ATexte.size()) {
    while (i < ATexte.size() && EstBlancLongueur(ATexte[i])) ++i;
    const size_t debut = i;
    while (i < ATexte.size() && !EstBlancLongueur(ATexte[i])) ++i;
    if (i > debut) morceaux.push_back(ATexte.substr(debut, i - debut));
  }
  return morceaux;
}

int32_t ParseNumber(StringView ATexte, int32_t APourcentDe) {
  size_t i = 0;
  while (i < ATexte.size() && (ATexte[i] == u' ' || ATexte[i] == u'\t')) ++i;
  bool negatif = false;
  if (i < ATexte.size() && (ATexte[i] == u'-' || ATexte[i] == u'+')) negatif = ATexte[i++] == u'-';
  // Saturated as it is read: a longer run of digits than any length needs cannot overflow.
  int64_t valeur = 0;
  bool chiffres = false;
  for (; i < ATexte.size() && EstChiffreLongueur(ATexte[i]); ++i) {
    chiffres = true;
    // The value is at most 1,000,000 before each step, so the product plus a digit peaks at
    // 10,000,009, and the result fits an int32_t with either sign.
    valeur = std::min<int64_t>(valeur * 10 + (ATexte[i] - u'0'), kLimiteLongueurHtml);
  }
  if (!chiffres) return 0;
  int32_t nombre = static_cast<int32_t>(negatif ? -valeur : valeur);
  // "50%" with APourcentDe 200 gives 100. The bound is applied again because the percentage can
  // exceed the limit even when the number does not.
  if (i < ATexte.size() && ATexte[i] == u'%') nombre = BornerLongueurHtml(MulDiv(nombre, APourcentDe, 100));
  return nombre;
}

int32_t ParseAbsNumber(StringView ATexte) {
  const int32_t nombre = ParseNumber(ATexte, 0);
  return nombre < 0 ? -nombre : nombre;
}

TypeParamUnit ParseUnit(StringView ATexte) {
  // Walks back to the last digit and compares what follows it, so "10PX" stops at the 0 and
  // matches "px". The decrement inside the condition lets the unsigned index reach 0 without
  // wrapping.
  for (size_t i = ATexte.size(); i-- > 0;) {
    if (!EstChiffreLongueur(ATexte[i])) continue;
    const String reste = MinusculesInvariant(ATexte.substr(i + 1));
    for (TypeParamUnit unite : {puPt, puPx, puPerCent})
      if (reste == MotsParamUnit[unite]) return unite;
  }
  return puNotDefined;
}

TypeParamUnit ParseLength(StringView ATexte, double ARatio, int32_t& APixels, int32_t& APourcent, bool ANombresBruts) {
  // A base of 100 makes a percentage come back as its own number: "50%" reads as 50.
  const int32_t nombre = ParseNumber(ATexte, 100);
  const TypeParamUnit unite = ParseUnit(ATexte);
  switch (unite) {
    // ARatio is a double and is multiplied first, so 96 / 72 is never an integer division: 12pt at
    // ratio 1 gives 16 pixels.
    case puPt: APixels = BornerLongueurHtml(nombre * ARatio * 96 / 72); break;
    case puPx: APixels = BornerLongueurHtml(nombre * ARatio); break;
    case puPerCent: APourcent = nombre; break;
    case puNotDefined:
      if (ANombresBruts) APixels = nombre;
      break;
  }
  return unite;
}

bool ParseSideLengths(StringView ATexte, double ARatio, TBorderPixels& APixels, TRect& APourcents) {
  // Both outputs are cleared first because ParseLength writes only one of the two for a value, and
  // absent sides are not visited: "1px 2px" gives top 1, right 2, bottom and left 0.
  DefinirBorduresPixels(APixels, 0, 0, 0, 0);
  APourcents = TRect{};
  const std::vector<StringView> valeurs = DecouperAuxBlancsHtml(ATexte);
  if (valeurs.empty()) return false;
  // The percents by side, in the rectangle's order.
  int32_t* const pourcents[] = {&APourcents.Top, &APourcents.Right, &APourcents.Bottom, &APourcents.Left};
  if (valeurs.size() == 1) {
    int32_t pixels = 0;
    int32_t pourcent = 0;
    ParseLength(valeurs[0], ARatio, pixels, pourcent, true);
    DefinirBorduresPixels(APixels, pixels, pixels, pixels, pixels);
    for (int32_t* p : pourcents) *p = pourcent;
    return true;
  }
  for (size_t cote = 0; cote < 4 && cote < valeurs.size(); ++cote)
    ParseLength(valeurs[cote], ARatio, APixels.Elements[cote], *pourcents[cote], true);
  return true;
}

bool ParseBorderStyle(StringView ATexte, TPenStyle& AStyle) {
  // The comparison is case-sensitive, so the caller lowers the text first, as ParseBorderSide
  // does.
  const auto mot = std::find(StylesBordure.begin(), StylesBordure.end(), ATexte);
  if (mot == StylesBordure.end()) return false;
  if (*mot == u"dotted")
    AStyle = psDot;
  else if (*mot == u"dashed")
    AStyle = psDash;
  else if (*mot == u"none" || *mot == u"hidden")
    AStyle = psClear;
  else
    AStyle = psSolid;
  return true;
}

bool ParseBorderSide(StringView ATexte, double ARatio, int32_t& ALargeur, TPenStyle& AStyle, TColor& ACouleur) {
  // The pieces in elements point into this lowered copy, which must stay alive and unchanged until
  // the end of the method.
  const String texte = MinusculesInvariant(ATexte);
  const std::vector<StringView> elements = DecouperAuxBlancsHtml(texte);
  // An index equal to elements.size() means not found. In "solid 2px red" the width is item 1, the
  // style item 0, and the colour is sought in what remains.
  size_t iLargeur = elements.size();
  for (size_t i = 0; i < elements.size() && iLargeur == elements.size(); ++i)
    if (EstChiffreLongueur(elements[i][0])) iLargeur = i;
  if (iLargeur == elements.size()) return false;
  // A width without "pt" or "px" ('1 solid red', '10% solid') counts as the width but draws none.
  int32_t largeur = 0;
  int32_t pourcent = 0;
  ParseLength(elements[iLargeur], ARatio, largeur, pourcent, false);
  ALargeur = largeur;
  size_t iStyle = elements.size();
  AStyle = psSolid;
  for (size_t i = 0; i < elements.size(); ++i)
    if (i != iLargeur && ParseBorderStyle(elements[i], AStyle)) {
      iStyle = i;
      break;
    }
  ACouleur = GetCouleurBordure();
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i == iLargeur || i == iStyle) continue;
    TColor couleur = clNone;
    if (LireCouleurCss(elements[i], couleur, clNone)) {
      ACouleur = couleur;
      break;
    }
  }
  return true;
}

void ParseBorderShorthand(StringView ATexte, double ARatio, TBorderPixels& ALargeurs, TBorderStyles& AStyles,
                          TBorderColors& ACouleurs) {
  int32_t largeur = 0;
  TPenStyle style = psClear;
  TColor couleur = clNone;
  if (!ParseBorderSide(ATexte, ARatio, largeur, style, couleur)) {
    largeur = 0;
    style = psClear;
    couleur = clNone;
  }
  DefinirBorduresPixels(ALargeurs, largeur, largeur, largeur, largeur);
  DefinirBorduresStyles(AStyles, style, style, style, style);
  DefinirBorduresCouleurs(ACouleurs, couleur, couleur, couleur, couleur);
}

double ParseFloatValue(StringView ATexte) {
  // A copy is needed because the view cannot be written to. Both separators become a point for the
  // invariant settings, so "1,5" reads as 1.5.
  String texte(ATexte);
  for (char16_t& c : texte)
    if (c == u',' || c == u'.') c = u'.';
  double valeur = 0;
  if (!TryStrToFloat(texte, valeur, TFormatSettings::Invariant()) || !std::isfinite(valeur)) return 0;
  return std::clamp<double>(valeur, -kLimiteLongueurHtml, kLimiteLongueurHtml);
}

}  // namespace orv
