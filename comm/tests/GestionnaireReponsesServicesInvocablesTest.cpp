/*
 * Exercises the table that links pending service calls to their subscribers. Adding a subscriber
 * returns an id, responses and exceptions are routed by that id, and ending the exchange frees it.
 * Index -1 marks the final response, and ending id 0 ends every pending exchange. Ids handed out
 * recently are also listed apart, so that they can be abandoned alone. The tests read the order of
 * events from a shared journal.
 */
#include "comm/interlocutor/GestionnaireReponsesServicesInvocables.h"

#include <gtest/gtest.h>

#include <limits>

namespace orv {
namespace {

// Writes down what it is told, one line per call.
class TAbonneJournal : public TObjetInterfacable, public IAbonneReponseServiceInvocable {
  ORV_CLASSE(TAbonneJournal, TObjetInterfacable, IAbonneReponseServiceInvocable)
public:
  // The journal is held by reference, so each test declares it before the manager that keeps the
  // subscribers. The name is a prefix that tells several subscribers apart.
  explicit TAbonneJournal(std::vector<std::string>& AJournal, std::string ANom = "")
      : TObjetInterfacable(true), FJournal(AJournal), FNom(std::move(ANom)) {}
  void SurReponse(int32_t AIndice, const Ref<IInterface>&, const TBytes& ADonnees, uint32_t) override {
    FJournal.push_back(FNom + "SurReponse " + std::to_string(AIndice) + " " + std::to_string(ADonnees.size()));
  }
  void SurException(std::unique_ptr<Exception> AException) override {
    FJournal.push_back(FNom + "SurException " + AException->what());
  }
  void Terminer(bool AEchec, const String& AMessage) override {
    FJournal.push_back(FNom + "Terminer " + std::to_string(AEchec) + " " + UTF8Encode(AMessage));
  }

private:
  std::vector<std::string>& FJournal;
  std::string FNom;
};

// Exposes SetDernierId so that a test can reach the wrap at the largest int32_t without adding two
// billion subscribers.
class TGestionnaireEssai : public TGestionnaireReponsesServicesInvocables {
public:
  using TGestionnaireReponsesServicesInvocables::SetDernierId;
};

// Raises a flag on destruction, which shows that an exception nobody receives is still freed.
class EExceptionSuivie : public Exception {
public:
  explicit EExceptionSuivie(bool& ALiberee) : Exception(u"suivie"), FLiberee(ALiberee) {}
  ~EExceptionSuivie() override { FLiberee = true; }

private:
  bool& FLiberee;
};

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(GestionnaireReponses, IdsRunFromOneAndWrapToOneSkippingPendingOnes) {
  std::vector<std::string> journal;
  auto g = Creer<TGestionnaireEssai>();
  EXPECT_EQ(g->Ajouter(Creer<TAbonneJournal>(journal)), 1);
  EXPECT_EQ(g->Ajouter(Creer<TAbonneJournal>(journal)), 2);
  g->Terminer(2, false, u"");
  g->SetDernierId(kMax - 1);
  EXPECT_EQ(g->Ajouter(Creer<TAbonneJournal>(journal)), kMax);
  // 1 is still pending (a long-lived callback): the next free id is 2.
  EXPECT_EQ(g->Ajouter(Creer<TAbonneJournal>(journal)), 2);
  // Ending id 0 ends all exchanges, so 1 is free again and the next wrap from kMax lands on it.
  // The wrap goes to 1 and not 0, which keeps 0 for this meaning.
  g->Terminer(0, false, u"");
  g->SetDernierId(kMax);
  EXPECT_EQ(g->Ajouter(Creer<TAbonneJournal>(journal)), 1);
}

TEST(GestionnaireReponses, CallbacksKeepTheIdAndTheFinalResponseEndsIt) {
  std::vector<std::string> journal;
  auto g = Creer<TGestionnaireEssai>();
  const int32_t id = g->Ajouter(Creer<TAbonneJournal>(journal));
  g->Repondre(id, 5, nullptr, {1}, 0);
  g->Repondre(id, 5, nullptr, {1, 2}, 0);
  g->Terminer(id, false, u"");
  g->Terminer(id, true, u"tard");          // no longer pending
  g->Repondre(id, -1, nullptr, {}, 0);     // dropped
  EXPECT_EQ(journal, (std::vector<std::string>{"SurReponse 5 1", "SurReponse 5 2", "Terminer 0 "}));

  journal.clear();
  const int32_t id2 = g->Ajouter(Creer<TAbonneJournal>(journal));
  // One call with index -1 does two things: it delivers the three bytes, then ends the exchange
  // without a separate Terminer.
  g->Repondre(id2, -1, nullptr, {7, 7, 7}, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"SurReponse -1 3", "Terminer 0 "}));
  EXPECT_TRUE(g->EstVide());
}

TEST(GestionnaireReponses, ExceptionsEndTheExchangeAndUnknownIdsFreeThem) {
  std::vector<std::string> journal;
  auto g = Creer<TGestionnaireEssai>();
  const int32_t id = g->Ajouter(Creer<TAbonneJournal>(journal));
  g->RepondreException(id, std::make_unique<Exception>(u"distante"));
  EXPECT_EQ(journal, (std::vector<std::string>{"SurException distante", "Terminer 0 "}));
  bool liberee = false;
  // The id ended with the first exception, so this one reaches no subscriber: the journal is not
  // written and the object is destroyed before the call returns.
  g->RepondreException(id, std::make_unique<EExceptionSuivie>(liberee));
  EXPECT_TRUE(liberee);
  EXPECT_TRUE(g->EstVide());
}

TEST(GestionnaireReponses, EndingAllAndAbandoningTheNewIds) {
  std::vector<std::string> journal;
  auto g = Creer<TGestionnaireEssai>();
  g->Terminer(0, true, u"perdu");
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(g->EstVide());

  g->Ajouter(Creer<TAbonneJournal>(journal, "a:"));
  // Empties the list of new ids without ending anything: "a:" stays pending, which is why the
  // abandonment below touches "b:" alone.
  g->OublierNouveauxIds();
  g->Ajouter(Creer<TAbonneJournal>(journal, "b:"));
  g->AbandonnerNouveauxIds(u"écriture impossible");
  EXPECT_EQ(journal, (std::vector<std::string>{"b:Terminer 1 écriture impossible"}));
  g->AbandonnerNouveauxIds(u"encore");  // the list was emptied
  EXPECT_EQ(journal.size(), 1u);

  g->Ajouter(Creer<TAbonneJournal>(journal, "c:"));
  // "a:" and "c:" are the two still pending, and they are told in the order they were added.
  g->Terminer(0, true, u"connexion perdue");
  EXPECT_EQ(journal, (std::vector<std::string>{"b:Terminer 1 écriture impossible", "a:Terminer 1 connexion perdue",
                                               "c:Terminer 1 connexion perdue"}));
  EXPECT_TRUE(g->EstVide());
}

}  // namespace
}  // namespace orv
