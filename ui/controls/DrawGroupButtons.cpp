/*
 * Lays out, paints and hit-tests a row of buttons whose rectangles exist only as a result of
 * painting. Paint calls PaintClient, which calls MiseEnPlaceBoutons to store every button's
 * rectangle; BoutonEn then answers from those rectangles for presses, hovering, cursor and hints,
 * so they match the last layout. Paint also records where each caption went, which HintAt compares
 * with the caption's width. A press changes the checks through SetChecked before the owner is
 * asked, and a refusal puts the saved checks back.
 */
#include "ui/controls/DrawGroupButtons.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Format.h"
#include "ui/controls/ContenuBouton.h"
#include "ui/controls/DrawControlsSimples.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/Dpi.h"

namespace orv {

namespace {

constexpr TColor kBordureBouton = 0xC5C5C5;
// How much lighter a checked button with a counter is.
constexpr uint32_t kEclaircissementCompteur = 60;

String TexteCompteur(int32_t ACompteur) { return Format(u" x%d", {ACompteur}); }

}  // namespace

bool TDrawGroupButtons::GetChecked(int AI) const { return Valide(AI) && FButtons[static_cast<size_t>(AI)].FChecked; }

String TDrawGroupButtons::GetCaption(int AI) const {
  return Valide(AI) ? FButtons[static_cast<size_t>(AI)].FCaption : String();
}

// A call that changes nothing returns before the redraw. In mode 0, unchecking the checked button
// leaves the row empty, since AValue stays false; in mode 1 the same call clears all the buttons
// and then checks this one again, so the choice cannot be emptied from here.
void TDrawGroupButtons::SetChecked(int AI, bool AValue) {
  if (!Valide(AI) || FButtons[static_cast<size_t>(AI)].FChecked == AValue) return;
  if (FModeGroupe != 2) {
    for (TGroupButton& b : FButtons) b.FChecked = false;
    if (FModeGroupe == 1) AValue = true;
  }
  FButtons[static_cast<size_t>(AI)].FChecked = AValue;
  Redraw();
}

int TDrawGroupButtons::BoutonEn(int AX, int AY) const {
  for (int i = 0; i < Count(); ++i) {
    const TRect& r = FButtons[static_cast<size_t>(i)].FRect;
    if (AX >= r.Left && AX < r.Right && AY >= r.Top && AY < r.Bottom) return i;
  }
  return -1;
}

TColor TDrawGroupButtons::CouleurBouton(int AI) const {
  // Indexed directly by FActiveClr, so the entries must keep the order and the number of the
  // TGroupButtonColor values.
  static constexpr TColor kCouleurs[] = {RGB(228, 29, 54),   RGB(241, 109, 113), RGB(230, 164, 70),
                                         RGB(242, 208, 162), RGB(30, 119, 81),   RGB(195, 221, 204),
                                         RGB(102, 153, 255), RGB(183, 206, 253), RGB(189, 189, 189)};
  if (!Valide(AI)) return clNone;
  return kCouleurs[FButtons[static_cast<size_t>(AI)].FActiveClr];
}

int TDrawGroupButtons::Espace() { return AdapterAuDPIEcran(2); }

int TDrawGroupButtons::GetHeight() {
  ApplyFontAndColors();
  return 2 * AdapterALaPolice(Zoom(2)) + FCharSize.cy;
}

// The widest button decides for all, as they share one width. With three buttons needing at most
// 50 pixels and a spacing of 2, the row asks for 3 * 50 + 4 * 2 = 158 pixels.
int TDrawGroupButtons::GetPreferredWidth() {
  ApplyFontAndColors();
  TCanvas& c = *GetDrawingCanvas();
  // Bold is set before measuring because Paint writes a checked caption in bold, which takes more
  // room.
  c.Font().SetStyle(c.Font().Style() + TFontStyles{fsBold});
  const int s = Espace();
  const int n = Count();
  int besoin = 0;
  for (const TGroupButton& b : FButtons) {
    int w = static_cast<int>(std::trunc(1.4 * c.TextWidth(b.FCaption)));
    // The pictogram is counted as a square of the row's height with a margin on both sides.
    if (b.FInfoChar.Initialized()) w += GetHeight() + 2 * s;
    besoin = std::max(besoin, w);
  }
  c.Font().SetStyle(c.Font().Style() - TFontStyles{fsBold});
  return n == 0 ? 0 : n * besoin + (2 * n - 2) * s;
}

// The gap between neighbours is twice the spacing, and the last button runs to the right edge to
// absorb what the truncation lost. A width of 100 with three buttons and a spacing of 2 gives (100
// - 8) / 3 = 30, hence 0-30, 34-64 and 68-100.
void TDrawGroupButtons::MiseEnPlaceBoutons() {
  const int n = Count();
  if (n == 0) return;
  TRect r = GetBoundsRect();
  if (FAutoSize) r.Right = std::min(r.Right, r.Left + GetPreferredWidth());
  const int s = Espace();
  const int w = static_cast<int>(std::trunc(static_cast<double>(r.Width() - (2 * n - 2) * s) / n));
  int x = r.Left;
  for (int i = 0; i < n; ++i) {
    TRect& b = FButtons[static_cast<size_t>(i)].FRect;
    b = Rect(x, r.Top, i == n - 1 ? r.Right : x + w, r.Bottom);
    x += w + 2 * s;
  }
}

// The layout has to come before the fill, and Paint relies on it too. The gaps between the buttons
// are left unpainted.
void TDrawGroupButtons::PaintClient() {
  TCanvas& c = *GetDrawingCanvas();
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(FColors.FClientColor == clNone ? GetCouleurFond() : FColors.FClientColor);
  MiseEnPlaceBoutons();
  for (const TGroupButton& b : FButtons) c.FillRect(b.FRect);
}

void TDrawGroupButtons::Paint() {
  ApplyFontAndColors();
  // Once the mouse has left the control, the index kept by MouseMove would still highlight a
  // button.
  if (!FEtats.Contient(dcsHot)) FBoutonSurvole = -1;
  PaintClient();
  TCanvas& c = *GetDrawingCanvas();
  const TFontStyles styleBase = c.Font().Style();
  const int s = Espace();
  for (int i = 0; i < Count(); ++i) {
    TGroupButton& b = FButtons[static_cast<size_t>(i)];
    const bool avecPicto = b.FInfoChar.Initialized();
    // A button with a pictogram is measured in bold even when unchecked; a checked one is measured
    // again below.
    c.Font().SetStyle(avecPicto ? styleBase + TFontStyles{fsBold} : styleBase);
    TSize etendue = c.TextExtent(b.FCaption);
    c.Font().SetStyle(styleBase);
    const bool survole = i == FBoutonSurvole && b.FEnabled && GetEnabled();
    TColor couleurTexte = c.Font().Color();
    if (b.FChecked) {
      const TColor couleur = CouleurBouton(i);
      c.Pen().SetColor(couleur);
      c.Brush().SetColor(b.FCompteurMulti > 0 ? EclaircirCouleur(couleur, kEclaircissementCompteur) : couleur);
      c.Font().SetStyle(styleBase + TFontStyles{fsBold});
      etendue = c.TextExtent(b.FCaption);
      // On a checked button hovering shows in the border's colour, as the state passed for its
      // background is not hot. The contrast is computed from the brush, so the brush must already
      // hold the colour, lightened or not.
      c.Pen().SetColor(survole ? ChoisirCouleurTexteContrastee(c.Brush().Color()) : kBordureBouton);
      couleurTexte = ChoisirCouleurTexteContrastee(c.Brush().Color());
      DessinerFondBouton6Etats(c, b.FRect, EtatImageBouton(b.FEnabled, FDown, false, false), true, false,
                               c.Brush().Color(), couleurTexte, couleurTexte);
      c.Font().SetColor(couleurTexte);
    } else {
      DessinerFondBouton6Etats(c, b.FRect, EtatImageBouton(b.FEnabled, FDown, false, survole), true, false, clNone,
                               clNone, clNone);
    }
    const int decalage = c.Pen().Width() - 1;
    TRect r = Rect(b.FRect.Left + decalage + s / 2, b.FRect.Top + decalage, b.FRect.Right - s / 2, b.FRect.Bottom);
    // The counter is written at the right edge first and its width taken off the rectangle, so
    // that the caption and pictogram are laid out in what remains.
    if (b.FCompteurMulti > 0) {
      const String compteur = TexteCompteur(b.FCompteurMulti);
      const int l = c.TextWidth(compteur);
      c.Brush().SetStyle(bsClear);
      DessinerTexteCentreDansRect(c, Rect(r.Right - l, r.Top, r.Right, r.Bottom), compteur, atDroite,
                                  TypeOptionsTexte{otUneLigne}, clNone);
      r.Right -= l;
    }
    TContenuBouton contenu;
    contenu.Caption = b.FCaption;
    contenu.Picto = avecPicto ? &b.FInfoChar : nullptr;
    contenu.Espacement = s;
    contenu.TextExtent = etendue;
    contenu.Couleur = b.FChecked ? c.Brush().Color() : FColors.FClientColor;
    contenu.Layout = FLayout;
    contenu.AlignTexte = static_cast<uint8_t>(b.FTextAlign);
    contenu.AlignImage = static_cast<uint8_t>(b.FPicHAlign);
    contenu.ImageAGauche = b.FPictoLeftPos;
    c.Brush().SetStyle(bsClear);
    const TRectsContenuBouton rects = DessinerContenuBouton(c, r, contenu);
    // Kept for HintAt, which shows the caption as a hint when it is wider than this rectangle.
    b.FDrawTextRect = rects.Texte;
    b.FDrawPicRect = rects.Image;
    c.Brush().SetStyle(bsSolid);
    c.Font().SetStyle(styleBase);
    // Puts the font back after the contrasting colour of a checked button, before the next one
    // reads it.
    ApplyFontAndColors();
  }
}

void TDrawGroupButtons::MouseDown(TShiftState, int AX, int AY) {
  if (!GetEnabled()) return;
  const int i = BoutonEn(AX, AY);
  if (i < 0 || !FButtons[static_cast<size_t>(i)].FEnabled) return;
  // The checks are copied before SetChecked because in modes 0 and 1 it may clear other buttons,
  // not just the pressed one. The owner is called with the new checks in place, and also when the
  // press changed nothing, as on the checked button in mode 1.
  std::vector<bool> avant;
  for (const TGroupButton& b : FButtons) avant.push_back(b.FChecked);
  SetChecked(i, FModeGroupe == 1 ? true : !GetChecked(i));
  bool accepter = true;
  if (FOnClicBouton) FOnClicBouton(*this, i, accepter);
  if (!accepter)
    for (size_t k = 0; k < FButtons.size() && k < avant.size(); ++k) FButtons[k].FChecked = avant[k];
}

void TDrawGroupButtons::MouseMove(TShiftState AShift, int AX, int AY) {
  TDrawControl::MouseMove(AShift, AX, AY);
  const int i = BoutonEn(AX, AY);
  // Repaints when the hovered button changes, not at every move; -1 stands for the gaps and the
  // outside.
  if (i != FBoutonSurvole) {
    FBoutonSurvole = i;
    DrawOn(true, FCharSize);
  }
}

TCursor TDrawGroupButtons::CursorAt(int AX, int AY, TCursor ADefault) {
  const int i = BoutonEn(AX, AY);
  return GetEnabled() && i >= 0 && FButtons[static_cast<size_t>(i)].FEnabled ? FCursor : ADefault;
}

// The button's own hint wins. Otherwise the caption, with its counter if any, appears when it does
// not fit in the rectangle recorded by the last Paint; a caption that fits gives no hint.
String TDrawGroupButtons::HintAt(int AX, int AY) {
  const int i = BoutonEn(AX, AY);
  if (!GetEnabled() || i < 0 || !FButtons[static_cast<size_t>(i)].FEnabled) return String();
  const TGroupButton& b = FButtons[static_cast<size_t>(i)];
  const String texte = b.FCompteurMulti >= 1 ? Format(u"%s x%d", {b.FCaption, b.FCompteurMulti}) : b.FCaption;
  if (!b.FHint.empty()) return b.FHint;
  ApplyFontAndColors();
  TCanvas& c = *GetDrawingCanvas();
  const TFontStyles style = c.Font().Style();
  // Measured in the style Paint used for a checked button, or a cut caption could pass for one
  // that fits.
  if (b.FChecked) c.Font().SetStyle(style + TFontStyles{fsBold});
  const int largeur = c.TextWidth(texte);
  c.Font().SetStyle(style);
  return largeur > b.FDrawTextRect.Width() ? texte : String();
}

}  // namespace orv
