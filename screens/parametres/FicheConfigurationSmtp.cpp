/*
 * Builds the dialog around a frame created from AParametres, with the two buttons on a panel along
 * the bottom. The dialog copies none of the settings: GetConfigSmtp asks the frame at each call,
 * so the caller must read the result before freeing the dialog.
 */
#include "screens/parametres/FicheConfigurationSmtp.h"

#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_ParametresMessagerie.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

TFicheConfigurationSmtp::TFicheConfigurationSmtp(TComponent* AOwner,
                                                 const Ref<IInformationApplication>& AInformationApplication,
                                                 const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                                 const Ref<IAttente>& AAttente, const TypeParametresSmtp& AParametres)
    : TKBSkinForm(AOwner, 1) {
  SetPosition(poMainFormCenter);
  SetCaption(LoadResString(RS_TitreParametresServeurSmtp));
  Frame = &Creer<TFrameParametresMessagerie>(*this, AInformationApplication, ASessionsHttp, AAttente, AParametres);
  // The size is read from the frame before alClient is set, since from then on the frame follows
  // the window and its designed size is lost.
  DefinirTailleClient(*this, Frame->Width(), Frame->Height() + 56);
  Frame->SetParent(this);
  Frame->SetAlign(alClient);

  pnlBoutons = &Creer<TKBSkinPanel>(*this);
  pnlBoutons->SetParent(this);
  pnlBoutons->SetBevelOuter(bvNone);
  pnlBoutons->SetShowCaption(false);
  pnlBoutons->SetParentColor(true);
  pnlBoutons->SetAlign(alBottom);
  pnlBoutons->SetHeight(28);
  const TRect marges{4, 3, 6, 3};
  btnAnnuler = &CreerBoutonDialogue(*this, *pnlBoutons, LoadResString(RS_Annuler), mrCancel, alRight, marges);
  btnAnnuler->SetCancel(true);
  // With mrNone the button does not close the dialog by itself; btnValiderClick sets mrOk once
  // VerifierSaisie has accepted the entry.
  btnValider = &CreerBoutonDialogue(*this, *pnlBoutons, LoadResString(RS_Valider), mrNone, alRight, marges);
  btnValider->OnClick = [this](TComponent&) { btnValiderClick(); };
}

TypeConfigSmtp TFicheConfigurationSmtp::GetConfigSmtp() { return Frame->GetConfigSmtp(); }

void TFicheConfigurationSmtp::btnValiderClick() {
  if (Frame->VerifierSaisie()) SetModalResult(mrOk);
}

}  // namespace orv
