/*
 * Exercises the parameter objects, which hold a name, a flag and a value of one kind. A typed test
 * takes ten kinds through the same path: fill, write, rewind, read back, copy with Assigner, then
 * follow the links between the class's meta-information and that of its kind. The plain tests pin
 * the written bytes, what survives a failed copy, and the sharing of arrays with the caller. The
 * last test empties the global registry and declares the foundation classes again, so its order of
 * calls matters to whatever runs after it.
 */
#include "foundation/results/CustomParametre.h"

#include <gtest/gtest.h>

#include "foundation/DeclarerClasses.h"
#include "foundation/serialisation/tests/FormateursEssai.h"
#include "platform/rtl/Casse.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

// A value of each kind other than the empty one.
template <class I>
auto Exemple() {
  // Discarded branches take no part in the deduction of the return type, so auto becomes the type
  // of the one branch kept. Several values sit where a narrower or wrongly signed type would show:
  // 0xFFFFFFFE would read as -2 in a signed 32-bit integer, and -1 shifted by 40 does not fit in
  // 32 bits.
  if constexpr (std::is_same_v<I, IParametreBooleen>) return true;
  else if constexpr (std::is_same_v<I, IParametreByte>) return uint8_t{255};
  else if constexpr (std::is_same_v<I, IParametreBytes>) return std::make_shared<TBytes>(TBytes{0, 1, 255});
  else if constexpr (std::is_same_v<I, IParametreCardinal>) return uint32_t{0xFFFFFFFE};
  else if constexpr (std::is_same_v<I, IParametreDateTime>) return TDateTime{45000.75};
  else if constexpr (std::is_same_v<I, IParametreDouble>) return -1.25;
  else if constexpr (std::is_same_v<I, IParametreInt64>) return int64_t{-1} << 40;
  else if constexpr (std::is_same_v<I, IParametreInteger>) return int32_t{-7};
  else if constexpr (std::is_same_v<I, IParametreIntegerDynArray>)
    return std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{3, -3});
  else return String(u"é");
}

template <class T>
bool Egaux(const T& AA, const T& AB) {
  return AA == AB;
}
// Chosen over the general overload for the array kinds, because reading back builds another array:
// the contents must match, not the addresses.
template <class T>
bool Egaux(const std::shared_ptr<T>& AA, const std::shared_ptr<T>& AB) {
  // With a null on either side the pointers themselves are compared, so null equals null but not
  // an empty array.
  return AA && AB ? *AA == *AB : AA == AB;
}

template <class I>
class ParametreParGenre : public testing::Test {};
using Genres = testing::Types<IParametreBooleen, IParametreByte, IParametreBytes, IParametreCardinal,
                              IParametreDateTime, IParametreDouble, IParametreInt64, IParametreInteger,
                              IParametreIntegerDynArray, IParametreString>;
TYPED_TEST_SUITE(ParametreParGenre, Genres);

TYPED_TEST(ParametreParGenre, RoundTripsThroughTheBinaryFormatterAndCopies) {
  using I = TypeParam;
  Ref<I> parametre = Creer<TParametre<I>>();
  EXPECT_EQ(parametre->GetNom(), u"");
  EXPECT_FALSE(parametre->GetLibererValeur());
  // The braces value-initialise the type of the example: false, zero, an empty string, and for the
  // array kinds a null pointer rather than an empty array.
  EXPECT_TRUE(Egaux(parametre->GetValeur(), decltype(Exemple<I>()){})) << "empty in a new parameter";
  parametre->SetNom(u"Clé");
  parametre->SetLibererValeur(true);
  parametre->SetValeur(Exemple<I>());

  Binaire b;
  b.f().EcrireInterface(parametre.get(), TFSTout::Classe());
  b.Rembobiner();
  Ref<I> lu = Interroger<I>(b.f().LireInterface(TFSTout::Classe()));
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->GetNom(), u"Clé");
  EXPECT_TRUE(lu->GetLibererValeur());
  EXPECT_TRUE(Egaux(lu->GetValeur(), Exemple<I>()));

  Ref<I> copie = Creer<TParametre<I>>();
  copie->Assigner(lu.get());
  EXPECT_EQ(copie->GetNom(), u"Clé");
  EXPECT_TRUE(Egaux(copie->GetValeur(), Exemple<I>()));

  // Each class is linked with its own kind, both ways.
  Ref<IMetaInfoClasse> classe = DeclarerClasseSerialisable<TParametre<I>>();
  EXPECT_EQ(classe->GetNom(), MajusculesInvariant(TraitsParametre<I>::NomClasse));
  Ref<IAvecMetaInfoTypeDonnee> versGenre = Interroger<IAvecMetaInfoTypeDonnee>(classe);
  ASSERT_TRUE(versGenre);
  Ref<IMetaInfo> genre = TraitsParametre<I>::Methodes::DeclarerMetaInfo();
  // Compares the objects themselves, so the class must lead to the very instance that the kind
  // declares.
  EXPECT_EQ(versGenre->GetMetaInfoTypeDonnee(), genre);
  Ref<IAvecClasseParametre> versClasse = Interroger<IAvecClasseParametre>(genre);
  ASSERT_TRUE(versClasse);
  EXPECT_EQ(versClasse->GetMetaInfoClasseParametre(), classe);
  EXPECT_EQ(Interroger<IAvecMetaInfoClasse>(lu)->GetMetaInfoClasse(), classe);
}

TEST(CustomParametre, ContentOfANewIntegerAndOfAByte) {
  Ref<IParametreInteger> entier = Creer<TParametreInteger>();
  Binaire b;
  // Serialiser writes the content without a class name: four bytes for the length of the empty
  // name, one for the flag, four for the integer.
  Interroger<IFSTout>(entier)->Serialiser(b.f(), TFSTout::Classe());
  EXPECT_EQ(b.Octets(), test::Hex("00 00 00 00 00 00 00 00 00"));

  Ref<IParametreByte> octet = Creer<TParametreByte>();
  octet->SetValeur(255);
  Binaire complet;
  complet.f().EcrireInterface(octet.get(), TFSTout::Classe());
  // EcrireInterface puts the class name first, with its length: 0x0E is the 14 letters of
  // TPARAMETREBYTE.
  TBytes attendu = test::Hex("0E 00 00 00");
  for (char c : std::string("TPARAMETREBYTE")) attendu.push_back(static_cast<uint8_t>(c));
  // The byte 255 takes four bytes in the stream, low byte first, after the empty name and the
  // flag.
  const TBytes contenu = test::Hex("00 00 00 00 00 FF 00 00 00");
  attendu.insert(attendu.end(), contenu.begin(), contenu.end());
  EXPECT_EQ(complet.Octets(), attendu);
}

TEST(CustomParametre, ElementsFormWritesTheValueAloneAndTracesNameTheParts) {
  Ref<IParametreString> chaine = Creer<TParametreString>();
  chaine->SetNom(u"A");
  chaine->SetValeur(u"x");
  Binaire b;
  TFSElements::Classe()->Serialiser(chaine.get(), b.f());
  EXPECT_EQ(b.Octets(), test::Hex("01 00 00 00 78"));
  b.Rembobiner();
  // The elements form carries neither class name nor parameter name, so the reader must supply an
  // object of the right class, and its name stays empty.
  Ref<IParametreString> relu = Creer<TParametreString>();
  TFSElements::Classe()->Deserialiser(relu.get(), b.f());
  EXPECT_EQ(relu->GetValeur(), u"x");
  EXPECT_EQ(relu->GetNom(), u"");

  Texte t;
  TFSPourTrace::Classe()->Serialiser(chaine.get(), t.f());
  EXPECT_EQ(t.Lignes(), "Nom\r\n  A\r\nLibererValeur\r\n  false\r\nValeur\r\n  x\r\n");
}

TEST(CustomParametre, AssigningAnotherKindCopiesNameAndFlagThenFails) {
  Ref<IParametreString> chaine = Creer<TParametreString>();
  chaine->SetNom(u"Source");
  chaine->SetLibererValeur(true);
  chaine->SetValeur(u"12");
  Ref<IParametreInteger> entier = Creer<TParametreInteger>();
  entier->SetValeur(5);
  // The name and the flag are copied before the value's interface is asked for, so the failure
  // leaves the target half changed: renamed and flagged, but still holding 5.
  test::AttendreException<EIntfCastError>([&] { entier->Assigner(chaine.get()); }, u"Interface non supportée");
  EXPECT_EQ(entier->GetNom(), u"Source");
  EXPECT_TRUE(entier->GetLibererValeur());
  EXPECT_EQ(entier->GetValeur(), 5);
}

TEST(CustomParametre, ArrayKindsShareTheirArrayWithTheCaller) {
  Ref<IParametreBytes> octets = Creer<TParametreBytes>();
  TBytesPartage tableau = std::make_shared<TBytes>(TBytes{1, 2});
  octets->SetValeur(tableau);
  (*tableau)[0] = 9;
  EXPECT_EQ((*octets->GetValeur())[0], 9);
  // Growing the array through the getter also grows the caller's, since both hold the same shared
  // pointer.
  octets->GetValeur()->push_back(3);
  EXPECT_EQ(tableau->size(), 3u);

  Ref<IParametreIntegerDynArray> entiers = Creer<TParametreIntegerDynArray>();
  TIntegerDynArrayPartage valeurs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{4});
  entiers->SetValeur(valeurs);
  (*valeurs)[0] = -4;
  EXPECT_EQ((*entiers->GetValeur())[0], -4);
}

TEST(CustomParametre, TheBackLinkOfAKindGoesWithItsClass) {
  Ref<IMetaInfo> genre = TMethodesBooleen::DeclarerMetaInfo();
  Ref<IAvecClasseParametre> lien = Interroger<IAvecClasseParametre>(genre);
  ASSERT_TRUE(lien);
  ASSERT_TRUE(lien->GetMetaInfoClasseParametre());
  // Frees the registry, with the class's meta-information; the kind stays held here.
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_FALSE(lien->GetMetaInfoClasseParametre());
  // Must follow the finalisation, or later users of the registry would find no foundation classes.
  DeclarerClassesFondation();
  // The old kind is still held by genre, so its address cannot be reused and the inequality proves
  // that a new one was made.
  EXPECT_NE(TMethodesBooleen::DeclarerMetaInfo(), genre);
  EXPECT_TRUE(Interroger<IAvecClasseParametre>(TMethodesBooleen::DeclarerMetaInfo())->GetMetaInfoClasseParametre());
}

}  // namespace
}  // namespace orv
