/*
 * Checks how many value bytes a versioned password-settings block takes from a stream, how a wrong
 * name or a short block is reported, and how a service interface describes its one method. Each
 * block test writes a name and filler bytes, rewinds the stream and reads them back through the
 * same formatter. The stream position then shows how much was consumed.
 */
#include "users/schema/NetParametresSaisieMotsDePasseAvantV10.h"

#include <gtest/gtest.h>

#include "database/base/ExceptionsNet.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "tests/support/AttendreException.h"
#include "users/schema/ServiceASGestionHebergement.h"

namespace orv {
namespace {

constexpr StringView cParametresSaisieErreurNom = u"Nom de paramètres de base incorrect (décalage ?)";

// A block: the name written by the formatter, then ATaille bytes of values, then a marker that
// the reading must not reach.
struct TBlocParametresSaisie {
  TBytesStream flux;
  // Declared after the stream because it is built on the stream's address; members are initialised
  // in this order and destroyed in reverse.
  std::unique_ptr<TBinaryFormatter> formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  int64_t finNom = 0;

  TBlocParametresSaisie(StringView ANom, int32_t ATaille) {
    f().WriteString(ANom);
    // Marks where the values begin, so the tests count value bytes without knowing how the
    // formatter encodes the name.
    finNom = flux.Position();
    for (int32_t i = 0; i < ATaille; ++i) f().WriteByte(static_cast<uint8_t>(0x41 + i));
    flux.SetPosition(0);
  }
  IFormatter& f() { return static_cast<IBinaryFormatter&>(*formateur); }
};

TEST(ParametresSaisieMotsDePasse, ValeursSauteesSelonLaVersionDeLaBase) {
  struct Cas {
    TypeVersion Version;
    int64_t Consommes;
  };
  const Cas cas[] = {
      {{5, 2}, 9},        {{6, 0}, 9},     {{6, 0, 1}, 11}, {{7, 9, 9}, 11}, {{8, 0, 0}, 20}, {{8, 0, 3}, 20},
      {{8, 0, 6, 9}, 20}, {{8, 0, 7}, 21}, {{9, 5}, 21},    {{10}, 0},       {{10, 0, 1}, 0}, {{12}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Version.EnChaine()));
    // 30 filler bytes exceed the largest expected count, 21, so a smaller result comes from the
    // version and not from the end of the stream.
    TBlocParametresSaisie bloc(u"PSM", 30);
    TNetParametresSaisieMotsDePasseAvantV10 psm(c.Version);
    psm.Lire(bloc.f());
    EXPECT_EQ(bloc.flux.Position() - bloc.finNom, c.Consommes);
  }
}

TEST(ParametresSaisieMotsDePasse, NomIncorrectOuBlocTronque) {
  TBlocParametresSaisie abc(u"ABC", 30);
  TNetParametresSaisieMotsDePasseAvantV10 psm(TypeVersion{8, 0, 3});
  test::AttendreException<EExceptionLectureFichier>([&] { psm.Lire(abc.f()); }, cParametresSaisieErreurNom);
  // The name is compared with its case: lower-case letters are refused like a different name.
  TBlocParametresSaisie minuscules(u"psm", 30);
  test::AttendreException<EExceptionLectureFichier>([&] { psm.Lire(minuscules.f()); }, cParametresSaisieErreurNom);

  // Version 8.0.3 needs 20 value bytes, so each size here is too short, 19 by a single byte.
  for (int32_t taille : {0, 5, 19}) {
    TBlocParametresSaisie tronque(u"PSM", taille);
    EXPECT_THROW(psm.Lire(tronque.f()), EReadError) << taille;
  }
  TBlocParametresSaisie sansNom(u"", 0);
  // With only two bytes in the stream, reading the name itself fails, which gives the read error
  // and not the wrong-name exception.
  sansNom.flux.SetSize(2);
  EXPECT_THROW(psm.Lire(sansNom.f()), EReadError);
}

TEST(ParametresSaisieMotsDePasse, NomEcritPuisRelu) {
  TBlocParametresSaisie bloc(u"", 0);
  TNetParametresSaisieMotsDePasseAvantV10 psm(TypeVersion{10});
  // The constructor has rewound the stream, so the name is written over the empty one at position
  // 0. Ending at the stream's size after the check shows that nothing follows the name.
  psm.EcrireNom(bloc.f());
  bloc.flux.SetPosition(0);
  EXPECT_NO_THROW(psm.LireEtVerifierNom(bloc.f()));
  EXPECT_EQ(bloc.flux.Position(), bloc.flux.Size());
}

TEST(ServiceASGestionHebergement, DeclarationDeGenererFichiers) {
  const TDeclarationInterfaceInvocable& declaration = IServiceASGestionHebergement::Invocable::Declaration();
  EXPECT_EQ(declaration.IID, Guid::Litteral("{28B68E71-B61B-456E-B286-548CD706C904}"));
  EXPECT_EQ(declaration.Parent, nullptr);
  ASSERT_EQ(declaration.Methodes.size(), 1u);
  const TDeclarationMethode& methode = declaration.Methodes[0];
  EXPECT_EQ(methode.Nom, u"GenererFichiers");
  EXPECT_EQ(methode.Resultat, TypeInfo<TypeStatutRetourGeneration>());
  struct Parametre {
    const char16_t* Nom;
    TParamFlags Drapeaux;
    PTypeInfo Type;
  };
  const Parametre attendus[] = {
      {u"AChemin", {pfConst}, TypeInfo<String>()},
      {u"ANumeroHebergement", {pfConst}, TypeInfo<String>()},
      {u"AEcraseFichiersExistants", {}, TypeInfo<bool>()},
      {u"AArrayDetailFichiersGeneres", {pfOut}, TypeInfo<TArrayDetailFichierGenereH>()},
  };
  // Stops the test on a different count, because the loop indexes both lists with the same bound.
  ASSERT_EQ(methode.Parametres.size(), std::size(attendus));
  for (std::size_t i = 0; i < std::size(attendus); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(methode.Parametres[i].Nom, attendus[i].Nom);
    EXPECT_TRUE(methode.Parametres[i].Drapeaux == attendus[i].Drapeaux);
    EXPECT_EQ(methode.Parametres[i].Type, attendus[i].Type);
  }
  const PTypeInfo tableau = TypeInfo<TArrayDetailFichierGenereH>();
  EXPECT_EQ(tableau->NombreElements, 5);
  EXPECT_EQ(tableau->Indice, TypeInfo<TypeGenreFichierHebergement>());
  EXPECT_EQ(tableau->Element, TypeInfo<TypeDetailFichierGenereH>());
}

}  // namespace
}  // namespace orv
