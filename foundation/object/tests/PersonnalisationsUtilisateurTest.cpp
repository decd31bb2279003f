/*
 * Exercises a registry that holds user customisations by class and name. Registre declares two
 * classes, each paired with a factory, and a lookup can then have a missing object built by that
 * factory, initialised and kept, while ready-made objects can also be added directly. A third
 * class is left undeclared so that the tests can check how lookups and additions treat it.
 */
#include <gtest/gtest.h>

#include "foundation/object/PersonnalisationsUtilisateur.h"

namespace orv {
namespace {

// Shared by all PUColonnes objects and not reset between tests, so a test that reads it must set
// it to zero first.
int gInitialisations = 0;

class PUColonnes : public TPersonnalisationUtilisateur {
  ORV_CLASSE(PUColonnes, TPersonnalisationUtilisateur)
public:
  explicit PUColonnes(String ANom = {}) : TPersonnalisationUtilisateur(1, 0, NP_Fichier, std::move(ANom)) {}
  void Initialiser() override { ++gInitialisations; }
};

class PUFiltres : public TPersonnalisationUtilisateur {
  ORV_CLASSE(PUFiltres, TPersonnalisationUtilisateur)
public:
  explicit PUFiltres(String ANom = {}) : TPersonnalisationUtilisateur(2, 3, NP_Memoire, std::move(ANom)) {}
};

class PUNonDeclaree : public TPersonnalisationUtilisateur {
  ORV_CLASSE(PUNonDeclaree, TPersonnalisationUtilisateur)
public:
  PUNonDeclaree() : TPersonnalisationUtilisateur(0, 0, NP_Aucune) {}
};

// PU must be constructible from a single String. PUNonDeclaree, whose constructor takes no
// argument, does not fit this template.
template <class PU>
class Instanciateur : public TObjetInterfacable, public IInstanciateurPU {
  ORV_CLASSE(Instanciateur, TObjetInterfacable, IInstanciateurPU)
public:
  Instanciateur() : TObjetInterfacable(true) {}
  std::unique_ptr<TPersonnalisationUtilisateur> InstancierPU(const String& ANom) override {
    return CreerPossede<PU>(ANom);
  }
};

class Registre : public TPersonnalisationsUtilisateurSimple {
protected:
  // The order of these two calls matters: listings group objects by class in this order, whatever
  // order the objects were added in.
  void Declarer() override {
    DeclarerPUMultiple(PUColonnes::StaticClassType(), {u"*.col"}, Creer<Instanciateur<PUColonnes>>());
    DeclarerPUMultiple(PUFiltres::StaticClassType(), {}, Creer<Instanciateur<PUFiltres>>());
  }
};

TEST(PersonnalisationsUtilisateur, NamedByJoinedPartsCreatedOnceOnDemandCaseSensitive) {
  auto registre = CreerPossede<Registre>();
  const ClassInfo* colonnes = PUColonnes::StaticClassType();
  const String cle[] = {u"ListeUtilisateurs", u"Principale"};
  gInitialisations = 0;
  TPersonnalisationUtilisateur* pu = registre->GetPUMultiple(colonnes, cle, false, true);
  ASSERT_NE(pu, nullptr);
  EXPECT_EQ(pu->Nom(), u"ListeUtilisateurs/Principale");
  EXPECT_EQ(pu->ClassType(), colonnes);
  // The second lookup must return the same pointer, and the count stays at 1 because the object
  // found is not initialised again.
  EXPECT_EQ(registre->GetPUMultiple(colonnes, cle, false, true), pu);
  EXPECT_EQ(gInitialisations, 1);

  const String autreCasse[] = {u"listeutilisateurs", u"Principale"};
  // Neither lookup may create, as the last argument is false. The third argument decides what a
  // miss does: true gives nullptr, false throws.
  EXPECT_EQ(registre->GetPUMultiple(colonnes, autreCasse, true, false), nullptr);
  try {
    registre->GetPUMultiple(colonnes, autreCasse, false, false);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Objet de classe PUColonnes et de nom listeutilisateurs/Principale introuvable");
  }
  // Never declared: nil, even without permission.
  EXPECT_EQ(registre->GetPUMultiple(PUNonDeclaree::StaticClassType(), cle, false, true), nullptr);
}

TEST(PersonnalisationsUtilisateur, ListsByClassInDeclarationOrderAndLateClassesRefused) {
  auto registre = CreerPossede<Registre>();
  // Added as f1, c1, c2 but listed as c1, c2, f1: PUColonnes is declared first, and within a class
  // the order of addition holds.
  registre->AjouterPUMultiple(CreerPossede<PUFiltres>(u"f1"));
  registre->AjouterPUMultiple(CreerPossede<PUColonnes>(u"c1"));
  registre->AjouterPUMultiple(CreerPossede<PUColonnes>(u"c2"));
  std::vector<String> noms;
  for (auto* pu : registre->ListePUM()) noms.push_back(pu->Nom());
  EXPECT_EQ(noms, (std::vector<String>{u"c1", u"c2", u"f1"}));
  EXPECT_EQ(registre->GetTableauDeClassType(PUFiltres::StaticClassType()).size(), 1u);
  EXPECT_TRUE(registre->GetTableauDeClassType(PUNonDeclaree::StaticClassType()).empty());
  EXPECT_FALSE(registre->GetInstanciateurPU(PUNonDeclaree::StaticClassType()));
  EXPECT_TRUE(registre->GetInstanciateurPU(PUFiltres::StaticClassType()));

  try {
    registre->AjouterPUMultiple(CreerPossede<PUNonDeclaree>());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Déclaration précoce obligatoire");
  }
  // Declarer has already registered PUFiltres, so this is its second declaration and is expected
  // to throw.
  EXPECT_THROW(registre->DeclarerPUMultiple(PUFiltres::StaticClassType(), {}, nullptr), EListError);
}

TEST(PersonnalisationsUtilisateur, UnnamedCustomisationTakesItsClassNameAndNotesChanges) {
  auto pu = CreerPossede<PUNonDeclaree>();
  EXPECT_EQ(pu->Nom(), u"PUNonDeclaree");
  EXPECT_FALSE(pu->Modifie());
  Interroger<INotifieurChangementPU>(pu.get())->NotifierChangement();
  EXPECT_TRUE(pu->Modifie());
  EXPECT_EQ(pu->NaturePersistance(), NP_Aucune);
}

}  // namespace
}  // namespace orv
