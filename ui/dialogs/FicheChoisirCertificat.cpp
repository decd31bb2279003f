/*
 * Lists the certificates of a store and gives back the one selected. FCertificats and the rows are
 * filled together in the same order, and Selection relies on this to go from a row index to a
 * certificate. The buttons follow the selection through ActualiserBoutons, called on each
 * selection event and once after filling. Sorting or removing rows alone would break the link.
 */
#include "ui/dialogs/FicheChoisirCertificat.h"

#include "platform/win/Ressources.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_Certificats.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/FicheAfficherCertificat.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLargeurChoix = 600;

}  // namespace

TFicheChoisirCertificat::TFicheChoisirCertificat(TComponent* AOwner, const Ref<IMagasinCertificats>& AMagasin)
    : TKBSkinForm(AOwner, 1) {
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  SetCaption(LoadResString(RS_TitreChoixCertificat));
  LabelConsigne = &CreerLibelleDialogue(*this, *this, LoadResString(RS_ConsigneChoixCertificat), 10, 10);
  // The four columns take 170 + 170 + 100 + 130 = 570 of the list's 580 pixels.
  ListeCertificats = &CreerListeDialogue(
      *this, *this, TRect{10, 28, kLargeurChoix - 10, 228},
      {{RS_DelivreA, 170}, {RS_DelivrePar, 170}, {RS_DateExpiration, 100}, {RS_NomConvivialCertificat, 130}});
  ListeCertificats->OnSelectItem = [this](TComponent&, TListItem&, bool) { ActualiserBoutons(); };
  // With mrNone a click leaves this window open while the certificate is shown over it.
  BoutonAfficher =
      &CreerBoutonDialogue(*this, *this, LoadResString(RS_AfficherLeCertificat), mrNone, alNone, TRect{}, 10, 238);
  BoutonAfficher->SetWidth(140);
  BoutonAfficher->OnClick = [this](TComponent&) {
    // Holds its own reference to the certificate for as long as the display window is open.
    if (Ref<ICertificat> c = Selection()) {
      TFicheAfficherCertificat fiche(nullptr, c);
      fiche.ShowModal();
    }
  };
  BoutonOK = &CreerBoutonDialogue(*this, *this, LoadResString(RS_BoutonOKCertificat), mrOk, alNone, TRect{},
                                  kLargeurChoix - 180, 238);
  BoutonOK->SetDefault(true);
  BoutonAnnuler = &CreerBoutonDialogue(*this, *this, LoadResString(RS_BoutonAnnulerCertificat), mrCancel, alNone,
                                       TRect{}, kLargeurChoix - 90, 238);
  BoutonAnnuler->SetCancel(true);
  DefinirTailleClient(*this, kLargeurChoix, 270);

  // Without a store the list stays empty, and OK can never be enabled.
  if (AMagasin) FCertificats = AMagasin->Lister();
  for (const Ref<ICertificat>& c : FCertificats) {
    TListItem& ligne = ListeCertificats->Items().Add();
    ligne.SetCaption(NomAffichageCertificat(*c));
    ligne.SubItems().Add(NomAffichageCertificat(*c, true));
    ligne.SubItems().Add(DateExpirationCertificat(*c));
    ligne.SubItems().Add(c->NomConvivial());
  }
  // Sets the opening state: with no row selected, both buttons start disabled.
  ActualiserBoutons();
}

Ref<ICertificat> TFicheChoisirCertificat::Selection() const {
  const TListItem* ligne = ListeCertificats->Selected();
  // No selected row, or an index outside the list, gives null rather than a read past the vector.
  if (!ligne || ligne->Index() < 0 || static_cast<size_t>(ligne->Index()) >= FCertificats.size()) return nullptr;
  return FCertificats[static_cast<size_t>(ligne->Index())];
}

void TFicheChoisirCertificat::ActualiserBoutons() {
  const bool choisi = static_cast<bool>(Selection());
  BoutonOK->SetEnabled(choisi);
  BoutonAfficher->SetEnabled(choisi);
}

}  // namespace orv
