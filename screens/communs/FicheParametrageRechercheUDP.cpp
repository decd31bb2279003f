/*
 * Lets the user edit the port and the IPv4 multicast group of the server search, and hands them
 * back once the window is validated. Preparer fills the two fields and keeps the defaults for the
 * reset button. Each field is checked when the focus leaves it, and ParametresSaisis converts both
 * texts again after the modal loop ends. ParametrerRechercheUDP runs these steps in order and
 * writes to the caller's parameters only after a successful conversion.
 */
#include "screens/communs/FicheParametrageRechercheUDP.h"

#include "comm/channels/AdresseSocket.h"
#include "comm/channels/Ports.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_ConnexionServeur.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// An IPv4 address without port, as the group field must hold.
bool EstAdresseIPv4(StringView ATexte, sockaddr_storage& AAdresse) {
  // The colon test comes before the parser, so a text that carries a port after the address is
  // refused here whatever the parser accepts.
  if (ATexte.empty() || ATexte.find(u':') != StringView::npos) return false;
  return TexteVersAdresseSocket(kFamilleIPv4, ATexte, AAdresse);
}

}  // namespace

TFicheParametrageRechercheUDP::TFicheParametrageRechercheUDP(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  // The 34-pixel button band leaves 70 of the 104 pixels of height for the two rows of fields,
  // placed at 10 and 40.
  DefinirTailleClient(*this, 330, 104);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  SetCaption(LoadResString(RS_TitreParametrageRechercheUDP));

  LabelPort = &CreerLibelleDialogue(*this, *this, LoadResString(RS_LibellePortUDP), 10, 14);
  EditPort = &CreerChampDialogue(*this, *this, 170, 10, 70, 64);
  EditPort->OnExit = [this](TComponent&) { EditPortExit(); };
  LabelGroupeMulticastIPV4 = &CreerLibelleDialogue(*this, *this, LoadResString(RS_LibelleGroupeMulticast), 10, 44);
  EditAdresseMulticastIPV4 = &CreerChampDialogue(*this, *this, 170, 40, 150, 64);
  EditAdresseMulticastIPV4->OnExit = [this](TComponent&) { EditAdresseMulticastIPV4Exit(); };

  PanelBtns = &Creer<TKBSkinPanel>(*this);
  PanelBtns->SetParent(this);
  PanelBtns->SetBevelOuter(bvNone);
  PanelBtns->SetShowCaption(false);
  PanelBtns->SetParentColor(true);
  PanelBtns->SetAlign(alBottom);
  PanelBtns->SetHeight(34);
  const TRect marges{6, 6, 6, 6};
  // mrNone keeps the window open: the button refills the fields and the user still has to validate
  // or cancel.
  BoutonReInitialiser =
      &CreerBoutonDialogue(*this, *PanelBtns, LoadResString(RS_Reinitialiser), mrNone, alLeft, marges);
  BoutonReInitialiser->OnClick = [this](TComponent&) { BoutonReInitialiserClick(); };
  BoutonAnnuler = &CreerBoutonDialogue(*this, *PanelBtns, LoadResString(RS_Annuler), mrCancel, alRight, marges);
  BoutonAnnuler->SetCancel(true);
  BoutonValider = &CreerBoutonDialogue(*this, *PanelBtns, LoadResString(RS_Valider), mrOk, alRight, marges);
}

void TFicheParametrageRechercheUDP::Preparer(const TypeParametresRechercheUDP& AParametres,
                                             const TypeParametresRechercheUDP& ADefauts) {
  FDefauts = ADefauts;
  EditPort->SetText(TexteDePort(AParametres.Port));
  // A group of another family, such as an unset one, shows as an empty field instead of being
  // formatted as IPv4.
  EditAdresseMulticastIPV4->SetText(
      AParametres.AdresseGroupe.ss_family == kFamilleIPv4 ? AdresseSocketVersTexte(AParametres.AdresseGroupe) : u"");
}

TypeParametresRechercheUDP TFicheParametrageRechercheUDP::ParametresSaisis() const {
  TypeParametresRechercheUDP parametres;
  // The conversions can raise on a text that is not usable, so the caller must be ready to catch.
  parametres.Port = PortDeTexte(Trim(EditPort->Text()));
  parametres.AdresseGroupe = AdresseSocketDeTexte(kFamilleIPv4, Trim(EditAdresseMulticastIPV4->Text()));
  return parametres;
}

void TFicheParametrageRechercheUDP::BoutonReInitialiserClick() {
  // Going through Preparer changes the fields alone; the caller's parameters stay as they were
  // until validation.
  Preparer(FDefauts, FDefauts);
  if (EditPort->CanFocus()) EditPort->SetFocus();
}

void TFicheParametrageRechercheUDP::EditPortExit() {
  // When the focus goes to the cancel button the check is skipped, otherwise a wrong port would
  // bring up a message and pull the focus back from it.
  if (ActiveControl() == BoutonAnnuler) return;
  const String texte(Trim(EditPort->Text()));
  if (texte.empty()) return;
  uint16_t port = 0;
  String message;
  const bool valide = VerifierTextePort(texte, true, {}, port, message);
  // The message and the verdict are handled apart: a text may be accepted and still have something
  // to tell the user.
  if (!message.empty()) AfficherInformation(message, Caption());
  if (!valide && EditPort->CanFocus()) EditPort->SetFocus();
}

void TFicheParametrageRechercheUDP::EditAdresseMulticastIPV4Exit() {
  // The reset button is exempt as well as cancel, because its click replaces the text that would
  // be checked.
  if (ActiveControl() == BoutonAnnuler || ActiveControl() == BoutonReInitialiser) return;
  const String texte = EditAdresseMulticastIPV4->Text();
  sockaddr_storage adresse;
  if (EstAdresseIPv4(Trim(texte), adresse)) return;
  AfficherInformation(Format(LoadResString(RS_AdresseIPV4Invalide_S), {texte}), Caption());
  if (EditAdresseMulticastIPV4->CanFocus()) EditAdresseMulticastIPV4->SetFocus();
}

bool ParametrerRechercheUDP(TypeParametresRechercheUDP& AParametres, const TypeParametresRechercheUDP& ADefauts) {
  TFicheParametrageRechercheUDP fiche(nullptr);
  fiche.Preparer(AParametres, ADefauts);
  if (fiche.ShowModal() != mrOk) return false;
  try {
    // The assignment happens after both fields have been converted, so a failure cannot leave the
    // caller with a new port and an old group.
    AParametres = fiche.ParametresSaisis();
  } catch (const Exception& e) {
    // A field left wrong by a validation that skipped its check: the parameters stay.
    AfficherInformation(e.Message(), fiche.Caption());
    return false;
  }
  return true;
}

}  // namespace orv
