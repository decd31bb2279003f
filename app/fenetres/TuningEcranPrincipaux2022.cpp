/*
 * Dresses the top of the main screens: a bar that drags its window, a text-only button that paints
 * itself, and two functions that push colours into controls the caller owns. The button is set up
 * in two stages: its face in the constructor, then its font, caption and height once it has a
 * parent.
 */
#include "app/fenetres/TuningEcranPrincipaux2022.h"

#include "platform/vcl/Forms.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/menus/KBToolBar.h"

namespace orv {

namespace {

constexpr int kHauteurBordure = 24;
// The white face's corners, at 96 DPI.
constexpr int kArrondiFace = 14;

}  // namespace

// --- TBorderPanel ---

TBorderPanel::TBorderPanel(TCustomForm* AFenetre) : TKBSkinPanel(AFenetre), FFenetre(AFenetre) {
  SetHeight(kHauteurBordure);
  SetAlign(alTop);
  SetParent(AFenetre);
}

void TBorderPanel::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  TKBSkinPanel::MouseDown(AButton, AShift, AX, AY);
  if (AButton != mbLeft || !FFenetre) return;
  // Any mode in progress is cancelled before the system command starts moving the window.
  SendCancelMode(this);
  FFenetre->SysCommand(SC_DRAGMOVE);
}

// --- TBoutonSansImageEcranPrincipaux ---

TBoutonSansImageEcranPrincipaux::TBoutonSansImageEcranPrincipaux(TKBPanelTitre* AOwner, StringView ALibelle,
                                                                 TColor ACouleurFond, TColor ACouleurTexteActif,
                                                                 TColor ACouleurTexte)
    : TKBFlatBoutonImage(AOwner),
      FCouleurTexteActif(ACouleurTexteActif),
      FCouleurTexte(ACouleurTexte),
      FLibelle(ALibelle) {
  SetFaceColor(ACouleurFond);
  SetTabStop(false);
  SetDrawButtonFace(true);
  SetFaceStyle(fsRounded);
  SetCaptionLayout(ftlRight);
  SetCaptionLineCount(1);
}

void TBoutonSansImageEcranPrincipaux::SetParent(TWinControl* AParent) {
  TKBFlatBoutonImage::SetParent(AParent);
  // A null parent, as on removal, stops here: the handle and the height below both need a parent.
  if (!AParent) return;
  Font().SetStyle({fsBold});
  Font().SetSize(9);
  Font().SetName(u"Tahoma");
  HandleNeeded();
  SetCaption(FLibelle);
  // Measured once font, caption and handle are in place; autosizing is then switched off so that
  // the height set next holds. A parent 30 high gives a button 26 high.
  AjusterTaille();
  SetAutosize(false);
  SetHeight(AParent->Height() - 4);
}

TColor TBoutonSansImageEcranPrincipaux::CouleurTexteCourante() {
  const bool actif = (Etats() & (kEtatSurvol | kEtatAppuye)) != 0 || Focused();
  return actif ? FCouleurTexteActif : FCouleurTexte;
}

void TBoutonSansImageEcranPrincipaux::Paint() {
  TCanvas& canvas = Canvas();
  const TRect r = ClientRect();
  canvas.Brush().SetStyle(bsSolid);
  // The face colour fills the whole rectangle first, so that it shows in the corners left outside
  // the white rounded face.
  canvas.Brush().SetColor(FaceColor());
  canvas.FillRect(r);
  canvas.Brush().SetColor(clWhite);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(clWhite);
  canvas.Pen().SetWidth(1);
  DessinerRectangleArrondiGdiPlus(canvas, r, 0, kArrondiFace);
  // The canvas works on a copy of the font, so the state's colour does not alter the control's
  // own.
  canvas.Font().Assign(Font());
  canvas.Font().SetColor(CouleurTexteCourante());
  canvas.Brush().SetStyle(bsClear);
  DessinerTexteCentreDansRect(canvas, r, FLibelle, atCentre, {}, clNone);
}

// --- Tuning ---

void AppliquerTuningEcranPrincipal(TKBToolBar& AToolBar, std::span<TBorderPanel* const> ABordures,
                                   std::span<TKBPanelTitre* const> ATitres,
                                   std::span<TKBFlatBoutonImage* const> ABoutons) {
  // The pointers in the three lists must not be null: they are used unchecked.
  const TColor c = AToolBar.JeuCouleursBarre.CouleurSombre;
  AToolBar.SetCouleur(c);
  AToolBar.CouleurFondBoutons = c;
  for (TBorderPanel* bordure : ABordures) bordure->SetColor(c);
  for (TKBPanelTitre* titre : ATitres) titre->SetColor(c);
  for (TKBFlatBoutonImage* bouton : ABoutons) bouton->SetFaceColor(c);
}

void ActivationFenetreEcranPrincipal(TKBToolBar* AToolBar, bool AActive) {
  if (!AToolBar) return;
  const TColor couleur = AActive ? kCouleurTexteBarreActive : kCouleurTexteBarreInactive;
  // An unchanged colour ends here, which spares a redraw when the same activation state is
  // reported twice.
  if (AToolBar->CouleurTexteBoutons == couleur) return;
  AToolBar->CouleurTexteBoutons = couleur;
  AToolBar->Invalidate();
}

}  // namespace orv
