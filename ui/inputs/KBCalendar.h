// The console's calendars: the month calendar (a month list and a year field
// over a grid of six weeks that the HTML engine draws, days outside the
// bounds, on forbidden days of the week or among forbidden dates greyed and
// not choosable), and the date field that opens one as its drop-down. The
// date field keeps a value (0: none), refuses a typed date it may not hold
// with a French notice beside it and reports changes through OnDateChanging
// (which may alter the new date) and OnDateChange. GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/inputs/I_PersonnalisationCalendrier.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBSpinEdit.h"

namespace orv {

class THtmlDocument;
class TKBDrawingZone;
class TKBCustomMonthCalendar;
class TKBEditDateCalendar;
class TKBPopupMonthCalendar;

// The month list of a calendar's header. When the calendar serves a date
// field, Tab goes to the year field, Enter closes the drop-down with the
// date, Escape without; it keeps these three keys in any case.
class TComboCalendar : public TKBComboBox {
public:
  TComboCalendar(TComponent* AOwner, TKBCustomMonthCalendar& ACalendrier, TKBEditDateCalendar* AEdit);

protected:
  void TraiterToucheAvant(Word& AKey, TShiftState AShift) override;
  bool WantSpecialKey(Word AKey) override;

private:
  TKBCustomMonthCalendar& FCalendrier;
  TKBEditDateCalendar* FEdit;
};

// The year field of a calendar's header: the same keys as the month list
// when the calendar serves a date field.
class TSpinEditCalendar : public TKBSpinEdit {
public:
  TSpinEditCalendar(TComponent* AOwner, TKBCustomMonthCalendar& ACalendrier, TKBEditDateCalendar* AEdit);
  void ToucheSpeciale(Word& AKey) override;

private:
  TKBCustomMonthCalendar& FCalendrier;
  TKBEditDateCalendar* FEdit;
};

// Tab, Enter and Escape in the header of the calendar of AEdit: whether the
// key was one of them (then consumed).
bool ToucheEnteteCalendrier(TKBCustomMonthCalendar& ACalendrier, TKBEditDateCalendar* AEdit, Word& AKey);

class TKBCustomMonthCalendar : public TKBSkinPanel, public TGestionCalendrierInterdits {
public:
  // Grey, its grid on white (black in the dark theme), the date now, from
  // 31/12/1900 to 28/12/2099, weeks from Monday. The header's controls keep
  // AOwner's date field (when it is one) to give it their keys.
  explicit TKBCustomMonthCalendar(TComponent* AOwner);
  ~TKBCustomMonthCalendar() override;

  TDateTime Date() const { return FDate; }
  // Brought within the bounds that are set (0: none), not truncated.
  void SetDate(TDateTime AValue);
  TDateTime DateMin() const { return FDateMin; }
  TDateTime DateMax() const { return FDateMax; }
  // Both bounds (whole days, the smaller first) and the date within them.
  void DefinirPlage(TDateTime AMin, TDateTime AMax, TDateTime ADate);
  TypeModeAffichageMois ModeAffichageMois() const { return FModeAffichageMois; }
  TbsDaysOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TbsDaysOfWeek AValue);
  bool TodayDefault() const { return FTodayDefault; }
  // True: the date becomes now.
  void SetTodayDefault(bool AValue);
  bool BoldDays() const { return FBoldDays; }
  void SetBoldDays(bool AValue);
  void SetJoursInterdits(TbsDaysOfWeeks AValue);
  void SetDatesInterdites(const TDatesInterdites& AValue) { FDatesInterdites = AValue; }
  // Out of the bounds that are set, on a forbidden day of the week or a
  // forbidden date.
  bool EstDateInterdite(TDateTime ADate) const;

  // IGestionCalendrier: the bounds and the mode.
  void SetDateMin(TDateTime AValue) override;
  void SetDateMax(TDateTime AValue) override;
  void SetModeAffichageMois(TypeModeAffichageMois AValue) override;

  // The first day of the grid: the day of the first week of the month of
  // the date, that week starting on FirstDayOfWeek.
  TDateTime PremierJourGrille() const;
  // The month as the grid draws it: a table of the day names and six weeks.
  String ConstruireHtml() const;
  // Lays the header and the grid out in the size the month needs.
  void MiseEnPage();
  // The first day of each month the month list offers.
  const std::vector<TDateTime>& DebutsMois() const { return FDebutsMois; }
  TComboCalendar& ListeMois() { return *FListeMois; }
  TSpinEditCalendar& ChampAnnee() { return *FChampAnnee; }
  TKBDrawingZone& Zone() { return *FZone; }
  // The day of the grid under a point of the drawing zone, 0 outside the
  // days; ARect its cell.
  TDateTime JourSous(TPoint APoint, TRect& ARect);
  // Where "now" is read (tests drive their own clock).
  void SetHorloge(SourceDateTime AHorloge) { FHorloge = AHorloge; }
  SourceDateTime Horloge() const { return FHorloge; }

  // After a click chose a day.
  TNotifyEvent OnNumberClick;

protected:
  void ApresCreationFenetre() override;
  void ChangeScale(int AM, int AD) override;

private:
  void MettreAJourEntete();
  void LimitesChampAnnee();
  // Whether the entries changed.
  bool RemplirListeMois();
  void MoisChange();
  void AnneeChange();
  void DessinerZone(TCanvas& ACanvas);
  void SourisDeplacee(int AX, int AY);
  void SourisRelachee(TMouseButton AButton, int AX, int AY);
  bool ChampAnneeVisible() const;

  double FRapportLargeur = 1.5;
  bool FTodayDefault = true;
  TDateTime FDate = 0;
  TbsDaysOfWeek FFirstDayOfWeek = Mon;
  bool FBoldDays = false;
  TComboCalendar* FListeMois = nullptr;
  TSpinEditCalendar* FChampAnnee = nullptr;
  std::unique_ptr<THtmlDocument> FDocument;
  TKBDrawingZone* FZone = nullptr;
  TDateTime FDateMin = 0;
  TDateTime FDateMax = 0;
  std::vector<TDateTime> FDebutsMois;
  TypeModeAffichageMois FModeAffichageMois = MAM_AnneeCivile;
  bool FModeChange = false;
  bool FFenetreCreee = false;
  SourceDateTime FHorloge = &Now;
};

class TKBMonthCalendar : public TKBCustomMonthCalendar {
public:
  using TKBCustomMonthCalendar::TKBCustomMonthCalendar;
};

// --- The date field ---

// The date is about to change from AOldDate to ANewDate, which the handler
// may replace.
using TOnDateChanging = std::function<void(TComponent& ASender, TDateTime AOldDate, TDateTime& ANewDate)>;

// The private message by which the date field frees its closed drop-down.
inline constexpr unsigned WM_LIBERER_CALENDRIER = 0x3400;

class TKBEditDateCalendar : public TKBCustomMaskEdit, public TGestionCalendrierInterdits {
public:
  // The date now, no minimum, a maximum of 31/12/2100, the mask of the
  // user's date order, a calendar pictogram at the right.
  explicit TKBEditDateCalendar(TComponent* AOwner);
  ~TKBEditDateCalendar() override;

  // 0: no date.
  TDateTime Date() const { return FDate; }
  // A date it may not hold is brought to the one ControlerDate gives.
  void SetDate(TDateTime AValue);
  // The same without OnDateChange (OnDateChanging is raised).
  void SetDateSansEvenement(TDateTime AValue);
  TDateTime DateMin() const { return FDateMin; }
  TDateTime DateMax() const { return FDateMax; }
  bool TodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool AValue);
  TbsDaysOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TbsDaysOfWeek AValue) { FFirstDayOfWeek = AValue; }
  void SetJoursInterdits(TbsDaysOfWeeks AValue) { FJoursInterdits = AValue; }
  TypeModeAffichageMois ModeAffichageMois() const { return FModeAffichageMois; }
  const String& FormatAffichage() const { return FFormatAffichage; }
  // The date within the bounds (code 1), the current date for a forbidden
  // day of the week (2) or date (3), else ADate (0).
  TDateTime ControlerDate(TDateTime ADate, int& ACode) const;
  // Closes the drop-down (AValider: with the day it shows).
  virtual void FermerCalendrier(bool AValider);
  // Closes it without a date as another window took the activation, which
  // it leaves there.
  void FermerCalendrierDesactive();
  // The drop-down while it is open; nullptr otherwise.
  TKBPopupMonthCalendar* Calendrier() const { return FCalendrier; }
  bool CalendrierOuvert() const { return FCalendrierOuvert; }
  void SetHorloge(SourceDateTime AHorloge) { FHorloge = AHorloge; }

  // IGestionCalendrier: the bounds and the mode.
  void SetDateMin(TDateTime AValue) override;
  void SetDateMax(TDateTime AValue) override;
  void SetModeAffichageMois(TypeModeAffichageMois AValue) override { FModeAffichageMois = AValue; }

  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;

  TNotifyEvent OnCloseUp;
  TNotifyEvent OnCancel;
  TNotifyEvent OnDateChange;
  TOnDateChanging OnDateChanging;

protected:
  void IconeEnfoncee() override;
  void Change() override;
  void TraiterToucheAvant(Word& AKey, TShiftState AShift) override;

private:
  // Whether the day, month and year make a date the field may hold.
  bool Acceptable(TDateTime ADate) const;
  bool LireDate(StringView ATexte, TDateTime& ADate) const;
  void Effacer();
  void SaisieChangee();
  void OuvrirCalendrier();
  void PlacerCalendrier();
  void Notifier(TNotifyEvent& AEvenement);

  bool FTodayDefault = false;
  String FTexteZero;
  String FFormatAffichage;
  TKBPopupMonthCalendar* FCalendrier = nullptr;
  TDateTime FDate = 0;
  TbsDaysOfWeek FFirstDayOfWeek = Mon;
  TDateTime FDateMemorisee = 0;
  TypeModeAffichageMois FModeAffichageMois = MAM_AnneeCivile;
  bool FMiseAJour = false;
  TDateTime FDateMin = 0;
  TDateTime FDateMax = 0;
  bool FCalendrierOuvert = false;
  bool FFermetureParDesactivation = false;
  SourceDateTime FHorloge = &Now;
};

// The month calendar as the date field's drop-down: a bordered window of its
// own above the others, without a task-bar entry or a context menu, closing
// without a date when it loses the activation or hears a key.
class TKBPopupMonthCalendar : public TKBMonthCalendar {
public:
  explicit TKBPopupMonthCalendar(TKBEditDateCalendar& AEdit);

  TKBEditDateCalendar& Edit() { return FEdit; }

protected:
  void ModeAnnule() override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;

private:
  TKBEditDateCalendar& FEdit;
};

}  // namespace orv
