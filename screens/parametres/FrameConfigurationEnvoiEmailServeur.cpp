/*
 * Builds the page of a data server's e-mail sending settings in code and keeps it in step with
 * FService. Actualiser reads the service into FConfigSmtp and FInfos, Afficher copies these into
 * the controls and enables, hides and places them, and MajTout then derives FEtats, on which the
 * test button and the colours depend. The handlers of the sender fields go the other way: the
 * value is sent to the service, copied into FInfos, and the derived state is worked out again.
 * CreerControles has to run before Actualiser or Afficher, which use the controls without checking
 * them.
 */
#include "screens/parametres/FrameConfigurationEnvoiEmailServeur.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/CommandeShell.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/results/Resultat.h"
#include "mail/EnvoiCourriersHtml.h"
#include "mail/OutilsAdresseMail.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/communs/FicheAdressesIncorrectes.h"
#include "screens/communs/FrameSaisieAdresseEMail.h"
#include "screens/parametres/Chaines_ParametresMessagerie.h"
#include "screens/parametres/ControlesParametres.h"
#include "screens/parametres/FicheConfigurationSmtp.h"
#include "screens/parametres/TracePrivee.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBGridPanel.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_AdresseEmail.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/UtilitaireAdresseEmail.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/messages/KBBoiteDeDialogue.h"

namespace orv {

namespace {

constexpr int kLargeurFrameEnvoi = 765;
constexpr int kHauteurFrameEnvoi = 516;
constexpr TypeCodeChar kPictoParametresServeurSmtp = 61459;
// A TColor holds blue, green and red from its high byte to its low one, so 0x1E00DC is red 220,
// green 0, blue 30, while 255 below is pure red.
constexpr TColor kRougeEnvoiServeur = 0x1E00DC;
constexpr TColor kRougeChampsObligatoires = 255;
// The rows of the grid, as the hosting provider's sending is offered or not.
constexpr int kHauteursLignesGrille[] = {30, 30, 26, 10, 30, 25, 25, 25, -1};

TCellItem& Cellule(TCellCollection& ACollection, int AIndice) { return ACollection.Items(AIndice); }

// Sets the style along with the value, so that the number is read as pixels and not as a
// percentage. A value of 0 folds the row or column away, which Afficher relies on.
void DefinirAbsolu(TCellItem& ACellule, int AValeur) {
  ACellule.SetSizeStyle(ssAbsolute);
  ACellule.SetValue(AValeur);
}

// The window the frame sits in, nullptr while it has none.
TCustomForm* FicheDuCadre(TControl* AControle) {
  // Climbs from the control itself through its parents and stops at the nearest form. A null
  // control gives nullptr without entering the loop.
  for (TControl* c = AControle; c != nullptr; c = c->Parent())
    if (auto* fiche = dynamic_cast<TCustomForm*>(c)) return fiche;
  return nullptr;
}

}  // namespace

// Only stores the collaborators and sets the size; the controls wait for ApresCreation. A call to
// the virtual ServeurEnService from here would reach this class's version and not a derived one.
// AService is used later without a null check, so it must be given, whereas
// AInformationApplication may be null.
TFrameConfigurationEnvoiEmailServeur::TFrameConfigurationEnvoiEmailServeur(
    TComponent* AOwner, const Ref<IInformationApplication>& AInformationApplication,
    const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
    const Ref<IServiceConfigurationSMTPServeur>& AService, int AOptions)
    : TKBSkinFrame(AOwner),
      FInformationApplication(AInformationApplication),
      FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FService(AService),
      FOptions(AOptions) {
  SetBounds(0, 0, kLargeurFrameEnvoi, kHauteurFrameEnvoi);
}

String TFrameConfigurationEnvoiEmailServeur::LibelleProduit() const {
  // Without application information the label is asked for PKB_NONASSIGNE, so the captions can
  // still be formatted.
  return GetLibelleProduit(FInformationApplication ? FInformationApplication->GetProduit() : PKB_NONASSIGNE);
}

void TFrameConfigurationEnvoiEmailServeur::ApresCreation() {
  TKBSkinFrame::ApresCreation();
  // The controls come before the first reading, since Actualiser writes straight into them.
  CreerControles();
  Actualiser();
}

void TFrameConfigurationEnvoiEmailServeur::CreerControles() {
  const String produit = LibelleProduit();
  KBPanelTitre1 = &Creer<TKBPanelTitre>(*this);
  KBPanelTitre1->SetParent(this);
  KBPanelTitre1->SetAlign(alTop);
  KBPanelTitre1->SetCaption(LoadResString(RS_ParametresEnvoiEmails));
  KBPanelTitre1->SetVisible((FOptions & kOptionEnvoiEmailTitre) != 0);

  grpConfigSMTP = &Creer<TKBCheckBoxGroupBox>(*this);
  grpConfigSMTP->SetParent(this);
  grpConfigSMTP->SetCaption(Format(LoadResString(RS_DeleguerEnvoiEmails_S), {produit}));
  // The title's visibility must be settled before this line: the group starts at 32 under a
  // visible title and at 8 without one.
  grpConfigSMTP->SetBounds(8, KBPanelTitre1->Visible() ? 32 : 8, kLargeurFrameEnvoi - 16, 440);
  grpConfigSMTP->OnCBClick() = [this](TComponent&) {
    // The choice is sent before Actualiser reads it back; in the other order the box would return
    // to the server's old value.
    FService->SetEnvoiServeurPossible(grpConfigSMTP->CBChecked());
    Actualiser();
  };
  const int largeur = grpConfigSMTP->Width() - 24;

  PanelNomExpediteur = &CreerPanneauParametres(*this, *grpConfigSMTP, TRect{12, 24, 12 + largeur, 54});
  LBNomExpediteur =
      &CreerLibelleDialogue(*this, *PanelNomExpediteur, LoadResString(RS_LibelleNomExpediteurServeur), 0, 6);
  EditNomExpediteur = &CreerChampDialogue(*this, *PanelNomExpediteur, 170, 2, 360, 255);
  // While the name is typed, only the state, the test button and the colours follow. The service
  // receives the name when the box loses the focus.
  EditNomExpediteur->OnChange = [this](TComponent&) {
    MajEtatNom();
    MajBoutonTest();
    MajCouleurs();
  };
  EditNomExpediteur->OnExit = [this](TComponent&) {
    const String nom(Trim(EditNomExpediteur->Text()));
    FService->SetNomExpediteurEnvoiMailServeur(nom);
    // FInfos has to follow the service here: Afficher refills the edit box from it, and
    // ParametresCourants and the test take the sender name from it. With a stale copy, a mere
    // switch of radio button would bring the old name back.
    FInfos.NomExpediteurServeur = nom;
    MajEtatNom();
    MajBoutonTest();
    MajCouleurs();
  };

  KBGridConf = &Creer<TKBGridPanel>(*this);
  KBGridConf->SetParent(grpConfigSMTP);
  KBGridConf->SetBevelOuter(bvNone);
  KBGridConf->SetShowCaption(false);
  KBGridConf->SetParentColor(true);
  KBGridConf->SetBounds(12, 58, largeur, 200);
  TCellCollection& colonnes = KBGridConf->ColumnCollection();
  TCellCollection& lignes = KBGridConf->RowCollection();
  colonnes.BeginUpdate();
  colonnes.Clear();
  // Column 0 is the indent that sets the details under their radio button, column 1 holds the
  // labels, and column 2 takes all the width that is left.
  DefinirAbsolu(colonnes.Add(), 20);
  DefinirAbsolu(colonnes.Add(), 150);
  TCellItem& reste = colonnes.Add();
  reste.SetSizeStyle(ssPercent);
  reste.SetValue(100);
  colonnes.EndUpdate();
  lignes.BeginUpdate();
  lignes.Clear();
  for (const int hauteur : kHauteursLignesGrille) {
    TCellItem& ligne = lignes.Add();
    // A negative height marks a row that sizes itself; only the last one, which holds the domain
    // protection check box, is so.
    if (hauteur < 0)
      ligne.SetSizeStyle(ssAuto);
    else
      DefinirAbsolu(ligne, hauteur);
  }
  lignes.EndUpdate();
  KBGridConf->SetExpandStyle(emFixedSize);
  // Puts a control in a cell and stretches it over AEtendue columns: RBServiceKerbel, at column 0
  // with a span of 3, takes the whole first row. Row 3 receives no control and serves as a
  // 10-pixel gap.
  const auto placer = [this](TControl& AControle, int AColonne, int ALigne, int AEtendue) {
    TControlItem& element = KBGridConf->ControlCollection().AddControl(AControle, AColonne, ALigne);
    element.SetColumnSpan(AEtendue);
  };

  RBServiceKerbel = &Creer<TKBRadioButton>(*this);
  RBServiceKerbel->SetCaption(LoadResString(RS_EnvoiParServiceHebergement));
  RBServiceKerbel->SetBounds(0, 0, largeur, 19);
  placer(*RBServiceKerbel, 0, 0, 3);
  PanelPropreSMTP = &Creer<TKBPanelTitre>(*this);
  PanelPropreSMTP->SetNiveauTitre(TT_Secondaire);
  PanelPropreSMTP->SetCaption(Format(LoadResString(RS_ParametresSmtpDuServeur_S), {produit}));
  PanelPropreSMTP->SetBounds(0, 0, largeur, 22);
  placer(*PanelPropreSMTP, 0, 1, 3);
  btnAdressesIncorrectes = &Creer<TKBButton>(*this);
  btnAdressesIncorrectes->SetCaption(LoadResString(RS_DemanderAdressesIncorrectes));
  btnAdressesIncorrectes->SetBounds(0, 0, 280, 24);
  btnAdressesIncorrectes->OnClick = [this](TComponent&) { btnAdressesIncorrectesClick(); };
  placer(*btnAdressesIncorrectes, 2, 2, 1);
  RBPropreSMTP = &Creer<TKBRadioButton>(*this);
  RBPropreSMTP->SetCaption(LoadResString(RS_EnvoiParPropreServeurSmtp));
  RBPropreSMTP->SetBounds(0, 0, largeur, 19);
  placer(*RBPropreSMTP, 0, 4, 3);
  for (TKBRadioButton* radio : {RBServiceKerbel, RBPropreSMTP})
    radio->OnClick = [this](TComponent&) {
      // One handler serves both buttons, so the choice is read from RBServiceKerbel alone:
      // unchecked means the server's own SMTP settings. Afficher is enough afterwards, without
      // reading the service again, because FInfos has just been given the new choice.
      const bool parApi = RBServiceKerbel->Checked();
      FService->SetEnvoiServeurParApi(parApi);
      FInfos.EnvoiMailParApi = parApi;
      Afficher();
    };

  PanelParametresSMTP = &CreerPanneauParametres(*this, *grpConfigSMTP, TRect{0, 0, 500, 25});
  placer(*PanelParametresSMTP, 1, 5, 2);
  LBResumeServeurSMTP = &CreerLibelleDialogue(*this, *PanelParametresSMTP, u"", 0, 5);
  LBResumeServeurSMTP->Font().SetStyle(TFontStyles{fsBold});
  // Shares its place with LBResumeServeurSMTP. MajCouleurs shows one or the other according to
  // ConfigSmtpComplete, never both.
  lblParamIncomplet =
      &CreerLibelleDialogue(*this, *PanelParametresSMTP, LoadResString(RS_ParametresEnvoiIncomplets), 0, 5);
  lblParamIncomplet->Font().SetColor(kRougeEnvoiServeur);
  lblParamIncomplet->SetVisible(false);
  BTParametresSMTP = &Creer<TKBFlatBoutonImage>(*this);
  BTParametresSMTP->SetParent(PanelParametresSMTP);
  BTParametresSMTP->DefinirPicto(kPictoParametresServeurSmtp, clNone);
  BTParametresSMTP->SetBounds(0, 1, 22, 22);
  BTParametresSMTP->OnClick = [this](TComponent&) { BTParametresSMTPClick(); };

  LBAdresseExpediteurSMTP = &Creer<TKBLabel>(*this);
  LBAdresseExpediteurSMTP->SetCaption(LoadResString(RS_LibelleAdresseExpedition));
  LBAdresseExpediteurSMTP->SetBounds(0, 0, 150, 25);
  LBAdresseExpediteurSMTP->SetLayout(tlCenter);
  placer(*LBAdresseExpediteurSMTP, 1, 6, 1);
  EditAdresseExpediteurSMTP = &Creer<TKBEdit>(*this);
  EditAdresseExpediteurSMTP->SetBounds(0, 0, 360, 23);
  EditAdresseExpediteurSMTP->SetMaxLength(255);
  placer(*EditAdresseExpediteurSMTP, 2, 6, 1);
  EditAdresseExpediteurSMTP->OnExit = [this](TComponent&) {
    const String adresse(Trim(EditAdresseExpediteurSMTP->Text()));
    FService->SetAdresseExpediteurSmtpEnvoiMailServeur(adresse);
    // Stored before the states are worked out, as in the other exit handlers, so that the next
    // Afficher puts back the trimmed address and not the former one.
    FInfos.AdresseExpediteurServeurSmtp = adresse;
    MajEtatsAdresse();
    MajBoutonTest();
    MajCouleurs();
  };
  LBDomainesAutorises = &Creer<TKBLabel>(*this);
  LBDomainesAutorises->SetCaption(LoadResString(RS_LibelleDomainesAutorises));
  LBDomainesAutorises->SetBounds(0, 0, 150, 25);
  LBDomainesAutorises->SetLayout(tlCenter);
  placer(*LBDomainesAutorises, 1, 7, 1);
  EditDomainesAutorises = &Creer<TKBEdit>(*this);
  EditDomainesAutorises->SetBounds(0, 0, 360, 23);
  EditDomainesAutorises->SetMaxLength(1024);
  placer(*EditDomainesAutorises, 2, 7, 1);
  EditDomainesAutorises->OnExit = [this](TComponent&) {
    const String domaines(Trim(EditDomainesAutorises->Text()));
    FService->SetListeDomainesAutorises(domaines);
    // This copy must precede MajEtatsAdresse, which takes the domains from FInfos and not from the
    // edit box; otherwise the address would be checked against the former list.
    FInfos.ListeDomainesAutorises = domaines;
    MajEtatsAdresse();
    MajBoutonTest();
    MajCouleurs();
  };
  CBDesactivationProtectionDomaine = &Creer<TKBCheckBox>(*this);
  CBDesactivationProtectionDomaine->SetCaption(LoadResString(RS_DesactiverProtectionDomaines));
  CBDesactivationProtectionDomaine->SetBounds(0, 0, 500, 19);
  placer(*CBDesactivationProtectionDomaine, 1, 8, 2);
  // The address is judged again at once, since ticking this box makes any address count as
  // coherent.
  CBDesactivationProtectionDomaine->OnClick = [this](TComponent&) {
    const bool desactiver = CBDesactivationProtectionDomaine->Checked();
    FService->SetDesactivationProtectionDomainesNonAutorises(desactiver);
    FInfos.DesactivationProtectionDomaineNonAutorise = desactiver;
    MajEtatsAdresse();
    MajBoutonTest();
    MajCouleurs();
  };

  // Without application information the caption for the other products is used.
  const bool orvalis = FInformationApplication && FInformationApplication->GetProduit() == PKB_OV;
  // The top of 0 is provisional, here and for PanelTest: PlacerSousGrille sets both once the
  // height of the grid is known.
  CBActivationNotificationEmail = &CreerCase<TKBCheckBox>(
      *this, *grpConfigSMTP,
      LoadResString(orvalis ? RS_ActiverNotificationsOrvalis : RS_ActiverNotificationsAutresProduits), 12, 0, largeur);
  CBActivationNotificationEmail->SetWordWrap(true);
  CBActivationNotificationEmail->SetHeight(36);
  CBActivationNotificationEmail->OnClick = [this](TComponent&) {
    // This setting has no copy in FInfos; Actualiser reads it from the service by a call of its
    // own.
    FService->SetActivationEnvoiNotifications(CBActivationNotificationEmail->Checked());
  };

  PanelTest = &CreerPanneauParametres(*this, *grpConfigSMTP, TRect{12, 0, 12 + largeur, 60});
  btnTesterEnvoi =
      &CreerBoutonDialogue(*this, *PanelTest, LoadResString(RS_TesterEnvoiEmails), mrNone, alNone, TRect{}, 0, 4);
  btnTesterEnvoi->SetWidth(180);
  btnTesterEnvoi->SetHeight(25);
  btnTesterEnvoi->OnClick = [this](TComponent&) { btnTesterEnvoiClick(); };
  lblParametresIncomplets = &CreerLibelleDialogue(
      *this, *PanelTest, Format(LoadResString(RS_EnvoiServeurChampsObligatoires_S), {produit}), 0, 36);
  lblParametresIncomplets->Font().SetColor(kRougeChampsObligatoires);
  lblParametresIncomplets->SetVisible(false);
  CreerPanneauxArchives();
}

void TFrameConfigurationEnvoiEmailServeur::CreerPanneauxArchives() {
  // Builds one group with its path label and browse button, and hands the last two back through
  // references to the members. The button starts hidden because no chooser may be known yet;
  // AfficherArchives decides on it later.
  const auto panneau = [this](StringView ATitre, TKBLabel*& ALibelle, TKBFlatBoutonImage*& ABouton) {
    TKBGroupBox& groupe = Creer<TKBGroupBox>(*this);
    groupe.SetParent(this);
    groupe.SetCaption(ATitre);
    groupe.SetBounds(8, 0, kLargeurFrameEnvoi - 16, 52);
    ALibelle = &CreerLibelleDialogue(*this, groupe, u"", 12, 26);
    ABouton = &Creer<TKBFlatBoutonImage>(*this);
    ABouton->SetParent(&groupe);
    ABouton->SetCaption(u"...");
    ABouton->AppliquerStyleSimple();
    ABouton->SetBounds(groupe.Width() - 36, 21, 24, 22);
    ABouton->SetVisible(false);
    return &groupe;
  };
  grpArchivesBEE = panneau(LoadResString(RS_ArchivageComptesEmails), LBArchivesBEE, BTParcourirArchivesBEE);
  grpArchivesBEE->SetVisible((FOptions & kOptionEnvoiEmailArchives) != 0);
  BTParcourirArchivesBEE->OnClick = [this](TComponent&) { BTParcourirArchivesBEEClick(); };
  PanelAnneePrecedente =
      panneau(LoadResString(RS_EmailsAnneePrecedente), LBAnneePrecedente, BTParcourirAnneePrecedente);
  PanelAnneePrecedente->SetVisible(false);
  BTParcourirAnneePrecedente->OnClick = [this](TComponent&) { BTParcourirAnneePrecedenteClick(); };
}

void TFrameConfigurationEnvoiEmailServeur::DefinirChoix(const Ref<IGUIChoixRepertoire>& ARepertoire,
                                                        const Ref<IGUIChoixFichier>& AFichier) {
  FChoixRepertoire = ARepertoire;
  FChoixFichier = AFichier;
  // The choosers may arrive before the controls exist. They are then only kept, and the first
  // Afficher takes them into account through AfficherArchives.
  if (BTParcourirArchivesBEE) AfficherArchives();
}

// Asks the service only for the places that can be shown. FBEEVide must be refreshed before the
// second test, which uses it to decide whether the previous year's file is needed; a place not
// asked for keeps its last value.
void TFrameConfigurationEnvoiEmailServeur::ActualiserArchives() {
  if (FOptions & kOptionEnvoiEmailArchives) FEmplacementArchives = FService->GetEmplacementArchivesBEE();
  FBEEVide = FService->LaBEEEstVide();
  if (FAnneePrecedenteToujours || FBEEVide)
    FEmplacementAnneePrecedente = FService->GetEmplacementMonofichierPrecedent();
}

void TFrameConfigurationEnvoiEmailServeur::AfficherArchives() {
  LBArchivesBEE->SetCaption(FEmplacementArchives);
  // A browse button without its chooser would do nothing, since its click handler returns at once
  // in that case.
  BTParcourirArchivesBEE->SetVisible(FChoixRepertoire != nullptr);
  PanelAnneePrecedente->SetVisible(FAnneePrecedenteToujours || FBEEVide);
  LBAnneePrecedente->SetCaption(FEmplacementAnneePrecedente);
  BTParcourirAnneePrecedente->SetVisible(FChoixFichier != nullptr);
  // The previous year's mails are taken in by a stopped server only.
  const bool modifiable = !ServeurEnService();
  for (TControl* c :
       std::initializer_list<TControl*>{PanelAnneePrecedente, LBAnneePrecedente, BTParcourirAnneePrecedente})
    c->SetEnabled(modifiable);
}

void TFrameConfigurationEnvoiEmailServeur::BTParcourirArchivesBEEClick() {
  if (!FChoixRepertoire) return;
  // The chooser works on a copy, so giving up leaves the known place untouched.
  String repertoire = FEmplacementArchives;
  if (!FChoixRepertoire->ChoisirRepertoire(repertoire, true, LoadResString(RS_ArchivageComptesEmails), u"") ||
      repertoire.empty())
    return;
  // The service comes first: if this call throws, the field and the label still show the former
  // place.
  FService->SetEmplacementArchivesBEE(repertoire);
  FEmplacementArchives = repertoire;
  AfficherArchives();
}

void TFrameConfigurationEnvoiEmailServeur::BTParcourirAnneePrecedenteClick() {
  // The state of the server is asked again at the click, because the button was enabled or not at
  // the last display and the server may have started since.
  if (!FChoixFichier || ServeurEnService()) return;
  String fichier = FEmplacementAnneePrecedente;
  if (!FChoixFichier->ChoisirFichierAOuvrir(fichier, true, LoadResString(RS_EmailsAnneePrecedente), u"", u"", u"",
                                            TypeDefinitionsFiltre{}) ||
      fichier.empty())
    return;
  FService->SetEmplacementMonofichierPrecedent(fichier);
  FEmplacementAnneePrecedente = fichier;
  AfficherArchives();
}

void TFrameConfigurationEnvoiEmailServeur::Actualiser() {
  // The focused control is looked up for the whole screen, so an edit box outside this frame holds
  // the reading off too. Without this test, Afficher would replace text that has not yet been sent
  // by its exit handler.
  if (dynamic_cast<TKBEdit*>(Screen().ActiveControl()) != nullptr) return;
  FConfigSmtp = FService->GetConfiguration();
  FInfos = FService->GetInfosEnvoiMailServeur();
  // Must be set before Afficher, which takes from this box whether the server does the sending and
  // enables the other controls accordingly.
  grpConfigSMTP->SetCBCheckedSansEvenement(FService->GetEnvoiServeurPossible());
  CBActivationNotificationEmail->SetCheckedSansEvenement(FService->GetActivationEnvoiNotifications());
  ActualiserArchives();
  Afficher();
}

// Redraws everything from FInfos, FConfigSmtp and the group's check box without calling the
// service for the sending settings. Text not yet copied into FInfos is lost here, which is why the
// exit handlers update it.
void TFrameConfigurationEnvoiEmailServeur::Afficher() {
  EditNomExpediteur->SetText(FInfos.NomExpediteurServeur);
  TCellCollection& colonnes = KBGridConf->ColumnCollection();
  TCellCollection& lignes = KBGridConf->RowCollection();
  const bool apiPossible = FInfos.EnvoiMailParApiPossible;
  colonnes.BeginUpdate();
  lignes.BeginUpdate();
  // When the hosting service is offered, the two radio buttons and the invalid addresses button
  // have rows 0, 2 and 4 and the secondary title's row 1 is folded to 0. Otherwise only that title
  // remains of the four, with a smaller indent.
  DefinirAbsolu(Cellule(colonnes, 0), apiPossible ? 35 : 20);
  DefinirAbsolu(Cellule(lignes, 0), apiPossible ? 30 : 0);
  DefinirAbsolu(Cellule(lignes, 1), apiPossible ? 0 : 30);
  DefinirAbsolu(Cellule(lignes, 2), apiPossible ? 26 : 0);
  DefinirAbsolu(Cellule(lignes, 4), apiPossible ? 30 : 0);
  lignes.EndUpdate();
  colonnes.EndUpdate();
  btnAdressesIncorrectes->SetVisible(apiPossible);
  RBServiceKerbel->SetVisible(apiPossible);
  RBPropreSMTP->SetVisible(apiPossible);
  PanelPropreSMTP->SetVisible(!apiPossible);

  EditAdresseExpediteurSMTP->SetText(FInfos.AdresseExpediteurServeurSmtp);
  EditDomainesAutorises->SetText(FInfos.ListeDomainesAutorises);
  CBDesactivationProtectionDomaine->SetCheckedSansEvenement(FInfos.DesactivationProtectionDomaineNonAutorise);
  if (FInfos.EnvoiMailParApi)
    RBServiceKerbel->SetCheckedSansEvenement(true);
  else
    RBPropreSMTP->SetCheckedSansEvenement(true);

  const bool delegue = grpConfigSMTP->CBChecked();
  // The server's own SMTP fields need both the delegation and the choice of that way. With
  // delegation on and EnvoiMailParApi true, they are disabled while btnAdressesIncorrectes is
  // enabled; with delegation off, both sides are disabled.
  const bool propreSmtp = delegue && !FInfos.EnvoiMailParApi;
  for (TControl* c : std::initializer_list<TControl*>{PanelNomExpediteur, RBServiceKerbel, RBPropreSMTP,
                                                      CBActivationNotificationEmail})
    c->SetEnabled(delegue);
  btnAdressesIncorrectes->SetEnabled(delegue && FInfos.EnvoiMailParApi);
  for (TControl* c :
       std::initializer_list<TControl*>{LBAdresseExpediteurSMTP, EditAdresseExpediteurSMTP, LBDomainesAutorises,
                                        EditDomainesAutorises, CBDesactivationProtectionDomaine, PanelParametresSMTP})
    c->SetEnabled(propreSmtp);

  // The order counts: this call settles whether the previous year's panel is visible,
  // PlacerSousGrille skips hidden groups, and MajTout reads the edit boxes filled above.
  AfficherArchives();
  PlacerSousGrille();
  MajTout();
}

// Stacks what lies under the grid from top to bottom, each position resting on the one before. It
// has to run again whenever a row height or the visibility of an archive group changes.
void TFrameConfigurationEnvoiEmailServeur::PlacerSousGrille() {
  int hauteur = 0;
  TCellCollection& lignes = KBGridConf->RowCollection();
  // With the creation sizes, the last row counts 19 + 4 = 23. With the hosting service offered the
  // sum is 30 + 0 + 26 + 10 + 30 + 25 + 25 + 25 + 23 = 194; without it, 0 + 30 + 0 + 10 + 0 + 75 +
  // 23 = 138.
  for (int i = 0; i < lignes.Count(); ++i) {
    const TCellItem& ligne = lignes.Items(i);
    hauteur +=
        ligne.SizeStyle() == ssAuto ? CBDesactivationProtectionDomaine->Height() + 4 : static_cast<int>(ligne.Value());
  }
  KBGridConf->SetHeight(hauteur);
  // For a grid of 194 starting at 58, the notification box goes to 260, the test panel to 260 + 36
  // + 6 = 302, and the group becomes 302 + 60 + 8 = 370 high.
  CBActivationNotificationEmail->SetTop(KBGridConf->Top() + hauteur + 8);
  PanelTest->SetTop(CBActivationNotificationEmail->Top() + CBActivationNotificationEmail->Height() + 6);
  grpConfigSMTP->SetHeight(PanelTest->Top() + PanelTest->Height() + 8);
  int haut = grpConfigSMTP->Top() + grpConfigSMTP->Height() + 8;
  for (TKBGroupBox* groupe : {grpArchivesBEE, PanelAnneePrecedente}) {
    // A hidden group takes no room, so the previous year's panel moves up when the archives are
    // not shown.
    if (!groupe->Visible()) continue;
    groupe->SetTop(haut);
    haut += groupe->Height() + 8;
  }
}

void TFrameConfigurationEnvoiEmailServeur::MajEtatNom() {
  // A name made only of spaces counts as missing.
  FEtats.NomRenseigne = !Trim(EditNomExpediteur->Text()).empty();
}

void TFrameConfigurationEnvoiEmailServeur::MajEtatsAdresse() {
  const String adresse(Trim(EditAdresseExpediteurSMTP->Text()));
  FEtats.AdresseRenseignee = !adresse.empty();
  // With the protection switched off the domains are not looked at. Otherwise the SMTP server's
  // name takes part in the check, so this must be worked out again after a change of FConfigSmtp
  // as well as of the address or the list.
  FEtats.AdresseCoherente =
      CBDesactivationProtectionDomaine->Checked() ||
      AdresseDansDomainesAutorises(adresse, FConfigSmtp.NomServeur, FInfos.ListeDomainesAutorises);
}

void TFrameConfigurationEnvoiEmailServeur::MajEtatConfigSmtp() {
  FEtats.ConfigSmtpComplete = !FConfigSmtp.ParametresIncomplets();
}

void TFrameConfigurationEnvoiEmailServeur::MajTout() {
  // Every state is worked out again from the controls and FConfigSmtp before the last two calls,
  // which only make use of them.
  FEtats = {};
  MajEtatNom();
  MajEtatsAdresse();
  MajEtatConfigSmtp();
  MajBoutonTest();
  MajCouleurs();
}

void TFrameConfigurationEnvoiEmailServeur::MajBoutonTest() {
  lblParametresIncomplets->SetVisible(false);
  // When the sending is not delegated there is nothing to test, and the message about required
  // fields stays hidden too.
  if (!grpConfigSMTP->CBChecked()) {
    btnTesterEnvoi->SetEnabled(false);
    return;
  }
  bool possible = FEtats.NomRenseigne;
  // The hosting service needs only the sender name; the server's own SMTP also needs an address
  // and complete settings. AdresseCoherente is left out on purpose of the condition: an address
  // outside the domains is pointed out by MajCouleurs but does not prevent a test.
  if (!FInfos.EnvoiMailParApi) possible = possible && FEtats.AdresseRenseignee && FEtats.ConfigSmtpComplete;
  btnTesterEnvoi->SetEnabled(possible);
  lblParametresIncomplets->SetVisible(!possible);
}

void TFrameConfigurationEnvoiEmailServeur::MajCouleurs() {
  LBNomExpediteur->Font().SetColor(Trim(EditNomExpediteur->Text()).empty() ? kRougeEnvoiServeur : clWindowText);
  if (FEtats.ConfigSmtpComplete) {
    LBResumeServeurSMTP->SetCaption(FConfigSmtp.Adresse());
    LBResumeServeurSMTP->SetVisible(true);
    lblParamIncomplet->SetVisible(false);
    // The caption is set first because the label's width is read here: the settings button sits 8
    // pixels to the right of whichever label is visible.
    BTParametresSMTP->SetLeft(LBResumeServeurSMTP->Left() + LBResumeServeurSMTP->Width() + 8);
  } else {
    lblParamIncomplet->SetCaption(LoadResString(RS_ParametresSmtpPosteNonDefinis));
    lblParamIncomplet->Font().SetColor(kRougeEnvoiServeur);
    lblParamIncomplet->SetVisible(true);
    LBResumeServeurSMTP->SetVisible(false);
    BTParametresSMTP->SetLeft(lblParamIncomplet->Left() + lblParamIncomplet->Width() + 8);
  }
  if (FEtats.AdresseRenseignee && FEtats.AdresseCoherente) {
    LBAdresseExpediteurSMTP->Font().SetColor(clWindowText);
    EditAdresseExpediteurSMTP->Font().SetColor(clWindowText);
    LBAdresseExpediteurSMTP->SetHint(u"");
    EditAdresseExpediteurSMTP->SetHint(u"");
    return;
  }
  LBAdresseExpediteurSMTP->Font().SetColor(kRougeEnvoiServeur);
  // An address that is missing but coherent, as with an empty box and the protection off, only
  // turns the label red. The advice about domains is kept for an address that fails the check.
  if (FEtats.AdresseCoherente) return;
  const String conseil = LoadResString(RS_ConseilDomaineExpedition);
  LBAdresseExpediteurSMTP->SetHint(conseil);
  LBAdresseExpediteurSMTP->SetShowHint(true);
  EditAdresseExpediteurSMTP->SetHint(conseil);
  EditAdresseExpediteurSMTP->SetShowHint(true);
  EditAdresseExpediteurSMTP->Font().SetColor(kRougeEnvoiServeur);
}

TypeParametresSmtp TFrameConfigurationEnvoiEmailServeur::ParametresCourants() const {
  TypeParametresSmtp parametres;
  // The dialog and the test work on a duplicate of the settings, while the sender name comes from
  // FInfos. The address is left empty here; DemanderAdresseTest adds an entry with the one typed.
  parametres.ConfigSmtp = FConfigSmtp.Dupliquer();
  TypeInfoExpediteurSmtp expediteur = parametres.ComptesExpediteur.GetInfoExpediteur();
  expediteur.NomEtAdresse = TypeNomEtAdresseEMail::Create(FInfos.NomExpediteurServeur, u"");
  parametres.ComptesExpediteur.AjouterInfoExpediteur(expediteur);
  return parametres;
}

// Compares three versions: the settings when the dialog opened, the edited ones, and those the
// server holds afterwards. Nothing is sent if the user changed nothing or if the server already
// holds the same values.
void TFrameConfigurationEnvoiEmailServeur::BTParametresSMTPClick() {
  const TypeParametresSmtp parametres = ParametresCourants();
  TypeConfigSmtp editee;
  {
    TFicheConfigurationSmtp fiche(FicheDuCadre(this), FInformationApplication, FSessionsHttp, FAttente, parametres);
    if (fiche.ShowModal() != mrOk) return;
    editee = fiche.GetConfigSmtp();
  }
  if (editee.Equals(parametres.ConfigSmtp)) return;
  // Read again because another user may have changed the settings while the dialog was open. If
  // the server went from A to C while this user turned A into B, the question is asked: yes writes
  // B, any other answer keeps C, which the page then shows.
  FConfigSmtp = FService->GetConfiguration();
  if (!editee.Equals(FConfigSmtp)) {
    if (FConfigSmtp.Equals(parametres.ConfigSmtp) ||
        PoserQuestionOuiNon(LoadResString(RS_ConfigSmtpModifieeAutreUtilisateur)) == mrYes) {
      FService->SetConfiguration(editee);
      FConfigSmtp = std::move(editee);
    }
  }
  // The domain check depends on the SMTP server's name, so the address states are redone along
  // with the completeness, whichever version was kept.
  MajEtatsAdresse();
  MajEtatConfigSmtp();
  MajBoutonTest();
  MajCouleurs();
}

bool TFrameConfigurationEnvoiEmailServeur::DemanderAdresseTest(TypeParametresSmtp& AParametres, String& AAdresse) {
  TComponent* proprietaire = FicheDuCadre(this);
  // A frame placed in no window still needs an owner for the dialog, so the application's
  // component takes that part.
  if (proprietaire == nullptr) proprietaire = &ComposantApplication();
  String saisie;
  // Each round builds a new frame and box, and a badly formed address opens them again with the
  // rejected text, kept in saisie outside the loop.
  for (;;) {
    TFrameSaisieAdresseEMail& frame = Creer<TFrameSaisieAdresseEMail>(*proprietaire);
    struct TLiberationFrame {
      TFrameSaisieAdresseEMail* Frame;
      ~TLiberationFrame() { Liberer(Frame); }
    } liberationFrame{&frame};
    TKBBoiteDeDialogueGenerale& boite = Creer<TKBBoiteDeDialogueGenerale>(*proprietaire, TKBBDBoutons{KBBOK, KBBCancel},
                                                                          LoadResString(RS_TitreTesterEnvoi), &frame);
    // Declared after the frame's guard, so it is destroyed first: the box goes before the frame it
    // was given, on every way out of the round.
    struct TLiberationBoite {
      TKBBoiteDeDialogueGenerale* Boite;
      ~TLiberationBoite() { Liberer(Boite); }
    } liberationBoite{&boite};
    frame.SetAdresse(saisie);
    frame.Disposer();
    boite.AjusterTaille(false);
    if (boite.ShowModal() != mrOk) return false;
    saisie = frame.GetAdresse();
    if (TOutilsAdresseMail::EstCorrectementFormee(saisie)) break;
  }
  TypeInfoExpediteurSmtp expediteur;
  expediteur.NomEtAdresse = TypeNomEtAdresseEMail::Create(FInfos.NomExpediteurServeur, saisie);
  AParametres.ComptesExpediteur.AjouterInfoExpediteur(expediteur);
  AAdresse = std::move(saisie);
  return true;
}

void TFrameConfigurationEnvoiEmailServeur::btnTesterEnvoiClick() {
  // The keys are read before any dialog opens, since the user will have released them by the time
  // the test ends.
  const bool avecTrace = ShiftEtCtrlSeuls();
  TypeParametresSmtp parametres = ParametresCourants();
  String adresse;
  if (!DemanderAdresseTest(parametres, adresse)) return;
  Ref<IResultat> resultat;
  bool exception = false;
  String trace;
  {
    // The inner block ends the life of the progress display before the result is shown.
    TFermetureProgression fermeture{CreerProgression(TKBPatienceOptions{KBPOInfinie}, u"")};
    if (fermeture.Progression) fermeture.Progression->Afficher();
    const Ref<TConditionFinDAttenteTestSMTP> condition = Creer<TConditionFinDAttenteTestSMTP>(true);
    try {
      // The outcome comes back through the callback object: condition is handed over as
      // ICallbackEMail, then waited on below for the result and the trace.
      FService->Tester(adresse, Ref<ICallbackEMail>(static_cast<ICallbackEMail*>(condition.get())));
    } catch (const Exception& e) {
      exception = true;
      resultat = Ref<IResultat>(Creer<TErreur>(true, e.Message())->CommeIResultat());
    }
    // The wait is skipped after an exception, when the callback may never be called and the error
    // already stands in resultat.
    if (!exception) {
      condition->Attendre();
      resultat = condition->GetResultat();
      trace = condition->GetTrace();
    }
  }
  // A null result without an exception counts as a success.
  const bool echec = exception || (resultat && resultat->EstErreur());
  AfficherResultat(resultat, LoadResString(echec ? RS_EchecConnexionSmtp : RS_ConnexionSmtpEtablie), false, 0, false);
  // The trace is fetched only when the test ran without an exception, so there is nothing to write
  // otherwise.
  if (!avecTrace || exception) return;
  String chemin;
  std::unique_ptr<TCustomTraceur> traceur = OuvrirTracePrivee(kFichierTraceTestConfigurationEmailServeur, chemin);
  if (!traceur) return;
  traceur->SetAvecDateEtHeure(false);
  traceur->TracerChaine(trace);
  // The tracer is destroyed before the file is opened, so that the writing is over when the other
  // program reads it.
  traceur.reset();
  ExecuterCommandeShell(chemin);
}

void TFrameConfigurationEnvoiEmailServeur::btnAdressesIncorrectesClick() {
  TFermetureProgression fermeture{CreerProgression(TKBPatienceOptions{KBPOInfinie}, u"")};
  if (fermeture.Progression) fermeture.Progression->Afficher();
  const TBytes octets = FService->GetAdressesIncorrectes();
  if (octets.empty()) {
    // Hidden and released by hand because fermeture lives until the method returns, and the
    // progress display would otherwise stay up during the message.
    if (fermeture.Progression) fermeture.Progression->Masquer();
    fermeture.Progression = nullptr;
    AfficherMessageSimple(true, LoadResString(RS_AucuneAdresseIncorrecte), u"", 3, BM_OK, nullptr, false, true, 0,
                          false);
    return;
  }
  TFicheAdressesIncorrectes fiche(FicheDuCadre(this));
  // The list is loaded while the progress display is still up; it is taken down only just before
  // the modal window opens.
  fiche.Charger(octets);
  if (fermeture.Progression) fermeture.Progression->Masquer();
  fermeture.Progression = nullptr;
  fiche.ShowModal();
}

}  // namespace orv
