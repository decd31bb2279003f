/*
 * Checks the run-time class descriptions that ORV_CLASSE attaches to a type: name, parent,
 * inheritance test and virtual constructor. The small hierarchies below each cover one case, such
 * as an abstract class, a name that differs from the C++ one, or a constructor with its own
 * arguments. A factory is asked for through a base type, whose constructor arguments the caller
 * must supply; a class that cannot be built that way yields null instead of raising.
 */
#include "foundation/object/ClassInfo.h"

#include <gtest/gtest.h>

#include "foundation/object/ObjetInterfacable.h"

namespace orv {
namespace {

class TAbstraite : public TObjetInterfacable {
  ORV_CLASSE(TAbstraite, TObjetInterfacable)
public:
  using TObjetInterfacable::TObjetInterfacable;
  // Being pure virtual, this leaves the class without a factory while its name and parent stay
  // available.
  virtual int Genre() = 0;
};

class TConcrete : public TAbstraite {
  ORV_CLASSE(TConcrete, TAbstraite)
public:
  using TAbstraite::TAbstraite;
  int Genre() override { return 1; }
};

// The C++ name differs from the name the servers know.
class TConcreteCpp : public TConcrete {
  ORV_CLASSE_NOMMEE(TConcreteCpp, u"TConcreteAutreNom", TConcrete)
public:
  using TConcrete::TConcrete;
  int Genre() override { return 2; }
};

// A hierarchy whose virtual constructor takes other arguments.
class TAvecTexte : public TObject {
  ORV_CLASSE(TAvecTexte, TObject)
public:
  using SignatureConstructeur = TAvecTexte*(const String&);
  // Takes the arguments listed in SignatureConstructeur; the two must agree for the factory to
  // call it.
  explicit TAvecTexte(const String& ATexte) : FTexte(ATexte) {}
  String FTexte;
};

class TSansFabrique : public TObject {
  ORV_CLASSE(TSansFabrique, TObject)
};

// Exception is named as the parent although TObject is a direct C++ base too, so the described
// chain goes through Exception before reaching TObject.
class EExceptionEssai : public Exception, public TObject {
  ORV_CLASSE(EExceptionEssai, Exception)
public:
  using Exception::Exception;
};

TEST(ClassInfo, NamesParentsAndInheritance) {
  const ClassInfo* concrete = TConcrete::StaticClassType();
  EXPECT_EQ(concrete->Nom(), u"TConcrete");
  EXPECT_EQ(concrete->Parent(), TAbstraite::StaticClassType());
  EXPECT_EQ(TConcreteCpp::StaticClassType()->ClassName(), u"TConcreteAutreNom");

  // The chain up to the root, whose parent is nil.
  String chaine;
  for (const ClassInfo* c = TConcreteCpp::StaticClassType(); c; c = c->Parent())
    chaine += String(c->Nom()) + u"/";
  EXPECT_EQ(chaine, u"TConcreteAutreNom/TConcrete/TAbstraite/TObjetInterfacable/TObject/");

  // A class inherits from itself and from its ancestors, but not from its descendants, and a null
  // class gives false.
  EXPECT_TRUE(concrete->InheritsFrom(concrete));
  EXPECT_TRUE(concrete->InheritsFrom(TObjetInterfacable::StaticClassType()));
  EXPECT_FALSE(concrete->InheritsFrom(TConcreteCpp::StaticClassType()));
  EXPECT_FALSE(concrete->InheritsFrom(nullptr));
  EXPECT_EQ(ClassInfoDe<Exception>()->Parent(), TObject::StaticClassType());
  EExceptionEssai exception(u"texte");
  EXPECT_EQ(exception.ClassName(), u"EExceptionEssai");
  EXPECT_TRUE(exception.InheritsFrom(ClassInfoDe<Exception>()));

  auto objet = CreerPossede<TConcreteCpp>(false);
  // Seen through the root type, so the answers must come from the instance and not from the static
  // type.
  const TObject& vu = *objet;
  EXPECT_EQ(vu.ClassType(), TConcreteCpp::StaticClassType());
  EXPECT_EQ(vu.ClassName(), u"TConcreteAutreNom");
  EXPECT_TRUE(vu.InheritsFrom(TAbstraite::StaticClassType()));
}

TEST(ClassInfo, FactoriesBuildConstructedInstancesOfTheirOwnHierarchy) {
  const ClassInfo* classe = TConcreteCpp::StaticClassType();
  ASSERT_TRUE(classe->EstInstanciable<TObjetInterfacable>());
  // An auto-free instance: it frees itself through its reference (so it was
  // marked constructed).
  Ref<TObjetInterfacable> objet(classe->Creer<TObjetInterfacable>(true));
  ASSERT_TRUE(objet);
  EXPECT_EQ(objet->ClassType(), classe);
  // Genre is unknown to TObjetInterfacable, hence the cast; 2 proves that the most derived class
  // was built, as TConcrete would give 1.
  EXPECT_EQ(dynamic_cast<TAbstraite*>(objet.get())->Genre(), 2);

  EXPECT_FALSE(TAbstraite::StaticClassType()->EstInstanciable<TObjetInterfacable>());
  EXPECT_EQ(TAbstraite::StaticClassType()->Creer<TObjetInterfacable>(true), nullptr);
  EXPECT_FALSE(TSansFabrique::StaticClassType()->EstInstanciable<TAvecTexte>());

  // The factory returns a raw pointer that the caller owns.
  std::unique_ptr<TAvecTexte> texte(TAvecTexte::StaticClassType()->Creer<TAvecTexte>(u"abc"));
  ASSERT_TRUE(texte);
  EXPECT_EQ(texte->FTexte, u"abc");
  // Asked with another hierarchy's constructor: nothing is built.
  EXPECT_EQ(TAvecTexte::StaticClassType()->Creer<TObjetInterfacable>(true), nullptr);
}

}  // namespace
}  // namespace orv
