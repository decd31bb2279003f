/*
 * Paints a tool bar by hand: each button is filled and captioned from the colour fields as they
 * stand at that paint, so a changed field shows once the bar is painted again.
 */
#include "ui/menus/KBToolBar.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/skin/KBSkinData.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

TKBToolBar::TKBToolBar(TComponent* AOwner)
    : TToolBar(AOwner), JeuCouleursBarre(JeuCouleursNeutre()), CouleurFondBoutons(GetCouleurFond()) {
  PreparerControleFenetre(this, TStyleElements{});
  SetTransparent(false);
  SetFont(Screen().MenuFont());
}

// The bar's colour is filled before the paint; nothing else to draw.
bool TKBToolBar::CustomDraw(const TRect&, TCustomDrawStage) { return true; }

bool TKBToolBar::CustomDrawButton(TToolButton& AButton, TCustomDrawState AState, TTBCustomDrawFlags& AFlags) {
  AFlags = TTBCustomDrawFlags{tbNoOffset};
  // The rectangle takes the bar's full height rather than the button's, so the fill leaves no
  // strip of bar above or below it.
  TRect r = Rect(AButton.Left(), 0, AButton.Left() + AButton.Width(), Height());
  // A button down (its menu open) or pressed is the selected one.
  const bool choisi = AState.Contient(cdsSelected) || AState.Contient(cdsChecked);
  TColor texte, fond;
  // Tested before the hot state: a pressed button under the mouse has both, and must get the light
  // text of a selected one.
  if (choisi) {
    texte = JeuCouleursBarre.CouleurClaire;
    fond = JeuCouleursBarre.CouleurFoncee;
  } else if (AState.Contient(cdsHot)) {
    texte = CouleurTexteBoutons;
    fond = JeuCouleursBarre.CouleurFoncee;
  } else {
    texte = AButton.Enabled() ? CouleurTexteBoutons : JeuCouleursBarre.CouleurMoyen;
    fond = CouleurFondBoutons;
  }
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(fond);
  canvas.FillRect(r);
  canvas.Font().SetColor(texte);
  // With a clear brush the caption is drawn straight over the fill, without a background of its
  // own.
  canvas.Brush().SetStyle(bsClear);
  DrawTextW(canvas, AButton.Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  return true;
}

}  // namespace orv
