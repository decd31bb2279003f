/*
 * Prompts for a login and a password in two modes that share one form, told apart by
 * FVerificateur. With it, TDialogueVerificationMDP shows the form without blocking: FormShow
 * fetches the initial login, BtnOKClick sends what was typed, and closing reports a cancel.
 * Without it, DemanderLoginEtMotDePasse runs the form modally and reads the fields once it closes.
 * A valid OK locks the entry, and AutoriserSaisie opens it again, on request or at the next
 * showing.
 */
#include "screens/communs/DlgVerificationMDP.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_EcransUtilisateurs.h"
#include "system/crypto/Offuscation.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/PanneauxDialogue.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLargeurClientLogin = 216;
constexpr int32_t kMarge = 8;

void AlignerEnHautLogin(TControl& AControle, TWinControl& AParent, int AMargeHaut) {
  AlignerEnHautDialogue(AControle, AParent, TRect{kMarge, AMargeHaut, kMarge, 0});
}

}  // namespace

TDlgVerificationMDP::TDlgVerificationMDP(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, kLargeurClientLogin, 131);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  SetCaption(LoadResString(RS_TitreConnexion));

  LabelExplication = &CreerLibelleDialogue(*this, *this, u"", kMarge, kMarge);
  LabelExplication->SetWordWrap(true);
  LabelExplication->SetVisible(false);
  AlignerEnHautLogin(*LabelExplication, *this, kMarge);
  LUserName = &CreerLibelleDialogue(*this, *this, u"", kMarge, kMarge);
  AlignerEnHautLogin(*LUserName, *this, kMarge);
  PUserName = &CreerChampDialogue(*this, *this, kMarge, 0, kLargeurClientLogin - 2 * kMarge, 128);
  AlignerEnHautLogin(*PUserName, *this, 2);
  PUserName->OnKeyDown = [this](TComponent&, Word& AKey, TShiftState) { PUserNameKeyDown(AKey); };
  Label1 = &CreerLibelleDialogue(*this, *this, u"", kMarge, 0);
  AlignerEnHautLogin(*Label1, *this, 6);
  EditMotDePasse = &CreerChampMotDePasse(*this, *this, kMarge, 0, kLargeurClientLogin - 2 * kMarge, 255);
  AlignerEnHautLogin(*EditMotDePasse, *this, 2);

  PanelBouton = &CreerPanneauDialogue(*this, *this, alNone, 28);
  AlignerEnHautLogin(*PanelBouton, *this, 6);
  PanelBouton->Margins().SetLeft(0);
  PanelBouton->Margins().SetRight(0);
  const TRect marges{0, 3, kMarge, 3};
  BtnCancel = &CreerBoutonDialogue(*this, *PanelBouton, LoadResString(RS_AnnulerSaisie), mrCancel, alRight, marges);
  BtnCancel->SetWidth(69);
  BtnCancel->SetCancel(true);
  // mrNone keeps the button from closing a modal form by itself: BtnOKClick sets mrOk once both
  // fields have passed.
  BtnOK = &CreerBoutonDialogue(*this, *PanelBouton, LoadResString(RS_ValiderSaisie), mrNone, alRight, marges);
  BtnOK->SetWidth(69);
  BtnOK->SetDefault(true);
  for (TKBButton* bouton : {BtnCancel, BtnOK})
    bouton->OnMouseDown = [](TComponent&, TMouseButton, TShiftState, int, int) {
      // The mouse goes down before the click fires, so a running entry is asked to end before
      // BtnOKClick reads the fields.
      TSingletonGestionSaisies::SortirSiEnSaisie(false);
    };
  BtnOK->OnClick = [this](TComponent&) { BtnOKClick(); };
  BtnCancel->OnClick = [this](TComponent&) { BtnCancelClick(); };

  OnShow = [this](TComponent&) { FormShow(); };
  // Closing the prompt the machine drives is a cancel.
  OnClose = [this](TComponent&, TCloseAction&) {
    if (FVerificateur) FVerificateur->SurAnnulationLogin();
  };
  AjusterHauteur();
}

// The height is worked out again at the end because an explanation adds its wrapped lines and an
// empty one hides the label.
void TDlgVerificationMDP::SetExplication(StringView ATexte) {
  LabelExplication->SetCaption(ATexte);
  LabelExplication->SetVisible(!ATexte.empty());
  if (!ATexte.empty()) {
    TRect taille;
    LabelExplication->CalculerTailleAuto(taille, ClientWidth() - 2 * kMarge, true);
  }
  AjusterHauteur();
}

// Adds the top margin and height of each visible control, plus 4 at the bottom. With the
// explanation hidden, the constructor asks for top margins of 8, 2, 6, 2 and 6, so 24 before the
// heights are added. A control added to the stack must join this list or the window ends too
// short.
void TDlgVerificationMDP::AjusterHauteur() {
  int32_t hauteur = 0;
  for (TControl* controle :
       {static_cast<TControl*>(LabelExplication), static_cast<TControl*>(LUserName), static_cast<TControl*>(PUserName),
        static_cast<TControl*>(Label1), static_cast<TControl*>(EditMotDePasse), static_cast<TControl*>(PanelBouton)})
    if (controle->Visible()) hauteur += controle->Margins().Top() + controle->Height();
  DefinirTailleClient(*this, ClientWidth(), hauteur + 4);
}

void TDlgVerificationMDP::AutoriserSaisie() {
  for (TControl* controle :
       {static_cast<TControl*>(BtnOK), static_cast<TControl*>(BtnCancel), static_cast<TControl*>(EditMotDePasse)})
    controle->SetEnabled(true);
  SetEnabled(true);
}

// Disables the form as well as the controls, so a second OK cannot leave while the first awaits
// its answer.
void TDlgVerificationMDP::InterdireSaisie() {
  for (TControl* controle :
       {static_cast<TControl*>(BtnOK), static_cast<TControl*>(BtnCancel), static_cast<TControl*>(EditMotDePasse)})
    controle->SetEnabled(false);
  SetEnabled(false);
}

String TDlgVerificationMDP::GetLoginSaisi() const { return PUserName->Text(); }

String TDlgVerificationMDP::GetMotDePasseSaisi() const { return EditMotDePasse->Text(); }

void TDlgVerificationMDP::FormShow() {
  Label1->SetCaption(LoadResString(RS_LibelleMotDePasse) + u" :");
  LUserName->SetCaption(LoadResString(RS_IdentifiantDeConnexion) + u" :");
  // Skipped in modal use, where the caption, login and first field set before ShowModal must
  // stand.
  if (FVerificateur) {
    String texte;
    TypeLoginOffusque login;
    bool modifiable = true;
    FVerificateur->GetLoginInitial(texte, login, modifiable);
    if (!texte.empty()) SetCaption(texte);
    // No login typed yet: an empty value, which has nothing to reveal.
    PUserName->SetText(login.ValeurOffusquee.Taille() == 0 ? String() : login.ValeurEnClair());
    PUserName->SetEnabled(modifiable);
    EditMotDePasse->SetText(u"");
    FEditInitial = PUserName->Text().empty() ? static_cast<TWinControl*>(PUserName) : EditMotDePasse;
  }
  AutoriserSaisie();
}

// The focus moves here rather than in FormShow, which only notes the field. FEditInitial is then
// cleared, so that coming back to the window later leaves the focus where the user put it.
void TDlgVerificationMDP::Activate() {
  TKBSkinForm::Activate();
  if (!FEditInitial) return;
  if (FEditInitial->CanFocus()) FEditInitial->SetFocus();
  FEditInitial = nullptr;
}

void TDlgVerificationMDP::BtnOKClick() {
  if (PUserName->Visible() && Trim(PUserName->Text()).empty()) {
    AfficherErreur(LoadResString(RS_IdentifiantObligatoire));
    if (PUserName->CanFocus()) PUserName->SetFocus();
    return;
  }
  {
    // This copy only serves to see whether anything but blanks was typed, and is wiped before a
    // message opens. The password itself is later sent untrimmed.
    String motDePasse = EditMotDePasse->Text();
    const bool vide = Trim(motDePasse).empty();
    EffacerChaine(motDePasse);
    if (vide) {
      AfficherErreur(LoadResString(RS_MotDePasseObligatoire));
      if (EditMotDePasse->CanFocus()) EditMotDePasse->SetFocus();
      return;
    }
  }
  // Ends ShowModal in modal use; a form opened with Show is not closed by it.
  SetModalResult(mrOk);
  InterdireSaisie();
  // In modal use the password must stay in the field, as DemanderLoginEtMotDePasse reads it after
  // the form closes.
  if (!FVerificateur) return;
  String motDePasse = EditMotDePasse->Text();
  const TypeMotDePasseOffusque offusque = TypeMotDePasseOffusque::Create(motDePasse);
  EffacerChaine(motDePasse);
  // The field keeps no clear copy once the machine has the login: a refusal asks again.
  EditMotDePasse->SetText(u"");
  // The machine may hide or free the prompt from here: nothing of the form is used after.
  const Ref<IGestionVerificationMDPReseau> verificateur = FVerificateur;
  // The login is read while the arguments are evaluated, before the machine gets control. The
  // local Ref keeps the machine alive during the call even if the form and its own Ref are gone.
  verificateur->SurLoginSaisi(TypeLoginOffusque::Create(PUserName->Text()), offusque);
}

void TDlgVerificationMDP::BtnCancelClick() {
  // Close runs OnClose, which reports the cancel, so it is not reported here too. In modal use the
  // button's mrCancel is enough.
  if (FVerificateur) Close();
}

void TDlgVerificationMDP::PUserNameKeyDown(Word& AKey) {
  if (AKey != VK_RETURN) return;
  // A zeroed key counts as handled, so Enter in the login field only moves on to the password.
  AKey = 0;
  if (EditMotDePasse->CanFocus()) EditMotDePasse->SetFocus();
}

// ---- The prompt of the controller's machine

TDialogueVerificationMDP::TDialogueVerificationMDP(const Ref<IGestionVerificationMDPReseau>& AVerificateur)
    : TObjetInterfacable(true), FFiche(std::make_unique<TDlgVerificationMDP>(nullptr)) {
  // The machine is attached before the first Afficher because FormShow queries it. The form has no
  // owner component, so the unique_ptr alone frees it.
  FFiche->SetVerificateur(AVerificateur);
}

TDialogueVerificationMDP::~TDialogueVerificationMDP() {
  // Going away is no cancel.
  FFiche->SetVerificateur(nullptr);
}

void TDialogueVerificationMDP::AutoriserSaisie() { FFiche->AutoriserSaisie(); }

void TDialogueVerificationMDP::InterdireSaisie() { FFiche->InterdireSaisie(); }

void TDialogueVerificationMDP::Afficher() {
  // Showing runs FormShow, which reloads the login and empties the password; a window already on
  // screen is only activated and keeps what was typed.
  if (!FFiche->Visible()) FFiche->Show();
  ActiverFenetre(*FFiche);
}

void TDialogueVerificationMDP::Masquer() { FFiche->Hide(); }

Ref<IDialogueVerificationMDP> TFabriqueDialogueVerificationMDP::CreerDialogueVerificationMDP(
    const Ref<IGestionVerificationMDPReseau>& AVerificateur) {
  return Ref<IDialogueVerificationMDP>(Creer<TDialogueVerificationMDP>(AVerificateur).get());
}

// ---- Modal use

bool DemanderLoginEtMotDePasse(StringView ACaption, StringView AExplication, StringView ALoginPropose, String& ALogin,
                               String& AMotDePasse) {
  // Cleared first, so a cancel leaves both results empty. The old password is wiped before
  // clear(), which need not overwrite the characters.
  ALogin.clear();
  EffacerChaine(AMotDePasse);
  AMotDePasse.clear();
  TDlgVerificationMDP fiche(nullptr);
  fiche.SetCaption(ACaption.empty() ? LoadResString(RS_TitreIdentification) : String(ACaption));
  fiche.SetExplication(AExplication);
  if (!ALoginPropose.empty()) fiche.PUserName->SetText(ALoginPropose);
  fiche.PUserName->SetEnabled(true);
  fiche.EditMotDePasse->SetText(u"");
  // With a login proposed the user starts on the password; Activate applies this choice when the
  // window opens.
  fiche.AffecterEditInitial(ALoginPropose.empty() ? static_cast<TWinControl*>(fiche.PUserName) : fiche.EditMotDePasse);
  fiche.AutoriserSaisie();
  if (fiche.ShowModal() != mrOk) return false;
  ALogin = fiche.GetLoginSaisi();
  AMotDePasse = fiche.GetMotDePasseSaisi();
  fiche.EditMotDePasse->SetText(u"");
  return true;
}

}  // namespace orv
