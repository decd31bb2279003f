/*
 * Runs the modal window in which the period, the working days and the daily time grid of a base
 * are set. SaisirParametresGrille creates the window, Initialiser copies the record into the F
 * fields and the controls, and the control handlers then keep those fields current. OKBtnClick
 * checks the whole grid and alone sets the result mrOk in code; GetParametres then rebuilds a
 * record from the fields. Durations are fractions of a day, so 1.0 is 24 hours, and they are
 * converted to hours, minutes or seconds where a whole number is needed. The duration handlers
 * also decide which divisions of a sequence can be chosen, so a change of number or unit must go
 * through them.
 */
#include "screens/serveurs/FicheParametresAutorisations.h"

#include <algorithm>
#include <cmath>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/time/Duree.h"
#include "foundation/time/MethodesCalendrier.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_ParametresGrille.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBCalendar.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBNumericEdit.h"
#include "ui/messages/KBMessagesNCheckBox.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// The client height is the sum of the five panels made in CreerControles: 74 + 110 + 156 + 134 +
// 35 = 509. A panel that grows must be matched here.
constexpr int kLargeurClient = 395;
constexpr int kHauteurClient = 509;
constexpr int kLargeurJour = 47;
constexpr int kHauteurJour = 23;
// Upper limit checked by OKBtnClick, inclusive: 62 weeks pass, 63 are refused.
constexpr uint32_t kMaxSemaines = 62;
constexpr TColor kGrisJourNonOuvre = 8421504;
constexpr TColor kRougeInfo = 255;
// Units per day handed to DureeEnUnites and DureeDepuisUnites: with 1440 a count is in minutes,
// with 24 in hours.
constexpr int kMinutesParJour = 1440;
constexpr int kHeuresParJour = 24;

// Creates a control owned by AProprietaire and shown inside AParent. The two differ here: the
// window is the owner throughout, while the parent is one of its panels, whose corner AX and AY
// are measured from.
template <class T>
T& Enfant(TComponent& AProprietaire, TWinControl& AParent, int AX, int AY, int ALargeur, int AHauteur) {
  T& controle = Creer<T>(AProprietaire);
  controle.SetParent(&AParent);
  controle.SetBounds(AX, AY, ALargeur, AHauteur);
  return controle;
}

// The size passed is 0 by 0 because the label then sizes itself to its caption, which FormCreate
// sets later.
TKBLabel& LibelleGrille(TComponent& AProprietaire, TWinControl& AParent, int AX, int AY, bool ATitre = false) {
  TKBLabel& libelle = Enfant<TKBLabel>(AProprietaire, AParent, AX, AY, 0, 0);
  libelle.SetAutoSize(true);
  if (ATitre) libelle.Font().SetStyle({fsBold});
  return libelle;
}

// A wrapped text in a fixed box: it starts at 20 and is 395 - 30 = 365 wide, which leaves 10 on
// the right. Automatic sizing is off so that a long text wraps instead of widening the label.
TKBLabel& Explication(TComponent& AProprietaire, TWinControl& AParent, int AY, int AHauteur) {
  TKBLabel& libelle = Creer<TKBLabel>(AProprietaire);
  libelle.SetAutoSize(false);
  libelle.SetWordWrap(true);
  libelle.SetParent(&AParent);
  libelle.SetBounds(20, AY, kLargeurClient - 30, AHauteur);
  return libelle;
}

// Panels made one under the other: each starts below the ones before it, so that the top
// alignment keeps their order.
TKBSkinPanel& Panneau(TComponent& AProprietaire, TWinControl& AParent, int AHauteur, TAlign AAlign = alTop) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  // Lowest edge of the top-aligned panels already in the parent. The new panel is left out of the
  // search, and so is a bottom-aligned one, which would push the next panel below the window.
  int bas = 0;
  for (int i = 0; i < AParent.ControlCount(); ++i)
    if (TControl* controle = AParent.Controls(i); controle != &panneau && controle->Align() == alTop)
      bas = std::max(bas, controle->Top() + controle->Height());
  // The bounds are set before the alignment, since the top position is what ranks this panel among
  // the others. The second panel of the window, for example, starts at 74, the third at 74 + 110 =
  // 184.
  panneau.SetBounds(0, AAlign == alTop ? bas : AParent.ClientHeight() - AHauteur, AParent.ClientWidth(), AHauteur);
  panneau.SetAlign(AAlign);
  return panneau;
}

}  // namespace

// ---- The working-days columns

TInfoColonneListeJoursOuvres* TInfoColonneListeJoursOuvres::CreateCol(TFicheParametresAutorisations& AFiche,
                                                                      TKBSkinListe& AListe, int32_t AColonne,
                                                                      int32_t ALargeur) {
  // The column is named from 1 while FColonne counts from 0: column 0 is named "1" and stands for
  // day 1.
  TInfoColonneListeJoursOuvres* colonne = CreateNom<TInfoColonneListeJoursOuvres>(
      AListe, TObjetsColonneClient{{}, &AListe}, IntToStr(AColonne + 1), ALargeur, u"");
  colonne->FFiche = &AFiche;
  colonne->FColonne = AColonne;
  return colonne;
}

// Draws by the column's own FColonne and ignores the indexes the grid passes. Until CreateCol has
// set FFiche, nothing is drawn.
void TInfoColonneListeJoursOuvres::DessinerCellule(int32_t, int32_t, const TRect& ARect, TListZiZDrawState AEtat) {
  if (FFiche) FFiche->DessinerJourOuvre(FColonne, ARect, AEtat);
}

// ---- The window

TFicheParametresAutorisations::TFicheParametresAutorisations(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  CreerControles();
  FormCreate();
}

// This body runs while the window is still whole. Once it ends, the FFiche pointer held by each
// column would lead to an object already partly destroyed, so the grid has to finish here and not
// in a base destructor.
TFicheParametresAutorisations::~TFicheParametresAutorisations() {
  // The columns call back into the window while the grid goes.
  if (ListeJoursOuvres) ListeJoursOuvres->Liste().Terminer();
}

// Creates the controls from top to bottom, without captions; FormCreate adds the texts and sets up
// the grid. The handlers are connected here, so a setter that raises an event from now on reaches
// the window's methods.
void TFicheParametresAutorisations::CreerControles() {
  DefinirTailleClient(*this, kLargeurClient, kHauteurClient);
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);

  pnlDate = &Panneau(*this, *this, 74);
  lblTitreDate = &LibelleGrille(*this, *pnlDate, 10, 8, true);
  lblPremierLundi1 = &LibelleGrille(*this, *pnlDate, 20, 32);
  Edit1erLundi = &Enfant<TKBEditDateCalendar>(*this, *pnlDate, 20, 48, 110, 21);
  lblDernierDimanche = &LibelleGrille(*this, *pnlDate, 200, 32);
  KBEditDateDimanche = &Enfant<TKBEditDateCalendar>(*this, *pnlDate, 200, 48, 110, 21);
  for (TKBEditDateCalendar* edit : {Edit1erLundi, KBEditDateDimanche}) {
    edit->SetModeAffichageMois(MAM_AnneeCivile);
    edit->SetJoursInterdits({});
    edit->SetTodayDefault(false);
  }
  Edit1erLundi->OnDateChange = [this](TComponent&) { Edit1erLundiDateChange(); };
  KBEditDateDimanche->OnDateChange = [this](TComponent&) { KBEditDateDimancheDateChange(); };

  pnlJourOuvres = &Panneau(*this, *this, 110);
  lblTitreJourOuvre = &LibelleGrille(*this, *pnlJourOuvres, 10, 6, true);
  ListeJoursOuvres = CreerSkinListe<TKBSkinListe>(this);
  ListeJoursOuvres->SetParent(pnlJourOuvres);
  // First size, from the column width plus one per column: 7 * 48 + 4 = 340 by 27. FormCreate
  // replaces it with the size the grid reports once its columns exist.
  ListeJoursOuvres->SetBounds(20, 26, 7 * (kLargeurJour + 1) + 4, kHauteurJour + 4);
  KBJourOuvreInfo1 = &Explication(*this, *pnlJourOuvres, 58, 42);
  // Before the grid's own handling, which would want rows of a data model.
  ListeJoursOuvres->OnBeforeMouseDown = [this](TComponent&, TMouseButton AButton, TShiftState AShift, int AX, int AY) {
    ListeJoursOuvresMouseDown(AButton, AShift, AX, AY);
  };
  ListeJoursOuvres->OnDrawCell = [this](TComponent&, int32_t ACol, int32_t, const TRect& ARect,
                                        TListZiZDrawState AEtat) { DessinerJourOuvre(ACol, ARect, AEtat); };
  ListeJoursOuvres->SurSelection = [this](TComponent&) { ListeJoursOuvresSurSelection(); };

  pnlDecoupageJournee = &Panneau(*this, *this, 156);
  KBTitreDecoupageJournee = &LibelleGrille(*this, *pnlDecoupageJournee, 10, 6, true);
  LabelNombreSequence = &LibelleGrille(*this, *pnlDecoupageJournee, 20, 32);
  CBSequences = &Enfant<TKBComboBox>(*this, *pnlDecoupageJournee, 180, 29, 120, 20);
  CBSequences->SetStyle(csDropDownList);
  CBSequences->SetDropDownCount(24);
  CBSequences->OnChange = [this](TComponent&) { CBSequencesChange(); };
  LabelDureeSequence = &LibelleGrille(*this, *pnlDecoupageJournee, 20, 60);
  EditDureeSequence = &Enfant<TKBNumericEdit>(*this, *pnlDecoupageJournee, 180, 57, 50, 21);
  // Whole numbers only: a finer duration than an hour is entered by choosing minutes in
  // ComboUniteDuree, not by decimals.
  EditDureeSequence->SetValueType(vtInteger);
  EditDureeSequence->SetDecimal(0);
  EditDureeSequence->SetAlignment(taCenter);
  EditDureeSequence->SupportUpDownKeys = false;
  EditDureeSequence->OnChange = [this](TComponent&) { EditDureeSequenceChange(); };
  ComboUniteDuree = &Enfant<TKBComboBox>(*this, *pnlDecoupageJournee, 236, 57, 90, 20);
  ComboUniteDuree->SetStyle(csDropDownList);
  ComboUniteDuree->OnChange = [this](TComponent&) { ComboUniteDureeChange(); };
  LabelDureeTotale = &LibelleGrille(*this, *pnlDecoupageJournee, 20, 88);
  LabelCalculDureeTotale = &LibelleGrille(*this, *pnlDecoupageJournee, 180, 88, true);
  LabelSequencesInfo1 = &Explication(*this, *pnlDecoupageJournee, 108, 16);
  LabelSequencesInfo2 = &Explication(*this, *pnlDecoupageJournee, 124, 30);
  LabelSequencesInfo2->Font().SetColor(kRougeInfo);

  pnlDecoupageSequence = &Panneau(*this, *this, 134);
  lblTitreDecoupageSequence = &LibelleGrille(*this, *pnlDecoupageSequence, 10, 6, true);
  // Six buttons 60 apart, at 20, 80, 140, 200, 260 and 320. The last one ends at 378, inside the
  // 395 of the window.
  int x = 20;
  for (TKBRadioButton** radio : {&en2, &en3, &en4, &en6, &en12, &Aucun}) {
    *radio = &Enfant<TKBRadioButton>(*this, *pnlDecoupageSequence, x, 30, 58, 17);
    (*radio)->OnClick = [this](TComponent&) { RadioButtonClick(); };
    x += 60;
  }
  // Checked without its event: RadioButtonClick would write to LabelCalculDureePasHoraire, created
  // just below, and use FFormatDuree, which does not exist before FormCreate.
  en2->SetCheckedSansEvenement(true);
  LabelDureePasHoraire = &LibelleGrille(*this, *pnlDecoupageSequence, 20, 52);
  LabelCalculDureePasHoraire = &LibelleGrille(*this, *pnlDecoupageSequence, 200, 52, true);
  LabelPasHoraireInfo1 = &Explication(*this, *pnlDecoupageSequence, 72, 30);
  LabelPasHoraireInfo2 = &Explication(*this, *pnlDecoupageSequence, 102, 30);
  LabelPasHoraireInfo2->Font().SetColor(kRougeInfo);

  PanelBoutons = &Panneau(*this, *this, 35, alBottom);
  BtnFicheAide = &Enfant<TKBFlatBoutonImage>(*this, *PanelBoutons, 0, 6, 24, 24);
  CancelBtn = &Enfant<TKBButton>(*this, *PanelBoutons, 0, 6, 75, 24);
  CancelBtn->SetModalResult(mrCancel);
  CancelBtn->SetCancel(true);
  OKBtn = &Enfant<TKBButton>(*this, *PanelBoutons, 0, 6, 75, 24);
  OKBtn->SetModalResult(mrOk);
  OKBtn->OnClick = [this](TComponent&) { OKBtnClick(); };
  // The buttons were created at 0; their horizontal places depend on the panel's width.
  PlacerBoutons();
}

// Second half of the construction: texts, choices and grid. It needs the controls of
// CreerControles and leaves the values to Initialiser.
void TFicheParametresAutorisations::FormCreate() {
  // Made first because both duration labels are written through it, and a change event of a
  // control below could ask for them.
  FFormatDuree = Creer<TImplGestionFormatDuree>(true, fdcHeuresMinutes, u"h", u"",
                                                StringView(&TFormatSettings::Processus().ThousandSeparator, 1), 0.0);
  SetCaption(LoadResString(RS_ParamNouvelleBase_TitreFenetre));
  lblTitreDate->SetCaption(LoadResString(RS_ParamNouvelleBase_DureeEmploiDuTemps));
  lblPremierLundi1->SetCaption(LoadResString(RS_ParamNouvelleBase_PremierLundi));
  lblDernierDimanche->SetCaption(LoadResString(RS_ParamNouvelleBase_DernierDimanche));
  lblTitreJourOuvre->SetCaption(LoadResString(RS_ParamNouvelleBase_ChoixJoursOuvre) + u" ");
  KBJourOuvreInfo1->SetCaption(LoadResString(RS_ParamNouvelleBase_JoursOuvresInfo1));
  KBTitreDecoupageJournee->SetCaption(LoadResString(RS_ParamNouvelleBase_DecoupageJournee));
  LabelSequencesInfo1->SetCaption(LoadResString(RS_ParamNouvelleBase_SequencesInfo1));
  LabelSequencesInfo2->SetCaption(LoadResString(RS_ParamNouvelleBase_SequencesInfo2));
  LabelNombreSequence->SetCaption(LoadResString(RS_ParamNouvelleBase_NombreSequence));
  LabelDureeSequence->SetCaption(LoadResString(RS_ParamNouvelleBase_DureeSequence));
  LabelDureeTotale->SetCaption(LoadResString(RS_ParamNouvelleBase_DureeTotaleJournee));
  lblTitreDecoupageSequence->SetCaption(LoadResString(RS_ParamNouvelleBase_DecoupageSequence));
  en2->SetCaption(LoadResString(RS_ParamNouvelleBase_en2));
  en3->SetCaption(LoadResString(RS_ParamNouvelleBase_en3));
  en4->SetCaption(LoadResString(RS_ParamNouvelleBase_en4));
  en6->SetCaption(LoadResString(RS_ParamNouvelleBase_en6));
  en12->SetCaption(LoadResString(RS_ParamNouvelleBase_en12));
  Aucun->SetCaption(LoadResString(RS_ParamNouvelleBase_Aucun));
  LabelDureePasHoraire->SetCaption(LoadResString(RS_ParamNouvelleBase_DureePasHoraire));
  LabelPasHoraireInfo1->SetCaption(LoadResString(RS_ParamNouvelleBase_DecoupageSequenceInfo1));
  LabelPasHoraireInfo2->SetCaption(LoadResString(RS_ParamNouvelleBase_DecoupageSequenceInfo2));
  // The order is a rule for the rest of the class: index 0 is hours, index 1 is minutes.
  ComboUniteDuree->Items().Add(LoadResString(RS_HeuresMP));
  ComboUniteDuree->Items().Add(LoadResString(RS_ParamNouvelleBase_Minutes));
  const String sequences = LoadResString(RS_ParamNouvelleBase_Sequences);
  // Item k - 1 stands for k sequences, from 1 to 24. Initialiser and CBSequencesChange rely on
  // this shift, so index 9 below means 10 sequences.
  for (int k = 1; k <= 24; ++k) CBSequences->Items().Add(IntToStr(k) + u" " + sequences);
  CBSequences->SetItemIndex(9);
  CancelBtn->SetCaption(LoadResString(RS_Annuler));
  OKBtn->SetCaption(LoadResString(RS_Valider));

  TKerbelListe& liste = ListeJoursOuvres->Liste();
  ListeJoursOuvres->SetScrollBars(ssNone);
  ListeJoursOuvres->SetAvecBouton(bExport, false);
  liste.SetDefaultColWidth(kLargeurJour);
  liste.SetDefaultRowHeight(kHauteurJour);
  liste.SetDefaultMinColWidth(5);
  liste.SetZiZOptions(TZiZOptions{AvecModification});
  // The grid's columns are cleared first, so that the seven days are the whole row and a column's
  // index gives its day.
  liste.ViderColonnes();
  for (int32_t colonne = 0; colonne < 7; ++colonne)
    TInfoColonneListeJoursOuvres::CreateCol(*this, *ListeJoursOuvres, colonne, kLargeurJour);
  liste.SetDimensions(7, 1, false);
  // No fixed row or column: the single row is data that can be clicked, and column 0 is a day, not
  // a margin.
  ListeJoursOuvres->SetFixedRows(0);
  ListeJoursOuvres->SetFixedCols(0);
  ListeJoursOuvres->SetRowCount(1);
  ListeJoursOuvres->SetScrollBars(ssNone);
  // Sized last, when the columns and the row are in place, because the total width and height are
  // computed from them. The explanation is then moved 6 below the grid's real bottom.
  ListeJoursOuvres->SetBounds(ListeJoursOuvres->Left(), ListeJoursOuvres->Top(), ListeJoursOuvres->LargeurTotale(),
                              ListeJoursOuvres->HauteurTotale());
  KBJourOuvreInfo1->SetTop(ListeJoursOuvres->Top() + ListeJoursOuvres->Height() + 6);
}

// Places the buttons from right to left, each against the one before, so the order of the lines
// matters. In a panel 395 wide, OK starts at 390 - 75 = 315, Cancel at 235 and the help button at
// 206.
void TFicheParametresAutorisations::PlacerBoutons() {
  const int droite = PanelBoutons->ClientWidth() - 5;
  OKBtn->SetLeft(droite - OKBtn->Width());
  CancelBtn->SetLeft(OKBtn->Left() - 5 - CancelBtn->Width());
  BtnFicheAide->SetLeft(CancelBtn->Left() - 5 - BtnFicheAide->Width());
}

// Must be called before the window is shown. The fields are filled before the controls, since the
// controls' handlers read and rewrite them.
void TFicheParametresAutorisations::Initialiser(bool AConversion, const TypeParametresGrilleNouvelleBase& AParametres) {
  FModeConversion = AConversion;
  BtnFicheAide->SetVisible(!AConversion);
  if (!AConversion) DefinirAide(u"MFicheCreationBase", BtnFicheAide);

  FDatePremierLundi = AParametres.FDatePremierLundi;
  FJoursOuvres = AParametres.FJoursOuvres;
  FPlacesParHeure = AParametres.FPlacesParHeure;
  FHeuresParJour = AParametres.FHeuresParJour;
  FNombreSemaines = AParametres.FNombreSemaines;
  FDureeSequence = AParametres.FDureeSequence;
  // The duration as received, kept apart from the one being edited: OKBtnClick compares the two to
  // know whether a conversion changes the length of a sequence.
  FDureeSequenceRecue = AParametres.FDureeSequence;

  // A copy, because Edit1erLundiDateChange writes FDatePremierLundi: both dates shown are worked
  // out from the value received.
  const TDateTime premierLundi = FDatePremierLundi;
  Edit1erLundi->SetDate(premierLundi);
  // The last day is the Sunday that closes the last week: for 52 weeks, the first Monday plus 364
  // - 1 = 363 days. OKBtnClick does the reverse sum.
  KBEditDateDimanche->SetDate(premierLundi + 7.0 * FNombreSemaines - 1);

  // RadioDeDecoupage gives null for a division without a button, hence the test.
  if (TKBRadioButton* radio = RadioDeDecoupage(FPlacesParHeure)) radio->SetChecked(true);
  if (FHeuresParJour >= 1 && FHeuresParJour <= 24) CBSequences->SetItemIndex(static_cast<int>(FHeuresParJour) - 1);

  // Read before the unit changes: choosing it reads the edit again.
  const int64_t minutes = DureeEnUnites(FDureeSequence, kMinutesParJour);
  // Hours are shown when the duration is a whole number of them: 120 minutes become 2 hours, 90
  // stay 90 minutes.
  const bool enHeures = minutes % 60 == 0;
  const auto valeur = static_cast<double>(enHeures ? DureeEnUnites(FDureeSequence, kHeuresParJour) : minutes);
  ComboUniteDuree->SetItemIndex(enHeures ? 0 : 1);
  // The limits are set before the value, so that 90 minutes are not measured against the limit of
  // 12 that goes with hours.
  MettreAJourBornesDuree(enHeures ? 12 : 720);
  EditDureeSequence->SetValue(valeur);
  // Setting an unchanged text announces nothing: the duration is read in any case.
  EditDureeSequenceChange();

  MettreAJourBornesDuree(enHeures ? 12 : 720);
  MiseAJourDureePasHoraire();
  MiseAJourDureeJournee();

  // A conversion keeps the period it was given: the date panel is hidden and the window loses its
  // height, 509 - 74 = 435. The date controls stay filled, and OKBtnClick still computes the weeks
  // from them.
  if (AConversion) {
    const int hauteur = pnlDate->Height();
    pnlDate->SetVisible(false);
    DefinirTailleClient(*this, ClientWidth(), ClientHeight() - hauteur);
  }
  // A grid needs at least one working day. The same test follows each click on a day.
  OKBtn->SetEnabled(!FJoursOuvres.EstVide());
  PlacerBoutons();
}

// Reflects the fields at the moment of the call. The number of weeks follows the dates only after
// OKBtnClick has accepted them; until then it is the number received.
TypeParametresGrilleNouvelleBase TFicheParametresAutorisations::GetParametres() const {
  TypeParametresGrilleNouvelleBase parametres;
  parametres.Init(FDatePremierLundi, FJoursOuvres, FPlacesParHeure, FHeuresParJour, FNombreSemaines, FDureeSequence);
  return parametres;
}

// Maps a number of steps per sequence to its button; 1 is the undivided sequence. Any other
// number, such as 5, gives null, so a caller with a value from outside must test the result. The
// loops of this class pass numbers from the list and need no test.
TKBRadioButton* TFicheParametresAutorisations::RadioDeDecoupage(uint32_t APlaces) const {
  switch (APlaces) {
    case 1: return Aucun;
    case 2: return en2;
    case 3: return en3;
    case 4: return en4;
    case 6: return en6;
    case 12: return en12;
    default: return nullptr;
  }
}

// ---- Labels and the sequence's duration

void TFicheParametresAutorisations::MiseAJourDureeJournee() {
  LabelCalculDureeTotale->SetCaption(FFormatDuree->FormaterDuree(FDureeSequence * FHeuresParJour));
}

void TFicheParametresAutorisations::MiseAJourDureePasHoraire() {
  // A division of 0 would divide by zero, so the whole sequence is shown as the step; OKBtnClick
  // refuses such a value. Otherwise 60 minutes in 4 give 15.
  const TypeDuree pas = FPlacesParHeure != 0 ? FDureeSequence / FPlacesParHeure : FDureeSequence;
  LabelCalculDureePasHoraire->SetCaption(FFormatDuree->FormaterDuree(pas));
}

// Rebuilds the duration from the number and the unit, then both labels that depend on it. 45 with
// minutes chosen gives 45/1440 of a day; any index other than 1 counts as hours.
void TFicheParametresAutorisations::CalculerDureeSequence() {
  const int32_t unites = ComboUniteDuree->ItemIndex() == 1 ? kMinutesParJour : kHeuresParJour;
  DureeDepuisUnites(FDureeSequence, unites, static_cast<int64_t>(std::trunc(EditDureeSequence->Value())));
  MiseAJourDureeJournee();
  MiseAJourDureePasHoraire();
}

// The minimum is 1 in either unit. Callers pass 12 for hours or 720 for minutes, which is the same
// limit of 12 hours.
void TFicheParametresAutorisations::MettreAJourBornesDuree(double AMaximum) {
  EditDureeSequence->SetMinValue(1);
  EditDureeSequence->SetMaxValue(AMaximum);
}

// A division is offered when it cuts the duration into whole minutes. With 45 minutes, 45 % 3 is 0
// and 3 stays available, while 2, 4, 6 and 12 leave a remainder and are disabled. FDureeSequence
// must be up to date before the call.
void TFicheParametresAutorisations::MettreAJourDecoupagesPossibles() {
  const int64_t minutes = DureeEnUnites(FDureeSequence, kMinutesParJour);
  for (const uint32_t n : {2u, 3u, 4u, 6u, 12u}) {
    TKBRadioButton* radio = RadioDeDecoupage(n);
    const bool possible = minutes % n == 0;
    radio->SetEnabled(possible);
    // The button Aucun is not in the loop and so stays available as the fallback. FPlacesParHeure
    // is not written here: it is RadioButtonClick that brings it to 1.
    if (!possible && radio->Checked()) Aucun->SetChecked(true);
  }
}

// The duration comes first, since the possible divisions are tested on it.
void TFicheParametresAutorisations::EditDureeSequenceChange() {
  CalculerDureeSequence();
  MettreAJourDecoupagesPossibles();
}

// The number in the edit is not converted here: 2 read as hours is read as 2 minutes after the
// change. The limits follow the unit before the number is read.
void TFicheParametresAutorisations::ComboUniteDureeChange() {
  MettreAJourBornesDuree(ComboUniteDuree->ItemIndex() == 1 ? 720 : 12);
  CalculerDureeSequence();
  MettreAJourDecoupagesPossibles();
}

void TFicheParametresAutorisations::CBSequencesChange() {
  // With nothing selected the index is -1, and the number of sequences stays as it was; otherwise
  // index 9 gives 10.
  if (CBSequences->ItemIndex() >= 0) FHeuresParJour = static_cast<uint32_t>(CBSequences->ItemIndex()) + 1;
  MiseAJourDureeJournee();
}

// Shared by the six buttons: it looks for the checked one instead of being told which was clicked.
// If none is checked, the division keeps its value.
void TFicheParametresAutorisations::RadioButtonClick() {
  for (const uint32_t n : {12u, 6u, 4u, 3u, 2u, 1u})
    if (RadioDeDecoupage(n)->Checked()) {
      FPlacesParHeure = n;
      break;
    }
  MiseAJourDureePasHoraire();
}

// ---- Dates

void TFicheParametresAutorisations::Edit1erLundiDateChange() {
  // Whatever day is picked, the edit moves to a Monday. The corrected date is written back without
  // an event, as the event would call this method again.
  const TDateTime lundi = TMethodesCalendrier::LundiLePlusProche(Edit1erLundi->Date());
  Edit1erLundi->SetDateSansEvenement(lundi);
  FDatePremierLundi = lundi;
}

// Moves the date to a Sunday in the same way. No field keeps it: OKBtnClick reads it from the
// edit, so the correction must be written there.
void TFicheParametresAutorisations::KBEditDateDimancheDateChange() {
  KBEditDateDimanche->SetDateSansEvenement(TMethodesCalendrier::DimancheLePlusProche(KBEditDateDimanche->Date()));
}

// ---- Working days

void TFicheParametresAutorisations::DessinerJourOuvre(int32_t AColonne, const TRect& ARect, TListZiZDrawState AEtat) {
  // Columns 0 to 6 are the days 1 to 7; another index would give a day that does not exist.
  if (AColonne < 0 || AColonne > 6) return;
  TKerbelListe& liste = ListeJoursOuvres->Liste();
  TCanvas& canvas = liste.GetCanvasDessin();
  // The row is the list's only one: drawn as a data cell, never as a title.
  const TListZiZDrawState etat = TListZiZDrawState(AEtat).Exclure(gdFixed);
  const auto jour = static_cast<TypeJourOV>(AColonne + 1);
  if (!FJoursOuvres.Contient(jour)) {
    canvas.Brush().SetColor(kGrisJourNonOuvre);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(ARect);
  } else {
    canvas.Brush().SetColor(clWhite);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(ARect);
  }
  // The background is already painted above, so the name is drawn with a clear brush that leaves
  // the grey or white visible.
  liste.DrawStdCell(ARect, TJourOV::JourToStr(jour, false, false, false), etat, taCenter, canvas.Font().Style(),
                    canvas.Font().Color(), bsClear, taVerticalCenter);
}

// A left click switches a day on or off. The choice lives in FJoursOuvres, not in the grid's
// selection, so the grid has to be redrawn by hand.
void TFicheParametresAutorisations::ListeJoursOuvresMouseDown(TMouseButton AButton, TShiftState AShift, int AX,
                                                              int AY) {
  // The second press of a double click arrives marked ssDouble. Skipping it makes a double click
  // count as one change instead of two that cancel each other.
  if (AButton != mbLeft || AShift.Contient(ssDouble)) return;
  const TListCoord cellule = ListeJoursOuvres->MouseCoord(AX, AY);
  // A click beside the cells changes nothing.
  if (cellule.X < 0 || cellule.X > 6 || cellule.Y < 0) return;
  const auto jour = static_cast<TypeJourOV>(cellule.X + 1);
  if (FJoursOuvres.Contient(jour))
    FJoursOuvres.Exclure(jour);
  else
    FJoursOuvres.Inclure(jour);
  ListeJoursOuvres->Liste().Invalidate();
  OKBtn->SetEnabled(!FJoursOuvres.EstVide());
}

// Clears the selection as soon as it appears, so that the colours of a day show its state and not
// the last cell clicked.
void TFicheParametresAutorisations::ListeJoursOuvresSurSelection() { ListeJoursOuvres->DeselectionnerTout(); }

// ---- Validation

void TFicheParametresAutorisations::OKBtnClick() {
  // The button carries mrOk, so the result is cleared first. Each refusal below can then simply
  // return and leave the window open; mrOk is set again once the checks have passed.
  SetModalResult(mrNone);
  const TDateTime dernierDimanche = KBEditDateDimanche->Date();
  // Whole days between the two dates, then whole weeks, both truncated towards zero.
  const auto semaines = static_cast<int64_t>(std::trunc(dernierDimanche - FDatePremierLundi + 1)) / 7;
  // Monday to the Sunday six days later gives (6 + 1) / 7 = 1 week. A Sunday just before the
  // Monday gives (-1 + 1) / 7 = 0 and is refused.
  if (semaines <= 0) {
    AfficherInformation(LoadResString(RS_ParamNouvelleBase_Erreur1), u"", false);
    return;
  }
  if (semaines > kMaxSemaines) {
    AfficherInformation(Format(LoadResString(RS_ParamNouvelleBase_RecapAnnee_ssd),
                               {DateToStr(FDatePremierLundi), DateToStr(dernierDimanche), semaines}) +
                            u"\r\n" + LoadResString(RS_ParamNouvelleBase_Erreur2_62),
                        u"", false);
    return;
  }
  // The sequences of a day must fit in 24 hours: 13 of 2 hours make 26/24 of a day and are
  // refused. The margin of 1e-9 day, less than a tenth of a millisecond, lets 24 sequences of one
  // hour pass despite rounding.
  if (FDureeSequence * FHeuresParJour > 1.0 + 1e-9) {
    AfficherInformation(LoadResString(RS_ParamNouvelleBase_Erreur3), u"", false);
    return;
  }
  const TypeDuree pas = FPlacesParHeure != 0 ? FDureeSequence / FPlacesParHeure : FDureeSequence;
  // The step is checked in seconds and must be whole minutes: 45 minutes in 4 give 675 seconds, 15
  // too many, while in 3 they give 900. The disabled buttons cover the choices made in the window,
  // this test also a division received in the record.
  if (FPlacesParHeure == 0 || DureeEnUnites(pas, 86400) % 60 != 0) {
    AfficherInformation(LoadResString(RS_ParamNouvelleBase_Erreur4), u"", false);
    return;
  }
  // With 12 steps per sequence, 21 sequences make 252 steps a day and pass; 22 would make 264.
  if (FPlacesParHeure == 12 && FHeuresParJour > 21) {
    AfficherInformation(LoadResString(RS_ParamNouvelleBase_Erreur5), u"", false);
    return;
  }
  FNombreSemaines = static_cast<uint32_t>(semaines);
  // The question about the lessons matters when a conversion changes the duration of a sequence. A
  // new base, or a conversion with the duration received, is accepted at once.
  if (!FModeConversion || FDureeSequence == FDureeSequenceRecue) {
    SetModalResult(mrOk);
    return;
  }
  TypeConservationDureeDesCours choix = cdc_EnNombreDeSequences;
  // If the question is cancelled the result is still mrNone: the window stays open with its
  // values.
  if (DemanderConservationDureeCours(choix)) {
    FConservation = choix;
    SetModalResult(mrOk);
  }
}

bool TFicheParametresAutorisations::DemanderConservationDureeCours(TypeConservationDureeDesCours& AChoix) {
  auto& boite = Creer<TKBConfirmationNCheckBox>(*this, TKBBDBoutons{KBBOK, KBBCancel});
  boite.SetTitreMessage(u"");
  boite.SetTexteMessage(u"");
  boite.SetTitreQuestion(u"");
  boite.SetTexteQuestion(LoadResString(RS_ConfirmationConservationDuree));
  // The names given to the two buttons are the keys by which the answer is read back. Keeping the
  // number of sequences is the choice checked at first.
  boite.AjouterUnRadioButton(LoadResString(RS_GarderSequence), 0, u"ConserverSequence", 0, true, nullptr);
  boite.AjouterUnRadioButton(LoadResString(RS_GarderDuree), 0, u"ConserverDuree", 1, false, nullptr);
  const bool confirme = boite.ShowModal() == mrOk;
  // Read before the box is released. On a cancel, AChoix keeps the caller's value.
  if (confirme) AChoix = boite.GetCheckBoxChecked(u"ConserverSequence") ? cdc_EnNombreDeSequences : cdc_EnNombredHeure;
  Liberer(&boite);
  return confirme;
}

// ---- The modal routine

bool SaisirParametresGrille(bool AConversion, TypeParametresGrilleNouvelleBase& AParametres,
                            TypeConservationDureeDesCours& AConservation) {
  // A local owner for the window, so that it is released on every way out of the function, after
  // its fields have been read.
  TComponent proprietaire(nullptr);
  auto& fiche = Creer<TFicheParametresAutorisations>(proprietaire);
  fiche.Initialiser(AConversion, AParametres);
  if (fiche.ShowModal() != mrOk) return false;
  const TypeParametresGrilleNouvelleBase parametres = fiche.GetParametres();
  // Repeats the rule of the OK button before anything is written, so that the caller's record
  // never receives a week without a working day.
  if (parametres.FJoursOuvres.EstVide()) return false;
  AParametres = parametres;
  AConservation = fiche.GetConservation();
  return true;
}

}  // namespace orv
