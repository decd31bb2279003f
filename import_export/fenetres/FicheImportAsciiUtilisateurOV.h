// The window that imports users from a text file with separated fields, or from the text on the
// clipboard: the file, the separator and the header lines, the format in use (opened and saved as a
// file), and the field mapping frame with a preview of the lines. "Importer" runs the users import
// over the whole source and shows its report; the caller is told after every run. GUI thread only.
#pragma once

#include <memory>

#include "foundation/properties/Proprietes.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class IActualisable;
class IGestionBaseUtilisateurs;
class IGestionDroitsFonctionnelsAdmin;
class IGestionFormatImportExport;
class IGUIChoixFichier;
class IInfosPublicationEnCours;
class TCorrespondanceImport;
class TFrameImportSelectionChamps;
class TKBButton;
class TKBCheckBox;
class TKBComboBox;
class TKBEdit;
class TKBGroupBox;
class TKBLabel;
class TKBRadioButton;
class TKBSkinPanel;
class TMemoryStream;
class TSourceImport;
class TViewImportBaseUtilisateurs;
class TViewImportSimulationUtilisateurs;

class TFicheImportAsciiUtilisateurOV : public TKBSkinForm {
public:
  // Without a source chooser the text comes from the clipboard. The services may be absent.
  TFicheImportAsciiUtilisateurOV(TComponent* AOwner, const Ref<IActualisable>& AAppelant,
                                 const Ref<IGestionBaseUtilisateurs>& AGestionBaseUti,
                                 const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                                 const Ref<IInfosPublicationEnCours>& APublication,
                                 const Ref<IGUIChoixFichier>& AChoixFormat, const Ref<IGUIChoixFichier>& AChoixSource);
  ~TFicheImportAsciiUtilisateurOV() override;

  // The source chooser's dialog; true when a file was read (a file that cannot be read shows why).
  bool ChoisirFichier();
  // The preview built again over the stream (or the clipboard).
  void ReconstruireApercu(bool ANouvelleSource);
  // What the controls do.
  void ChoisirSeparateur(TKBRadioButton& ABouton);
  void AutreModifie();
  void BtnImporterClick();
  void BtnSaveFormatClick();
  void BtnLoadFormatClick();

  bool DepuisPressePapiers() const { return FDepuisPressePapiers; }
  bool FormatModifie() const { return FFormatModifie; }
  const String& NomFormat() const { return FNomFormat; }
  TViewImportSimulationUtilisateurs& VueSimulation() const { return *FVueSimulation; }
  TViewImportBaseUtilisateurs& VueBase() const { return *FVueBase; }
  TFrameImportSelectionChamps& Frame() const { return *FFrame; }
  TCorrespondanceImport& CorrespondanceFenetre() const { return *FCorrespondance; }

  TKBSkinPanel* PanelHaut = nullptr;
  TKBSkinPanel* PanelChoixSource = nullptr;
  TKBLabel* LabelTitreFichierAImporter = nullptr;
  TKBButton* BtnChangerSource = nullptr;
  TKBLabel* LabelNomFichier = nullptr;
  TKBLabel* LabelTitreTypeDonneesImport = nullptr;
  TKBComboBox* CBChoixDonnees = nullptr;
  TKBLabel* LabelLibelleNomFormat = nullptr;
  TKBLabel* LabelNomFormat = nullptr;
  TKBButton* BtnLoadFormat = nullptr;
  TKBButton* BtnSaveFormat = nullptr;
  TKBSkinPanel* PanelBas = nullptr;
  TKBLabel* LabelSeparateurChamp = nullptr;
  TKBRadioButton* SelTab = nullptr;
  TKBRadioButton* SelPointVirgule = nullptr;
  TKBRadioButton* SelEspace = nullptr;
  TKBRadioButton* SelVirgule = nullptr;
  TKBRadioButton* SelAutre = nullptr;
  TKBEdit* EditAutre = nullptr;
  TKBGroupBox* GroupBoxOptionsImport = nullptr;
  TKBCheckBox* CBChampsPremiereLigne = nullptr;
  TKBComboBox* ComboLignesIgnorees = nullptr;
  TKBLabel* LabelFinLignesIgnorees = nullptr;
  TKBLabel* LabelTitreVisualisation = nullptr;
  TKBCheckBox* CBToutVisualiser = nullptr;
  TKBSkinPanel* PanelVisualisation = nullptr;
  TKBButton* BtnImporter = nullptr;
  TKBButton* BtnFermer = nullptr;
  TKBCheckBox* CheckBoxFermerImport = nullptr;

protected:
  void DoShow() override;
  void DoHide() override;

private:
  void CreerControles();
  void ActiverTable(int32_t APosition);
  void AfficherOptions();
  void LireFormatCourant();
  void Modifie();
  void NotifierAppelant();

  Ref<IActualisable> FAppelant;
  Ref<IGestionBaseUtilisateurs> FGestionBaseUti;
  Ref<IGestionDroitsFonctionnelsAdmin> FDroits;
  Ref<IInfosPublicationEnCours> FPublication;
  Ref<IGUIChoixFichier> FChoixFormat;
  Ref<IGUIChoixFichier> FChoixSource;
  bool FDepuisPressePapiers;
  TProprietes FProprietes;
  std::unique_ptr<TViewImportBaseUtilisateurs> FVueBase;
  std::unique_ptr<TViewImportSimulationUtilisateurs> FVueSimulation;
  std::unique_ptr<TCorrespondanceImport> FCorrespondance;
  TFrameImportSelectionChamps* FFrame = nullptr;
  std::unique_ptr<TSourceImport> FSource;
  std::unique_ptr<TMemoryStream> FFlux;
  String FDernierFichier;
  String FNomFormat;
  Ref<IGestionFormatImportExport> FGestionFormat;
  bool FFormatModifie = false;
  bool FMiseAJourOptions = false;
};

}  // namespace orv
