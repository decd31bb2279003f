// The automatic backup and archive settings of a base, as a data server keeps them with the base:
// whether each mechanism runs, how often the base is backed up, at what time it is archived each
// day and how many archives are kept, both destination folders, which external files go into the
// archives; with resets of the settings and of each folder. Every change goes to the server at
// once and the display follows the server (there is no validate button). The frame knows the
// server only through IAdminGestionArchivageSauvegarde. GUI thread only.
#pragma once

#include <functional>

#include "administration/extensions/GestionASArchivageEtSauvegarde.h"
#include "system/windows/ChoixFichiers.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TKBButton;
class TKBCheckBox;
class TKBComboBox;
class TKBEdit;
class TKBFlatBoutonImage;
class TKBGroupBox;
class TKBLabel;
class TKBPanelEdit;
class TKBPanelTitre;
class TKBSkinPanel;

class TFicheCPArchivageEtSauvegarde : public TKBSkinFrame {
public:
  using THorloge = std::function<TDateTime()>;
  // AMaintenant: the local date and time the next archive is scheduled from (nil: the clock's).
  explicit TFicheCPArchivageEtSauvegarde(TComponent* AOwner, THorloge AMaintenant = nullptr);
  // Leaves an input still open first.
  ~TFicheCPArchivageEtSauvegarde() override;

  TKBPanelTitre* PanelTitre = nullptr;
  TKBSkinPanel* PanelAvertissement = nullptr;
  TKBLabel* LabelParametresLectureSeule = nullptr;
  TKBSkinPanel* PanelSauvegardeEtArchivage = nullptr;
  TKBLabel* LabelPasDeBase = nullptr;
  TKBGroupBox* PanelSauvegarde = nullptr;
  TKBLabel* LabelRepertoireDestinationSauv = nullptr;
  TKBLabel* LabelFrequenceSauvegarde = nullptr;
  TKBLabel* LabelFreq = nullptr;
  TKBComboBox* ComboBoxFrequenceSauvegardes = nullptr;
  TKBButton* FBoutonReinitSauvegarde = nullptr;
  TKBEdit* EditRepertoireSauvegarde = nullptr;
  TKBFlatBoutonImage* BtnParcourir = nullptr;
  TKBGroupBox* PanelArchivage = nullptr;
  TKBLabel* LabelHeureArchivage = nullptr;
  TKBLabel* LabelNbArchivesConservees = nullptr;
  TKBLabel* LabelRepertoireDestinationArch = nullptr;
  TKBLabel* LabelArchiver = nullptr;
  TKBButton* FBoutonReinitaliserArchive = nullptr;
  TKBCheckBox* CBPhotos = nullptr;
  TKBCheckBox* CBLettreEnvoyee = nullptr;
  TKBCheckBox* CBDocumentsJoints = nullptr;
  TKBPanelEdit* PanelNbArchivesConservees = nullptr;
  TKBPanelEdit* PanelHoraireArchivage = nullptr;
  TKBEdit* EditRepertoireArchivage = nullptr;
  TKBFlatBoutonImage* BtnParcourirBis = nullptr;
  TKBButton* BtnDefaut = nullptr;
  TKBButton* BtnRestaurerBase = nullptr;
  TKBCheckBox* CBActiverDesactiverSauvegarde = nullptr;
  TKBCheckBox* CBActiverDesactiverArchivage = nullptr;

  // Keeps AGestion and shows its settings.
  void DefinirGestion(const Ref<IAdminGestionArchivageSauvegarde>& AGestion);
  // The two activation boxes stand in the group boxes' titles.
  void DefinirActivationDansTitres(bool AValeur);
  // The display from the server's settings as last read.
  void Actualiser();

protected:
  void ApresCreation() override;
  // The folder chooser the browse buttons open (nil: they do nothing).
  void DefinirChoixRepertoire(const Ref<IGUIChoixRepertoire>& AChoix) { FChoixRepertoire = AChoix; }

private:
  void ActualiserAvecBase();
  void ActualiserSansBase();
  void ActualiserRepertoire(bool AOK, TKBButton& AReinitialiser, TKBLabel& ALibelle);

  void ComboBoxFrequenceChange();
  void CBActiverDesactiverSauvegardeClick();
  void CBActiverDesactiverArchivageClick();
  void CBFichiersAnnexesClick();
  void FBoutonReinitaliserArchiveClick();
  void FBoutonReinitSauvegardeClick();
  void BtnDefautClick();
  // ATag: 1 the backup folder, 2 the archive folder.
  void BtnParcourirClick(int ATag);
  void PanelHoraireArchivageClick();
  void PanelNbArchivesConserveesClick();
  void PasserAuControleSuivant(TWinControl& AControle, TypeToucheDeValidation ATouche, bool AAvecRetour);

  Ref<IAdminGestionArchivageSauvegarde> FGestion;
  Ref<IGUIChoixRepertoire> FChoixRepertoire;
  bool FModifiable = true;
  bool FAvecParcourir = true;
  bool FAvecReinitialisation = true;
  bool FActivationDansTitres = false;
  TypeFichiersAnnexesArchives FFichiersAnnexes;
  THorloge FMaintenant;
};

}  // namespace orv
