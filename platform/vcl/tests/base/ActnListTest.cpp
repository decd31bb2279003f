#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/ActnList.h"
#include "tests/support/MemeAdresse.h"

namespace orv {
namespace {

TEST(ActionsSansFenetres, UpdateActionsRunsEachOnUpdateOnceInListOrder) {
  TComponent fenetre(nullptr);
  auto& liste = Creer<TActionList>(fenetre);
  std::vector<std::string> ordre;
  TAction* ajoutee = nullptr;
  // d and e share one address: e must not be taken for the freed d.
  auto creer = [&](const char* ANom, bool AMemeAdresse = false) -> TAction& {
    auto& action = AMemeAdresse ? Creer<test::MemeAdresse<TAction>>(fenetre) : Creer<TAction>(fenetre);
    action.SetActionList(&liste);
    action.OnUpdate = [&ordre, ANom](TComponent&) { ordre.push_back(ANom); };
    return action;
  };
  auto& a = creer("a");
  creer("b");
  auto& c = creer("c");
  auto* d = &creer("d", true);
  // b frees d and adds e: neither is updated in this pass.
  liste.Actions(1)->OnUpdate = [&](TComponent&) {
    ordre.push_back("b");
    delete d;
    ajoutee = &creer("e", true);
  };
  liste.UpdateActions();
  EXPECT_EQ(ordre, (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(liste.ActionCount(), 4);
  EXPECT_EQ(liste.Actions(3), ajoutee);
  EXPECT_EQ(static_cast<const void*>(ajoutee), test::MemeAdresse<TAction>::Place());

  ordre.clear();
  liste.Actions(1)->OnUpdate = nullptr;
  c.SetActionList(nullptr);
  liste.UpdateActions();
  EXPECT_EQ(ordre, (std::vector<std::string>{"a", "e"}));
  EXPECT_EQ(&a, liste.Actions(0));
}

// A client of an action that keeps a journal of what it is told.
class TClientJournal : public IClientAction {
public:
  TClientJournal(TBasicAction& AAction, std::vector<std::string>& AJournal, std::string ANom)
      : FAction(&AAction), FJournal(AJournal), FNom(std::move(ANom)) {
    AAction.AjouterClient(*this);
  }
  virtual ~TClientJournal() {
    if (FAction) FAction->RetirerClient(*this);
  }
  void ActionModifiee(TBasicAction&) override {
    FJournal.push_back(FNom);
    if (SurChangement) SurChangement();
  }
  void ActionLiberee(TBasicAction&) override { FAction = nullptr; }
  std::function<void()> SurChangement;

private:
  TBasicAction* FAction;
  std::vector<std::string>& FJournal;
  std::string FNom;
};

TEST(ActionsSansFenetres, ChangeTellsTheClientsSubscribedWhenItBeganAndStillThere) {
  TAction action(nullptr);
  std::vector<std::string> journal;
  TClientJournal premier(action, journal, "premier");
  auto second = std::make_unique<test::MemeAdresse<TClientJournal>>(action, journal, "second");
  std::unique_ptr<TClientJournal> remplacant;
  // The first client frees the second and subscribes a new one at its address: neither is told.
  bool remplace = false;
  premier.SurChangement = [&] {
    if (std::exchange(remplace, true)) return;
    second.reset();
    remplacant = std::make_unique<test::MemeAdresse<TClientJournal>>(action, journal, "remplacant");
  };
  action.SetCaption(u"Arrêter");
  EXPECT_EQ(journal, (std::vector<std::string>{"premier"}));
  EXPECT_EQ(static_cast<const void*>(remplacant.get()), test::MemeAdresse<TClientJournal>::Place());

  journal.clear();
  action.SetEnabled(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"premier", "remplacant"}));
}

// What Execute does with each state: whether OnExecute ran, the answer, and
// the Checked that OnExecute saw and that stays.
struct CasExecute {
  bool Enabled, AutoCheck, Checked;
  int GroupIndex;
  bool AvecGestionnaire;
  bool Lance, Reponse, CocheeVue, CocheeApres;
};

TEST(ActionsSansFenetres, ExecuteFollowsEnabledAndAutoCheck) {
  const CasExecute cas[] = {
      // Enabled AutoCheck Checked Group Handler | ran  answer seen  after
      {false, false, false, 0, true, false, false, false, false},
      {false, true, false, 0, true, false, false, false, false},  // disabled: not even checked
      {true, false, false, 0, true, true, true, false, false},
      {true, true, false, 0, true, true, true, true, true},  // checked before the handler sees it
      {true, true, true, 0, true, true, true, false, false},
      {true, true, true, 3, true, true, true, true, true},       // a checked action of a group stays checked
      {true, true, false, 0, false, false, false, false, true},  // no handler: false, still checked
  };
  for (const CasExecute& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Enabled << c.AutoCheck << c.Checked << c.GroupIndex << c.AvecGestionnaire);
    TAction action(nullptr);
    action.SetEnabled(c.Enabled);
    action.SetAutoCheck(c.AutoCheck);
    action.SetChecked(c.Checked);
    action.SetGroupIndex(c.GroupIndex);
    bool lance = false;
    bool cocheeVue = false;
    if (c.AvecGestionnaire)
      action.OnExecute = [&](TComponent& ASender) {
        EXPECT_EQ(&ASender, &action);
        lance = true;
        cocheeVue = action.Checked();
      };
    EXPECT_EQ(action.Execute(), c.Reponse);
    EXPECT_EQ(lance, c.Lance);
    EXPECT_EQ(cocheeVue, c.CocheeVue);
    EXPECT_EQ(action.Checked(), c.CocheeApres);
  }
}

TEST(ActionsSansFenetres, HandlerMayFreeItsActionAndCheckingOneOfAGroupUnchecksTheOthers) {
  auto* seule = new TAction(nullptr);
  auto compteur = std::make_shared<int>(0);
  seule->OnExecute = [seule, compteur](TComponent&) {
    delete seule;
    ++*compteur;
  };
  EXPECT_TRUE(seule->Execute());
  EXPECT_EQ(*compteur, 1);

  TActionList liste(nullptr);
  std::vector<TAction*> actions;
  for (int groupe : {1, 1, 2, 1}) {
    actions.push_back(new TAction(nullptr));
    actions.back()->SetGroupIndex(groupe);
    actions.back()->SetChecked(true);
    actions.back()->SetActionList(&liste);
  }
  actions[0]->SetChecked(true);  // already checked: nothing changes
  actions[1]->SetChecked(false);
  actions[3]->SetChecked(false);
  actions[1]->SetChecked(true);
  EXPECT_FALSE(actions[0]->Checked());
  EXPECT_TRUE(actions[1]->Checked());
  EXPECT_TRUE(actions[2]->Checked());  // another group
  EXPECT_FALSE(actions[3]->Checked());
}

TEST(ActionsSansFenetres, ListFreesItsActionsOnceAndFindsThemByName) {
  auto fenetre = std::make_unique<TComponent>(nullptr);
  auto liste = std::make_unique<TActionList>(nullptr);
  auto& possedee = Creer<TAction>(*fenetre);
  possedee.SetName(u"ActionServiceWindows");
  possedee.SetActionList(liste.get());
  auto* libre = new TAction(nullptr);
  libre->SetName(u"ActionArreter");
  libre->SetActionList(liste.get());

  EXPECT_EQ(liste->TrouverAction(u"actionarreter"), libre);
  EXPECT_EQ(liste->TrouverAction(u"ActionServiceWindows"), &possedee);
  EXPECT_EQ(liste->TrouverAction(u"Action"), nullptr);

  // Freed by its owner first, the action leaves the list; the list frees the other one.
  fenetre.reset();
  ASSERT_EQ(liste->ActionCount(), 1);
  EXPECT_EQ(liste->Actions(0), libre);
  liste.reset();

  // Freed by the list first, an owned action leaves its owner.
  TComponent autre(nullptr);
  {
    TActionList courte(nullptr);
    Creer<TAction>(autre).SetActionList(&courte);
  }
  EXPECT_EQ(autre.ComponentCount(), 0);
}

}  // namespace
}  // namespace orv
