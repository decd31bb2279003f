/*
 * Builds two of the settings windows' pieces, the borderless panel and the secondary title; each
 * is created under its owner, attached to its parent, then given its look and its place.
 */
#include "screens/parametres/ControlesParametres.h"

#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"

namespace orv {

TKBSkinPanel& CreerPanneauParametres(TComponent& AProprietaire, TWinControl& AParent, const TRect& ALimites) {
  auto& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  // A TRect holds edges while SetBounds takes a size: left 10 and right 110 give a width of 100.
  panneau.SetBounds(ALimites.Left, ALimites.Top, ALimites.Right - ALimites.Left, ALimites.Bottom - ALimites.Top);
  return panneau;
}

TKBPanelTitre& CreerTitreSecondaire(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption,
                                    const TRect& ALimites) {
  auto& titre = Creer<TKBPanelTitre>(AProprietaire);
  titre.SetParent(&AParent);
  titre.SetNiveauTitre(TT_Secondaire);
  titre.SetCaption(ACaption);
  titre.SetBounds(ALimites.Left, ALimites.Top, ALimites.Right - ALimites.Left, ALimites.Bottom - ALimites.Top);
  return titre;
}

}  // namespace orv
