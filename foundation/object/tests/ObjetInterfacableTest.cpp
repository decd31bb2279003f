/*
 * Pins down the life of a reference-counted object. Built with auto-free on, it is destroyed by
 * its last release; with it off, references are counted but the owner deletes it. A part attached
 * to a container hands its count over, so a reference to either keeps the container alive, and the
 * container's destructor sees to the part. The test classes log their destruction in a journal
 * that belongs to the test and is declared before them, since it must outlive them.
 */
#include "foundation/object/ObjetInterfacable.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/object/Chaines_Objet.h"
#include "platform/rtl/Format.h"

namespace orv {
namespace {

class ITemoin : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6C1B3A52-0D3E-4F0B-9E51-1D2A8F0C7B11}");
  virtual int Valeur() = 0;
};

// Among these classes only the container provides it, so an answer to it shows who replied.
class IAutre : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0B6B2E7C-8C41-4B4D-A5E3-33F0F4C7D9A2}");
};

// Counts its destructions in a journal shared by the test.
class TTemoin : public TObjetInterfacable, public ITemoin {
  ORV_CLASSE(TTemoin, TObjetInterfacable, ITemoin)
public:
  TTemoin(bool AAutoLiberation, std::vector<String>* AJournal, String ANom = u"objet")
      : TObjetInterfacable(AAutoLiberation), FJournal(AJournal), FNom(std::move(ANom)) {}
  ~TTemoin() override {
    // The journal may be null, for tests that do not look at destructions.
    if (FJournal) FJournal->push_back(u"~" + FNom);
  }
  int Valeur() override { return 7; }

private:
  std::vector<String>* FJournal;
  String FNom;
};

// Lends a reference to itself while it is being built.
class TPretEnConstruction : public TTemoin {
  ORV_CLASSE(TPretEnConstruction, TTemoin)
public:
  TPretEnConstruction(bool AAutoLiberation, std::vector<String>* AJournal) : TTemoin(AAutoLiberation, AJournal) {
    // This reference comes and goes inside the constructor. Freeing at its release would destroy
    // an object still being built, even with auto-free on.
    Ref<ITemoin> pret(this);
  }
};

// A container that frees its part when it goes, as every owner of parts does.
class TConteneur : public TObjetInterfacable, public IAutre {
  ORV_CLASSE(TConteneur, TObjetInterfacable, IAutre)
public:
  TConteneur(bool AAutoLiberation, std::vector<String>* AJournal)
      : TObjetInterfacable(AAutoLiberation), FJournal(AJournal) {}
  ~TConteneur() override {
    FJournal->push_back(u"~conteneur");
    if (FPartie) LibererPartie(FPartie);
  }
  bool Attacher(TTemoin* APartie, bool AInterrogerViaConteneur) {
    // A part that already has a container refuses. FPartie then stays as it was, so this
    // destructor does not free a part that belongs elsewhere.
    if (!APartie->AttacherAuConteneur(CommeIInterface(), AInterrogerViaConteneur)) return false;
    FPartie = APartie;
    return true;
  }

private:
  std::vector<String>* FJournal;
  // A plain pointer on purpose: a counted reference to an attached part would count on this
  // container, which could then never reach zero.
  IAvecConteneur* FPartie = nullptr;
};

TEST(ObjetInterfacable, LifeCyclesByAutoFreeFlagAndReferences) {
  struct Cas {
    const char* nom;
    bool autoLiberation;
    bool pretEnConstruction;
    int references;        // references taken then all released
    bool libereApres;      // freed by the last release
  } cas[] = {
      {"auto-free, referenced once", true, false, 1, true},
      {"auto-free, referenced three times", true, false, 3, true},
      {"auto-free, never referenced", true, false, 0, false},
      {"auto-free, lent out while built", true, true, 1, true},
      {"owned, referenced", false, false, 2, false},
      {"owned, lent out while built", false, true, 0, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<String> journal;
    // Created with plain new, as a reference returned by Creer would rule out the cases that start
    // from a count of 0. AfterConstruction, which ends the construction phase, must then be called
    // by hand.
    TTemoin* objet = c.pretEnConstruction ? new TPretEnConstruction(c.autoLiberation, &journal)
                                          : new TTemoin(c.autoLiberation, &journal);
    objet->AfterConstruction();
    EXPECT_TRUE(journal.empty()) << "a count back to 0 while built frees nothing";
    EXPECT_EQ(objet->RefCount(), 0);
    {
      std::vector<Ref<ITemoin>> refs;
      for (int i = 0; i < c.references; ++i) refs.emplace_back(objet);
      if (c.references) {
        EXPECT_EQ(objet->RefCount(), c.references);
      }
    }
    EXPECT_EQ(journal.size(), c.libereApres ? 1u : 0u);
    // When the last release has freed the object, the pointer dangles and must not be used again.
    if (!c.libereApres) {
      EXPECT_EQ(objet->RefCount(), 0);
      delete objet;  // the owner's part (std::unique_ptr in real code)
      EXPECT_EQ(journal.size(), 1u);
    }
  }
}

TEST(ObjetInterfacable, QueryInterfaceAnswersListedInterfacesAndNoInterfaceOtherwise) {
  Ref<TTemoin> objet = Creer<TTemoin>(true, nullptr);
  // Starts non-null, so that the refused query can be seen to clear it.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(objet->QueryInterface(IAutre::IID, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(E_NOINTERFACE, static_cast<HRESULT>(0x80004002u));

  Ref<ITemoin> temoin = Interroger<ITemoin>(objet->CommeIInterface());
  ASSERT_TRUE(temoin);
  EXPECT_EQ(temoin->Valeur(), 7);
  // objet and temoin, 1 + 1 = 2: a successful query leaves exactly one new reference, the one it
  // returns.
  EXPECT_EQ(objet->RefCount(), 2);
  // Identity: IInterface asked from any interface is the same pointer.
  EXPECT_EQ(Interroger<IInterface>(temoin).get(), objet->CommeIInterface());
  EXPECT_TRUE(Supports<IAvecConteneur>(temoin));
  EXPECT_FALSE(Supports<IAutre>(temoin));
  Ref<IAutre> autre;
  EXPECT_FALSE(Supports<IAutre>(temoin, autre));
  EXPECT_FALSE(autre);
  EXPECT_FALSE(Interroger<ITemoin>(static_cast<IInterface*>(nullptr)));
}

TEST(ObjetInterfacable, AttachingHandsTheCountOverToTheContainer) {
  std::vector<String> journal;
  Ref<TConteneur> conteneur = Creer<TConteneur>(true, &journal);
  Ref<TTemoin> partie = Creer<TTemoin>(true, &journal, u"partie");
  Ref<ITemoin> r2(partie.get()), r3(partie.get());
  ASSERT_EQ(partie->RefCount(), 3);

  EXPECT_TRUE(conteneur->Attacher(partie.get(), false));
  EXPECT_EQ(conteneur->RefCount(), 1 + 3);
  EXPECT_EQ(partie->RefCount(), 0);
  EXPECT_EQ(partie->GetConteneur().get(), conteneur->CommeIInterface());
  EXPECT_EQ(conteneur->RefCount(), 4) << "GetConteneur's reference is gone";

  // A second attach changes nothing.
  Ref<TConteneur> autre = Creer<TConteneur>(true, &journal);
  EXPECT_FALSE(partie->AttacherAuConteneur(autre->CommeIInterface(), true));
  EXPECT_EQ(autre->RefCount(), 1);
  EXPECT_EQ(conteneur->RefCount(), 4);
  // Without query-through-container the part answers for itself.
  EXPECT_TRUE(Supports<ITemoin>(r2));
  EXPECT_FALSE(Supports<IAutre>(r2));
  autre = nullptr;
  // Dropping autre logged its own "~conteneur"; cleared so that the last check sees only what the
  // next two releases cause.
  journal.clear();
  // Releases made through the part count on the container: 4 - 2 = 2, held by conteneur and
  // partie.
  r2 = nullptr;
  r3 = nullptr;
  EXPECT_EQ(conteneur->RefCount(), 2);
  EXPECT_TRUE(journal.empty());
}

TEST(ObjetInterfacable, ContainerAndAutoFreePartAreFreedOnceWhicheverReferenceGoesLast) {
  for (bool dernierParLaPartie : {true, false}) {
    SCOPED_TRACE(dernierParLaPartie ? "last reference through the part" : "through the container");
    std::vector<String> journal;
    Ref<TConteneur> conteneur = Creer<TConteneur>(true, &journal);
    Ref<ITemoin> partie = Creer<TTemoin>(true, &journal, u"partie");
    ASSERT_TRUE(conteneur->Attacher(static_cast<TTemoin*>(partie.get()), false));
    if (dernierParLaPartie) {
      // The container lives on through the reference held on its part, which still works.
      conteneur = nullptr;
      EXPECT_TRUE(journal.empty());
      EXPECT_EQ(partie->Valeur(), 7);
      // This release reaches the container, whose destructor frees the part, so the part goes
      // while its own _Release is still running.
      partie = nullptr;
    } else {
      partie = nullptr;
      EXPECT_TRUE(journal.empty());
      conteneur = nullptr;
    }
    EXPECT_EQ(journal, (std::vector<String>{u"~conteneur", u"~partie"}));
  }
}

TEST(ObjetInterfacable, QueryThroughContainerReturnsExactlyTheContainersAnswer) {
  std::vector<String> journal;
  Ref<TConteneur> conteneur = Creer<TConteneur>(true, &journal);
  // An owned part, attached directly and not through Attacher: the container never records it and
  // leaves its destruction to the unique_ptr.
  auto partie = CreerPossede<TTemoin>(false, &journal);
  ASSERT_TRUE(partie->AttacherAuConteneur(conteneur->CommeIInterface(), true));

  Ref<ITemoin> viaPartie(partie.get());
  EXPECT_EQ(conteneur->RefCount(), 2);
  // ITemoin is the part's own interface, but the container answers, and has none.
  EXPECT_FALSE(Supports<ITemoin>(viaPartie));
  Ref<IAutre> autre = Interroger<IAutre>(viaPartie);
  ASSERT_TRUE(autre);
  // Both sides are compared as IAutre pointers, because an object's interfaces can lie at
  // different addresses.
  EXPECT_EQ(static_cast<IAutre*>(conteneur.get()), autre.get());
  EXPECT_EQ(Interroger<IInterface>(viaPartie).get(), conteneur->CommeIInterface());
  viaPartie = nullptr;
  autre = nullptr;
  EXPECT_EQ(conteneur->RefCount(), 1);
  partie.reset();  // owned part: freed by its owner, the container is untouched
  EXPECT_EQ(conteneur->RefCount(), 1);
}

TEST(ObjetInterfacable, LibererDesQuePossible) {
  std::vector<String> journal;
  // Unreferenced: freed at once.
  CreerPossede<TTemoin>(false, &journal, u"a").release()->LibererDesQuePossible();
  EXPECT_EQ(journal, (std::vector<String>{u"~a"}));

  // Referenced: freed by the last release.
  auto b = CreerPossede<TTemoin>(false, &journal, u"b");
  Ref<ITemoin> ref(b.get());
  // The unique_ptr gives the object up first; otherwise it would delete it again after the last
  // release has freed it.
  b.release()->LibererDesQuePossible();
  EXPECT_EQ(journal.size(), 1u);
  ref = nullptr;
  EXPECT_EQ(journal.back(), u"~b");

  // Not yet constructed: only marked.
  auto* c = new TTemoin(false, &journal, u"c");
  c->LibererDesQuePossible();
  EXPECT_EQ(journal.size(), 2u);
  c->AfterConstruction();
  // A temporary reference takes the count from 0 to 1 and back. Though built with false, the
  // marked object is freed by that release.
  Ref<ITemoin>{c};
  EXPECT_EQ(journal.back(), u"~c");

  // During destruction: nothing.
  auto d = CreerPossede<TTemoin>(false, &journal, u"d");
  // Called by hand to put the object in its destruction phase without deleting it, so that the
  // request can be seen to add nothing to the journal.
  d->BeforeDestruction();
  d->LibererDesQuePossible();
  EXPECT_EQ(journal.size(), 3u);
  d.reset();
  EXPECT_EQ(journal.back(), u"~d");
}

TEST(ObjetInterfacable, SecondDestructionIsRefusedNamingTheClass) {
  auto objet = CreerPossede<TTemoin>(false, nullptr);
  objet->BeforeDestruction();
  try {
    objet->BeforeDestruction();
    FAIL() << "second destruction accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur interne : double destruction d'un objet de classe TTemoin.");
  }
  // Destruction begun: a release to zero never starts another one.
  Ref<ITemoin>{objet.get()};
  EXPECT_EQ(objet->RefCount(), 0);
}

TEST(ObjetInterfacable, FreeingAReferencedObjectIsAnInternalError) {
  auto objet = CreerPossede<TTemoin>(false, nullptr);
  objet->_AddRef();  // a reference the owner forgot (never released: it dangles)
#ifdef NDEBUG
  // With NDEBUG the error is written to standard error and the destruction goes on, so the text
  // can be compared. Without it the process dies, which takes a death test.
  testing::internal::CaptureStderr();
  objet.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            UTF8Encode(Format(RS_ObjetReference_S, {u"TTemoin"})) + "\n");
#else
  EXPECT_DEATH(objet.reset(), "TTemoin");
  // Only the death-test child freed it: give the reference back and free it here.
  objet->_Release();
  objet.reset();
#endif
}

TEST(TesterEtConvertir, NarrowsToTheClassOrADescendant) {
  std::vector<String> journal;
  // An instance of a descendant, so that the conversion to TTemoin is tested on more than an exact
  // class match.
  auto pret = CreerPossede<TPretEnConstruction>(false, &journal);
  TObject* objet = pret.get();
  TTemoin* temoin = nullptr;
  EXPECT_TRUE(TesterEtConvertir(objet, temoin));
  EXPECT_EQ(temoin, pret.get());
  // Starts at a non-null value, as temoin does further down, to show that a failed conversion
  // clears its output rather than leaving it alone.
  TConteneur* conteneur = reinterpret_cast<TConteneur*>(1);
  EXPECT_FALSE(TesterEtConvertir(objet, conteneur));
  EXPECT_EQ(conteneur, nullptr);
  TObject* nil = nullptr;
  temoin = reinterpret_cast<TTemoin*>(1);
  EXPECT_FALSE(TesterEtConvertir(nil, temoin));
  EXPECT_EQ(temoin, nullptr);
}

}  // namespace
}  // namespace orv
