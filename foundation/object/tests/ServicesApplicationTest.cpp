#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/object/ServicesApplication.h"

namespace orv {
namespace {

// A service whose run is a function; it records itself in a journal.
class ServiceEssai : public TServiceKerbelNonReentrant {
public:
  ServiceEssai(std::string ANom, std::string& AJournal, std::function<bool()> AExecuter = nullptr)
      : TServiceKerbelNonReentrant(true), Nom(std::move(ANom)), Journal(AJournal), FExecuter(std::move(AExecuter)) {}
  ~ServiceEssai() override { Journal += "~" + Nom; }
  bool Executer() override {
    Journal += Nom;
    return FExecuter ? FExecuter() : true;
  }
  std::string Nom;
  std::string& Journal;

private:
  std::function<bool()> FExecuter;
};

Ref<IServiceKerbel> Service(std::string ANom, std::string& AJournal, std::function<bool()> AExecuter = nullptr) {
  return Creer<ServiceEssai>(std::move(ANom), AJournal, std::move(AExecuter));
}

class ServicesApplication : public testing::Test {
protected:
  void TearDown() override {
    TServicesApplication::Finaliser();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }
  std::string journal;
};

TEST_F(ServicesApplication, PrioritiesThenRegistrationOrderAndReRegistrationMovesTheService) {
  auto a = Service("a", journal), b = Service("b", journal), c = Service("c", journal);
  EXPECT_TRUE(TServicesApplication::Ajouter(a, dsiIdle, psiEnDernier, true));
  EXPECT_TRUE(TServicesApplication::Ajouter(b, dsiIdle, psiIndifferent, true));
  EXPECT_TRUE(TServicesApplication::Ajouter(c, dsiIdle, psiIndifferent, true));
  EXPECT_FALSE(TServicesApplication::Ajouter(b, dsiIdle, psiEnPremier, true));  // moved, not doubled
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal, "bca");

  EXPECT_TRUE(TServicesApplication::Enlever(b));
  EXPECT_FALSE(TServicesApplication::Enlever(b));
  journal.clear();
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "ca");
}

TEST_F(ServicesApplication, MainLoopServicesRunAsIdleOnesWhileNoGuiLoopRuns) {
  auto s = Service("s", journal);
  TServicesApplication::Ajouter(s, dsiBouclePrincApp, psiIndifferent, true);
  TServicesApplication::Invoquer(dsiIdle);
  TServicesApplication::Invoquer(dsiBouclePrincApp);  // also goes to the idle lists
  EXPECT_EQ(journal, "ss");

  TServicesApplication::SetBouclePrincipaleEnCours(true);
  TServicesApplication::Ajouter(s, dsiBouclePrincApp, psiIndifferent, true);
  journal.clear();
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "");
  TServicesApplication::Invoquer(dsiBouclePrincApp);
  EXPECT_EQ(journal, "s");
}

TEST_F(ServicesApplication, ResultIsTheAndOfActiveServicesAndFailuresAreDropped) {
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));  // none
  auto inactif = Service("i", journal, [] { return false; });
  TServicesApplication::Ajouter(inactif, dsiIdle, psiEnPremier, false);
  auto echoue = Service("e", journal, []() -> bool { throw EConvertError(u"échec"); });
  TServicesApplication::Ajouter(echoue, dsiIdle, psiIndifferent, true);
  auto fait = Service("f", journal);
  TServicesApplication::Ajouter(fait, dsiIdle, psiEnDernier, true);
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal, "ef");

  auto pasFini = Service("p", journal, [] { return false; });
  TServicesApplication::Ajouter(pasFini, dsiIdle, psiEnDernier, true);
  journal.clear();
  EXPECT_FALSE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(journal, "efp");  // the failing service ran again: its run count was restored
}

// Services built on the common base that change its flag or its guard: the pass asks them, even
// though it runs the common flag and guard of the others without calling through the interface.
class ServiceToujoursInactif : public ServiceEssai {
public:
  using ServiceEssai::ServiceEssai;
  bool GetActif() override { return false; }
};
class ServiceSansEntree : public ServiceEssai {
public:
  using ServiceEssai::ServiceEssai;
  bool Entrer() override { return false; }
};
class ServiceSortiesComptees : public ServiceEssai {
public:
  using ServiceEssai::ServiceEssai;
  void Sortir() override {
    Journal += "/";
    ServiceEssai::Sortir();
  }
};
// Keeps the common ones under their own names: still the common flag and guard.
class ServiceReprenantLesSiens : public ServiceEssai {
public:
  using ServiceEssai::Entrer;
  using ServiceEssai::GetActif;
  using ServiceEssai::ServiceEssai;
};

TEST_F(ServicesApplication, AServiceThatChangesTheCommonFlagOrGuardIsAskedForThem) {
  auto commun = Creer<ServiceEssai>("c", journal);
  auto inactif = Creer<ServiceToujoursInactif>("i", journal);
  auto sansEntree = Creer<ServiceSansEntree>("e", journal);
  auto sorties = Creer<ServiceSortiesComptees>("s", journal);
  auto repris = Creer<ServiceReprenantLesSiens>("r", journal);
  // Not built by Creer: the pass cannot know its class, and asks it.
  Ref<ServiceEssai> sansCreer(new ServiceEssai("p", journal));
  sansCreer->AfterConstruction();
  EXPECT_TRUE(commun->GardeCommune());
  EXPECT_TRUE(repris->GardeCommune());
  EXPECT_FALSE(inactif->GardeCommune());
  EXPECT_FALSE(sansEntree->GardeCommune());
  EXPECT_FALSE(sorties->GardeCommune());
  EXPECT_FALSE(sansCreer->GardeCommune());
  for (const Ref<IServiceKerbel>& service :
       std::initializer_list<Ref<IServiceKerbel>>{commun, inactif, sansEntree, sorties, repris, sansCreer})
    TServicesApplication::Ajouter(service, dsiIdle, psiIndifferent, true);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "cs/rp");

  // The common guard is held during the run: a nested pass skips the running service.
  journal.clear();
  auto imbrique = Creer<ServiceEssai>("n", journal, [&] {
    TServicesApplication::Invoquer(dsiIdle);
    return true;
  });
  TServicesApplication::Finaliser();
  TServicesApplication::Ajouter(imbrique, dsiIdle, psiIndifferent, true);
  TServicesApplication::Ajouter(commun, dsiIdle, psiIndifferent, true);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "ncc");
  TServicesApplication::Finaliser();
}

TEST_F(ServicesApplication, ForeignExceptionPropagatesAfterTheServiceIsLeft) {
  auto s = Service("s", journal, []() -> bool { throw std::runtime_error("autre"); });
  TServicesApplication::Ajouter(s, dsiIdle, psiIndifferent, true);
  EXPECT_THROW(TServicesApplication::Invoquer(dsiIdle), std::runtime_error);
  EXPECT_TRUE(s->Entrer());  // not left running
  s->Sortir();
}

TEST_F(ServicesApplication, NestedInvocationSkipsTheRunningServiceAndRunsTheOthers) {
  bool imbrique = false;
  auto a = Service("a", journal, [&] {
    if (!imbrique) {
      imbrique = true;  // a modal window's loop inside the service
      EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
    }
    return true;
  });
  auto b = Service("b", journal);
  TServicesApplication::Ajouter(a, dsiIdle, psiIndifferent, true);
  TServicesApplication::Ajouter(b, dsiIdle, psiIndifferent, true);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "abb");
}

TEST_F(ServicesApplication, ServicesAddedOrRemovedDuringAPassDoNotChangeIt) {
  auto c = Service("c", journal);
  auto nouveau = Service("n", journal);
  auto a = Service("a", journal, [&] {
    TServicesApplication::Enlever(c);
    TServicesApplication::Ajouter(nouveau, dsiIdle, psiIndifferent, true);
    return true;
  });
  TServicesApplication::Ajouter(a, dsiIdle, psiIndifferent, true);
  TServicesApplication::Ajouter(c, dsiIdle, psiIndifferent, true);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "ac");
}

// A priority's services are those its list holds when the priority starts: what a service of an
// earlier priority adds to or removes from a later one counts in the same pass, and between two
// passes every change counts (the idle pass keeps a copy of the lists while they do not change).
TEST_F(ServicesApplication, ChangesToALaterPriorityDuringAPassCountInIt) {
  auto dernier = Service("d", journal);
  auto retire = Service("r", journal);
  auto ajoute = Service("n", journal);
  auto premier = Service("p", journal, [&] {
    if (journal == "p") {
      TServicesApplication::Enlever(retire);
      TServicesApplication::Ajouter(ajoute, dsiIdle, psiEnDernier, true);
    }
    return true;
  });
  TServicesApplication::Ajouter(premier, dsiIdle, psiEnPremier, true);
  TServicesApplication::Ajouter(retire, dsiIdle, psiIndifferent, true);
  TServicesApplication::Ajouter(dernier, dsiIdle, psiEnDernier, true);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "pdn");
  journal.clear();
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(journal, "pdn");
  struct Cas {
    const char* Nom;
    std::function<void()> Changer;
    const char* Attendu;
  } cas[] = {
      {"retiré", [&] { TServicesApplication::Enlever(dernier); }, "pn"},
      {"remis en premier", [&] { TServicesApplication::Ajouter(dernier, dsiIdle, psiEnPremier, true); }, "pdn"},
      {"inactif", [&] { dernier->SetActif(false); }, "pn"},
      {"réactivé", [&] { dernier->SetActif(true); }, "pdn"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Changer();
    journal = "x";  // the first service changes nothing more
    TServicesApplication::Invoquer(dsiIdle);
    EXPECT_EQ(journal, std::string("x") + c.Attendu);
  }
}

// The pass reaches services through plain pointers: one the registry alone held, dropped during
// the pass (removed, or every list finalised), lives until the pass ends.
TEST_F(ServicesApplication, AServiceDroppedDuringAPassIsFreedWhenThePassEnds) {
  for (const bool finaliser : {false, true}) {
    journal.clear();
    Ref<IServiceKerbel> c = Service("c", journal);
    IServiceKerbel* pc = c.get();
    auto a = Service("a", journal, [&] {
      if (finaliser)
        TServicesApplication::Finaliser();
      else
        TServicesApplication::Enlever(Ref<IServiceKerbel>(pc));
      return true;
    });
    TServicesApplication::Ajouter(a, dsiIdle, psiIndifferent, true);
    TServicesApplication::Ajouter(c, dsiIdle, psiIndifferent, true);
    c = nullptr;
    TServicesApplication::Invoquer(dsiIdle);
    EXPECT_EQ(journal, "ac~c") << (finaliser ? "finalised" : "removed");
    TServicesApplication::Finaliser();
  }
}

TEST_F(ServicesApplication, MainLoopConditionRunsTheMainLoopServicesOnlyWhenProcessingIsAllowed) {
  TServicesApplication::SetBouclePrincipaleEnCours(true);
  bool fini = false;
  auto s = Service("s", journal, [&] { return fini; });
  TServicesApplication::Ajouter(s, dsiBouclePrincApp, psiIndifferent, true);
  Ref<IConditionFinDAttente> condition = ConditionAttenteBouclePrincipale();
  EXPECT_FALSE(condition->EstAtteinte(false, false));
  EXPECT_EQ(journal, "");
  EXPECT_TRUE(condition->EstAtteinte(false, true));  // not done: the loop must not block
  fini = true;
  EXPECT_FALSE(condition->EstAtteinte(true, true));
  EXPECT_EQ(journal, "ss");
}

// Stopping lasts for the life of the process: checked in a child process.
TEST(ServicesApplicationArret, StoppedTriggerRefusesServicesAndRunsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::string journal;
        auto s = Service("s", journal);
        TServicesApplication::Ajouter(s, dsiIdle, psiIndifferent, true);
        s = nullptr;
        TServicesApplication::Arreter(dsiIdle);
        if (journal != "~s") _exit(1);  // deactivated, dropped and freed
        if (!TServicesApplication::GetArretEnCours(dsiIdle) ||
            TServicesApplication::GetArretEnCours(dsiBouclePrincApp))
          _exit(2);
        try {
          TServicesApplication::Ajouter(Service("t", journal), dsiIdle, psiIndifferent, true);
          _exit(3);
        } catch (const Exception& e) {
          if (e.Message() != u"Arrêt de l'application en cours...") _exit(4);
        }
        // The other trigger works until it is stopped too (its services land in
        // the stopped idle lists, which nobody empties again).
        TServicesApplication::SetBouclePrincipaleEnCours(true);
        auto m = Service("m", journal);
        TServicesApplication::Ajouter(m, dsiBouclePrincApp, psiIndifferent, true);
        TServicesApplication::Invoquer(dsiBouclePrincApp);
        if (journal != "~s~tm") _exit(5);
        TServicesApplication::Arreter(dsiBouclePrincApp);
        if (m->GetActif() || !TServicesApplication::Invoquer(dsiBouclePrincApp) || journal != "~s~tm") _exit(6);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orv
