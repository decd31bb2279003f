/*
 * Checks how values become text tokens and how tokens become values again. Writing goes through a
 * TFormateurTexte over a memory stream, whose lines are then compared byte for byte. Reading goes
 * through TJetonsEssai, which replaces the source of the tokens so that the inherited conversions
 * run on chosen text. Each read takes the next token of the queue, so the tokens of a test must
 * stand in the order of its reads.
 */
#include "foundation/serialisation/FormateurTexte.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/rtl/DateTime.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// flux is declared before formateur, so it is destroyed after the formatter that was given its
// address.
struct TexteFormateurTexte {
  explicit TexteFormateurTexte(String APreambule = String()) {
    formateur = CreerPossede<TFormateurTexte>(&TEncoding::UTF8(), &flux, false, std::move(APreambule), String(u"  "));
  }
  IFormatter& f() { return *formateur; }
  std::string Lignes() { return std::string(reinterpret_cast<const char*>(flux.Memory()), flux.Size()); }

  TBytesStream flux;
  std::unique_ptr<TFormateurTexte> formateur;
};

// Hands out the tokens it is given: the conversions of the readers.
class TJetonsEssai : public TCustomFormateurTexte {
  ORV_CLASSE(TJetonsEssai, TCustomFormateurTexte)
public:
  explicit TJetonsEssai(std::deque<String> AJetons)
      : TCustomFormateurTexte(&TEncoding::UTF8(), nullptr, false, String()), FJetons(std::move(AJetons)) {}
  String LireTexte() override {
    // The token leaves the queue before it is converted, so a read that fails still uses it up and
    // the next read starts on the following one. The queue must not be empty here: front() on an
    // empty deque is undefined.
    String jeton = FJetons.front();
    FJetons.pop_front();
    return jeton;
  }
  void DebutEcritureElement(StringView) override {}
  void DebutLectureElement(StringView) override {}
  void FinEcritureElement() override {}
  void FinLectureElement() override {}

private:
  std::deque<String> FJetons;
};

TEST(FormateurTexte, EachValueIsATokenOnALineOfItsOwn) {
  TexteFormateurTexte t;
  IFormatter& f = t.f();
  f.WriteBoolean(true);
  f.WriteDouble(0.5);
  f.WriteSingle(0.25f);
  // Doubles are written with 15 significant digits, so 1/3 does not keep its last bits.
  f.WriteDouble(1.0 / 3.0);
  f.WriteShortInt(-128);
  f.WriteLongWord(4294967295u);
  f.WriteInt64(INT64_MIN);
  f.WriteChar(u'é');
  f.WriteString(u"");
  f.WriteGUID(Guid::Litteral("{c69b3581-a8cd-40b4-a22a-2e1b4dfb30b3}"));
  // A zero date-time is written as the token 0, not as a day of 1899.
  f.WriteDateTime(0, false);
  f.WriteDateTime(EncodeDateTime(2026, 3, 4, 5, 6, 7, 8), true);
  EXPECT_EQ(t.Lignes(),
            "true\r\n0.5\r\n0.25\r\n0.333333333333333\r\n-128\r\n4294967295\r\n-9223372036854775808\r\né\r\n\r\n"
            "{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}\r\n0\r\n2026-03-04T05:06:07.008Z\r\n");
}

TEST(FormateurTexte, LocalDatesCarryTheOffsetOfTheirDay) {
  // The tests run with TZ=Europe/Paris.
  const TDateTime hiver = EncodeDateTime(2026, 1, 15, 12, 30, 45, 123);
  const TDateTime ete = EncodeDateTime(2026, 7, 15, 12, 30, 45, 123);
  TexteFormateurTexte t;
  t.f().WriteDateTime(hiver, false);
  t.f().WriteDateTime(ete, false);
  // With true the clock time is marked Z and not shifted: 12:30 stays 12:30, where a conversion
  // from +02:00 would give 10:30.
  t.f().WriteDateTime(ete, true);
  EXPECT_EQ(t.Lignes(),
            "2026-01-15T12:30:45.123+01:00\r\n2026-07-15T12:30:45.123+02:00\r\n2026-07-15T12:30:45.123Z\r\n");

  // Read back: the local form gives the local time again, or the instant in
  // universal time.
  auto lecteur = CreerPossede<TJetonsEssai>(std::deque<String>{
      u"2026-01-15T12:30:45.123+01:00", u"2026-07-15T12:30:45.123+02:00", u"2026-07-15T12:30:45.123+02:00",
      u"2026-07-15T10:30:45.123Z", u"0", u"2026-07-15T12:30", u"15/07/2026"});
  IFormatter& l = *lecteur;
  // A date-time counts days in floating point, so results of offset arithmetic are compared within
  // half a millisecond.
  auto proche = [](TDateTime AA, TDateTime AB) { return std::abs(AA - AB) * MSecsPerDay < 0.5; };
  EXPECT_TRUE(proche(l.ReadDateTime(false), hiver));
  EXPECT_TRUE(proche(l.ReadDateTime(false), ete));
  // 12:30 at +02:00 is the instant 10:30 in universal time.
  EXPECT_TRUE(proche(l.ReadDateTime(true), EncodeDateTime(2026, 7, 15, 10, 30, 45, 123)));
  // 10:30Z comes back as 12:30, the summer time of Paris.
  EXPECT_TRUE(proche(l.ReadDateTime(false), ete));
  EXPECT_EQ(l.ReadDateTime(false), 0);
  // Seconds and offset may be left out; the fields are then taken as they stand.
  EXPECT_TRUE(proche(l.ReadDateTime(true), EncodeDateTime(2026, 7, 15, 12, 30, 0, 0)));
  test::AttendreException<EConvertError>([&] { l.ReadDateTime(true); },
                                         u"'15/07/2026' n'est pas une date ISO 8601 correcte");
}

TEST(FormateurTexte, DatesBefore1900AreReadOnTheTimeline) {
  // Before 1899-12-30 a date-time is negative and its fraction counts forward from midnight: the
  // time and the offset are not added to it as days.
  auto lecteur = CreerPossede<TJetonsEssai>(std::deque<String>{
      u"0226-04-06T07:06:53.971Z", u"1850-06-01T00:30:00.000+01:00", u"1899-12-30T00:30:00+01:00",
      u"0001-01-01T00:30:00+01:00"});
  IFormatter& l = *lecteur;
  EXPECT_EQ(l.ReadDateTime(true), EncodeDateTime(226, 4, 6, 7, 6, 53, 971));
  EXPECT_EQ(l.ReadDateTime(true), EncodeDateTime(1850, 5, 31, 23, 30, 0, 0));
  // Half an hour is about 0.0208 day and the offset 0.0417. A plain subtraction gives -0.0208,
  // which reads as 00:30 on 1899-12-30 again; the right value is about -1.9792, that is day -1 at
  // 23:30.
  EXPECT_EQ(l.ReadDateTime(true), EncodeDateTime(1899, 12, 29, 23, 30, 0, 0));
  // Before the first day there is no date.
  test::AttendreException<EConvertError>([&] { l.ReadDateTime(true); },
                                   u"'0001-01-01T00:30:00+01:00' n'est pas une date ISO 8601 correcte");
}

TEST(FormateurTexte, BytesAreBase64InLinesOf76Characters) {
  TBytes octets(60);
  // The products wrap modulo 256: the first six bytes are 00 25 4A 6F 94 B9, which encode as
  // ACVKb5S5.
  for (size_t i = 0; i < octets.size(); ++i) octets[i] = static_cast<uint8_t>(i * 37);
  TexteFormateurTexte t;
  t.f().WriteBytes(octets);
  const std::string lignes = t.Lignes();
  // 57 bytes fill the first line of 76 characters, the last 3 bytes give 4 more, and each line
  // ends with CR LF: 84 in all.
  ASSERT_EQ(lignes.size(), 76 + 2 + 4 + 2);
  EXPECT_EQ(lignes.substr(76, 2), "\r\n");
  EXPECT_EQ(lignes.substr(0, 8), "ACVKb5S5");
  EXPECT_EQ(lignes.substr(82, 2), "\r\n");

  // The first 82 characters keep the line break between the two lines, so decoding has to pass
  // over it.
  const String jeton = UTF8ToString(lignes.substr(0, 82));
  auto lecteur = CreerPossede<TJetonsEssai>(
      std::deque<String>{jeton, u"YQ==", u"YWI", jeton, u"Y$==", u"Y"});
  IFormatter& l = *lecteur;
  EXPECT_EQ(l.ReadBytes(), octets);
  EXPECT_EQ(l.ReadBytes(), (TBytes{'a'}));
  EXPECT_EQ(l.ReadBytes(), (TBytes{'a', 'b'})) << "the fill may be left out";
  // One byte less than the token decodes to: ReadBuffer refuses the difference in size.
  uint8_t tampon[59];
  test::AttendreException<EReadError>([&] { l.ReadBuffer(tampon, sizeof tampon); }, u"Erreur de lecture du flux");
  // The $ is outside the Base64 alphabet. In the read after it, a lone character carries 6 bits,
  // too few for a byte.
  test::AttendreException<EConvertError>([&] { l.ReadBytes(); }, u"Texte Base64 incorrect");
  test::AttendreException<EConvertError>([&] { l.ReadBytes(); }, u"Texte Base64 incorrect");
}

TEST(FormateurTexte, TokensConvertBackOrFailWithTheirReason) {
  auto lecteur = CreerPossede<TJetonsEssai>(std::deque<String>{
      u"true", u"True", u"-128", u"-129", u"255", u"256", u"-1", u"18446744073709551615", u"0.5", u"1,5", u"é",
      u"ab", u"{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}", u"65536", u"x"});
  IFormatter& l = *lecteur;
  EXPECT_TRUE(l.ReadBoolean());
  // Booleans are matched with their exact case.
  test::AttendreException<EConvertError>([&] { l.ReadBoolean(); }, u"'True' n'est pas une valeur booléenne");
  EXPECT_EQ(l.ReadShortInt(), -128);
  test::AttendreException<EConvertError>([&] { l.ReadShortInt(); }, u"Débordement d'entier");
  EXPECT_EQ(l.ReadByte(), 255);
  test::AttendreException<EConvertError>([&] { l.ReadByte(); }, u"Débordement d'entier");
  // For an unsigned read a minus sign is bad syntax, not an overflow as 256 is for a byte.
  test::AttendreException<EConvertError>([&] { l.ReadUInt64(); }, u"'-1' n'est pas une valeur entière correcte");
  EXPECT_EQ(l.ReadUInt64(), UINT64_MAX);
  EXPECT_EQ(l.ReadDouble(), 0.5);
  EXPECT_THROW(l.ReadDouble(), EConvertError) << "the user's decimal comma is not the token's";
  EXPECT_EQ(l.ReadChar(), u'é');
  test::AttendreException<EConvertError>([&] { l.ReadChar(); },
                                         u"L'expression \"ab\" n'a pas le nombre de caractères attendu.");
  EXPECT_EQ(l.ReadGUID(), Guid::Litteral("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"));
  test::AttendreException<EConvertError>([&] { l.ReadWord(); }, u"Débordement d'entier");
  EXPECT_EQ(l.ReadString(), u"x");
}

TEST(FormateurTexte, ThePreambleStartsAnEmptyStreamOnly) {
  TexteFormateurTexte vide(u"En-tête\r\n");
  vide.f().WriteLongInt(1);
  vide.f().WriteLongInt(2);
  EXPECT_EQ(vide.Lignes(), "En-tête\r\n1\r\n2\r\n");

  TexteFormateurTexte suite(u"En-tête\r\n");
  // The formatter already exists when these bytes arrive, so the check for an empty stream is made
  // on writing, not on construction.
  suite.flux.WriteBuffer("0\r\n", 3);
  suite.f().WriteLongInt(1);
  EXPECT_EQ(suite.Lignes(), "0\r\n1\r\n");
}

TEST(FormateurTexte, ElementsIndentTheLinesWithin) {
  TexteFormateurTexte t;
  IFormatter& f = t.f();
  f.DebutEcritureElement(u"A");
  f.DebutEcritureElement(u"B");
  f.WriteLongInt(1);
  f.FinEcritureElement();
  f.WriteLongInt(2);
  f.FinEcritureElement();
  f.FinEcritureElement();  // one too many: no harm
  // Opening an element for reading indents too but writes no name: the 3 is indented and no C
  // appears.
  f.DebutLectureElement(u"C");
  f.WriteLongInt(3);
  f.FinLectureElement();
  f.WriteLongInt(4);
  EXPECT_EQ(t.Lignes(), "A\r\n  B\r\n    1\r\n  2\r\n  3\r\n4\r\n");
}

TEST(FormateurTexte, ReadingTheLineFormGivesEmptyTokens) {
  TexteFormateurTexte t;
  // The lines are not parsed back. The conversions run on an empty token, which is valid as a
  // string or as bytes but not as a number or a Boolean.
  EXPECT_EQ(t.f().ReadString(), u"");
  EXPECT_TRUE(t.f().ReadBytes().empty());
  EXPECT_THROW(t.f().ReadLongInt(), EConvertError);
  EXPECT_THROW(t.f().ReadBoolean(), EConvertError);
}

}  // namespace
}  // namespace orv
