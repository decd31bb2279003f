/*
 * Runs the window in which a connected administrator changes his own password. FormShow fills in
 * the login, reads the policy and builds the rules viewer; changes in the fields then go through
 * ControlerEtatEdition, whose state decides which fields and buttons are open. Enter moves from
 * field to field, and on a wrong current password it uses up an attempt from a counter kept with
 * the session. BValiderClick checks the new password against the policy and hands it to the user
 * service. The base must be set before the window is shown or asked for its remaining attempts.
 */
#include "screens/communs/EcrMotDePasse.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_EcranMotDePasse.h"
#include "screens/communs/ViewerContraintesMotDePasse.h"
#include "shell/noyau/InfosPublicationEnCours.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/controls/LabelLienPolitiqueMdP.h"
#include "ui/dialogs/Chaines_Saisies.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/GestionnaireInterlocuteursOV.h"
#include "ui/dialogs/PanneauxDialogue.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"
#include "users/connexion/QuiUTI.h"
#include "users/login/SecretAuthentification.h"
#include "users/schema/ServiceUtilisateur.h"

namespace orv {

namespace {

constexpr int kLargeurChampMotDePasse = 185;
// The starting count of a session's counter. FEssaisSansSession in the header starts from its own
// literal 3, so a change here must be made there too.
constexpr int32_t kEssaisMotDePasseActuel = 3;

// The wrong current passwords of a session, kept with the session: the window is opened again
// with what is left, and a new session starts again at three.
class ICompteurEssaisMotDePasse : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0F6B3C58-A2E7-4D19-8B40-5C9E71D2A3B6}");
  // Gives the count by reference, so CompterEchec lowers the stored value itself.
  virtual int32_t& Restants() = 0;

protected:
  ~ICompteurEssaisMotDePasse() = default;
};

class TCompteurEssaisMotDePasse : public TObjetInterfacable, public ICompteurEssaisMotDePasse {
  ORV_CLASSE(TCompteurEssaisMotDePasse, TObjetInterfacable, ICompteurEssaisMotDePasse)
public:
  TCompteurEssaisMotDePasse() : TObjetInterfacable(true) {}
  int32_t& Restants() override { return FRestants; }

private:
  int32_t FRestants = kEssaisMotDePasseActuel;
};

// The session's counter, made on first need; nil without a session.
Ref<ICompteurEssaisMotDePasse> CompteurSession(TBaseXiUTI* ABase) {
  // Without a session there is nothing to keep the count in; callers then fall back on the form's
  // own FEssaisSansSession.
  if (ABase == nullptr || !ABase->GetSession()) return {};
  TDictExtensionsParcourable* extensions = ABase->GetExtensionsSession();
  if (extensions == nullptr) return {};
  Ref<ICompteurEssaisMotDePasse> compteur;
  // An existing counter is reused with what it has left; a fresh one here would give the session
  // three new attempts.
  if (extensions->TryGet(compteur) && compteur) return compteur;
  const Ref<TCompteurEssaisMotDePasse> nouveau = Creer<TCompteurEssaisMotDePasse>();
  extensions->AjouterExtension(ICompteurEssaisMotDePasse::IID, Ref<IInterface>(nouveau->CommeIInterface()));
  return Ref<ICompteurEssaisMotDePasse>(nouveau.get());
}

TKBLabel& LibelleChamp(TEcranMotDePasse& AFiche, TWinControl& AParent, StringView ACaption, int AHaut) {
  return CreerLibelleDialogue(AFiche, AParent, LoadResString(ACaption), 8, AHaut);
}

}  // namespace

TEcranMotDePasse::TEcranMotDePasse(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 456, 238);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  SetCaption(LoadResString(RS_TitreEditionMotDePasse));

  Panel4 = &CreerPanneauDialogue(*this, *this, alBottom, 36);
  const TRect marges{0, 7, 6, 7};
  BAnnuler = &CreerBoutonDialogue(*this, *Panel4, LoadResString(RS_SaisieAnnuler), mrCancel, alRight, marges);
  BAnnuler->SetWidth(69);
  BAnnuler->SetCancel(true);
  // mrNone keeps a click from closing the window by itself: BValiderClick sets the result, after
  // the new password has passed the rules.
  BValider = &CreerBoutonDialogue(*this, *Panel4, LoadResString(RS_SaisieValider), mrNone, alRight, marges);
  BValider->SetWidth(69);
  BValider->SetEnabled(false);
  BValider->OnClick = [this](TComponent&) { BValiderClick(); };

  Panel3 = &CreerPanneauDialogue(*this, *this, alLeft, 201);
  LUserName = &LibelleChamp(*this, *Panel3, RS_TCodeUtilisateur, 6);
  PUserName = &CreerChampDialogue(*this, *Panel3, 8, 22, kLargeurChampMotDePasse, 128);
  LOldPassword = &LibelleChamp(*this, *Panel3, RS_OldMotDePasse, 52);
  POldPassword = &CreerChampMotDePasse(*this, *Panel3, 8, 68, kLargeurChampMotDePasse, 128);
  LNewPassword = &LibelleChamp(*this, *Panel3, RS_NewMotDePasse, 98);
  PNewPassword = &CreerChampMotDePasse(*this, *Panel3, 8, 114, kLargeurChampMotDePasse, 128);
  LConfirmation = &LibelleChamp(*this, *Panel3, RS_ConfirmationNouveauMotDePasse, 144);
  PConfirmation = &CreerChampMotDePasse(*this, *Panel3, 8, 160, kLargeurChampMotDePasse, 128);
  POldPassword->SetTabOrder(0);
  PUserName->SetTabOrder(1);
  PNewPassword->SetTabOrder(2);
  PConfirmation->SetTabOrder(3);
  // Locked here; FormShow opens it again when no login could be read.
  PUserName->SetEnabled(false);
  PUserName->SetReadOnly(true);
  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (TKBEdit* champ : {PUserName, static_cast<TKBEdit*>(POldPassword), static_cast<TKBEdit*>(PNewPassword),
                         static_cast<TKBEdit*>(PConfirmation)})
    champ->OnChange = [this](TComponent&) { ControlerEtatEdition(); };
  // Turns Enter into a call of the field's KeyPress method. The key is set to 0 first so that it
  // is not handled further; other keys pass untouched.
  const auto entree = [](void (TEcranMotDePasse::*AGestionnaire)(char16_t&), TEcranMotDePasse* AFiche) {
    return [AGestionnaire, AFiche](TComponent&, Word& AKey, TShiftState) {
      if (AKey != VK_RETURN) return;
      AKey = 0;
      char16_t touche = u'\r';
      (AFiche->*AGestionnaire)(touche);
    };
  };
  PUserName->OnKeyDown = entree(&TEcranMotDePasse::PUserNameKeyPress, this);
  POldPassword->OnKeyDown = entree(&TEcranMotDePasse::POldPasswordKeyPress, this);
  PNewPassword->OnKeyDown = entree(&TEcranMotDePasse::PNewPasswordKeyPress, this);
  PConfirmation->OnKeyDown = entree(&TEcranMotDePasse::PConfirmationKeyPress, this);

  PanelMessages = &CreerPanneauDialogue(*this, *this, alClient, 0);
  OnShow = [this](TComponent&) { FormShow(); };
}

TBaseXiUTI* TEcranMotDePasse::Base() const { return FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr; }

// The number of the user behind the session, or 0 without a base, without a session, or when the
// session's identity is not a TQuiUTI.
uint32_t TEcranMotDePasse::UtilisateurConnecte() const {
  TBaseXiUTI* base = Base();
  if (base == nullptr || !base->GetSession()) return 0;
  auto* qui = dynamic_cast<TQuiUTI*>(base->GetQui());
  return qui != nullptr ? qui->GetNumeroUtilisateur() : 0;
}

// Asking is enough to create the session's counter, which then answers 3.
int32_t TEcranMotDePasse::EssaisRestants() const {
  const Ref<ICompteurEssaisMotDePasse> compteur = CompteurSession(Base());
  return compteur ? compteur->Restants() : FEssaisSansSession;
}

// Lowers the session's count, or the form's own without a session, and stops at 0: from 3,
// successive failures give 2, 1, 0 and then 0 again.
int32_t TEcranMotDePasse::CompterEchec() {
  if (const Ref<ICompteurEssaisMotDePasse> compteur = CompteurSession(Base())) {
    compteur->Restants() = std::max(compteur->Restants() - 1, 0);
    return compteur->Restants();
  }
  FEssaisSansSession = std::max(FEssaisSansSession - 1, 0);
  return FEssaisSansSession;
}

// Meant for one showing: each call creates another policy link and another viewer, so a second
// show of the same form would add a second pair.
void TEcranMotDePasse::FormShow() {
  // ControlerEtatEdition never computes 0, so its first call finds a difference and applies the
  // enabled states.
  FEtatEdition = 0;
  TBaseXiUTI* base = Base();
  String login;
  TypeUtilisateur utilisateur;
  if (base != nullptr && base->GetTable<TXiUtilisateur>()->LireUtilisateur(UtilisateurConnecte(), utilisateur))
    login = utilisateur.SecretAuthentification.Login.ValeurEnClair();
  PUserName->SetText(login);
  PUserName->SetEnabled(login.empty());
  PUserName->SetReadOnly(!login.empty());
  ControlerEtatEdition();
  FLienPolitique = &CreerLienPolitique(
      *this, *Panel4, FGestionBase ? FGestionBase->GetInformationApplication() : Ref<IInformationApplication>());
  FLienPolitique->SetAlignWithMargins(true);
  FLienPolitique->Margins().SetBounds(LConfirmation->Left(), BAnnuler->Top(), 0, 0);
  FLienPolitique->SetAlign(alClient);
  // The link fills the panel with alClient, so the two buttons are raised above it.
  BAnnuler->BringToFront();
  BValider->BringToFront();
  // Kept in FPolitique because BValiderClick checks against the same policy; without a base the
  // member keeps its default values.
  if (base != nullptr) base->GetTable<TXiPolitiqueSecurite>()->LirePolitique(GIAU_Administratif, FPolitique);
  FViewer = &TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
      *PanelMessages, FPolitique.TailleMinMotDePasse, FPolitique.OptionsGenerationMotDePasse, true, false);
  FViewer->SetAlign(alTop);
  TWinControl* premier = PUserName->Enabled() ? static_cast<TWinControl*>(PUserName) : POldPassword;
  if (premier->CanFocus()) premier->SetFocus();
}

bool TEcranMotDePasse::MotDePasseActuelCorrect() const {
  TBaseXiUTI* base = Base();
  TypeUtilisateur utilisateur;
  if (base == nullptr || !base->GetTable<TXiUtilisateur>()->LireUtilisateur(UtilisateurConnecte(), utilisateur))
    return false;
  return utilisateur.SecretAuthentification.VerifierMotDePasse(
      TypeMotDePasseOffusque::Create(Trim(POldPassword->Text())));
}

// State 1 leaves only the current password open, 2 opens the new password and its confirmation, 3
// also enables the validation button. Two empty fields count as equal, so the right current
// password leads straight from 1 to 3, and a first letter in the new password brings the state
// back to 2. The policy plays no part here; BValiderClick checks it.
void TEcranMotDePasse::ControlerEtatEdition() {
  const uint8_t precedent = FEtatEdition;
  FEtatEdition = 1;
  if (MotDePasseActuelCorrect()) {
    FEtatEdition = 2;
    if (PConfirmation->Text() == PNewPassword->Text()) FEtatEdition = 3;
  }
  // Besides saving work, this ends the nested call that clearing a field below can cause through
  // OnChange: the new state is already stored, so the second pass computes the same value and
  // leaves.
  if (FEtatEdition == precedent) return;
  POldPassword->SetEnabled(FEtatEdition >= 1);
  PNewPassword->SetEnabled(FEtatEdition >= 2);
  PConfirmation->SetEnabled(FEtatEdition >= 2);
  BValider->SetEnabled(FEtatEdition == 3);
  // Empties what has just been closed: when a changed current password drops the state from 3 to
  // 1, the new password must be typed again.
  for (TKBEditPassword* champ : {POldPassword, PNewPassword, PConfirmation})
    if (!champ->Enabled() && !champ->Text().empty()) champ->SetText(u"");
}

void TEcranMotDePasse::PUserNameKeyPress(char16_t&) {
  if (POldPassword->CanFocus()) POldPassword->SetFocus();
}

// OnChange has already brought the state up to date, so 2 or 3 means the current password is
// right. Below that, Enter counts a failure, and the one that brings the count to 0 closes the
// window as cancelled.
void TEcranMotDePasse::POldPasswordKeyPress(char16_t&) {
  if (FEtatEdition >= 2) {
    if (PNewPassword->CanFocus()) PNewPassword->SetFocus();
    return;
  }
  AfficherErreur(LoadResString(RS_ActuelIncorrect));
  if (CompterEchec() == 0) SetModalResult(mrCancel);
}

void TEcranMotDePasse::PNewPasswordKeyPress(char16_t&) {
  if (PConfirmation->CanFocus()) PConfirmation->SetFocus();
}

void TEcranMotDePasse::PConfirmationKeyPress(char16_t&) {
  if (FEtatEdition == 3)
    BValiderClick();
  else
    AfficherErreur(LoadResString(RS_ConfirmationIncorrecte));
}

void TEcranMotDePasse::BValiderClick() {
  const Ref<IInformationApplication> information =
      FGestionBase ? FGestionBase->GetInformationApplication() : Ref<IInformationApplication>();
  // A client application needs its controller connection to go on; without it nothing is checked
  // or sent and the window stays open.
  if (information && information->GetGenre() == GAI_Client && !VerifierControleurConnecte()) return;
  String texte(Trim(PNewPassword->Text()));
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(texte);
  TBaseXiUTI* base = Base();
  const uint32_t numero = UtilisateurConnecte();
  std::vector<String> interdites;
  TypeUtilisateur utilisateur;
  if (base != nullptr && base->GetTable<TXiUtilisateur>()->LireUtilisateur(numero, utilisateur))
    interdites = {utilisateur.Nom, utilisateur.SecretAuthentification.Login.ValeurEnClair()};
  // A missing viewer counts as a refusal, and a refusal leaves the window open for another try.
  const bool conforme =
      FViewer != nullptr && TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(
                                FPolitique.TailleMinMotDePasse, FPolitique.OptionsGenerationMotDePasse, texte,
                                interdites, false, false, *FViewer);
  // Overwrites the characters of this copy as soon as the check has used them, ahead of both the
  // refusal and the sending.
  std::fill(texte.begin(), texte.end(), u'\0');
  if (!conforme) return;
  try {
    Ref<IInterface> service;
    Ref<IServiceUtilisateur> utilisateurs;
    if (base != nullptr && base->TryGetServiceDeGuid(IServiceUtilisateur::IID, service))
      utilisateurs = Interroger<IServiceUtilisateur>(service);
    // Thrown so that a missing service ends in the same message as a failed call.
    if (!utilisateurs) throw Exception(LoadResString(RS_EditionMotDePasseImpossible));
    utilisateurs->AffecterMotDePassePersonnalise(numero, motDePasse, NumeroServeurDonneesModifiantPublication());
  } catch (const Exception&) {
    AfficherErreur(LoadResString(RS_EditionMotDePasseImpossible));
  }
  SetModalResult(mrOk);
}

void EditerMotDePasseAdministrateur(const Ref<IGestionBaseUtilisateurs>& AGestionBase) {
  TEcranMotDePasse fiche(nullptr);
  // The base must come first: the counter is found through its session, and without it
  // EssaisRestants would answer the form's own 3.
  fiche.SetGestionBase(AGestionBase);
  // A session that used its attempts gets no new ones by opening the window again.
  if (fiche.EssaisRestants() == 0) {
    AfficherErreur(LoadResString(RS_ActuelIncorrect));
    return;
  }
  fiche.ShowModal();
}

}  // namespace orv
