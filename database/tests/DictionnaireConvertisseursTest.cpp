/*
 * Runs registered converters through their dictionary and checks which ones run, in what order,
 * and how their failures are gathered. The test converters write their name in a journal owned by
 * the test and then succeed, return an error or raise, as they were told. The dictionary answers
 * with an empty reference when nothing failed, otherwise with one error holding a result per
 * failure. Converters run after reading are registered by name, those run after a table by class.
 */
#include "database/base/DictionnaireConvertisseurs.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

enum TypeIssueConvertisseurEssai { icReussit, icEchoue, icLeve };

// A post-read converter that notes its runs in a shared journal.
class TConvertisseurEssai : public TObjetInterfacable, public IConvertisseurPostLecture {
  ORV_CLASSE(TConvertisseurEssai, TObjetInterfacable, IConvertisseurPostLecture)
public:
  // The journal is held by reference and must outlive the converter, so the tests declare it
  // before the dictionary that owns the converters.
  TConvertisseurEssai(std::vector<String>& AJournal, String ANom, TypeIssueConvertisseurEssai AIssue)
      : TObjetInterfacable(false), FJournal(AJournal), FNom(std::move(ANom)), FIssue(AIssue) {}
  Ref<IErreur> TraiterPostLecture() override {
    // Noted before the outcome is decided, so a converter that raises still shows up as having
    // run.
    FJournal.push_back(FNom);
    if (FIssue == icLeve) throw Exception(u"Conversion de " + FNom + u" impossible");
    if (FIssue == icEchoue) return Creer<TErreur>(true, u"Échec de " + FNom);
    return nullptr;
  }

private:
  std::vector<String>& FJournal;
  String FNom;
  TypeIssueConvertisseurEssai FIssue;
};

// An object that is no post-read converter.
class TObjetNonConvertisseurEssai : public TObjetInterfacable {
  ORV_CLASSE(TObjetNonConvertisseurEssai, TObjetInterfacable)
public:
  TObjetNonConvertisseurEssai() : TObjetInterfacable(false) {}
};

// Gives the messages of the collected failures, without the heading carried by the error itself.
// The error must not be null.
std::vector<String> MessagesConvertisseurs(const Ref<IErreur>& AErreur) {
  std::vector<String> messages;
  for (const Ref<IResultat>& r : AErreur->GetResultats()) messages.push_back(r->GetMessage());
  return messages;
}

TEST(DictionnaireConvertisseurs, EveryConverterRunsInOrderAndFailuresGoUnderTheHeading) {
  std::vector<String> journal;
  TDictionnaireConvertisseurs dictionnaire;
  // The one that raises comes first, so the journal proves that the others still run after it.
  dictionnaire.AjouterConvertisseur(u"A", std::make_unique<TConvertisseurEssai>(journal, u"A", icLeve));
  dictionnaire.AjouterConvertisseur(u"Autre", std::make_unique<TObjetNonConvertisseurEssai>());
  dictionnaire.AjouterConvertisseur(u"B", std::make_unique<TConvertisseurEssai>(journal, u"B", icReussit));
  dictionnaire.AjouterConvertisseur(u"C", std::make_unique<TConvertisseurEssai>(journal, u"C", icEchoue));
  Ref<IErreur> erreur = dictionnaire.TraiterPostLecture();
  EXPECT_EQ(journal, (std::vector<String>{u"A", u"B", u"C"}));
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), String(39, u'-') + u"\r\nCONVERTISSEURS TraiterPostLecture");
  // A raised exception and a returned error end up side by side, in order of running. The object
  // that is no converter adds neither a journal line nor a failure.
  EXPECT_EQ(MessagesConvertisseurs(erreur), (std::vector<String>{u"Conversion de A impossible", u"Échec de C"}));
}

TEST(DictionnaireConvertisseurs, ANameRegisteredTwiceRunsItsFirstConverterOnce) {
  std::vector<String> journal;
  TDictionnaireConvertisseurs dictionnaire;
  dictionnaire.AjouterConvertisseur(u"A", std::make_unique<TConvertisseurEssai>(journal, u"premier", icReussit));
  // The second registration under the name A does not replace the first, and its converter is not
  // run.
  dictionnaire.AjouterConvertisseur(u"A", std::make_unique<TConvertisseurEssai>(journal, u"second", icReussit));
  EXPECT_FALSE(dictionnaire.TraiterPostLecture());
  EXPECT_EQ(journal, std::vector<String>{u"premier"});
}

class TConvertisseurPostTableEssai : public TObjetInterfacable, public IConvertisseurPostTable {
  ORV_CLASSE(TConvertisseurPostTableEssai, TObjetInterfacable, IConvertisseurPostTable)
public:
  TConvertisseurPostTableEssai() : TObjetInterfacable(true) {}
  Ref<IErreur> TraiterPostTable(const ClassInfo* AClasseTable) override {
    // Returns the class name as the error text, so the test can see which class the dictionary
    // passed on.
    return Creer<TErreur>(true, AClasseTable->Nom());
  }
};

TEST(DictionnaireConvertisseurs, WithoutConvertersNothingFails) {
  TDictionnaireConvertisseurs dictionnaire;
  EXPECT_FALSE(dictionnaire.TraiterPostLecture());
  EXPECT_FALSE(dictionnaire.TraiterPostTable(TObjetInterfacable::StaticClassType()));

  dictionnaire.AjouterConvertisseurPostTable(TObjetInterfacable::StaticClassType(),
                                             Creer<TConvertisseurPostTableEssai>());
  EXPECT_FALSE(dictionnaire.TraiterPostTable(TObject::StaticClassType())) << "another class";
  Ref<IErreur> erreur = dictionnaire.TraiterPostTable(TObjetInterfacable::StaticClassType());
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), u"Erreurs");
  EXPECT_EQ(MessagesConvertisseurs(erreur), std::vector<String>{u"TObjetInterfacable"});
}

}  // namespace
}  // namespace orv
