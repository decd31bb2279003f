// Drawing with the pictogram font "Pikt-Font": its installation for the process, the colours of
// glyphs and signs by meaning and state, and the font a sign's text is drawn in. GUI thread only.
#pragma once

#include <span>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/PoliceMemoire.h"
#include "platform/win/Ressources.h"

namespace orv {

// Installs the font built into the program (its RCDATA "PiktFont", found without regard to case)
// for the process, so that every canvas asked for "Pikt-Font" draws with it. Called by the
// graphical application's first initialisation step, after DeclarerPictogrammes, which keeps the
// handle. 0, and nothing else, when the resource is missing or is no font. The font is never
// removed: it lives until the process ends. Another module's font in tests.
HFONTMEMOIRE ChargerPolicePikt(HMODULE AModule = HInstance());

// The theme colour of a glyph or sign colour in a state: every colour is the disabled pictogram
// colour when disabled, the light variant when pressed; fcNone and fcBaseColor are the pictogram
// colour (white when pressed).
TColor CouleurPiktFont(TypePiktFontColor ACouleur, TypePiktFontState AEtat);

// What each sign draws: its glyph (0 for fsNone), the fill under it and the colour it always takes
// (fcNone: the colour asked for).
struct TypeSigneSuperposition {
  TypeCodeChar Glyphe;
  TypePiktFillMode Remplissage;
  TypePiktFontColor CouleurFixe;
};
// Indexed by TypePiktFontSuperposition.
std::span<const TypeSigneSuperposition> SignesSuperposition();

// Whether the descriptor's sign has a colour of its own: one asked for, a fixed one, or the red
// the lock and the do-not-disturb signs take when none is asked for. Buttons give a sign without
// one the canvas's font colour.
bool SuperpositionAvecCouleur(const TypeInfoChar& AInfo);

// Fills the working form of a sign from its Origin: the sign's glyph, its fill and the colour it is
// drawn in for the state (fcBaseColor: the canvas's font colour, or the disabled pictogram colour).
void CompleterSuperposition(const TCanvas& ACanvas, TypeInfoSuperpositionInternalReserved& ASuperposition,
                            TypePiktFontState AEtat);

// The layout of one text or glyph run being drawn.
struct TypeDrawInfo {
  TRect ZoneRect;      // the zone; after placement, the box the run is drawn in
  TPoint Origin;       // offset of the run's ink from its drawing origin (0, 0 for glyph runs)
  TSize Size;          // size of the run's box
  int FontHeight = 0;  // pixels
  String FontName;
  TFontStyles FontStyles;
  String Texte;
  bool Detoure = false;  // drawn with an outline
  int TexteWidth = 0;    // width of a text run at the chosen height

  // Places the box in the zone: at the top, at the bottom, or centred (a half pixel to the even
  // side; the bottom stays where it was).
  void VAlign(TVerticalAlignment AAlignement);
  // Places the box in the zone: left, centred or right; on the right, a box that is allowed out of
  // the frame starts a third or a quarter of the zone's width left of its right edge, or at it.
  void HAlign(TAlignment AAlignement, TypePiktFontHorsCadre AHorsCadre);
};

// Lays out a text run (ABoite.Texte) for a target size: its face (NomPoliceTexteSigne) fitted to
// the width, then scaled so that its ink fills the height, or the width when wider than high. Leaves
// the canvas font at the run's height and face.
void PreparerBoiteTexte(TCanvas& ACanvas, TSize ACible, TypeDrawInfo& ABoite);
// Lays out a glyph run (ABoite.Texte) for a target size: "Pikt-Font" at the target's height, shrunk
// until it fits the width. Leaves the canvas font at the run's height and face.
void PreparerBoiteGlyphe(TCanvas& ACanvas, TSize ACible, TypeDrawInfo& ABoite);

// Moves the zone by the ink's origin (its left and top only); an outlined run takes a height two
// pixels smaller and moves by one pixel right and down to make room for the outline.
void AppliquerOrigine(TypeDrawInfo& ABoite);

// Whether the text holds a pictogram: a character strictly above U+E000. An empty text does not.
bool EstTextePikt(StringView ATexte);

// The face a sign's text is drawn in: "Calibri" for a number (an empty text or one starting with a
// decimal digit of any script), "Tahoma" for anything else.
StringView NomPoliceTexteSigne(StringView ATexte);

}  // namespace orv
