/*
 * Runs a window that imports from an LDAP directory: the user connects, picks object classes and a
 * filter, maps attributes in the frame, checks a preview and starts the import. Control goes from
 * BtnConnexionClick through LireDonnees, which loads attributes and rebuilds the mapping, to
 * AfficherGrille, which hands both to the frame. The settings live in the simulation view, which a
 * saved format fills and collects; FSource is owned here while the view holds a raw pointer to it.
 * Initialiser must run after the constructor and before the window is shown or used, since the
 * handlers dereference the views it creates.
 */
#include "import_export/fenetres/FicheImportLDAP.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/serialisation/Progression.h"
#include "import_export/fenetres/Chaines_ImportLDAP_Fenetre.h"
#include "import_export/fenetres/Chaines_ImportTexteUtilisateurs.h"
#include "import_export/fenetres/ControlesFenetre.h"
#include "import_export/fenetres/FrameImportSelectionChamps.h"
#include "import_export/fenetres/ParametresFenetreLDAP.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/moteur/ImportAvecRapport.h"
#include "import_export/simulation/ImportExportSauvegardeFormat.h"
#include "import_export/sources/ImportLDAP.h"
#include "import_export/utilisateurs/GestionFormatImportUtilisateurs.h"
#include "import_export/utilisateurs/OptionsFormatImportOV.h"
#include "import_export/utilisateurs/ViewsImportUtilisateurs.h"
#include "lists/selection/KBSelecStd.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "system/windows/SurchargeRepertoires.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/RegistreFiches.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

namespace {

constexpr StringView kPageAide = u"MFicheImport";
// Gap in pixels between neighbouring controls on the filter line, used by
// DisposerLigneVisualisation.
constexpr int kEcart = 5;
// The lines the grid shows unless every line is asked for.
constexpr int32_t kLignesApercu = 10;

// ATexte identifies a string resource, not the text itself. The label starts 140 pixels wide, and
// callers whose text needs another width set it afterwards.
TKBLabel& Libelle(TComponent& AProprietaire, TWinControl& AParent, int AX, int AY, StringView ATexte) {
  TKBLabel& libelle = CreerControle<TKBLabel>(AProprietaire, AParent, AX, AY, 140, 16);
  libelle.SetCaption(LoadResString(ATexte));
  return libelle;
}

// Gives null when the view's options are of another type, so callers test the result before
// reading or writing FFermerApresAction.
TOptionsFormatImportOV* OptionsOV(TViewImportSimulationLDAP& AVue) {
  return dynamic_cast<TOptionsFormatImportOV*>(AVue.FOptionsFormat.get());
}

}  // namespace

// CreerControles comes first because the frame is placed in PanelVisualisation, which it creates.
// The views and the mapping do not exist yet at this point; Initialiser makes them.
TFicheImportLDAP::TFicheImportLDAP(TComponent* AOwner) : TKBSkinForm(AOwner) {
  CreerControles();
  FFrame = &Creer<TFrameImportSelectionChamps>(*this);
  FFrame->PlacerDans(*PanelVisualisation);
  FFrame->SetNotificationModification([this] {
    // FCorrespondance is null until Initialiser has run, hence the test. Import needs at least one
    // mapped field: with 0 associations the button goes grey, with 1 it comes back.
    BtnImporter->SetEnabled(FCorrespondance && FCorrespondance->GetNombreAssocies() > 0);
    Modifie();
  });
  DesactiverZoneImport();
}

TFicheImportLDAP::~TFicheImportLDAP() {
  // The frame reads the views and the source while it goes.
  delete FFrame;
  // The pointer is cleared so that later steps of the destruction cannot reach the deleted frame.
  FFrame = nullptr;
  // The view does not own the source. Its raw pointer is cleared before the members are destroyed,
  // so their order of destruction cannot leave it dangling.
  if (FVueSimulation) FVueSimulation->VueLDAP().FSource = nullptr;
}

// Creates what the constructor leaves out: the base view, the simulation view and a first mapping.
// FMiseAJour is raised around CreerVueBase so that control changes it causes are not taken for the
// user's.
void TFicheImportLDAP::Initialiser() {
  FMiseAJour = true;
  CreerVueBase();
  FMiseAJour = false;
  FVueSimulation = std::make_unique<TViewImportSimulationLDAP>();
  FCorrespondance = std::make_unique<TCorrespondanceImport>(true);
}

// Builds the panels from fixed positions and connects the handlers. The handlers run later, so
// they may use controls created further down and views that come with Initialiser. Those that
// start by testing FMiseAJour ignore values set by code, which would otherwise count as changes to
// the format.
void TFicheImportLDAP::CreerControles() {
  SetCaption(LoadResString(RS_TitreImportLDAP));
  SetBounds(0, 0, 780, 600);
  TKBSkinPanel& haut = CreerPanneauMiseEnPage(*this, *this, alTop);
  haut.SetHeight(152);
  LabelTypeDonnees = &Libelle(*this, haut, 8, 10, RS_TypeDonneesAImporter);
  LabelTypeDonnees->SetWidth(170);
  CBChoixDonnees = &CreerControle<TKBComboBox>(*this, haut, 180, 6, 140, 22);
  CBChoixDonnees->SetStyle(csDropDownList);
  CBChoixDonnees->OnChange = [this](TComponent&) {
    if (FMiseAJour) return;
    // The new table must be active before the mapping is rebuilt, because the mapping is set up
    // from the base view.
    ActiverTable(CBChoixDonnees->ItemIndex());
    // LireDonnees returns at once when there is no connection, so the format is applied to the
    // mapping here as well.
    TImportExportSauvegardeFormat::InitialiserLaCorrespondance(&FProprietes, FVueBase.get(), FVueSimulation.get(),
                                                               FCorrespondance.get());
    LireDonnees();
    Modifie();
    AfficherGrille();
  };
  LabelLibelleNomFormat = &Libelle(*this, haut, 330, 10, RS_FormatImport);
  LabelLibelleNomFormat->SetWidth(100);
  LabelNomFormat = &CreerControle<TKBLabel>(*this, haut, 432, 10, 170, 16);
  LabelNomFormat->Font().SetColor(kCouleurNomFormat);
  BtnLoadFormat = &CreerControle<TKBButton>(*this, haut, 610, 6, 75, 22);
  BtnLoadFormat->SetCaption(LoadResString(RS_BoutonOuvrirFormat));
  BtnLoadFormat->OnClick = [this](TComponent&) { BtnLoadFormatClick(); };
  BtnSaveFormat = &CreerControle<TKBButton>(*this, haut, 690, 6, 80, 22);
  BtnSaveFormat->SetCaption(LoadResString(RS_BoutonEnregistrerFormat));
  BtnSaveFormat->OnClick = [this](TComponent&) { BtnSaveFormatClick(); };

  LabelTitreConnexion = &Libelle(*this, haut, 8, 40, RS_LDAPTitreConnexion);
  LabelTitreConnexion->SetWidth(300);
  LabelTitreConnexion->Font().SetStyle(TFontStyles{fsBold});
  LabelURL = &Libelle(*this, haut, 8, 68, RS_LDAPUrl);
  EditURL = &CreerControle<TKBEdit>(*this, haut, 150, 64, 230, 22);
  LabelRacine = &Libelle(*this, haut, 400, 68, RS_LDAPRacine);
  LabelRacine->SetWidth(90);
  EditRacine = &CreerControle<TKBEdit>(*this, haut, 490, 64, 280, 22);
  LabelLogin = &Libelle(*this, haut, 8, 96, RS_LDAPLogin);
  EditLogin = &CreerControle<TKBEdit>(*this, haut, 150, 92, 230, 22);
  LabelPwd = &Libelle(*this, haut, 400, 96, RS_LDAPMotDePasse);
  LabelPwd->SetWidth(90);
  EditPwd = &CreerControle<TKBEditPassword>(*this, haut, 490, 92, 170, 22);
  BtnConnexion = &CreerControle<TKBButton>(*this, haut, 670, 120, 100, 24);
  BtnConnexion->SetCaption(LoadResString(RS_LDAPSeConnecter));
  BtnConnexion->OnClick = [this](TComponent&) { BtnConnexionClick(); };
  CBAnonyme = &CreerControle<TKBCheckBox>(*this, haut, 150, 122, 160, 18);
  CBAnonyme->SetCaption(LoadResString(RS_LDAPConnexionAnonyme));
  CBAnonyme->OnClick = [this](TComponent&) {
    if (FMiseAJour) return;
    const bool identifie = !CBAnonyme->Checked();
    for (TControl* controle :
         std::initializer_list<TControl*>{EditLogin, EditPwd, CBMemoriserMdp, LabelLogin, LabelPwd})
      controle->SetEnabled(identifie);
    // Written to the view at once, unlike the login and password, which reach it when the format
    // is saved.
    FVueSimulation->VueLDAP().FAnonyme = CBAnonyme->Checked();
    Modifie();
  };
  CBMemoriserMdp = &CreerControle<TKBCheckBox>(*this, haut, 330, 122, 200, 18);
  CBMemoriserMdp->SetCaption(LoadResString(RS_LDAPMemoriserMotDePasse));
  CBMemoriserMdp->OnClick = [this](TComponent&) {
    if (FMiseAJour) return;
    FVueSimulation->VueLDAP().FMemoPwd = CBMemoriserMdp->Checked();
    Modifie();
  };

  TKBSkinPanel& bas = CreerPanneauMiseEnPage(*this, *this, alBottom);
  bas.SetHeight(40);
  CheckBoxFermerImport = &CreerControle<TKBCheckBox>(*this, bas, 8, 12, 430, 18);
  CheckBoxFermerImport->SetCaption(LoadResString(RS_FermerApresImport));
  CheckBoxFermerImport->OnClick = [this](TComponent&) {
    if (FMiseAJour) return;
    if (TOptionsFormatImportOV* options = OptionsOV(*FVueSimulation))
      options->FFermerApresAction = CheckBoxFermerImport->Checked();
    Modifie();
  };
  BtnFicheAide = &CreerControle<TKBFlatBoutonImage>(*this, bas, 560, 10, 20, 19);
  DefinirAide(kPageAide, BtnFicheAide);
  BtnImporter = &CreerControle<TKBButton>(*this, bas, 610, 8, 75, 24);
  BtnImporter->SetCaption(LoadResString(RS_ImportImporter));
  BtnImporter->OnClick = [this](TComponent&) { BtnImporterClick(); };
  BtnFermer = &CreerControle<TKBButton>(*this, bas, 695, 8, 75, 24);
  BtnFermer->SetCaption(LoadResString(RS_ImportFermer));
  BtnFermer->SetCancel(true);
  // Closing with mrCancel makes DoHide skip the question about saving a modified format.
  BtnFermer->SetModalResult(mrCancel);

  TKBSkinPanel& entete = CreerPanneauMiseEnPage(*this, *this, alTop);
  entete.SetHeight(58);
  // Panels aligned to the top stack by their Top value. One pixel below the first panel (0 + 152 +
  // 1 = 153) keeps this one underneath it.
  entete.SetTop(haut.Top() + haut.Height() + 1);
  LabelTitreVisualisation = &Libelle(*this, entete, 8, 6, RS_LDAPDefinitionRubriques);
  LabelTitreVisualisation->SetWidth(300);
  LabelTitreVisualisation->Font().SetStyle(TFontStyles{fsBold});
  LabelObjet = &Libelle(*this, entete, 8, 34, RS_LDAPObjet);
  LabelObjet->SetWidth(50);
  CBObjectClass = &CreerControle<TKBComboBox>(*this, entete, 60, 30, 190, 22);
  CBObjectClass->SetStyle(csDropDownList);
  CBObjectClass->OnChange = [this](TComponent&) { CBObjectClassChange(); };
  // Kept as the leftmost position allowed for the label, which DisposerLigneVisualisation may push
  // to the right but not back past this value.
  FGaucheLabelFiltre = 260;
  LabelFiltre = &Libelle(*this, entete, FGaucheLabelFiltre, 34, RS_LDAPFiltre);
  // The width follows the translated text, so the controls to its right are placed by
  // DisposerLigneVisualisation once the line is complete.
  LabelFiltre->SetAutoSize(true);
  EditFiltre = &CreerControle<TKBEdit>(*this, entete, 380, 30, 170, 22);
  BtnApply = &CreerControle<TKBButton>(*this, entete, 555, 30, 75, 22);
  BtnApply->SetCaption(LoadResString(RS_LDAPAppliquer));
  BtnApply->OnClick = [this](TComponent&) { BtnApplyClick(); };
  FGaucheToutVisualiser = 600;
  CBToutVisualiser = &CreerControle<TKBCheckBox>(*this, entete, FGaucheToutVisualiser, 32, 175, 18);
  CBToutVisualiser->SetCaption(LoadResString(RS_VisualiserToutesDonnees));
  CBToutVisualiser->OnClick = [this](TComponent&) { CBToutVisualiserClick(); };
  DisposerLigneVisualisation();

  PanelVisualisation = &CreerPanneauMiseEnPage(*this, *this, alClient);
}

// Must run again if a width on this line changes, working from left to right because each position
// uses the one before. With a label 100 wide: the label stays at max(260, 60 + 190 + 5) = 260, the
// edit goes to 365, the button to 540 and the check box to max(600, 620) = 620. With a label 40
// wide the check box stays at 600.
void TFicheImportLDAP::DisposerLigneVisualisation() {
  // Each after the previous one; the label and the check box never left of their place.
  LabelFiltre->SetLeft(std::max(FGaucheLabelFiltre, CBObjectClass->Left() + CBObjectClass->Width() + kEcart));
  EditFiltre->SetLeft(LabelFiltre->Left() + LabelFiltre->Width() + kEcart);
  BtnApply->SetLeft(EditFiltre->Left() + EditFiltre->Width() + kEcart);
  CBToutVisualiser->SetLeft(std::max(FGaucheToutVisualiser, BtnApply->Left() + BtnApply->Width() + kEcart));
}

// The caller keeps the returned reference in a local scope, which sets how long the wait
// indication is held.
Ref<IProgression> TFicheImportLDAP::DemarrerProgression(StringView ACaption) {
  return CreerProgression(TKBPatienceOptions{KBPOInfinie}, LoadResString(ACaption));
}

String TFicheImportLDAP::CheminFormatDefaut() const { return DossierExecutable() + u"/" + NomFormatDefaut() + u".xml"; }

String TFicheImportLDAP::NomFormatDefaut() const { return String(kFormatDefautImportLDAP); }

String TFicheImportLDAP::ValeurRegistreFormat() const { return String(kRegistreFormatImportLDAP); }

String TFicheImportLDAP::CheminFormat(StringView ANom) const { return FDossierFormat + u"/" + String(ANom) + u".XML"; }

// Gives the address in its normal form and writes it back to the edit, so the user sees the
// address really used for connecting and saved in the format.
String TFicheImportLDAP::UrlNormalisee() {
  const String url = NormaliserUrlLDAP(EditURL->Text());
  if (url != EditURL->Text()) EditURL->SetText(url);
  return url;
}

// Keeps the base view and the combo box on the same table. The guard stops the combo box handler
// from reading the data again.
void TFicheImportLDAP::ActiverTable(int32_t APosition) {
  FVueBase->SetTableActive(APosition);
  FMiseAJour = true;
  CBChoixDonnees->SetItemIndex(APosition);
  FMiseAJour = false;
}

void TFicheImportLDAP::DoShow() {
  TypePlacementFenetre placement;
  // Without a saved placement the form keeps the size set in CreerControles.
  if (LirePlacementFenetre({}, {}, placement)) RestaurerPlacementFenetre({}, {}, 0);
  // The table is chosen before the format is read, because the format's settings and mapping are
  // applied to the active table.
  ActiverTable(PositionTableInitiale());
  Modifie();
  LireFormatCourant();
  AfficherConnexion();
  // Cleared last: filling the window is not a change by the user, and a flag left set would make
  // closing ask to save the format.
  FFormatModifie = false;
  TKBSkinForm::DoShow();
}

// Tries three sources in turn: the format last used in the session, then the default format, then
// the window's present settings, which are collected and announced as the initial format.
// FNomFormat ends up naming the one retained.
void TFicheImportLDAP::LireFormatCourant() {
  String chemin = LireValeurSession(ValeurRegistreFormat());
  // No value in the session, as on a first use, leads to the default format beside the executable.
  if (chemin.empty()) chemin = CheminFormatDefaut();
  DecouperCheminFormat(chemin, FDossierFormat, FNomFormat);
  FGestionFormat = CreerGestionFormat(chemin);
  // This kind of format manager knows its own folder, which replaces the one cut from the path and
  // is used by CheminFormat below.
  if (auto* gestion = dynamic_cast<TGestionFormatImportExportDesUtilisateurs*>(FGestionFormat.get()))
    FDossierFormat = gestion->Dossier();
  const auto appliquer = [this] {
    TImportExportSauvegardeFormat::InitialiserLesParametresDImport(&FProprietes, FVueBase.get(), FVueSimulation.get(),
                                                                   FCorrespondance.get());
  };
  const String defaut = NomFormatDefaut();
  if (FGestionFormat->LireFormat(FNomFormat, FProprietes)) {
    // LireFormat has only filled FProprietes; this passes the values on to the views and the
    // mapping.
    appliquer();
  } else if (FNomFormat != defaut && FGestionFormat->LireFormat(defaut, FProprietes)) {
    appliquer();
    FNomFormat = defaut;
  } else {
    FNomFormat = defaut;
    TImportExportSauvegardeFormat::CollecterLesParametresDImport(FVueBase.get(), FVueSimulation.get(),
                                                                 FCorrespondance.get(), FProprietes);
    FGestionFormat->NotifierFormatInitial(FNomFormat, 2, FProprietes, false);
  }
  LabelNomFormat->SetCaption(FNomFormat);
  // Written back even after a fallback, so the next opening does not look for the missing format
  // again.
  EcrireValeurSession(ValeurRegistreFormat(), CheminFormat(FNomFormat));
}

// Shows the view's settings in the controls and drops the current connection, because the source
// was built with the earlier address, login and filter. The import area stays off until the user
// connects again.
void TFicheImportLDAP::AfficherConnexion() {
  TViewSourceImportLDAP& vue = FVueSimulation->VueLDAP();
  vue.FSource = nullptr;
  FSource.reset();
  FMiseAJour = true;
  // A negative line count stands for every line; AfficherGrille stores -1 for that case and 10
  // otherwise.
  CBToutVisualiser->SetChecked(vue.FNombreLignesASimuler < 0);
  if (TOptionsFormatImportOV* options = OptionsOV(*FVueSimulation))
    CheckBoxFermerImport->SetChecked(options->FFermerApresAction);
  EditURL->SetText(vue.FURLServeur);
  EditRacine->SetText(vue.FRacine);
  // A login or a password that cannot be read back shows empty.
  String login, motDePasse;
  try {
    login = vue.FLogin.ValeurEnClair();
  } catch (const std::exception&) {
  }
  try {
    motDePasse = vue.FPwd.ValeurEnClair();
  } catch (const std::exception&) {
  }
  EditLogin->SetText(login);
  EditPwd->SetText(motDePasse);
  // Overwrites the local copy alone; the edit keeps its text, which the connection and the saving
  // of the format read later.
  std::fill(motDePasse.begin(), motDePasse.end(), u'\0');
  CBAnonyme->SetChecked(vue.FAnonyme);
  for (TControl* controle : std::initializer_list<TControl*>{EditLogin, EditPwd, LabelLogin, LabelPwd})
    controle->SetEnabled(!vue.FAnonyme);
  CBMemoriserMdp->SetChecked(vue.FMemoPwd);
  // The window works on its own copies of the classes and the filter, which the connection and the
  // class list use.
  FClassesChoisies = vue.FObjet;
  FFiltre = vue.FFiltre;
  EditFiltre->SetText(FFiltre);
  FMiseAJour = false;
  DesactiverZoneImport();
}

void TFicheImportLDAP::DesactiverZoneImport() {
  FFrame->Effacer();
  PanelVisualisation->SetEnabled(false);
  BtnImporter->SetEnabled(false);
}

// Puts the combo box on the entry that matches FClassesChoisies, with the guard up so that this
// does not run CBObjectClassChange again.
void TFicheImportLDAP::SelectionnerElementClasses() {
  FMiseAJour = true;
  CBObjectClass->SetItemIndex(ElementClassesChoisies(FClasses, FClassesChoisies));
  FMiseAJour = false;
}

// Listing the object classes is also the test of the connection: the new source stays local until
// that call has succeeded, then becomes FSource. A failure leaves no source and the import area
// off. The inner block ends the first wait indication before LireDonnees starts its own.
void TFicheImportLDAP::BtnConnexionClick() {
  TViewSourceImportLDAP& vue = FVueSimulation->VueLDAP();
  {
    const Ref<IProgression> progression = DemarrerProgression(RS_LDAPConnexionEnCours);
    try {
      // The view lets go of the old source before it is destroyed.
      vue.FSource = nullptr;
      FSource.reset();
      auto source = std::make_unique<TSourceImportLDAP>(EditLogin->Text(), EditPwd->Text(), UrlNormalisee(),
                                                        EditRacine->Text(), ExpressionFiltreLDAP(FFiltre));
      source->FAnonyme = CBAnonyme->Checked();
      // Called by the source when it needs consent to send the password unencrypted; only a yes
      // accepts.
      source->FAccepterMotDePasseEnClair = [] {
        return PoserQuestionOuiNon(LoadResString(RS_LDAPMotDePasseEnClair)) == mrYes;
      };
      TStringList classes;
      classes.SetSorted(true);
      source->ListerClassesObjets(classes);
      FClasses.clear();
      // The order of FClasses matters: CBObjectClassChange uses positions in this list to tick
      // classes and to read the choice back.
      for (int i = 0; i < classes.Count(); ++i) FClasses.push_back(classes.Strings(i));
      FMiseAJour = true;
      CBObjectClass->Items().Clear();
      for (const String& element : ElementsClassesLDAP(FClasses)) CBObjectClass->Items().Add(element);
      FMiseAJour = false;
      SelectionnerElementClasses();
      source->SetFiltre(ExpressionFiltreLDAP(FFiltre));
      // Marks the attributes of the chosen classes as not yet loaded. LireDonnees or
      // AfficherGrille clears the mark after loading them.
      FClassesAEnvoyer = true;
      FSource = std::move(source);
      PanelVisualisation->SetEnabled(true);
      BtnImporter->SetEnabled(true);
      vue.FSource = FSource.get();
    } catch (const std::exception& e) {
      // A refusal to send the password in clear was the user's answer: nothing more to say.
      if (!dynamic_cast<const EAbort*>(&e)) {
        const auto* exception = dynamic_cast<const Exception*>(&e);
        AfficherErreur(exception ? exception->Message() : UTF8ToString(e.what()));
      }
      // The exception may have come while the list was being filled. Left set, the flag would mute
      // the window's handlers.
      FMiseAJour = false;
      FSource.reset();
      DesactiverZoneImport();
      vue.FSource = nullptr;
    }
  }
  if (!FSource) return;
  LireDonnees();
  AfficherGrille();
}

// Loads the attributes of the chosen classes, has the source build a new mapping from them, then
// applies the current format to it. An error here drops the source, so the user must connect
// again.
void TFicheImportLDAP::LireDonnees() {
  if (!FSource) return;
  const Ref<IProgression> progression = DemarrerProgression(RS_LDAPLectureDonnees);
  TViewSourceImportLDAP& vue = FVueSimulation->VueLDAP();
  try {
    vue.FObjet = FClassesChoisies;
    SelectionnerElementClasses();
    EditFiltre->SetText(vue.FFiltre);
    FFiltre = vue.FFiltre;
    FSource->SetFiltre(ExpressionFiltreLDAP(FFiltre));
    FSource->ChargerAttributs(FClassesChoisies);
    // The mapping is rebuilt after ChargerAttributs because the source derives it from the
    // attributes; the format's settings can only be applied once it exists.
    FCorrespondance.reset();
    FSource->InitialiserCorrespondance(FCorrespondance);
    TImportExportSauvegardeFormat::InitialiserLaCorrespondance(&FProprietes, FVueBase.get(), FVueSimulation.get(),
                                                               FCorrespondance.get());
    // AfficherGrille, which follows, then need not load the same attributes a second time.
    FClassesAEnvoyer = false;
  } catch (const EAbort&) {
    FSource.reset();
    vue.FSource = nullptr;
    DesactiverZoneImport();
  } catch (const Exception& e) {
    AfficherErreur(e.Message());
    FSource.reset();
    vue.FSource = nullptr;
    DesactiverZoneImport();
  }
}

// Shows the preview with the present classes and filter. Unlike LireDonnees, an error keeps the
// source, so applying the filter again can retry; FClassesAEnvoyer stays set if the attributes
// failed to load.
void TFicheImportLDAP::AfficherGrille() {
  if (!FSource) return;
  TViewSourceImportLDAP& vue = FVueSimulation->VueLDAP();
  const bool tout = CBToutVisualiser->Checked();
  // The two limits mark "no limit" differently: 0 for the source, -1 for the view. With the box
  // unticked both are 10.
  FSource->FLimite = tout ? 0 : kLignesApercu;
  vue.FNombreLignesASimuler = tout ? -1 : kLignesApercu;
  try {
    if (FClassesAEnvoyer) {
      FSource->ChargerAttributs(FClassesChoisies);
      FClassesAEnvoyer = false;
    }
    // No attribute selected means nothing to map, so the frame is emptied and import is disabled,
    // but the source is kept.
    if (FSource->FSelection.empty()) {
      FFrame->Effacer();
      BtnImporter->SetEnabled(false);
      return;
    }
    PanelVisualisation->SetEnabled(true);
    FFrame->InitialiserLDAP(FVueSimulation.get(), FVueBase->FViewTable.get(), FSource.get(),
                            dynamic_cast<TImport*>(FVueBase->GetTable()), FCorrespondance.get());
    BtnImporter->SetEnabled(FCorrespondance->GetNombreAssocies() > 0);
  } catch (const EAbort&) {
    DesactiverZoneImport();
  } catch (const Exception& e) {
    // The directory went away: the window stays usable, the import area off.
    AfficherErreur(e.Message());
    DesactiverZoneImport();
  }
}

// Entry 0 opens a dialog for choosing several classes; a later entry picks that single class. With
// classes {group, person, user} and person chosen, the dialog opens with position 1 ticked, and an
// answer of {0, 2} gives {group, user}. An empty answer keeps the previous choice.
void TFicheImportLDAP::CBObjectClassChange() {
  if (FMiseAJour) return;
  // Set before the choice is known, so the next preview reloads the attributes even if the choice
  // turns out the same.
  FClassesAEnvoyer = true;
  const int32_t element = CBObjectClass->ItemIndex();
  std::vector<String> choisies = FClassesChoisies;
  if (element > 0) {
    const String classe = CBObjectClass->Items().Strings(element);
    if (!classe.empty()) choisies = {classe};
  } else if (element == 0) {
    std::vector<int32_t> cochees;
    for (size_t i = 0; i < FClasses.size(); ++i)
      if (std::find(FClassesChoisies.begin(), FClassesChoisies.end(), FClasses[i]) != FClassesChoisies.end())
        cochees.push_back(static_cast<int32_t>(i));
    const TPoint coin = CBObjectClass->ClientToScreen(TPoint{0, 0});
    const TRect ancre{coin.X, coin.Y, coin.X + CBObjectClass->Width(), coin.Y + CBObjectClass->Height()};
    TModalResult resultat = mrNone;
    const std::vector<int32_t> choix = TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
        LoadResString(RS_LDAPSelectionClasses), FClasses, {}, {}, {}, cochees, ancre, {cSelecModale}, {cSelecAvecCheck},
        {}, nullptr, resultat);
    if (!choix.empty()) {
      choisies.clear();
      for (int32_t i : choix)
        if (i >= 0 && static_cast<size_t>(i) < FClasses.size()) choisies.push_back(FClasses[static_cast<size_t>(i)]);
    }
  }
  if (choisies == FClassesChoisies) {
    // The combo box may still show entry 0 after a cancelled dialog; this returns it to the entry
    // for the unchanged choice.
    SelectionnerElementClasses();
    return;
  }
  FClassesChoisies = std::move(choisies);
  FVueSimulation->VueLDAP().FObjet = FClassesChoisies;
  SelectionnerElementClasses();
  AppliquerFiltre();
  Modifie();
}

// Text typed in the edit counts only from here: FFiltre and the view take it, and the source
// receives it as an LDAP expression. Without a connection nothing is taken over.
void TFicheImportLDAP::AppliquerFiltre() {
  if (!FSource) return;
  {
    const Ref<IProgression> progression = DemarrerProgression(RS_LDAPLectureDonnees);
    FFiltre = EditFiltre->Text();
    FVueSimulation->VueLDAP().FFiltre = FFiltre;
    FSource->SetFiltre(ExpressionFiltreLDAP(FFiltre));
  }
  AfficherGrille();
  Modifie();
}

void TFicheImportLDAP::BtnApplyClick() { AppliquerFiltre(); }

void TFicheImportLDAP::CBToutVisualiserClick() {
  if (FMiseAJour) return;
  Modifie();
  // The preview is read again because the limit set on the source changes with the box.
  AfficherGrille();
}

TCorrespondanceImport* TFicheImportLDAP::CorrespondanceAEnregistrer() const {
  // Before any connection the grid is hidden: the format's own mapping is kept.
  if (TCorrespondanceImport* travail = FFrame->GetCorrespondance()) return travail;
  return FCorrespondance.get();
}

// Asks where to save, copies the controls into the view, collects view and mapping into
// FProprietes and writes the file. That order matters, since the file holds only what was
// collected. Cancelling the choice leaves the view and the format name untouched.
void TFicheImportLDAP::EnregistrerFormat() {
  const TPoint coin = BtnSaveFormat->ClientToScreen(TPoint{BtnSaveFormat->Width(), BtnSaveFormat->Height()});
  // Goes in as the current format name and comes back as the chosen path.
  String chemin = FNomFormat;
  if (!FGestionFormat || !FGestionFormat->ChoisirFormatAEcrire(2, TRect{coin.X, coin.Y, coin.X, coin.Y}, chemin))
    return;
  DecouperCheminFormat(chemin, FDossierFormat, FNomFormat);
  LabelNomFormat->SetCaption(FNomFormat);
  TViewSourceImportLDAP& vue = FVueSimulation->VueLDAP();
  vue.FURLServeur = UrlNormalisee();
  vue.FRacine = EditRacine->Text();
  vue.FLogin = TypeLoginOffusque::Create(EditLogin->Text());
  String motDePasse = EditPwd->Text();
  vue.FPwd = TypeMotDePasseOffusque::Create(motDePasse);
  std::fill(motDePasse.begin(), motDePasse.end(), u'\0');
  vue.FObjet = FClassesChoisies;
  vue.FFiltre = FFiltre;
  // A format of the application's folder is every user's: it never keeps a password.
  FVueSimulation->FFormatPartage = FDossierFormat == DossierExecutable();
  TImportExportSauvegardeFormat::CollecterLesParametresDImport(FVueBase.get(), FVueSimulation.get(),
                                                               CorrespondanceAEnregistrer(), FProprietes);
  // The mark is needed only while the settings are collected; left set, it would also affect a
  // later save to a private folder.
  FVueSimulation->FFormatPartage = false;
  FGestionFormat->EcrireFormat(FNomFormat, &FProprietes);
  // The saved mapping may be the frame's working one, so FCorrespondance is brought into line with
  // what was written.
  TImportExportSauvegardeFormat::InitialiserLaCorrespondance(&FProprietes, FVueBase.get(), FVueSimulation.get(),
                                                             FCorrespondance.get());
  EcrireValeurSession(ValeurRegistreFormat(), chemin);
  FFormatModifie = false;
}

void TFicheImportLDAP::BtnSaveFormatClick() { EnregistrerFormat(); }

void TFicheImportLDAP::BtnLoadFormatClick() {
  const TPoint coin = BtnLoadFormat->ClientToScreen(TPoint{BtnLoadFormat->Width(), BtnLoadFormat->Height()});
  String chemin = FNomFormat;
  if (!FGestionFormat ||
      !FGestionFormat->ChoisirEtLireFormat(2, TRect{coin.X, coin.Y, coin.X, coin.Y}, chemin, FProprietes))
    return;
  DecouperCheminFormat(chemin, FDossierFormat, FNomFormat);
  TImportExportSauvegardeFormat::InitialiserLesParametresDImport(&FProprietes, FVueBase.get(), FVueSimulation.get(),
                                                                 FCorrespondance.get());
  LabelNomFormat->SetCaption(FNomFormat);
  EcrireValeurSession(ValeurRegistreFormat(), chemin);
  FFormatModifie = false;
  // Loading a format replaces the connection settings, so the window shows them and waits for a
  // new connection.
  AfficherConnexion();
}

// Gives false without running when the table cannot import, there is no connection or the frame
// has no mapping. An error during the run passes to BtnImporterClick.
bool TFicheImportLDAP::ExecuterImport() {
  auto* import = dynamic_cast<TImport*>(FVueBase->GetTable());
  TCorrespondanceImport* correspondance = FFrame->GetCorrespondance();
  if (!import || !FSource || !correspondance) return false;
  // The preview may have left a limit of 10 lines on the source; the import must read every entry.
  FSource->FLimite = 0;
  import->Importer(*FSource, *correspondance, TypeHandlerImportExport());
  if (auto* rapport = dynamic_cast<TImportAvecRapport*>(import))
    AfficherInformation(rapport->GetTexteRapport(), LoadResString(RS_RapportImport));
  return true;
}

// Checks the rights, offers to save the format if the window is to close, then runs the import.
// Expected import exceptions and aborts end it silently, other errors are shown, and the result
// stays false in those cases.
void TFicheImportLDAP::BtnImporterClick() {
  // Checked before the end steps are set up, so a refusal here runs none of them and leaves the
  // window open.
  if (!ImportAutorise(FVueBase->GetNomRefTableCourante())) return;
  if (CheckBoxFermerImport->Checked()) {
    if (FFormatModifie && ConfirmerEnregistrementFormat()) EnregistrerFormat();
    // Cleared whatever the answer, so DoHide does not ask the same question again when the window
    // closes.
    FFormatModifie = false;
  }
  // Declared before the structure that refers to it, so it still exists, with its final value,
  // when the end steps read it.
  bool resultat = false;
  // The end steps run whatever the run raises.
  struct Fin {
    TFicheImportLDAP& Fiche;
    Ref<IProgression> Progression;
    const bool& Resultat;
    ~Fin() {
      // The source's reference is dropped first, then the structure's own, so neither keeps the
      // wait indication during the steps that follow.
      if (Fiche.FSource) Fiche.FSource->FProgression = nullptr;
      Progression = nullptr;
      Fiche.ApresImport();
      Fiche.ApresImportAvecResultat(Resultat);
      if (Fiche.CheckBoxFermerImport->Checked()) Fiche.SetModalResult(mrOk);
    }
  } fin{*this, nullptr, resultat};
  // The end steps are already set up, so they run after a refusal here too, with a false result.
  if (!PeutImporter()) return;
  try {
    fin.Progression = DemarrerProgression(RS_ImportImporter);
    if (FSource) FSource->FProgression = fin.Progression;
    resultat = ExecuterImport();
  } catch (const EExceptionImportExport&) {
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    AfficherErreur(e.Message());
  }
}

void TFicheImportLDAP::DoHide() {
  // The format is offered for saving unless the window was cancelled. This comes before the base
  // class hides the form, while the save button still gives the dialog its position.
  if (ModalResult() != mrCancel && FFormatModifie && ConfirmerEnregistrementFormat()) EnregistrerFormat();
  SauverPlacementFenetre(*this, {}, {});
  TKBSkinForm::DoHide();
}

}  // namespace orv
