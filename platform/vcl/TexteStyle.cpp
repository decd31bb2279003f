/*
 * Turns the bytes of a style text into a TDonneesStyle in one pass, line by line. LireTexteStyle
 * remembers the current section, splits each other line at its first '=' and has LireCouleur
 * decode the colours. Whatever it cannot read goes to Refuser, which throws, so the caller gets a
 * whole style or an exception. Nothing is kept between calls.
 */
#include "platform/vcl/TexteStyle.h"

#include <string_view>

#include "platform/rtl/Format.h"

namespace orv {

namespace {

struct NomRole {
  std::string_view Nom;
  TRolePalette Role;
};

// Names are matched exactly, case included. A role added to TRolePalette can be read only once it
// has a line here, and needs its case in RoleQt (Themes.cpp).
constexpr NomRole kRoles[] = {
    {"Window", TRolePalette::Window},
    {"WindowText", TRolePalette::WindowText},
    {"Base", TRolePalette::Base},
    {"AlternateBase", TRolePalette::AlternateBase},
    {"Text", TRolePalette::Text},
    {"Button", TRolePalette::Button},
    {"ButtonText", TRolePalette::ButtonText},
    {"Highlight", TRolePalette::Highlight},
    {"HighlightedText", TRolePalette::HighlightedText},
    {"ToolTipBase", TRolePalette::ToolTipBase},
    {"ToolTipText", TRolePalette::ToolTipText},
    {"PlaceholderText", TRolePalette::PlaceholderText},
    {"Light", TRolePalette::Light},
    {"Mid", TRolePalette::Mid},
    {"Dark", TRolePalette::Dark},
    {"Shadow", TRolePalette::Shadow},
    {"Link", TRolePalette::Link},
};

[[noreturn]] void Refuser(std::string_view ACause) {
  throw EStyleNonValide(Format(RS_StyleNonValide_S, {UTF8ToString(ACause)}));
}

// The view returned still points into the caller's text. The '\r' is cut at the end only, which
// lets lines ended by CR LF compare equal to "[Style]" and the like.
std::string_view SansBlancs(std::string_view AS) {
  while (!AS.empty() && (AS.front() == ' ' || AS.front() == '\t')) AS.remove_prefix(1);
  while (!AS.empty() && (AS.back() == ' ' || AS.back() == '\t' || AS.back() == '\r')) AS.remove_suffix(1);
  return AS;
}

int Hexa(char AC) {
  if (AC >= '0' && AC <= '9') return AC - '0';
  if (AC >= 'a' && AC <= 'f') return AC - 'a' + 10;
  if (AC >= 'A' && AC <= 'F') return AC - 'A' + 10;
  return -1;
}

// The size is checked first, so the indices 1 to 6 below exist. For "#2B2B2B" each pair gives 2
// and 11, hence 2 * 16 + 11 = 43.
TColor LireCouleur(std::string_view AValeur) {
  if (AValeur.size() != 7 || AValeur[0] != '#') Refuser("couleur attendue sous la forme #RRVVBB");
  uint8_t composantes[3];
  for (int i = 0; i < 3; ++i) {
    const int fort = Hexa(AValeur[1 + 2 * i]), faible = Hexa(AValeur[2 + 2 * i]);
    // Hexa answers -1 for a character that is no digit; tested before the two halves are combined.
    if (fort < 0 || faible < 0) Refuser("couleur attendue sous la forme #RRVVBB");
    composantes[i] = static_cast<uint8_t>(fort * 16 + faible);
  }
  return RGB(composantes[0], composantes[1], composantes[2]);
}

}  // namespace

TDonneesStyle LireTexteStyle(std::span<const uint8_t> ATexte) {
  if (ATexte.size() > kTailleMaxTexteStyle) Refuser("texte trop long");
  std::string_view texte(reinterpret_cast<const char*>(ATexte.data()), ATexte.size());
  // A byte order mark left in place would hide the '[' of the first line, which would then be
  // refused.
  if (texte.starts_with("\xEF\xBB\xBF")) texte.remove_prefix(3);
  enum class Section { Aucune, Style, Palette } section = Section::Aucune;
  TDonneesStyle style;
  while (!texte.empty()) {
    const size_t fin = texte.find('\n');
    const std::string_view ligne = SansBlancs(texte.substr(0, fin));
    // The line is consumed before it is looked at, so each "continue" moves on and, at [Feuille],
    // the text left starts on the next line. A last line without '\n' takes all that remains and
    // ends the loop.
    texte.remove_prefix(fin == std::string_view::npos ? texte.size() : fin + 1);
    if (ligne.empty() || ligne.front() == '#' || ligne.front() == ';') continue;
    if (ligne.front() == '[') {
      if (ligne == "[Style]") {
        section = Section::Style;
      } else if (ligne == "[Palette]") {
        section = Section::Palette;
      } else if (ligne == "[Feuille]") {
        // The sheet is the rest of the text, as the toolkit reads it.
        style.Feuille = UTF8ToString(texte);
        // Nothing after [Feuille] is parsed, so that section must come last: a [Palette] below it
        // would be part of the sheet.
        break;
      } else {
        Refuser("section inconnue");
      }
      continue;
    }
    // Only the first '=' separates: "Nom=a=b" gives the name "a=b".
    const size_t egal = ligne.find('=');
    if (egal == std::string_view::npos || section == Section::Aucune)
      Refuser("ligne hors de toute section ou sans « = »");
    const std::string_view cle = SansBlancs(ligne.substr(0, egal));
    const std::string_view valeur = SansBlancs(ligne.substr(egal + 1));
    if (section == Section::Style) {
      if (cle != "Nom") Refuser("clé inconnue dans [Style]");
      style.Nom = UTF8ToString(valeur);
      continue;
    }
    const NomRole* role = nullptr;
    for (const NomRole& r : kRoles)
      if (r.Nom == cle) role = &r;
    if (!role) Refuser("rôle de palette inconnu");
    // A role given twice is kept twice; DefinirActif applies them in order, so the last one wins.
    style.Palette.push_back(TCouleurStyle{role->Role, LireCouleur(valeur)});
  }
  // Checked at the end because the sections may come in several orders; an empty "Nom=" is refused
  // like a missing one.
  if (style.Nom.empty()) Refuser("le style n'a pas de nom");
  return style;
}

}  // namespace orv
