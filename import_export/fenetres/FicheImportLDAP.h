// The window that imports data from a directory: the server's address, the root and the account
// (or an anonymous bind), the object classes to read and an optional filter, the mapping of the
// attributes to the fields of the chosen table, the format in use (opened and saved as a file),
// and "Importer". A password that would go to a directory enciphering nothing is asked about
// before it leaves. This class holds the window; a descendant gives the base it imports into
// (TFicheImportUtilisateurOV for the users base). GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "foundation/properties/Proprietes.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class IGestionFormatImportExport;
class IProgression;
class TCorrespondanceImport;
class TFrameImportSelectionChamps;
class TKBButton;
class TKBCheckBox;
class TKBComboBox;
class TKBEdit;
class TKBEditPassword;
class TKBFlatBoutonImage;
class TKBLabel;
class TKBSkinPanel;
class TSourceImportLDAP;
class TViewImportBase;
class TViewImportSimulationLDAP;

class TFicheImportLDAP : public TKBSkinForm {
public:
  explicit TFicheImportLDAP(TComponent* AOwner);
  ~TFicheImportLDAP() override;

  // Called by the opener before the window is shown: the views and the window's correspondence.
  void Initialiser();

  // What the controls do.
  void BtnConnexionClick();
  void BtnApplyClick();
  void CBObjectClassChange();
  void CBToutVisualiserClick();
  void BtnImporterClick();
  void BtnSaveFormatClick();
  void BtnLoadFormatClick();

  // The address as the directory source takes it; the edit shows it too.
  String UrlNormalisee();
  bool FormatModifie() const { return FFormatModifie; }
  const String& NomFormat() const { return FNomFormat; }
  const std::vector<String>& ClassesChoisies() const { return FClassesChoisies; }
  TSourceImportLDAP* Source() const { return FSource.get(); }
  TViewImportSimulationLDAP& VueSimulation() const { return *FVueSimulation; }
  TViewImportBase& VueBase() const { return *FVueBase; }
  TFrameImportSelectionChamps& Frame() const { return *FFrame; }
  TCorrespondanceImport& CorrespondanceFenetre() const { return *FCorrespondance; }

  TKBLabel* LabelTypeDonnees = nullptr;
  TKBComboBox* CBChoixDonnees = nullptr;
  TKBLabel* LabelLibelleNomFormat = nullptr;
  TKBLabel* LabelNomFormat = nullptr;
  TKBButton* BtnLoadFormat = nullptr;
  TKBButton* BtnSaveFormat = nullptr;
  TKBLabel* LabelTitreConnexion = nullptr;
  TKBLabel* LabelURL = nullptr;
  TKBEdit* EditURL = nullptr;
  TKBLabel* LabelRacine = nullptr;
  TKBEdit* EditRacine = nullptr;
  TKBLabel* LabelLogin = nullptr;
  TKBEdit* EditLogin = nullptr;
  TKBLabel* LabelPwd = nullptr;
  TKBEditPassword* EditPwd = nullptr;
  TKBButton* BtnConnexion = nullptr;
  TKBCheckBox* CBAnonyme = nullptr;
  TKBCheckBox* CBMemoriserMdp = nullptr;
  TKBLabel* LabelTitreVisualisation = nullptr;
  TKBLabel* LabelObjet = nullptr;
  TKBComboBox* CBObjectClass = nullptr;
  TKBLabel* LabelFiltre = nullptr;
  TKBEdit* EditFiltre = nullptr;
  TKBButton* BtnApply = nullptr;
  TKBCheckBox* CBToutVisualiser = nullptr;
  TKBSkinPanel* PanelVisualisation = nullptr;
  TKBButton* BtnImporter = nullptr;
  TKBButton* BtnFermer = nullptr;
  TKBCheckBox* CheckBoxFermerImport = nullptr;
  TKBFlatBoutonImage* BtnFicheAide = nullptr;

protected:
  // What a descendant gives, in this order.
  // The base view (FVueBase), its tables listed in CBChoixDonnees.
  virtual void CreerVueBase() = 0;
  virtual void LibererServices() = 0;
  virtual Ref<IGestionFormatImportExport> CreerGestionFormat(StringView AChemin) = 0;
  virtual int32_t PositionTableInitiale() const { return 0; }
  // Whether a modified format is saved when the window is left.
  virtual bool ConfirmerEnregistrementFormat() { return true; }
  virtual void ApresImport() {}
  // Runs the import of the active table from the whole source; false when it did not complete.
  virtual bool ExecuterImport();
  virtual void ApresImportAvecResultat(bool /*AResultat*/) {}
  virtual bool PeutImporter() { return true; }
  virtual String CheminFormatDefaut() const;
  virtual String NomFormatDefaut() const;
  virtual String ValeurRegistreFormat() const;
  // Whether the table of that reference may be imported into now (may tell the user why not).
  virtual bool ImportAutorise(StringView /*ANomTable*/) { return true; }

  void DoShow() override;
  void DoHide() override;

  std::unique_ptr<TViewImportBase> FVueBase;

private:
  void CreerControles();
  void DisposerLigneVisualisation();
  void ActiverTable(int32_t APosition);
  void LireFormatCourant();
  void AfficherConnexion();
  void DesactiverZoneImport();
  void SelectionnerElementClasses();
  void LireDonnees();
  void AfficherGrille();
  void AppliquerFiltre();
  void EnregistrerFormat();
  void Modifie() { FFormatModifie = true; }
  TCorrespondanceImport* CorrespondanceAEnregistrer() const;
  // The file of a format in the folder in use, as the registry keeps it.
  String CheminFormat(StringView ANom) const;
  // A progress indicator with that caption, released by the caller.
  static Ref<IProgression> DemarrerProgression(StringView ACaption);

  TProprietes FProprietes;
  std::vector<String> FClasses;
  std::vector<String> FClassesChoisies;
  String FFiltre;
  String FNomFormat;
  String FDossierFormat;
  Ref<IGestionFormatImportExport> FGestionFormat;
  std::unique_ptr<TCorrespondanceImport> FCorrespondance;
  std::unique_ptr<TSourceImportLDAP> FSource;
  std::unique_ptr<TViewImportSimulationLDAP> FVueSimulation;
  TFrameImportSelectionChamps* FFrame = nullptr;
  bool FClassesAEnvoyer = false;
  bool FFormatModifie = false;
  bool FMiseAJour = false;
  // The designed left of the controls the filter line moves.
  int FGaucheLabelFiltre = 0;
  int FGaucheToutVisualiser = 0;
};

}  // namespace orv
