/*
 * Builds a small two-field dialog in code and wraps it in a modal call that edits a pair of
 * strings in place. The constructor creates the controls with empty captions, then fills the texts
 * from resources. Saisir loads the caller's strings through Initialiser, shows the form, and
 * copies the edits back only on mrOk. The name edit drives the state of BtnValider, both while
 * typing and at loading.
 */
#include "screens/serveurs/FicheSaisieLibellesServeurAdministre.h"

#include <memory>

#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_SaisieLibellesServeur.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

TFicheSaisieLibellesServeurAdministre::TFicheSaisieLibellesServeurAdministre(TComponent* AOwner)
    : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 400, 114);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);

  LabelNom = &CreerLibelleDialogue(*this, *this, u"", 8, 2);
  LabelDescription = &CreerLibelleDialogue(*this, *this, u"", 8, 41);
  EditNom = &CreerChampDialogue(*this, *this, 8, 18, 385, 0);
  EditNom->SetTabOrder(0);
  EditNom->OnChange = [this](TComponent&) { EditNomChange(); };
  EditDescription = &CreerChampDialogue(*this, *this, 8, 57, 385, 0);
  EditDescription->SetTabOrder(1);
  BtnAnnuler = &CreerBoutonDialogue(*this, *this, u"", mrCancel, alNone, TRect{}, 244, 83);
  BtnValider = &CreerBoutonDialogue(*this, *this, u"", mrOk, alNone, TRect{}, 319, 83);
  // Both buttons are 69 wide: BtnAnnuler spans 244 to 313 and BtnValider 319 to 388, which leaves
  // a gap of 6 between them.
  for (TKBButton* bouton : {BtnAnnuler, BtnValider}) {
    bouton->SetWidth(69);
    bouton->SetGroupeAlignementIndex(2);
  }
  // The Tab key reaches BtnValider before BtnAnnuler, the reverse of their order on screen.
  BtnValider->SetTabOrder(2);
  BtnAnnuler->SetTabOrder(3);
  // Must stay last: it sets captions through the label and button pointers assigned above.
  KBSkinFormArrondieCreate();
}

void TFicheSaisieLibellesServeurAdministre::KBSkinFormArrondieCreate() {
  LabelNom->SetCaption(LoadResString(RS_NomLibelleServeur));
  LabelDescription->SetCaption(LoadResString(RS_DescriptionLibelleServeur));
  SetCaption(LoadResString(RS_TitreSaisieLibellesServeur));
  BtnAnnuler->SetCaption(LoadResString(RS_Annuler));
  BtnValider->SetCaption(LoadResString(RS_Valider));
}

void TFicheSaisieLibellesServeurAdministre::Initialiser(StringView ANom, StringView ADescription) {
  EditNom->SetText(ANom);
  EditDescription->SetText(ADescription);
  // Setting an unchanged text fires nothing: the button's state is set here in any case.
  EditNomChange();
}

void TFicheSaisieLibellesServeurAdministre::EditNomChange() { BtnValider->SetEnabled(!EditNom->Text().empty()); }

String TFicheSaisieLibellesServeurAdministre::GetNom() const { return EditNom->Text(); }

String TFicheSaisieLibellesServeurAdministre::GetDescriptif() const { return EditDescription->Text(); }

bool TSaisieLibellesServeurAdministre::Saisir(StringView, String& ANom, String& ADescriptif) {
  // This local owner has no parent and holds the form, so the form goes away on either return; the
  // texts are therefore read before leaving.
  TComponent proprietaire(nullptr);
  auto& fiche = Creer<TFicheSaisieLibellesServeurAdministre>(proprietaire);
  fiche.Initialiser(ANom, ADescriptif);
  if (fiche.ShowModal() != mrOk) return false;
  ANom = fiche.GetNom();
  ADescriptif = fiche.GetDescriptif();
  return true;
}

}  // namespace orv
