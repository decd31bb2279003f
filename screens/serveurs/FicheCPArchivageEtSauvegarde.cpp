/*
 * Shows and edits the settings of a base's automatic backups and daily archives. The controls are
 * built once in ApresCreation, and the settings object is then supplied through DefinirGestion,
 * which triggers the first display. Edits follow one path: read the current settings, change the
 * fields concerned, send them back, then call Actualiser to redraw from what FGestion now reports.
 * Actualiser also chooses between the view with a base and the one without, and locks the settings
 * in a read-only context.
 */
#include "screens/serveurs/FicheCPArchivageEtSauvegarde.h"

#include <cmath>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/time/CustomTime.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_SauvegardesEtArchives.h"
#include "screens/serveurs/UtilitaireParametresSauvegarde.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBChampsSaisie.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/SaisieDuree.h"

namespace orv {

namespace {

// Both bounds are accepted values: PanelNbArchivesConserveesClick refuses what is below 1 or above
// 100 and quotes the same constants in its message.
constexpr int32_t kNombreArchivesMin = 1;
constexpr int32_t kNombreArchivesMax = 100;
constexpr int32_t kGaucheChamps = 190;
constexpr int32_t kLargeurRepertoire = 190;

// The owner governs the label's lifetime and the parent its place on screen. Automatic sizing is
// on by default, so callers that want a fixed, wrapping box must turn it off before setting
// bounds.
TKBLabel& Libelle(TComponent& AProprietaire, TWinControl& AParent, int32_t AGauche, int32_t AHaut) {
  auto& libelle = Creer<TKBLabel>(AProprietaire);
  libelle.SetParent(&AParent);
  libelle.SetAutoSize(true);
  libelle.SetLeft(AGauche);
  libelle.SetTop(AHaut);
  return libelle;
}

// Takes edges, not sizes: {190, 62, 270, 84} gives a button 80 wide and 22 high. Automatic sizing
// goes off first so that the caption cannot change these bounds.
TKBButton& Bouton(TComponent& AProprietaire, TWinControl& AParent, const TRect& ALimites) {
  auto& bouton = Creer<TKBButton>(AProprietaire);
  bouton.SetParent(&AParent);
  bouton.SetAutoSize(false);
  bouton.SetBounds(ALimites.Left, ALimites.Top, ALimites.Right - ALimites.Left, ALimites.Bottom - ALimites.Top);
  return bouton;
}

TKBCheckBox& Case(TComponent& AProprietaire, TWinControl& AParent, int32_t AGauche, int32_t AHaut, int32_t ALargeur) {
  auto& c = Creer<TKBCheckBox>(AProprietaire);
  c.SetParent(&AParent);
  c.SetBounds(AGauche, AHaut, ALargeur, 19);
  return c;
}

// A panel dressed as a field: it shows the value as its caption, and its click handler opens an
// input over it. The control's own height is kept.
TKBPanelEdit& ChampCliquable(TComponent& AProprietaire, TWinControl& AParent, int32_t AGauche, int32_t AHaut) {
  auto& champ = Creer<TKBPanelEdit>(AProprietaire);
  champ.SetParent(&AParent);
  champ.SetBounds(AGauche, AHaut, 60, champ.Height());
  champ.SetCaption(u"");
  return champ;
}

// The field is read-only, so a folder changes through the browse or reset buttons and not by
// typing. The hint is enabled because a long path does not fit in the width.
TKBEdit& ChampRepertoire(TComponent& AProprietaire, TWinControl& AParent, int32_t AHaut) {
  auto& champ = Creer<TKBEdit>(AProprietaire);
  champ.SetParent(&AParent);
  champ.SetBounds(kGaucheChamps, AHaut, kLargeurRepertoire, champ.Height());
  champ.SetReadOnly(true);
  champ.SetShowHint(true);
  return champ;
}

// The position is provisional: ActualiserAvecBase places the button against its folder field and
// gives it the field's height.
TKBFlatBoutonImage& BoutonParcourir(TComponent& AProprietaire, TWinControl& AParent) {
  auto& bouton = Creer<TKBFlatBoutonImage>(AProprietaire);
  bouton.SetParent(&AParent);
  bouton.SetCaption(u"...");
  bouton.AppliquerStyleSimple();
  bouton.SetBounds(0, 0, 24, 22);
  return bouton;
}

// Sets colour and weight each time, so that a label turned red and bold by a failure returns fully
// to normal afterwards.
void DefinirStyleLibelle(TKBLabel& ALibelle, StringView ATexte, TColor ACouleur, bool AGras) {
  ALibelle.SetCaption(ATexte);
  ALibelle.Font().SetColor(ACouleur);
  ALibelle.Font().SetStyle(AGras ? TFontStyles{fsBold} : TFontStyles{});
}

}  // namespace

TFicheCPArchivageEtSauvegarde::TFicheCPArchivageEtSauvegarde(TComponent* AOwner, THorloge AMaintenant)
    : TKBSkinFrame(AOwner), FMaintenant(std::move(AMaintenant)) {
  SetBounds(0, 0, 720, 420);
  // Must be filled before ApresCreation, which reads it to decide whether the joined documents box
  // is visible.
  FFichiersAnnexes.Inclure(FAA_Photos).Inclure(FAA_DocumentsJoints).Inclure(FAA_ModelesDocuments);
  // A caller may supply its own clock, for instance a fixed time. An empty one is replaced here,
  // so FMaintenant can be called later without a test.
  if (!FMaintenant) FMaintenant = [] { return Now(); };
}

// An input may still be open over one of the panels, so it is ended before the controls beneath it
// are destroyed.
TFicheCPArchivageEtSauvegarde::~TFicheCPArchivageEtSauvegarde() { TSingletonGestionSaisies::SortirSiEnSaisie(true); }

// Runs the base class step first, then creates the controls with the frame as owner.
// PanelSauvegarde stays null until this has run, and Actualiser uses that to tell whether there is
// anything to refresh.
void TFicheCPArchivageEtSauvegarde::ApresCreation() {
  TKBSkinFrame::ApresCreation();
  PanelTitre = &Creer<TKBPanelTitre>(*this);
  PanelTitre->SetParent(this);
  PanelTitre->SetAlign(alTop);
  PanelTitre->SetHeight(26);
  PanelTitre->SetExpanded(false);
  PanelTitre->SetCaption(LoadResString(RS_PSA_TitreParametres));

  PanelAvertissement = &Creer<TKBSkinPanel>(*this);
  PanelAvertissement->SetParent(this);
  PanelAvertissement->SetBevelOuter(bvNone);
  PanelAvertissement->SetShowCaption(false);
  PanelAvertissement->SetParentColor(true);
  PanelAvertissement->SetAlign(alRight);
  PanelAvertissement->SetWidth(200);
  LabelParametresLectureSeule = &Libelle(*this, *PanelAvertissement, 4, 8);
  // The helper turned automatic sizing on. It is turned off again so that the warning wraps inside
  // a box of 190 by 300 instead of stretching on one line.
  LabelParametresLectureSeule->SetAutoSize(false);
  LabelParametresLectureSeule->SetBounds(4, 8, 190, 300);
  LabelParametresLectureSeule->SetWordWrap(true);
  LabelParametresLectureSeule->Font().SetColor(clRed);

  PanelSauvegardeEtArchivage = &Creer<TKBSkinPanel>(*this);
  PanelSauvegardeEtArchivage->SetParent(this);
  PanelSauvegardeEtArchivage->SetBevelOuter(bvNone);
  PanelSauvegardeEtArchivage->SetParentColor(true);
  PanelSauvegardeEtArchivage->SetAlign(alClient);
  TKBSkinPanel& client = *PanelSauvegardeEtArchivage;

  LabelPasDeBase = &Libelle(*this, client, 0, 40);
  LabelPasDeBase->SetAutoSize(false);
  LabelPasDeBase->SetWordWrap(true);
  LabelPasDeBase->SetAlignment(taCenter);
  LabelPasDeBase->SetBounds(0, 40, client.Width() - 10, 60);
  LabelPasDeBase->SetCaption(LoadResString(RS_PSA_PasDeBase) + u"\r\n" + LoadResString(RS_PSA_PasDeBaseExplication));
  LabelPasDeBase->Font().SetColor(clBlack);
  // Hidden at first, and shown by ActualiserSansBase in place of the two groups and the buttons.
  LabelPasDeBase->SetVisible(false);

  // The automatic backups.
  PanelSauvegarde = &Creer<TKBGroupBox>(*this);
  PanelSauvegarde->SetParent(&client);
  PanelSauvegarde->SetBounds(8, 8, 510, 100);
  PanelSauvegarde->SetCaption(LoadResString(RS_PSA_SauvegardeDeLaBase));
  LabelFrequenceSauvegarde = &Libelle(*this, *PanelSauvegarde, 16, 32);
  LabelFrequenceSauvegarde->SetCaption(LoadResString(RS_PSA_FrequenceSauvegardes));
  ComboBoxFrequenceSauvegardes = &Creer<TKBComboBox>(*this);
  ComboBoxFrequenceSauvegardes->SetParent(PanelSauvegarde);
  // The drop-down list style forbids free text, so the change handler can work from the item index
  // alone.
  ComboBoxFrequenceSauvegardes->SetStyle(csDropDownList);
  ComboBoxFrequenceSauvegardes->SetBounds(kGaucheChamps, 28, 150, 22);
  ComboBoxFrequenceSauvegardes->OnSelect = [this](TComponent&) { ComboBoxFrequenceChange(); };
  LabelFreq = &Libelle(*this, *PanelSauvegarde, kGaucheChamps + 160, 32);
  LabelRepertoireDestinationSauv = &Libelle(*this, *PanelSauvegarde, 16, 66);
  LabelRepertoireDestinationSauv->SetCaption(LoadResString(RS_PSA_RepertoireDestination));
  EditRepertoireSauvegarde = &ChampRepertoire(*this, *PanelSauvegarde, 62);
  BtnParcourir = &BoutonParcourir(*this, *PanelSauvegarde);
  // The number selects the target in the shared handler: 1 for the backup folder, 2 for the
  // archive folder.
  BtnParcourir->OnClick = [this](TComponent&) { BtnParcourirClick(1); };
  // Starts at the folder field's own position. ActualiserRepertoire moves it to the right of the
  // browse button before showing it.
  FBoutonReinitSauvegarde = &Bouton(*this, *PanelSauvegarde, TRect{kGaucheChamps, 62, kGaucheChamps + 80, 84});
  FBoutonReinitSauvegarde->SetCaption(LoadResString(RS_PSA_Reinitialiser));
  FBoutonReinitSauvegarde->OnClick = [this](TComponent&) { FBoutonReinitSauvegardeClick(); };

  // The daily archives.
  PanelArchivage = &Creer<TKBGroupBox>(*this);
  PanelArchivage->SetParent(&client);
  PanelArchivage->SetBounds(8, 116, 510, 160);
  PanelArchivage->SetCaption(LoadResString(RS_PSA_ArchivageDeLaBase));
  LabelHeureArchivage = &Libelle(*this, *PanelArchivage, 16, 32);
  LabelHeureArchivage->SetCaption(LoadResString(RS_PSA_ArchivageChaqueJour));
  PanelHoraireArchivage = &ChampCliquable(*this, *PanelArchivage, kGaucheChamps, 28);
  PanelHoraireArchivage->OnClick = [this](TComponent&) { PanelHoraireArchivageClick(); };
  LabelNbArchivesConservees = &Libelle(*this, *PanelArchivage, 16, 62);
  LabelNbArchivesConservees->SetCaption(LoadResString(RS_PSA_NombreArchivesConservees));
  PanelNbArchivesConservees = &ChampCliquable(*this, *PanelArchivage, kGaucheChamps, 58);
  PanelNbArchivesConservees->OnClick = [this](TComponent&) { PanelNbArchivesConserveesClick(); };
  LabelRepertoireDestinationArch = &Libelle(*this, *PanelArchivage, 16, 94);
  LabelRepertoireDestinationArch->SetCaption(LoadResString(RS_PSA_RepertoireDestination));
  EditRepertoireArchivage = &ChampRepertoire(*this, *PanelArchivage, 90);
  BtnParcourirBis = &BoutonParcourir(*this, *PanelArchivage);
  BtnParcourirBis->OnClick = [this](TComponent&) { BtnParcourirClick(2); };
  FBoutonReinitaliserArchive = &Bouton(*this, *PanelArchivage, TRect{kGaucheChamps, 90, kGaucheChamps + 80, 112});
  FBoutonReinitaliserArchive->SetCaption(LoadResString(RS_PSA_Reinitialiser));
  FBoutonReinitaliserArchive->OnClick = [this](TComponent&) { FBoutonReinitaliserArchiveClick(); };
  LabelArchiver = &Libelle(*this, *PanelArchivage, 16, 128);
  LabelArchiver->SetCaption(LoadResString(RS_PSA_ArchiverLes));
  CBPhotos = &Case(*this, *PanelArchivage, kGaucheChamps, 126, 70);
  CBPhotos->SetCaption(LoadResString(RS_PSA_Photos));
  CBLettreEnvoyee = &Case(*this, *PanelArchivage, kGaucheChamps + 72, 126, 128);
  CBLettreEnvoyee->SetCaption(LoadResString(RS_PSA_CourriersEnvoyes));
  CBDocumentsJoints = &Case(*this, *PanelArchivage, kGaucheChamps + 202, 126, 116);
  CBDocumentsJoints->SetCaption(LoadResString(RS_PSA_DocumentsJoints));
  CBDocumentsJoints->SetVisible(FFichiersAnnexes.Contient(FAA_DocumentsJoints));
  // The three boxes share a handler that reads them all, so it does not need to know which one was
  // clicked.
  for (TKBCheckBox* c : {CBPhotos, CBLettreEnvoyee, CBDocumentsJoints})
    c->OnClick = [this](TComponent&) { CBFichiersAnnexesClick(); };

  BtnDefaut = &Bouton(*this, client, TRect{8, 290, 208, 314});
  BtnDefaut->SetCaption(LoadResString(RS_PSA_ReinitialiserParametres));
  BtnDefaut->OnClick = [this](TComponent&) { BtnDefautClick(); };
  BtnRestaurerBase = &Bouton(*this, client, TRect{216, 290, 456, 314});
  BtnRestaurerBase->SetCaption(LoadResString(RS_PSA_VoirSauvegardesEtArchives));

  // Placed at height 0 of the group box, where its caption stands, because the box takes the
  // title's place when FActivationDansTitres is set.
  CBActiverDesactiverSauvegarde = &Case(*this, *PanelSauvegarde, 8, 0, 260);
  CBActiverDesactiverSauvegarde->SetCaption(LoadResString(RS_PSA_ActiverSauvegarde));
  CBActiverDesactiverSauvegarde->SetVisible(false);
  CBActiverDesactiverSauvegarde->OnClick = [this](TComponent&) { CBActiverDesactiverSauvegardeClick(); };
  CBActiverDesactiverArchivage = &Case(*this, *PanelArchivage, 8, 0, 260);
  CBActiverDesactiverArchivage->SetCaption(LoadResString(RS_PSA_ActiverArchivage));
  CBActiverDesactiverArchivage->SetVisible(false);
  CBActiverDesactiverArchivage->OnClick = [this](TComponent&) { CBActiverDesactiverArchivageClick(); };

  // The list must be filled before a refresh selects an item in it by index.
  TUtilitaireParametresSauvegarde::RemplirComboBoxFrequenceSauvegardes(*ComboBoxFrequenceSauvegardes);
}

// Keeps the reference and refreshes at once. Called before ApresCreation, it only stores it,
// because Actualiser returns while the panels do not exist.
void TFicheCPArchivageEtSauvegarde::DefinirGestion(const Ref<IAdminGestionArchivageSauvegarde>& AGestion) {
  FGestion = AGestion;
  Actualiser();
}

void TFicheCPArchivageEtSauvegarde::DefinirActivationDansTitres(bool AValeur) {
  FActivationDansTitres = AValeur;
  Actualiser();
}

// The single entry point for redrawing. The view is chosen first, because the activation boxes
// below depend on the visibility it gives to the groups.
void TFicheCPArchivageEtSauvegarde::Actualiser() {
  if (!FGestion || !PanelSauvegarde) return;
  if (FGestion->GetBaseChargee())
    ActualiserAvecBase();
  else
    ActualiserSansBase();
  CBActiverDesactiverSauvegarde->SetVisible(FActivationDansTitres && PanelSauvegarde->Visible());
  CBActiverDesactiverSauvegarde->SetEnabled(FModifiable);
  CBActiverDesactiverArchivage->SetVisible(FActivationDansTitres && PanelArchivage->Visible());
  CBActiverDesactiverArchivage->SetEnabled(FModifiable);
  // Disabling the parent panel locks everything inside it, whatever FModifiable allowed for each
  // control. The warning label sits in another panel, so it is not greyed with the rest.
  if (FGestion->GetContexteSAVBaseClient()) {
    PanelSauvegardeEtArchivage->SetEnabled(false);
    LabelParametresLectureSeule->SetCaption(LoadResString(RS_PSA_ParametresLectureSeule));
    LabelParametresLectureSeule->SetVisible(true);
  } else {
    LabelParametresLectureSeule->SetVisible(false);
    // Enabled again explicitly, as an earlier refresh may have locked the panel.
    PanelSauvegardeEtArchivage->SetEnabled(true);
  }
}

void TFicheCPArchivageEtSauvegarde::ActualiserAvecBase() {
  // Both sets of settings are read before any control is touched, and the values shown below come
  // from these copies.
  const TypeParametresSauvegarde sauvegarde = FGestion->GetParametresSauvegarde();
  const TypeParametresArchivage archivage = FGestion->GetParametresArchivage();
  // 1.
  PanelSauvegarde->SetVisible(true);
  PanelSauvegarde->SetCaption(LoadResString(RS_PSA_SauvegardeAutomatique));
  PanelArchivage->SetVisible(true);
  PanelArchivage->SetCaption(LoadResString(RS_PSA_ArchivageDeLaBase));
  PanelSauvegardeEtArchivage->SetCaption(u"");
  PanelAvertissement->SetVisible(true);
  // Visibility and enabling answer two questions: whether this screen offers the reset at all, and
  // whether the settings may be changed now.
  BtnDefaut->SetVisible(FAvecReinitialisation);
  BtnDefaut->SetEnabled(FModifiable);
  BtnRestaurerBase->SetVisible(true);
  LabelPasDeBase->SetVisible(false);
  // 2.
  ComboBoxFrequenceSauvegardes->SetItemIndex(
      TUtilitaireParametresSauvegarde::EnMinutes()
          ? TUtilitaireParametresSauvegarde::ConvertirFrequenceSauvegardeEnItemIndex(sauvegarde.FrequenceSauvegarde)
          : TUtilitaireParametresSauvegarde::ConvertirNbHeureEnItemIndexFrequence(
                FGestion->GetIntervalleSauvegardesEnHeures()));
  // 3.
  LabelFreq->SetCaption(sauvegarde.FrequenceSauvegarde > 1
                            ? Format(LoadResString(RS_PSA_SoitNSauvegardes), {sauvegarde.FrequenceSauvegarde})
                            : LoadResString(RS_PSA_Soit1Sauvegarde));
  // 4.
  EditRepertoireSauvegarde->SetText(sauvegarde.RepertoireSauvegarde);
  EditRepertoireSauvegarde->SetHint(sauvegarde.RepertoireSauvegarde);
  // 5. and 6.
  PanelHoraireArchivage->SetCaption(TCustomTime::FormatHeure(archivage.HeureArchivage));
  PanelNbArchivesConservees->SetCaption(IntToStr(archivage.NombreArchivesMax));
  // 7.
  EditRepertoireArchivage->SetText(archivage.RepertoireArchivage);
  EditRepertoireArchivage->SetHint(archivage.RepertoireArchivage);
  // 8.
  CocherSansEvenement(*CBPhotos, archivage.AvecPhoto);
  // Ticking must not raise the click: its handler reads all three boxes and would send the ones
  // not refreshed yet with their former state, then start another refresh inside this one.
  CocherSansEvenement(*CBLettreEnvoyee, archivage.AvecLettreEnvoyee);
  CocherSansEvenement(*CBDocumentsJoints, archivage.AvecDocJoint);
  // 9.
  for (TControl* controle : std::initializer_list<TControl*>{
           ComboBoxFrequenceSauvegardes, BtnParcourir, BtnParcourirBis, PanelHoraireArchivage,
           PanelNbArchivesConservees, CBPhotos, CBLettreEnvoyee, CBDocumentsJoints})
    controle->SetEnabled(FModifiable);
  BtnParcourir->SetVisible(FAvecParcourir);
  BtnParcourirBis->SetVisible(FAvecParcourir);
  // Puts the button 2 pixels after the field: with a field at 190 and 190 wide, it starts at 190 +
  // 190 + 2 = 382.
  BtnParcourir->SetBounds(EditRepertoireSauvegarde->Left() + EditRepertoireSauvegarde->Width() + 2,
                          EditRepertoireSauvegarde->Top(), BtnParcourir->Width(), EditRepertoireSauvegarde->Height());
  BtnParcourirBis->SetBounds(EditRepertoireArchivage->Left() + EditRepertoireArchivage->Width() + 2,
                             EditRepertoireArchivage->Top(), BtnParcourirBis->Width(),
                             EditRepertoireArchivage->Height());
  // 10.
  ActualiserRepertoire(FGestion->RepertoireArchivageOK(), *FBoutonReinitaliserArchive, *LabelRepertoireDestinationArch);
  // Comes after the browse buttons are placed, because ActualiserRepertoire computes the reset
  // button's position from theirs.
  ActualiserRepertoire(FGestion->RepertoireSauvegardeOK(), *FBoutonReinitSauvegarde, *LabelRepertoireDestinationSauv);
  // 11. Set without their click: a refresh never writes the server's own values back to it.
  if (FActivationDansTitres) {
    // The captions give way to the activation boxes. They were set again at the start of this
    // refresh, so clearing FActivationDansTitres brings them back at the next one.
    PanelSauvegarde->SetCaption(u"");
    PanelArchivage->SetCaption(u"");
    CBActiverDesactiverSauvegarde->SetBounds(8, 0, CBActiverDesactiverSauvegarde->Width(),
                                             CBActiverDesactiverSauvegarde->Height());
    CocherSansEvenement(*CBActiverDesactiverSauvegarde, sauvegarde.SauvegardeActive);
    CBActiverDesactiverArchivage->SetBounds(8, 0, CBActiverDesactiverArchivage->Width(),
                                            CBActiverDesactiverArchivage->Height());
    CocherSansEvenement(*CBActiverDesactiverArchivage, archivage.ArchivageActif);
  }
}

// Shows one folder as reachable or not, for either group. Both branches set everything they touch,
// so a folder that becomes reachable again loses its red label and its button.
void TFicheCPArchivageEtSauvegarde::ActualiserRepertoire(bool AOK, TKBButton& AReinitialiser, TKBLabel& ALibelle) {
  if (AOK) {
    AReinitialiser.SetVisible(false);
    DefinirStyleLibelle(ALibelle, LoadResString(RS_PSA_RepertoireDestination), clBlack, false);
    return;
  }
  // The reset is offered only where browsing is allowed. The red label appears in both cases, so
  // the user still learns of the problem.
  AReinitialiser.SetVisible(FAvecParcourir);
  DefinirStyleLibelle(ALibelle, LoadResString(RS_PSA_RepertoireNonAccessible), clRed, true);
  // The reset button stands after the folder's browse button.
  TWinControl* parent = AReinitialiser.Parent();
  // The group that holds the button tells which browse button goes with it. A reset button outside
  // PanelSauvegarde is taken as the archive's.
  TKBFlatBoutonImage* parcourir = parent == PanelSauvegarde ? BtnParcourir : BtnParcourirBis;
  // With the browse button at 382 and 24 wide, the reset button starts at 382 + 24 + 6 = 412.
  AReinitialiser.SetLeft(parcourir->Left() + parcourir->Width() + 6);
}

// Changes visibility only. The hidden controls keep their last values until ActualiserAvecBase
// fills them again.
void TFicheCPArchivageEtSauvegarde::ActualiserSansBase() {
  PanelSauvegarde->SetVisible(false);
  PanelArchivage->SetVisible(false);
  PanelAvertissement->SetVisible(false);
  BtnDefaut->SetVisible(false);
  BtnRestaurerBase->SetVisible(false);
  LabelPasDeBase->SetVisible(true);
}

// ---- Handlers: each change goes to the server, then the display follows the server, whatever
// the answer (a refused value never stays in view).

void TFicheCPArchivageEtSauvegarde::ComboBoxFrequenceChange() {
  if (!FGestion) return;
  // The settings are read again instead of being kept from the last refresh, so the other fields
  // go back with their current values and not with old ones.
  TypeParametresSauvegarde sauvegarde = FGestion->GetParametresSauvegarde();
  // The position in the list is converted before it is stored: the settings hold a frequency, not
  // an index.
  sauvegarde.FrequenceSauvegarde = TUtilitaireParametresSauvegarde::ConvertirItemIndexEnFrequenceSauvegarde(
      ComboBoxFrequenceSauvegardes->ItemIndex());
  FGestion->ModifierParametresSauvegarde(sauvegarde);
  Actualiser();
}

void TFicheCPArchivageEtSauvegarde::CBActiverDesactiverSauvegardeClick() {
  if (!FGestion) return;
  TypeParametresSauvegarde sauvegarde = FGestion->GetParametresSauvegarde();
  // The box has already changed state when its click arrives, so Checked gives the wanted value
  // and not the former one.
  sauvegarde.SauvegardeActive = CBActiverDesactiverSauvegarde->Checked();
  FGestion->ModifierParametresSauvegarde(sauvegarde);
  Actualiser();
}

void TFicheCPArchivageEtSauvegarde::CBActiverDesactiverArchivageClick() {
  if (!FGestion) return;
  TypeParametresArchivage archivage = FGestion->GetParametresArchivage();
  // Only the activation flag changes: the hour, the count and the folder are sent back as read,
  // ready for when archiving is turned on again.
  archivage.ArchivageActif = CBActiverDesactiverArchivage->Checked();
  FGestion->ModifierParametresArchivage(archivage);
  Actualiser();
}

void TFicheCPArchivageEtSauvegarde::CBFichiersAnnexesClick() {
  if (!FGestion) return;
  TypeParametresArchivage archivage = FGestion->GetParametresArchivage();
  // Each flag is taken from its box, whichever was clicked. This relies on refreshes keeping the
  // two other boxes in line with the settings.
  archivage.AvecPhoto = CBPhotos->Checked();
  archivage.AvecLettreEnvoyee = CBLettreEnvoyee->Checked();
  archivage.AvecDocJoint = CBDocumentsJoints->Checked();
  FGestion->ModifierParametresArchivage(archivage);
  Actualiser();
}

// Ends an open input first, so that it cannot remain over a value about to be reset. The folder is
// then checked after the reset and before the refresh, which asks whether it is reachable.
void TFicheCPArchivageEtSauvegarde::FBoutonReinitaliserArchiveClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (!FGestion) return;
  FGestion->InitialiserArchivage(true);
  FGestion->VerifierRepertoireArchivage();
  Actualiser();
}

void TFicheCPArchivageEtSauvegarde::FBoutonReinitSauvegardeClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (!FGestion) return;
  // Resets the backup settings only. The archive settings have their own button, and
  // BtnDefautClick handles both together.
  FGestion->InitialiserSauvegarde();
  FGestion->VerifierRepertoireSauvegarde();
  Actualiser();
}

void TFicheCPArchivageEtSauvegarde::BtnDefautClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  // Tests the same flag that shows the button, so a direct call does nothing either where the
  // reset is not offered.
  if (!FGestion || !FAvecReinitialisation) return;
  FGestion->Initialiser(true);
  // Both folders may have changed with the reset, so both are checked before Actualiser colours
  // their labels.
  FGestion->VerifierRepertoireSauvegarde();
  FGestion->VerifierRepertoireArchivage();
  Actualiser();
}

// Serves both browse buttons. It does nothing without a settings object, the right to browse and a
// folder chooser.
void TFicheCPArchivageEtSauvegarde::BtnParcourirClick(int ATag) {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  if (!FGestion || !FAvecParcourir || !FChoixRepertoire) return;
  TypeParametresSauvegarde sauvegarde = FGestion->GetParametresSauvegarde();
  TypeParametresArchivage archivage = FGestion->GetParametresArchivage();
  // The checked folder is passed to the chooser, and the same variable is read afterwards as the
  // chosen folder.
  String repertoire = ATag == 1 ? FGestion->VerifierRepertoireSauvegarde() : FGestion->VerifierRepertoireArchivage();
  // A cancelled choice or an empty folder leaves the settings as they were, so an empty path is
  // not sent from here.
  if (!FChoixRepertoire->ChoisirRepertoire(repertoire, true, LoadResString(RS_PSA_RechercherDossier), u"") ||
      repertoire.empty())
    return;
  if (ATag == 1) {
    sauvegarde.RepertoireSauvegarde = repertoire;
    FGestion->ModifierParametresSauvegarde(sauvegarde);
  } else {
    archivage.RepertoireArchivage = repertoire;
    FGestion->ModifierParametresArchivage(archivage);
  }
  Actualiser();
}

// Edits the archive hour in place, then works out the next archive date from it. Both are sent
// together, so the schedule agrees with the hour shown.
void TFicheCPArchivageEtSauvegarde::PanelHoraireArchivageClick() {
  if (!FGestion) return;
  TypeParametresArchivage archivage = FGestion->GetParametresArchivage();
  TypeToucheDeValidation touche = tvAucune;
  // A date-time counts days, its fraction being the time of day. Removing the whole part leaves a
  // value the duration input can edit: 45000.25 gives 0.25, which is 06:00.
  TypeDuree heure = archivage.HeureArchivage - std::floor(archivage.HeureArchivage);
  String texte;
  if (!SaisirDureeSurPlace(PanelHoraireArchivage, touche, heure, texte)) return;
  PanelHoraireArchivage->SetCaption(texte);
  // The clock is read after the input closes, since the user may have left it open for a while.
  const TDateTime maintenant = FMaintenant();
  archivage.HeureArchivage = heure;
  // Today's midnight plus the chosen hour. If now is 100.5 (noon), 0.75 gives 100.75, later today,
  // while 0.25 gives 100.25, which is already past.
  archivage.DateProchainArchivage = std::floor(maintenant) + heure;
  // A past time moves to the next day: 100.25 becomes 101.25. The comparison is strict, so an hour
  // equal to the present moment stays today.
  if (archivage.DateProchainArchivage < maintenant) archivage.DateProchainArchivage += 1;
  FGestion->ModifierParametresArchivage(archivage);
  Actualiser();
  // The focus moves after the refresh, so the search for the next control sees the final enabled
  // and visible states.
  PasserAuControleSuivant(*PanelHoraireArchivage, touche, true);
}

// Edits the number of archives kept, in an input opened over the panel. The panel's caption
// changes only once the number is accepted, so leaving early keeps the former one in view.
void TFicheCPArchivageEtSauvegarde::PanelNbArchivesConserveesClick() {
  if (!FGestion) return;
  TypeParametresArchivage archivage = FGestion->GetParametresArchivage();
  TypeToucheDeValidation touche = tvAucune;
  String texte = IntToStr(archivage.NombreArchivesMax);
  if (!OuvrirChampSaisieSurControle(PanelNbArchivesConservees, 3, true, false, ToucheValidationEntreeTabulation, touche,
                                    texte, nullptr))
    return;
  int32_t nombre = 0;
  // Spaces around the number are ignored. Text that is not a whole number is refused like one out
  // of range: 1 and 100 pass, while 0, 101 and an empty text do not.
  if (!TryStrToInt(Trim(texte), nombre) || nombre < kNombreArchivesMin || nombre > kNombreArchivesMax) {
    AfficherInformation(LoadResString(RS_PSA_ValeurInvalide) + u" " + IntToStr(kNombreArchivesMin) + u" " +
                            LoadResString(RS_PSA_Et) + u" " + IntToStr(kNombreArchivesMax) + u".",
                        u"");
    return;
  }
  archivage.NombreArchivesMax = nombre;
  // Shows the accepted number at once. The refresh that follows replaces it with the one FGestion
  // reports, which may differ.
  PanelNbArchivesConservees->SetCaption(IntToStr(nombre));
  FGestion->ModifierParametresArchivage(archivage);
  Actualiser();
  PasserAuControleSuivant(*PanelNbArchivesConservees, touche, false);
}

// Moves the focus according to the key that ended the input. AAvecRetour decides whether Enter
// counts as a forward Tab: the hour field passes true, the archive count passes false.
void TFicheCPArchivageEtSauvegarde::PasserAuControleSuivant(TWinControl& AControle, TypeToucheDeValidation ATouche,
                                                            bool AAvecRetour) {
  const bool avant = ATouche == tvTabulationAvant || (AAvecRetour && ATouche == tvRetour);
  // Another ending, such as Enter where it does not count as Tab, leaves the focus where it is.
  if (!avant && ATouche != tvTabulationArriere) return;
  // Past the test above, a false avant can only mean a backward Tab, so it serves directly as the
  // direction. The last argument restricts the search to controls that are tab stops.
  SelectNext(&AControle, avant, true);
}

}  // namespace orv
