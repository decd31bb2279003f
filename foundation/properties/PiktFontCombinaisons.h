// What describes one pictogram to draw: its glyph (or a glyph string), colours, state, a sign
// superposed on it (a glyph or a short text), glyphs drawn over its whole frame and a hint. The
// descriptors are plain values: copying one copies its strings and its array. List cells, buttons,
// menus, the HTML pictogram tag and the pictogram controls pass them around by value.
//
// The enumerations carry their names (ORV_ENUMERATION) so that the HTML attributes naming a sign,
// a colour or a ratio are read without regard to case and written back by name.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/TypeInfo.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

// The sign that can be superposed on a pictogram (its glyph, fill and fixed colour belong to the
// drawing code).
ORV_ENUMERATION(TypePiktFontSuperposition, uint8_t, fsNone, fsCheckNone, fsCheckPartial, fsCheckAll, fsDelete, fsLock,
                fsUnlock, fsAsterisk, fsQuestion, fsExclamation, fsExclamationRond, fsInformation, fsMail, fsPJ,
                fsIndividu, fsNet, fsPastille, fsNePasDeranger, fsCircle, fsAjouter, fsLien, fsEtoile, fsRepeat,
                fsRefresh, fsResizeV, fsResizeH, fsArrowLeft, fsArrowRight, fsArrowUp, fsArrowDown, fsConfig, fsVS,
                fsHeure, fsParam, fsAbsent, fsEntreprise, fsReply, fsEditer, fsLoupe, fsEleve, fsSablier, fsAlternance,
                fsPourCent, fsListe, fsCloche, fsLaurier, fsPremierSecours, fsSensInterdit, fsFicheTVide,
                fsFicheTPleine, fsMegaphone, fsJeuExterieur, fsBulleVide, fsDeploye, fsReploye, fsPartage, fsOeil,
                fsEnvoyer, fsFood);

// The colour of a glyph or sign by its meaning: fcNone is the sign's default colour, fcBaseColor
// the canvas's current font colour; the others are theme colours that depend on the state.
ORV_ENUMERATION(TypePiktFontColor, uint8_t, fcNone, fcRed, fcGreen, fcBlue, fcLightBlue, fcOrange, fcGrayed, fcWhite,
                fcBlack, fcBaseColor);

// What is drawn under a superposed sign; fmDetoure: no shape, the sign gets an outline instead.
ORV_ENUMERATION(TypePiktFillMode, uint8_t, fmRect, fmWideRect, fmEllipse, fmCircle, fmDetoure);

ORV_ENUMERATION(TypePiktFontState, uint8_t, efsNormal, efsDisabled, efsDown);

// Size class of a pictogram (and height of a full-frame glyph as a share of the frame).
ORV_ENUMERATION(TypePiktFontRatio, uint8_t, rGrand, rNormal, rMoyen, rPetit);

// Where a superposed text stands against the right edge of the pictogram's box: inside it; from one
// third or one quarter of the box's width left of the edge; just right of the box.
ORV_ENUMERATION(TypePiktFontHorsCadre, uint8_t, hcNone, hcMoins1_3, hcMoins1_4, hcACote);

// The sign superposed on a pictogram.
struct TypeInfoSuperposition {
  TypePiktFontSuperposition Superposition = fsNone;  // fsNone: no glyph sign
  TVerticalAlignment SuperposVAlign = taAlignTop;    // in the pictogram's box
  String SuperposText;                               // when not empty, the sign (Superposition ignored)
  TypePiktFontColor SuperposClr = fcNone;
  TypePiktFontHorsCadre SuperposHorsCadre = hcNone;  // for a text sign only
};

// The working form of a sign, derived from a TypeInfoSuperposition before drawing.
struct TypeInfoSuperpositionInternalReserved {
  TypeCodeChar SuperposChar = 0;  // the sign's glyph
  TColor SuperposTColor = 0;
  TypePiktFillMode FillMode = fmRect;
  TypeInfoSuperposition Origin;
};

// One glyph drawn over the whole frame of a pictogram.
class TypeFullFrameSuperpositionInfoChar {
public:
  // Every field cleared, then Ratio rNormal and Detoure true.
  static TypeFullFrameSuperpositionInfoChar Empty();
  // Empty, then the code, ratio and colour given (Detoure stays true).
  static TypeFullFrameSuperpositionInfoChar CreateFFBasic(TypeCodeChar ACodeChar, TypePiktFontRatio ARatio,
                                                          TypePiktFontColor APiktFontColor);

  // The glyph string when there is one, else the one character of the code (even code 0).
  String FullFrameCharsString() const;
  bool FFInitialized() const { return FFFCodeChar != 0 || !FFFPiktString.empty(); }

private:
  TypeCodeChar FFFCodeChar = 0;
  String FFFPiktString;  // wins over the code when not empty

public:
  TypePiktFontColor PiktFontColor = fcNone;
  TypePiktFontRatio Ratio = rGrand;  // the glyph's height as a share of the frame
  bool Detoure = false;              // drawn with an outline
};

// The pictogram descriptor. A default-constructed value has every field at zero (what Reset gives).
class TypeInfoChar {
public:
  // The glyph, its colour, state and size class; no background (BkgColor clNone), no sign.
  static TypeInfoChar CreateBasic(TypeCodeChar ACodeChar, TColor AColor, TypePiktFontState AState,
                                  TypePiktFontRatio ARatio);
  // A glyph string (or ordinary text) instead of a code; rNormal. An empty string leaves the
  // descriptor without glyph.
  static TypeInfoChar CreateBaseString(const String& APiktString, TColor AColor, TypePiktFontState AState);
  // A glyph in the canvas's font colour (clNone) with a glyph sign.
  static TypeInfoChar CreateFull(TypeCodeChar ACodeChar, TypePiktFontSuperposition ASuperposition,
                                 TVerticalAlignment ASupVAlign, TypePiktFontColor ASuperposColor,
                                 TypePiktFontState AState);
  // The same with a text sign (Superposition stays fsNone).
  static TypeInfoChar CreateFullSupText(TypeCodeChar ACodeChar, const String& ASuperposText,
                                        TVerticalAlignment ASupVAlign, TypePiktFontColor ASuperposColor,
                                        TypePiktFontState AState);
  // No glyph, the canvas's font colour, no background, efsNormal, rNormal.
  static TypeInfoChar Empty();

  // Every field to zero: unlike Empty, FontColor and BkgColor black and FRatio rGrand.
  void Reset() { *this = TypeInfoChar(); }
  bool Initialized() const { return FCodeChar != 0 || !FPiktString.empty(); }
  // What to draw: the glyph string when there is one, else the one character of the code (one
  // character long even for code 0).
  String CharsString() const;

  TypeCodeChar CodeChar() const { return FCodeChar; }
  const String& PiktString() const { return FPiktString; }
  TypePiktFontRatio Ratio() const { return FRatio; }

  // Equal when the glyph, the glyph string, the sign (all five fields), FontColor and PictoState
  // are; strings compared exactly. FRatio, the background, the outline, the white disc, the
  // full-frame glyphs and the hint take no part.
  friend bool operator==(const TypeInfoChar& AA, const TypeInfoChar& AB);

private:
  TypeCodeChar FCodeChar = 0;
  String FPiktString;  // drawn instead of FCodeChar when not empty
  TypePiktFontRatio FRatio = rGrand;

public:
  TypeInfoSuperposition InfoSuperposition;
  TColor FontColor = 0;       // clNone: the canvas's current font colour
  TColor BkgColor = 0;        // clNone: nothing filled behind the pictogram
  TColor DetourageColor = 0;  // the outline's colour when DetourageForce is set
  TypePiktFontState PictoState = efsNormal;
  bool DetourageForce = false;
  bool AvecRondBlancDessous = false;                                           // a white disc under the pictogram
  std::vector<TypeFullFrameSuperpositionInfoChar> FullFrameSuperpositionInfo;  // drawn in order
  String HintPiktFont;
};

}  // namespace orv
