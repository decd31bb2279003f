/*
 * Creates the parts of a dialog, each with an owner that frees it and a parent that shows it, and
 * hands them back by reference, so the caller must not free them.
 */
#include "ui/dialogs/PanneauxDialogue.h"

#include "platform/vcl/Forms.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/LabelLienPolitiqueMdP.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {

TKBSkinPanel& CreerPanneauDialogue(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign, int ATaille) {
  auto& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  panneau.SetAlign(AAlign);
  // Only the size across the alignment is the caller's; the parent's layout gives the other one.
  if (AAlign == alLeft || AAlign == alRight)
    panneau.SetWidth(ATaille);
  else
    panneau.SetHeight(ATaille);
  return panneau;
}

TKBEditPassword& CreerChampMotDePasse(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut,
                                      int ALargeur, int ALongueurMax) {
  auto& champ = Creer<TKBEditPassword>(AProprietaire);
  champ.SetParent(&AParent);
  champ.SetBounds(AGauche, AHaut, ALargeur, champ.Height());
  champ.SetMaxLength(ALongueurMax);
  champ.SetModeIcone(0);
  return champ;
}

// The first top is only a sorting key: a parent 300 high with 4 controls gives 700, and the
// alignment then pulls the control up under the last one. The alignment is set last, once the top
// and the margins it uses are known.
void AlignerEnHautDialogue(TControl& AControle, TWinControl& AParent, const TRect& AMarges) {
  // Below every control already there: top alignment keeps the order of the tops.
  AControle.SetTop(AParent.ClientHeight() + AParent.ControlCount() * 100);
  AControle.SetAlignWithMargins(true);
  AControle.Margins().SetBounds(AMarges.Left, AMarges.Top, AMarges.Right, AMarges.Bottom);
  AControle.SetAlign(alTop);
}

TLabelLienPolitiqueMdP& CreerLienPolitique(TCustomForm& AFiche, TWinControl& AParent,
                                           const Ref<IInformationApplication>& AInformation) {
  // Its constructor wants the form itself: the owner frees it all the same.
  auto* lien = new TLabelLienPolitiqueMdP(&AFiche, AInformation);
  // A plain new does not run this step, so it is called by hand before the link gets its parent.
  static_cast<TComponent*>(lien)->AfterConstruction();
  lien->SetParent(&AParent);
  return *lien;
}

}  // namespace orv
