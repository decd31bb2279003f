/*
 * Runs scheduled tasks made from closures, first in a service created on its own, then in the
 * process-wide scheduler reached through the application services. Each closure counts its calls
 * in a local captured by reference, so the counts show how often a task ran. The second test
 * starts with no scheduler and ends by finalising both the scheduler and the application services.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/object/TachesPlanifiees.h"

namespace orv {
namespace {

class TacheEssai : public TObjetInterfacable, public ITachePlanifieeMin {
  ORV_CLASSE(TacheEssai, TObjetInterfacable, ITachePlanifieeMin)
public:
  explicit TacheEssai(std::function<void()> AAction) : TObjetInterfacable(true), FAction(std::move(AAction)) {}
  void ExecuterTache() override { FAction(); }

private:
  std::function<void()> FAction;
};

Ref<ITachePlanifieeMin> Tache(std::function<void()> AAction) { return Creer<TacheEssai>(std::move(AAction)); }

TEST(TachesPlanifiees, TaskAddedTwiceRunsTwiceAndFailuresNeverKeepTheLoopAwake) {
  Ref<IServiceTachesPlanifiees> service = Creer<TServiceTachesPlanifiees>(true);
  EXPECT_TRUE(service->Executer());  // no task
  int n = 0;
  auto t = Tache([&] { ++n; });
  service->AjouterTache(t);
  service->AjouterTache(Tache([] { throw std::runtime_error("échec"); }));
  service->AjouterTache(t);
  // The failing task sits between the two entries of t: the second entry still runs and the result
  // stays true.
  EXPECT_TRUE(service->Executer());
  EXPECT_EQ(n, 2);
  // Takes out one of the two entries, so the next pass adds a single call: 2 + 1 = 3.
  service->EnleverTache(t);
  service->Executer();
  EXPECT_EQ(n, 3);
}

TEST(TachesPlanifiees, ProcessWideSchedulerRunsThroughTheApplicationServicesUntilFinalised) {
  int idle = 0, principale = 0;
  auto ti = Tache([&] { ++idle; });
  auto tp = Tache([&] { ++principale; });
  TSingletonTachesPlanifiees::Enlever(ti, dsiIdle);  // no scheduler yet: nothing
  TSingletonTachesPlanifiees::Ajouter(ti, dsiIdle);
  TSingletonTachesPlanifiees::Ajouter(tp, dsiBouclePrincApp);
  // No GUI loop: the main-loop scheduler was registered as an idle service.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(idle, 1);
  EXPECT_EQ(principale, 1);

  TSingletonTachesPlanifiees::Finaliser();
  // The idle service is invoked again, but the finalised scheduler no longer runs ti, so its count
  // stays at 1.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(idle, 1);
  TServicesApplication::Finaliser();
}

}  // namespace
}  // namespace orv
