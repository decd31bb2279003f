// Drawing with the pictogram font "Pikt-Font": its installation for the process, the colours of
// glyphs and signs by meaning and state, and the one set of routines every list cell, button and
// menu draws a pictogram descriptor with (the glyph fitted to a rectangle, its outline, background,
// white disc, superposed sign and full-frame glyphs), as a bitmap, a PNG or an HTML image too.
// Every drawing routine leaves the canvas's font, pen colour and brush as it found them; the runs
// drawn go to the image trace. GUI thread only.
#pragma once

#include <memory>
#include <span>

#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/PoliceMemoire.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/DessinFormes.h"
#include "ui/drawing/KBPngImage.h"

namespace orv {

// Installs the font built into the program (its RCDATA "PiktFont", found without regard to case)
// for the process, so that every canvas asked for "Pikt-Font" draws with it. Called by the
// graphical application's first initialisation step, after DeclarerPictogrammes, which keeps the
// handle. 0, and nothing else, when the resource is missing or is no font. The font is never
// removed: it lives until the process ends. Another module's font in tests.
HFONTMEMOIRE ChargerPolicePikt(HMODULE AModule = HInstance());
// The console's start-up installation: ChargerPolicePikt once; when it fails, one line in the
// display trace ("Affichage") says so and every pictogram is drawn as it is without the font.
// False then. Never raises.
bool InstallerPolicePikt(HMODULE AModule = HInstance());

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

// Draws a glyph string (or an ordinary text) fitted to ARect with its sign, the full-frame glyphs
// and, where asked, the background (ACouleurArrierePlan), an outline (ACouleurDetourage; clNone:
// none) and a white disc under it. AFondDerriere is the colour of what lies behind, which the
// sign's shape takes. Answers the glyph box, stretched to the sign's right edge when the sign may
// stand out of the frame. An empty string draws nothing and answers ARect. With ACalculSeulement
// only the box is computed.
TRect DessinerCaracteresPikt(TCanvas& ACanvas, const TRect& ARect, StringView AChars, TAlignment AHAlign,
                             TVerticalAlignment AVAlign, const TypeInfoSuperpositionInternalReserved& ASuperposition,
                             std::span<const TypeFullFrameSuperpositionInfoChar> APleinCadre, TColor AFondDerriere,
                             TColor ACouleurArrierePlan, TColor ACouleurDetourage, bool ARondBlanc,
                             bool ACalculSeulement);

// The full-frame glyphs of a pictogram over ARect, in order: the large ones written at the corner
// in the current height, the others at their share of the height, centred, outlined where asked in
// the background colour (else the colour behind, else the contrasting one).
void DessinerSuperpositionsPleinCadre(TCanvas& ACanvas, const TRect& ARect,
                                      std::span<const TypeFullFrameSuperpositionInfoChar> APleinCadre,
                                      TColor ACouleurPolice, TColor AFondDerriere, TColor ACouleurArrierePlan);

// The descriptor's pictogram in the rectangle, aligned; AFondDerriere is the colour of what lies
// behind (a cell's or a button's; clNone when none). Answers the glyph box.
TRect DessinerPictogramme(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo, TAlignment AHAlign,
                          TVerticalAlignment AVAlign, TColor AFondDerriere);
// The box the descriptor's glyphs would take at the rectangle's top-left corner (nothing drawn):
// its size is the pictogram's natural size in that rectangle.
TRect CalculerRectPictogramme(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo);
// A glyph string without sign, outline or full-frame glyph.
TRect DessinerTextePikt(TCanvas& ACanvas, const TRect& ARect, StringView AChars, TAlignment AHAlign,
                        TVerticalAlignment AVAlign, TColor AFondDerriere, TColor ACouleurArrierePlan);
// The pictogram as the text of a shape: a descriptor with a sign is drawn centred in the square
// over the shape's text box, in the shape's text colour. Answers what the shape drawer answers,
// with that square as the text box when there is a sign.
TypeResultatForme DessinerPictogrammeDansForme(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo,
                                               TypeCharShape AForme, const TCtrlColors& ACouleurs,
                                               TypePerimetre APerimetre, bool ACalculSeulement, bool AAntiAlias);
// A new bitmap of the size holding the pictogram centred, AColorTransparente as its transparent
// colour.
std::unique_ptr<TBitmap> BitmapPictogramme(const TypeInfoChar& AInfo, TSize ATaille, TColor AColorTransparente);
// A PNG of the pictogram in ACouleur (the descriptor's own colour wins), as large as its glyphs at
// the size's height and no wider than the size; white is see-through when ATransparent. Nil for a
// descriptor without glyph.
std::unique_ptr<TKBPngImage> CreerPngPictogramme(TSize ATaille, const TypeInfoChar& AInfo, bool ATransparent,
                                                 TColor ACouleur);
// The pictogram as an HTML image carrying its PNG (see-through); empty for a descriptor without
// glyph.
String BaliseImagePictogramme(int ATaille, const TypeInfoChar& AInfo, TColor ACouleur);
// Fits the font to the string: "Pikt-Font" for glyphs, bold otherwise, at the size's height and
// shrunk to its width. ATaille receives the measured size; answers whether it fits. The canvas font
// is left as it was.
bool AjusterTextePikt(TCanvas& ACanvas, TSize& ATaille, StringView AChars);

}  // namespace orv
