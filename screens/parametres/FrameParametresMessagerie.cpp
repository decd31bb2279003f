/*
 * Builds a form over one SMTP configuration, turns it into control states and back, and runs a
 * test session against the server typed. The frame works on its own duplicate in FParametres:
 * Charger fills the controls from a configuration, Lire writes the controls back, and
 * GetConfigSmtp hands out a duplicate after a Lire. The query and the OAuth button both start with
 * Lire, so they work on what is typed at that moment. MajVisibilite derives the enabled state of
 * the groups and panels from the controls and runs after each load and each relevant click.
 */
#include "screens/parametres/FrameParametresMessagerie.h"

#include <algorithm>
#include <vector>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/logging/CustomTraceur.h"
#include "foundation/properties/CommandeShell.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "mail/smtp/ClientSmtp.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Controls.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_ParametresMessagerie.h"
#include "screens/parametres/ControlesParametres.h"
#include "screens/parametres/TracePrivee.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/FicheConfigOAuthSmtp.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBSpinEdit.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

namespace {

// The host whose accounts with two-step validation need an application password.
constexpr StringView kServeurSmtpGMail = u"smtp.gmail.com";
// Both bounds are in seconds, while the configuration holds milliseconds. They limit the track bar
// and the value Charger gives it.
constexpr int kTimeOutMin = 10;
constexpr int kTimeOutMax = 60;
constexpr int kPortSmtpParDefaut = 587;

// The owner of one query: the error lines it collects, the optional trace of the session.
class TCallBackClientSmtpInterrogateurServeur : public TObjetInterfacable, public ICallBackClientSmtp {
  ORV_CLASSE(TCallBackClientSmtpInterrogateurServeur, TObjetInterfacable, ICallBackClientSmtp)
public:
  // With AAvecTrace, the trace goes to a file of the user's private temporary folder, emptied
  // first; without that folder the query runs untraced.
  explicit TCallBackClientSmtpInterrogateurServeur(bool AAvecTrace) : TObjetInterfacable(true) {
    // FFichierTrace receives the path here and is read again by Terminer only if FTraceur was
    // obtained.
    if (AAvecTrace) FTraceur = OuvrirTracePrivee(kFichierTraceInterrogateurServeur, FFichierTrace);
  }

  // The empty list leaves the session without any message to send, so it only talks to the server.
  TypeCourriersSmtp FournirCourriers() override { return {}; }
  void TraiterTrace(const String& ATrace) override {
    if (FTraceur) FTraceur->TracerChaine(ATrace);
  }
  void TraiterErreur(const String& AMessage) override {
    if (FTraceur) FTraceur->TracerChaine(AMessage);
    // Kept for Terminer as well as traced. btnInterrogerClick also passes the text of a caught
    // exception through here, so both kinds of error end in the same box.
    FErreurs.push_back(AMessage);
  }
  void TraiterEchecCourrierEnvoye(const String&, const TypeCourrierSmtp&) override {}
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) override {}

  // The outcome shown, then the trace closed and opened.
  void Terminer() {
    // No collected error counts as success. Several errors share one box, one per line: "A" and
    // "B" give "A\r\nB", with no trailing line break.
    if (!FErreurs.empty()) {
      String texte;
      for (size_t i = 0; i < FErreurs.size(); ++i) {
        if (i > 0) texte += u"\r\n";
        texte += FErreurs[i];
      }
      AfficherInformation(texte, u"");
    } else {
      // Shown as an information box by the skinned message handler.
      AfficherErreur(LoadResString(RS_CommunicationSmtpEtablie));
    }
    if (!FTraceur) return;
    // The tracer is released before the shell command, so that the file is no longer being written
    // when it opens.
    FTraceur.reset();
    ExecuterCommandeShell(FFichierTrace);
  }

private:
  std::unique_ptr<TCustomTraceur> FTraceur;
  String FFichierTrace;
  std::vector<String> FErreurs;
};

// ALimites holds edges, not a size: {8, 4, 690, 132} gives a box 682 wide and 128 high at (8, 4).
// The group is owned by AProprietaire and displayed in AParent.
TKBGroupBox& CreerGroupe(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption, const TRect& ALimites) {
  auto& groupe = Creer<TKBGroupBox>(AProprietaire);
  groupe.SetParent(&AParent);
  groupe.SetCaption(ACaption);
  groupe.SetBounds(ALimites.Left, ALimites.Top, ALimites.Right - ALimites.Left, ALimites.Bottom - ALimites.Top);
  return groupe;
}

}  // namespace

// Only the data is prepared here; the controls are created in ApresCreation. The sender's address
// is kept apart because Charger proposes it when a configuration has no login.
TFrameParametresMessagerie::TFrameParametresMessagerie(TComponent* AOwner,
                                                       const Ref<IInformationApplication>& AInformationApplication,
                                                       const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                                       const Ref<IAttente>& AAttente,
                                                       const TypeParametresSmtp& AParametres)
    : TKBSkinFrame(AOwner),
      FInformationApplication(AInformationApplication),
      FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FParametres(AParametres),
      FAdresseExpediteur(AParametres.GetInfoExpediteur().NomEtAdresse.Adresse) {
  // Lire writes into this configuration, so the frame takes a duplicate, as ChargerConfig does.
  FParametres.ConfigSmtp = AParametres.ConfigSmtp.Dupliquer();
  SetBounds(0, 0, 698, 587);
}

void TFrameParametresMessagerie::ApresCreation() {
  TKBSkinFrame::ApresCreation();
  gbServeurSmtp = &CreerGroupe(*this, *this, LoadResString(RS_GroupeServeurSmtp), TRect{8, 4, 690, 132});
  lbServeurSmtp = &CreerLibelleDialogue(*this, *gbServeurSmtp, LoadResString(RS_LibelleServeurSmtp), 12, 22);
  lbServeurSmtp->SetWordWrap(true);
  lbServeurSmtp->SetWidth(660);
  EditSmtp = &CreerChampDialogue(*this, *gbServeurSmtp, 12, 46, 400, 255);
  // MajVisibilite uses controls created further down, such as lbMdpGMail and gbConfig, so no text
  // may be put in this field before they exist.
  EditSmtp->OnChange = [this](TComponent&) { MajVisibilite(); };
  lbPortTcp = &CreerLibelleDialogue(*this, *gbServeurSmtp, LoadResString(RS_LibellePortTcpSmtp), 12, 78);
  EditPortSmtp = &Creer<TKBSpinEdit>(*this);
  EditPortSmtp->SetParent(gbServeurSmtp);
  EditPortSmtp->SetBounds(12, 98, 80, 22);
  EditPortSmtp->SetMinValue(1);
  EditPortSmtp->SetMaxValue(65535);
  EditPortSmtp->SetIncrement(1);
  EditPortSmtp->SetValue(kPortSmtpParDefaut);
  btnInterroger = &CreerBoutonDialogue(*this, *gbServeurSmtp, LoadResString(RS_InterrogerServeurSmtp), mrNone, alNone,
                                       TRect{0, 0, 0, 0});
  btnInterroger->SetBounds(480, 96, 190, 25);
  btnInterroger->OnClick = [this](TComponent&) { btnInterrogerClick(); };

  gbConfig = &CreerGroupe(*this, *this, LoadResString(RS_GroupeConfigClientSmtp), TRect{8, 138, 690, 580});
  lbNomClient = &CreerLibelleDialogue(*this, *gbConfig, LoadResString(RS_LibelleNomClientSmtp), 12, 22);
  EditNomClient = &CreerChampDialogue(*this, *gbConfig, 12, 42, 400, 255);
  LabelTimeout = &CreerLibelleDialogue(*this, *gbConfig, LoadResString(RS_LibelleDelaiServeurSmtp), 12, 78);
  RegletteTimeout = &Creer<TKBTrackBar>(*this);
  RegletteTimeout->SetParent(gbConfig);
  RegletteTimeout->SetBounds(200, 72, 300, 26);
  RegletteTimeout->SetMin(kTimeOutMin);
  RegletteTimeout->SetMax(kTimeOutMax);
  // Attached once the range is set: the handler writes to LabelValeurTimeout, which is created
  // just after.
  RegletteTimeout->OnChange = [this](TComponent&) { MajLibelleTimeout(); };
  LabelValeurTimeout = &CreerLibelleDialogue(*this, *gbConfig, u"", 510, 78);

  cbChiffrement = &CreerCase<TKBCheckBox>(*this, *gbConfig, LoadResString(RS_ChiffrerCommunicationTLS), 12, 110, 600);
  // Checked before the handler is attached, because MajVisibilite would reach panels that are
  // still null.
  cbChiffrement->SetChecked(true);
  cbChiffrement->OnClick = [this](TComponent&) { MajVisibilite(); };
  // Each dependent set of controls has its own panel, which lets MajVisibilite switch the set with
  // one call. The panels also separate the two pairs of radio buttons, since these exclude one
  // another within one parent: choosing a TLS mode does not touch the authentication choice.
  pnChiffrement = &CreerPanneauParametres(*this, *gbConfig, TRect{28, 132, 670, 204});
  rbTLSExplicite = &CreerCase<TKBRadioButton>(*this, *pnChiffrement, LoadResString(RS_TLSExplicite), 0, 2, 600);
  rbTLSExplicite->SetCheckedSansEvenement(true);
  rbTLSImplicite = &CreerCase<TKBRadioButton>(*this, *pnChiffrement, LoadResString(RS_TLSImplicite), 0, 26, 600);
  cbAccepterAnciennesVersionsTLS =
      &CreerCase<TKBCheckBox>(*this, *pnChiffrement, LoadResString(RS_AccepterAnciennesVersionsTLS), 0, 50, 600);

  CheckBoxRequiertAuthentification =
      &CreerCase<TKBCheckBox>(*this, *gbConfig, LoadResString(RS_RequiertAuthentificationSmtp), 12, 212, 600);
  CheckBoxRequiertAuthentification->OnClick = [this](TComponent&) { MajVisibilite(); };
  // Positions inside a panel are relative to it. The login panel stays outside the password and
  // OAuth panels because both methods use the login.
  pnAuthentification = &CreerPanneauParametres(*this, *gbConfig, TRect{28, 234, 670, 434});
  pnIdentifiant = &CreerPanneauParametres(*this, *pnAuthentification, TRect{0, 0, 642, 30});
  LabelNomCompteSMTP = &CreerLibelleDialogue(*this, *pnIdentifiant, LoadResString(RS_LibelleIdentifiantSmtp), 0, 6);
  EditNomCompteSMTP = &CreerChampDialogue(*this, *pnIdentifiant, 110, 2, 360, 255);
  rbIdMdp = &CreerCase<TKBRadioButton>(*this, *pnAuthentification, LoadResString(RS_AuthentificationIdMdp), 0, 36, 600);
  rbIdMdp->SetCheckedSansEvenement(true);
  rbIdMdp->OnClick = [this](TComponent&) { MajVisibilite(); };
  pnMotDePasse = &CreerPanneauParametres(*this, *pnAuthentification, TRect{16, 58, 642, 118});
  LabelMotDePasseSMTP = &CreerLibelleDialogue(*this, *pnMotDePasse, LoadResString(RS_LibelleMotDePasseSmtp), 0, 6);
  EditMotDePasseSMTP = &CreerChampDialogue(*this, *pnMotDePasse, 94, 2, 360, 255);
  EditMotDePasseSMTP->SetPasswordChar(u'*');
  lbMdpGMail = &CreerLibelleDialogue(*this, *pnMotDePasse, LoadResString(RS_AvertissementMdpGMail), 0, 32);
  lbMdpGMail->SetWordWrap(true);
  lbMdpGMail->SetWidth(620);
  lbMdpGMail->Font().SetColor(255);
  rbOAuth =
      &CreerCase<TKBRadioButton>(*this, *pnAuthentification, LoadResString(RS_AuthentificationOAuth), 0, 124, 620);
  rbOAuth->OnClick = [this](TComponent&) { MajVisibilite(); };
  pnOAuth = &CreerPanneauParametres(*this, *pnAuthentification, TRect{16, 146, 642, 176});
  lbOAuth = &CreerLibelleDialogue(*this, *pnOAuth, u"", 0, 6);
  btnOAuth = &Creer<TKBFlatBoutonImage>(*this);
  btnOAuth->SetParent(pnOAuth);
  btnOAuth->SetBounds(560, 2, 24, 24);
  btnOAuth->DefinirPicto(C_icon_cog, clNone);
  btnOAuth->OnClick = [this](TComponent&) { btnOAuthClick(); };
  // The OAuth form needs the HTTP sessions it obtains the tokens through.
  btnOAuth->SetVisible(FSessionsHttp != nullptr);

  // Must stay last: it fills the controls created above and ends with MajVisibilite, which
  // dereferences them without a test.
  Charger(FParametres.ConfigSmtp);
}

void TFrameParametresMessagerie::Charger(const TypeConfigSmtp& AConfig) {
  EditSmtp->SetText(AConfig.NomServeur);
  // A port never set shows the default the label names rather than the edit's minimum, which would
  // then be read back and stored.
  EditPortSmtp->SetValue(AConfig.PortTcpServeur != 0 ? AConfig.PortTcpServeur : kPortSmtpParDefaut);
  EditNomClient->SetText(AConfig.NomClient);
  // Milliseconds become whole seconds, then are held within the bar's range: 45999 gives 45, 5000
  // gives 10 and 120000 gives 60. A later Lire stores the value shown, so 5000 comes back as
  // 10000.
  RegletteTimeout->SetPosition(static_cast<int>(std::clamp<int64_t>(AConfig.TimeOut / 1000, kTimeOutMin, kTimeOutMax)));
  MajLibelleTimeout();
  // The states are set without events so that MajVisibilite does not run on a half-loaded form;
  // the call at the end settles everything at once.
  cbChiffrement->SetCheckedSansEvenement(!AConfig.SansChiffrement);
  if (AConfig.TLSImplicite)
    rbTLSImplicite->SetCheckedSansEvenement(true);
  else
    rbTLSExplicite->SetCheckedSansEvenement(true);
  cbAccepterAnciennesVersionsTLS->SetCheckedSansEvenement(AConfig.AccepterAnciennesVersionsTLS);
  CheckBoxRequiertAuthentification->SetCheckedSansEvenement(AConfig.AvecAuthentification);
  if (AConfig.GenreAuthentification == gasOAuth)
    rbOAuth->SetCheckedSansEvenement(true);
  else
    rbIdMdp->SetCheckedSansEvenement(true);
  // Settings never stored hold no value at all: an empty login or password.
  const String login = AConfig.Identifiant.ValeurOffusquee.Taille() ? AConfig.Identifiant.ValeurEnClair() : String();
  // The proposed address is ordinary text in the field: the next Lire stores it as the login
  // unless the user changes it.
  EditNomCompteSMTP->SetText(login.empty() ? FAdresseExpediteur : login);
  EditMotDePasseSMTP->SetText(AConfig.MotDePasse.ValeurOffusquee.Taille() ? AConfig.MotDePasse.ValeurEnClair()
                                                                          : String());
  // This label follows FParametres and not AConfig. After a query it therefore still describes the
  // OAuth settings being edited.
  MajLibelleOAuth();
  MajVisibilite();
}

void TFrameParametresMessagerie::ChargerConfig(const TypeConfigSmtp& AConfig) {
  // The assignment comes before Charger because the OAuth label is computed from FParametres.
  FParametres.ConfigSmtp = AConfig.Dupliquer();
  Charger(FParametres.ConfigSmtp);
}

void TFrameParametresMessagerie::Lire() {
  TypeConfigSmtp& config = FParametres.ConfigSmtp;
  config.NomServeur = String(Trim(EditSmtp->Text()));
  config.NomClient = String(Trim(EditNomClient->Text()));
  // The spin edit gives a floating-point value; the clamp keeps the conversion to 16 bits in
  // range. For example, 70000 becomes 65535 and 0 becomes 1.
  config.PortTcpServeur = static_cast<uint16_t>(std::clamp(EditPortSmtp->Value(), 1.0, 65535.0));
  config.TimeOut = static_cast<int64_t>(RegletteTimeout->Position()) * 1000;
  config.SansChiffrement = !cbChiffrement->Checked();
  config.TLSImplicite = rbTLSImplicite->Checked();
  config.AccepterAnciennesVersionsTLS = cbAccepterAnciennesVersionsTLS->Checked();
  config.AvecAuthentification = CheckBoxRequiertAuthentification->Checked();
  // Mirrors Charger, where any kind other than gasOAuth selects the password button.
  config.GenreAuthentification = rbIdMdp->Checked() ? gasIdentifiantMotDePasse : gasOAuth;
  // Unlike the server and client names, the login and password are stored exactly as typed,
  // surrounding spaces included.
  config.Identifiant = TypeLoginOffusque::Create(EditNomCompteSMTP->Text());
  config.Identifiant.ModeComparaison = {};
  config.MotDePasse = TypeMotDePasseOffusque::Create(EditMotDePasseSMTP->Text());
  // Set by each reading, including those made by the query and OAuth buttons, not just by
  // GetConfigSmtp.
  config.Confirmes = true;
}

// Does no checking of its own: a caller that needs the mandatory fields calls VerifierSaisie
// first.
TypeConfigSmtp TFrameParametresMessagerie::GetConfigSmtp() {
  Lire();
  return FParametres.ConfigSmtp.Dupliquer();
}

// Reports one field at a time, the server before the login. The login counts only when
// authentication is ticked.
bool TFrameParametresMessagerie::VerifierSaisie() {
  TKBEdit* champ = nullptr;
  StringView message;
  if (EditSmtp->Text().empty()) {
    champ = EditSmtp;
    message = RS_NomServeurSmtpObligatoire;
  } else if (CheckBoxRequiertAuthentification->Checked() && EditNomCompteSMTP->Text().empty()) {
    champ = EditNomCompteSMTP;
    message = RS_IdentifiantSmtpObligatoire;
  }
  if (!champ) return true;
  // The focus is moved before the message shows, and only if the field can take it.
  if (champ->CanFocus()) champ->SetFocus();
  AfficherInformation(LoadResString(message), u"");
  return false;
}

void TFrameParametresMessagerie::MajVisibilite() {
  const String serveur(Trim(EditSmtp->Text()));
  // Compared trimmed and without regard to case, so " SMTP.Gmail.com " shows the warning too. It
  // is done before the early returns so that the warning follows the host in every state.
  lbMdpGMail->SetVisible(EgalSansCasse(serveur, kServeurSmtpGMail));
  // Disabling gbServeurSmtp from outside also disables the query button and the whole
  // configuration group at the next call.
  const bool actif = gbServeurSmtp->Enabled() && !serveur.empty();
  btnInterroger->SetEnabled(actif);
  gbConfig->SetEnabled(actif);
  // The states go from the outer group inwards. Once a container is disabled, its inner panels
  // keep their last state and are computed again when it is enabled.
  if (!actif) return;
  pnChiffrement->SetEnabled(cbChiffrement->Checked());
  const bool authentification = CheckBoxRequiertAuthentification->Checked();
  pnAuthentification->SetEnabled(authentification);
  if (!authentification) return;
  pnMotDePasse->SetEnabled(rbIdMdp->Checked());
  pnOAuth->SetEnabled(rbOAuth->Checked());
}

void TFrameParametresMessagerie::btnInterrogerClick() {
  Lire();
  // Held outside the try block because Terminer needs it after the client is gone, whether the
  // session succeeded or threw.
  Ref<TCallBackClientSmtpInterrogateurServeur> rappel =
      Creer<TCallBackClientSmtpInterrogateurServeur>(ShiftEtCtrlSeuls());
  try {
    TClientSmtp client(FParametres.ConfigSmtp, Ref<ICallBackClientSmtp>(rappel.get()), true);
    bool termine = false;
    {
      // The inner block ends the wait window before the controls are reloaded or a message box
      // opens. Fermeture hides it on an exception too, and being declared after progression it is
      // destroyed first, while its raw pointer is still valid. A null progression simply shows
      // nothing.
      Ref<IProgression> progression = CreerProgression(TKBPatienceOptions{KBPOInfinie}, u"");
      struct Fermeture {
        IProgression* P;
        ~Fermeture() {
          if (P) P->Masquer();
        }
      } fermeture{progression.get()};
      if (progression) progression->Afficher();
      client.EnvoyerTout();
      termine = true;
    }
    // Reached when the session ended without an exception, even if errors were reported through
    // the callback. An exception leaves the controls as typed.
    if (termine) {
      // What the server offered is shown; the edited settings keep what was typed until read again.
      Charger(client.ConfigSmtp());
    }
  } catch (const Exception& e) {
    rappel->TraiterErreur(e.Message());
  }
  rappel->Terminer();
}

void TFrameParametresMessagerie::btnOAuthClick() {
  if (!FSessionsHttp) return;
  const bool avecChoixScenario = FParametres.ConfigSmtp.ConfigOAuth.Scenario == soaDeviceGrant || ShiftEtCtrlSeuls();
  Lire();
  // Climbs from the frame to the form that contains it, to serve as owner of the dialog; the
  // result is null when no form is found.
  TWinControl* parent = Parent();
  while (parent && !dynamic_cast<TCustomForm*>(parent)) parent = parent->Parent();
  TFicheConfigOAuthSmtp fiche(parent, FInformationApplication, FSessionsHttp->GetSession(), FAttente, FParametres,
                              OptionsCommunProduits().UrlPasserelleNavigateur, avecChoixScenario, nullptr);
  // Lire has already run, so the typed values stay in FParametres even when the dialog is
  // cancelled.
  if (fiche.ShowModal() != mrOk) return;
  FParametres.ConfigSmtp.ConfigOAuth = fiche.GetConfigOAuth();
  MajLibelleOAuth();
}

// Called by the bar's handler and directly by Charger, so the label is right even when loading
// leaves the bar's position unchanged.
void TFrameParametresMessagerie::MajLibelleTimeout() {
  LabelValeurTimeout->SetCaption(Format(LoadResString(RS_ValeurDelaiSmtp_D), {RegletteTimeout->Position()}));
}

// Called again after the OAuth form is accepted, since AvecJetons may then have changed.
void TFrameParametresMessagerie::MajLibelleOAuth() {
  lbOAuth->SetCaption(
      LoadResString(FParametres.ConfigSmtp.ConfigOAuth.AvecJetons ? RS_AvecJetonsOAuth : RS_SansJetonOAuth));
}

}  // namespace orv
