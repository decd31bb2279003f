// The platform style's text: a style of the console is a small UTF-8 text of
// ours, kept in a file or in a resource of type "VCLSTYLE", that names the
// style, gives colours for the palette of the platform widgets and a style
// sheet for them. TStyleManager (Themes.h) applies it; this reader knows no
// toolkit, so that the fuzz target and the headless tests reach it.
//
//   [Style]
//   Nom=Orvalis sombre
//   [Palette]
//   Base=#2B2B2B          (a role of the list below, a colour #RRGGBB)
//   [Feuille]
//   QLineEdit { border: 1px solid #5A5A5A; }   (the rest of the text, as is)
//
// Blank lines and lines starting with '#' or ';' outside the sheet are
// ignored. The text is read whole but bounded in size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/rtl/Couleurs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr char16_t RS_StyleNonValide_S[] = u"Style non valide : %s";

ORV_EXCEPTION(EStyleNonValide, Exception);

// The roles of the palette a style may set.
enum class TRolePalette : uint8_t {
  Window,
  WindowText,
  Base,
  AlternateBase,
  Text,
  Button,
  ButtonText,
  Highlight,
  HighlightedText,
  ToolTipBase,
  ToolTipText,
  PlaceholderText,
  Light,
  Mid,
  Dark,
  Shadow,
  Link,
};

struct TCouleurStyle {
  TRolePalette Role;
  TColor Couleur;
};

struct TDonneesStyle {
  String Nom;
  std::vector<TCouleurStyle> Palette;
  String Feuille;
};

// A style text is refused beyond this size.
inline constexpr size_t kTailleMaxTexteStyle = 1 << 20;

// Reads a style text (UTF-8; a byte that is not becomes U+FFFD); raises
// EStyleNonValide naming the fault: too long, no name, a section, a line, a
// role or a colour it does not know.
TDonneesStyle LireTexteStyle(std::span<const uint8_t> ATexte);

}  // namespace orv
