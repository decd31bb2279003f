/*
 * Checks both directions between a TDateTime and its text: patterns and settings drive the
 * writing, and the order and separator of the short date drive the reading. Calls that pass no
 * settings are expected to follow the French ones. Tables hold most cases, and a round trip then
 * ties the writer to the reader. The ISO 8601 test comes last and depends on the process time
 * zone, which it sets and puts back.
 */
#include "platform/rtl/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/rtl/Exceptions.h"
#include "tests/support/SurchargeEnvironnement.h"

namespace orv {
namespace {

// Each text is refused by lire, which leaves the value alone.
void ExpectRefus(bool (*ALire)(StringView, TDateTime&), std::initializer_list<StringView> ATextes) {
  for (StringView s : ATextes) {
    TDateTime v = 42;
    EXPECT_FALSE(ALire(s, v)) << UTF8Encode(s);
    EXPECT_EQ(v, 42);
  }
}

// Runs AF and compares the text of the EConvertError it throws. A normal return is recorded as a
// failure, and an exception of another type goes through to the test framework.
template <typename F>
void ExpectErreurConversion(F AF, StringView AMessage) {
  try {
    AF();
    ADD_FAILURE() << "no EConvertError";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), AMessage);
  }
}

TEST(FormatDateTime, FrenchNamesAndPaddedFields) {
  // Adding the two parts is right only from 30/12/1899 on. For the day before, -1 + 0.25 gives
  // -0.75, which reads as 18:00 on the 30th; EncodeDateTime handles that case.
  const TDateTime v = EncodeDate(2026, 12, 12) + EncodeTime(13, 5, 9, 7);
  EXPECT_EQ(FormatDateTime(u"dddd dd mmmm yyyy hh:nn:ss.zzz", v), u"samedi 12 décembre 2026 13:05:09.007");
}

TEST(FormatDateTime, Tokens) {
  // Thursday 5 February 2026, 08:04:03.045.
  const TDateTime v = EncodeDateTime(2026, 2, 5, 8, 4, 3, 45);
  // Case does not matter in these fields, and a run longer than the longest form acts as that form
  // ("mmmmm" as "mmmm"). An m just after an hour means minutes, once: "hh mm mm" gives 08 04 02.
  // Quoted text is copied, and a doubled quote merely closes and reopens it, hence "its".
  // Characters that are no field are copied too, including one held as a surrogate pair.
  struct Cas {
    StringView motif, attendu;
  } cas[] = {
      {u"d/m/yy", u"5/2/26"},
      {u"dd/mm/yyyy", u"05/02/2026"},
      {u"y Y yyy", u"26 26 2026"},
      {u"ddd dddd DDDD", u"jeu. jeudi jeudi"},
      {u"mmm mmmm mmmmm", u"févr. février février"},
      {u"h:n:s hh:nn:ss hhh", u"8:4:3 08:04:03 08"},
      {u"z zz zzz zzzz", u"45 45 045 045"},
      {u"hh:mm", u"08:04"},          // m right after h: minutes
      {u"mm hh", u"02 08"},
      {u"hh mm mm", u"08 04 02"},    // only the first m after h
      {u"ddddd", u"05/02/2026"},
      {u"dddddd", u"jeudi 5 février 2026"},
      {u"t|tt", u"08:04|08:04:03"},
      {u"c", u"05/02/2026 08:04:03"},
      {u"", u"05/02/2026 08:04:03"},
      {u"aaa aaaa", u"jeu. jeudi"},
      {u"yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz", u"2026-02-05T08:04:03.045"},
      {u"'dd' \"mm\" dd", u"dd mm 05"},
      {u"'it''s", u"its"},
      {u"dd 'mm", u"05 mm"},         // a quote left open runs to the end
      {u"[dd] x-q # à", u"[05] x-q # à"},
      {u"g e 𝄞mm", u"g e 𝄞02"},
  };
  for (const auto& c : cas) EXPECT_EQ(FormatDateTime(c.motif, v), c.attendu) << UTF8Encode(c.motif);
  // At midnight "c" writes the date alone, without the space or 00:00:00.
  EXPECT_EQ(FormatDateTime(u"c", EncodeDate(2026, 2, 5)), u"05/02/2026");
}

TEST(FormatDateTime, TwelveHourClock) {
  const TFormatSettings& en = TFormatSettings::Invariant();
  // An am/pm marker changes the hour beside it, even when the marker comes first. In "hh h am/pm"
  // at 20:04 only the second hour becomes 8. Midnight and noon both show 12. The marker keeps the
  // case typed in the pattern, whereas "ampm" gives "PM" from lower case. A quoted marker is plain
  // text and leaves the hour at 20.
  struct Cas {
    int heure;
    StringView motif, attendu;
  } cas[] = {
      {20, u"h:nn am/pm", u"8:04 pm"},     {20, u"hh:nn AM/PM", u"08:04 PM"},
      {8, u"hh:nn Am/Pm", u"08:04 Am"},    {0, u"h:nn am/pm", u"12:04 am"},
      {12, u"h a/p", u"12 p"},             {20, u"h A/P", u"8 P"},
      {20, u"h ampm", u"8 PM"},            {20, u"hh 'am/pm'", u"20 am/pm"},
      {20, u"hh h am/pm", u"20 8 pm"},     {20, u"am/pm hh", u"pm 08"},
      {20, u"hh a", u"20 a"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(FormatDateTime(c.motif, EncodeTime(c.heure, 4, 0, 0), en), c.attendu) << UTF8Encode(c.motif);
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings) {
  TFormatSettings r = TFormatSettings::Francais();
  r.DateSeparator = u'-';
  // The separator is written as is and not read again as an hour field, so ":" becomes a literal
  // h.
  r.TimeSeparator = u'h';
  const TDateTime v = EncodeDateTime(2026, 2, 5, 8, 30, 0, 0);
  EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn", v, r), u"05-02-2026 08h30");
  EXPECT_EQ(DateToStr(v, r), u"05-02-2026");
  EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn", v), u"05/02/2026 08:30");
  // A zero separator writes nothing, rather than a null character in the text.
  r.DateSeparator = 0;
  EXPECT_EQ(FormatDateTime(u"dd/mm", v, r), u"0502");
}

TEST(FormatDateTime, SettingsThatNameThemselvesStop) {
  TFormatSettings r = TFormatSettings::Francais();
  // Each format names itself, so expansion has to stop by itself. The inner "ddddd" yields
  // nothing, hence "[]". The inner "c" still writes the space between its empty date and empty
  // time, hence "< >".
  r.ShortDateFormat = u"[ddddd]";
  r.LongTimeFormat = u"<c>";
  const TDateTime v = EncodeDateTime(2026, 2, 5, 8, 30, 0, 0);
  EXPECT_EQ(FormatDateTime(u"ddddd", v, r), u"[]");
  EXPECT_EQ(FormatDateTime(u"c", v, r), u"[] < >");
}

TEST(FormatDateTime, ValuesBefore1899AndOutOfRange) {
  EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn dddd", -1.25), u"29/12/1899 06:00 vendredi");
  // A day before year 1 has no calendar date: its numbers are written as zeros and its month name
  // is empty.
  EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy mmmm", -700000.0), u"00/00/0000 ");
  // The value is decoded only when a field asks for it, so a pattern made of literals accepts even
  // NaN.
  EXPECT_EQ(FormatDateTime(u"'nothing to decode'", NAN), u"nothing to decode");
  EXPECT_THROW(FormatDateTime(u"dd", NAN), EConvertError);
  EXPECT_THROW(FormatDateTime(u"hh", INFINITY), EConvertError);
}

TEST(FormatDateTime, ToStrUseTheSettingsFormats) {
  const TDateTime v = EncodeDateTime(2026, 12, 12, 13, 5, 9, 7);
  EXPECT_EQ(DateToStr(v), u"12/12/2026");
  EXPECT_EQ(TimeToStr(v), u"13:05:09");
  EXPECT_EQ(DateTimeToStr(v), u"12/12/2026 13:05:09");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 12, 12)), u"12/12/2026");
  EXPECT_EQ(DateTimeToStr(v, TFormatSettings::Invariant()), u"12/12/2026 13:05:09");
}

TEST(StrToDate, ReadsTheOrderOfTheShortDateFormat) {
  int annee, m, j;
  // The current year is what a text without a year, such as "15/03", must receive.
  DecodeDate(Date(), annee, m, j);
  TFormatSettings amj = TFormatSettings::Francais();
  amj.ShortDateFormat = u"yyyy-mm-dd";
  amj.DateSeparator = u'-';
  // Order and separator both come from the settings: the same 15 March is read from three layouts.
  // Blanks around the numbers are allowed, and the year 26 means 2026.
  struct Cas {
    StringView texte;
    const TFormatSettings& reglages;
    TDateTime attendu;
  } cas[] = {
      {u"15/03/2026", TFormatSettings::Francais(), EncodeDate(2026, 3, 15)},
      {u" 5 / 3 / 2026 ", TFormatSettings::Francais(), EncodeDate(2026, 3, 5)},
      {u"15/03/26", TFormatSettings::Francais(), EncodeDate(2026, 3, 15)},
      {u"29/02/2024", TFormatSettings::Francais(), EncodeDate(2024, 2, 29)},
      {u"15/03", TFormatSettings::Francais(), EncodeDate(annee, 3, 15)},
      {u"03/15/2026", TFormatSettings::Invariant(), EncodeDate(2026, 3, 15)},
      {u"2026-03-15", amj, EncodeDate(2026, 3, 15)},
  };
  for (const auto& c : cas) {
    TDateTime v = 0;
    EXPECT_TRUE(TryStrToDate(c.texte, v, c.reglages)) << UTF8Encode(c.texte);
    EXPECT_EQ(v, c.attendu) << UTF8Encode(c.texte);
  }
}

TEST(StrToDate, RefusesWhatIsNotADate) {
  // The name alone selects the overload with two parameters, since a default argument would not
  // fit the pointer type. "1/13/2026" is refused rather than read with day and month swapped, and
  // a time after the date is refused as well.
  ExpectRefus(TryStrToDate, {u"", u"abc", u"31/02/2026", u"29/02/2025", u"15-03-2026", u"15/03/2026x",
                             u"15/03/20265", u"00/01/2026", u"1/13/2026", u"15/03/0000", u"15", u"15/",
                             u"15/03/2026 08:30"});
  ExpectErreurConversion([] { StrToDate(u"31/02/2026"); },
                         u"'31/02/2026' ne correspond pas à une date correcte");
}

TEST(StrToDateTime, DateWithOptionalTime) {
  // A time may stop at the hour, and a time alone falls on day 0. 12:30 am is 00:30. The row of
  // 29/12/1899 expects -1.25, not the -0.75 that a plain sum would give.
  struct Cas {
    StringView texte;
    TDateTime attendu;
  } cas[] = {
      {u"15/03/2026 08:30:05", EncodeDateTime(2026, 3, 15, 8, 30, 5, 0)},
      {u"15/03/2026 8:30", EncodeDateTime(2026, 3, 15, 8, 30, 0, 0)},
      {u"15/03/2026 8", EncodeDateTime(2026, 3, 15, 8, 0, 0, 0)},
      {u"15/03/2026", EncodeDate(2026, 3, 15)},
      {u"15/03/2026 8:30 PM", EncodeDateTime(2026, 3, 15, 20, 30, 0, 0)},
      {u"15/03/2026 12:30 am", EncodeDateTime(2026, 3, 15, 0, 30, 0, 0)},
      {u"15/03/2026 08:30:05,250", EncodeDateTime(2026, 3, 15, 8, 30, 5, 250)},
      {u"29/12/1899 06:00", -1.25},
      {u"08:30", EncodeTime(8, 30, 0, 0)},
  };
  for (const auto& c : cas) EXPECT_EQ(StrToDateTime(c.texte), c.attendu) << UTF8Encode(c.texte);
  ExpectRefus(TryStrToDateTime, {u"", u"15/03/2026 25:00", u"15/03/2026 08:30 x", u"15/03/2026 13:00 PM",
                                 u"15/03/2026 08:", u"31/02/2026 08:30", u"x 15/03/2026"});
  ExpectErreurConversion([] { StrToDateTime(u"15/03/2026 25:00"); },
                         u"'15/03/2026 25:00' ne correspond pas à une date et une heure correctes");
}

TEST(StrToDateTime, ReadsBackWhatDateTimeToStrWrites) {
  // The values have no milliseconds, because the text stops at the seconds and would lose them.
  // The two midnights are written without a time, so they also exercise the optional part of the
  // reader.
  for (TDateTime v : {EncodeDateTime(2026, 12, 12, 13, 5, 9, 0), EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31),
                      EncodeDateTime(1850, 6, 1, 23, 59, 59, 0)})
    EXPECT_EQ(StrToDateTime(DateTimeToStr(v)), v) << v;
}

TEST(DateHeureIso8601, LocalOffsetOrZ) {
  test::SurchargeEnvironnement environnement;
  environnement.Definir("TZ", "Europe/Paris");
  // The C library takes up a changed TZ here; the offsets expected below depend on it.
  tzset();
  const TDateTime hiver = EncodeDateTime(2026, 1, 15, 12, 0, 0, 5);
  const TDateTime ete = EncodeDateTime(2026, 7, 15, 12, 0, 0, 0);
  EXPECT_EQ(DateHeureIso8601(hiver, true), u"2026-01-15T12:00:00.005+01:00");
  EXPECT_EQ(DateHeureIso8601(ete, true), u"2026-07-15T12:00:00.000+02:00");
  // Without the local flag the digits stay at 12:00 and only the suffix changes: the value is
  // taken as UTC, not converted.
  EXPECT_EQ(DateHeureIso8601(ete, false), u"2026-07-15T12:00:00.000Z");
  // Restored before tzset, so that the library reads the former zone again for the tests that
  // follow.
  environnement.Restaurer();
  tzset();
}

}  // namespace
}  // namespace orv
