// The date field of the console and its drop-down month calendar: the typed
// date read in the user's date order, the checks and notices, the opening,
// placing and closing of the drop-down.
#include <algorithm>
#include <cmath>

#include "foundation/properties/PiktFontCodes.h"
#include "foundation/time/FormatsDate.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Moniteurs.h"
#include "ui/drawing/Polices.h"
#include "ui/inputs/Chaines_Calendrier.h"
#include "ui/inputs/KBCalendar.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {

// Restores a flag or an event when the scope ends, also on error.
template <class T>
struct RestaurerEnFin {
  T& Valeur;
  T Ancienne;
  // The value put back is the one given at construction, not one read from Valeur. The guards on
  // FMiseAJour pass false, so the flag is down after the scope whatever it was before.
  ~RestaurerEnFin() { Valeur = std::move(Ancienne); }
};

}  // namespace

// --- The date field ---

TKBEditDateCalendar::TKBEditDateCalendar(TComponent* AOwner) : TKBCustomMaskEdit(AOwner) {
  OnCloseUp = nullptr;
  DefinirIcone(String(1, static_cast<char16_t>(C_icon_calendar)), clNone);
  String masque;
  CalculerFormatsSaisieDate(FFormatAffichage, masque, FTexteZero);
  SetEditMask(masque);
  SetDate(FHorloge());
  FDateMax = EncodeDate(2100, 12, 31);
  FDatesInterdites.Vider();
  // Text that cannot be read or is refused goes back to FDate, or to an empty field when there is
  // none. AHandled is true either way, so leaving the field is never blocked by the platform's
  // error.
  OnValiderSaisie = [this](TComponent&, bool& AHandled) {
    TDateTime d = 0;
    if (!(LireDate(Text(), d) && Acceptable(d))) {
      if (FDate != 0)
        SetDate(FDate);
      else
        Effacer();
    }
    AHandled = true;
  };
  InitialiserPoliceGras(&Font(), clWindowText);
}

TKBEditDateCalendar::~TKBEditDateCalendar() {
  // The drop-down keeps a reference to this field, so it is freed while the field's own members
  // still exist.
  if (FCalendrier) {
    Liberer(FCalendrier);
    FCalendrier = nullptr;
  }
}

bool TKBEditDateCalendar::LireDate(StringView ATexte, TDateTime& ADate) const {
  TFormatSettings reglages = TFormatSettings::Processus();
  // Only the local copy of the settings changes, so text is read in the same order as it is
  // displayed without touching the process-wide format.
  reglages.ShortDateFormat = FFormatAffichage;
  return TryStrToDate(ATexte, ADate, reglages);
}

TDateTime TKBEditDateCalendar::ControlerDate(TDateTime ADate, int& ACode) const {
  // The first failing test decides: 1 is out of range and returns the nearer limit, 2 a forbidden
  // weekday and 3 a forbidden date, both returning the current FDate; 0 returns ADate itself. A
  // limit of 0 means no limit. With limits 100 and 200, 250 gives 200 with code 1.
  ACode = 1;
  if (FDateMin != 0 && ADate < FDateMin) return FDateMin;
  if (FDateMax != 0 && ADate > FDateMax) return FDateMax;
  if (JourSemaineInterdit(ADate, FJoursInterdits)) {
    ACode = 2;
    return FDate;
  }
  if (FDatesInterdites.Contient(ADate)) {
    ACode = 3;
    return FDate;
  }
  ACode = 0;
  return ADate;
}

// The finite test comes first because NaN would pass both comparisons. The upper bound is
// exclusive, so a time within the last day is still accepted.
bool TKBEditDateCalendar::Acceptable(TDateTime ADate) const {
  // Years 1 to 9999.
  if (!std::isfinite(ADate) || ADate < -693593 || ADate >= 2958466) return false;
  int code = 0;
  ControlerDate(ADate, code);
  return code == 0;
}

void TKBEditDateCalendar::Notifier(TNotifyEvent& AEvenement) {
  if (AEvenement) AEvenement(*this);
}

void TKBEditDateCalendar::SetDate(TDateTime AValue) {
  if (AValue == 0) return Effacer();
  if (!Acceptable(std::trunc(AValue))) {
    int code = 0;
    // A refused value is replaced, not rejected: by a limit when out of range, by the current date
    // when its day is forbidden. With no current date that gives 0, hence the second test for an
    // empty field.
    AValue = ControlerDate(AValue, code);
    if (AValue == 0) return Effacer();
  }
  FDate = AValue;
  FDateMemorisee = AValue;
  const String texte = FormatDateTime(FFormatAffichage, AValue);
  // The new text goes through the typing rule, which raises the events.
  if (texte != Text()) SetText(texte);
}

void TKBEditDateCalendar::SetDateSansEvenement(TDateTime AValue) {
  // Only OnDateChange is silenced; OnDateChanging can still be raised. The handler is cleared
  // explicitly because a moved-from function is not guaranteed to be empty.
  RestaurerEnFin<TNotifyEvent> garde{OnDateChange, std::move(OnDateChange)};
  OnDateChange = nullptr;
  SetDate(AValue);
}

void TKBEditDateCalendar::Effacer() {
  TDateTime d = 0;
  {
    RestaurerEnFin<bool> garde{FMiseAJour, false};
    FMiseAJour = true;
    // The handler may put a date in d to replace the empty value. FMiseAJour keeps the text change
    // below from being read as typing, and OnDateChange waits until the flag is down again.
    if (OnDateChanging) OnDateChanging(*this, FDate, d);
    SetText(d != 0 ? FormatDateTime(FFormatAffichage, d) : String());
    FDate = d;
  }
  Notifier(OnDateChange);
}

void TKBEditDateCalendar::Change() {
  TKBCustomMaskEdit::Change();
  if (!FMiseAJour) SaisieChangee();
}

void TKBEditDateCalendar::SaisieChangee() {
  const String texte = Text();
  TDateTime d = 0;
  if (LireDate(texte, d) && Acceptable(d)) {
    AfficherInfo(u"");
    // The year as typed so far: a date is taken only once it has four
    // figures from 1900 on.
    const size_t position = FFormatAffichage.find(u'y');
    // With dd/mm/yyyy the year starts at position 6, so 05/03/20 gives 20 and returns here: it may
    // already read as a date, but FDate stays as it was until the year is whole.
    int32_t annee = 0;
    if (position == String::npos || position >= texte.size() ||
        !TryStrToInt(Trim(StringView(texte).substr(position, 4)), annee) || annee < 1900)
      return;
    if (OnDateChanging) OnDateChanging(*this, FDate, d);
    {
      // SetDate may rewrite the text; the flag stops that change from coming back into this
      // method.
      RestaurerEnFin<bool> garde{FMiseAJour, false};
      FMiseAJour = true;
      FDate = d;
      SetDate(FDate);
    }
    Notifier(OnDateChange);
    return;
  }
  // The mask's text without any figure: its slots read as blanks.
  String vide = FTexteZero;
  std::replace(vide.begin(), vide.end(), u'0', u' ');
  // Effacer leaves FDateMemorisee alone, so its test counts only while no date has yet been
  // accepted.
  if (texte == FTexteZero || texte == vide || Trim(texte).empty() || FDateMemorisee == 0) {
    Effacer();
    return;
  }
  // The notices below leave both the text and FDate as they are; the field is put right only when
  // it is checked.
  if (!LireDate(texte, d)) {
    AfficherInfo(RS_BadFormat);
    return;
  }
  int code = 0;
  ControlerDate(d, code);
  switch (code) {
    case 1:
      AfficherInfo(Format(RS_BadRange,
                          {FormatDateTime(FFormatAffichage, FDateMin), FormatDateTime(FFormatAffichage, FDateMax)}));
      break;
    case 2:
      AfficherInfo(
          Format(RS_ForbiddenDOW, {TFormatSettings::Processus().LongDayNames[static_cast<size_t>(DayOfWeek(d) - 1)]}));
      break;
    case 3: AfficherInfo(RS_ForbiddenDate); break;
    // Code 0 lands here when the date passes the limits and forbidden days but falls outside the
    // years Acceptable allows.
    default: AfficherInfo(RS_BadFormat); break;
  }
}

void TKBEditDateCalendar::SetDateMin(TDateTime AValue) {
  FDateMin = std::trunc(AValue);
  // The newer limit wins: with a maximum of 100, a minimum of 120 moves both to 120. No maximum
  // stays no maximum.
  if (FDateMax != 0 && FDateMin > FDateMax) FDateMax = FDateMin;
  if (FDate != 0 && FDateMin != 0 && FDate < FDateMin) SetDateSansEvenement(FDateMin);
}

void TKBEditDateCalendar::SetDateMax(TDateTime AValue) {
  FDateMax = std::trunc(AValue);
  // Without the test for 0, removing the maximum would drag the minimum down to 0.
  if (FDateMax != 0 && FDateMin > FDateMax) FDateMin = FDateMax;
  if (FDate != 0 && FDateMax != 0 && FDate > FDateMax) SetDateSansEvenement(FDateMax);
}

void TKBEditDateCalendar::SetTodayDefault(bool AValue) {
  FTodayDefault = AValue;
  if (!AValue) return;
  int code = 0;
  // The code is ignored: today is brought within the limits, or the current date is kept when
  // today is forbidden.
  SetDate(ControlerDate(FHorloge(), code));
}

void TKBEditDateCalendar::IconeEnfoncee() {
  TKBCustomMaskEdit::IconeEnfoncee();
  if (!FCalendrierOuvert) OuvrirCalendrier();
}

void TKBEditDateCalendar::OuvrirCalendrier() {
  // A calendar closed but not yet freed goes now: the message that would
  // free it must not find the new one.
  if (FCalendrier) {
    Liberer(FCalendrier);
    FCalendrier = nullptr;
  }
  FCalendrierOuvert = true;
  FCalendrier = new TKBPopupMonthCalendar(*this);
  TKBPopupMonthCalendar& calendrier = *FCalendrier;
  calendrier.SetHorloge(FHorloge);
  calendrier.OnNumberClick = [this](TComponent&) { FermerCalendrier(true); };
  calendrier.DefinirPlage(FDateMin, FDateMax, FDateMemorisee);
  calendrier.SetJoursInterdits(FJoursInterdits);
  calendrier.SetDatesInterdites(FDatesInterdites);
  calendrier.SetModeAffichageMois(FModeAffichageMois);
  calendrier.SetFirstDayOfWeek(FFirstDayOfWeek);
  calendrier.Font().SetSize(Font().Size());
  calendrier.SetTodayDefault(FTodayDefault);
  if (!FTodayDefault) {
    if (FDate != 0 && Acceptable(FDate)) {
      calendrier.SetDate(FDate);
    } else {
      TDateTime d = FHorloge();
      if (FDateMin != 0 && d < FDateMin) d = FDateMin;
      if (FDateMax != 0 && d > FDateMax) d = FDateMax;
      calendrier.SetDate(d);
    }
  }
  // The layout must come before the placing, which reads the calendar's width and height, and
  // showing comes last so that it appears directly in its final place.
  calendrier.HandleNeeded();
  calendrier.MiseEnPage();
  PlacerCalendrier();
  calendrier.SetVisible(true);
  calendrier.Invalidate();
  DonnerFocus(&calendrier.ListeMois());
  TDateTime d = 0;
  if (LireDate(Text(), d) && Acceptable(d)) FDateMemorisee = d;
}

void TKBEditDateCalendar::PlacerCalendrier() {
  TKBPopupMonthCalendar& calendrier = *FCalendrier;
  // The field's outer corner on the screen.
  const TPoint p = Parent() ? Parent()->ClientToScreen(TPoint{Left(), Top()}) : ClientToScreen(TPoint{0, 0});
  const TRect zone = Screen().MonitorFromPoint(p, mdNearest)->WorkareaRect();
  int x = p.X;
  // On overflow the right edges are aligned: a field at 1800, 100 wide, with a calendar 250 wide
  // and a work area ending at 1920 gives 1650. At the bottom, the calendar goes above the field
  // instead.
  if (zone.Right < p.X + calendrier.Width()) x = p.X + Width() - calendrier.Width();
  int y = p.Y + Height();
  if (zone.Bottom < p.Y + Height() + calendrier.Height()) y = p.Y - calendrier.Height();
  calendrier.SetBoundsEcran(x, y, calendrier.Width(), calendrier.Height());
}

void TKBEditDateCalendar::FermerCalendrier(bool AValider) {
  if (!FCalendrierOuvert || !FCalendrier) return;
  // Lowered before hiding, so that a deactivation caused by hiding returns at the test above
  // instead of closing twice.
  FCalendrierOuvert = false;
  FCalendrier->SetVisible(false);
  Notifier(OnCloseUp);
  if (AValider && FCalendrier) SetDate(FCalendrier->Date());
  // Freeing is posted because this call may come from the calendar's own click or key handler,
  // which must finish before the object goes.
  PostMessage(*this, WM_LIBERER_CALENDRIER, 0, 0);
  // The drop-down had the activation: it goes back to the field's form,
  // unless the user gave it to another window.
  if (!FFermetureParDesactivation) {
    TControl* controle = this;
    while (controle->Parent()) controle = controle->Parent();
    if (auto* forme = dynamic_cast<TCustomForm*>(controle); forme && forme->Visible()) ActiverFenetre(*forme);
  }
  DonnerFocus(this);
}

void TKBEditDateCalendar::FermerCalendrierDesactive() {
  RestaurerEnFin<bool> garde{FFermetureParDesactivation, false};
  FFermetureParDesactivation = true;
  FermerCalendrier(false);
}

void TKBEditDateCalendar::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  if (AId == WM_LIBERER_CALENDRIER) {
    // A calendar that is open when the message arrives is left alone.
    if (FCalendrier && !FCalendrierOuvert) {
      Liberer(FCalendrier);
      FCalendrier = nullptr;
    }
    return;
  }
  TKBCustomMaskEdit::MessagePersonnalise(AId, AWParam, ALParam);
}

void TKBEditDateCalendar::TraiterToucheAvant(Word& AKey, TShiftState AShift) {
  // While the drop-down is open, a key reaching the field is consumed and closes it without taking
  // its date; OnCancel comes before OnCloseUp.
  if (FCalendrierOuvert && AKey != 0) {
    AKey = 0;
    Notifier(OnCancel);
    FermerCalendrier(false);
    return;
  }
  TKBCustomMaskEdit::TraiterToucheAvant(AKey, AShift);
}

// --- The drop-down ---

TKBPopupMonthCalendar::TKBPopupMonthCalendar(TKBEditDateCalendar& AEdit) : TKBMonthCalendar(&AEdit), FEdit(AEdit) {
  SetVisible(false);
  SetBorderStyle(bsSingle);
  DefinirFenetreSurgissante({osFenetreOutil, osDessus, osOmbre, osAnnuleSiInactive}, &AEdit);
}

void TKBPopupMonthCalendar::ModeAnnule() {
  TKBMonthCalendar::ModeAnnule();
  FEdit.FermerCalendrierDesactive();
}

void TKBPopupMonthCalendar::KeyDown(Word& AKey, TShiftState AShift) {
  TKBMonthCalendar::KeyDown(AKey, AShift);
  // Keys the calendar handled come back as 0; one it left closes the drop-down without taking its
  // date.
  if (AKey == 0) return;
  AKey = 0;
  FEdit.FermerCalendrier(false);
}

void TKBPopupMonthCalendar::DoContextPopup(TPoint, bool& AHandled) { AHandled = true; }

}  // namespace orv
