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
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

TKBLabel& LibelleParametrage(TKBSkinForm& AFiche, StringView ACaption, int32_t ATop) {
  auto& libelle = Creer<TKBLabel>(AFiche);
  libelle.SetParent(&AFiche);
  libelle.SetAutoSize(true);
  libelle.SetLeft(10);
  libelle.SetTop(ATop + 4);
  libelle.SetCaption(LoadResString(ACaption));
  return libelle;
}

TKBEdit& ChampParametrage(TKBSkinForm& AFiche, int32_t ATop, int32_t ALargeur) {
  auto& champ = Creer<TKBEdit>(AFiche);
  champ.SetParent(&AFiche);
  champ.SetBounds(170, ATop, ALargeur, champ.Height());
  champ.SetMaxLength(64);
  return champ;
}

TKBButton& BoutonReglage(TKBSkinForm& AFiche, TKBSkinPanel& APanneau, StringView ACaption, TAlign AAlign) {
  auto& bouton = Creer<TKBButton>(AFiche);
  bouton.SetParent(&APanneau);
  bouton.SetAutoSize(false);
  bouton.SetBounds(0, 0, 80, 22);
  bouton.SetAlignWithMargins(true);
  bouton.Margins().SetBounds(6, 6, 6, 6);
  bouton.SetAlign(AAlign);
  bouton.SetCaption(LoadResString(ACaption));
  return bouton;
}

// An IPv4 address without port, as the group field must hold.
bool EstAdresseIPv4(StringView ATexte, sockaddr_storage& AAdresse) {
  if (ATexte.empty() || ATexte.find(u':') != StringView::npos) return false;
  return TexteVersAdresseSocket(kFamilleIPv4, ATexte, AAdresse);
}

}  // namespace

TFicheParametrageRechercheUDP::TFicheParametrageRechercheUDP(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 330, 104);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  SetCaption(LoadResString(RS_TitreParametrageRechercheUDP));

  LabelPort = &LibelleParametrage(*this, RS_LibellePortUDP, 10);
  EditPort = &ChampParametrage(*this, 10, 70);
  EditPort->OnExit = [this](TComponent&) { EditPortExit(); };
  LabelGroupeMulticastIPV4 = &LibelleParametrage(*this, RS_LibelleGroupeMulticast, 40);
  EditAdresseMulticastIPV4 = &ChampParametrage(*this, 40, 150);
  EditAdresseMulticastIPV4->OnExit = [this](TComponent&) { EditAdresseMulticastIPV4Exit(); };

  PanelBtns = &Creer<TKBSkinPanel>(*this);
  PanelBtns->SetParent(this);
  PanelBtns->SetBevelOuter(bvNone);
  PanelBtns->SetShowCaption(false);
  PanelBtns->SetParentColor(true);
  PanelBtns->SetAlign(alBottom);
  PanelBtns->SetHeight(34);
  BoutonReInitialiser = &BoutonReglage(*this, *PanelBtns, RS_Reinitialiser, alLeft);
  BoutonReInitialiser->OnClick = [this](TComponent&) { BoutonReInitialiserClick(); };
  BoutonAnnuler = &BoutonReglage(*this, *PanelBtns, RS_Annuler, alRight);
  BoutonAnnuler->SetModalResult(mrCancel);
  BoutonAnnuler->SetCancel(true);
  BoutonValider = &BoutonReglage(*this, *PanelBtns, RS_Valider, alRight);
  BoutonValider->SetModalResult(mrOk);
}

void TFicheParametrageRechercheUDP::Preparer(const TypeParametresRechercheUDP& AParametres,
                                             const TypeParametresRechercheUDP& ADefauts) {
  FDefauts = ADefauts;
  EditPort->SetText(TexteDePort(AParametres.Port));
  EditAdresseMulticastIPV4->SetText(
      AParametres.AdresseGroupe.ss_family == kFamilleIPv4 ? AdresseSocketVersTexte(AParametres.AdresseGroupe) : u"");
}

TypeParametresRechercheUDP TFicheParametrageRechercheUDP::ParametresSaisis() const {
  TypeParametresRechercheUDP parametres;
  parametres.Port = PortDeTexte(Trim(EditPort->Text()));
  parametres.AdresseGroupe = AdresseSocketDeTexte(kFamilleIPv4, Trim(EditAdresseMulticastIPV4->Text()));
  return parametres;
}

void TFicheParametrageRechercheUDP::BoutonReInitialiserClick() {
  Preparer(FDefauts, FDefauts);
  if (EditPort->CanFocus()) EditPort->SetFocus();
}

void TFicheParametrageRechercheUDP::EditPortExit() {
  if (ActiveControl() == BoutonAnnuler) return;
  const String texte(Trim(EditPort->Text()));
  if (texte.empty()) return;
  uint16_t port = 0;
  String message;
  const bool valide = VerifierTextePort(texte, true, {}, port, message);
  if (!message.empty()) AfficherInformation(message, Caption());
  if (!valide && EditPort->CanFocus()) EditPort->SetFocus();
}

void TFicheParametrageRechercheUDP::EditAdresseMulticastIPV4Exit() {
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
    AParametres = fiche.ParametresSaisis();
  } catch (const Exception& e) {
    // A field left wrong by a validation that skipped its check: the parameters stay.
    AfficherInformation(e.Message(), fiche.Caption());
    return false;
  }
  return true;
}

}  // namespace orv
