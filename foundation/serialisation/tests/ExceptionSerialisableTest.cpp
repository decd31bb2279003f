/*
 * Checks that exceptions can be written to a stream and raised again by the reader. Serialisable
 * classes are declared first, so that the name in the stream leads back to a class and its
 * instanciator; they come back as themselves with their own fields. Other exceptions come back
 * wrapped, with their message and original class name. Further tests cover the refusal of objects
 * that are no exceptions, and an exception's independence from reference counts.
 */
#include "foundation/serialisation/ExceptionSerialisable.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/tests/FormateursEssai.h"

namespace orv {
namespace {

// A subclass with a field of its own.
class EExceptionCodeEssai : public EExceptionSerialisableAvecTitre {
  ORV_EXCEPTION_SERIALISABLE(EExceptionCodeEssai, EExceptionSerialisableAvecTitre)
  EExceptionCodeEssai(String AMessage, String ATitre, int32_t ACode)
      : EExceptionSerialisableAvecTitre(std::move(AMessage), std::move(ATitre)), FCode(ACode) {}
  // The inherited part goes first, and Deserialiser must read in the same order, or FCode would be
  // taken from the bytes of the message.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    EExceptionSerialisableAvecTitre::Serialiser(AFormateur, AFormat);
    AFormateur.WriteLongInt(FCode);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    EExceptionSerialisableAvecTitre::Deserialiser(AFormateur, AFormat);
    FCode = AFormateur.ReadLongInt();
  }
  int32_t FCode = 0;
};

// Has meta-information, so it can be written by name, but does not derive from an exception class:
// the case the reader must refuse.
class TPasUneExceptionEssai : public TObjetInterfacable, public IAvecMetaInfoClasse {
  ORV_CLASSE(TPasUneExceptionEssai, TObjetInterfacable, IAvecMetaInfoClasse)
public:
  using TObjetInterfacable::TObjetInterfacable;
  Ref<IMetaInfoClasse> GetMetaInfoClasse() override { return TSingletonMetaInfo::GetMetaInfoClasse(ClassType()); }
};

class ExceptionSerialisable : public testing::Test {
protected:
  // Runs again before each test, which is harmless: a repeated declaration keeps the instanciator
  // already hung on the class.
  void SetUp() override {
    DeclarerClasseSerialisable<EExceptionSerialisable>();
    DeclarerClasseSerialisable<EExceptionSerialisableAvecTitre>();
    DeclarerClasseSerialisable<EExceptionRendueSerialisable>();
    DeclarerClasseSerialisable<EExceptionCodeEssai>();
  }
};

TEST_F(ExceptionSerialisable, AnExceptionIsItsNameThenItsMessage) {
  Binaire b;
  EcrireException(b.f(), EExceptionSerialisable(u""));
  const std::string nom = "EEXCEPTIONSERIALISABLE";
  // Each string is a four-byte length, low byte first, then its characters. The name gives 22, 0,
  // 0, 0 and 22 letters; the empty message gives just four zero bytes, 30 bytes in all.
  TBytes attendu{static_cast<uint8_t>(nom.size()), 0, 0, 0};
  attendu.insert(attendu.end(), nom.begin(), nom.end());
  attendu.insert(attendu.end(), {0, 0, 0, 0});
  EXPECT_EQ(b.Octets(), attendu);
  b.flux.SetPosition(0);
  try {
    LireEtRelancerException(b.f());
  } catch (const EExceptionSerialisableAvecTitre&) {
    // The subclass handler has to stand before the base one, since the first handler that matches
    // wins.
    ADD_FAILURE() << "raised as a subclass";
  } catch (const EExceptionSerialisable& e) {
    EXPECT_EQ(e.ClassType(), EExceptionSerialisable::StaticClassType());
    EXPECT_EQ(e.Message(), u"");
  }
}

TEST_F(ExceptionSerialisable, AnExceptionIsRaisedAgainAsItsOwnClass) {
  Binaire b;
  try {
    throw EExceptionCodeEssai(u"Base absente", u"Connexion", 42);
  } catch (const std::exception& e) {
    // Passed as a std::exception reference, so the writer must find the real class at run time to
    // save the title and code.
    EcrireException(b.f(), e);
  }
  // A second record right behind the first shows that reading one consumes exactly its own bytes.
  EcrireException(b.f(), EExceptionSerialisableAvecTitre(u"message", u"titre"));
  b.flux.SetPosition(0);
  try {
    LireEtRelancerException(b.f());
  } catch (const EExceptionCodeEssai& e) {
    EXPECT_EQ(e.Message(), u"Base absente");
    EXPECT_EQ(e.Titre(), u"Connexion");
    EXPECT_EQ(e.FCode, 42);
  }
  try {
    LireEtRelancerException(b.f());
  } catch (const EExceptionSerialisableAvecTitre& e) {
    // This handler would also catch a subclass, so the class name is checked as well.
    EXPECT_EQ(e.ClassName(), u"EExceptionSerialisableAvecTitre");
    EXPECT_EQ(e.Message(), u"message");
    EXPECT_EQ(e.Titre(), u"titre");
  }
  EXPECT_EQ(b.flux.Position(), b.flux.Size());
}

TEST_F(ExceptionSerialisable, OtherExceptionsTravelWithTheirMessageAndClassName) {
  Binaire b;
  EcrireException(b.f(), EConvertError(u"'x' n'est pas une valeur entière correcte"));
  EcrireException(b.f(), std::out_of_range("hors limites"));
  b.flux.SetPosition(0);
  for (auto [message, classe] : {std::pair{u"'x' n'est pas une valeur entière correcte", u"EConvertError"},
                                 std::pair{u"hors limites", u"std::out_of_range"}}) {
    try {
      LireEtRelancerException(b.f());
    } catch (const EExceptionRendueSerialisable& e) {
      EXPECT_EQ(e.Message(), message);
      // The original type is kept as text alone: a handler for EConvertError would not catch the
      // exception raised here.
      EXPECT_EQ(e.NomClasseExceptionOrigine(), classe);
    }
  }
}

TEST_F(ExceptionSerialisable, AnythingButAnExceptionIsRefusedBeforeItIsMade) {
  TPasUneExceptionEssai objet(false);
  Binaire b;
  // The class does not list IFSTout, so its record is its name alone. The first refusal therefore
  // leaves the stream at the nil record, which the second read refuses in turn.
  b.f().EcrireObjet(&objet, TFSTout::Classe());
  b.f().EcrireObjet(nullptr, TFSTout::Classe());
  b.flux.SetPosition(0);
  EXPECT_THROW(LireEtRelancerException(b.f()), EInvalidCast);
  EXPECT_THROW(LireEtRelancerException(b.f()), EInvalidCast);
}

TEST_F(ExceptionSerialisable, ReferencesNeverFreeAnExceptionAndItsInstanciatorIsHungOnce) {
  auto exception = std::make_unique<EExceptionSerialisableAvecTitre>(u"m", u"t");
  {
    Ref<IFSTout> contenu = Interroger<IFSTout>(exception->CommeIInterface());
    Ref<IAvecMetaInfoClasse> avec = Interroger<IAvecMetaInfoClasse>(contenu);
    ASSERT_TRUE(contenu && avec);
    // Two references are held at this point, yet the answer is 1: no real count is kept, and
    // releasing them cannot destroy the exception.
    EXPECT_EQ(exception->_AddRef(), 1);
    EXPECT_FALSE(Supports<IFormatter>(contenu));
  }
  EXPECT_EQ(exception->Titre(), u"t") << "still alive (ASan checks it)";

  Ref<IMetaInfoClasse> info = DeclarerClasseSerialisable<EExceptionSerialisableAvecTitre>();
  Ref<IInstanciateur> instanciateur = Interroger<IInstanciateur>(info);
  EXPECT_EQ(Interroger<IInstanciateur>(DeclarerClasseSerialisable<EExceptionSerialisableAvecTitre>()), instanciateur);
  // Instances are made without arguments, hence the empty message; the fields are filled by
  // Deserialiser afterwards.
  std::unique_ptr<TObject> cree = instanciateur->Instancier();
  EXPECT_EQ(cree->ClassType(), EExceptionSerialisableAvecTitre::StaticClassType());
  EXPECT_EQ(dynamic_cast<EExceptionSerialisable&>(*cree).Message(), u"");
  EXPECT_FALSE(instanciateur->InstancierInterface()) << "an exception never lives on references";
}

}  // namespace
}  // namespace orv
