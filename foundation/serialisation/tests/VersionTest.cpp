/*
 * Pins the behaviour of a version held as a list of unsigned numbers: its order, its shortening
 * and padding, and its text, compact, formatter and XML forms. A trailing zero makes a different
 * version, so each of these forms has to keep it. Tables of cases drive the comparison, parsing
 * and compact tests, and the written forms are read back to compare with the original. Targets of
 * a read usually start with other numbers, to show that reading replaces them.
 */
#include <gtest/gtest.h>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/Version.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// Numbers are compared in turn as integers, so 1.10 is above 1.9, and when one list is a prefix of
// the other the longer is greater: 1.2 is below 1.2.0. The 0xFFFFFFFF row would fail with signed
// numbers, where it would count as -1.
TEST(Version, Comparaison) {
  const struct {
    TypeVersion a, b;
    int32_t attendu;
  } cas[] = {
      {{1, 2}, {1, 2, 0}, -1},
      {{1, 10}, {1, 9}, 1},
      {{}, {}, 0},
      {{}, {0}, -1},
      {{2026, 4, 6, 0}, {2026, 4, 6, 0}, 0},
      {{2026, 4, 6, 1}, {2026, 4, 6, 0}, 1},
      {{0xFFFFFFFFu}, {1, 0}, 1},
      {{2024, 9}, {2025}, -1},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(TypeVersion::Comparer(c.a, c.b), c.attendu)
        << UTF8Encode(c.a.EnChaine()) << " " << UTF8Encode(c.b.EnChaine());
    // Swapping the operands must negate the result exactly, so each row covers both directions.
    EXPECT_EQ(TypeVersion::Comparer(c.b, c.a), -c.attendu);
    EXPECT_EQ(TComparerVersion::ComparerVersion(c.a, c.b), c.attendu);
    // This comparer is found by type and size and takes plain pointers; it must agree with the
    // typed comparison.
    EXPECT_EQ(TInfosGlobalesComparateurs::Get(TypeInfo<TypeVersion>(), sizeof(TypeVersion))->Comparer(&c.a, &c.b),
              c.attendu);
    EXPECT_EQ(c.a == c.b, c.attendu == 0);
    EXPECT_EQ(c.a < c.b, c.attendu < 0);
    EXPECT_EQ(c.a >= c.b, c.attendu >= 0);
  }
}

TEST(Version, ConstructionEtAcces) {
  const TypeVersion v{2026, 4, 6};
  // The second argument is the wanted length. With false the list is only ever cut, so 5 leaves
  // three numbers as they are; with true it is also filled with zeros up to 5.
  EXPECT_EQ(TypeVersion(v, 2, false), (TypeVersion{2026, 4}));
  EXPECT_EQ(TypeVersion(v, 5, false), v);
  EXPECT_EQ(TypeVersion(v, 5, true), (TypeVersion{2026, 4, 6, 0, 0}));
  EXPECT_EQ(v.GetNumeroOuZero(2), 6u);
  EXPECT_EQ(v.GetNumeroOuZero(3), 0u);
  EXPECT_EQ(TypeVersion().VersionMajeure(), 0u);
  TypeVersion z{1, 2, 0, 0};
  z.EnleverZerosALaFin();
  EXPECT_EQ(z, (TypeVersion{1, 2}));
  TypeVersion zeros{0, 0};
  zeros.EnleverZerosALaFin();
  // Nothing but zeros shrinks to the empty list, not to a single 0.
  EXPECT_TRUE(zeros.Numeros.empty());
  // Two numbers remain, and the second goes from 1024 to 4, which is 1024 / 256.
  EXPECT_EQ((TypeVersion{12, 1024, 3}).VersionCourte(), (TypeVersion{12, 4}));
  // These three cases bound the rule: exactly four numbers, the last at least 128. A fifth number,
  // even 0, ends it.
  EXPECT_TRUE((TypeVersion{1, 2, 3, 128}).EstVersionSpeciale());
  EXPECT_FALSE((TypeVersion{1, 2, 3, 127}).EstVersionSpeciale());
  EXPECT_FALSE((TypeVersion{1, 2, 3, 128, 0}).EstVersionSpeciale());
}

TEST(Version, Texte) {
  const TypeVersion v{2026, 4, 6};
  EXPECT_EQ(v.EnChaine(), u"2026.4.6");
  // The second argument is the index of the first number written; an index past the end gives an
  // empty string.
  EXPECT_EQ(v.EnChaine(u".", 1), u"4.6");
  EXPECT_EQ(v.EnChaine(u".", 3), u"");
  EXPECT_EQ(v.EnChaine(u", ", 0), u"2026, 4, 6");

  // Runs of other characters separate numbers, and text without digits is a correct empty version.
  // Nine digits pass, while the ten of 1234567890 fail although that value fits in 32 bits.
  const struct {
    const char16_t* texte;
    bool correct;
    TypeVersion attendu;
  } cas[] = {
      {u"2026.4.6.0", true, {2026, 4, 6, 0}}, {u"version 2026-4 6", true, {2026, 4, 6}},
      {u"2026..4", true, {2026, 4}},          {u"(v7)", true, {7}},
      {u"sans chiffres", true, {}},           {u"123456789.1", true, {123456789, 1}},
      {u"1.1234567890", false, {}},
  };
  for (const auto& c : cas) {
    // Starting from 9.9 shows that the output is overwritten even on failure, where it ends up
    // empty.
    TypeVersion lu{9, 9};
    EXPECT_EQ(TypeVersion::TryDepuisChaine(c.texte, lu), c.correct) << UTF8Encode(c.texte);
    EXPECT_EQ(lu, c.attendu) << UTF8Encode(c.texte);
  }
}

// One byte per number is used when all fit and the first is not 255, since a leading 0xFF marks
// the wide form. Otherwise each number takes four bytes, high byte first: 2026 is 00 00 07 EA. So
// 10.255 stays short but 255.1 goes wide.
TEST(Version, FormeCompacte) {
  const struct {
    TypeVersion version;
    TBytes octets;
  } cas[] = {
      {{}, {}},
      {{10, 255}, {0x0A, 0xFF}},
      {{3, 4, 6, 0}, {3, 4, 6, 0}},
      {{2026, 4, 6, 0}, {0xFF, 0, 0, 0x07, 0xEA, 0, 0, 0, 4, 0, 0, 0, 6, 0, 0, 0, 0}},
      {{255, 1}, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 1}},
      {{1, 256}, {0xFF, 0, 0, 0, 1, 0, 0, 1, 0}},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(c.version.EnOctets(), c.octets) << UTF8Encode(c.version.EnChaine());
    EXPECT_EQ(TypeVersion::DepuisOctets(c.octets), c.version) << UTF8Encode(c.version.EnChaine());
  }
  // Three bytes after the marker cannot make a whole four-byte number.
  test::AttendreException([] { TypeVersion::DepuisOctets({0xFF, 1, 2, 3}); }, u"Numéros de version invalides.");
}

TEST(Version, FormeFormateur) {
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
  TypeVersion{2026, 4, 6, 0}.Serialiser(f);
  TypeVersion().Serialiser(f);
  // Here the order is low byte first, the reverse of the compact form: a 32-bit count, then the
  // numbers. The empty version is just a zero count, the last four bytes.
  EXPECT_EQ(flux.Bytes(),
            (TBytes{4, 0, 0, 0, 0xEA, 0x07, 0, 0, 4, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  flux.SetPosition(0);
  TypeVersion lu{1};
  lu.Deserialiser(f);
  EXPECT_EQ(lu, (TypeVersion{2026, 4, 6, 0}));
  lu.Deserialiser(f);
  EXPECT_TRUE(lu.Numeros.empty());

  // The count reads as 0x0FFFFFFF, over 268 million numbers, with three bytes behind it; reading
  // must end in EReadError.
  TBytesStream court(TBytes{0xFF, 0xFF, 0xFF, 0x0F, 1, 2, 3});
  auto lecteur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &court, false);
  EXPECT_THROW(lu.Deserialiser(static_cast<IBinaryFormatter&>(*lecteur)), EReadError);
}

TEST(Version, FormeXml) {
  Ref<IDOMDocument> d = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");
  Ref<IDOMElement> racine = d->documentElement();
  TypeVersion{1, 0}.SerialiserDansXml(racine);
  // Writing again under the same parent replaces the earlier TypeVersion element, so 1.0 is absent
  // from the expected XML.
  Ref<IDOMElement> element = TypeVersion{2026, 4, 6, 0}.SerialiserDansXml(racine);
  EXPECT_EQ(element->tagName(), u"TypeVersion");
  EXPECT_EQ(racine->xml(),
            u"<Parametres><TypeVersion><Numero>2026</Numero><Numero>4</Numero><Numero>6</Numero>"
            u"<Numero>0</Numero></TypeVersion></Parametres>");
  TypeVersion lu{9};
  lu.DeserialiserDepuisXml(racine);
  EXPECT_EQ(lu, (TypeVersion{2026, 4, 6, 0}));

  Ref<IDOMDocument> sans = TXMLUtils::NouveauDocumentAvecRacine(u"r");
  // A missing TypeVersion element is not an error: it empties the version.
  lu.DeserialiserDepuisXml(sans->documentElement());
  EXPECT_TRUE(lu.Numeros.empty());

  Ref<IDOMDocument> faux = TXMLUtils::NouveauDocument();
  ASSERT_TRUE(faux->loadxml(u"<r><TypeVersion><Numero>1</Numero><Numero>x2</Numero></TypeVersion></r>"));
  EXPECT_THROW(lu.DeserialiserDepuisXml(faux->documentElement()), EConvertError);
}

TEST(Version, ProgrammeEtPlateforme) {
  EXPECT_GE(VersionExecutable(), TypeVersion{2025});
  EXPECT_FALSE(VersionExecutable().Numeros.empty());
  EXPECT_NE(VersionExecutable().Numeros.back(), 0u);
  EXPECT_EQ(PlateformeExecutable(), win64);
  EXPECT_EQ(static_cast<int>(PlateformeMiseAJour()), 1);
}

}  // namespace
}  // namespace orv
