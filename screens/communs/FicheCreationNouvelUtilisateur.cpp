/*
 * Asks for the names, login and twice-typed password of a first super-administrator, and gives
 * them back only once the password meets the policy. SaisirPremierSuperAdministrateur drives the
 * window: Preparer stores the policy, the fields receive their first values, and the modal display
 * runs FormShow, which fits the height and makes the rules viewer. Each change of a field goes
 * through EditChange, which decides whether OK is enabled, and OK goes through BtnOKClick, which
 * may keep the window open. TFormulaireCreationUtilisateurAS offers the same dialog to callers
 * that hold plain strings.
 */
#include "screens/communs/FicheCreationNouvelUtilisateur.h"

#include <vector>

#include "platform/rtl/Format.h"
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

namespace {

constexpr int kGauche = 10;
// The panel's width less the left and right margins: 297 - 10 - 15 = 272.
constexpr int kLargeurChamp = 297 - kGauche - 15;

// The rectangle carries margins, in the order left, top, right, bottom, and not a position.
void AlignerEnHautCreation(TControl& AControle, TWinControl& AParent, int AMargeHaut, int AMargeDroite = 0) {
  AlignerEnHautDialogue(AControle, AParent, TRect{kGauche, AMargeHaut, AMargeDroite, 0});
}

}  // namespace

TFicheCreationNouvelUtilisateur::TFicheCreationNouvelUtilisateur(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 751, 297);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});

  PanelBouton = &CreerPanneauDialogue(*this, *this, alBottom, 26);
  const TRect marges{0, 2, 6, 2};
  BtnCancel = &CreerBoutonDialogue(*this, *PanelBouton, LoadResString(RS_AnnulerSaisie), mrCancel, alRight, marges);
  BtnCancel->SetWidth(69);
  BtnCancel->SetCancel(true);
  BtnOK = &CreerBoutonDialogue(*this, *PanelBouton, LoadResString(RS_ValiderSaisie), mrOk, alRight, marges);
  BtnOK->SetWidth(69);
  BtnOK->SetDefault(true);
  BtnOK->OnClick = [this](TComponent&) { BtnOKClick(); };

  PanelMotDePasse = &CreerPanneauDialogue(*this, *this, alLeft, 297);
  TKBSkinPanel& p = *PanelMotDePasse;
  LabelExplication = &CreerLibelleDialogue(*this, p, u"", kGauche, 0);
  LabelExplication->SetWordWrap(true);
  LabelExplication->SetVisible(false);
  AlignerEnHautCreation(*LabelExplication, p, 8, 15);
  // Makes one label and its field and stores both in the members passed by reference. AFabrique
  // decides between a plain and a password field, and AChamp takes its type from the member. Every
  // field made here reports its changes to EditChange, so a new field added this way needs no
  // other wiring.
  const auto ligne = [&](TKBLabel*& ALabel, StringView ATexte, auto*& AChamp, auto AFabrique) {
    ALabel = &CreerLibelleDialogue(*this, p, ATexte, kGauche, 0);
    AlignerEnHautCreation(*ALabel, p, 8);
    AChamp = &AFabrique();
    AlignerEnHautCreation(*AChamp, p, 2, 15);
    AChamp->OnChange = [this](TComponent&) { EditChange(); };
  };
  const auto champ = [&]() -> TKBEdit& { return CreerChampDialogue(*this, p, kGauche, 0, kLargeurChamp, 255); };
  const auto motDePasse = [&]() -> TKBEditPassword& {
    return CreerChampMotDePasse(*this, p, kGauche, 0, kLargeurChamp, 255);
  };
  ligne(LabelNom, LoadResString(RS_NomUtilisateur), EditNom, champ);
  ligne(LabelPrenom, LoadResString(RS_PrenomUtilisateur), EditPrenom, champ);
  ligne(LabelLogin, LoadResString(RS_IdentifiantDeConnexion), EditLogin, champ);
  // The caption stays empty until Preparer, which puts the minimum length in it.
  ligne(LblMotDePasse, u"", EditMotDePasse, motDePasse);
  ligne(LblConfirmationMDP, LoadResString(RS_ConfirmationDuMotDePasse), EditMotDePasseConf, motDePasse);

  PanelMessages = &CreerPanneauDialogue(*this, *this, alClient, 0);
  PanelMessages->SetAlignWithMargins(true);
  PanelMessages->Margins().SetBounds(kGauche, 8, 8, 0);
  OnShow = [this](TComponent&) { FormShow(); };
}

// Comes before the window is shown, because FormShow builds the viewer from the policy kept here,
// and once per window, because each call makes another policy link.
void TFicheCreationNouvelUtilisateur::Preparer(TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                                               StringView AExplication,
                                               const Ref<IInformationApplication>& AInformation) {
  FOptions = AOptions;
  FTailleMinMotDePasse = ATailleMin;
  LblMotDePasse->SetCaption(Format(LoadResString(RS_SaisieDuMotDePasse_D), {ATailleMin}));
  FLabelPolitique = &CreerLienPolitique(*this, *PanelBouton, AInformation);
  FLabelPolitique->SetLeft(kGauche);
  FLabelPolitique->SetTop(5);
  // OK starts disabled; EditChange enables it when the fields are complete.
  BtnOK->SetEnabled(false);
  DefinirTailleClient(*this, LblConfirmationMDP->Width() + PanelMotDePasse->Width() + 10, ClientHeight());
  PanelBouton->SetLeft(5);
  if (!AExplication.empty()) {
    LabelExplication->SetCaption(AExplication);
    LabelExplication->SetVisible(true);
    TRect taille;
    LabelExplication->CalculerTailleAuto(taille, kLargeurChamp, true);
  }
}

// The height is worked out at display time because it depends on where the last field ends up,
// which varies with the optional explanation. It is the bottom of the confirmation field with its
// margins, plus the button panel with its own; the width is kept.
void TFicheCreationNouvelUtilisateur::FormShow() {
  const int32_t basChamps = EditMotDePasseConf->Top() + EditMotDePasseConf->Height() +
                            EditMotDePasseConf->Margins().Bottom() + PanelMotDePasse->Margins().Bottom();
  DefinirTailleClient(
      *this, ClientWidth(),
      basChamps + PanelBouton->Height() + PanelBouton->Margins().Top() + PanelBouton->Margins().Bottom());
  // Made once, even if FormShow runs again, with the options and minimum length Preparer stored.
  if (!FViewer) {
    FViewer = &TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(*PanelMessages, FTailleMinMotDePasse,
                                                                            FOptions, false, false);
    FViewer->SetAlign(alTop);
  }
}

void TFicheCreationNouvelUtilisateur::Activate() {
  TKBSkinForm::Activate();
  // Later activations leave the focus where the user had put it.
  if (FFocusDonne) return;
  FFocusDonne = true;
  if (EditNom->CanFocus()) EditNom->SetFocus();
}

// Works on trimmed texts, so a field holding only spaces counts as empty, and a login of " ab "
// has the two characters required while " a " has not. The password policy is not tested here but
// in BtnOKClick.
void TFicheCreationNouvelUtilisateur::EditChange() {
  const String motDePasse(Trim(EditMotDePasse->Text()));
  const String confirmation(Trim(EditMotDePasseConf->Text()));
  BtnOK->SetEnabled(!Trim(EditNom->Text()).empty() && !Trim(EditPrenom->Text()).empty() &&
                    Trim(EditLogin->Text()).size() >= 2 && !motDePasse.empty() && motDePasse == confirmation);
}

// The button already carries mrOk, so closing is the default: each refusal must set the modal
// result back to mrNone to keep the window open.
void TFicheCreationNouvelUtilisateur::BtnOKClick() {
  if (EditMotDePasse->Text() != EditMotDePasseConf->Text()) {
    SetModalResult(mrNone);
    return;
  }
  // The password may equal neither the names nor the login.
  const std::vector<String> interdites{String(Trim(EditNom->Text())), String(Trim(EditPrenom->Text())),
                                       String(Trim(EditLogin->Text()))};
  // The check below dereferences FViewer, so it is made here if the window has not been shown yet.
  if (!FViewer) FormShow();
  // The policy is applied to the trimmed password, the same text the caller receives on OK. This
  // working copy is wiped as soon as the check is done, before the result is used.
  String motDePasse(Trim(EditMotDePasse->Text()));
  const bool valide = TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(
      FTailleMinMotDePasse, FOptions, motDePasse, interdites, true, false, *FViewer);
  EffacerChaine(motDePasse);
  if (!valide) SetModalResult(mrNone);
}

bool SaisirPremierSuperAdministrateur(StringView ACaption, StringView AExplication,
                                      TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                                      const Ref<IInformationApplication>& AInformation, String& ANom, String& APrenom,
                                      TypeLoginOffusque& ALogin, TypeMotDePasseOffusque& AMotDePasse) {
  // A local window without an owner: it lives until the function returns, which is why its fields
  // can still be read after ShowModal.
  TFicheCreationNouvelUtilisateur fiche(nullptr);
  fiche.SetCaption(ACaption.empty() ? LoadResString(RS_TitreCreationPremierSuperAdministrateur) : String(ACaption));
  fiche.Preparer(AOptions, ATailleMin, AExplication, AInformation);
  fiche.EditNom->SetText(ANom);
  fiche.EditPrenom->SetText(APrenom);
  fiche.EditLogin->SetText(ALogin.ValeurEnClair());
  {
    // Both password fields receive the incoming value, so a dialog opened again after a refusal
    // needs no retyping. The clear copy is wiped once the two fields hold it.
    String motDePasse = AMotDePasse.ValeurEnClair();
    fiche.EditMotDePasse->SetText(motDePasse);
    fiche.EditMotDePasseConf->SetText(motDePasse);
    EffacerChaine(motDePasse);
  }
  const bool valide = fiche.ShowModal() == mrOk;
  // The caller's variables are written only in this branch, which leaves them as they were on a
  // cancel.
  if (valide) {
    ANom = Trim(fiche.EditNom->Text());
    APrenom = Trim(fiche.EditPrenom->Text());
    ALogin = TypeLoginOffusque::Create(Trim(fiche.EditLogin->Text()));
    String motDePasse(Trim(fiche.EditMotDePasse->Text()));
    AMotDePasse = TypeMotDePasseOffusque::Create(motDePasse);
    EffacerChaine(motDePasse);
  }
  // Done on OK and on cancel alike, and only after the password has been read above.
  fiche.EditMotDePasse->SetText(u"");
  fiche.EditMotDePasseConf->SetText(u"");
  return valide;
}

bool TFormulaireCreationUtilisateurAS::SaisirUtilisateur(StringView ATitre, StringView AExplication,
                                                         TypeOptionsGenerationMotDePasse AOptionsMotDePasse,
                                                         int32_t ATailleMinMotDePasse,
                                                         const Ref<IInformationApplication>& AInformationApplication,
                                                         String& ANom, String& APrenom, String& ALogin,
                                                         String& AMotDePasse) {
  TypeLoginOffusque login = TypeLoginOffusque::Create(ALogin);
  TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(AMotDePasse);
  if (!SaisirPremierSuperAdministrateur(ATitre, AExplication, AOptionsMotDePasse, ATailleMinMotDePasse,
                                        AInformationApplication, ANom, APrenom, login, motDePasse))
    return false;
  ALogin = login.ValeurEnClair();
  // The old password is wiped before the assignment, which could otherwise release its buffer with
  // the text still in it.
  EffacerChaine(AMotDePasse);
  AMotDePasse = motDePasse.ValeurEnClair();
  return true;
}

}  // namespace orv
