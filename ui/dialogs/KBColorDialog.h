// The colour choice of the debugging tools: TKBColorDialog, the component
// whose Execute shows the choice window (KBPickColorDialog.h) and keeps the
// colour and the custom colours between calls, and what that window is made
// of apart from its controls: the honeycomb of 61 preset colours and the hit
// test on its cells, the hue/saturation field, the luminance bar, the 16
// custom colour slots with their "ColorA=000000ff" lines, and the filter of
// the hexadecimal field. Colours are TColor values ($BBGGRR); hue, luminance
// and saturation use the 0..240 scale of ConvertirRGBEnTSL. GUI thread only.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "foundation/object/KbSet.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Classes.h"

namespace orv {

class TBitmap;
class TCanvas;

// What the choice offers: the right part open at once, the button that opens
// it disabled, the help button shown; the other two change nothing here.
enum TColorDialogOption : uint8_t { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = KbSet<TColorDialogOption, cdFullOpen, cdAnyColor>;

class TKBColorDialog : public TComponent {
public:
  explicit TKBColorDialog(TComponent* AOwner);
  ~TKBColorDialog() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor AValue) { FColor = AValue; }
  // The custom colours, one "ColorA=..." line a slot; the setter copies the lines.
  const TStrings& CustomColors() const { return FCustomColors; }
  void SetCustomColors(const TStrings& AValue);
  TColorDialogOptions Options() const { return FOptions; }
  void SetOptions(TColorDialogOptions AValue) { FOptions = AValue; }

  // Shows the window modally over the top-most form. On OK, Color takes the
  // chosen colour and CustomColors the sixteen slots, and the answer is
  // true; otherwise nothing changes.
  bool Execute();

private:
  TColor FColor = clRed;
  TStringList FCustomColors;
  TColorDialogOptions FOptions;
};

// One cell of the honeycomb: its eight corners and its colour.
struct TPolygoneIndex {
  std::array<TPoint, 8> FPoints;
  TColor FColor = clWhite;
};

// The size of the honeycomb's bitmap.
inline constexpr int kLargeurAlveoles = 234;
inline constexpr int kHauteurAlveoles = 196;
// The side of the hue/saturation field and the height of the luminance bar.
inline constexpr int kCoteMireTSL = 240;
inline constexpr int kLargeurDegradeL = 13;

// The 61 cells in reading order, nine rows 21 pixels apart.
std::vector<TPolygoneIndex> ConstruireAlveoles();
// The first cell containing the point, nullptr outside every cell.
const TPolygoneIndex* AlveoleSousPoint(std::span<const TPolygoneIndex> AAlveoles, TPoint APoint);
// The cell of exactly that colour, nullptr when none has it.
const TPolygoneIndex* AlveoleDeCouleur(std::span<const TPolygoneIndex> AAlveoles, TColor ACouleur);
// The honeycomb on a clBtnFace background (ACanvas covers kLargeurAlveoles x
// kHauteurAlveoles), each cell filled and outlined in its colour; the cell of
// AChoisie (if any) outlined again with a pen of width 2, black for the white
// cell, white for any other.
void DessinerAlveoles(TCanvas& ACanvas, std::span<const TPolygoneIndex> AAlveoles, TColor AChoisie);

// The field: the pixel at column h and row v has hue h, luminance 120 and
// saturation 240 - v.
void ConstruireMireTSL(TBitmap& ABitmap);
// The bar for a hue and saturation: row i has luminance 240 - i, framed in $C5C5C5.
void ConstruireDegradeL(TBitmap& ABitmap, uint16_t ATeinte, uint16_t ASaturation);
// The hue and saturation of a point of the field (each clamped into 0..240).
void TeinteSaturationSousPoint(TPoint APoint, uint16_t& ATeinte, uint16_t& ASaturation);

// The 16 custom colour slots; an empty slot is white.
inline constexpr int kNombreCouleursPerso = 16;
class TCouleursPerso {
public:
  TCouleursPerso() { FCouleurs.fill(clWhite); }

  TColor Couleur(int AIndex) const { return FCouleurs.at(static_cast<size_t>(AIndex)); }
  // The slot showing the colour, -1 when none.
  int IndexDe(TColor ACouleur) const;
  // The first min(count, 16) lines in order: the colour of each goes to the
  // next free slot unless a slot already shows it (so a white line is skipped).
  void Charger(const TStrings& ALignes);
  // Nothing when a slot has the colour already; else the first white slot
  // takes it, or the last one when none is white. Returns the slot.
  int Ajouter(TColor ACouleur);
  // The lines "ColorA=..." to "ColorP=...", replacing ALignes's contents.
  void Ecrire(TStrings& ALignes) const;

private:
  std::array<TColor, kNombreCouleursPerso> FCouleurs{};
  int FProchaine = 0;
};

// The colour of a custom line: the text after the first "=" read as
// hexadecimal; white when "=" is missing, first, or the text is no number.
TColor LireCouleurPerso(StringView ALigne);
// "Color%s=%.8x" with the letter of the slot (A for 0).
String LigneCouleurPerso(int AIndex, TColor ACouleur);

// A key typed in the hexadecimal field, upper-cased; false (and 0) when it is
// not a hexadecimal digit.
bool FiltrerToucheHexa(char16_t& AKey);
// The field's text read as "$" + text; false when it is no number.
bool LireCouleurHexa(StringView ATexte, TColor& ACouleur);
// The field's text for a colour: Format("%.6x") of the TColor, so its digits
// are in $BBGGRR order.
String TexteCouleurHexa(TColor ACouleur);

}  // namespace orv
