/*
 * Builds two small dialogs in code, each keeping its answer in a field that the controls' events
 * update as the user acts. Initialiser sets both the field and the control that shows it. Cancel
 * does not put the earlier value back, so a caller must look at the dialog's result before reading
 * the answer.
 */
#include "assistance/fenetres/FichesParametresCourrierAssistance.h"

#include "assistance/fenetres/FicheEnvoiCourrierAssistance.h"
#include "mail/OutilsAdresseMail.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/PanneauxDialogue.h"
#include "ui/dialogs/UtilitaireAdresseEmail.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

void Boutons(TKBSkinForm& AFiche, TKBButton*& AValider, TKBButton*& AAnnuler) {
  TKBSkinPanel& bas = CreerPanneauDialogue(AFiche, AFiche, alBottom, 30);
  const TRect marges{0, 3, 6, 3};
  AAnnuler = &CreerBoutonDialogue(AFiche, bas, LoadResString(RS_FECA_Annuler), mrCancel, alRight, marges);
  AAnnuler->SetCancel(true);
  AValider = &CreerBoutonDialogue(AFiche, bas, LoadResString(RS_FCPA_Valider), mrOk, alRight, marges);
  AValider->SetDefault(true);
}

}  // namespace

TFicheCourrierParamAvances::TFicheCourrierParamAvances(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetCaption(LoadResString(RS_FCPA_Titre));
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  Boutons(*this, BtnValider, BtnAnnuler);
  // AMethode is captured by value, so each radio's handler keeps its own method after the lambda
  // has returned.
  const auto radio = [this](StringView ATexte, int AHaut, TCourrierAssistance::TypeMethodeEnvoi AMethode) {
    TKBRadioButton* r = new TKBRadioButton(this);
    r->SetParent(this);
    r->SetCaption(LoadResString(ATexte));
    r->SetBounds(10, AHaut, 380, 20);
    r->OnClick = [this, AMethode](TComponent&) { FMethode = AMethode; };
    return r;
  };
  RadioHttp = radio(RS_FCPA_ParServiceWeb, 10, TCourrierAssistance::me_Http);
  RadioSmtp = radio(RS_FCPA_ParEmail, 34, TCourrierAssistance::me_Smtp);
  RadioHttp->SetChecked(true);
  DefinirTailleClient(*this, 400, 96);
}

void TFicheCourrierParamAvances::Initialiser(TCourrierAssistance::TypeMethodeEnvoi AMethode) {
  // Set by hand because the radio below is checked without its event. A method other than me_Smtp
  // shows RadioHttp.
  FMethode = AMethode;
  (AMethode == TCourrierAssistance::me_Smtp ? RadioSmtp : RadioHttp)->SetCheckedSansEvenement(true);
}

TFicheChangementAdresseContact::TFicheChangementAdresseContact(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetCaption(LoadResString(RS_FCAC_Titre));
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  Boutons(*this, BtnValider, BtnAnnuler);
  EditAdresse = &CreerChampDialogue(*this, *this, 10, 10, 360, 255);
  EditAdresse->OnChange = [this](TComponent&) { FAdresse = EditAdresse->Text(); };
  // A copy: showing the text changes FAdresse through OnChange.
  EditAdresse->OnExit = [this](TComponent&) {
    const String adresse = FAdresse;
    TUtilitaireAdresseEmail::EditerDesAdresses(adresse, *EditAdresse);
  };
  DefinirTailleClient(*this, 380, 72);
}

void TFicheChangementAdresseContact::Initialiser(StringView AAdresse) {
  // The view may look into FAdresse itself, as in a call with Adresse(), so the text is copied
  // before the field is assigned.
  const String adresse(AAdresse);
  FAdresse = adresse;
  TUtilitaireAdresseEmail::EditerDesAdresses(adresse, *EditAdresse);
}

// The base class is asked first, and its refusal ends the matter. The result is computed before
// the font is refreshed, and the font is refreshed on a refusal too, while the dialog stays open.
bool TFicheChangementAdresseContact::CloseQuery() {
  if (!TKBSkinForm::CloseQuery()) return false;
  const bool correcte = TOutilsAdresseMail::SontCorrectementFormees(EditAdresse->Text());
  TUtilitaireAdresseEmail::SetFontPourAdresseMail(EditAdresse->Text(), EditAdresse->Font(), true);
  return correcte;
}

}  // namespace orv
