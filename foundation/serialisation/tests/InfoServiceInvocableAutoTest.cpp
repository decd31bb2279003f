/*
 * Checks that service descriptions are derived correctly from C++ declarations. One test declares
 * an interface covering the ways of passing a parameter and compares the modes, offsets and
 * serialisers obtained for it. The next one takes types one by one through SerialisateurDuType and
 * checks the class, size and alignment of the serialiser chosen. The last one gives it forbidden
 * types and hand-made type information whose layout does not add up, and expects an exception for
 * each.
 */
#include "foundation/serialisation/InfoServiceInvocableAuto.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/SerialisateurParametreRecord.h"
#include "foundation/serialisation/SerialisateurParametreSimple.h"
#include "foundation/serialisation/SerialisateurParametreTableau.h"
#include "foundation/serialisation/tests/BoucleServices.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using namespace essai;

using TypeEnsemble32 = KbSet<uint8_t, 0, 31>;

// Entier needs an address divisible by 4, so 3 bytes of padding follow Octet: offset 4, size 8,
// alignment 4.
struct TypeOctetEntier {
  uint8_t Octet;
  int32_t Entier;
};
ORV_ENREGISTREMENT(TypeOctetEntier, Octet, Entier);

// Same fields without padding: Entier is at offset 1, the size is 5 and the alignment 1. The
// serialiser must tell this layout from the padded one.
struct __attribute__((packed)) TypeOctetEntierCompact {
  uint8_t Octet;
  int32_t Entier;
};
ORV_ENREGISTREMENT(TypeOctetEntierCompact, Octet, Entier);

// Fields laid over each other: the record travels as its bytes.
union TypeVariante {
  int16_t Court;
  double Reel;
};
ORV_ENREGISTREMENT(TypeVariante, Court, Reel);

// The nested record takes bytes 4 to 11, so Identifiant starts at 12 and the size is 12 + 16 = 28.
// The Guid also serves as a type hidden inside a record for the forbidden type test.
struct TypeAvecGuid {
  int32_t Numero;
  TypeOctetEntier Interne;
  Guid Identifiant;
};
ORV_ENREGISTREMENT(TypeAvecGuid, Numero, Interne, Identifiant);

// Each method isolates one case of parameter passing. Their order gives their positions, which
// start at 3 after the root methods.
ORV_INTERFACE_INVOCABLE(IAutoEssai, IInterface, "{3B8E5D21-9C47-4A0F-B6E2-7D19A4C5F803}",
  (void, Texte, (const, String, A)),
  (bool, Booleen),
  (void, SortieInterface, (out, Ref<IValeurEssai>, A)),
  (void, Ouverts, (const_ouvert, int32_t, A), (ouvert, int32_t, B)),
  (void, Ensemble, (valeur, TypeEnsemble32, A)),
  (void, Modes, (valeur, int32_t, A), (ref, int32_t, B), (var, int32_t, C), (const, double, D), (const, int64_t, E),
   (out, int32_t, F), (const, TypeOctetEntier, G)));

TSerialisateurParametreRaw* CommeRaw(const Ref<ISerialisateurParametre>& ASerialisateur) {
  // Null when the serialiser is of another class. The pointer does not hold a reference: it is
  // good only while a Ref elsewhere keeps the serialiser alive.
  return dynamic_cast<TSerialisateurParametreRaw*>(ASerialisateur.get());
}

TEST(InfoServiceInvocableAuto, ADeclarationGivesTheRootMethodsThenTheDeclaredOnes) {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IAutoEssai>();
  EXPECT_EQ(info->GetGuidService(), IAutoEssai::IID);
  EXPECT_EQ(info->GetNomService(), u"IAutoEssai");
  EXPECT_EQ(info->GetAutorisationsSpeciales(), 0u);
  EXPECT_EQ(info->GetDeclaration(), &IAutoEssai::Invocable::Declaration());
  // Three root methods and the six declared above.
  ASSERT_EQ(info->GetNombreMethodes(), 9);
  // The root methods hold their place in the numbering but carry no parameters, and their stack
  // size stays 0, where a computed layout has at least 32.
  for (auto [position, nom] : {std::pair{0, u"QueryInterface"}, {1, u"_AddRef"}, {2, u"_Release"}}) {
    EXPECT_EQ(info->GetMethode(position)->Nom, nom);
    EXPECT_EQ(info->GetMethode(position)->NombreParametres(), 0);
    EXPECT_EQ(info->GetMethode(position)->TaillePile, 0);
  }

  // A const string: declared by reference, laid out by value.
  const TInfoMethodeServiceInvocable& texte = *info->GetMethode(IAutoEssai::Invocable::Texte);
  EXPECT_EQ(texte.Parametres(0)->ModesAPriori, (TypeModesParametre{mpEntrant, mpParReference}));
  // A string is a single 8-byte reference and fits a slot, so the computed modes drop
  // mpParReference while ModesAPriori keeps the declaration.
  EXPECT_EQ(texte.Parametres(0)->Modes, TypeModesParametre{mpEntrant});
  EXPECT_EQ(texte.Parametres(0)->Offset, 32);

  // A Boolean function: its result in the result slot.
  const TInfoMethodeServiceInvocable& booleen = *info->GetMethode(IAutoEssai::Invocable::Booleen);
  ASSERT_EQ(booleen.NombreParametres(), 1);
  EXPECT_TRUE(booleen.AvecValeurRetour);
  EXPECT_EQ(booleen.Parametres(0)->Nom, u"Result");
  EXPECT_EQ(booleen.Parametres(0)->ModesAPriori, (TypeModesParametre{mpSortant, mpParReference}));
  EXPECT_EQ(booleen.Parametres(0)->Modes, TypeModesParametre{mpSortant});
  // The result comes back in a register and takes no argument slot, hence offset 0 instead of 32.
  EXPECT_EQ(booleen.Parametres(0)->Offset, 0);
  EXPECT_TRUE(booleen.ResultatDansRegistre());

  // An interface out.
  const TInfoParametreServiceInvocable& sortie = *info->GetMethode(IAutoEssai::Invocable::SortieInterface)->Parametres(0);
  EXPECT_EQ(sortie.ModesAPriori, (TypeModesParametre{mpSortant, mpParReference}));
  EXPECT_EQ(Interroger<ISerialisateurParametreInterface>(sortie.Serialisateur())->GetGuid(), IValeurEssai::IID);

  // Open arrays: const ones go by value over two slots; the others travel not.
  const TInfoMethodeServiceInvocable& ouverts = *info->GetMethode(IAutoEssai::Invocable::Ouverts);
  EXPECT_EQ(ouverts.Parametres(0)->Modes, TypeModesParametre{mpEntrant});
  EXPECT_EQ(ouverts.Parametres(0)->NombreEmplacements(), 2);
  // The first array starts at 32 and covers two slots of 8 bytes: 32 + 16 = 48.
  EXPECT_EQ(ouverts.Parametres(1)->Offset, 48);
  // An empty set of modes, neither in nor out, marks the parameter that does not travel.
  EXPECT_EQ(ouverts.Parametres(1)->ModesAPriori, TypeModesParametre{});
  // The element type of an array is described by its first sub-parameter; here it is an int32_t,
  // hence the 4 bytes below.
  auto* element = CommeRaw(Interroger<ISerialisateurAvecSousParametres>(ouverts.Parametres(0)->Serialisateur())
                               ->GetInfoSousParametres()[0]
                               ->Serialisateur());
  ASSERT_TRUE(element);
  EXPECT_EQ(element->TailleUtile(), 4);

  // A set of 0..31: Raw(4, 1) and the 32-bit rule.
  const TInfoParametreServiceInvocable& ensemble = *info->GetMethode(IAutoEssai::Invocable::Ensemble)->Parametres(0);
  EXPECT_EQ(ensemble.ModesAPriori, (TypeModesParametre{mpEntrant, mpRegles32En64}));
  // The size is 4 but the alignment is 1, unlike a uint32_t, which has 4 for both.
  EXPECT_EQ(CommeRaw(ensemble.Serialisateur())->TailleUtile(), 4);
  EXPECT_EQ(ensemble.Alignement(), 1);

  // The passing flags, one rule each.
  const TInfoMethodeServiceInvocable& modes = *info->GetMethode(IAutoEssai::Invocable::Modes);
  // One entry per parameter from A to G, in their order. Note that ref does not set mpParReference
  // and var does, and that a const double is not declared by reference while a const int64_t is.
  const TypeModesParametre attendus[] = {{mpEntrant},
                                         {mpEntrant, mpSortant},
                                         {mpEntrant, mpSortant, mpParReference},
                                         {mpEntrant},
                                         {mpEntrant, mpParReference},
                                         {mpSortant, mpParReference},
                                         {mpEntrant, mpParReference}};
  for (int32_t i = 0; i < modes.NombreParametres(); ++i)
    EXPECT_EQ(modes.Parametres(i)->ModesAPriori, attendus[i]) << i;
  EXPECT_EQ(modes.Parametres(4)->Modes, TypeModesParametre{mpEntrant}) << "an 8-byte const goes by value";
  // The record of 8 bytes fits one slot as well, so it loses its reference in the computed modes.
  EXPECT_EQ(modes.Parametres(6)->Modes, TypeModesParametre{mpEntrant});
  // The interface pointer is the first argument and A, B and C take the next three places, so D
  // comes after the four that can use registers.
  EXPECT_EQ(modes.MasqueSse, 0) << "the Double is the fifth argument";
}

TEST(InfoServiceInvocableAuto, EachKindOfTypeGetsItsSerialiser) {
  struct Cas {
    PTypeInfo Type;
    const ClassInfo* Classe;
    int32_t Taille;
    int32_t Alignement;
  };
  // Expected class, size and alignment for each type. The two records with the same fields differ
  // only in the last two numbers, and the union gets the raw serialiser because its fields
  // overlap.
  const Cas cas[] = {
      {TypeInfo<bool>(), TSerialisateurParametreRaw::StaticClassType(), 1, 1},
      {TypeInfo<int16_t>(), TSerialisateurParametreRaw::StaticClassType(), 2, 2},
      {TypeInfo<uint32_t>(), TSerialisateurParametreRaw::StaticClassType(), 4, 4},
      {TypeInfo<char16_t>(), TSerialisateurParametreRaw::StaticClassType(), 2, 2},
      {TypeInfo<TypeCouleurEssai>(), TSerialisateurParametreRaw::StaticClassType(), 1, 1},
      {TypeInfo<int64_t>(), TSerialisateurParametreRaw::StaticClassType(), 8, 8},
      {TypeInfo<float>(), TSerialisateurParametreFlottant::StaticClassType(), 4, 4},
      {TypeInfo<double>(), TSerialisateurParametreFlottant::StaticClassType(), 8, 8},
      {TypeInfo<Guid>(), TSerialisateurParametreRaw::StaticClassType(), 16, 4},
      {TypeInfo<String>(), TSerialisateurParametreString::StaticClassType(), 8, 8},
      {TypeInfo<Ref<IValeurEssai>>(), TSerialisateurParametreInterface::StaticClassType(), 8, 8},
      {TypeInfo<TValeurEssai*>(), TSerialisateurParametreObject::StaticClassType(), 8, 8},
      {TypeInfo<std::vector<String>>(), TSerialisateurParametreTableauDynamique::StaticClassType(), 8, 8},
      {TypeInfo<std::array<int16_t, 3>>(), TSerialisateurParametreTableauTailleFixe::StaticClassType(), 6, 2},
      {TypeInfo<TypeOctetEntier>(), TSerialisateurParametreRecord::StaticClassType(), 8, 4},
      {TypeInfo<TypeOctetEntierCompact>(), TSerialisateurParametreRecord::StaticClassType(), 5, 1},
      {TypeInfo<TypeVariante>(), TSerialisateurParametreRaw::StaticClassType(), 8, 8},
      {TypeInfo<TypeAvecGuid>(), TSerialisateurParametreRecord::StaticClassType(), 28, 4},
  };
  for (const Cas& c : cas) {
    // Types without a name, such as arrays, are shown by their kind in the failure message.
    SCOPED_TRACE(UTF8Encode(c.Type->Nom.empty() ? NomGenreType(c.Type->Kind) : c.Type->Nom));
    Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(c.Type);
    ASSERT_TRUE(serialisateur);
    // The exact class is compared, so a serialiser of a derived class would not pass for its base.
    EXPECT_EQ(dynamic_cast<TSerialisateurParametre*>(serialisateur.get())->ClassType(), c.Classe);
    EXPECT_EQ(serialisateur->Taille(), c.Taille);
    EXPECT_EQ(serialisateur->Alignement(), c.Alignement);
  }
  // Returns a counted reference, because the local one ends with the lambda and a bare pointer
  // could outlive the serialiser. It is null when the type is not handled as a record.
  auto enregistrement = [](PTypeInfo AType) {
    Ref<ISerialisateurParametre> s = SerialisateurDuType(AType);
    return Ref<TSerialisateurParametreRecord>(dynamic_cast<TSerialisateurParametreRecord*>(s.get()));
  };
  EXPECT_FALSE(enregistrement(TypeInfo<TypeOctetEntier>())->Compacte);
  EXPECT_EQ(enregistrement(TypeInfo<TypeOctetEntier>())->Champ(1)->Offset, 4);
  EXPECT_TRUE(enregistrement(TypeInfo<TypeOctetEntierCompact>())->Compacte);
  EXPECT_EQ(enregistrement(TypeInfo<TypeOctetEntierCompact>())->Champ(1)->Offset, 1);
  // 4 bytes of Numero and 8 of the padded inner record come before the Guid.
  EXPECT_EQ(enregistrement(TypeInfo<TypeAvecGuid>())->Champ(2)->Offset, 12);
  EXPECT_EQ(CommeRaw(SerialisateurDuType(TypeInfo<TypeVariante>()))->TailleUtile(), 8);
  // std::vector<bool> may pack its elements as bits, so they have no addresses of their own. The
  // answer is null, not an exception.
  EXPECT_FALSE(SerialisateurDuType(TypeInfo<std::vector<bool>>())) << "its elements do not follow each other";
}

TEST(InfoServiceInvocableAuto, ForbiddenTypesAndWrongLayoutsAreRefused) {
  // The Guid is not the type asked for but a field of it: the search for forbidden types goes down
  // into records.
  test::AttendreException([] { SerialisateurDuType(TypeInfo<TypeAvecGuid>(), std::array{TypeInfo<Guid>()}); },
                          RS_TypeInterdit);
  // Here the search passes through a dynamic array, then a record, to find int32_t.
  test::AttendreException(
      [] { SerialisateurDuType(TypeInfo<std::vector<TypeAvecGuid>>(), std::array{TypeInfo<int32_t>()}); },
      RS_TypeInterdit);

  // B at offset 2 fits neither the padded layout, which puts it at 4, nor the compact one, which
  // puts it at 1.
  static const TChampEnregistrement champs[] = {{u"A", TypeInfo<uint8_t>(), 0}, {u"B", TypeInfo<int32_t>(), 2}};
  const TTypeInfo decale{.Kind = tkRecord, .Nom = u"TypeFaux", .Taille = 8, .Champs = champs};
  test::AttendreException([&] { SerialisateurDuType(&decale); },
                          u"Le décalage du champ TypeFaux.B n'a pas la valeur attendue.");
  // The same fields would take 8 bytes padded or 5 compact, never 7. The size is reported although
  // the offset of B is wrong too, so it is checked first.
  const TTypeInfo tropLong{.Kind = tkRecord, .Nom = u"TypeFaux", .Taille = 7, .Champs = champs};
  test::AttendreException([&] { SerialisateurDuType(&tropLong); },
                          u"La taille du type enregisrement TypeFaux n'a pas la valeur attendue.");
  // Three elements of 4 bytes make 12, not the 10 announced.
  const TTypeInfo tableau{.Kind = tkArray, .Taille = 10, .Element = TypeInfo<int32_t>(), .NombreElements = 3};
  test::AttendreException([&] { SerialisateurDuType(&tableau); },
                          u"Erreur dans le calcul de la taille d'un tableau de taille fixe");
}

}  // namespace
}  // namespace orv
