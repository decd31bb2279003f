/*
 * Checks a dictionary that holds one object per class and may own it. The flag given at
 * registration decides whether emptying the dictionary frees the object, and removal has its own
 * flag to free it or hand it back. Destructors write a letter to a shared journal, which shows
 * what was freed and in which order. A missing class raises unless the call or the dictionary is
 * permissive.
 */
#include "foundation/object/DictionnaireObjetParClasse.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

std::vector<String> journalDictionnaireObjetParClasse;

class TA : public TObject {
  ORV_CLASSE(TA, TObject)
public:
  ~TA() override { journalDictionnaireObjetParClasse.push_back(u"A"); }
};
class TB : public TObject {
  ORV_CLASSE(TB, TObject)
public:
  ~TB() override { journalDictionnaireObjetParClasse.push_back(u"B"); }
};
class TC : public TObject {
  ORV_CLASSE(TC, TObject)
public:
  ~TC() override { journalDictionnaireObjetParClasse.push_back(u"C"); }
};

TEST(DictionnaireObjetParClasse, OwnedObjectsAreFreedLastRegisteredFirst) {
  journalDictionnaireObjetParClasse.clear();
  // Registered without ownership, so it is declared outside the block in order to outlive the
  // dictionary; its own letter is written only after the last check.
  TC nonPossede;
  {
    TDictionnaireObjetParClasse dictionnaire;
    dictionnaire.EnregistrerObjet(TA::StaticClassType(), new TA, true);
    dictionnaire.EnregistrerObjet(TC::StaticClassType(), &nonPossede, false);
    dictionnaire.EnregistrerObjet(TB::StaticClassType(), new TB, true);
    EXPECT_EQ(dictionnaire.Get_(TC::StaticClassType()), &nonPossede);
    TObject* objet = nullptr;
    EXPECT_TRUE(dictionnaire.TryGet_(TB::StaticClassType(), objet));
    EXPECT_EQ(objet->ClassName(), u"TB");

    // The refused candidate stays with the caller, and its destructor adds a second B at the end
    // of the block.
    TB doublon;
    EXPECT_THROW(dictionnaire.EnregistrerObjet(TB::StaticClassType(), &doublon, false), EListError);
    dictionnaire.Vider();
    EXPECT_EQ(journalDictionnaireObjetParClasse, (std::vector<String>{u"B", u"A"}));
    EXPECT_FALSE(dictionnaire.TryGet_(TC::StaticClassType(), objet));
    // TryGet_ resets its result on a miss; the variable still pointed to the TB that Vider had
    // just freed.
    EXPECT_EQ(objet, nullptr);
  }
  // B and A from Vider, then B from the local duplicate, make three.
  EXPECT_EQ(journalDictionnaireObjetParClasse.size(), 3u) << "the duplicate candidate only";
}

TEST(DictionnaireObjetParClasse, MissingClassRaisesUnlessPermissive) {
  TDictionnaireObjetParClasse strict;
  // Caught by hand because the text is checked, which includes the name of the class asked for.
  try {
    strict.Get_(TA::StaticClassType());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Classe non recensée TA");
  }
  // The second argument makes this one call permissive although the dictionary is strict.
  EXPECT_EQ(strict.Get_(TA::StaticClassType(), true), nullptr);
  TDictionnaireObjetParClasse permissif(true);
  EXPECT_EQ(permissif.Get_(TA::StaticClassType()), nullptr);
}

TEST(DictionnaireObjetParClasse, DeEnregistrerFreesOrHandsBackOwnedObjects) {
  journalDictionnaireObjetParClasse.clear();
  TDictionnaireObjetParClasse dictionnaire;
  auto* a = new TA;
  dictionnaire.EnregistrerObjet(TA::StaticClassType(), a, true);
  dictionnaire.EnregistrerObjet(TB::StaticClassType(), new TB, true);
  dictionnaire.DeEnregistrerObjet(TA::StaticClassType(), false);
  dictionnaire.DeEnregistrerObjet(TB::StaticClassType(), true);
  // Only B was freed: the false given for TA ended the dictionary's ownership without destroying
  // the object, which the test must now delete.
  EXPECT_EQ(journalDictionnaireObjetParClasse, (std::vector<String>{u"B"}));
  EXPECT_EQ(dictionnaire.Get_(TA::StaticClassType(), true), nullptr);
  delete a;  // handed back
  dictionnaire.EnregistrerObjet(TA::StaticClassType(), new TA, true);  // the class is free again
}

}  // namespace
}  // namespace orv
