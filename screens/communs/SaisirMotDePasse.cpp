/*
 * Builds a window with a masked password field, the policy's rules beside it and a button bar
 * below, and accepts only a text that passes those rules. The constructor makes the fixed
 * controls; Initialiser then stores the policy and creates the rule viewer, without which typing
 * checks nothing and validation is refused. Each change of the field rechecks it, redraws the
 * marks and enables or disables the OK button, and the click on that button trims the text and
 * checks it a last time.
 */
#include "screens/communs/SaisirMotDePasse.h"

#include <algorithm>

#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_EcransUtilisateurs.h"
#include "screens/communs/ViewerContraintesMotDePasse.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/controls/LabelLienPolitiqueMdP.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/PanneauxDialogue.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

TFicheSaisirMotDePasse::TFicheSaisirMotDePasse(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 512, 96);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  SetCaption(LoadResString(RS_TitreSaisieMotDePasse));

  PanelBoutton = &CreerPanneauDialogue(*this, *this, alBottom, 39);
  const TRect marges{0, 9, 6, 8};
  BtnAnnule = &CreerBoutonDialogue(*this, *PanelBoutton, LoadResString(RS_AnnulerSaisie), mrCancel, alRight, marges);
  BtnAnnule->SetWidth(69);
  BtnAnnule->SetCancel(true);
  BtnValider = &CreerBoutonDialogue(*this, *PanelBoutton, LoadResString(RS_ValiderSaisie), mrOk, alRight, marges);
  BtnValider->SetWidth(69);
  BtnValider->SetDefault(true);
  BtnValider->OnClick = [this](TComponent&) { BtnValiderClick(); };

  PanelSaisie = &CreerPanneauDialogue(*this, *this, alLeft, 238);
  LabelAffecter = &CreerLibelleDialogue(*this, *PanelSaisie, LoadResString(RS_SaisieMotDePasse), 8, 10);
  EditTexte = &CreerChampMotDePasse(*this, *PanelSaisie, 8, 30, 222, 255);
  EditTexte->OnChange = [this](TComponent&) { EditTexteChange(); };

  PanelDroite = &CreerPanneauDialogue(*this, *this, alRight, 270);
  OnShow = [this](TComponent&) { FormShow(); };
}

void TFicheSaisirMotDePasse::Initialiser(TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                                         int32_t ATailleMax, const std::vector<String>& AChainesInterdites,
                                         const Ref<IInformationApplication>& AInformation) {
  FOptions = AOptions;
  FTailleMin = ATailleMin;
  FChainesInterdites = AChainesInterdites;
  EditTexte->SetMaxLength(ATailleMax);
  FLabelPolitique = &CreerLienPolitique(*this, *PanelBoutton, AInformation);
  FLabelPolitique->SetAlignWithMargins(true);
  // The left edge comes from the field's label and the top from the Cancel button, so the link
  // lines up with both once it fills the rest of the bar.
  FLabelPolitique->Margins().SetBounds(LabelAffecter->Left(), BtnAnnule->Top(), 0, 0);
  FLabelPolitique->SetAlign(alClient);
  FViewer = &TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(*PanelDroite, FTailleMin, FOptions,
                                                                          !FChainesInterdites.empty(), false);
  FViewer->SetAlign(alTop);
  AjusterHauteur();
}

String TFicheSaisirMotDePasse::GetMotDePasse() const { return EditTexte->Text(); }

void TFicheSaisirMotDePasse::AjusterHauteur() {
  if (!FViewer) return;
  // The window only grows. With a client height of 96, a 39-pixel bar and a 120-pixel viewer it
  // goes to 159, and stays there if the viewer later shrinks to 80.
  DefinirTailleClient(*this, ClientWidth(), std::max(ClientHeight(), PanelBoutton->Height() + FViewer->Height()));
}

void TFicheSaisirMotDePasse::FormShow() {
  if (Trim(EditTexte->Text()).empty()) BtnValider->SetEnabled(false);
}

void TFicheSaisirMotDePasse::Activate() {
  TKBSkinForm::Activate();
  if (FFocusDonne) return;
  // Set before the attempt, so that coming back from another window never moves the focus again.
  FFocusDonne = true;
  if (EditTexte->CanFocus()) EditTexte->SetFocus();
}

void TFicheSaisirMotDePasse::EditTexteChange() {
  if (!FViewer) return;
  // As typed, blanks included: the text is trimmed only on validation.
  BtnValider->SetEnabled(TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(
      FTailleMin, FOptions, EditTexte->Text(), FChainesInterdites, false, false, *FViewer));
  AjusterHauteur();
}

void TFicheSaisirMotDePasse::BtnValiderClick() {
  // Trimming can make an accepted text fail, for instance by shortening it, hence the second
  // check. The button carries mrOk, and mrNone keeps the window open.
  const String texte(Trim(EditTexte->Text()));
  EditTexte->SetText(texte);
  if (!FViewer || !TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(FTailleMin, FOptions, texte,
                                                                           FChainesInterdites, false, false, *FViewer))
    SetModalResult(mrNone);
}

}  // namespace orv
