/*
 * Pins down how values are compared and serialised through untyped addresses, and how the
 * registries pick a comparer or serialiser from a type description and its size. The first tests
 * call the basic comparers directly; the later ones go through the registries, checking which
 * types get an entry, that reads and writes keep to the field's width, and that duplicates are
 * refused. The last one also has several threads ask for the same new types.
 */
#include "foundation/serialisation/AttributsTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "foundation/serialisation/tests/FormateursEssai.h"
#include "foundation/text/Doubles.h"
#include "tests/support/AttendreException.h"

namespace orv {

// The two enumerations differ in width: the one-byte type must get a comparer, the four-byte one
// must get none.
ORV_ENUMERATION(TypeEssaiPetiteEnum, uint8_t, peA, peB, peC);
ORV_ENUMERATION(TypeEssaiGrandeEnum, uint32_t, geA, geB);

namespace {

// The comparer reads raw memory, so the argument's type must match it exactly. That is why the
// calls spell out suffixes and types such as 1u or int64_t{1}.
int32_t Comparer(TypeFoncComparaisonNonType AF, auto AA, auto AB) { return AF(&AA, &AB); }

TEST(AttributsTypes, DoublesAreTotallyOrderedAndDatesPlainly) {
  const double inf = std::numeric_limits<double>::infinity();
  // Two NaNs that differ in the sign bit alone, which decides the end of the order they go to.
  const double nanPositif = BitsEnDouble(0x7FF8'0000'0000'0001ull);
  const double nanNegatif = BitsEnDouble(0xFFF8'0000'0000'0001ull);
  auto d = &TBaseComparer::ComparerDouble;
  EXPECT_EQ(Comparer(d, -inf, -1.5), -1);
  // The two zeros have different bits but must be equal, so comparing bit patterns alone would
  // fail here.
  EXPECT_EQ(Comparer(d, -0.0, 0.0), 0);
  EXPECT_EQ(Comparer(d, nanPositif, inf), 1);
  EXPECT_EQ(Comparer(d, nanNegatif, -inf), -1);
  EXPECT_EQ(Comparer(d, 2.0, 1.0), 1);
  // NaN is neither below nor above 3.0, so the plain date comparison answers 0, where the double
  // comparer would place it at one end.
  EXPECT_EQ(Comparer(&TBaseComparer::ComparerDate, std::nan(""), 3.0), 0);
  EXPECT_EQ(Comparer(&TBaseComparer::ComparerDate, 1.0, 3.0), -1);
}

TEST(AttributsTypes, BlobsSetsTextsAndOrdinals) {
  // The pair {9} and {1, 1} shows that length decides before content: the shorter blob is lower
  // although its first byte is larger. At equal length the first differing byte decides.
  struct Cas {
    TBytes a, b;
    int32_t attendu;
  } blobs[] = {{{}, {}, 0}, {{}, {1}, -1}, {{1, 2}, {1, 3}, -1}, {{9}, {1, 1}, -1}, {{1, 3}, {1, 2}, 1}};
  for (const Cas& c : blobs) EXPECT_EQ(Comparer(&TBaseComparer::ComparerBlob, c.a, c.b), c.attendu);

  // Sets byte by byte from the first byte, unsigned.
  const uint8_t x[9] = {1, 0x80, 0, 0, 0, 0, 0, 0, 0}, y[9] = {1, 0x7F, 0xFF, 0, 0, 0, 0, 0, 0};
  // The second byte decides, 0x80 against 0x7F; read as signed it would be -128 and the result
  // would flip. In the nine-byte comparison the later 0xFF must not outweigh it.
  EXPECT_EQ(TBaseComparer::ComparerEnsembleDeuxOctets(x, y), 1);
  EXPECT_EQ(TBaseComparer::ComparerEnsembleNeufOctets(y, x), -1);
  EXPECT_EQ(TBaseComparer::ComparerEnsembleNeufOctets(x, x), 0);

  // Case is ignored, accented letters included. By character code "B" (0x42) would come before "a"
  // (0x61), the opposite of what the next line expects.
  EXPECT_EQ(Comparer(&TBaseComparer::ComparerTexte, String(u"côte"), String(u"CÔTE")), 0);
  EXPECT_EQ(Comparer(&TBaseComparer::ComparerTexte, String(u"a"), String(u"B")), -1);
  // Each of these values exposes a wrong width or sign: 0xFFFFFFFF read as signed is -1, and 1 <<
  // 40 cut to 32 bits is 0, both below 1.
  EXPECT_EQ(Comparer(&TBaseComparer::ComparerCardinal, 0xFFFFFFFFu, 1u), 1);
  EXPECT_EQ(Comparer(&TBaseComparer::ComparerInteger, -1, 1), -1);
  EXPECT_EQ(Comparer(&TBaseComparer::ComparerInt64, int64_t{1} << 40, int64_t{1}), 1);
  // The first field, 2 against 1, outweighs the last byte, where the second value is larger.
  EXPECT_EQ(Comparer(&TBaseComparer::ComparerTGUID, Guid::Litteral("{00000002-0000-0000-0000-000000000000}"),
                     Guid::Litteral("{00000001-0000-0000-0000-000000000001}")),
            1);
}

// A type of the given kind and size, as the descriptors of other units give.
const TTypeInfo kEnsembleTroisOctets{.Kind = tkSet, .Taille = 3};
const TTypeInfo kCaractereUnOctet{.Kind = tkChar, .Nom = u"AnsiChar", .Taille = 1, .OrdType = otUByte};

TEST(AttributsTypes, ComparersAreChosenByKindAndWidthAndKeptPerType) {
  // Nothing registers this description beforehand in the test, so the comparer has to be derived
  // from its kind and size.
  Ref<IComparateurNonType> ensemble = TInfosGlobalesComparateurs::Get(&kEnsembleTroisOctets, 3);
  ASSERT_TRUE(ensemble);
  EXPECT_NE(dynamic_cast<TComparateurEnsemble*>(ensemble.get()), nullptr);
  const uint8_t a[3] = {1, 2, 3}, b[3] = {1, 2, 4};
  EXPECT_EQ(ensemble->Comparer(a, b), -1);
  EXPECT_EQ(TInfosGlobalesComparateurs::Get(&kEnsembleTroisOctets, 3), ensemble) << "the same object";

  Ref<IComparateurNonType> petite = TInfosGlobalesComparateurs::Get(TypeInfo<TypeEssaiPetiteEnum>(), 1);
  ASSERT_TRUE(petite);
  TypeEssaiPetiteEnum p1 = peC, p2 = peA;
  EXPECT_EQ(petite->Comparer(&p1, &p2), 1);
  EXPECT_FALSE(TInfosGlobalesComparateurs::Get(TypeInfo<TypeEssaiGrandeEnum>(), 4));

  // Predefined entries and the kinds of the console's built-in types.
  struct Cas {
    PTypeInfo type;
    bool comparateur;
  } cas[] = {
      {TypeInfo<uint32_t>(), true}, {TypeInfo<int16_t>(), true}, {TypeInfo<int8_t>(), true},
      {TypeInfo<String>(), true},   {TypeInfo<Guid>(), true},    {TypeInfo<TObject*>(), true},
      {TypeInfo<uint64_t>(), false}, {TypeInfo<TBytes>(), false}, {nullptr, false},
      // Width-exact: no 8-byte comparer on a 4-byte float, a 1-byte one on a 1-byte character.
      {TypeInfo<float>(), false},   {&kCaractereUnOctet, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.type ? UTF8Encode(c.type->Nom) : "nil");
    // The nil case has no size to read, hence the test before Taille; -1 is passed instead.
    EXPECT_EQ(static_cast<bool>(TInfosGlobalesComparateurs::Get(c.type, c.type ? c.type->Taille : -1)),
              c.comparateur);
  }
  // As unsigned bytes 0xE9 is 233 and 0x65 is 101. A signed reading would make the first -23 and
  // reverse the order.
  const uint8_t c1 = 0xE9, c2 = 0x65;
  EXPECT_EQ(TInfosGlobalesComparateurs::Get(&kCaractereUnOctet, 1)->Comparer(&c1, &c2), 1);
}

TEST(AttributsTypes, SerialisersWriteExactlyTheWidthOfTheirField) {
  struct Cas {
    PTypeInfo type;
    const char* octets;  // of the value 0x0102030405060708 read through the type (nil: no serialiser)
  } cas[] = {
      {TypeInfo<int8_t>(), "08"},
      {TypeInfo<uint8_t>(), "08"},
      {TypeInfo<int16_t>(), "08 07"},
      {TypeInfo<uint16_t>(), "08 07"},
      {TypeInfo<int32_t>(), "08 07 06 05"},
      {TypeInfo<uint32_t>(), "08 07 06 05"},
      {TypeInfo<float>(), "08 07 06 05"},
      {TypeInfo<double>(), "08 07 06 05 04 03 02 01"},
      {&kCaractereUnOctet, nullptr},
      {TypeInfo<int64_t>(), nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.type->Nom));
    TSerialiseur_ s = TInfosGlobalesSerialiseurs::Get(c.type, c.type->Taille);
    if (!c.octets) {
      EXPECT_FALSE(s);
      continue;
    }
    ASSERT_TRUE(s);
    // Eight distinct bytes, stored lowest first, so the output shows exactly which ones were
    // taken: a two-byte field gives 08 07.
    uint64_t valeur = 0x0102030405060708ull;
    Binaire b;
    s(mSerialise, &valeur, b.f());
    EXPECT_EQ(b.Octets(), test::Hex(c.octets));
    // Filled with a byte that doesn't occur in the value, so that a write beyond the field shows
    // up in the check after the read.
    uint64_t relu = 0xEEEEEEEEEEEEEEEEull;
    b.Rembobiner();
    s(mDeserialise, &relu, b.f());
    const auto largeur = static_cast<int>(b.Octets().size());
    EXPECT_EQ(std::memcmp(&relu, &valeur, largeur), 0);
    // An eight-byte field fills the variable, leaving no neighbouring byte to inspect.
    if (largeur < 8) {
      EXPECT_EQ(reinterpret_cast<uint8_t*>(&relu)[largeur], 0xEE) << "read past the field";
    }
  }

  String texte = u"é", relu;
  Binaire b;
  // Written through the registry and read back by the basic serialiser, which ties the two to one
  // format. The length counts UTF-8 bytes: "é" is one character but two bytes.
  TInfosGlobalesSerialiseurs::Get(TypeInfo<String>(), 32)(mSerialise, &texte, b.f());
  EXPECT_EQ(b.Octets(), test::Hex("02 00 00 00 C3 A9"));
  b.Rembobiner();
  TBaseSerialiseur::SerialiserString(mDeserialise, &relu, b.f());
  EXPECT_EQ(relu, u"é");
}

TEST(AttributsTypes, AnEntryIsEnteredOnceAndTheRegistriesServeSeveralThreads) {
  // Static storage keeps the address valid once the registry has an entry for it, and lets the
  // lambda below use the description without capturing it.
  static const TTypeInfo dejaLa{.Kind = tkInteger, .Taille = 4};
  TInfosGlobalesSerialiseurs::Ajouter(&dejaLa, &TBaseSerialiseur::SerialiserCardinal);
  EXPECT_EQ(TInfosGlobalesSerialiseurs::Get(&dejaLa, 4), &TBaseSerialiseur::SerialiserCardinal);
  test::AttendreException<EListError>(
      [] { TInfosGlobalesSerialiseurs::Ajouter(&dejaLa, &TBaseSerialiseur::SerialiserInteger); },
      u"Doublons non autorisés");
  // The description of int32_t already has a comparer, so even a null one is refused as a
  // duplicate.
  test::AttendreException<EListError>([] { TInfosGlobalesComparateurs::Ajouter(TypeInfo<int32_t>(), nullptr); },
                                      u"Doublons non autorisés");

  // Types first asked for by several threads at once: one answer each.
  static const TTypeInfo ensembles[] = {{.Kind = tkSet, .Taille = 10}, {.Kind = tkSet, .Taille = 11},
                                        {.Kind = tkSet, .Taille = 12}, {.Kind = tkSet, .Taille = 13}};
  // One row per thread and one column per type: no two threads write the same slot, so the array
  // needs no lock.
  IComparateurNonType* vus[8][4];
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &vus] {
      for (int i = 0; i < 4; ++i) vus[t][i] = TInfosGlobalesComparateurs::Get(&ensembles[i], 10 + i).get();
    });
  // Joining comes before the comparison; until then the rows may still be being written.
  for (std::thread& t : threads) t.join();
  // Comparing the other rows with the first is enough to prove that the eight threads got the same
  // object for a type.
  for (int t = 1; t < 8; ++t)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vus[t][i], vus[0][i]);
}

}  // namespace
}  // namespace orv
