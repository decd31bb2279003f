/*
 * Draws a two-state switch between two optional texts and flips it on a click. Click goes through
 * SetValeur, which stores FChecked and redraws. MeasureText must run before a text width is used,
 * since it fills the four sizes that GetPreferredWidth, Paint and HintAt read. Paint also leaves
 * the two text rectangles from which HintAt tells a cut text.
 */
#include "ui/inputs/DrawToggleSwitch.h"

#include <algorithm>

#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/EtatDessin.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/Dpi.h"

namespace orv {

void TDrawToggleSwitch::SetValeur(bool AValue) {
  FChecked = AValue;
  Redraw();
}

// The canvas style is put back at the end, so measuring does not change what is drawn next.
void TDrawToggleSwitch::MeasureText() {
  TCanvas& c = *GetDrawingCanvas();
  const TFontStyles style = c.Font().Style();
  c.Font().SetStyle(TFontStyles{});
  FTailleGaucheNormal = c.TextExtent(FTexteGauche);
  FTailleDroiteNormal = c.TextExtent(FTexteDroite);
  c.Font().SetStyle(TFontStyles{fsBold});
  FTailleGaucheGras = c.TextExtent(FTexteGauche);
  FTailleDroiteGras = c.TextExtent(FTexteDroite);
  c.Font().SetStyle(style);
}

int TDrawToggleSwitch::GetHeight() { return AdapterALaPolice(Zoom(14)); }

int TDrawToggleSwitch::GetPreferredWidth() {
  ApplyFontAndColors();
  MeasureText();
  const int h = GetHeight();
  // The track, then each text in the style its state gives it: with h = 14, switched on, a left
  // text of 20 and a bold right one of 30, 28 + 27 + 37 = 92.
  int w = 2 * h;
  if (!FTexteGauche.empty()) w += (FChecked ? FTailleGaucheNormal.cx : FTailleGaucheGras.cx) + h / 2;
  if (!FTexteDroite.empty()) w += (FChecked ? FTailleDroiteGras.cx : FTailleDroiteNormal.cx) + h / 2;
  return w;
}

void TDrawToggleSwitch::Paint() {
  TCanvas& c = *GetDrawingCanvas();
  const int h = GetHeight();
  const int w = GetWidth();
  const int x0 = FPosition.X;
  TRect s = Rect(FPosition.X, FPosition.Y, FPosition.X + h, FPosition.Y + h);
  TEtatDessinCoche etat;
  etat.Coche = FChecked;
  etat.Actif = GetEnabled();
  etat.Survol = FEtats.Contient(dcsHot);
  const bool textes = !(etat.Survol && FColors.FBackgroundColor == 0);
  ApplyFontAndColors();
  MeasureText();
  if (!FTexteGauche.empty()) {
    c.Brush().SetStyle(bsClear);
    int disponible = w;
    int largeur = FTailleGaucheNormal.cx;
    if (!FTexteDroite.empty()) {
      // Room for the bold width is kept in both states, so the track does not move when the value
      // flips. With widths of 20 and 24, h = 14 and the control at 0, the text takes 4 to 28 and
      // the track starts at 32.
      s.Left += FTailleGaucheGras.cx - FTailleGaucheNormal.cx;
      s.Right = s.Left + h;
      disponible = x0 + w - s.Left;
      largeur = FTailleGaucheGras.cx;
    }
    FRectGauche = Rect(s.Left, s.Top, s.Left + std::min(disponible, largeur), s.Top + h);
    if (textes)
      DessinerTexteDansRect(c, FRectGauche, FTexteGauche, atGauche, FChecked ? TFontStyles{} : TFontStyles{fsBold},
                            TypeOptionsTexte{otUneLigne}, clNone);
    s.Left += largeur + h / 3;
    s.Right = s.Left + h;
  } else {
    FRectGauche = Rect(s.Left, s.Top, s.Left, s.Bottom);
  }
  const TRect piste = Rect(s.Left, s.Top, s.Left + 2 * h, s.Top + h);
  // A track that does not fit whole is not drawn, and neither is the right text.
  if (piste.Right > x0 + w) return;
  {
    // The block ends the GDI+ object before the canvas draws text again.
    auto graphics = CreerGraphicsGdiPlus(c);
    DessinerInterrupteur(*graphics, c, piste, etat, Zoom(1));
  }
  if (FTexteDroite.empty()) {
    FRectDroite = Rect(piste.Right, piste.Top, piste.Right, piste.Bottom);
    return;
  }
  if (!textes) return;
  FRectDroite = Rect(piste.Right + h / 3, piste.Top, x0 + w, piste.Bottom);
  if (FRectDroite.Width() <= 0) return;
  TFontStyles style = c.Font().Style();
  if (!FTexteGauche.empty()) {
    ApplyFontAndColors();
    style = FChecked ? TFontStyles{fsBold} : TFontStyles{};
  }
  c.Font().SetColor(FColors.FFontColor != clNone ? FColors.FFontColor : GetCouleurTexte(FEnabled));
  c.Brush().SetStyle(bsClear);
  DessinerTexteDansRect(c, FRectDroite, FTexteDroite, atGauche, style, TypeOptionsTexte{otUneLigne}, clNone);
}

String TDrawToggleSwitch::HintAt(int AX, int AY) {
  if (!FHint.empty()) return FHint;
  auto dans = [AX, AY](const TRect& AR) { return AX >= AR.Left && AX < AR.Right && AY >= AR.Top && AY < AR.Bottom; };
  ApplyFontAndColors();
  MeasureText();
  if (dans(FRectGauche)) {
    // The width compared is that of the style now shown, so the same text can be cut in bold and
    // fit in regular.
    const int l = FChecked ? FTailleGaucheNormal.cx : FTailleGaucheGras.cx;
    return l > FRectGauche.Width() ? FTexteGauche : String();
  }
  if (dans(FRectDroite)) {
    const int l = FChecked ? FTailleDroiteGras.cx : FTailleDroiteNormal.cx;
    return l > FRectDroite.Width() ? FTexteDroite : String();
  }
  return String();
}

void TDrawToggleSwitch::Click() {
  if (!GetEnabled() || !FDown) return;
  const FinAppui fin{*this, true};
  SetValeur(!FChecked);
  if (FOnClick) FOnClick(*this);
}

}  // namespace orv
