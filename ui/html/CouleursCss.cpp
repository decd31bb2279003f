/*
 * Turns colours into CSS text and CSS text back into colours, and fills small colour arrays. One
 * constant table of names serves both ways, searched by value when writing and by name when
 * reading. Text without a parenthesis goes from LireCouleurCss to LireCouleurNommee; a function is
 * scanned for its numbers, and an hsl triple goes on through ConvertirTslEnRgb. The readers report
 * failure by their result, after storing the caller's default. Nothing is kept between calls, so
 * they may come in any order.
 */
#include "ui/html/CouleursCss.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"

namespace orv {
namespace {

// Red sits in the high byte here, so a TColor has to be rebuilt in that order before it is
// compared with Rvb.
struct TCouleurNommee {
  StringView Nom;
  uint32_t Rvb;  // 0xRRGGBB
};

// The CSS named colours in alphabetical order: the first of two names of one value is the one written.
constexpr std::array<TCouleurNommee, 147> CouleursNommees = {{
    {u"Aliceblue", 0xF0F8FF},
    {u"Antiquewhite", 0xFAEBD7},
    {u"Aqua", 0x00FFFF},
    {u"Aquamarine", 0x7FFFD4},
    {u"Azure", 0xF0FFFF},
    {u"Beige", 0xF5F5DC},
    {u"Bisque", 0xFFE4C4},
    {u"Black", 0x000000},
    {u"Blanchedalmond", 0xFFEBCD},
    {u"Blue", 0x0000FF},
    {u"Blueviolet", 0x8A2BE2},
    {u"Brown", 0xA52A2A},
    {u"Burlywood", 0xDEB887},
    {u"Cadetblue", 0x5F9EA0},
    {u"Chartreuse", 0x7FFF00},
    {u"Chocolate", 0xD2691E},
    {u"Coral", 0xFF7F50},
    {u"Cornflowerblue", 0x6495ED},
    {u"Cornsilk", 0xFFF8DC},
    {u"Crimson", 0xDC143C},
    {u"Cyan", 0x00FFFF},
    {u"Darkblue", 0x00008B},
    {u"Darkcyan", 0x008B8B},
    {u"Darkgoldenrod", 0xB8860B},
    {u"Darkgray", 0xA9A9A9},
    {u"Darkgreen", 0x006400},
    {u"Darkgrey", 0xA9A9A9},
    {u"Darkkhaki", 0xBDB76B},
    {u"Darkmagenta", 0x8B008B},
    {u"Darkolivegreen", 0x556B2F},
    {u"Darkorange", 0xFF8C00},
    {u"Darkorchid", 0x9932CC},
    {u"Darkred", 0x8B0000},
    {u"Darksalmon", 0xE9967A},
    {u"Darkseagreen", 0x8FBC8F},
    {u"Darkslateblue", 0x483D8B},
    {u"Darkslategray", 0x2F4F4F},
    {u"Darkslategrey", 0x2F4F4F},
    {u"Darkturquoise", 0x00CED1},
    {u"Darkviolet", 0x9400D3},
    {u"Deeppink", 0xFF1493},
    {u"Deepskyblue", 0x00BFFF},
    {u"Dimgray", 0x696969},
    {u"Dimgrey", 0x696969},
    {u"Dodgerblue", 0x1E90FF},
    {u"Firebrick", 0xB22222},
    {u"Floralwhite", 0xFFFAF0},
    {u"Forestgreen", 0x228B22},
    {u"Fuchsia", 0xFF00FF},
    {u"Gainsboro", 0xDCDCDC},
    {u"Ghostwhite", 0xF8F8FF},
    {u"Gold", 0xFFD700},
    {u"Goldenrod", 0xDAA520},
    {u"Gray", 0x808080},
    {u"Green", 0x008000},
    {u"Greenyellow", 0xADFF2F},
    {u"Grey", 0x808080},
    {u"Honeydew", 0xF0FFF0},
    {u"Hotpink", 0xFF69B4},
    {u"Indianred", 0xCD5C5C},
    {u"Indigo", 0x4B0082},
    {u"Ivory", 0xFFFFF0},
    {u"Khaki", 0xF0E68C},
    {u"Lavender", 0xE6E6FA},
    {u"Lavenderblush", 0xFFF0F5},
    {u"Lawngreen", 0x7CFC00},
    {u"Lemonchiffon", 0xFFFACD},
    {u"Lightblue", 0xADD8E6},
    {u"Lightcoral", 0xF08080},
    {u"Lightcyan", 0xE0FFFF},
    {u"Lightgoldenrodyellow", 0xFAFAD2},
    {u"Lightgray", 0xD3D3D3},
    {u"Lightgreen", 0x90EE90},
    {u"Lightgrey", 0xD3D3D3},
    {u"Lightpink", 0xFFB6C1},
    {u"Lightsalmon", 0xFFA07A},
    {u"Lightseagreen", 0x20B2AA},
    {u"Lightskyblue", 0x87CEFA},
    {u"Lightslategray", 0x778899},
    {u"Lightslategrey", 0x778899},
    {u"Lightsteelblue", 0xB0C4DE},
    {u"Lightyellow", 0xFFFFE0},
    {u"Lime", 0x00FF00},
    {u"Limegreen", 0x32CD32},
    {u"Linen", 0xFAF0E6},
    {u"Magenta", 0xFF00FF},
    {u"Maroon", 0x800000},
    {u"Mediumaquamarine", 0x66CDAA},
    {u"Mediumblue", 0x0000CD},
    {u"Mediumorchid", 0xBA55D3},
    {u"Mediumpurple", 0x9370DB},
    {u"Mediumseagreen", 0x3CB371},
    {u"Mediumslateblue", 0x7B68EE},
    {u"Mediumspringgreen", 0x00FA9A},
    {u"Mediumturquoise", 0x48D1CC},
    {u"Mediumvioletred", 0xC71585},
    {u"Midnightblue", 0x191970},
    {u"Mintcream", 0xF5FFFA},
    {u"Mistyrose", 0xFFE4E1},
    {u"Moccasin", 0xFFE4B5},
    {u"Navajowhite", 0xFFDEAD},
    {u"Navy", 0x000080},
    {u"Oldlace", 0xFDF5E6},
    {u"Olive", 0x808000},
    {u"Olivedrab", 0x6B8E23},
    {u"Orange", 0xFFA500},
    {u"Orangered", 0xFF4500},
    {u"Orchid", 0xDA70D6},
    {u"Palegoldenrod", 0xEEE8AA},
    {u"Palegreen", 0x98FB98},
    {u"Paleturquoise", 0xAFEEEE},
    {u"Palevioletred", 0xDB7093},
    {u"Papayawhip", 0xFFEFD5},
    {u"Peachpuff", 0xFFDAB9},
    {u"Peru", 0xCD853F},
    {u"Pink", 0xFFC0CB},
    {u"Plum", 0xDDA0DD},
    {u"Powderblue", 0xB0E0E6},
    {u"Purple", 0x800080},
    {u"Red", 0xFF0000},
    {u"Rosybrown", 0xBC8F8F},
    {u"Royalblue", 0x4169E1},
    {u"Saddlebrown", 0x8B4513},
    {u"Salmon", 0xFA8072},
    {u"Sandybrown", 0xF4A460},
    {u"Seagreen", 0x2E8B57},
    {u"Seashell", 0xFFF5EE},
    {u"Sienna", 0xA0522D},
    {u"Silver", 0xC0C0C0},
    {u"Skyblue", 0x87CEEB},
    {u"Slateblue", 0x6A5ACD},
    {u"Slategray", 0x708090},
    {u"Slategrey", 0x708090},
    {u"Snow", 0xFFFAFA},
    {u"Springgreen", 0x00FF7F},
    {u"Steelblue", 0x4682B4},
    {u"Tan", 0xD2B48C},
    {u"Teal", 0x008080},
    {u"Thistle", 0xD8BFD8},
    {u"Tomato", 0xFF6347},
    {u"Turquoise", 0x40E0D0},
    {u"Violet", 0xEE82EE},
    {u"Wheat", 0xF5DEB3},
    {u"White", 0xFFFFFF},
    {u"Whitesmoke", 0xF5F5F5},
    {u"Yellow", 0xFFFF00},
    {u"Yellowgreen", 0x9ACD32},
}};

std::optional<uint32_t> ChercherNom(StringView ANom) {
  for (const TCouleurNommee& couleur : CouleursNommees)
    if (EgalSansCasse(couleur.Nom, ANom)) return couleur.Rvb;
  return std::nullopt;
}

int ValeurHexa(char16_t AC) {
  if (AC >= u'0' && AC <= u'9') return AC - u'0';
  if (AC >= u'A' && AC <= u'F') return AC - u'A' + 10;
  if (AC >= u'a' && AC <= u'f') return AC - u'a' + 10;
  return -1;
}

// One to eight hexadecimal digits (AARRGGBB at most), else nothing.
std::optional<uint32_t> LireHexa(StringView AChiffres) {
  // Eight digits of four bits fill the 32 bits of valeur; a ninth would push the first one out.
  if (AChiffres.empty() || AChiffres.size() > 8) return std::nullopt;
  uint32_t valeur = 0;
  for (char16_t c : AChiffres) {
    const int chiffre = ValeurHexa(c);
    if (chiffre < 0) return std::nullopt;
    // Each digit moves the earlier ones up by four bits: "1A" gives 1, then 16 + 10 = 26.
    valeur = (valeur << 4) | static_cast<uint32_t>(chiffre);
  }
  return valeur;
}

// The channel of the CSS hue-to-RGB step.
double Canal(double AP, double AQ, double AT) {
  // Adding or taking a third moves a hue from 0 to 1 out of range by less than a turn, so one
  // correction is enough.
  if (AT < 0) AT += 1;
  if (AT > 1) AT -= 1;
  // Over one turn the channel climbs from AP to AQ in the first sixth, stays at AQ up to the half,
  // falls back by two thirds and rests at AP. With AP 0 and AQ 1, a position of 1/12 gives 0.5.
  if (AT < 1.0 / 6) return AP + (AQ - AP) * 6 * AT;
  if (AT < 1.0 / 2) return AQ;
  if (AT < 2.0 / 3) return AP + (AQ - AP) * (2.0 / 3 - AT) * 6;
  return AP;
}

// Hue, saturation and lightness from 0 to 1 (a hue beyond a turn wraps, the others are held in
// range); each channel rounded to the nearest byte, a half to the even one.
TColor ConvertirTslEnRgb(double ATeinte, double ASaturation, double ALuminosite) {
  // Only the fraction of a turn counts: 480 degrees arrive as 1.333 and leave as 0.333, the same
  // as 120.
  ATeinte = std::fmod(ATeinte, 1.0);
  ASaturation = std::clamp(ASaturation, 0.0, 1.0);
  ALuminosite = std::clamp(ALuminosite, 0.0, 1.0);
  double r = ALuminosite;
  double g = ALuminosite;
  double b = ALuminosite;
  if (ASaturation != 0) {
    // q is the highest channel value and p the lowest, with the lightness halfway between. Full
    // saturation at lightness 0.5 gives q = 1 and p = 0, so hue 0 yields red 1 and the two others
    // 0.
    const double q =
        ALuminosite < 0.5 ? ALuminosite * (1 + ASaturation) : ALuminosite + ASaturation - ALuminosite * ASaturation;
    const double p = 2 * ALuminosite - q;
    r = Canal(p, q, ATeinte + 1.0 / 3);
    g = Canal(p, q, ATeinte);
    b = Canal(p, q, ATeinte - 1.0 / 3);
  }
  // The clamp keeps the value within a byte before the cast; 0.5 gives 127.5, rounded to 128.
  auto octet = [](double AV) { return static_cast<uint8_t>(std::clamp(std::nearbyint(AV * 255), 0.0, 255.0)); };
  return RGB(octet(r), octet(g), octet(b));
}

}  // namespace

String ConvertirCouleurEnCss(TColor ACouleur) {
  if (ACouleur == clNone) return u"white";
  const TColor couleur = ColorToRGB(ACouleur);
  const uint32_t rvb = (static_cast<uint32_t>(GetRValue(couleur)) << 16) |
                       (static_cast<uint32_t>(GetGValue(couleur)) << 8) | GetBValue(couleur);
  for (const TCouleurNommee& nommee : CouleursNommees)
    if (nommee.Rvb == rvb) return String(nommee.Nom);
  // Padding to six digits keeps the leading zeros: 10 gives "#00000A".
  return u"#" + IntToHex(uint64_t{rvb}, 6);
}

bool LireCouleurNommee(StringView ATexte, TColor& ACouleur, TColor ADefaut) {
  // Stays empty until one reading succeeds, so each later attempt runs only if the earlier ones
  // failed.
  std::optional<uint32_t> rvb;
  if (ATexte.empty()) {
    rvb = 0;
  } else if (ATexte.front() == u'#' || ATexte.front() == u'x') {
    rvb = LireHexa(ATexte.substr(1));
  } else {
    rvb = ChercherNom(ATexte);
    // The full text is tried first, then the rest after the prefix: "claNavy" is looked up as
    // "Navy".
    if (!rvb && ATexte.size() > 3 && EgalSansCasse(ATexte.substr(0, 3), u"cla")) rvb = ChercherNom(ATexte.substr(3));
    int32_t entier = 0;
    // Decimal text is the last resort: "255" is 0x0000FF, blue. A negative number wraps to its
    // unsigned form, so "-1" becomes white once cut to 24 bits.
    if (!rvb && TryStrToInt(ATexte, entier)) rvb = static_cast<uint32_t>(entier);
  }
  if (!rvb) {
    ACouleur = ADefaut;
    return false;
  }
  ACouleur = CouleurRVB(*rvb & 0xFFFFFF);
  return true;
}

bool LireCouleurCss(StringView ATexte, TColor& ACouleur, TColor ADefaut) {
  const size_t parenthese = ATexte.find(u'(');
  if (parenthese == StringView::npos) return LireCouleurNommee(ATexte, ACouleur, ADefaut);
  size_t fonction = StringView::npos;
  bool rgb = false;
  if (parenthese >= 3) {
    // The name is searched in the whole text, case included, and the first function wins when both
    // occur.
    fonction = ATexte.find(FonctionsCouleur[0]);
    rgb = fonction != StringView::npos;
    if (!rgb) fonction = ATexte.find(FonctionsCouleur[1]);
  }
  if (fonction == StringView::npos) {
    ACouleur = ADefaut;
    return false;
  }
  // Every character but a digit ends a number; a number of more than ten digits is held at the
  // largest 32-bit value.
  std::array<int64_t, 3> nombres{};
  size_t lus = 0;
  // -1 means that no number is open, which keeps a digit 0 apart from a run of separators.
  int64_t nombre = -1;
  // The length of the first name serves for both, each having three letters. The loop stops at the
  // third number, so a fourth, such as an alpha, is not read.
  for (size_t i = fonction + FonctionsCouleur[0].size(); i < ATexte.size() && lus < nombres.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c >= u'0' && c <= u'9') {
      nombre = std::min<int64_t>((nombre < 0 ? 0 : nombre * 10) + (c - u'0'), INT32_MAX);
    } else if (nombre >= 0) {
      // In "rgb(255, 128, 0)" the commas store 255 and 128 and the parenthesis stores 0; the
      // spaces come when no number is open and are passed over.
      nombres[lus++] = nombre;
      nombre = -1;
    }
  }
  if (rgb) {
    // The cast keeps the low eight bits, so 300 becomes 44.
    ACouleur =
        RGB(static_cast<uint8_t>(nombres[0]), static_cast<uint8_t>(nombres[1]), static_cast<uint8_t>(nombres[2]));
  } else {
    // hsl(120, 100%, 50%) arrives as 0.333, 1 and 0.5 and gives pure green.
    ACouleur = ConvertirTslEnRgb(static_cast<double>(nombres[0]) / 360, static_cast<double>(nombres[1]) / 100,
                                 static_cast<double>(nombres[2]) / 100);
  }
  return true;
}

bool LireCouleurQuatreCotes(StringView ATexte, TBorderColors& ACouleurs, TColor ADefaut) {
  TColor couleur = clNone;
  const bool lue = LireCouleurCss(ATexte, couleur, clNone);
  // The choice rests on the flag returned, so the clNone handed in as inner default does not reach
  // the borders in place of ADefaut.
  ACouleurs.Elements.fill(lue ? couleur : ADefaut);
  return lue;
}

TColorsArray CouleursHtml(TColor AFond, TColor APolice, TColor ACadre) {
  TColorsArray couleurs;
  couleurs[fcsBkg] = AFond;
  couleurs[fcsFont] = APolice;
  couleurs[fcsFrame] = ACadre;
  return couleurs;
}

TColorsArray CouleursHtmlUnique(TColor ACouleur, TypeFontColorStyle AGenre) {
  TColorsArray couleurs = ViderCouleursHtml();
  couleurs[AGenre] = ACouleur;
  return couleurs;
}

TColorsArray ViderCouleursHtml() { return CouleursHtml(clNone, clNone, clNone); }

}  // namespace orv
