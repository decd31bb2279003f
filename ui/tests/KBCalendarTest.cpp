// The month calendar (its grid, its HTML, its header and bounds, its mouse)
// and the date field with its drop-down calendar, driven by typed keys and
// clicks as a user would.
#include "ui/inputs/KBCalendar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/rtl/DateTimeFormat.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ServicesApplication.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/CheminsEssai.h"
#include "ui/controls/KBInfoTypeWindow.h"
#include "ui/drawing/KBDrawingZone.h"
#include "ui/inputs/Chaines_Calendrier.h"

namespace orv {
namespace {

// Gives midnight of the day, so a test can add a fraction to it: 0.5 is noon of the same date.
TDateTime JourEssai(int AAnnee, int AMois, int AJour) { return EncodeDate(AAnnee, AMois, AJour); }

// The tests' "now": 14/03/2024 at 10:00.
TDateTime MaintenantEssai() { return EncodeDate(2024, 3, 14) + 10.0 / 24; }

// Reads the whole file as bytes, then decodes it as UTF-8. A file that can't be opened raises
// nothing here: the stream stays empty, and it is the caller's comparison that fails.
String LireFixture(const char* ANom) {
  std::ifstream fichier(test::CheminDonneesEssai("/tests/fixtures/").append(ANom), std::ios::binary);
  std::stringstream contenu;
  contenu << fichier.rdbuf();
  // One line a row in the file.
  std::string texte = contenu.str();
  // Line feeds alone are dropped; a carriage return in the file would stay in the text and make
  // the comparison fail.
  std::erase(texte, '\n');
  return UTF8ToString(texte);
}

// A shown form holding a calendar whose clock says 14/03/2024.
struct FormeCalendrierEssai {
  FormeCalendrierEssai() {
    AvancerTemps(0);
    forme.SetBounds(100, 100, 400, 320);
    forme.SetColor(clWhite);
    calendrier.SetHorloge(&MaintenantEssai);
    calendrier.SetTodayDefault(false);
    calendrier.SetParent(&forme);
    calendrier.SetLeft(10);
    calendrier.SetTop(10);
  }
  // Kept out of the constructor so that a test can set dates, bounds and forbidden days before the
  // window is shown, or look at the state before that.
  void Montrer() {
    forme.Show();
    TraiterEvenements();
  }
  // The centre of the day's cell in the drawing zone.
  TPoint CentreJour(TDateTime AJour) {
    // Asks the calendar itself, through JourSous, which day lies under a point, so the tests hold
    // no copy of the cell sizes or of the grid's position.
    TKBDrawingZone& zone = calendrier.Zone();
    // Starting at 1 with a step of 2 still hits a cell that is two pixels or more wide and high,
    // for a quarter of the calls.
    for (int y = 1; y < zone.Height(); y += 2)
      for (int x = 1; x < zone.Width(); x += 2) {
        TRect cellule{};
        if (calendrier.JourSous(TPoint{x, y}, cellule) == AJour)
          return TPoint{(cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2};
      }
    // Records the failure without stopping the test: the caller goes on and clicks at 0, 0.
    ADD_FAILURE() << "no cell for the day";
    return TPoint{0, 0};
  }

  // Declared before the calendar because the calendar is built with this form as its owner. The
  // owner frees it, which is why nothing here deletes it.
  TForm forme{nullptr};
  TKBMonthCalendar& calendrier = *new TKBMonthCalendar(&forme);
};

TEST(TKBMonthCalendar, TheGridStartsOnTheFirstDayOfTheWeekHoldingTheFirst) {
  struct Cas {
    TDateTime Date;
    TbsDaysOfWeek Premier;
    TDateTime Debut;
  };
  // The expected start is the 1st moved back to the chosen first weekday. For June 2024 the 1st is
  // a Saturday; with Wednesday first that is three days back, to 29/05. The dates 17/04 and 30/09
  // show that the day within the month plays no part.
  const Cas cas[] = {
      // The 1st is a Monday.
      {JourEssai(2024, 4, 17), Mon, JourEssai(2024, 4, 1)},
      // The 1st is a Sunday: six days earlier with Monday first, itself with Sunday first.
      {JourEssai(2024, 9, 30), Mon, JourEssai(2024, 8, 26)},
      {JourEssai(2024, 9, 1), Sun, JourEssai(2024, 9, 1)},
      // A Saturday 1st with Wednesday first.
      {JourEssai(2024, 6, 1), Wed, JourEssai(2024, 5, 29)},
  };
  for (const Cas& c : cas) {
    // Neither owner, parent nor window: the start of the grid depends on the date and the first
    // weekday alone.
    TKBMonthCalendar calendrier(nullptr);
    calendrier.SetDate(c.Date);
    calendrier.SetFirstDayOfWeek(c.Premier);
    EXPECT_EQ(calendrier.PremierJourGrille(), c.Debut) << UTF8Encode(FormatDateTime(u"dd/mm/yyyy", c.Date));
  }
}

TEST(TKBMonthCalendar, TheHtmlOfAMonthIsTheFixture) {
  TKBMonthCalendar calendrier(nullptr);
  // With a fixed clock the HTML does not change with the day on which the test is run.
  calendrier.SetHorloge(&MaintenantEssai);
  calendrier.SetDate(JourEssai(2024, 3, 12));
  calendrier.AjouterJourInterdit(Sat);
  // The half day puts the forbidden date at noon. The 12th (chosen), the 14th (today), the
  // Saturdays and the 20th are distinct days, so no two of these states fall on one cell.
  calendrier.AjouterDateInterdite(JourEssai(2024, 3, 20) + 0.5);
  EXPECT_EQ(calendrier.ConstruireHtml(), LireFixture("calendrier-mars-2024.html"));
}

TEST(TKBMonthCalendar, ForbiddenDatesAndPeriods) {
  TKBMonthCalendar calendrier(nullptr);
  // Dates are compared by day: 18:00 is stored first, and midnight of the same 1 May then counts
  // as a duplicate and returns false.
  EXPECT_TRUE(calendrier.AjouterDateInterdite(JourEssai(2024, 5, 1) + 0.75));
  EXPECT_FALSE(calendrier.AjouterDateInterdite(JourEssai(2024, 5, 1)));
  // The last day was new: true; all of them already there: false.
  EXPECT_TRUE(calendrier.AjouterPeriodeInterdite(JourEssai(2024, 4, 30) + 0.2, JourEssai(2024, 5, 3)));
  // The time on the last day must not carry the period over to 4 May, which is checked as still
  // allowed below.
  EXPECT_FALSE(calendrier.AjouterPeriodeInterdite(JourEssai(2024, 5, 1), JourEssai(2024, 5, 3) + 0.9));
  // 30 stands for 30 April, the other numbers for days of May. Both ends of the period are
  // forbidden as well, and a question asked at noon gets the answer for the day.
  for (int jour : {30, 1, 2, 3}) {
    const TDateTime d = jour == 30 ? JourEssai(2024, 4, 30) : JourEssai(2024, 5, jour);
    EXPECT_TRUE(calendrier.EstDateInterdite(d + 0.5)) << jour;
  }
  EXPECT_FALSE(calendrier.EstDateInterdite(JourEssai(2024, 5, 4)));
  // 9 is no day of the week: the call must leave the set empty rather than store it.
  calendrier.AjouterJourInterdit(static_cast<TbsDaysOfWeek>(9));
  EXPECT_TRUE(calendrier.JoursInterdits().EstVide());
  // The bounds: 0 is none.
  calendrier.SetDateMin(0);
  // If 0 were taken as a real date, 30/12/1899, the minimum would forbid the year 1800 and the
  // maximum the year 2300.
  calendrier.SetDateMax(0);
  EXPECT_FALSE(calendrier.EstDateInterdite(JourEssai(1800, 1, 1)));
  EXPECT_FALSE(calendrier.EstDateInterdite(JourEssai(2300, 1, 1)));
}

TEST(TKBMonthCalendar, MonthsBetweenTheBoundsAndOfTheCivilYear) {
  FormeCalendrierEssai f;
  // The two bounds are given here in reverse order and the calendar sorts them: the range is 15/03
  // to 20/05/2024. The date asked for, 02/01, lies before it and becomes 15/03.
  f.calendrier.DefinirPlage(JourEssai(2024, 5, 20), JourEssai(2024, 3, 15), JourEssai(2024, 1, 2));
  EXPECT_EQ(f.calendrier.Date(), JourEssai(2024, 3, 15)) << "raised to the minimum";
  f.calendrier.SetModeAffichageMois(MAM_TousEntreMinEtMax);
  f.Montrer();
  // This reference is used again after the mode and the range change, so the list must be refilled
  // in place, not replaced.
  TStrings& mois = f.calendrier.ListeMois().Items();
  ASSERT_EQ(mois.Count(), 3);
  EXPECT_EQ(mois.Strings(0), u"mars 2024");
  EXPECT_EQ(mois.Strings(1), u"avril 2024");
  EXPECT_EQ(mois.Strings(2), u"mai 2024");
  EXPECT_EQ(f.calendrier.ListeMois().ItemIndex(), 0);
  // The names in this mode carry their year, so the separate year field is hidden.
  EXPECT_FALSE(f.calendrier.ChampAnnee().Visible());
  EXPECT_TRUE(f.calendrier.EstDateInterdite(JourEssai(2024, 3, 14)));
  // The cell's id is the date's day number: 45292 for 01/01/2024, plus 31, 29 and 13 days, gives
  // 45365 for 14/03/2024, the day just before the minimum.
  EXPECT_NE(f.calendrier.ConstruireHtml().find(u"<td id=\"45365\" border=\"0\" style=\"color: #E2E2E2;"), String::npos)
      << "14/03/2024 drawn forbidden";
  // Choosing May in the list moves the date there.
  f.calendrier.ListeMois().SetItemIndex(2);
  // Setting the index from code does not raise OnChange, so the test calls the handler as a user's
  // choice would.
  f.calendrier.ListeMois().OnChange(f.calendrier.ListeMois());
  // The day of the month is kept: 15/03 becomes 15/05, which is still before the maximum of 20/05.
  EXPECT_EQ(f.calendrier.Date(), JourEssai(2024, 5, 15));

  // The civil year stops at the maximum's month.
  f.calendrier.SetModeAffichageMois(MAM_AnneeCivile);
  // The minimum lies in the previous year, so 2024 starts at January; the maximum, 10/06/2024,
  // cuts the list after June, which makes six names.
  f.calendrier.DefinirPlage(JourEssai(2023, 1, 1), JourEssai(2024, 6, 10), JourEssai(2024, 2, 1));
  ASSERT_EQ(mois.Count(), 6);
  EXPECT_EQ(mois.Strings(0), u"janvier");
  EXPECT_EQ(mois.Strings(5), u"juin");
  EXPECT_TRUE(f.calendrier.ChampAnnee().Visible());
  EXPECT_EQ(f.calendrier.ChampAnnee().Value(), 2024);
}

TEST(TKBMonthCalendar, AYearOutOfRangeChangesNothing) {
  FormeCalendrierEssai f;
  // Without bounds, a refusal below can come only from the year itself and not from a minimum or
  // maximum.
  f.calendrier.DefinirPlage(0, 0, JourEssai(2024, 3, 12));
  f.Montrer();
  for (double annee : {1700.0, 12000.0}) {
    f.calendrier.ChampAnnee().SetValue(annee);
    EXPECT_EQ(f.calendrier.Date(), JourEssai(2024, 3, 12)) << annee;
  }
  // A valid year is still taken after the two refused ones, and the day and month stay as they
  // were.
  f.calendrier.ChampAnnee().SetValue(2026);
  EXPECT_EQ(f.calendrier.Date(), JourEssai(2026, 3, 12));
}

TEST(TKBMonthCalendar, ADateSetBeforeTheWindowBuildsTheHeaderLater) {
  FormeCalendrierEssai f;
  f.calendrier.SetDate(JourEssai(2025, 7, 4));
  EXPECT_EQ(f.calendrier.Date(), JourEssai(2025, 7, 4));
  // The month list is filled when the form is shown, so a date set earlier has to be remembered
  // and applied to the header then.
  EXPECT_EQ(f.calendrier.ListeMois().Items().Count(), 0);
  f.Montrer();
  ASSERT_EQ(f.calendrier.ListeMois().Items().Count(), 12);
  // The index counts from 0, so July is 6.
  EXPECT_EQ(f.calendrier.ListeMois().ItemIndex(), 6);
  EXPECT_EQ(f.calendrier.ChampAnnee().Value(), 2025);
  // Filling the list and the year field must not pass for a user's choice and move the date.
  EXPECT_EQ(f.calendrier.Date(), JourEssai(2025, 7, 4));
}

TEST(TKBMonthCalendar, AClickChoosesAnAllowedDayOnly) {
  FormeCalendrierEssai f;
  f.calendrier.SetDate(JourEssai(2024, 3, 12));
  f.calendrier.AjouterJourInterdit(Sat);
  f.calendrier.AjouterJourInterdit(Sun);
  f.Montrer();
  int clics = 0;
  // Counts the clicks that were accepted: a click on a forbidden day must leave the count at 0.
  f.calendrier.OnNumberClick = [&](TComponent&) { ++clics; };
  SimulerClic(f.calendrier.Zone(), f.CentreJour(JourEssai(2024, 3, 16)));
  TraiterEvenements();
  EXPECT_EQ(f.calendrier.Date(), JourEssai(2024, 3, 12)) << "a Saturday is refused";
  EXPECT_EQ(clics, 0);
  // The day of the next month shown in the last row.
  SimulerClic(f.calendrier.Zone(), f.CentreJour(JourEssai(2024, 4, 2)));
  TraiterEvenements();
  EXPECT_EQ(f.calendrier.Date(), JourEssai(2024, 4, 2));
  EXPECT_EQ(clics, 1);
  // The click on a day of April also moves the header: index 3 is April.
  EXPECT_EQ(f.calendrier.ListeMois().ItemIndex(), 3);
}

TEST(TKBMonthCalendar, TheHoveredAllowedDayIsFramed) {
  FormeCalendrierEssai f;
  f.calendrier.SetDate(JourEssai(2024, 3, 12));
  f.calendrier.AjouterJourInterdit(Sat);
  f.Montrer();
  TKBDrawingZone& zone = f.calendrier.Zone();
  // Moves the mouse over the day, lets the repaint run, then reads the pixel halfway down the left
  // edge of the cell, where the frame passes. JourSous is asked again because CentreJour returns
  // the centre without the cell.
  auto cadre = [&](TDateTime AJour) {
    const TPoint centre = f.CentreJour(AJour);
    TRect cellule{};
    f.calendrier.JourSous(centre, cellule);
    SimulerSouris(zone, ActionSouris::Deplacement, mbLeft, centre);
    TraiterEvenements();
    const std::unique_ptr<TBitmap> image = CaptureControle(zone);
    return image->Canvas().Pixels(cellule.Left, (cellule.Top + cellule.Bottom) / 2);
  };
  // A TColor holds blue, green, red from the high byte down, so this is red 01, green 75, blue E4.
  EXPECT_EQ(cadre(JourEssai(2024, 3, 21)), static_cast<TColor>(0xE47501));
  EXPECT_NE(cadre(JourEssai(2024, 3, 23)), static_cast<TColor>(0xE47501)) << "no frame on a forbidden day";
}

// Shared body of the two picture tests below. It returns void because the ASSERT_ macros leave the
// function with a plain return.
void DessinerCalendrier() {
  // Text drawn with other fonts would differ from the reference, so the test stops here when the
  // check reports something.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  FormeCalendrierEssai f;
  f.forme.SetBounds(100, 100, 320, 260);
  f.calendrier.SetDate(JourEssai(2024, 3, 12));
  f.calendrier.AjouterJourInterdit(Sun);
  f.calendrier.AjouterDateInterdite(JourEssai(2024, 3, 20));
  f.Montrer();
  if (SessionXvfb::EstSousXvfb())
    ASSERT_TRUE(AttendreFenetreActive(f.forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f.calendrier), "calendrier-mois"));
}

TEST(TKBMonthCalendarReference, AMonth) { DessinerCalendrier(); }
// The separate suite name lets the last test of the file pick it by filter and run it inside an X
// session. Run outside one, it skips the wait and does the same as the test above.
TEST(TKBMonthCalendarReferenceSousXvfb, AMonth) { DessinerCalendrier(); }

// --- The date field ---

// A shown form with a date field (days, months, years) and a second field,
// the clock at 14/03/2024; the events of the date field are counted.
struct FormeDateEssai {
  // The default work area stops 28 pixels above the bottom of the screen. A test passes a smaller
  // one to leave the drop-down no room.
  explicit FormeDateEssai(TRect AZoneTravail = Rect(0, 0, 1024, 740))
      : moniteurs(DefinirMoniteursEssai({{Rect(0, 0, 1024, 768), AZoneTravail, 96, true}})) {
    AvancerTemps(0);
    forme.SetBounds(100, 100, 320, 120);
    // Gives Tab another field to go to, so that the date field can lose the focus.
    autre.SetParent(&forme);
    autre.SetBounds(10, 50, 160, 20);
    edit.SetHorloge(&MaintenantEssai);
    edit.SetParent(&forme);
    edit.SetBounds(10, 10, 160, 20);
    // The new date comes by reference; this handler records it and leaves it as it is, so the
    // change goes through.
    edit.OnDateChanging = [this](TComponent&, TDateTime AAncienne, TDateTime& ANouvelle) {
      changements.push_back({AAncienne, ANouvelle});
    };
    edit.OnDateChange = [this](TComponent&) { ++changes; };
    edit.OnCloseUp = [this](TComponent&) { ++fermetures; };
    edit.OnCancel = [this](TComponent&) { ++annulations; };
    forme.Show();
    TraiterEvenements();
  }
  // Selects the whole text first, so the digits replace it from the start. The callers type digits
  // without separators: 31022024 is read as 31/02/2024.
  void Taper(StringView ATexte) {
    edit.SetFocus();
    edit.SetSelStart(0);
    edit.SetSelLength(static_cast<int>(edit.EditText().size()));
    SimulerCaracteres(ATexte);
    TraiterEvenements();
  }
  // An empty string means that no notice window exists.
  String Info() const { return edit.FenetreInfo() ? edit.FenetreInfo()->Caption() : String(); }
  void AppuyerIcone() {
    const TRect zone = edit.RectZoneIcone();
    SimulerClic(edit, TPoint{(zone.Left + zone.Right) / 2, (zone.Top + zone.Bottom) / 2});
    TraiterEvenements();
  }

  // Declared first: the test screen is in place before the form is built, and this guard is
  // destroyed after the form.
  GardeEssai moniteurs;
  TForm forme{nullptr};
  TKBEdit& autre = *new TKBEdit(&forme);
  TKBEditDateCalendar& edit = *new TKBEditDateCalendar(&forme);
  struct Changement {
    TDateTime Ancienne, Nouvelle;
  };
  std::vector<Changement> changements;
  int changes = 0;
  int fermetures = 0;
  int annulations = 0;
};

TEST(TKBEditDateCalendar, RefusedTypedDatesShowTheirNoticeAndKeepTheValue) {
  struct Cas {
    const char16_t* Texte;
    String Avis;
  };
  // Each date breaks one rule: 31 February does not exist, 14/09/2024 is a Saturday, 15/08 is a
  // Thursday before the minimum, and 25/12 is a Wednesday within the bounds that was forbidden by
  // name.
  const Cas cas[] = {
      {u"31022024", String(RS_BadFormat)},
      {u"14092024", u"Ce jour de la semaine (samedi) n'est pas autorisé"},
      {u"15082024", u"La date doit être comprise entre 01/09/2024 et 31/12/2100"},
      {u"25122024", u"Cette date ne fait pas partie des dates autorisées"},
  };
  for (const Cas& c : cas) {
    // A new form for each case, so that a notice left by one can't satisfy the next.
    FormeDateEssai f;
    f.edit.SetDate(JourEssai(2024, 10, 1));
    f.edit.AjouterJourInterdit(Sat);
    f.edit.SetDateMin(JourEssai(2024, 9, 1));
    f.edit.AjouterDateInterdite(JourEssai(2024, 12, 25));
    // Forgets what the setup raised, so that the count concerns the typing alone.
    f.changes = 0;
    f.Taper(c.Texte);
    EXPECT_EQ(f.Info(), c.Avis) << UTF8Encode(c.Texte);
    EXPECT_EQ(f.edit.Date(), JourEssai(2024, 10, 1)) << UTF8Encode(c.Texte);
    EXPECT_EQ(f.changes, 0);
  }
}

TEST(TKBEditDateCalendar, ATypedDateIsTakenOnceItsYearIsWhole) {
  FormeDateEssai f;
  f.edit.SetDate(JourEssai(2024, 10, 1));
  f.changements.clear();
  f.changes = 0;
  f.Taper(u"1508");
  // Not typed through Taper, which would select the whole text and start the date over.
  SimulerCaracteres(u"1");
  TraiterEvenements();
  EXPECT_EQ(f.edit.Date(), JourEssai(2024, 10, 1)) << "a year read below 1900 changes nothing";
  EXPECT_EQ(f.changes, 0);
  SimulerCaracteres(u"999");
  TraiterEvenements();
  EXPECT_EQ(f.edit.Date(), JourEssai(1999, 8, 15));
  // One change in all: the years 1, 19 and 199 passed on the way to 1999 raised nothing.
  ASSERT_EQ(f.changements.size(), 1u);
  EXPECT_EQ(f.changements[0].Ancienne, JourEssai(2024, 10, 1));
  EXPECT_EQ(f.changements[0].Nouvelle, JourEssai(1999, 8, 15));
  EXPECT_EQ(f.changes, 1);
  EXPECT_EQ(f.Info(), u"");
}

TEST(TKBEditDateCalendar, SetDateBringsADateIntoTheBounds) {
  FormeDateEssai f;
  f.edit.SetDateMin(JourEssai(2024, 9, 1));
  f.edit.SetDate(JourEssai(2024, 8, 15));
  EXPECT_EQ(f.edit.Date(), JourEssai(2024, 9, 1));
  EXPECT_EQ(f.edit.Text(), u"01/09/2024");
  // No maximum was set by the test: 31/12/2100 is the field's own default.
  f.edit.SetDate(JourEssai(2200, 1, 1));
  EXPECT_EQ(f.edit.Date(), JourEssai(2100, 12, 31));
  // A new minimum after the date moves it, without OnDateChange.
  f.changes = 0;
  // The new minimum lies past the maximum, so the maximum is pushed up to the same day and the
  // date follows.
  f.edit.SetDateMin(JourEssai(2101, 2, 1));
  EXPECT_EQ(f.edit.DateMax(), JourEssai(2101, 2, 1));
  EXPECT_EQ(f.edit.Date(), JourEssai(2101, 2, 1));
  EXPECT_EQ(f.changes, 0);
}

TEST(TKBEditDateCalendar, ErasingClearsAndSansEvenementRaisesOnlyOnDateChanging) {
  FormeDateEssai f;
  f.edit.SetDate(JourEssai(2024, 10, 1));
  f.changements.clear();
  f.changes = 0;
  f.edit.SetDateSansEvenement(JourEssai(2024, 10, 2));
  EXPECT_EQ(f.edit.Date(), JourEssai(2024, 10, 2));
  EXPECT_EQ(f.changements.size(), 1u);
  EXPECT_EQ(f.changes, 0);
  // The handler has to be in place again after the silent call; the erasing below counts on it to
  // reach 1.
  ASSERT_TRUE(f.edit.OnDateChange) << "restored";

  f.changements.clear();
  f.edit.SetFocus();
  f.edit.SetSelStart(0);
  f.edit.SetSelLength(static_cast<int>(f.edit.EditText().size()));
  SimulerTouche(VK_DELETE);
  TraiterEvenements();
  // 0 stands for no date.
  EXPECT_EQ(f.edit.Date(), 0);
  ASSERT_EQ(f.changements.size(), 1u);
  EXPECT_EQ(f.changements[0].Ancienne, JourEssai(2024, 10, 2));
  EXPECT_EQ(f.changements[0].Nouvelle, 0);
  EXPECT_EQ(f.changes, 1);
}

TEST(TKBEditDateCalendar, LeavingAWrongTextShowsTheStoredDateWithoutTheMaskError) {
  FormeDateEssai f;
  std::vector<std::string> erreurs;
  // Collects what would reach the application's exception handler. It must be alive when Tab moves
  // the focus, since leaving an incomplete masked text is what can raise the error.
  TPorteeGestionnaireException portee([&](std::exception_ptr) { erreurs.push_back("erreur"); });
  f.edit.SetDate(JourEssai(2024, 10, 1));
  f.Taper(u"3102");
  SimulerTouche(VK_TAB);
  TraiterEvenements();
  EXPECT_TRUE(erreurs.empty());
  EXPECT_EQ(f.edit.Text(), u"01/10/2024");
  EXPECT_EQ(f.edit.Date(), JourEssai(2024, 10, 1));
}

TEST(TKBEditDateCalendar, TheDropDownOpensUnderTheFieldAndAClickChoosesADay) {
  FormeDateEssai f;
  f.edit.SetDate(JourEssai(2024, 3, 12));
  f.AppuyerIcone();
  TKBPopupMonthCalendar* calendrier = f.edit.Calendrier();
  ASSERT_NE(calendrier, nullptr);
  ASSERT_TRUE(calendrier->Visible());
  // The field's Left and Top are relative to the form, so it is the form that converts them to
  // screen coordinates.
  const TPoint coin = f.forme.ClientToScreen(TPoint{f.edit.Left(), f.edit.Top()});
  EXPECT_EQ(calendrier->BoundsRect().Left, coin.X);
  EXPECT_EQ(calendrier->BoundsRect().Top, coin.Y + f.edit.Height());
  EXPECT_EQ(calendrier->Date(), JourEssai(2024, 3, 12));
  // The day's cell.
  TPoint centre{0, 0};
  // An X still at 0 means not found yet: the break below leaves the inner loop only, and this
  // condition then ends the outer one.
  for (int y = 1; y < calendrier->Zone().Height() && centre.X == 0; y += 2)
    for (int x = 1; x < calendrier->Zone().Width(); x += 2) {
      TRect cellule{};
      if (calendrier->JourSous(TPoint{x, y}, cellule) == JourEssai(2024, 3, 21)) {
        centre = TPoint{(cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2};
        break;
      }
    }
  ASSERT_NE(centre.X, 0);
  SimulerClic(calendrier->Zone(), centre);
  // The events run here include the posted message that frees the calendar. The local pointer must
  // not be used after this, so the check below asks the field again.
  TraiterEvenements();
  EXPECT_FALSE(f.edit.CalendrierOuvert());
  EXPECT_EQ(f.edit.Date(), JourEssai(2024, 3, 21));
  EXPECT_EQ(f.edit.Text(), u"21/03/2024");
  EXPECT_EQ(f.fermetures, 1);
  EXPECT_EQ(f.edit.Calendrier(), nullptr) << "freed by the posted message";
  EXPECT_TRUE(f.edit.Focused());
}

TEST(TKBEditDateCalendar, NearTheWorkAreasCornerItOpensAboveAndRightAligned) {
  // The work area ends at 300 across and 250 down while the form starts at 100, 100, so the
  // calendar fits neither under the field nor rightwards from its left edge.
  FormeDateEssai f(Rect(0, 0, 300, 250));
  f.AppuyerIcone();
  TKBPopupMonthCalendar* calendrier = f.edit.Calendrier();
  ASSERT_NE(calendrier, nullptr);
  const TPoint coin = f.forme.ClientToScreen(TPoint{f.edit.Left(), f.edit.Top()});
  EXPECT_EQ(calendrier->BoundsRect().Right, coin.X + f.edit.Width());
  EXPECT_EQ(calendrier->BoundsRect().Bottom, coin.Y);
}

TEST(TKBEditDateCalendar, LosingTheActivationCancelsTheDropDown) {
  FormeDateEssai f;
  f.edit.SetDate(JourEssai(2024, 3, 12));
  f.AppuyerIcone();
  ASSERT_TRUE(f.edit.CalendrierOuvert());
  // Moves the date in the drop-down without confirming it: 25/03 must be lost when the activation
  // goes.
  f.edit.Calendrier()->SetDate(JourEssai(2024, 3, 25));
  // The user comes back to the form.
  ActiverFenetre(f.forme);
  TraiterEvenements();
  EXPECT_FALSE(f.edit.CalendrierOuvert());
  EXPECT_EQ(f.fermetures, 1);
  // This way of closing raises OnCloseUp but not OnCancel.
  EXPECT_EQ(f.annulations, 0);
  EXPECT_EQ(f.edit.Date(), JourEssai(2024, 3, 12));
  EXPECT_EQ(f.edit.Text(), u"12/03/2024");
  EXPECT_EQ(f.edit.Calendrier(), nullptr);
}

TEST(TKBEditDateCalendar, EnterAndEscapeInTheHeaderCloseWithAndWithoutTheDate) {
  for (Word touche : {VK_RETURN, VK_ESCAPE}) {
    FormeDateEssai f;
    f.edit.SetDate(JourEssai(2024, 3, 12));
    f.AppuyerIcone();
    ASSERT_TRUE(f.edit.CalendrierOuvert());
    f.edit.Calendrier()->SetDate(JourEssai(2024, 3, 25));
    // The drop-down opens with the focus in its month list, from which Tab moves on without
    // closing it.
    ASSERT_TRUE(f.edit.Calendrier()->ListeMois().Focused());
    SimulerTouche(VK_TAB);
    TraiterEvenements();
    ASSERT_TRUE(f.edit.CalendrierOuvert());
    EXPECT_TRUE(f.edit.Calendrier()->ChampAnnee().Edit().Focused()) << "Tab goes to the year";
    SimulerTouche(touche);
    TraiterEvenements();
    EXPECT_FALSE(f.edit.CalendrierOuvert());
    // Enter carries the drop-down's 25/03 to the field; Escape leaves 12/03. OnCancel is raised by
    // neither.
    EXPECT_EQ(f.edit.Date(), touche == VK_RETURN ? JourEssai(2024, 3, 25) : JourEssai(2024, 3, 12));
    EXPECT_EQ(f.annulations, 0);
  }
}

void DessinerEditDate() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  FormeDateEssai f;
  // Higher than the fixture's form, so that the drop-down under the field falls within the area
  // that is pictured.
  f.forme.SetBounds(100, 100, 280, 280);
  f.forme.SetColor(clWhite);
  f.edit.AjouterJourInterdit(Sun);
  f.edit.SetDate(JourEssai(2024, 3, 12));
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreActive(f.forme)) << "fenêtre inactive";
  f.AppuyerIcone();
  ASSERT_NE(f.edit.Calendrier(), nullptr);
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreActive(*f.edit.Calendrier())) << "calendrier inactif";
  // The form and the drop-down over it, in one picture.
  const std::unique_ptr<TBitmap> ecran = SessionXvfb::EstSousXvfb() ? CaptureEcranEntier() : nullptr;
  TBitmap image;
  const TPoint origine = f.forme.ClientToScreen(TPoint{0, 0});
  image.SetSize(f.forme.ClientWidth(), f.forme.ClientHeight());
  // Under X both windows are cut out of one capture of the screen, at the form's client area.
  // Otherwise the picture is put together from two captures; both ways must match the same
  // reference.
  if (ecran) {
    image.Canvas().CopyRect(TRect{0, 0, image.Width(), image.Height()}, ecran->Canvas(),
                            TRect{origine.X, origine.Y, origine.X + image.Width(), origine.Y + image.Height()});
  } else {
    image.Canvas().Draw(0, 0, *CaptureControle(f.forme));
    const TPoint cal{f.edit.Calendrier()->BoundsRect().Left, f.edit.Calendrier()->BoundsRect().Top};
    // Drawn after the form, at its screen position less the form's origin; in the other order the
    // form would cover it.
    image.Canvas().Draw(cal.X - origine.X, cal.Y - origine.Y, *CaptureControle(*f.edit.Calendrier()));
  }
  EXPECT_TRUE(ComparerAvecReference(image, "edit-date"));
}

TEST(TKBEditDateCalendarReference, TheFieldWithItsOpenDropDown) { DessinerEditDate(); }
TEST(TKBEditDateCalendarReferenceSousXvfb, TheFieldWithItsOpenDropDown) { DessinerEditDate(); }

TEST(TKBCalendarReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r =
      session.ExecuterEssai("TKBMonthCalendarReferenceSousXvfb.*:TKBEditDateCalendarReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough: a filter that matches no test also ends with 0, so the number of
  // tests passed is checked too.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 2 tests"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
