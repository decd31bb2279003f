/*
 * Fixes the exact output of the formatting functions and the exact input the number parsers
 * accept. Format fills a pattern from a list of typed arguments, FormatFloat applies a picture
 * made of sections, and the StrTo functions go the other way. Without explicit settings the
 * results are French: decimal comma, non-breaking space between thousands, euro sign after the
 * amount. Errors are checked down to the message text, so rewording one breaks these tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {
namespace {

// Decimal point and comma between thousands, to show that the separators come from the settings
// and not from the code.
const TFormatSettings& Inv() { return TFormatSettings::Invariant(); }

// An index before the colon picks the argument, counted from 0, so the text may use the arguments
// in another order than the list. The precision .8 pads the hexadecimal 5 to 00000005.
TEST(Format, IndexedArgumentsOfAnInternalErrorMessage) {
  EXPECT_EQ(Format(u"Erreur interne (%2:s, 0x%0:.8x) : %1:s", {5, u"Accès refusé", u"CreateEvent"}),
            u"Erreur interne (CreateEvent, 0x00000005) : Accès refusé");
}

TEST(Format, NumberUsesNonBreakingSpaceAndTwoDecimals) {
  EXPECT_EQ(Format(u"%n", {1234567.891}), u"1\u00A0234\u00A0567,89");
}

// An explicit index also moves the position for what follows: in "%d %d %0:d %d" with 10 and 20,
// the third item goes back to 10 and the fourth goes on to 20. A "*" takes its width or precision
// from the list just before the value, so {5, 42} prints 42 in five columns.
TEST(Format, IntegersWidthsPrecisionsAndIndexes) {
  // Negative as an int32_t, yet %x must show its 32 bits as 80004005. An argument keeps its own
  // width: only the 64-bit -1 gives sixteen F.
  const int32_t erreurCom = static_cast<int32_t>(0x80004005);
  // The calls to Format run while the table is being built, so an exception in one row ends the
  // test before any row is compared.
  struct Cas {
    String attendu;
    String obtenu;
  } cas[] = {
      {u"[05]", Format(u"[%.2d]", {5})},
      {u"[-0005]", Format(u"[%.4d]", {-5})},
      {u"[123]", Format(u"[%.2d]", {123})},
      {u"[   42]", Format(u"[%5d]", {42})},
      {u"[42   ]", Format(u"[%-5d]", {42})},
      {u"[ 007]", Format(u"[%4.3d]", {7})},
      {u"[   42]", Format(u"[%*d]", {5, 42})},
      {u"[42   |x]", Format(u"[%-*d|%s]", {5, 42, u"x"})},
      {u"[00042]", Format(u"[%.*d]", {5, 42})},
      {u"[3,14]", Format(u"[%.*f]", {2, 3.14159})},
      {u"[FF 00FF]", Format(u"[%x %.4X]", {255, 255})},
      {u"[80004005]", Format(u"[%x]", {erreurCom})},
      {u"[FFFFFFFFFFFFFFFF]", Format(u"[%x]", {int64_t{-1}})},
      {u"[4294967295]", Format(u"[%u]", {-1})},
      {u"[18446744073709551615]", Format(u"[%d]", {UINT64_MAX})},
      {u"[-9223372036854775808]", Format(u"[%d]", {INT64_MIN})},
      {u"10 20 10 20", Format(u"%d %d %0:d %d", {10, 20})},
      {u"3rd 2nd 1st", Format(u"%2:s %1:s %0:s", {u"1st", u"2nd", u"3rd"})},
      {u"100 %", Format(u"%d %%", {100})},
      {u"2026-04-06T07:05:09.042Z",
       Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", {2026, 4, 6, 7, 5, 9, 42})},
      {u"+01:00", Format(u"%s%.02d:%.02d", {u"+", 1, 0})},
  };
  for (const auto& c : cas) EXPECT_EQ(c.obtenu, c.attendu);
}

TEST(Format, TextsCharactersAndPointers) {
  const String texte = u"abcdef";
  // For texts the precision cuts (%.3s keeps "abc") and the width pads, on the left by default and
  // on the right with a minus sign.
  EXPECT_EQ(Format(u"[%s|%.3s|%8s|%-8s]", {texte, u"abcdef", u"ab", u"ab"}),
            u"[abcdef|abc|      ab|ab      ]");
  // A null text pointer prints as nothing and does not raise.
  EXPECT_EQ(Format(u"%s%s", {u'é', static_cast<const char16_t*>(nullptr)}), u"é");
  // Pointers are padded to sixteen hexadecimal digits.
  EXPECT_EQ(Format(u"%p", {reinterpret_cast<const void*>(uintptr_t{0xABCDEF})}),
            u"0000000000ABCDEF");
}

TEST(Format, FloatingForms) {
  struct Cas {
    String attendu;
    String obtenu;
  } cas[] = {
      {u"3,14", Format(u"%f", {3.14159})},
      {u"  3,1", Format(u"%5.1f", {3.14159})},
      {u"1,01", Format(u"%.2f", {1.005})},
      {u"-0,50", Format(u"%f", {-0.5})},
      {u"0,00", Format(u"%f", {-0.001})},
      {u"2", Format(u"%.0f", {1.5})},
      {u"-2", Format(u"%.0f", {-1.5})},
      {u"-1\u00A0234,5", Format(u"%.1n", {-1234.54})},
      {u"999,00", Format(u"%n", {999.0})},
      {u"1\u00A0234,50\u00A0€", Format(u"%m", {1234.5})},
      {u"-3\u00A0€", Format(u"%.0m", {-3.0})},
      {u"1,23456789000000E+003", Format(u"%e", {1234.56789})},
      {u"-1,2E-005", Format(u"%.2e", {-0.0000123})},
      {u"0,00000000000000E+000", Format(u"%e", {0.0})},
      {u"1234,5", Format(u"%g", {1234.5})},
      {u"1,23E003", Format(u"%.3g", {1234.5})},
      {u"1234.5", Format(u"%g", {1234.5}, Inv())},
      {u"1,234.50", Format(u"%n", {1234.5}, Inv())},
  };
  for (const auto& c : cas) EXPECT_EQ(c.obtenu, c.attendu);
}

// Two messages are told apart: no argument left, or a pattern that is malformed or does not suit
// its argument. In "%1:s %*d" the index moves to the last argument, so the "*" finds none and the
// first message applies.
TEST(Format, BadPatternsMissingArgumentsAndWrongKindsRaise) {
  // Begins with the closing quote, since each row supplies the pattern with only its opening one.
  const String incorrect = u"' incorrect ou incompatible avec l'argument";
  struct Cas {
    const char16_t* motif;
    String message;
  } cas[] = {
      {u"%d %s %d", u"Aucun argument pour le format '%d %s %d'"},
      {u"%3:d", u"Aucun argument pour le format '%3:d'"},
      {u"%1:s %*d", u"Aucun argument pour le format '%1:s %*d'"},
      {u"%s", u"Format '%s" + incorrect},  // an integer for %s
      {u"%1:f", u"Format '%1:f" + incorrect},
      {u"%1:*d", u"Format '%1:*d" + incorrect},  // a text for "*"
      {u"%z", u"Format '%z" + incorrect},
      {u"abc %", u"Format 'abc %" + incorrect},
      {u"%5", u"Format '%5" + incorrect},
      {u"%-1:d", u"Format '%-1:d" + incorrect},
      {u"%99999999999d", u"Format '%99999999999d" + incorrect},
      // Widths and precisions beyond 65535 would ask for gigabytes.
      {u"%1111111111d", u"Format '%1111111111d" + incorrect},
      {u"%65536s", u"Format '%65536s" + incorrect},
      {u"%.65536d", u"Format '%.65536d" + incorrect},
      {u"%0:65536s", u"Format '%0:65536s" + incorrect},
  };
  for (const auto& c : cas) {
    try {
      Format(c.motif, {1, u"texte"});
      // ADD_FAILURE lets the loop go on to the remaining patterns, where FAIL would leave the
      // test.
      ADD_FAILURE() << "no exception for " << UTF8Encode(c.motif);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // The limit also holds for sizes taken from the arguments. In "%1:*.*d" the width comes from
  // argument 1, 65536, and is refused before the absence of a value to print is reported.
  for (const char16_t* motif : {u"%*d", u"%.*d", u"%1:*.*d"}) {
    try {
      Format(motif, {65536, 65536, 1});
      ADD_FAILURE() << "no exception for " << UTF8Encode(motif);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"Format '" + String(motif) + incorrect);
    }
  }
  // The largest size accepted: 65534 spaces and the digit, then the same length with zeros.
  EXPECT_EQ(Format(u"%*d", {65535, 1}).size(), 65535u);
  EXPECT_EQ(Format(u"%.65535d", {1}).size(), 65535u);
  // Kinds are not converted into one another: %d refuses a floating value, and %f refuses an
  // integer even though it could be represented.
  EXPECT_THROW(Format(u"%d", {1.5}), EConvertError);
  EXPECT_THROW(Format(u"%p", {1}), EConvertError);
  EXPECT_THROW(Format(u"%x", {u"1"}), EConvertError);
  EXPECT_THROW(Format(u"%f", {1}), EConvertError);
}

// A "0" always prints a digit and a "#" only a significant one, so 0.5 with "#.##" gives ",5" and
// zero with "#" gives nothing. Literals may stand among the digits: 12345 in "000-000" becomes
// 012-345.
TEST(FormatFloat, Patterns) {
  struct Cas {
    const char16_t* motif;
    // The section is chosen with rounding taken into account: 0.001 under "0.00;(0.00);zéro" would
    // show as zero, so it takes the third section. Rounding also comes before the exponent is
    // settled, which turns 9.96 under "0.0e+0" into 1,0e+1.
    double valeur;
    const char16_t* attendu;
  } cas[] = {
      {u"0.00", 3.14159, u"3,14"},
      {u"0.00", 0.125, u"0,13"},
      {u"0.00", 2.675, u"2,68"},
      {u"0.00", -2.675, u"-2,68"},
      {u"0.00", -0.001, u"0,00"},
      {u"0.##", 1.5, u"1,5"},
      {u"0.##", 2.0, u"2"},
      {u"0.##", 0.004, u"0"},
      {u"#.##", 0.5, u",5"},
      {u"#", 0.0, u""},
      {u"0", 0.5, u"1"},
      {u"0", -0.5, u"-1"},
      {u"00.00", 5.5, u"05,50"},
      {u"00.00", 123.456, u"123,46"},
      {u"#,##0.00", 1234567.891, u"1\u00A0234\u00A0567,89"},
      {u"#,##0.00", 12.3, u"12,30"},
      {u"#,##0", -1234.0, u"-1\u00A0234"},
      {u"#,##0", 999.5, u"1\u00A0000"},
      {u"000-000", 12345.0, u"012-345"},
      {u"0.00 'h'", 1.5, u"1,50 h"},
      {u"\"Total : \"0", 7.0, u"Total : 7"},
      {u"'0.#'0", 7.0, u"0.#7"},
      {u"0.00;(0.00)", -1.5, u"(1,50)"},
      {u"0.00;(0.00)", 1.5, u"1,50"},
      {u"0.00;(0.00);zéro", 0.0, u"zéro"},
      {u"0.00;(0.00);zéro", 0.001, u"zéro"},
      {u"0.00;;zéro", -1.5, u"-1,50"},
      {u"0.00E+00", 1234.5, u"1,23E+03"},
      {u"0.00E+00", 0.000123, u"1,23E-04"},
      {u"0.00E-00", 1234.5, u"1,23E03"},
      {u"0.0e+0", 9.96, u"1,0e+1"},
      {u"0.00E+00", 0.0, u"0,00E+00"},
      {u"", 1234.5, u"1234,5"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(FormatFloat(c.motif, c.valeur), c.attendu) << UTF8Encode(c.motif) << " " << c.valeur;
  EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5, Inv()), u"1,234.50");
  // Values that are not finite ignore the pattern and give fixed words.
  EXPECT_EQ(FormatFloat(u"0.00", std::numeric_limits<double>::quiet_NaN()), u"NAN");
  EXPECT_EQ(FormatFloat(u"0.00", -std::numeric_limits<double>::infinity()), u"-INF");
}

// An empty first section means general form. An empty negative section falls back on the first one
// with a minus sign, whereas ";(0)" turns -1.5 into (2), rounded and without a sign. An empty
// pattern and a lone ";" behave alike.
TEST(FormatFloat, AValueWithAnEmptySectionIsShownInGeneralForm) {
  constexpr double valeurs[] = {5, 1.5, -1.5, 0, 1e-5, 123456789012345678.0};
  constexpr size_t kNombreValeurs = std::size(valeurs);
  struct Cas {
    const char16_t* motif;
    // Same order as valeurs, one column for each value; a value added there needs a column in
    // every row.
    const char16_t* attendus[kNombreValeurs];
  } cas[] = {
      {u"", {u"5", u"1,5", u"-1,5", u"0", u"0,00001", u"1,23456789012346E17"}},
      {u";", {u"5", u"1,5", u"-1,5", u"0", u"0,00001", u"1,23456789012346E17"}},
      {u";(0)", {u"5", u"1,5", u"(2)", u"0", u"0,00001", u"1,23456789012346E17"}},
      {u";;zéro", {u"5", u"1,5", u"-1,5", u"zéro", u"0,00001", u"1,23456789012346E17"}},
      {u";(0);zéro", {u"5", u"1,5", u"(2)", u"zéro", u"0,00001", u"1,23456789012346E17"}},
      // A first section that is not empty keeps its fixed form up to 18 integer digits.
      {u"0;(0)", {u"5", u"2", u"(2)", u"0", u"0", u"123456789012346000"}},
  };
  for (const auto& c : cas)
    for (size_t i = 0; i < std::size(valeurs); ++i)
      EXPECT_EQ(FormatFloat(c.motif, valeurs[i]), c.attendus[i]) << UTF8Encode(c.motif) << " " << valeurs[i];
  // With nineteen integer digits even a non-empty section gives way to the general form. The
  // eighteen-digit value above stays fixed, with zeros after its fifteen significant digits.
  EXPECT_EQ(FormatFloat(u"0", 1234567890123456789.0), u"1,23456789012346E18");
}

// Fifteen digits hide binary noise: 0.1 + 0.2 prints 0,3. They also set the switch to an exponent:
// 123456789012345 has fifteen integer digits and stays as it is, while 1e15 has sixteen and
// becomes 1E15.
TEST(FloatToStr, FifteenSignificantDigitsInGeneralForm) {
  struct Cas {
    double valeur;
    const char16_t* attendu;
  } cas[] = {
      {1234.5, u"1234,5"},     {1e20, u"1E20"},          {0.1, u"0,1"},
      {0.1 + 0.2, u"0,3"},     {-2.5e-7, u"-2,5E-7"},    {0.00001, u"0,00001"},
      {0.0, u"0"},             {-0.0, u"0"},             {1.0 / 3, u"0,333333333333333"},
      {1e15, u"1E15"},         {123456789012345.0, u"123456789012345"},
      {1234567890123456.0, u"1,23456789012346E15"},
  };
  for (const auto& c : cas) EXPECT_EQ(FloatToStr(c.valeur), c.attendu) << c.valeur;
  EXPECT_EQ(FloatToStr(1234.5, Inv()), u"1234.5");
}

TEST(IntToStr, DecimalAndHexadecimal) {
  EXPECT_EQ(IntToStr(INT64_MIN), u"-9223372036854775808");
  EXPECT_EQ(UIntToStr(UINT64_MAX), u"18446744073709551615");
  EXPECT_EQ(IntToHex(255u, 4), u"00FF");
  // The digit count is a minimum, so a longer number is never cut.
  EXPECT_EQ(IntToHex(0xABCDEF12u, 2), u"ABCDEF12");
  // The type of the argument decides the width: -1 gives eight F as an int and sixteen as an
  // int64_t.
  EXPECT_EQ(IntToHex(-1, 8), u"FFFFFFFF");
  EXPECT_EQ(IntToHex(int64_t{-1}, 8), u"FFFFFFFFFFFFFFFF");
}

// Hexadecimal input may fill all 32 bits and is then read as a signed pattern, so $FFFFFFFF is -1,
// while $100000000 needs a 33rd bit and fails. Decimal input must fit the signed range, so
// 2147483648 is refused.
TEST(StrToInt, StrictParsingAsTheClassicRunTime) {
  struct Cas {
    const char16_t* texte;
    bool valide;
    int32_t valeur;
  } cas[] = {
      {u"42", true, 42},
      {u"  -42", true, -42},
      {u"+7", true, 7},
      {u"$1F", true, 31},
      {u"0x1f", true, 31},
      {u"-$10", true, -16},
      {u"$FFFFFFFF", true, -1},
      {u"2147483647", true, INT32_MAX},
      {u"-2147483648", true, INT32_MIN},
      {u"2147483648", false, 0},
      {u"-2147483649", false, 0},
      {u"$100000000", false, 0},
      {u"42 ", false, 0},  // trailing blanks are refused, leading ones accepted
      {u"", false, 0},
      {u" ", false, 0},
      {u"-", false, 0},
      {u"$", false, 0},
      {u"4 2", false, 0},
      {u"1.5", false, 0},
      {u"1e3", false, 0},
      {u"٤٢", false, 0},  // digits of another script
  };
  for (const auto& c : cas) {
    // A value found in no row, so a success that forgot to write the result would be seen.
    int32_t v = -999;
    EXPECT_EQ(TryStrToInt(c.texte, v), c.valide) << UTF8Encode(c.texte);
    if (c.valide) {
      EXPECT_EQ(v, c.valeur) << UTF8Encode(c.texte);
      EXPECT_EQ(StrToInt(c.texte), c.valeur);
    } else {
      // Each text that TryStrToInt refuses must make StrToIntDef return its default.
      EXPECT_EQ(StrToIntDef(c.texte, -3), -3);
    }
  }
  try {
    StrToInt(u"12a");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'12a' n'est pas une valeur entière correcte");
  }
  EXPECT_THROW(StrToInt(u""), EConvertError);
}

TEST(StrToInt, SixtyFourBitRange) {
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(StrToInt64(u"9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64(u"2147483648"), 2147483648LL);
  // The same rule at 64 bits: sixteen F fill the type and give -1, and the seventeenth digit below
  // overflows.
  EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_THROW(StrToInt64(u"9223372036854775808"), EConvertError);
  EXPECT_THROW(StrToInt64(u"$10000000000000000"), EConvertError);
  EXPECT_EQ(StrToInt64Def(u"x", 9), 9);
}

// Blanks are accepted on both sides here, unlike for integers. The thousands separator is refused,
// so text written by %n with grouping cannot be read back as it stands. Too small a number,
// 1e-400, becomes 0, but too large a one, 1e400, is an error.
TEST(StrToFloat, DecimalSeparatorOfTheSettings) {
  struct Cas {
    const char16_t* texte;
    bool valide;
    double valeur;
  } cas[] = {
      {u"3,14", true, 3.14},        {u"  -3,5  ", true, -3.5},   {u"1,5E3", true, 1500},
      {u"2e-2", true, 0.02},        {u",5", true, 0.5},          {u"5,", true, 5},
      {u"1e-400", true, 0},         {u"3.14", false, 0},         {u"1\u00A0000", false, 0},
      {u"1e400", false, 0},         {u"", false, 0},             {u",", false, 0},
      {u"1E", false, 0},            {u"NAN", false, 0},          {u"INF", false, 0},
      {u"1,5x", false, 0},
  };
  for (const auto& c : cas) {
    double v = -999;
    EXPECT_EQ(TryStrToFloat(c.texte, v), c.valide) << UTF8Encode(c.texte);
    if (c.valide) {
      EXPECT_DOUBLE_EQ(v, c.valeur) << UTF8Encode(c.texte);
    }
  }
  EXPECT_DOUBLE_EQ(StrToFloat(u"3.25", Inv()), 3.25);
  try {
    // The text that was just accepted with the invariant settings fails with the default ones,
    // where the point is not the decimal separator.
    StrToFloat(u"3.25");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'3.25' n'est pas une valeur en virgule flottante correcte");
  }
}

}  // namespace
}  // namespace orv
