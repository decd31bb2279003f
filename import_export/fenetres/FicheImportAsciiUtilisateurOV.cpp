/*
 * Runs the window that imports users and related tables from a delimited text file or from the
 * clipboard. Each option control writes into the simulation view, then the preview is rebuilt from
 * that view into the mapping frame, where columns are tied to fields. An import builds a second
 * source of its own and copies the frame's mapping onto it, so the preview outlives the run.
 * Formats travel through FProprietes, which is filled from the views on saving and poured back
 * into them on loading. FMiseAJourOptions silences the handlers while the code itself sets the
 * controls, and FFormatModifie decides whether closing offers to save.
 */
#include "import_export/fenetres/FicheImportAsciiUtilisateurOV.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_InformationApplication.h"
#include "import_export/fenetres/Chaines_ImportTexteUtilisateurs.h"
#include "import_export/fenetres/ControlesFenetre.h"
#include "import_export/fenetres/FrameImportSelectionChamps.h"
#include "import_export/moteur/ImportAvecRapport.h"
#include "import_export/simulation/ImportExportSauvegardeFormat.h"
#include "import_export/utilisateurs/GestionFormatImportUtilisateurs.h"
#include "import_export/utilisateurs/ViewsImportUtilisateurs.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "shell/noyau/InfosPublicationEnCours.h"
#include "shell/traitements/ServiceKerbelActualisation.h"
#include "system/windows/ChoixFichiers.h"
#include "system/windows/SurchargeRepertoires.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/GestionnaireInterlocuteursOV.h"
#include "ui/forms/RegistreFiches.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/wait/KBFichePatience.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

namespace {

// The separators of the radio buttons, by their Tag.
constexpr char16_t kSeparateurs[] = {u'\t', u';', u' ', u','};

// The file's name without its folder and extension.
String NomSansExtension(StringView AChemin) {
  // Both slash kinds count as separators, and only the last extension goes: "C:\f\a.b.xml" gives
  // "a.b". A leading dot is kept, so ".xml" stays ".xml" rather than becoming empty.
  const size_t barre = AChemin.find_last_of(u"/\\");
  StringView nom = barre == StringView::npos ? AChemin : AChemin.substr(barre + 1);
  const size_t point = nom.rfind(u'.');
  if (point != StringView::npos && point > 0) nom = nom.substr(0, point);
  return String(nom);
}

}  // namespace

// A null AChoixSource is what selects the clipboard mode; the window then offers no file choice.
// ActiverTable comes last because it uses the combo, both views and the mapping.
TFicheImportAsciiUtilisateurOV::TFicheImportAsciiUtilisateurOV(TComponent* AOwner, const Ref<IActualisable>& AAppelant,
                                                               const Ref<IGestionBaseUtilisateurs>& AGestionBaseUti,
                                                               const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                                                               const Ref<IInfosPublicationEnCours>& APublication,
                                                               const Ref<IGUIChoixFichier>& AChoixFormat,
                                                               const Ref<IGUIChoixFichier>& AChoixSource)
    : TKBSkinForm(AOwner),
      FAppelant(AAppelant),
      FGestionBaseUti(AGestionBaseUti),
      FDroits(ADroits),
      FPublication(APublication),
      FChoixFormat(AChoixFormat),
      FChoixSource(AChoixSource),
      FDepuisPressePapiers(!AChoixSource) {
  // The controls must exist before the loop below fills the table combo.
  CreerControles();
  FVueBase = CreerPossede<TViewImportBaseUtilisateurs>(FGestionBaseUti, FDroits, FPublication);
  // Items are added in table order, so an item's index is also its table position; the combo's
  // OnChange relies on it.
  for (int32_t i = 0; i < FVueBase->GetNombreTables(); ++i)
    CBChoixDonnees->Items().AddObject(FVueBase->GetLibelleTableParPosition(i),
                                      reinterpret_cast<void*>(static_cast<intptr_t>(i)));
  FVueSimulation = std::make_unique<TViewImportSimulationUtilisateurs>();
  FCorrespondance = std::make_unique<TCorrespondanceImport>(true);
  FFrame = &Creer<TFrameImportSelectionChamps>(*this);
  FFrame->PlacerDans(*PanelVisualisation);
  FFrame->SetNotificationModification([this] { FFormatModifie = true; });
  ActiverTable(0);
}

// The form owns the frame, and the base destructor would free it only after this class's members,
// views and source included, were already destroyed. Deleting it here keeps what it reads alive.
TFicheImportAsciiUtilisateurOV::~TFicheImportAsciiUtilisateurOV() {
  // The frame reads the views and the source while it goes.
  delete FFrame;
  FFrame = nullptr;
}

// Builds the controls and their handlers. It runs before the views exist, so nothing here may
// reach FVueBase or FVueSimulation outside a handler body.
void TFicheImportAsciiUtilisateurOV::CreerControles() {
  SetCaption(LoadResString(RS_TitreImportDonnees));
  SetBounds(0, 0, 760, 560);
  PanelHaut = &CreerPanneauMiseEnPage(*this, *this, alTop);
  PanelHaut->SetHeight(70);
  PanelChoixSource = &CreerPanneauMiseEnPage(*this, *PanelHaut, alTop);
  PanelChoixSource->SetHeight(30);
  LabelTitreFichierAImporter = &CreerControle<TKBLabel>(*this, *PanelChoixSource, 8, 8, 160, 16);
  LabelTitreFichierAImporter->SetCaption(LoadResString(RS_ChoixFichierAImporter));
  BtnChangerSource = &CreerControle<TKBButton>(*this, *PanelChoixSource, 172, 4, 90, 22);
  BtnChangerSource->SetCaption(LoadResString(RS_ImportParcourir));
  // A cancelled choice or an unreadable file leaves the current preview as it is.
  BtnChangerSource->OnClick = [this](TComponent&) {
    if (ChoisirFichier()) ReconstruireApercu(true);
  };
  LabelNomFichier = &CreerControle<TKBLabel>(*this, *PanelChoixSource, 270, 8, 470, 16);
  LabelNomFichier->Font().SetColor(kCouleurNomFormat);
  TKBSkinPanel& ligneFormat = CreerPanneauMiseEnPage(*this, *PanelHaut, alTop);
  ligneFormat.SetHeight(30);
  LabelTitreTypeDonneesImport = &CreerControle<TKBLabel>(*this, ligneFormat, 8, 8, 160, 16);
  LabelTitreTypeDonneesImport->SetCaption(LoadResString(RS_TypeDonneesAImporter));
  CBChoixDonnees = &CreerControle<TKBComboBox>(*this, ligneFormat, 172, 4, 150, 22);
  CBChoixDonnees->SetStyle(csDropDownList);
  // The new table must be active before the preview is rebuilt, since the rebuild asks FVueBase
  // for the current table.
  CBChoixDonnees->OnChange = [this](TComponent&) {
    ActiverTable(CBChoixDonnees->ItemIndex());
    ReconstruireApercu(true);
  };
  LabelLibelleNomFormat = &CreerControle<TKBLabel>(*this, ligneFormat, 340, 8, 100, 16);
  LabelLibelleNomFormat->SetCaption(LoadResString(RS_FormatImport));
  LabelNomFormat = &CreerControle<TKBLabel>(*this, ligneFormat, 444, 8, 130, 16);
  LabelNomFormat->Font().SetColor(kCouleurNomFormat);
  BtnLoadFormat = &CreerControle<TKBButton>(*this, ligneFormat, 580, 4, 75, 22);
  BtnLoadFormat->SetCaption(LoadResString(RS_BoutonOuvrirFormat));
  BtnLoadFormat->OnClick = [this](TComponent&) { BtnLoadFormatClick(); };
  BtnSaveFormat = &CreerControle<TKBButton>(*this, ligneFormat, 660, 4, 80, 22);
  BtnSaveFormat->SetCaption(LoadResString(RS_BoutonEnregistrerFormat));
  BtnSaveFormat->OnClick = [this](TComponent&) { BtnSaveFormatClick(); };

  PanelBas = &CreerPanneauMiseEnPage(*this, *this, alBottom);
  PanelBas->SetHeight(150);
  LabelSeparateurChamp = &CreerControle<TKBLabel>(*this, *PanelBas, 8, 8, 150, 16);
  LabelSeparateurChamp->SetCaption(LoadResString(RS_SeparateurChamps));
  // Pairs the address of each button field with its caption, so that the loop both creates the
  // buttons and fills the fields.
  const std::pair<TKBRadioButton**, StringView> radios[] = {{&SelTab, RS_ImportTabulation},
                                                            {&SelPointVirgule, RS_ImportPointVirgule},
                                                            {&SelEspace, RS_ImportEspace},
                                                            {&SelVirgule, RS_ImportVirgule},
                                                            {&SelAutre, RS_ImportAutre}};
  int x = 8;
  for (const auto& [radio, texte] : radios) {
    *radio = &CreerControle<TKBRadioButton>(*this, *PanelBas, x, 28, 105, 18);
    (*radio)->SetCaption(radio == &SelAutre ? LoadResString(texte) + u" :" : LoadResString(texte));
    // The handler captures the button's pointer by value; the radios array is local and is gone by
    // the time of a click.
    TKBRadioButton* bouton = *radio;
    bouton->OnClick = [this, bouton](TComponent&) { ChoisirSeparateur(*bouton); };
    x += 110;
  }
  // After five steps of 110 from 8, x is 558, so the edit starts at 528, over the right end of the
  // last radio button, which spans 448 to 553.
  EditAutre = &CreerControle<TKBEdit>(*this, *PanelBas, x - 30, 26, 24, 22);
  EditAutre->SetMaxLength(1);
  EditAutre->OnChange = [this](TComponent&) { AutreModifie(); };
  GroupBoxOptionsImport = &CreerControle<TKBGroupBox>(*this, *PanelBas, 8, 52, 730, 50);
  GroupBoxOptionsImport->SetCaption(u" " + LoadResString(RS_ImportOptions) + u" ");
  CBChampsPremiereLigne = &CreerControle<TKBCheckBox>(*this, *GroupBoxOptionsImport, 10, 20, 140, 18);
  CBChampsPremiereLigne->SetCaption(LoadResString(RS_NePasImporterLes) + u" ");
  CBChampsPremiereLigne->OnClick = [this](TComponent&) {
    // AfficherOptions sets this box from the view; without the guard that would mark the format as
    // changed and rebuild the preview.
    if (FMiseAJourOptions) return;
    if (auto* vue = FVueSimulation->GetViewSourceTxt()) vue->FAvecEntete = CBChampsPremiereLigne->Checked();
    ComboLignesIgnorees->SetEnabled(CBChampsPremiereLigne->Checked());
    Modifie();
  };
  ComboLignesIgnorees = &CreerControle<TKBComboBox>(*this, *GroupBoxOptionsImport, 155, 18, 45, 22);
  ComboLignesIgnorees->SetStyle(csDropDownList);
  for (StringView n : {u"1", u"2", u"3", u"4", u"5"}) ComboLignesIgnorees->Items().Add(n);
  ComboLignesIgnorees->OnChange = [this](TComponent&) {
    if (FMiseAJourOptions) return;
    // The items run from 1 without gaps, so the count is the index plus one: choosing "3" gives
    // index 2 and skips 3 lines.
    if (auto* vue = FVueSimulation->GetViewSourceTxt())
      vue->FNePasImporterXPremieresLignes = ComboLignesIgnorees->ItemIndex() + 1;
    Modifie();
  };
  LabelFinLignesIgnorees = &CreerControle<TKBLabel>(*this, *GroupBoxOptionsImport, 205, 21, 120, 16);
  LabelFinLignesIgnorees->SetCaption(u" " + LoadResString(RS_PremieresLignes));
  CheckBoxFermerImport = &CreerControle<TKBCheckBox>(*this, *PanelBas, 8, 120, 420, 18);
  CheckBoxFermerImport->SetCaption(LoadResString(RS_FermerApresImport));
  CheckBoxFermerImport->OnClick = [this](TComponent&) {
    if (FMiseAJourOptions) return;
    // Closing after the import does not affect the data shown, so the format is marked as changed
    // without rebuilding the preview.
    FVueSimulation->OptionsFormatOV().FFermerApresAction = CheckBoxFermerImport->Checked();
    FFormatModifie = true;
  };
  BtnImporter = &CreerControle<TKBButton>(*this, *PanelBas, 580, 116, 75, 24);
  BtnImporter->SetCaption(LoadResString(RS_ImportImporter));
  BtnImporter->OnClick = [this](TComponent&) { BtnImporterClick(); };
  BtnFermer = &CreerControle<TKBButton>(*this, *PanelBas, 662, 116, 75, 24);
  BtnFermer->SetCaption(LoadResString(RS_ImportFermer));
  BtnFermer->SetCancel(true);
  // DoHide recognises this result and then leaves out the question about saving the format.
  BtnFermer->SetModalResult(mrCancel);

  TKBSkinPanel& enteteVisualisation = CreerPanneauMiseEnPage(*this, *this, alTop);
  enteteVisualisation.SetHeight(24);
  // Below the top panel: panels on top stack in the order of their tops.
  enteteVisualisation.SetTop(PanelHaut->Top() + PanelHaut->Height() + 1);
  LabelTitreVisualisation = &CreerControle<TKBLabel>(*this, enteteVisualisation, 8, 4, 260, 16);
  LabelTitreVisualisation->SetCaption(LoadResString(RS_DefinitionsRubriques));
  CBToutVisualiser = &CreerControle<TKBCheckBox>(*this, enteteVisualisation, 540, 3, 200, 18);
  CBToutVisualiser->SetCaption(LoadResString(RS_VisualiserToutesDonnees));
  CBToutVisualiser->OnClick = [this](TComponent&) {
    if (FMiseAJourOptions) return;
    // A negative count stands for all the lines, and AfficherOptions reads it back that way;
    // unchecked, the preview is limited to 10.
    if (FVueSimulation->FViewSource)
      FVueSimulation->FViewSource->FNombreLignesASimuler = CBToutVisualiser->Checked() ? -1 : 10;
    Modifie();
  };
  PanelVisualisation = &CreerPanneauMiseEnPage(*this, *this, alClient);
}

// Makes a table current in the base view and the combo, then sets up the mapping from FProprietes.
// The table has to change first, as the mapping is initialised against the view's active table.
void TFicheImportAsciiUtilisateurOV::ActiverTable(int32_t APosition) {
  FVueBase->SetTableActive(APosition);
  CBChoixDonnees->SetItemIndex(APosition);
  TImportExportSauvegardeFormat::InitialiserLaCorrespondance(&FProprietes, FVueBase.get(), FVueSimulation.get(),
                                                             FCorrespondance.get());
}

// Finds the format to start with, in three tries: the one remembered by the session, the default
// one, then the window's present settings. Whichever is used, FNomFormat ends up naming it.
void TFicheImportAsciiUtilisateurOV::LireFormatCourant() {
  String chemin = LireValeurSession(kRegistreFormatImportTexte);
  // Nothing remembered: the default format's file is looked for beside the executable.
  if (chemin.empty()) chemin = DossierExecutable() + u"/" + String(kFormatDefautImportTexte) + u".xml";
  FNomFormat = NomSansExtension(chemin);
  FGestionFormat =
      Ref<IGestionFormatImportExport>(Creer<TGestionFormatImportExportDesUtilisateurs>(FChoixFormat, chemin).get());
  const auto appliquer = [this] {
    TImportExportSauvegardeFormat::InitialiserLesParametresDImport(&FProprietes, FVueBase.get(), FVueSimulation.get(),
                                                                   FCorrespondance.get());
  };
  // The second read is tried only when the first name was not already the default, which would
  // just repeat the same failure.
  if (FGestionFormat->LireFormat(FNomFormat, FProprietes)) {
    appliquer();
  } else if (FNomFormat != kFormatDefautImportTexte &&
             FGestionFormat->LireFormat(kFormatDefautImportTexte, FProprietes)) {
    appliquer();
    FNomFormat = String(kFormatDefautImportTexte);
  } else {
    // No format could be read, so FProprietes is filled from the views as they stand and handed
    // over as the initial format.
    FNomFormat = String(kFormatDefautImportTexte);
    TImportExportSauvegardeFormat::CollecterLesParametresDImport(FVueBase.get(), FVueSimulation.get(),
                                                                 FCorrespondance.get(), FProprietes);
    FGestionFormat->NotifierFormatInitial(FNomFormat, 0, FProprietes, false);
  }
  LabelNomFormat->SetCaption(FNomFormat);
}

// Loads the format before showing its options, and the options before building the preview, since
// each step reads what the previous one set.
void TFicheImportAsciiUtilisateurOV::DoShow() {
  LireFormatCourant();
  // Set after the format is read, so that the clipboard remains the source whatever the format has
  // put in the view.
  if (FDepuisPressePapiers) FVueSimulation->FTypeSource = tsiClipboard;
  AfficherOptions();
  // Where it was when it last closed; its designed size the first time.
  TypePlacementFenetre placement;
  if (LirePlacementFenetre({}, {}, placement)) RestaurerPlacementFenetre({}, {}, 0);
  // Cleared once the format and options are in place, so that loading them does not count as a
  // change by the user.
  FFormatModifie = false;
  ReconstruireApercu(true);
  TKBSkinForm::DoShow();
}

// Copies the view's options to the controls. The flag stays raised throughout, because setting a
// control can fire its handler, which would write back to the view and rebuild the preview halfway
// through.
void TFicheImportAsciiUtilisateurOV::AfficherOptions() {
  FMiseAJourOptions = true;
  TViewSourceImportTxt* vue = FVueSimulation->GetViewSourceTxt();
  const char16_t separateur = vue ? vue->FSeparateurChamps : u'\t';
  // Same order as kSeparateurs, since the two arrays are matched by index; a separator added to
  // one needs its button at the same place in the other.
  TKBRadioButton* const boutons[] = {SelTab, SelPointVirgule, SelEspace, SelVirgule};
  bool connu = false;
  for (size_t i = 0; i < std::size(kSeparateurs); ++i)
    if (kSeparateurs[i] == separateur) {
      boutons[i]->SetChecked(true);
      connu = true;
    }
  // A separator with no button of its own, such as '|', goes to the free edit. A zero character
  // means none has been typed, and no button is checked for it.
  if (!connu && separateur != 0) {
    SelAutre->SetChecked(true);
    EditAutre->SetText(String(1, separateur));
  }
  CBChampsPremiereLigne->SetChecked(vue && vue->FAvecEntete);
  ComboLignesIgnorees->SetEnabled(CBChampsPremiereLigne->Checked());
  // Without a text view the count falls back to 1, which is index 0 of the combo.
  const int32_t lignes = vue ? vue->FNePasImporterXPremieresLignes : 1;
  ComboLignesIgnorees->SetItemIndex(lignes >= 1 && lignes <= 5 ? lignes - 1 : 1);
  CBToutVisualiser->SetChecked(FVueSimulation->FViewSource && FVueSimulation->FViewSource->FNombreLignesASimuler < 0);
  CheckBoxFermerImport->SetChecked(FVueSimulation->OptionsFormatOV().FFermerApresAction);
  PanelChoixSource->SetVisible(!FDepuisPressePapiers);
  // With the file row the height is 30 + 30 + 10 = 70, the value given at creation; from the
  // clipboard that row is hidden and 40 remain.
  PanelHaut->SetHeight((FDepuisPressePapiers ? 0 : PanelChoixSource->Height()) + 30 + 10);
  FMiseAJourOptions = false;
}

// Loads the whole chosen file into memory. False means that no file was chosen or read, and then
// FFlux, FDernierFichier and the caption keep their values.
bool TFicheImportAsciiUtilisateurOV::ChoisirFichier() {
  if (!FChoixSource) return false;
  const String dernier = FVueBase->GetNomFichierTableCourante();
  // The dialog starts from the file remembered for the current table, or else from the last one
  // opened in this window.
  String fichier = dernier.empty() ? FDernierFichier : dernier;
  if (!FChoixSource->ChoisirFichierAOuvrir(fichier, true, LoadResString(RS_ChoisissezFichier), {}, {},
                                           FVueSimulation->GetExtensionSource(), FVueSimulation->GetFiltreSource()))
    return false;
  TBytes contenu;
  if (!FChoixSource->LireFichier(fichier, contenu)) {
    AfficherErreur(Format(u"Impossible de lire le fichier \"%s\".", {fichier}));
    return false;
  }
  auto flux = std::make_unique<TMemoryStream>();
  // An empty file skips the write but still yields a stream, so the preview can tell it from no
  // file chosen.
  if (!contenu.empty()) flux->WriteBuffer(contenu.data(), static_cast<int64_t>(contenu.size()));
  // Writing leaves the position at the end; reading has to start from the first byte.
  flux->SetPosition(0);
  // This frees the previous stream, which the simulation view received as a bare pointer. The
  // caller must therefore rebuild the preview at once, which hands over the new one.
  FFlux = std::move(flux);
  // Reopening the same file refreshes its data without marking the format as changed.
  if (fichier != FDernierFichier) FFormatModifie = true;
  FDernierFichier = fichier;
  LabelNomFichier->SetCaption(fichier);
  if (FVueBase->FViewTable) FVueBase->FViewTable->FNomFichier = fichier;
  return true;
}

// Brings the preview in line with the current file, table and options. With ANouvelleSource the
// source is created again; otherwise an existing one is reused. With neither a file nor the
// clipboard, the frame is just emptied.
void TFicheImportAsciiUtilisateurOV::ReconstruireApercu(bool ANouvelleSource) {
  if (!FFlux && !FDepuisPressePapiers) {
    FFrame->Effacer();
    return;
  }
  // The view needs the stream before InitSourceImport builds a source from it.
  if (!FDepuisPressePapiers) FVueSimulation->SetFichier(FFlux.get(), FDernierFichier);
  // Stays null when the table is not a TImport; the frame is then given a null import.
  auto* import = dynamic_cast<TImport*>(FVueBase->GetTable());
  if (import) import->SetOptionsFormat(*FVueSimulation->FOptionsFormat);
  if (ANouvelleSource || !FSource) FSource = FVueSimulation->InitSourceImport(true);
  FFrame->InitialiserTexte(FVueSimulation.get(), FVueBase->FViewTable.get(), import, FCorrespondance.get(),
                           ANouvelleSource);
}

// Common end of the handlers whose option changes how the text is read: the source must be cut
// again, not merely redrawn.
void TFicheImportAsciiUtilisateurOV::Modifie() {
  FFormatModifie = true;
  ReconstruireApercu(true);
}

// Ignores the button being unchecked, so that one change of separator causes one rebuild.
void TFicheImportAsciiUtilisateurOV::ChoisirSeparateur(TKBRadioButton& ABouton) {
  if (FMiseAJourOptions || !ABouton.Checked()) return;
  TViewSourceImportTxt* vue = FVueSimulation->GetViewSourceTxt();
  if (!vue) return;
  TKBRadioButton* const boutons[] = {SelTab, SelPointVirgule, SelEspace, SelVirgule};
  // SelAutre matches no entry here and leaves the separator untouched; its character comes from
  // the edit below.
  for (size_t i = 0; i < std::size(kSeparateurs); ++i)
    if (boutons[i] == &ABouton) vue->FSeparateurChamps = kSeparateurs[i];
  if (&ABouton == SelAutre) {
    // An empty edit keeps the separator until a character is typed.
    const String texte = EditAutre->Text();
    if (!texte.empty()) vue->FSeparateurChamps = texte[0];
  }
  Modifie();
}

// Follows typing in the free edit, only while its button is checked. Unlike choosing the button,
// emptying the edit does clear the separator, to the zero character.
void TFicheImportAsciiUtilisateurOV::AutreModifie() {
  if (FMiseAJourOptions || !SelAutre->Checked()) return;
  TViewSourceImportTxt* vue = FVueSimulation->GetViewSourceTxt();
  if (!vue) return;
  const String texte = EditAutre->Text();
  vue->FSeparateurChamps = texte.empty() ? u'\0' : texte[0];
  Modifie();
}

void TFicheImportAsciiUtilisateurOV::NotifierAppelant() {
  if (FAppelant) FAppelant->Actualiser();
}

// Imports with a source separate from the preview's. Once fin exists, each way out goes through
// its destructor, early returns included, so the caller is refreshed and the window closes if its
// box is checked.
void TFicheImportAsciiUtilisateurOV::BtnImporterClick() {
  Ref<IInformationApplication> information;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(information);
  // Only a client needs the controller's connection; elsewhere the check is not even called, and
  // without the information service the import goes ahead.
  if (information && information->GetGenre() == GAI_Client && !VerifierControleurConnecte()) return;

  // The end steps run whatever the run raises; the exception then goes on.
  struct Fin {
    TFicheImportAsciiUtilisateurOV& Fiche;
    Ref<IProgression> Progression;
    std::unique_ptr<TSourceImport> Source;
    // Filled by reference by the source, and freed after it.
    std::unique_ptr<TCorrespondanceImport> Correspondance;
    ~Fin() {
      // The progress is released first, before the source that also refers to it and before the
      // caller refreshes.
      Progression = nullptr;
      Source.reset();
      Correspondance.reset();
      // The run's source is destroyed by now, so the view's bare pointer is set to the preview's
      // source, which the form still owns.
      if (Fiche.FVueSimulation->FViewSource) Fiche.FVueSimulation->FViewSource->FSource = Fiche.FSource.get();
      Fiche.NotifierAppelant();
      if (Fiche.CheckBoxFermerImport->Checked()) Fiche.SetModalResult(mrOk);
    }
  } fin{*this, CreerProgression(TKBPatienceOptions{KBPOInfinie}, LoadResString(RS_ImportImporter)), nullptr, nullptr};

  // Same preparation as for the preview, but the source goes into fin and FSource is left alone.
  if (!FDepuisPressePapiers) FVueSimulation->SetFichier(FFlux.get(), FDernierFichier);
  auto* import = dynamic_cast<TImport*>(FVueBase->GetTable());
  if (!import) return;
  import->SetOptionsFormat(*FVueSimulation->FOptionsFormat);
  fin.Source = FVueSimulation->InitSourceImport(false);
  if (fin.Source) fin.Source->InitialiserCorrespondance(fin.Correspondance);
  // Covers both cases: no source could be made, or the source gave no mapping.
  if (!fin.Correspondance) {
    AfficherErreur(LoadResString(RS_AucuneDonneeAImporter));
    return;
  }
  // Carries the user's choices over by column name, since the two mappings belong to different
  // sources. Columns without a field are passed over and keep what the source set up.
  if (const TCorrespondanceImport* travail = FFrame->GetCorrespondance())
    for (int32_t i = 0; i < travail->GetNombre(); ++i) {
      const String colonne = travail->GetChampSourceParPosition(i);
      if (TChampImport* champ = travail->GetChamp(colonne)) fin.Correspondance->Associer(colonne, champ);
    }
  fin.Source->FProgression = fin.Progression;
  import->Importer(*fin.Source, *fin.Correspondance, TypeHandlerImportExport());
  // Only tables whose import keeps a report show one; the others end silently.
  if (auto* rapport = dynamic_cast<TImportAvecRapport*>(import))
    AfficherInformation(rapport->GetTexteRapport(), LoadResString(RS_RapportImport));
}

// Saves the format under a chosen name. The flag is raised first and lowered only at the end, so
// giving up the choice leaves the format marked as changed.
void TFicheImportAsciiUtilisateurOV::BtnSaveFormatClick() {
  FFormatModifie = true;
  // An empty rectangle at the button's lower right corner, in screen coordinates, tells the
  // chooser where to appear.
  const TPoint coin = BtnSaveFormat->ClientToScreen(TPoint{BtnSaveFormat->Width(), BtnSaveFormat->Height()});
  String chemin = FNomFormat;
  if (!FGestionFormat || !FGestionFormat->ChoisirFormatAEcrire(0, TRect{coin.X, coin.Y, coin.X, coin.Y}, chemin))
    return;
  FNomFormat = NomSansExtension(chemin);
  LabelNomFormat->SetCaption(FNomFormat);
  // Takes the mapping from the frame, where the user edits it; the form's own mapping is then set
  // again from the saved properties.
  TImportExportSauvegardeFormat::CollecterLesParametresDImport(FVueBase.get(), FVueSimulation.get(),
                                                               FFrame->GetCorrespondance(), FProprietes);
  FGestionFormat->EcrireFormat(FNomFormat, &FProprietes);
  TImportExportSauvegardeFormat::InitialiserLaCorrespondance(&FProprietes, FVueBase.get(), FVueSimulation.get(),
                                                             FCorrespondance.get());
  // Stores the full chosen path, not the bare name, as LireFormatCourant reads it back at the next
  // showing.
  EcrireValeurSession(kRegistreFormatImportTexte, chemin);
  FFormatModifie = false;
}

// Loads a chosen format. The views take the properties first, then the controls follow the views,
// and the preview is rebuilt last from both.
void TFicheImportAsciiUtilisateurOV::BtnLoadFormatClick() {
  const TPoint coin = BtnLoadFormat->ClientToScreen(TPoint{BtnLoadFormat->Width(), BtnLoadFormat->Height()});
  String chemin = FNomFormat;
  if (!FGestionFormat ||
      !FGestionFormat->ChoisirEtLireFormat(0, TRect{coin.X, coin.Y, coin.X, coin.Y}, chemin, FProprietes))
    return;
  FNomFormat = NomSansExtension(chemin);
  TImportExportSauvegardeFormat::InitialiserLesParametresDImport(&FProprietes, FVueBase.get(), FVueSimulation.get(),
                                                                 FCorrespondance.get());
  LabelNomFormat->SetCaption(FNomFormat);
  EcrireValeurSession(kRegistreFormatImportTexte, chemin);
  FFormatModifie = false;
  AfficherOptions();
  ReconstruireApercu(true);
}

// Offers to save a changed format, except after a cancel. The question and the placement come
// before the base class hides the window, and DoShow restores that placement.
void TFicheImportAsciiUtilisateurOV::DoHide() {
  if (FFormatModifie && ModalResult() != mrCancel &&
      PoserQuestionOuiNon(LoadResString(RS_EnregistrerFormatAvantDeQuitter)) == mrYes)
    BtnSaveFormatClick();
  SauverPlacementFenetre(*this, {}, {});
  TKBSkinForm::DoHide();
}

}  // namespace orv
