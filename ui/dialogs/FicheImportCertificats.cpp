/*
 * Imports the certificates of a chosen file into one named store of the machine or the user.
 * LireFichier turns the path and pass phrase into FLus and the visible list; Importer calls it
 * again, then opens the store and adds each certificate. Both catch Exception, show its message
 * and return false, so the window stays open for another try.
 */
#include "ui/dialogs/FicheImportCertificats.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "system/crypto/MagasinCertificats.h"
#include "ui/controls/KBDialogueSystemeFichiers.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_Certificats.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/FicheAfficherCertificat.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLargeurImport = 560;

}  // namespace

// Only builds the controls and keeps the store's name and scope; no file is read and no store
// opened before a button is pressed.
TFicheImportCertificats::TFicheImportCertificats(TComponent* AOwner, StringView ATitre, StringView AMagasin,
                                                 bool AMachine)
    : TKBSkinForm(AOwner, 1), FMagasin(AMagasin), FMachine(AMachine) {
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  SetCaption(ATitre);
  LabelFichier = &CreerLibelleDialogue(*this, *this, LoadResString(RS_FichierAImporter), 10, 10);
  EditFichier = &CreerChampDialogue(*this, *this, 10, 28, kLargeurImport - 120, 4096);
  BoutonParcourir = &CreerBoutonDialogue(*this, *this, LoadResString(RS_ParcourirCertificats), mrNone, alNone, TRect{},
                                         kLargeurImport - 100, 28);
  BoutonParcourir->SetWidth(90);
  BoutonParcourir->OnClick = [this](TComponent&) { BoutonParcourirClick(); };
  LabelMotDePasse = &CreerLibelleDialogue(*this, *this, LoadResString(RS_MotDePasseFichierPkcs12), 10, 62);
  EditMotDePasse = &Creer<TKBEditPassword>(*this);
  EditMotDePasse->SetParent(this);
  EditMotDePasse->SetBounds(10, 80, 240, EditMotDePasse->Height());
  BoutonLire = &CreerBoutonDialogue(*this, *this, LoadResString(RS_LireLeFichier), mrNone, alNone, TRect{}, 260, 80);
  BoutonLire->SetWidth(110);
  BoutonLire->OnClick = [this](TComponent&) { LireFichier(); };
  LabelCertificats = &CreerLibelleDialogue(*this, *this, LoadResString(RS_CertificatsDuFichier), 10, 114);
  ListeCertificats = &CreerListeDialogue(*this, *this, TRect{10, 132, kLargeurImport - 10, 272},
                                         {{RS_DelivreA, 200}, {RS_DelivrePar, 200}, {RS_DateExpiration, 110}});
  LabelMagasin = &CreerLibelleDialogue(
      *this, *this, Format(LoadResString(AMachine ? RS_MagasinMachine_S : RS_MagasinUtilisateur_S), {FMagasin}), 10,
      282);
  BoutonImporter = &CreerBoutonDialogue(*this, *this, LoadResString(RS_ImporterCertificats), mrNone, alNone, TRect{},
                                        kLargeurImport - 180, 308);
  BoutonImporter->SetDefault(true);
  // The window closes with mrOk only after a successful import, which is why the button itself
  // carries mrNone.
  BoutonImporter->OnClick = [this](TComponent&) {
    if (Importer()) SetModalResult(mrOk);
  };
  BoutonAnnuler = &CreerBoutonDialogue(*this, *this, LoadResString(RS_BoutonAnnulerCertificat), mrCancel, alNone,
                                       TRect{}, kLargeurImport - 90, 308);
  BoutonAnnuler->SetCancel(true);
  DefinirTailleClient(*this, kLargeurImport, 340);
}

// A new choice empties the list and FLus, so certificates of the previous file are not shown under
// the new path. Cancelling the file dialog leaves everything in place.
void TFicheImportCertificats::BoutonParcourirClick() {
  String fichier = EditFichier->Text();
  if (!TKBDialogueFichiers::ChoisirFichier(fichier, LoadResString(RS_FiltreFichiersCertificats), u"", u"",
                                           LoadResString(RS_ChoixFichierCertificats), u"", {}, this))
    return;
  EditFichier->SetText(fichier);
  ListeCertificats->Items().Clear();
  FLus.clear();
}

// Both the list and FLus are emptied first, so after a failure neither holds results of an earlier
// reading.
bool TFicheImportCertificats::LireFichier() {
  ListeCertificats->Items().Clear();
  FLus.clear();
  const String fichier = EditFichier->Text();
  if (fichier.empty()) {
    AfficherErreur(LoadResString(RS_AucunFichierChoisi));
    return false;
  }
  try {
    FLus = LireCertificatsFichier(fichier, EditMotDePasse->Text());
  } catch (const Exception& e) {
    AfficherErreur(e.Message());
    return false;
  }
  // Rows follow the order of FLus, and the caption and two sub-items fill the three columns in the
  // order the constructor declared them.
  for (const Ref<ICertificat>& c : FLus) {
    TListItem& ligne = ListeCertificats->Items().Add();
    ligne.SetCaption(NomAffichageCertificat(*c));
    ligne.SubItems().Add(NomAffichageCertificat(*c, true));
    ligne.SubItems().Add(DateExpirationCertificat(*c));
  }
  return true;
}

// Reading again makes the import match the path and pass phrase now in the fields, even if they
// changed since the last reading or the read button was never pressed.
bool TFicheImportCertificats::Importer() {
  if (!LireFichier()) return false;
  try {
    // Opened after the reading has succeeded, so an unreadable file does not touch the store.
    const Ref<IMagasinCertificats> magasin = OuvrirMagasinSysteme(FMagasin, FMachine);
    for (const Ref<ICertificat>& c : FLus) magasin->Ajouter(c, u"");
  } catch (const Exception& e) {
    AfficherErreur(e.Message());
    return false;
  }
  return true;
}

}  // namespace orv
