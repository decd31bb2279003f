#include "shell/noyau/ServiceTraitementLong.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/rtl/SyncObjs.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

std::atomic<int> gTachesFinies{0};

// A task that runs until it is let go, and remembers its thread.
class TTacheEssai : public TThread {
public:
  // Shared, so that a thread letting the task go keeps the event alive until its signal returns, even
  // when the task has ended and been freed in between.
  std::shared_ptr<TEvent> Liberation = std::make_shared<TEvent>();
  std::atomic<std::thread::id> ThreadTache{};

protected:
  void Execute() override {
    ThreadTache = std::this_thread::get_id();
    Liberation->WaitFor(10000);
    ++gTachesFinies;
  }
};

class TServiceTacheEssai : public TServiceTraitementLongBloquantThreadSecondaire {
public:
  explicit TServiceTacheEssai(bool AEchouer)
      : TServiceTraitementLongBloquantThreadSecondaire(true), FEchouer(AEchouer) {
    auto tache = std::make_unique<TTacheEssai>();
    Tache = tache.get();
    tache->Start();
    FThread = std::move(tache);
  }
  TTacheEssai* Tache;  // while the service holds it
  std::thread::id ThreadTraitement;
  std::thread::id ThreadTacheVu;
  int Traitements = 0;
  int ApresTraitements = 0;

protected:
  void TraiterFinThread() override {
    ++Traitements;
    ThreadTraitement = std::this_thread::get_id();
    ThreadTacheVu = Tache->ThreadTache;
    if (FEchouer) throw Exception(u"résultat illisible");
  }
  void ApresTraitement() override { ++ApresTraitements; }

private:
  bool FEchouer;
};

class ServiceTraitementLong : public testing::Test {
protected:
  ServiceTraitementLong() {
    FBoucle.DefinirInactivite([] { return TServicesApplication::Invoquer(dsiIdle); });
  }
  // A test that failed half-way may leave its service in the idle services: only it is taken out
  // (the services the program's other parts registered stay).
  ~ServiceTraitementLong() override {
    for (const Ref<TServiceTacheEssai>& service : FServices)
      TServicesApplication::Enlever(Ref<IServiceKerbel>(service.get()));
  }
  Ref<TServiceTacheEssai> Service(bool AEchouer) {
    FServices.push_back(Creer<TServiceTacheEssai>(AEchouer));
    return FServices.back();
  }
  TBoucleMessages FBoucle;
  std::vector<Ref<TServiceTacheEssai>> FServices;
};

TEST_F(ServiceTraitementLong, LeResultatEstTraiteSurLeThreadDeLaBoucleUneFoisLaTacheFinie) {
  auto service = Service(false);
  service->Enregistrer();
  EXPECT_TRUE(service->GetActif());
  // While the task runs, a pass answers done and changes nothing.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_EQ(service->Traitements, 0);

  service->Tache->Liberation->SetEvent();
  ASSERT_TRUE(test::TournerBoucleJusqua(
      FBoucle, [&] { return service->Traitements > 0; }, 10000));
  EXPECT_EQ(service->ThreadTraitement, std::this_thread::get_id());
  EXPECT_NE(service->ThreadTacheVu, std::this_thread::get_id());
  EXPECT_EQ(service->ApresTraitements, 1);
  EXPECT_FALSE(service->GetActif());                                                // the thread is freed
  EXPECT_FALSE(TServicesApplication::Enlever(Ref<IServiceKerbel>(service.get())));  // and the service gone
}

TEST_F(ServiceTraitementLong, UnTraitementQuiEchoueLibereQuandMemeLeThreadSansApresTraitement) {
  auto service = Service(true);
  service->Enregistrer();
  service->Tache->Liberation->SetEvent();
  while (!service->Tache->Finished()) std::this_thread::yield();
  ASSERT_TRUE(service->Entrer());
  // Run as the loop runs it, so that the failure is seen: it goes on to the loop's handler.
  EXPECT_THROW(service->Executer(), Exception);
  service->Sortir();
  EXPECT_EQ(service->Traitements, 1);
  EXPECT_EQ(service->ApresTraitements, 0);
  EXPECT_FALSE(service->GetActif());
  EXPECT_FALSE(TServicesApplication::Enlever(Ref<IServiceKerbel>(service.get())));
}

TEST_F(ServiceTraitementLong, LArretAttendLaFinDeLaTacheEtNEntrePasDeuxFois) {
  auto service = Service(false);
  ASSERT_TRUE(service->Entrer());
  EXPECT_FALSE(service->Entrer());
  service->Sortir();
  std::shared_ptr<TEvent> liberation = service->Tache->Liberation;
  std::thread liberateur([liberation] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    liberation->SetEvent();
  });
  // Stopping the idle services deactivates it: that waits for the task's end.
  const int finiesAvant = gTachesFinies;
  service->SetActif(false);
  EXPECT_EQ(gTachesFinies, finiesAvant + 1);
  liberateur.join();
  EXPECT_FALSE(service->GetActif());
  EXPECT_EQ(service->Traitements, 0);
}

}  // namespace
}  // namespace orv
