/*
 * Exercises extensions, objects that answer an interface on behalf of something else, in three
 * settings: a plain dictionary keyed by interface identifier, the process-wide dictionary, and an
 * object that takes extensions as its parts. The service classes write their name to a shared
 * journal when destroyed, so the tests can check what is freed, when and how often. The journal
 * outlives each test, so a test that reads it clears it first.
 */
#include "foundation/object/InterfaceExtensible.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/DeclarerClasses.h"

namespace orv {
namespace {

class IServiceA : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}");
  virtual int A() = 0;
};
class IServiceB : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5E0D4C1A-7F52-4C38-8C2B-6B8B7D0E9A10}");
  virtual int B() = 0;
};
// Has no method of its own: an identifier to ask for, which neither service class provides.
class IServiceC : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A8F3E9D2-1B4C-4E7A-9F60-2D5C8B3A7E41}");
};

std::vector<String> journalInterfaceExtensible;

class TServiceA : public TObjetInterfacable, public IServiceA {
  ORV_CLASSE(TServiceA, TObjetInterfacable, IServiceA)
public:
  // ANom tells instances of this class apart in the journal, where the default one leaves "~a".
  explicit TServiceA(bool AAutoLiberation, String ANom = u"a")
      : TObjetInterfacable(AAutoLiberation), FNom(std::move(ANom)) {}
  ~TServiceA() override { journalInterfaceExtensible.push_back(u"~" + FNom); }
  int A() override { return 1; }

private:
  String FNom;
};

class TServiceB : public TObjetInterfacable, public IServiceB {
  ORV_CLASSE(TServiceB, TObjetInterfacable, IServiceB)
public:
  using TObjetInterfacable::TObjetInterfacable;
  ~TServiceB() override { journalInterfaceExtensible.push_back(u"~b"); }
  int B() override { return 2; }
};

// Answers IServiceC by itself; IServiceA and IServiceB can only come from the extensions attached
// to it.
class TExtensible : public TObjetInterfacableExtensible, public IServiceC {
  ORV_CLASSE(TExtensible, TObjetInterfacableExtensible, IServiceC)
public:
  using TObjetInterfacableExtensible::TObjetInterfacableExtensible;
  ~TExtensible() override { journalInterfaceExtensible.push_back(u"~extensible"); }
};

TEST(DictionnaireExtensions, LookupsByIdentifier) {
  TDictionnaireExtensions dictionnaire;
  EXPECT_TRUE(dictionnaire.EstVide());
  dictionnaire.AjouterExtension(IServiceA::IID, Creer<TServiceA>(true));
  // Entered under B's identifier, but it does not provide IServiceB.
  dictionnaire.AjouterExtension(IServiceB::IID, Creer<TServiceA>(true));
  dictionnaire.AjouterExtension(IServiceC::IID, nullptr);
  EXPECT_FALSE(dictionnaire.Connait(IServiceC::IID)) << "a nil extension is ignored";

  EXPECT_EQ(dictionnaire.Get<IServiceA>()->A(), 1);
  Ref<IServiceA> a;
  EXPECT_TRUE(dictionnaire.TryGet(a));
  EXPECT_TRUE(a);
  // Starts out filled so that the failed TryGet can be seen to empty it.
  Ref<IServiceB> b = Creer<TServiceB>(true);
  EXPECT_FALSE(dictionnaire.TryGet(b));
  EXPECT_FALSE(b) << "cleared first";
  // Connait tells only that the identifier is entered, not that the object behind it answers the
  // interface: IServiceB is known here although its lookups fail.
  EXPECT_TRUE(dictionnaire.Connait(IServiceB::IID));
  // With true a missing interface gives a null reference; without it the same lookup raises.
  EXPECT_FALSE(dictionnaire.Get<IServiceB>(true));
  try {
    dictionnaire.Get<IServiceB>();
    FAIL() << "an entry without the interface accepted";
  } catch (const EExtensionNonSupportee_GraveNePasIgnorer& e) {
    EXPECT_EQ(e.Message(), u"Extension non recensée " + IServiceB::IID.ToString());
  }
  try {
    void* p = nullptr;
    // The untyped lookup raises as well when passed false. IServiceC is missing because the nil
    // entered above left no entry.
    dictionnaire.GetNonType(IServiceC::IID, false, &p);
    FAIL() << "missing extension accepted";
  } catch (const EExtensionNonSupportee_GraveNePasIgnorer& e) {
    EXPECT_EQ(e.Message(), u"Extension non recensée {A8F3E9D2-1B4C-4E7A-9F60-2D5C8B3A7E41}");
  }
}

TEST(DictionnaireExtensions, AnObjectUnderSeveralIdentifiersLeavesUnderAll) {
  journalInterfaceExtensible.clear();
  TDictionnaireExtensions dictionnaire;
  Ref<IInterface> objet = Interroger<IInterface>(Creer<TServiceA>(true));
  // The dictionary takes the object under identifiers it does not implement; only a later typed
  // lookup would notice.
  dictionnaire.AjouterExtensions({IServiceA::IID, IServiceB::IID, IServiceC::IID}, objet);
  dictionnaire.AjouterExtension(Guid::Litteral("{00000000-0000-0000-0000-000000000001}"),
                                Interroger<IInterface>(Creer<TServiceA>(true, u"autre")));
  try {
    // The refused object has no other reference, so it is freed as the exception leaves the call.
    // That is why "~b" comes before "~a" in the journal below.
    dictionnaire.AjouterExtension(IServiceA::IID, Interroger<IInterface>(Creer<TServiceB>(true)));
    FAIL() << "identifier entered twice";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"Doublons non autorisés");
  }
  EXPECT_EQ(dictionnaire.Get<IServiceA>()->A(), 1) << "the first entry stays";

  // Gives up the test's own reference, so that the dictionary holds the last one and the removal
  // really frees the object.
  objet = nullptr;
  // Asking for B alone also drops A and C, since all three lead to the same object; the one named
  // "autre" stays.
  dictionnaire.SupprimerExtension(IServiceB::IID);
  EXPECT_FALSE(dictionnaire.Connait(IServiceA::IID));
  EXPECT_FALSE(dictionnaire.Connait(IServiceB::IID));
  EXPECT_FALSE(dictionnaire.Connait(IServiceC::IID));
  EXPECT_EQ(journalInterfaceExtensible, (std::vector<String>{u"~b", u"~a"}));
  dictionnaire.SupprimerExtension(IServiceB::IID);  // unknown: nothing
  EXPECT_FALSE(dictionnaire.EstVide());
  dictionnaire.Vider();
  EXPECT_TRUE(dictionnaire.EstVide());
  EXPECT_EQ(journalInterfaceExtensible.back(), u"~autre");
}

TEST(SingletonDictionnaireExtensions, EarlyFinalisersLeaveANewEmptyDictionary) {
  TSingletonDictionnaireExtensions::AjouterExtensions({IServiceA::IID},
                                                      Interroger<IInterface>(Creer<TServiceA>(true)));
  EXPECT_TRUE(TSingletonDictionnaireExtensions::Connait(IServiceA::IID));
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  // The early finalisers discard the meta-information registry too, so the foundation's classes
  // are declared again for the tests that follow in this process.
  DeclarerClassesFondation();
  EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(IServiceA::IID));
  EXPECT_TRUE(TSingletonDictionnaireExtensions::GetDictionnaireExtensions().EstVide());
}

TEST(SingletonDictionnaireExtensions, BoundToTheFirstThreadThatUsesIt) {
  // In a fresh process: the binding lasts for the life of the process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The worker goes first and is joined before the main thread tries, so the refusal shows that
  // the binding outlasts the thread that made it. Exit code 0 needs both: the worker served, and
  // the main thread refused with that exact message.
  EXPECT_EXIT(
      {
        bool ouvrierAccepte = false;
        std::thread([&] {
          TSingletonDictionnaireExtensions::AjouterExtensions(
              {IServiceA::IID}, Interroger<IInterface>(Creer<TServiceA>(true)));
          ouvrierAccepte = TSingletonDictionnaireExtensions::Connait(IServiceA::IID);
        }).join();
        String message;
        try {
          TSingletonDictionnaireExtensions::Connait(IServiceA::IID);
        } catch (const Exception& e) {
          message = e.Message();
        }
        std::exit(ouvrierAccepte && message == u"On ne doit pas accéder aux extensions plusieurs threads."
                      ? 0
                      : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ObjetInterfacableExtensible, ExtensionsShareTheObjectsLifeAndQueries) {
  journalInterfaceExtensible.clear();
  Ref<IServiceC> objet = Creer<TExtensible>(true);
  auto* extensible = static_cast<TExtensible*>(objet.get());
  Ref<TServiceA> a = Creer<TServiceA>(true);
  Ref<TServiceB> b = Creer<TServiceB>(true);
  EXPECT_TRUE(extensible->AjouterExtension(IServiceA::IID, a));
  EXPECT_TRUE(extensible->AjouterExtension(IServiceB::IID, b));
  // objet, a and b hold one reference each; each attach moves one over, so the object reads 1 + 1
  // + 1 = 3 and the parts 0.
  EXPECT_EQ(extensible->RefCount(), 3) << "the parts' references now count on the object";
  EXPECT_EQ(a->RefCount(), 0);

  // Refused: the same part under a second identifier, a taken identifier, an
  // interface the part lacks, nil.
  EXPECT_FALSE(extensible->AjouterExtension(IServiceC::IID, a));
  // Nothing else refers to this part, so the refusal frees it when the call is over, hence the
  // lone "~refuse".
  EXPECT_FALSE(extensible->AjouterExtension(IServiceA::IID, Creer<TServiceA>(true, u"refuse")));
  EXPECT_EQ(journalInterfaceExtensible, (std::vector<String>{u"~refuse"}));
  // Kept in a variable this time, so that its count can be read after the refusal.
  Ref<TServiceB> autre = Creer<TServiceB>(true);
  EXPECT_FALSE(extensible->AjouterExtension(IServiceA::IID, autre));
  EXPECT_EQ(autre->RefCount(), 1) << "a refused part is left as it was";
  autre = nullptr;
  EXPECT_FALSE(extensible->AjouterExtension(IServiceB::IID, nullptr));
  EXPECT_EQ(extensible->RefCount(), 3);

  // Queries: on the object, and from one part for the other part.
  EXPECT_EQ(Interroger<IServiceA>(objet)->A(), 1);
  // The query starts from a and is answered by b: once attached, a part gives access to its
  // object's other extensions.
  EXPECT_EQ(Interroger<IServiceB>(Ref<IServiceA>(a.get()))->B(), 2);
  EXPECT_TRUE(Supports<IServiceC>(b));
  // Asked for IInterface, a part gives the object's pointer and not its own, so comparing
  // identities treats part and object as one.
  EXPECT_EQ(Interroger<IInterface>(b).get(), extensible->CommeIInterface());
  EXPECT_TRUE(Supports<IInterfaceExtensible>(a));

  // Each part freed once, with the object, whichever reference goes last.
  journalInterfaceExtensible.clear();
  // Three references count on the object. Dropping objet and b leaves 3 - 2 = 1, held through a,
  // so nothing is freed until a goes.
  objet = nullptr;
  b = nullptr;
  EXPECT_TRUE(journalInterfaceExtensible.empty());
  a = nullptr;
  ASSERT_EQ(journalInterfaceExtensible.size(), 3u);
  EXPECT_EQ(journalInterfaceExtensible[0], u"~extensible");
  // The object logs first, from its own destructor; the order of the two parts after it is left
  // open, so they are counted rather than indexed.
  EXPECT_EQ(std::count(journalInterfaceExtensible.begin(), journalInterfaceExtensible.end(), u"~a"), 1);
  EXPECT_EQ(std::count(journalInterfaceExtensible.begin(), journalInterfaceExtensible.end(), u"~b"), 1);
}

TEST(ObjetInterfacableExtensible, OwnedExtensionsAreLeftToTheirOwners) {
  journalInterfaceExtensible.clear();
  // Built with false, so a count of zero does not free it: the unique_ptr stays its owner. The
  // inner block ends the object's life first, to show that the part survives it.
  auto partie = CreerPossede<TServiceA>(false, u"possedee");
  {
    Ref<TExtensible> objet = Creer<TExtensible>(true);
    EXPECT_TRUE(objet->AjouterExtension(IServiceA::IID, Ref<TServiceA>(partie.get())));
    EXPECT_EQ(Interroger<IServiceA>(objet)->A(), 1);
  }
  EXPECT_EQ(journalInterfaceExtensible, (std::vector<String>{u"~extensible"}));
  partie.reset();
  EXPECT_EQ(journalInterfaceExtensible.back(), u"~possedee");
}

}  // namespace
}  // namespace orv
