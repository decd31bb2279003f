/*
 * Checks the per-kind operations on basic values: how a kind is declared and looked up, how its
 * values are laid out in a binary stream, and how they are compared and reset. Declaration yields
 * one shared description per kind, which the lookups by identifier, name or alias must return. The
 * encoding test writes several kinds into one stream and reads them back in the same order,
 * because nothing in the stream says which kind comes next.
 */
#include "foundation/results/CustomMethodes.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/tests/FormateursEssai.h"
#include "platform/rtl/Casse.h"

namespace orv {
namespace {

TEST(CustomMethodes, KindsAreFoundByNameOrAliasWhateverTheCase) {
  struct Cas {
    Ref<IMetaInfo> (*declarer)();
    StringView guid;
    std::vector<StringView> noms;
  } cas[] = {
      {&TMethodesBooleen::DeclarerMetaInfo, u"{D5381AE6-CC50-4DE4-A078-91796D74706F}", {u"BOOLEAN"}},
      {&TMethodesByte::DeclarerMetaInfo, u"{40AAC242-CA51-4E20-A92A-2B46AC8CCF5E}", {u"Byte"}},
      {&TMethodesBytes::DeclarerMetaInfo, u"{CF6E2D22-3BF4-4CC6-8AF9-BBE5E0682370}", {u"TBYTES", u"TBYTEDYNARRAY"}},
      {&TMethodesCardinal::DeclarerMetaInfo,
       u"{D4B4E294-DF27-413D-9616-D75D69765B60}",
       {u"CARDINAL", u"LONGWORD", u"LONGCARD", u"UINT32"}},
      {&TMethodesDateTime::DeclarerMetaInfo, u"{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}", {u"TDateTime"}},
      {&TMethodesDouble::DeclarerMetaInfo, u"{D7216D02-09B3-4B38-9C83-F7435A77B025}", {u"DOUBLE", u"REAL"}},
      {&TMethodesInt64::DeclarerMetaInfo, u"{D15B85B0-D6DE-4430-BC7C-300B6B69116C}", {u"INT64"}},
      {&TMethodesInteger::DeclarerMetaInfo, u"{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}", {u"INTEGER", u"LONGINT"}},
      {&TMethodesIntegerDynArray::DeclarerMetaInfo,
       u"{E60715E5-D9CB-49C8-804A-4D3EEBEE38BE}",
       {u"TINTEGERDYNARRAY"}},
      {&TMethodesString::DeclarerMetaInfo, u"{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}", {u"STRING"}},
  };
  // The first name of a row is the one the kind reports, in exactly that case; the others are
  // aliases, so LONGWORD leads to the kind named CARDINAL.
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.noms[0]));
    Ref<IMetaInfo> genre = c.declarer();
    ASSERT_TRUE(genre);
    EXPECT_EQ(c.declarer(), genre) << "declared once";
    EXPECT_EQ(genre->GetNom(), c.noms[0]);
    // The identifier decides: a known one returns its kind even though the name passed with it is
    // different.
    EXPECT_EQ(TSingletonMetaInfo::GetMetaInfo(Guid::Parse(c.guid), u"autre"), genre);
    for (StringView nom : c.noms) {
      EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(MinusculesInvariant(nom)), genre) << UTF8Encode(nom);
      EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(MajusculesInvariant(nom)), genre) << UTF8Encode(nom);
    }
  }
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(u"tdatetime"), TMethodesDateTime::DeclarerMetaInfo());
}

TEST(CustomMethodes, BinaryEncodingsOfTheKinds) {
  Binaire b;
  TMethodesByte::Serialiser(255, b.f(), TFSTout::Classe());
  TMethodesIntegerDynArray::Serialiser(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, -1}), b.f(),
                                       TFSTout::Classe());
  TMethodesIntegerDynArray::Serialiser(nullptr, b.f(), TFSTout::Classe());
  TMethodesBytes::Serialiser(std::make_shared<TBytes>(TBytes{7, 8}), b.f(), TFSTout::Classe());
  TMethodesBooleen::Serialiser(true, b.f(), TFSTout::Classe());
  // A Byte takes four bytes, as an Integer does, and a Boolean one. Arrays start with their count:
  // 1, -1 gives 02 00 00 00, then 01 00 00 00 and FF FF FF FF. A nil array is just a count of 0.
  EXPECT_EQ(b.Octets(), test::Hex("FF 00 00 00 02 00 00 00 01 00 00 00 FF FF FF FF 00 00 00 00 02 00 00 00 07 08 01"));

  b.Rembobiner();
  EXPECT_EQ(TMethodesByte::Deserialiser(b.f(), TFSTout::Classe()), 255);
  EXPECT_EQ(*TMethodesIntegerDynArray::Deserialiser(b.f(), TFSTout::Classe()), (std::vector<int32_t>{1, -1}));
  // A count of 0 comes back as nil, so an empty array and a nil one cannot be told apart after a
  // round trip.
  EXPECT_EQ(TMethodesIntegerDynArray::Deserialiser(b.f(), TFSTout::Classe()), nullptr) << "empty is nil";
  EXPECT_EQ(*TMethodesBytes::Deserialiser(b.f(), TFSTout::Classe()), (TBytes{7, 8}));
  EXPECT_TRUE(TMethodesBooleen::Deserialiser(b.f(), TFSTout::Classe()));

  // A byte read keeps the low 8 bits of the Integer.
  Binaire large(test::Hex("FF 01 00 00"));
  // The four bytes hold 511, or 0x1FF; its low 8 bits are 255, and the excess raises no error.
  EXPECT_EQ(TMethodesByte::Deserialiser(large.f(), TFSTout::Classe()), 255);
}

TEST(CustomMethodes, StringsCompareWithoutCaseAndModeOneReverses) {
  EXPECT_EQ(TMethodesString::Comparer(u"abc", u"ABC", 0, nullptr), 0);
  EXPECT_EQ(TMethodesString::Comparer(u"a", u"b", 0, nullptr), -1);
  // Mode 1 swaps the sign of the result, -1 becoming 1, and leaves equality at 0, so the same
  // values count as duplicates in either order.
  EXPECT_EQ(TMethodesString::Comparer(u"a", u"b", 1, nullptr), 1);
  EXPECT_EQ(TMethodesString::Comparer(u"", u"", 1, nullptr), 0);
  EXPECT_EQ(TMethodesString::Comparer(u"", u"a", 2, nullptr), -1) << "modes other than 1 keep the order";
  EXPECT_TRUE(TMethodesString::EstValeurNulle(u""));
  EXPECT_FALSE(TMethodesString::EstValeurNulle(u" "));
  String s = u"x";
  TMethodesString::Vider(s, true);
  EXPECT_EQ(s, u"");
  TBytesPartage octets = std::make_shared<TBytes>(TBytes{1});
  // Resetting a byte array drops the shared pointer to nil and does not leave an empty array
  // behind, in line with nil being what an empty stream gives.
  TMethodesBytes::Vider(octets, false);
  EXPECT_EQ(octets, nullptr);
}

}  // namespace
}  // namespace orv
