/*
 * Shows an authorization address to the user as a browser button, a QR code and copyable text, and
 * polls until the authorization gets a final answer.
 * TLancementAuthNavigateurFenetre::ExecuterModal creates the form, runs it and copies the answer
 * out. The constructor starts a timer whose tmPullTimer sends one request at a time; a pending
 * answer waits for the next tick, another one closes the form with mrOk. FRequeteEnCours marks the
 * running request so that closing can interrupt it, and FVivante tells a returning request whether
 * the form still exists.
 */
#include "ui/dialogs/FicheLancementAuthNavigateur.h"

#include <algorithm>

#include "platform/rtl/Casse.h"
#include "platform/rtl/CodeQR.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Image.h"
#include "platform/win/Ressources.h"
#include "system/http/ClientHttp.h"
#include "system/windows/ProcessusExternes.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_AutorisationOAuth.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/wait/KBGaugeInfinie.h"

namespace orv {

namespace {

// Shared by the form and the copy rows: the field ends at 10 + 435 = 445 and its button starts at
// 451.
constexpr int kLargeurFicheAutorisation = 491;
constexpr int kCoteImageCodeQR = 84;

TKBSkinPanel& PanneauHautAutorisation(TComponent& AProprietaire, TWinControl& AParent, int AHauteur) {
  TKBSkinPanel& panneau = CreerPanneauMiseEnPage(AProprietaire, AParent, alTop);
  panneau.SetHeight(AHauteur);
  return panneau;
}

TKBLabel& LibelleHautAutorisation(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption) {
  auto& libelle = Creer<TKBLabel>(AProprietaire);
  libelle.SetParent(&AParent);
  libelle.SetAlign(alTop);
  libelle.SetAlignWithMargins(true);
  libelle.Margins().SetBounds(10, 4, 10, 2);
  libelle.SetCaption(ACaption);
  return libelle;
}

TKBPanelTitre& TitreHautAutorisation(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption) {
  auto& titre = Creer<TKBPanelTitre>(AProprietaire);
  titre.SetParent(&AParent);
  titre.SetNiveauTitre(TT_Secondaire);
  titre.SetAlign(alTop);
  titre.SetCaption(ACaption);
  return titre;
}

// A read-only field with its copy button at its right.
void LigneCopieAutorisation(TComponent& AProprietaire, TWinControl& AParent, TKBEdit*& AEdit,
                            TKBFlatBoutonImage*& ABouton) {
  // Both controls are handed back through the reference parameters; the caller still has to attach
  // OnClick, since the two rows copy different values.
  AEdit = &Creer<TKBEdit>(AProprietaire);
  AEdit->SetParent(&AParent);
  AEdit->SetBounds(10, 4, kLargeurFicheAutorisation - 56, 22);
  AEdit->SetReadOnly(true);
  ABouton = &Creer<TKBFlatBoutonImage>(AProprietaire);
  ABouton->SetParent(&AParent);
  ABouton->SetBounds(kLargeurFicheAutorisation - 40, 3, 24, 24);
  ABouton->DefinirPicto(C_icon_copier_liste, clNone);
  ABouton->SetHint(LoadResString(RS_PressePapierAdresse));
  ABouton->SetShowHint(true);
}

// A hidden control counts for nothing, so the error label and the code rows leave no gap. A
// visible label 16 high with margins 4 and 2 counts for 22.
int HauteurAvecMargesAutorisation(const TControl& AControle) {
  if (!AControle.Visible()) return 0;
  int hauteur = AControle.Height();
  if (AControle.AlignWithMargins()) {
    const TMargins& marges = AControle.Margins();
    hauteur += marges.Top() + marges.Bottom();
  }
  return hauteur;
}

}  // namespace

// Draws one pixel per module and leaves the enlargement to the stretched TImage. When no matrix
// can be made for the address, the bitmap comes back empty and not null, so callers test Empty().
std::unique_ptr<TBitmap> CreerImageCodeQR(StringView AAdresse) {
  auto image = std::make_unique<TBitmap>();
  const TypeMatriceQR matrice = MatriceCodeQR(AAdresse, kZoneCalmeCodeQR);
  if (matrice.Cote == 0) return image;
  image->SetPixelFormat(pf32bit);
  image->SetSize(matrice.Cote, matrice.Cote);
  for (int y = 0; y < matrice.Cote; ++y) {
    uint8_t* ligne = image->ScanLine(y);
    for (int x = 0; x < matrice.Cote; ++x) {
      const uint8_t niveau = matrice.Sombre(x, y) ? 0 : 255;
      // Four bytes a pixel: for x = 2, bytes 8 to 10 take the grey level and byte 11 the opaque
      // alpha. The three colours are equal, so their order does not matter.
      ligne[4 * x] = ligne[4 * x + 1] = ligne[4 * x + 2] = niveau;
      ligne[4 * x + 3] = 255;
    }
  }
  return image;
}

bool AdresseNavigateurAutorisee(StringView AAdresse) {
  const auto commencePar = [AAdresse](StringView APrefixe) {
    return AAdresse.size() > APrefixe.size() && EgalSansCasse(AAdresse.substr(0, APrefixe.size()), APrefixe);
  };
  return commencePar(u"https://") || commencePar(u"http://");
}

TFicheLancementAuthNavigateur::TFicheLancementAuthNavigateur(TComponent* AOwner,
                                                             const TypeParametresLancementAuthNavigateur& AParametres)
    : TKBSkinForm(AOwner, 1), FParametres(AParametres) {
  SetCaption(LoadResString(RS_TitreDemandeAutorisation));
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  SetKeyPreview(true);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  DefinirTailleClient(*this, kLargeurFicheAutorisation, 393);

  HtlmViewerExplications = &Creer<TKBHTMLViewer>(*this);
  HtlmViewerExplications->SetParent(this);
  HtlmViewerExplications->SetAlign(alTop);
  HtlmViewerExplications->SetHeight(40);
  HtlmViewerExplications->SetRemoveScroll(true);

  PanelDemandes = &PanneauHautAutorisation(*this, *this, 300);
  PanelDemandes->SetTop(HtlmViewerExplications->Height());
  // Created bottom first: each new top-aligned control goes under the previous ones.
  LabelDepuisCePoste = &TitreHautAutorisation(*this, *PanelDemandes, LoadResString(RS_AuthentificationDepuisCePoste));
  PanelBoutonNavigateur = &PanneauHautAutorisation(*this, *PanelDemandes, 40);
  // The tops from 1000 to 1008 are not real positions. They lie beyond the panel's 300 pixels and
  // only their rising order matters; AjusterFenetre sets the final layout.
  PanelBoutonNavigateur->SetTop(1000);
  btnNavigateur = &Creer<TKBButton>(*this);
  btnNavigateur->SetParent(PanelBoutonNavigateur);
  btnNavigateur->SetBounds(10, 8, 300, 25);
  btnNavigateur->SetCaption(LoadResString(RS_NavigateurDemandeAutorisation));
  btnNavigateur->OnClick = [this](TComponent&) { btnNavigateurClick(); };
  LabelErreur = &LibelleHautAutorisation(*this, *PanelDemandes, LoadResString(RS_PasDeNavigateurParDefaut));
  LabelErreur->SetTop(1001);
  LabelErreur->SetWordWrap(true);
  LabelErreur->Font().SetColor(clRed);
  // Stays hidden until btnNavigateurClick fails to start a browser.
  LabelErreur->SetVisible(false);
  LabelDepuisAutrePeripherique =
      &TitreHautAutorisation(*this, *PanelDemandes, LoadResString(RS_AuthentificationDepuisAutreAppareil));
  LabelDepuisAutrePeripherique->SetTop(1002);
  LabelQRCode = &LibelleHautAutorisation(*this, *PanelDemandes, LoadResString(RS_EnFlashantQRCode));
  LabelQRCode->SetTop(1003);
  PanelFlashCode = &PanneauHautAutorisation(*this, *PanelDemandes, kCoteImageCodeQR + 8);
  PanelFlashCode->SetTop(1004);
  imgFlashCode = &Creer<TImage>(*this);
  imgFlashCode->SetParent(PanelFlashCode);
  imgFlashCode->SetBounds(10, 4, kCoteImageCodeQR, kCoteImageCodeQR);
  imgFlashCode->SetStretch(true);
  LabelAdresse = &LibelleHautAutorisation(*this, *PanelDemandes, LoadResString(RS_EnRecopiantLeCode));
  LabelAdresse->SetTop(1005);
  PanelUrl = &PanneauHautAutorisation(*this, *PanelDemandes, 30);
  PanelUrl->SetTop(1006);
  PanelEditUrl = &CreerPanneauMiseEnPage(*this, *PanelUrl, alClient);
  LigneCopieAutorisation(*this, *PanelEditUrl, edUrl, btnCopierUrl);
  btnCopierUrl->OnClick = [this](TComponent&) { btnCopierUrlClick(); };
  LabelCode = &LibelleHautAutorisation(*this, *PanelDemandes, LoadResString(RS_EnSaisissantLeCode));
  LabelCode->SetTop(1007);
  PanelCode = &PanneauHautAutorisation(*this, *PanelDemandes, 30);
  PanelCode->SetTop(1008);
  LigneCopieAutorisation(*this, *PanelCode, edCode, btnCopierCode);
  btnCopierCode->OnClick = [this](TComponent&) { btnCopierCodeClick(); };
  // Without a user code the two controls are hidden rather than left out, so edCode and the layout
  // lists can be used without null checks.
  LabelCode->SetVisible(FParametres.AvecCodeUtilisateur);
  PanelCode->SetVisible(FParametres.AvecCodeUtilisateur);

  PanelAnnuler = &PanneauHautAutorisation(*this, *this, 64);
  PanelAnnuler->SetTop(2000);
  PanelAnnuler->SetAlignWithMargins(true);
  PanelAnnuler->Margins().SetBounds(0, 6, 0, 6);
  LabelPatience = &Creer<TKBLabel>(*this);
  LabelPatience->SetParent(PanelAnnuler);
  LabelPatience->SetBounds(10, 4, 300, 16);
  LabelPatience->SetCaption(LoadResString(RS_EnAttenteAuthentification));
  KBGauge = &Creer<TKBGaugeInfinie>(*this);
  KBGauge->SetParent(PanelAnnuler);
  KBGauge->SetBounds(10, 26, 300, 15);
  KBGauge->SetStartAuto(true);
  btnAnnuler = &Creer<TKBButton>(*this);
  btnAnnuler->SetParent(PanelAnnuler);
  btnAnnuler->SetBounds(kLargeurFicheAutorisation - 170, 20, 160, 25);
  btnAnnuler->SetCaption(LoadResString(RS_AnnulerDemandeAutorisation));
  btnAnnuler->SetCancel(true);
  btnAnnuler->SetModalResult(mrCancel);

  edUrl->SetText(FParametres.Adresse);
  edCode->SetText(FParametres.Code);
  const std::unique_ptr<TBitmap> code = CreerImageCodeQR(FParametres.Adresse);
  // An address that gave no QR code leaves the picture without a graphic, the case ImageCodeQR
  // answers with its empty bitmap.
  imgFlashCode->Picture().SetGraphic(code->Empty() ? nullptr : code.get());

  tmPull = &Creer<TTimer>(*this);
  // The floor of 1 comes before the cast: a negative interval would otherwise become a huge
  // unsigned delay, and 0 would stop a VCL timer from firing.
  tmPull->SetInterval(static_cast<unsigned>(std::max(FParametres.IntervalleMs, 1)));
  tmPull->OnTimer = [this](TComponent&) { tmPullTimer(); };
  tmPull->SetEnabled(true);
  KBGauge->Demarrer();
  AjusterFenetre();
}

// The flag is lowered before the request is interrupted, so a tmPullTimer call still waiting on it
// finds the form gone when it resumes and leaves its members alone.
TFicheLancementAuthNavigateur::~TFicheLancementAuthNavigateur() {
  *FVivante = false;
  if (FRequeteEnCours) FRequeteEnCours->Interrompre();
  if (KBGauge) KBGauge->Arreter();
}

const TBitmap& TFicheLancementAuthNavigateur::ImageCodeQR() const {
  static const TBitmap vide;
  const TGraphic* image = imgFlashCode->Picture().Graphic();
  // The cast relies on the constructor, which puts nothing but a TBitmap in this picture.
  return image ? static_cast<const TBitmap&>(*image) : vide;
}

void TFicheLancementAuthNavigateur::DoShow() {
  TKBSkinForm::DoShow();
  // Read once the viewer has its width: a document laid out before keeps its first lines only.
  HtlmViewerExplications->ChargerHtml(FParametres.HtmlExplications);
  // The order matters: the client width gives the document's height, the viewer takes that height
  // and lays itself out, and only then can the window be fitted around it.
  const TRect taille = HtlmViewerExplications->CalculerTailleDocument(HtlmViewerExplications->ClientWidth());
  HtlmViewerExplications->SetHeight(taille.Height());
  HtlmViewerExplications->CalculerMiseEnPage(0);
  AjusterFenetre();
  // The gauge animates only once its window exists.
  KBGauge->Demarrer();
}

// Sizes the window from the inside out. The rows are ordered and their heights added up for
// PanelDemandes, then the three main blocks are ordered, and the bottom of PanelAnnuler gives the
// client height. Run it again after a row is shown or hidden, as btnNavigateurClick does.
void TFicheLancementAuthNavigateur::AjusterFenetre() {
  OrdonnerControlesAlignes({LabelDepuisCePoste, PanelBoutonNavigateur, LabelErreur, LabelDepuisAutrePeripherique,
                            LabelQRCode, PanelFlashCode, LabelAdresse, PanelUrl, LabelCode, PanelCode});
  int hauteur = 0;
  for (int i = 0; i < PanelDemandes->ControlCount(); ++i)
    hauteur += HauteurAvecMargesAutorisation(*PanelDemandes->Controls(i));
  PanelDemandes->SetHeight(hauteur);
  OrdonnerControlesAlignes({HtlmViewerExplications, PanelDemandes, PanelAnnuler});
  const TMargins& marges = PanelAnnuler->Margins();
  DefinirTailleClient(*this, ClientWidth(),
                      PanelAnnuler->Top() + PanelAnnuler->Height() + marges.Top() + marges.Bottom());
}

// A refused address, a launch that returns false and an exception all end the same way, with the
// error label shown. The form stays open and polling goes on, so the user can still use another
// device.
void TFicheLancementAuthNavigateur::btnNavigateurClick() {
  bool lance = false;
  if (AdresseNavigateurAutorisee(FParametres.Adresse)) {
    try {
      lance = LancerProcessusExterne(FParametres.Adresse, u"", u"", u"open", false, AffichageFenetreNormale, false);
    } catch (const std::exception&) {
      lance = false;
    }
  }
  if (lance) return;
  LabelErreur->SetVisible(true);
  AjusterFenetre();
}

void TFicheLancementAuthNavigateur::btnCopierUrlClick() { Clipboard().SetAsText(FParametres.Adresse); }

void TFicheLancementAuthNavigateur::btnCopierCodeClick() { Clipboard().SetAsText(FParametres.Code); }

void TFicheLancementAuthNavigateur::tmPullTimer() {
  // Skips the tick while a request runs or an error report is on screen; otherwise slow answers
  // would overlap and reports pile up.
  if (FRequeteEnCours || FRapportErreurEnCours) return;
  // A copy of the shared flag outlives the form. The form may be destroyed during the request or
  // the error report, so the flag is tested after each before a member is touched.
  const std::shared_ptr<bool> vivante = FVivante;
  // Local, so that the answer reaches FReponse only once the form is known to exist.
  TypeReponseLancementAuthNavigateur reponse;
  try {
    InterrogerLancementAuthNavigateur(FParametres, reponse, &FRequeteEnCours);
  } catch (...) {
    // With the form gone there is nobody left to inform, so the error is dropped.
    if (!*vivante) return;
    // Reported as any unexpected error; the polling goes on once the report is gone.
    FRapportErreurEnCours = true;
    if (TApplication* application = Application()) application->HandleException(std::current_exception());
    if (!*vivante) return;
    FRapportErreurEnCours = false;
    return;
  }
  if (!*vivante) return;
  FReponse = std::move(reponse);
  // Still pending: the timer stays on and the next tick asks again.
  if (AutorisationEnAttente(FReponse.CodeStatut, FReponse.Corps)) return;
  // Stopped before closing so that no further request starts. mrOk means that a final answer
  // arrived, not that access was granted; the caller has to read the answer's status and body.
  tmPull->SetEnabled(false);
  SetModalResult(mrOk);
}

// Runs whether the user cancels or an answer closes the form. The request is interrupted and the
// timer stopped before the base class handles the close.
void TFicheLancementAuthNavigateur::DoClose(TCloseAction& AAction) {
  if (FRequeteEnCours) FRequeteEnCours->Interrompre();
  tmPull->SetEnabled(false);
  KBGauge->Arreter();
  TKBSkinForm::DoClose(AAction);
}

// Returns true when a final answer came and writes AReponse only then. Without an owner of its
// own, the form is attached to the application's component.
bool TLancementAuthNavigateurFenetre::ExecuterModal(const TypeParametresLancementAuthNavigateur& AParametres,
                                                    TypeReponseLancementAuthNavigateur& AReponse) {
  TComponent* proprietaire = FProprietaire ? FProprietaire : &ComposantApplication();
  auto* fiche = &Creer<TFicheLancementAuthNavigateur>(*proprietaire, AParametres);
  bool ok = false;
  try {
    ok = fiche->ShowModal() == mrOk;
    // Copied out before Liberer destroys the form that holds the answer.
    if (ok) AReponse = fiche->Reponse();
  } catch (...) {
    // Freed on the exception path too; otherwise the form would stay with its owner and its timer
    // could go on polling.
    Liberer(fiche);
    throw;
  }
  Liberer(fiche);
  return ok;
}

}  // namespace orv
