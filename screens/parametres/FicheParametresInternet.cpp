/*
 * Builds a modal window over one sender's identity and the SMTP settings of the workstation. The
 * constructor creates the controls, so Charger can then fill them from the caller's parameters.
 * What has no control of its own, such as the SMTP settings and the confirmed mark, waits in
 * fields. ParametresCourants makes the reverse trip and joins controls and fields into a new
 * record, which feeds both the SMTP settings dialog and the sending test. Charger and the settings
 * button both end with MajApercuSmtp, which redraws the summary from FConfigSmtp.
 */
#include "screens/parametres/FicheParametresInternet.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/CommandeShell.h"
#include "foundation/results/Resultat.h"
#include "mail/EnvoiCourriersHtml.h"
#include "mail/settings/ActualisationJetonsOAuthSmtp.h"
#include "mail/settings/StockageParametresInternet.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_ParametresMessagerie.h"
#include "screens/parametres/ControlesParametres.h"
#include "screens/parametres/FicheConfigurationSmtp.h"
#include "screens/parametres/TracePrivee.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/UtilitaireAdresseEmail.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

namespace {

constexpr int kLargeurFiche = 568;
constexpr int kHauteurFiche = 516;
constexpr int kMargeGroupeInternet = 8;
// The pictogram of the settings buttons.
constexpr TypeCodeChar kPictoParametresSmtp = 61459;

// The fourth value is a bottom edge, not a height: a panel asked for at 252 with height 82 runs
// from 252 to 334. The right edge is 568 - 16 - 2 = 550.
TKBSkinPanel& PanneauInternet(TComponent& AProprietaire, TWinControl& AParent, int AHaut, int AHauteur) {
  return CreerPanneauParametres(AProprietaire, AParent,
                                TRect{2, AHaut, kLargeurFiche - 2 * kMargeGroupeInternet - 2, AHaut + AHauteur});
}

TKBPanelTitre& PuceInternet(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption, int AHaut) {
  return CreerTitreSecondaire(AProprietaire, AParent, ACaption, TRect{4, AHaut, AParent.Width() - 4, AHaut + 22});
}

}  // namespace

// FGestionnaireMethodeEnvoiEMail is not a constructor argument: it comes through its setter, which
// has to be called before a test that needs it.
TFicheParametresInternet::TFicheParametresInternet(TComponent* AOwner, const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                                   const Ref<IInformationApplication>& AInformationApplication,
                                                   const Ref<IAttente>& AAttente, uint8_t AOptions,
                                                   TCustomTraceur* ATraceur)
    : TKBSkinForm(AOwner, 1),
      FSessionsHttp(ASessionsHttp),
      FInformationApplication(AInformationApplication),
      FAttente(AAttente),
      FTraceur(ATraceur),
      FMasquerCopie((AOptions & kOptionEditeurMasquerCopieSauvegardeMail) != 0) {
  SetPosition(poMainFormCenter);
  SetCaption(LoadResString(RS_TitreParametresInternet));
  DefinirTailleClient(*this, kLargeurFiche, kHauteurFiche);
  CreerControles();
}

void TFicheParametresInternet::CreerControles() {
  GroupBoxSmtp = &Creer<TKBGroupBox>(*this);
  GroupBoxSmtp->SetParent(this);
  GroupBoxSmtp->SetCaption(LoadResString(RS_GroupeEnvoiEmails));
  GroupBoxSmtp->SetBounds(kMargeGroupeInternet, kMargeGroupeInternet, kLargeurFiche - 2 * kMargeGroupeInternet, 440);

  PanelUtilisateur = &PanneauInternet(*this, *GroupBoxSmtp, 18, 230);
  PuceParametresUtilisateurs =
      &PuceInternet(*this, *PanelUtilisateur, LoadResString(RS_PersonnalisationIdentiteExpediteur), 0);
  pnlInformationsExpediteur = &PanneauInternet(*this, *PanelUtilisateur, 26, 60);
  LabelNom = &CreerLibelleDialogue(*this, *pnlInformationsExpediteur, LoadResString(RS_LibelleNomExpediteur), 12, 6);
  EditName = &CreerChampDialogue(*this, *pnlInformationsExpediteur, 140, 2, 380, 255);
  LabelEmail = &CreerLibelleDialogue(*this, *pnlInformationsExpediteur, LoadResString(RS_LibelleAdresseEmail), 12, 36);
  EditEmail = &CreerChampDialogue(*this, *pnlInformationsExpediteur, 140, 32, 380, 255);
  PuceOptions = &PuceInternet(*this, *PanelUtilisateur, LoadResString(RS_Options), 92);
  chkCustomReply =
      &CreerCase<TKBCheckBox>(*this, *PanelUtilisateur, LoadResString(RS_PersonnaliserAdresseReponse), 12, 122, 250);
  EditReplyTo = &CreerChampDialogue(*this, *PanelUtilisateur, 270, 120, 250, 255);
  CBEnCopieCachee =
      &CreerCase<TKBCheckBox>(*this, *PanelUtilisateur, LoadResString(RS_MasquerDestinataires), 12, 150, 508);
  CBConserverUneCopie =
      &CreerCase<TKBCheckBox>(*this, *PanelUtilisateur, LoadResString(RS_ConserverCopieEmails), 12, 176, 508);
  EditAdresseDesCopies = &CreerChampDialogue(*this, *PanelUtilisateur, 30, 200, 490, 255);

  // champ is captured by value because each handler runs after the loop variable is gone. On
  // leaving a field, its text goes through the same helper Charger uses, so typed and loaded
  // addresses are treated alike.
  for (TKBEdit* champ : {EditEmail, EditReplyTo, EditAdresseDesCopies})
    champ->OnExit = [champ](TComponent&) { TUtilitaireAdresseEmail::EditerDesAdresses(champ->Text(), *champ); };
  chkCustomReply->OnClick = [this](TComponent&) { EditReplyTo->SetEnabled(chkCustomReply->Checked()); };
  CBConserverUneCopie->OnClick = [this](TComponent&) {
    EditAdresseDesCopies->SetEnabled(CBConserverUneCopie->Checked());
  };
  EditReplyTo->SetEnabled(false);
  EditAdresseDesCopies->SetEnabled(false);

  pnlEnvoiEMails = &PanneauInternet(*this, *GroupBoxSmtp, 252, 82);
  PuceParametresServeurSMTP = &PuceInternet(*this, *pnlEnvoiEMails, LoadResString(RS_ParametresEnvoi), 0);
  pnlSMTPServeurAvecApercu = &PanneauInternet(*this, *pnlEnvoiEMails, 28, 52);
  lblParamSMTPServeur = &CreerLibelleDialogue(*this, *pnlSMTPServeurAvecApercu, u"", 12, 6);
  BtnParamSMTPServeur = &Creer<TKBFlatBoutonImage>(*this);
  BtnParamSMTPServeur->SetParent(pnlSMTPServeurAvecApercu);
  BtnParamSMTPServeur->DefinirPicto(kPictoParametresSmtp, clNone);
  BtnParamSMTPServeur->SetBounds(360, 2, 22, 22);
  BtnParamSMTPServeur->OnClick = [this](TComponent&) { BtnParamSMTPServeurClick(); };
  lblApercuParamSMTPServeur = &CreerLibelleDialogue(*this, *pnlSMTPServeurAvecApercu, u"", 28, 30);
  lblApercuParamSMTPServeur->Font().SetStyle(TFontStyles{fsBold});
  lblApercuParamSMTPServeur->SetVisible(false);

  pnlTesterEnvoiMails = &PanneauInternet(*this, *GroupBoxSmtp, 336, 34);
  BtnTesterSmtp = &CreerBoutonDialogue(*this, *pnlTesterEnvoiMails, LoadResString(RS_TesterEnvoiEmails), mrNone, alNone,
                                       TRect{}, 12, 4);
  BtnTesterSmtp->SetWidth(180);
  BtnTesterSmtp->SetHeight(25);
  BtnTesterSmtp->OnClick = [this](TComponent&) { BtnTesterSmtpClick(); };

  PanelBoutons = &Creer<TKBSkinPanel>(*this);
  PanelBoutons->SetParent(this);
  PanelBoutons->SetBevelOuter(bvNone);
  PanelBoutons->SetShowCaption(false);
  PanelBoutons->SetParentColor(true);
  PanelBoutons->SetAlign(alBottom);
  PanelBoutons->SetHeight(30);
  const TRect marges{0, 4, 6, 4};
  BtnAnnuler = &CreerBoutonDialogue(*this, *PanelBoutons, LoadResString(RS_Annuler), mrCancel, alRight, marges);
  BtnAnnuler->SetCancel(true);
  // mrNone, unlike the mrCancel of the button above: closing is left to BtnValiderClick, which
  // sets mrOk only after the mandatory fields have passed. With mrOk here the window could close
  // on an incomplete entry.
  BtnValider = &CreerBoutonDialogue(*this, *PanelBoutons, LoadResString(RS_Valider), mrNone, alRight, marges);
  BtnValider->OnClick = [this](TComponent&) { BtnValiderClick(); };
}

void TFicheParametresInternet::DoShow() {
  TKBSkinForm::DoShow();
  // Hiding does not clear: the box and the address keep what Charger put in them, and
  // ParametresCourants still reads them, so the caller gets its keep-a-copy choice back.
  if (FMasquerCopie) {
    CBConserverUneCopie->SetVisible(false);
    EditAdresseDesCopies->SetVisible(false);
  }
  AjusterHauteurs();
}

// Measures from the test panel, the lowest in the group, then adds the button bar. With the panel
// at 336, 34 high, and no bottom margin, the group becomes 336 + 34 + 8 = 378 and the client area
// 8 + 378 + 30 = 416, so the heights of 440 and 516 given at creation are only starting values.
void TFicheParametresInternet::AjusterHauteurs() {
  GroupBoxSmtp->SetHeight(pnlTesterEnvoiMails->Top() + pnlTesterEnvoiMails->Height() +
                          pnlTesterEnvoiMails->Margins().Bottom() + kMargeGroupeInternet);
  DefinirTailleClient(*this, kLargeurFiche, GroupBoxSmtp->Top() + GroupBoxSmtp->Height() + PanelBoutons->Height());
}

void TFicheParametresInternet::Charger(const TypeParametresSmtp& AParametres) {
  FConfigSmtp = AParametres.ConfigSmtp.Dupliquer();
  const TypeInfoExpediteurSmtp expediteur = AParametres.GetInfoExpediteur();
  // One flag stands for both records: settings confirmed with a sender not confirmed gives false,
  // and ParametresCourants then writes false into both until Valider sets it.
  FConfirme = FConfigSmtp.Confirmes && expediteur.Confirmes;

  EditName->SetText(expediteur.NomEtAdresse.Nom);
  TUtilitaireAdresseEmail::EditerDesAdresses(expediteur.NomEtAdresse.Adresse, *EditEmail);
  TUtilitaireAdresseEmail::EditerDesAdresses(expediteur.AdresseDesCopies, *EditAdresseDesCopies);
  // Set without raising the click event, so the handlers that enable the address fields do not
  // run; the matching SetEnabled calls here do their work.
  CBConserverUneCopie->SetCheckedSansEvenement(expediteur.ConserverUneCopie);
  EditAdresseDesCopies->SetEnabled(expediteur.ConserverUneCopie);
  CBEnCopieCachee->SetCheckedSansEvenement(expediteur.TousEnCopieCachee);
  TUtilitaireAdresseEmail::EditerDesAdresses(expediteur.AdresseReponse, *EditReplyTo);
  // The tick has no value of its own in the parameters: it is derived from whether a reply address
  // exists.
  chkCustomReply->SetCheckedSansEvenement(!expediteur.AdresseReponse.empty());
  EditReplyTo->SetEnabled(!expediteur.AdresseReponse.empty());
  FEnvoyerSurLeServeur = expediteur.EnvoyerSurLeServeur;
  EditName->SetEnabled(true);
  EditEmail->SetEnabled(true);
  MajApercuSmtp();
}

void TFicheParametresInternet::MajApercuSmtp() {
  if (FConfigSmtp.ParametresIncomplets()) {
    lblParamSMTPServeur->SetCaption(LoadResString(RS_ParametresSmtpPosteNonDefinis));
    lblParamSMTPServeur->Font().SetColor(kCouleurAdresseMalFormee);
    lblApercuParamSMTPServeur->SetVisible(false);
  } else {
    lblParamSMTPServeur->SetCaption(LoadResString(RS_ParametresDefinisPoste));
    lblParamSMTPServeur->Font().SetColor(clWindowText);
    lblApercuParamSMTPServeur->SetCaption(FConfigSmtp.Adresse());
    lblApercuParamSMTPServeur->SetVisible(true);
  }
  // Placed after the caption is set, because the two texts differ in width. A label at 12 that is
  // 200 wide puts the button at 12 + 200 + 8 = 220.
  BtnParamSMTPServeur->SetLeft(lblParamSMTPServeur->Left() + lblParamSMTPServeur->Width() + 8);
  AjusterHauteurs();
}

// Starts from new records instead of the loaded ones, so a value survives the round trip only if
// Charger put it in a control or a field. A new setting has to be added in both methods.
TypeParametresSmtp TFicheParametresInternet::ParametresCourants() const {
  TypeParametresSmtp parametres;
  TypeInfoExpediteurSmtp expediteur;
  const String adresse(Trim(EditEmail->Text()));
  expediteur.NomEtAdresse = TypeNomEtAdresseEMail::Create(EditName->Text(), adresse);
  expediteur.AdresseReponse = String(Trim(EditReplyTo->Text()));
  expediteur.ConserverUneCopie = CBConserverUneCopie->Checked();
  expediteur.AdresseDesCopies = String(Trim(EditAdresseDesCopies->Text()));
  expediteur.TousEnCopieCachee = CBEnCopieCachee->Checked();
  expediteur.Confirmes = FConfirme;
  expediteur.EnvoyerSurLeServeur = FEnvoyerSurLeServeur;
  expediteur.UtiliserIdentiteConnecte = false;
  parametres.ComptesExpediteur.InfoExpediteurs = {expediteur};
  parametres.ComptesExpediteur.CompteUtilise = adresse;
  parametres.ComptesExpediteur.EnvoyerSurLeServeur = FEnvoyerSurLeServeur;
  parametres.ConfigSmtp = FConfigSmtp.Dupliquer();
  parametres.ConfigSmtp.Confirmes = FConfirme;
  return parametres;
}

// An else-if chain, so one missing field is reported at a time, in the order name, address, copy
// address. The copy address counts only while its box is ticked.
bool TFicheParametresInternet::VerifierSaisie() {
  TKBEdit* champ = nullptr;
  StringView message;
  if (EditName->Text().empty()) {
    champ = EditName;
    message = RS_NomExpediteurObligatoire;
  } else if (EditEmail->Text().empty()) {
    champ = EditEmail;
    message = RS_AdresseExpediteurObligatoire;
  } else if (CBConserverUneCopie->Checked() && EditAdresseDesCopies->Text().empty()) {
    champ = EditAdresseDesCopies;
    message = RS_AdresseCopiesObligatoire;
  }
  if (!champ) return true;
  if (champ->CanFocus()) champ->SetFocus();
  AfficherInformation(LoadResString(message), u"");
  return false;
}

// FConfirme is raised before the window closes, so a call to ParametresCourants made after mrOk
// returns both records as confirmed. Cancelling leaves the flag as Charger computed it.
void TFicheParametresInternet::BtnValiderClick() {
  if (!VerifierSaisie()) return;
  FConfirme = true;
  SetModalResult(mrOk);
}

void TFicheParametresInternet::BtnParamSMTPServeurClick() {
  TFicheConfigurationSmtp fiche(this, FInformationApplication, FSessionsHttp, FAttente, ParametresCourants());
  if (fiche.ShowModal() != mrOk) return;
  FConfigSmtp = fiche.GetConfigSmtp();
  MajApercuSmtp();
}

// Each refusal returns before the progress window opens: missing fields, incomplete SMTP settings,
// then tokens that could not be refreshed.
void TFicheParametresInternet::BtnTesterSmtpClick() {
  if (!VerifierSaisie()) return;
  if (FConfigSmtp.ParametresIncomplets()) {
    AfficherInformation(LoadResString(RS_ParametresEnvoiIncomplets), u"");
    return;
  }
  if (FConfigSmtp.JetonsOAuthAMettreAJour()) {
    // The null test comes first because the session is dereferenced in the call. The refresh is
    // given the window's own ConfigOAuth and must precede the test, whose parameters are built
    // from FConfigSmtp further down.
    if (!FSessionsHttp || !ActualiserJetonsOAuthSynchrone(*FSessionsHttp, FAttente, FConfigSmtp.ConfigOAuth)) {
      AfficherInformation(LoadResString(RS_EchecActualisationJetonsOAuth), u"");
      return;
    }
    // Shown as an information box by the skinned message handler.
    AfficherErreur(LoadResString(RS_JetonsOAuthActualises));
  }

  // Declared outside the block below because the path is needed again at the end. Without the key
  // combination trace stays null and the test falls back on FTraceur.
  String cheminTrace;
  std::unique_ptr<TCustomTraceur> trace;
  if (ShiftEtCtrlSeuls()) trace = OuvrirTracePrivee(kFichierTraceTestParametresSmtp, cheminTrace);
  Ref<IResultat> resultat;
  {
    // The braces end the life of fermeture before AfficherResultat runs, so the progress object is
    // gone when the result is shown.
    TFermetureProgression fermeture{CreerProgression(TKBPatienceOptions{KBPOInfinie}, u"")};
    if (fermeture.Progression) fermeture.Progression->Afficher();
    try {
      TTestParametresSMTP test(FInformationApplication);
      test.FParametresSmtp = ParametresCourants();
      test.FTraceur = trace ? trace.get() : FTraceur;
      test.FGestionnaireMethodeEnvoiEMail = FGestionnaireMethodeEnvoiEMail;
      test.Tester(resultat);
    } catch (const Exception& e) {
      // An exception is turned into an error result, so both kinds of failure reach the same
      // display code below.
      resultat = Ref<IResultat>(Creer<TErreur>(true, e.Message())->CommeIResultat());
    }
  }
  const bool echec = resultat && resultat->EstErreur();
  if (resultat)
    AfficherResultat(resultat, LoadResString(echec ? RS_EchecConnexionSmtp : RS_ConnexionSmtpEtablie), false, 0, false);
  if (!trace) return;
  // The tracer is destroyed before its file is handed to the shell, so nothing more is written
  // through it once the file is opened.
  trace.reset();
  ExecuterCommandeShell(cheminTrace);
}

}  // namespace orv
