// The drawing toolbox of printing: texts fitted to a rectangle (the font shrunk until the text
// fits), texts cut with a truncation mark, word-wrapped texts, turned fonts, cell frames, shrunk
// rectangles and pictures drawn in colour or in grey. It draws alike on a printer page, a recorded
// page or a screen bitmap: every length is in the canvas's pixels and every text is measured with
// the canvas's font, so a page recorded at the printer's resolution measures what the printer
// draws. The headers, footers and page numbers of reports, the print blocks and the list
// printouts use it. GUI thread only; integer divisions truncate toward zero.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/KbSet.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "printing/dessin/ConvertisseurUnitesImp.h"

namespace orv {

class TCanvas;
class TFont;
class TGraphic;

// Which edge of a cell to draw; impTraitCadre is the whole frame.
enum TypeTraitCellule : uint8_t { impTraitHaut, impTraitBas, impTraitGauche, impTraitDroite, impTraitCadre };
using TypeTraitsCellule = KbSet<TypeTraitCellule, impTraitHaut, impTraitCadre>;

// The colour value that stands for "the canvas's brush colour" as a picture's background.
inline constexpr TColor kCouleurFondParDefaut = 0x1FFFFFFF;

// Alignments: horizontally taLeftJustify, taRightJustify, taCenter; vertically the same values
// stand for top, bottom and centre.
class TDessinImp {
public:
  TDessinImp() = delete;

  // Gives the font APixelsPerInch keeping its size in points (its pixel height follows); False
  // when it had that resolution already.
  static bool AdapterResolutionFont(int APixelsPerInch, TFont& AFont);

  // The cell's edges with the current pen: impTraitCadre draws one closed outline and nothing
  // else; otherwise top, right, bottom and left in that order, each from where the last ended.
  static void EncadrerRect(TCanvas& ACanvas, const TRect& ARect, TypeTraitsCellule ATraits);
  static void TracerTrait(TCanvas& ACanvas, int AX1, int AY1, int AX2, int AY2);

  // A new font like AModele drawn at AAngle tenths of a degree (900 reads upwards).
  static std::unique_ptr<TFont> CreerPoliceInclinee(const TFont& AModele, int AAngle);

  // One line of text placed in the rectangle, without background; cut with ATexteCoupure to
  // the rectangle's width when ACouperSiDepasse.
  static void EcrireTexte(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, TAlignment AAlignHoriz,
                          TAlignment AAlignVert, bool ACouperSiDepasse, StringView ATexteCoupure);
  // The same with the font shrunk to fit, never below ATailleMin pixels (nothing shrunk when
  // ATailleMin <= 0); the font's height is put back afterwards.
  static void EcrireTexteAjuste(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, int ATailleMin,
                                TAlignment AAlignHoriz, TAlignment AAlignVert, bool ACouperSiDepasse,
                                StringView ATexteCoupure);
  // A left-aligned and a right-aligned text on one line, the font shrunk (never below
  // |ATailleMin|) when both with a space between do not fit. The shrunk height stays: the caller
  // keeps and puts back its font.
  static void EcrireTextesDroiteEtGaucheAjustes(TCanvas& ACanvas, const TRect& ARect, StringView ATexteDroite,
                                                StringView ATexteGauche, int ATailleMin, TAlignment AAlignVert);
  // The text cut to ALargeur pixels: its last characters dropped one by one and the mark added
  // until it fits; when nothing is left, the mark alone.
  static String CouperTexte(TCanvas& ACanvas, int ALargeur, StringView ATexte, StringView ATexteCoupure);
  // Word-wrapped text; True when it was drawn on several lines, False when it was drawn on one
  // line or not at all (a rectangle lower than a line, an empty text).
  static bool EcrireTexteMultiligne(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, TAlignment AAlignHoriz,
                                    TAlignment AAlignVert, int AMargeVertical, StringView ASeparateur,
                                    StringView ATexteCoupure, bool ACouperChaineSansSeparateur);
  // The character height in pixels at which the text fits the rectangle's width; 0 for an empty
  // rectangle. The font is left as it was.
  static int CalculerTaillePolice(TCanvas& ACanvas, const TRect& ARect, StringView ATexte);
  // Breaks one paragraph into lines of at most ALargeurMax pixels, at the characters of
  // ASeparateur, appended to ATableauChaine (False when it is nullptr). A word wider than a line
  // continues on the next lines with ACouperChaineSansSeparateur; without it the word's rest is
  // dropped and its line ends with one character more, which the drawing cuts with the mark.
  static bool DecomposerTexte(TCanvas& ACanvas, StringView AChaineADecouper, int ALargeurMax, StringView ASeparateur,
                              std::vector<String>* ATableauChaine, bool ACouperChaineSansSeparateur);
  // The same for each paragraph ("\r\n" separates them); True when every paragraph was.
  static bool DecomposerTexteAvecRetourChariot(TCanvas& ACanvas, StringView AChaineADecouper, int ALargeurMax,
                                               StringView ASeparateur, std::vector<String>* ATableauChaine,
                                               bool ACouperChaineSansSeparateur);
  // The font's name and a character height of AHauteur points at the resolution of the printing
  // of the moment (ConvertisseurImpression).
  static void FixerPolice(TFont& APolice, StringView ANomPolice, TypePica AHauteur);
  // The rectangle shrunk about its centre to the ratio.
  static TRect ReduireRect(const TRect& ARect, double ARatio);
  // The picture stretched into the rectangle, in grey when asked (each pixel's grey is
  // 0.3 red + 0.59 green + 0.11 blue, rounded); transparent parts take AColorFondImage, or the
  // canvas's brush colour when it is kCouleurFondParDefaut. Nothing for a nullptr picture.
  static void DessinerImageSurCanvas(TCanvas& ACanvas, const TRect& ARect, const TGraphic* AImage, bool ANiveauDeGris,
                                     TColor AColorFondImage);
};

}  // namespace orv
