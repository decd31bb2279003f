/*
 * Sets up a list button without face or self-sizing and, on a click, runs the inherited handling
 * before any return of focus.
 */
#include "lists/grid/SkinListeBoutonImage.h"

#include "lists/grid/KerbelListe.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

TKBSkinListeBoutonImage::TKBSkinListeBoutonImage(TComponent* AOwner, TKerbelListe& AListe, bool ARendreFocus)
    : TKBFlatBoutonImage(AOwner), FListe(&AListe), FRendreFocus(ARendreFocus) {
  SetDrawButtonFace(false);
  SetAutosize(false);
}

IPanneauListe* TKBSkinListeBoutonImage::ListePanneau() const { return FListe->Panneau(); }

void TKBSkinListeBoutonImage::Click() {
  // The click runs first, so DonnerFocus has the last word over any focus its handler moved.
  TKBFlatBoutonImage::Click();
  if (FRendreFocus) DonnerFocus(FListe);
}

}  // namespace orv
