// The time-grid window of a data server's base: before the console asks the server to create a new
// base or to convert one into a new file, the administrator sets its period (first Monday to last
// Sunday), its working days, the number and duration of the sequences of a day and the division of
// a sequence into time steps. The window only edits and checks the record; the base-file client
// sends it. Registered as the grid dialog the base-file client looks up. GUI thread only, modal.
#pragma once

#include <memory>

#include "administration/extensions/FenetresFichierBase.h"
#include "foundation/time/GestionFormatDuree.h"
#include "lists/colonnes/InfoColonneClientGraphique.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBComboBox;
class TKBEditDateCalendar;
class TKBFlatBoutonImage;
class TKBLabel;
class TKBNumericEdit;
class TKBRadioButton;
class TKBSkinListe;
class TKBSkinPanel;
class TFicheParametresAutorisations;

// A day of the working-days row: the cell is drawn by the window, grey when the day is off.
class TInfoColonneListeJoursOuvres : public TKBInfoColonneClientGraphique {
public:
  // Named "1" to "7" after AColonne (0 to 6), attached to AListe's grid.
  static TInfoColonneListeJoursOuvres* CreateCol(TFicheParametresAutorisations& AFiche, TKBSkinListe& AListe,
                                                 int32_t AColonne, int32_t ALargeur);

  String NomClasse() const override { return u"TInfoColonneListeJoursOuvres"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;

  using TKBInfoColonneClientGraphique::TKBInfoColonneClientGraphique;

private:
  TFicheParametresAutorisations* FFiche = nullptr;  // the window, which owns the list
  int32_t FColonne = 0;
};

class TFicheParametresAutorisations : public TKBSkinForm {
public:
  explicit TFicheParametresAutorisations(TComponent* AOwner);
  ~TFicheParametresAutorisations() override;

  // Fills the window from AParametres; AConversion hides the period and the help.
  void Initialiser(bool AConversion, const TypeParametresGrilleNouvelleBase& AParametres);
  TypeParametresGrilleNouvelleBase GetParametres() const;
  TypeConservationDureeDesCours GetConservation() const { return FConservation; }

  // The handlers of the controls, public for the tests that drive them.
  void OKBtnClick();
  void ListeJoursOuvresMouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY);
  void ListeJoursOuvresSurSelection();
  void Edit1erLundiDateChange();
  void KBEditDateDimancheDateChange();
  void CBSequencesChange();
  void ComboUniteDureeChange();
  void EditDureeSequenceChange();
  void RadioButtonClick();
  void CalculerDureeSequence();
  void MiseAJourDureeJournee();
  void MiseAJourDureePasHoraire();
  // Draws day AColonne + 1 in ARect: grey when off, then its short name.
  void DessinerJourOuvre(int32_t AColonne, const TRect& ARect, TListZiZDrawState AEtat);
  // Asks whether lessons keep their length in sequences or in hours; false when not answered.
  // Overridable so that the tests may answer.
  virtual bool DemanderConservationDureeCours(TypeConservationDureeDesCours& AChoix);

  TKBSkinPanel* pnlDate = nullptr;
  TKBLabel* lblTitreDate = nullptr;
  TKBLabel* lblPremierLundi1 = nullptr;
  TKBEditDateCalendar* Edit1erLundi = nullptr;
  TKBLabel* lblDernierDimanche = nullptr;
  TKBEditDateCalendar* KBEditDateDimanche = nullptr;
  TKBSkinPanel* pnlJourOuvres = nullptr;
  TKBLabel* lblTitreJourOuvre = nullptr;
  TKBSkinListe* ListeJoursOuvres = nullptr;
  TKBLabel* KBJourOuvreInfo1 = nullptr;
  TKBSkinPanel* pnlDecoupageJournee = nullptr;
  TKBLabel* KBTitreDecoupageJournee = nullptr;
  TKBLabel* LabelNombreSequence = nullptr;
  TKBComboBox* CBSequences = nullptr;
  TKBLabel* LabelDureeSequence = nullptr;
  TKBNumericEdit* EditDureeSequence = nullptr;
  TKBComboBox* ComboUniteDuree = nullptr;
  TKBLabel* LabelDureeTotale = nullptr;
  TKBLabel* LabelCalculDureeTotale = nullptr;
  TKBLabel* LabelSequencesInfo1 = nullptr;
  TKBLabel* LabelSequencesInfo2 = nullptr;
  TKBSkinPanel* pnlDecoupageSequence = nullptr;
  TKBLabel* lblTitreDecoupageSequence = nullptr;
  TKBRadioButton* en2 = nullptr;
  TKBRadioButton* en3 = nullptr;
  TKBRadioButton* en4 = nullptr;
  TKBRadioButton* en6 = nullptr;
  TKBRadioButton* en12 = nullptr;
  TKBRadioButton* Aucun = nullptr;
  TKBLabel* LabelDureePasHoraire = nullptr;
  TKBLabel* LabelCalculDureePasHoraire = nullptr;
  TKBLabel* LabelPasHoraireInfo1 = nullptr;
  TKBLabel* LabelPasHoraireInfo2 = nullptr;
  TKBSkinPanel* PanelBoutons = nullptr;
  TKBFlatBoutonImage* BtnFicheAide = nullptr;
  TKBButton* CancelBtn = nullptr;
  TKBButton* OKBtn = nullptr;

private:
  void CreerControles();
  void FormCreate();
  void MettreAJourBornesDuree(double AMaximum);
  void MettreAJourDecoupagesPossibles();
  void PlacerBoutons();
  TKBRadioButton* RadioDeDecoupage(uint32_t APlaces) const;

  TDateTime FDatePremierLundi = 0;
  TypeEnsembleJoursOV FJoursOuvres;
  uint32_t FPlacesParHeure = 0;
  uint32_t FHeuresParJour = 0;
  uint32_t FNombreSemaines = 0;
  TypeDuree FDureeSequence = 0;
  TypeDuree FDureeSequenceRecue = 0;
  bool FModeConversion = false;
  TypeConservationDureeDesCours FConservation = cdc_EnNombreDeSequences;
  Ref<TImplGestionFormatDuree> FFormatDuree;
};

// Shows the window modally over AParametres. True when validated with at least one working day:
// AParametres and AConservation then hold what was set; otherwise both are left as they came.
bool SaisirParametresGrille(bool AConversion, TypeParametresGrilleNouvelleBase& AParametres,
                            TypeConservationDureeDesCours& AConservation);

// The model registered for the base-file client.
class TDialogueParametresGrille : public TObjetInterfacable, public IDialogueParametresGrille {
  ORV_CLASSE(TDialogueParametresGrille, TObjetInterfacable, IDialogueParametresGrille)
public:
  TDialogueParametresGrille() : TObjetInterfacable(true) {}
  bool SaisirParametresGrille(bool AConversion, TypeParametresGrilleNouvelleBase& AParametres,
                              TypeConservationDureeDesCours& AConservation) override {
    return orv::SaisirParametresGrille(AConversion, AParametres, AConservation);
  }
};

}  // namespace orv
