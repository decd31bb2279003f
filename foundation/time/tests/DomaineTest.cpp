/*
 * Checks a set of cycles held as bits of one 64-bit word, with cycle c at bit c and 1 to 62 as the
 * allowed range. The same word is examined as text, as a byte-overlaid set, as an ordered value
 * and as serialised bytes. The last test goes through the global registries, so it also checks
 * that the type finds its own comparer, serialiser and text form there.
 */
#include <gtest/gtest.h>

#include "foundation/serialisation/tests/FormateursEssai.h"
#include "foundation/text/MethodesMathematique.h"
#include "foundation/time/Domaine.h"

namespace orv {
namespace {

TypeDomaine Domaine(std::initializer_list<int> ACycles) {
  TypeDomaine d;
  for (int c : ACycles) d.Inclure(static_cast<TypeNumeroCycle>(c));
  return d;
}

TEST(Domaine, TextShowsRunsAndSingleCycles) {
  EXPECT_EQ(Domaine({1, 2, 3, 5, 7, 8}).ToString(), u"[1..3,5,7..8]");
  EXPECT_EQ(Domaine({}).ToString(), u"[]");
  EXPECT_EQ(Domaine({62}).ToString(), u"[62]");
  EXPECT_EQ(Domaine({1, 62}).ToString(), u"[1,62]");
  TypeDomaine tous;
  for (int c = 1; c <= 62; ++c) tous.Inclure(static_cast<TypeNumeroCycle>(c));
  EXPECT_EQ(tous.ToString(), u"[1..62]");
  // Bits 1 to 62 are set; bits 0 and 63 stay clear.
  EXPECT_EQ(tous.Valeur, 0x7FFFFFFFFFFFFFFEull);
}

TEST(Domaine, CyclesOutsideTheRangeAreNeverMembers) {
  TypeDomaine d = Domaine({0, 63, 5});
  // 0 and 63 are dropped without an error, leaving only bit 5.
  EXPECT_EQ(d.Valeur, uint64_t{1} << 5);
  EXPECT_TRUE(d.Contient(5));
  d.Exclure(5);
  EXPECT_FALSE(d.Contient(5));
}

TEST(Domaine, CyclesOverlayTheWord) {
  const TypeDomaine d = Domaine({1, 9, 62});
  const TypeNumerosCycles cycles = d.Cycles();
  EXPECT_TRUE(cycles.Contient(9));
  EXPECT_FALSE(cycles.Contient(8));
  // Cycle 9 is bit 1 of the second byte, hence 0x02.
  EXPECT_EQ(cycles.Octets()[1], 0x02);
  TypeDomaine copie;
  copie.SetCycles(cycles);
  EXPECT_EQ(copie.Valeur, d.Valeur);
}

TEST(Domaine, ComparesAsUnsignedWords) {
  TypeDomaine petit{0x2}, grand{0x8000000000000000ull};
  EXPECT_EQ(TypeDomaine::Comparer(petit, grand), -1);
  EXPECT_EQ(TypeDomaine::Comparer(grand, petit), 1);
  EXPECT_EQ(TypeDomaine::Comparer(petit, petit), 0);
}

TEST(Domaine, MemberCountOfItsBytesIsItsNumberOfCycles) {
  const TypeDomaine d = Domaine({1, 2, 3, 5, 7, 8, 40, 62});
  EXPECT_EQ(TMethodesMathematique::CompterElements(&d.Valeur, sizeof d.Valeur), 8);
}

TEST(Domaine, TheTypeNamesItsOwnComparerSerialiserAndTextForm) {
  PTypeInfo type = TypeInfo<TypeDomaine>();
  Ref<IComparateurNonType> comparateur = TInfosGlobalesComparateurs::Get(type, type->Taille);
  ASSERT_TRUE(comparateur);
  const TypeDomaine petit{0x2}, grand{0x8000000000000000ull};
  // Compared from the first byte, petit (02) would come after grand (00), and a signed comparison
  // would make grand negative.
  EXPECT_EQ(comparateur->Comparer(&grand, &petit), 1) << "unsigned, not by the bytes from the first";
  EXPECT_EQ(TComparerDomaine::ComparerDomaines(&petit, &petit), 0);

  TSerialiseur_ serialiseur = TInfosGlobalesSerialiseurs::Get(type, type->Taille);
  ASSERT_EQ(serialiseur, &SerialiserDomaine);
  TypeDomaine d = Domaine({1, 62});
  Binaire b;
  serialiseur(mSerialise, &d, b.f());
  // Least significant byte first: cycle 1 gives the leading 02, and cycle 62, bit 6 of the last
  // byte, gives 40.
  EXPECT_EQ(b.Octets(), test::Hex("02 00 00 00 00 00 00 40"));
  TypeDomaine relu;
  b.Rembobiner();
  serialiseur(mDeserialise, &relu, b.f());
  EXPECT_EQ(relu.Valeur, d.Valeur);
  serialiseur(static_cast<TypeModeSerialisation>(2), &relu, b.f());
  EXPECT_EQ(b.Octets().size(), 8u) << "another mode does nothing";

  TClassStringReprDecl texte = TInfosGlobalesStringRepr::Get(type, type->Taille);
  ASSERT_EQ(texte, TStringReprDomaine::Classe());
  EXPECT_EQ(texte->ToStringRepr(&d), u"[1,62]");
  EXPECT_FALSE(texte->FromStrinRepr(u"[1]", &relu));
}

}  // namespace
}  // namespace orv
