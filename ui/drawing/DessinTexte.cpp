/*
 * Measures, cuts, aligns and draws text with DrawTextW, and places pictures in rectangles. The
 * entries taking a point, a maximum width or a rectangle meet in DessinerTexteAuPoint, which
 * measures through CalculerRectTexte and draws through DessinerTexteDansRectAvecHalo; the centred
 * variant measures for itself and ends in the same drawing routine. Drawing changes the canvas:
 * the font style stays as set for measuring, and a halo leaves the brush clear. Sizes that do not
 * depend on the target are taken on one-pixel bitmaps, one of which is shared until exit. Pictures
 * are first shrunk to fit, then aligned by CalculerRectAligne.
 */
#include "ui/drawing/DessinTexte.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

#include "platform/rtl/Stream.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/PngImage.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// The eight neighbours of a halo, in the order they are drawn.
constexpr std::array<TPoint, 8> kVoisinsHalo{TPoint{-1, -1}, TPoint{0, -1}, TPoint{1, -1}, TPoint{1, 0},
                                             TPoint{-1, 0},  TPoint{-1, 1}, TPoint{0, 1},  TPoint{1, 1}};

TRect Decale(TRect AR, int ADx, int ADy) {
  AR.Left += ADx;
  AR.Right += ADx;
  AR.Top += ADy;
  AR.Bottom += ADy;
  return AR;
}

// Holds at the limits instead of wrapping round: INT32_MAX + 10 stays INT32_MAX. This only works
// if the sum was made in 64 bits, which is why callers widen an operand first.
int32_t Tronque64(int64_t AValeur) { return static_cast<int32_t>(std::clamp<int64_t>(AValeur, INT32_MIN, INT32_MAX)); }

}  // namespace

TCtrlColors TCtrlColors::CreateMulti(TColor AFontColor, TColor AClientColor, TColor ABorderColor, TColor ABkgClr) {
  return TCtrlColors{AFontColor, AClientColor, ABorderColor, ABkgClr};
}

TCtrlColors TCtrlColors::CreateOne(TColor AColor, TColor ABkgClr) {
  // Text, fill and border share the colour; only the background is separate.
  return TCtrlColors{AColor, AColor, AColor, ABkgClr};
}

void TShapeInfos::CreateFull(TypeCharShape AShape, StringView AText, const TCtrlColors& ACtrlColors, StringView AHint,
                             TypePerimetre APerimetre) {
  // Clears first, so that fields without a parameter here do not keep values from an earlier use.
  Reset();
  FShape = AShape;
  FText = String(AText);
  Colors = ACtrlColors;
  FHint = String(AHint);
  FPerimetre = APerimetre;
}

void TShapeInfos::Reset() { *this = TShapeInfos{}; }

StringView TronquerTexteADessiner(StringView AText, TypeOptionsTexte AOptions) {
  const size_t longueurMax = AOptions.Contient(otUneLigne) ? kLongueurMaxTexteUneLigne : kLongueurMaxTexte;
  // The result is a view of the caller's characters and lives no longer than they do. Cutting a
  // text already cut changes nothing, so each routine on the way to the drawing may do it again.
  return AText.substr(0, std::min(AText.size(), longueurMax));
}

unsigned FormatDrawText(TypeAlignementTexte AAlignement, TypeOptionsTexte AOptions) {
  unsigned format = DT_LEFT;
  switch (AAlignement) {
    case atDroite:
    case atFinAuPoint: format = DT_RIGHT; break;
    case atCentre: format = DT_CENTER; break;
    default: break;
  }
  // These three options take flags away: with none of them set, the text wraps, gets an ellipsis
  // and shows & as it is. One line only means no wrapping at spaces; DT_SINGLELINE is not set, so
  // a line break in the text still counts.
  if (!AOptions.Contient(otAvecPrefixe)) format |= DT_NOPREFIX;
  if (!AOptions.Contient(otUneLigne)) format |= DT_WORDBREAK;
  if (!AOptions.Contient(otSansPointsSuspension)) format |= DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
  return format;
}

TSize TailleCaractereM(TCanvas& ACanvas) { return ACanvas.TextExtent(u"M"); }

TRect CalculerRectTexte(TCanvas& ACanvas, int AX, int AY, int AWidth, StringView AText, TypeAlignementTexte AAlignement,
                        TFontStyles AStyle, TypeOptionsTexte AOptions) {
  // Left on the canvas on purpose: DessinerTexteAuPoint draws afterwards in the style measured
  // here.
  ACanvas.Font().SetStyle(AStyle);
  const StringView texte = TronquerTexteADessiner(AText, AOptions);
  // A width of 0 means no limit, so the text's own width is used and nothing wraps for lack of
  // room.
  if (AWidth == 0) {
    // An italic text leans past its advance: one blank more makes room for it.
    AWidth = AStyle.Contient(fsItalic) ? ACanvas.TextWidth(String(texte) + u' ') : ACanvas.TextWidth(texte);
  }
  // The height of one line is only a start; DT_CALCRECT replaces it with the height the text
  // needs, without drawing.
  TRect r{AX, AY, Tronque64(int64_t{AX} + AWidth), Tronque64(int64_t{AY} + TailleCaractereM(ACanvas).cy)};
  DrawTextW(ACanvas, texte, r, FormatDrawText(AAlignement, AOptions) | DT_CALCRECT);
  if (AOptions.Contient(otHalo)) {
    // The halo goes one pixel beyond the text on every side: 40 x 12 becomes 42 x 14.
    r.Left -= 1;
    r.Top -= 1;
    r.Right += 1;
    r.Bottom += 1;
  }
  return r;
}

TRect DessinerTexteAuPoint(TCanvas& ACanvas, int AX, int AY, int ALargeurMax, int AHauteurMax, StringView AText,
                           TypeAlignementTexte AAlignement, TFontStyles AStyle, TypeOptionsTexte AOptions,
                           TColor AHalo) {
  TRect resultat{AX, AY, AX, AY};
  // Nothing is drawn and the answer is an empty rectangle at the point. A width of exactly 0 goes
  // on, as it means no limit.
  if (AText.empty() || ALargeurMax < 0) return resultat;
  const StringView texte = TronquerTexteADessiner(AText, AOptions);
  // Only the size of r is used below; the position is worked out again for each alignment.
  const TRect r = CalculerRectTexte(ACanvas, AX, AY, ALargeurMax, texte, AAlignement, AStyle, AOptions);
  const int largeurTexte = r.Width();
  int h = r.Height();
  if (AHauteurMax > 0) h = std::min(h, AHauteurMax);
  int w = largeurTexte;
  if (ALargeurMax > 0) w = std::min(w, ALargeurMax);
  const int bas = Tronque64(int64_t{AY} + h);

  switch (AAlignement) {
    case atDroite:
      // With AX 10, a maximum of 100 and a text of 40, the answer runs from 70 to 110. Without a
      // maximum there is no right edge to align to, and the text starts at AX.
      if (ALargeurMax > 0)
        resultat =
            TRect{Tronque64(int64_t{AX} + ALargeurMax - largeurTexte), AY, Tronque64(int64_t{AX} + ALargeurMax), bas};
      else
        resultat = TRect{AX, AY, Tronque64(int64_t{AX} + largeurTexte), bas};
      break;
    case atCentre: {
      // One formula for both cases: with AX 100 and no maximum, a text of 40 gets (0 - 40) / 2 =
      // -20 and is centred on the point, from 80 to 120; with a maximum of 100 it starts at 130.
      const int32_t gauche = Tronque64(AX + (int64_t{ALargeurMax} - largeurTexte) / 2);
      resultat = TRect{gauche, AY, Tronque64(int64_t{gauche} + largeurTexte), bas};
      break;
    }
    case atFinAuPoint: resultat = TRect{Tronque64(int64_t{AX} - largeurTexte), AY, AX, bas}; break;
    default: resultat = TRect{AX, AY, Tronque64(int64_t{AX} + largeurTexte), bas}; break;
  }

  // The rectangle DrawTextW aligns the text in.
  if ((AAlignement == atDroite || AAlignement == atCentre) && ALargeurMax > 0) w = ALargeurMax;
  TRect dessin{AX, AY, Tronque64(int64_t{AX} + w), bas};
  if (AAlignement == atFinAuPoint)
    dessin = TRect{Tronque64(int64_t{AX} - w), AY, AX, bas};
  else if (AAlignement == atCentre && ALargeurMax == 0)
    // Centred on the point, where the rectangle answered says it is.
    dessin = TRect{resultat.Left, AY, Tronque64(int64_t{resultat.Left} + w), bas};

  if (ACanvas.HandleAllocated()) {
    const int hauteurLigne = TailleCaractereM(ACanvas).cy;
    // Drops a last line that would show only in part: 50 high with lines of 16 becomes 48. A
    // height below one line is left alone, and the rectangle answered is not shortened.
    if (hauteurLigne > 0 && dessin.Height() > hauteurLigne) dessin.Bottom -= dessin.Height() % hauteurLigne;
  }
  DessinerTexteDansRectAvecHalo(ACanvas, dessin, texte, FormatDrawText(AAlignement, AOptions), AOptions, AHalo);
  return resultat;
}

TRect DessinerTexteLargeurMax(TCanvas& ACanvas, int AX, int AY, int ALargeurMax, StringView AText,
                              TypeAlignementTexte AAlignement, TFontStyles AStyle, TypeOptionsTexte AOptions,
                              TColor AHalo) {
  // The 0 is the maximum height: no limit.
  return DessinerTexteAuPoint(ACanvas, AX, AY, ALargeurMax, 0, AText, AAlignement, AStyle, AOptions, AHalo);
}

TRect DessinerTexteDansRect(TCanvas& ACanvas, const TRect& ARect, StringView AText, TypeAlignementTexte AAlignement,
                            TFontStyles AStyle, TypeOptionsTexte AOptions, TColor AHalo) {
  // A rectangle of zero width or height therefore counts as unlimited in that direction, not as
  // empty.
  return DessinerTexteAuPoint(ACanvas, ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), AText, AAlignement, AStyle,
                              AOptions, AHalo);
}

TRect DessinerTexteDansRectAvecHalo(TCanvas& ACanvas, const TRect& ARect, StringView AText, unsigned AFormat,
                                    TypeOptionsTexte AOptions, TColor AHalo) {
  const StringView texte = TronquerTexteADessiner(AText, AOptions);
  TRect dernier = ARect;
  const auto dessiner = [&](int ADx, int ADy) {
    TRect r = Decale(ARect, ADx, ADy);
    // For one line the caller's bottom is replaced by the height of a digit, counted from the
    // shifted top.
    if (AOptions.Contient(otUneLigne)) r.Bottom = Tronque64(int64_t{r.Top} + ACanvas.TextHeight(u"0"));
    DrawTextW(ACanvas, texte, r, AFormat);
    dernier = r;
  };
  if (AOptions.Contient(otHalo)) {
    // With a filled background each copy would wipe out part of the ones before it.
    ACanvas.Brush().SetStyle(bsClear);
    const TColor couleurTexte = ACanvas.Font().Color();
    // The text colour is saved above because the contrasting colour is derived from it and the
    // font is about to lose it.
    ACanvas.Font().SetColor(AHalo == clNone ? ChoisirCouleurTexteContrastee(couleurTexte) : AHalo);
    for (const TPoint& v : kVoisinsHalo) dessiner(v.X, v.Y);
    ACanvas.Font().SetColor(couleurTexte);
  }
  // Last, so that the text lies over its halo; this unshifted rectangle is also the one answered.
  dessiner(0, 0);
  return dernier;
}

// The same halo by TextOut: no rectangle, wrapping or cutting. AHalo is used as given, without
// choosing a contrasting colour for clNone, and the canvas keeps the text colour and the clear
// brush.
void EcrireTexteAvecHalo(TCanvas& ACanvas, int AX, int AY, StringView AText, TColor ACouleurTexte, TColor AHalo) {
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.Font().SetColor(AHalo);
  for (const TPoint& v : kVoisinsHalo) ACanvas.TextOut(AX + v.X, AY + v.Y, AText);
  ACanvas.Font().SetColor(ACouleurTexte);
  ACanvas.TextOut(AX, AY, AText);
}

TRect DessinerTexteCentreDansRect(TCanvas& ACanvas, const TRect& ARect, StringView AText,
                                  TypeAlignementTexte AAlignement, TypeOptionsTexte AOptions, TColor AHalo) {
  const StringView texte = TronquerTexteADessiner(AText, AOptions);
  unsigned format = FormatDrawText(AAlignement, AOptions);
  TRect mesure = ARect;
  DrawTextW(ACanvas, texte, mesure, format | DT_CALCRECT);
  if (mesure.Width() > ARect.Width()) {
    // Too wide: from the left edge, so that the ellipsis shows the start.
    mesure.Right = mesure.Left + ARect.Width();
    // Changing the alignment also keeps dx at 0 below, and the format has to be made again to lose
    // DT_CENTER or DT_RIGHT.
    AAlignement = atGauche;
    format = FormatDrawText(AAlignement, AOptions);
  }
  if (mesure.Height() > ARect.Height()) mesure.Bottom = mesure.Top + ARect.Height();
  // Never negative, as the height was capped just above: a text of 12 in a rectangle of 30 goes
  // down by 9.
  const int64_t dy = (int64_t{ARect.Height()} - mesure.Height()) / 2;
  int64_t dx = 0;
  if (AAlignement == atDroite)
    dx = int64_t{ARect.Width()} - mesure.Width();
  else if (AAlignement == atCentre)
    dx = (int64_t{ARect.Width()} - mesure.Width()) / 2;
  mesure = Decale(mesure, static_cast<int>(dx), static_cast<int>(dy));
  return DessinerTexteDansRectAvecHalo(ACanvas, mesure, texte, format, AOptions, AHalo);
}

bool AjusterPoliceALaLargeur(TCanvas& ACanvas, TSize& ATaille, StringView AText) {
  constexpr int kHauteurMin = 3;
  // ATaille works both ways: on entry the width allowed and the height to try, on return the size
  // measured with the font finally set.
  const int largeurMax = ATaille.cx;
  int hauteur = ATaille.cy;
  ACanvas.Font().SetHeight(hauteur);
  TSize mesure = ACanvas.TextExtent(AText);
  if (mesure.cx > largeurMax) {
    // First guess by proportion: height 20, 80 measured for 50 allowed, gives 12. Character widths
    // do not follow the height exactly, so the loop below takes off the rest pixel by pixel, down
    // to the minimum.
    hauteur = std::max<int>(kHauteurMin, Tronque64(int64_t{hauteur} * largeurMax / mesure.cx));
    ACanvas.Font().SetHeight(hauteur);
    mesure = ACanvas.TextExtent(AText);
    while (mesure.cx > largeurMax && hauteur > kHauteurMin) {
      --hauteur;
      ACanvas.Font().SetHeight(hauteur);
      mesure = ACanvas.TextExtent(AText);
    }
  }
  ATaille = mesure;
  // False means too wide even at the smallest height; the font stays at that height and the caller
  // has to cut the text.
  return mesure.cx <= largeurMax;
}

namespace {

// A bitmap canvas whose font is AFont with its point size at ADpi.
class CanevasAuDpi {
public:
  CanevasAuDpi(const TFont& AFont, int ADpi) {
    // One pixel is enough: measuring needs a device context, not room to draw.
    FBitmap.SetSize(1, 1);
    TFont& police = FBitmap.Canvas().Font();
    police.Assign(AFont);
    // The resolution goes before the size, because the pixel height comes from both: 9 points are
    // 12 pixels at 96 DPI and 18 at 144.
    police.SetPixelsPerInch(ADpi);
    police.SetSize(AFont.Size());
  }
  TCanvas& Canvas() { return FBitmap.Canvas(); }

private:
  TBitmap FBitmap;
};

}  // namespace

TSize CalculerTailleTexteAuDPI(const TFont* AFont, StringView AText, int ADpi) {
  if (!AFont) return TSize{};
  CanevasAuDpi canevas(*AFont, ADpi);
  return canevas.Canvas().TextExtent(AText);
}

TSize CalculerTailleTexteFormateAuDPI(const TFont* AFont, StringView AText, const TRect& ARect, unsigned AFormat,
                                      int ADpi) {
  if (!AFont) return TSize{};
  CanevasAuDpi canevas(*AFont, ADpi);
  TRect r = ARect;
  // DT_CALCRECT is added whatever the caller's format, so this only measures; the width of ARect
  // decides where lines wrap.
  DrawTextW(canevas.Canvas(), AText, r, AFormat | DT_CALCRECT);
  return TSize{r.Width(), r.Height()};
}

// The canvas is shared and keeps the font of its last user, so set the font before each
// measurement.
TCanvas& CanevasMesureEcran() {
  // Made on first use (a bitmap needs the GUI running), freed at exit.
  static const std::unique_ptr<TBitmap> bitmap = [] {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(1, 1);
    // With an opaque background, text recorded in a path would bring its background box along with
    // the outlines.
    b->Canvas().Brush().SetStyle(bsClear);
    return b;
  }();
  return bitmap->Canvas();
}

bool MesurerEncreTexte(TCanvas& ACanvas, StringView AText, TSize& ATaille, TPoint& ADecalage) {
  ATaille = TSize{};
  ADecalage = TPoint{};
  TCanvas& mesure = CanevasMesureEcran();
  mesure.Font().SetPixelsPerInch(ACanvas.PixelsPerInch());
  mesure.SetFont(ACanvas.Font());
  // Between BeginPath and EndPath, TextOut records the outlines of the characters and draws
  // nothing.
  mesure.BeginPath();
  mesure.TextOut(0, 0, AText);
  bool avecBoite = false;
  // Flattening turns curves into short segments whose points lie on the outline. The control
  // points of the curves can lie outside it and would make the box too large.
  if (mesure.EndPath() && mesure.FlattenPath()) {
    // Reversed limits: the first point sets all four, and if there is none gauche stays above
    // droite, which the test below catches.
    int32_t gauche = INT32_MAX, haut = INT32_MAX, droite = INT32_MIN, bas = INT32_MIN;
    for (const TPointChemin& p : mesure.GetPath()) {
      if (p.Type == PT_MOVETO) continue;
      gauche = std::min(gauche, p.Point.X);
      haut = std::min(haut, p.Point.Y);
      droite = std::max(droite, p.Point.X);
      bas = std::max(bas, p.Point.Y);
    }
    if (gauche <= droite && bas > haut) {
      // Ink from (2, 3) to (30, 15) gives a size of 28 x 12 and an offset of (2, 3). A caller
      // takes the offset away from its drawing position to put the ink itself there.
      ATaille = TSize{Tronque64(int64_t{droite} - gauche), Tronque64(int64_t{bas} - haut)};
      ADecalage = TPoint{gauche, haut};
      avecBoite = true;
    }
  }
  if (!avecBoite) {
    // No outline, as for blanks or a bitmap font: the usual text size serves, measured on the
    // caller's canvas, and the false answer tells the two apart.
    ATaille = ACanvas.TextExtent(AText);
    ADecalage = TPoint{};
  }
  return avecBoite;
}

TRect CalculerRectAligne(int AWidth, int AHeight, const TRect& AConteneur, int AHorizontal, int AVertical) {
  TRect r = AConteneur;
  switch (AHorizontal) {
    case 0: r.Right = Tronque64(int64_t{r.Left} + AWidth); break;
    case 1: r.Left = Tronque64(int64_t{AConteneur.Right} - AWidth); break;
    case 2: {
      // The same margin is taken from both sides, so an odd difference widens the result by one:
      // 50 in a container of 101 runs from 25 to 76. The vertical case keeps AHeight exactly, from
      // 25 to 75.
      const int64_t marge = (int64_t{AConteneur.Right} - AConteneur.Left - AWidth) / 2;
      r.Left = Tronque64(AConteneur.Left + marge);
      r.Right = Tronque64(AConteneur.Right - marge);
      break;
    }
    // Any other value keeps the container's full extent in that direction.
    default: break;
  }
  switch (AVertical) {
    case 0: r.Bottom = Tronque64(int64_t{r.Top} + AHeight); break;
    case 1: r.Top = Tronque64(int64_t{AConteneur.Bottom} - AHeight); break;
    case 2:
      r.Top = Tronque64(AConteneur.Top + (int64_t{AConteneur.Bottom} - AConteneur.Top - AHeight) / 2);
      r.Bottom = Tronque64(int64_t{r.Top} + AHeight);
      break;
    default: break;
  }
  return r;
}

bool CalculerRectImage(const TRect& AConteneur, const TGraphic* AImage, int AHorizontal, int AVertical, TRect& ARect) {
  const int64_t largeurC = int64_t{AConteneur.Right} - AConteneur.Left;
  const int64_t hauteurC = int64_t{AConteneur.Bottom} - AConteneur.Top;
  if (!AImage || AImage->Empty() || AImage->Width() <= 0 || AImage->Height() <= 0 || largeurC < 1 || hauteurC < 1) {
    // An empty strip on the container's left side, full height, so a caller placing text after the
    // picture loses no width.
    ARect = TRect{AConteneur.Left, AConteneur.Top, AConteneur.Left, AConteneur.Bottom};
    return false;
  }
  const int64_t largeurImage = AImage->Width();
  const int64_t hauteurImage = AImage->Height();
  int64_t w = largeurImage;
  int64_t h = hauteurImage;
  // Shrinks only, never enlarges. A picture of 200 x 100 in 100 x 30 first becomes 100 x 50, then
  // 60 x 30; the second step goes back to the picture's own proportions, so roundings do not add
  // up.
  if (largeurC < w) {
    w = largeurC;
    h = largeurC * hauteurImage / largeurImage;
  }
  if (hauteurC < h) {
    h = hauteurC;
    w = hauteurC * largeurImage / hauteurImage;
  }
  ARect = CalculerRectAligne(static_cast<int>(w), static_cast<int>(h), AConteneur, AHorizontal, AVertical);
  return true;
}

TRect DessinerImageDansRect(TCanvas& ACanvas, const TRect& ARect, const TGraphic* AImage, int AHorizontal,
                            int AVertical) {
  TRect place;
  if (!CalculerRectImage(ARect, AImage, AHorizontal, AVertical, place)) return place;
  // The place can be larger than the picture, through odd centring or an alignment that fills the
  // container; the picture then keeps its size at the top left instead of being stretched.
  if (place.Width() >= AImage->Width() && place.Height() >= AImage->Height())
    ACanvas.Draw(place.Left, place.Top, *AImage);
  else
    ACanvas.StretchDraw(place, *AImage);
  return place;
}

TRect DessinerImageDansCoordonnees(TCanvas& ACanvas, int ALeft, int ATop, int ARight, int ABottom,
                                   const TGraphic* AImage, int AHorizontal, int AVertical) {
  return DessinerImageDansRect(ACanvas, TRect{ALeft, ATop, ARight, ABottom}, AImage, AHorizontal, AVertical);
}

bool ChargerBouclierUAC(TBitmap& ABitmap, HMODULE AModule) {
  TBytes octets;
  if (!TrouverRessource(AModule, RT_RCDATA, kRessourceBouclierUAC, octets)) return false;
  TPngImage png;
  try {
    TBytesStream flux(std::move(octets));
    png.LoadFromStream(flux);
  } catch (const Exception&) {
    // Data that cannot be read as a picture is answered like a missing resource, with false and no
    // exception.
    return false;
  }
  if (png.Empty()) return false;
  TBitmap bouclier;
  png.AssignTo(bouclier);
  // ABitmap is touched only here, once everything has succeeded; on a false answer it keeps its
  // content.
  ABitmap.Assign(bouclier);
  ABitmap.SetTransparent(true);
  return true;
}

}  // namespace orv
