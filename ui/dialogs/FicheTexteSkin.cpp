/*
 * Asks for one line of text in a modal form. SaisirTexte builds the form on the stack, fills the
 * label and edit, widens the window on request, then runs it and copies the text back only when
 * the result is mrOk. The form itself sets the button captions as it shows and gives the edit the
 * focus on its first activation.
 */
#include "ui/dialogs/FicheTexteSkin.h"

#include <algorithm>

#include "platform/win/Ressources.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_Saisies.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

TKBSkinPanel& PanneauSaisie(TComponent& AFiche, TWinControl& AParent, TAlign AAlign, int AHauteur) {
  TKBSkinPanel& panneau = CreerPanneauMiseEnPage(AFiche, AParent, AAlign);
  panneau.SetHeight(AHauteur);
  return panneau;
}

TKBButton& BoutonSaisie(TComponent& AFiche, TWinControl& AParent, TModalResult AResultat) {
  auto& bouton = Creer<TKBButton>(AFiche);
  bouton.SetParent(&AParent);
  bouton.SetAutoSize(false);
  // The left position of 10000 is only a starting value beyond the panel's right edge; alRight
  // recomputes it.
  bouton.SetBounds(10000, 0, 69, 22);
  bouton.SetAlignWithMargins(true);
  // The panel is 30 high, so margins of 4 above and below leave 30 - 4 - 4 = 22, the button's
  // height.
  bouton.Margins().SetBounds(0, 4, 5, 4);
  bouton.SetAlign(alRight);
  bouton.SetModalResult(AResultat);
  return bouton;
}

}  // namespace

TFicheTexteSkin::TFicheTexteSkin(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 461, 67);
  // Equal minimum and maximum fix the height at 108; the user can change only the width, down to
  // 170.
  Constraints().SetMinHeight(108);
  Constraints().SetMaxHeight(108);
  Constraints().SetMinWidth(170);
  SetPosition(poMainFormCenter);

  PanelBoutons = &PanneauSaisie(*this, *this, alBottom, 30);
  BtnAnnule = &BoutonSaisie(*this, *PanelBoutons, mrCancel);
  BtnAnnule->SetCancel(true);
  BtnValider = &BoutonSaisie(*this, *PanelBoutons, mrOk);
  BtnValider->SetDefault(true);
  PanelTexte = &PanneauSaisie(*this, *this, alClient, 37);
  LabelAffecter = &Creer<TKBLabel>(*this);
  LabelAffecter->SetParent(PanelTexte);
  LabelAffecter->SetAlign(alLeft);
  LabelAffecter->SetLayout(tlCenter);
  LabelAffecter->SetAlignWithMargins(true);
  LabelAffecter->Margins().SetBounds(5, 0, 5, 0);
  EditTexte = &Creer<TKBEditMask>(*this);
  EditTexte->SetParent(PanelTexte);
  EditTexte->SetAlignWithMargins(true);
  EditTexte->Margins().SetBounds(0, 7, 5, 7);
  EditTexte->SetAlign(alClient);
}

void TFicheTexteSkin::DoShow() {
  TKBSkinForm::DoShow();
  BtnValider->SetCaption(LoadResString(RS_SaisieValider));
  BtnAnnule->SetCaption(LoadResString(RS_SaisieAnnuler));
}

void TFicheTexteSkin::Activate() {
  TKBSkinForm::Activate();
  if (FFocusDonne) return;
  // Later activations leave the focus where the user put it. The flag is set before the tests, so
  // a disabled edit also uses up the single attempt.
  FFocusDonne = true;
  if (EditTexte->Enabled() && EditTexte->CanFocus()) EditTexte->SetFocus();
}

bool SaisirTexte(StringView ATitre, int ALongueurMax, StringView ALibelle, bool AAjusterLargeur, String& ATexte,
                 bool AModifiable) {
  TFicheTexteSkin fiche(nullptr);
  fiche.SetCaption(ATitre);
  fiche.LabelAffecter->SetCaption(ALibelle);
  fiche.EditTexte->SetMaxLength(ALongueurMax);
  fiche.EditTexte->SetText(ATexte);
  fiche.EditTexte->SetEnabled(AModifiable);
  fiche.BtnValider->SetEnabled(AModifiable);
  if (AAjusterLargeur) {
    TCanvas& canvas = fiche.Canvas();
    // The widths must be measured with the form's own font, hence this copy before TextWidth.
    canvas.Font().Assign(fiche.Font());
    const int boutons = fiche.BtnValider->ControlWidth() + fiche.BtnAnnule->ControlWidth();
    // With 20 characters, a "W" 11 pixels wide and edit margins of 0 and 5, this gives the label's
    // width + 225.
    const int texte = fiche.LabelAffecter->ControlWidth() + fiche.EditTexte->Margins().Left() +
                      fiche.EditTexte->Margins().Right() + ALongueurMax * canvas.TextWidth(u"W");
    DefinirTailleClient(fiche, std::max(boutons, texte), fiche.ClientHeight());
  }
  if (fiche.ShowModal() != mrOk) return false;
  // Validating only blanks returns true with an empty ATexte, so a caller that needs a name must
  // test for it.
  ATexte = String(Trim(fiche.EditTexte->Text()));
  return true;
}

}  // namespace orv
