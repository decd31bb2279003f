#include "system/threads/AttenteApplication.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "foundation/object/ServicesApplication.h"

namespace orv {
namespace {

// A condition answering a function of its own; records the stop flags it was asked with.
class TConditionAttenteApplicationEssai : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionAttenteApplicationEssai, TObjetInterfacable, IConditionFinDAttente)
public:
  explicit TConditionAttenteApplicationEssai(std::function<bool(bool)> AFin)
      : TObjetInterfacable(true), FFin(std::move(AFin)) {}
  bool EstAtteinte(bool AArretApplication, bool) override {
    if (AArretApplication) ++NbArrets;
    return FFin(AArretApplication);
  }
  int NbArrets = 0;

private:
  std::function<bool(bool)> FFin;
};

// An idle service that counts its passes.
class TServiceInactiviteAttenteEssai : public TServiceKerbelNonReentrant {
public:
  TServiceInactiviteAttenteEssai() : TServiceKerbelNonReentrant(true) {}
  bool Executer() override {
    ++NbPassages;
    return true;
  }
  int NbPassages = 0;
};

class AttenteApplication : public testing::Test {
protected:
  ~AttenteApplication() override { TServicesApplication::Finaliser(); }

  Ref<TConditionAttenteApplicationEssai> Condition(std::function<bool(bool)> AFin) {
    return Creer<TConditionAttenteApplicationEssai>(std::move(AFin));
  }

  TBoucleMessages FBoucle;
  Ref<TAttenteApplicationVcl> FAttente = Creer<TAttenteApplicationVcl>(true, FBoucle);
};

TEST_F(AttenteApplication, UneAttenteFaitTournerLaBoucleEtSesServicesJusquaLaCondition) {
  Ref<TServiceInactiviteAttenteEssai> service(Creer<TServiceInactiviteAttenteEssai>());
  TServicesApplication::Ajouter(Ref<IServiceKerbel>(service), dsiIdle, psiIndifferent, true);
  bool tacheExecutee = false;
  // Another thread posts the task that ends the wait: the loop runs it inside the wait.
  std::thread autre([&] { FBoucle.Poster([&] { tacheExecutee = true; }); });
  FAttente->Attendre(Condition([&](bool) { return tacheExecutee && service->NbPassages > 0; }), 0);
  autre.join();
  EXPECT_TRUE(tacheExecutee);
  EXPECT_FALSE(FAttente->EstEnAttente());
}

TEST_F(AttenteApplication, LesAttentesImbriqueesGardentLaPlusCourtePeriodeEtRendentLaPrecedente) {
  std::vector<int64_t> vues;
  bool interieureFaite = false;
  FAttente->Attendre(Condition([&](bool) {
                       if (!interieureFaite) {
                         interieureFaite = true;
                         vues.push_back(FAttente->DelaiMaxAvantVerif());
                         FAttente->Attendre(Condition([&](bool) {
                                              vues.push_back(FAttente->DelaiMaxAvantVerif());
                                              return true;
                                            }),
                                            1000);
                         vues.push_back(FAttente->DelaiMaxAvantVerif());
                       }
                       return true;
                     }),
                     5000);
  EXPECT_EQ(vues, (std::vector<int64_t>{5000, 1000, 5000}));
  EXPECT_EQ(FAttente->DelaiMaxAvantVerif(), 0);
}

TEST_F(AttenteApplication, LaMinuterieDeReveilSuitLeDelaiDeLAttenteEtLesDemandesDeReveil) {
  struct Cas {
    int64_t Delai;
    bool Demande;
    int64_t Intervalle;
  };
  for (const Cas& cas : {Cas{0, false, 0}, Cas{0, true, 60000}, Cas{5000, true, 5000}, Cas{90000, true, 60000},
                         Cas{5000, false, 5000}}) {
    if (cas.Demande) FAttente->ActiverReveilSurInactiviteLongue();
    int64_t vu = -1;
    FAttente->Attendre(Condition([&](bool) {
                         vu = FAttente->Intervalle();
                         return true;
                       }),
                       cas.Delai);
    EXPECT_EQ(vu, cas.Intervalle) << cas.Delai << (cas.Demande ? " with a request" : "");
    if (cas.Demande) FAttente->DesactiverReveilSurInactiviteLongue();
    FBoucle.TraiterPret();
    EXPECT_EQ(FAttente->Intervalle(), 0);
  }
  // A 5000 wait inside an 8000 one gives 8000 back when it ends.
  std::vector<int64_t> vus;
  FAttente->Attendre(Condition([&](bool) {
                       FAttente->Attendre(Condition([&](bool) {
                                            vus.push_back(FAttente->Intervalle());
                                            return true;
                                          }),
                                          5000);
                       vus.push_back(FAttente->Intervalle());
                       return true;
                     }),
                     8000);
  EXPECT_EQ(vus, (std::vector<int64_t>{5000, 8000}));
  // Once the loop has ended, the timer stays stopped.
  FAttente->ActiverReveilSurInactiviteLongue();
  FBoucle.Terminer();
  int64_t apresArret = -1;
  FAttente->Attendre(Condition([&](bool) {
                       apresArret = FAttente->Intervalle();
                       return true;
                     }),
                     5000);
  EXPECT_EQ(apresArret, 0);
  FAttente->DesactiverReveilSurInactiviteLongue();
}

TEST_F(AttenteApplication, UnReveilDUnAutreThreadFaitReposerLaQuestion) {
  std::atomic<bool> fin{false};
  std::thread autre([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fin = true;
    FAttente->Reveiller();
  });
  FAttente->Attendre(Condition([&](bool) { return fin.load(); }), 0);  // no period: only the wake-up
  autre.join();
}

TEST_F(AttenteApplication, LaDemandeDeReveilSurInactiviteLongueArmeLaBoucle) {
  FAttente->ActiverReveilSurInactiviteLongue();
  FBoucle.TraiterPret();  // the request reaches the loop as a task
  ASSERT_TRUE(FBoucle.DelaiProchaineEcheance());
  EXPECT_LE(*FBoucle.DelaiProchaineEcheance(), static_cast<uint64_t>(LongueInactiviteMs));
  FAttente->DesactiverReveilSurInactiviteLongue();
  FBoucle.TraiterPret();
  EXPECT_FALSE(FBoucle.DelaiProchaineEcheance());
}

TEST_F(AttenteApplication, ApresLaFinDeLaBoucleLaConditionEstInterrogeeAvecLArret) {
  FBoucle.Terminer();
  // A condition that accepts the stop ends the wait at once.
  auto accepte = Condition([](bool AArret) { return AArret; });
  FAttente->Attendre(accepte, 0);
  EXPECT_EQ(accepte->NbArrets, 1);
  // One that refuses it still gets the loop's work done: a posted task ends it.
  bool tache = false;
  FBoucle.Poster([&] { tache = true; });
  FAttente->Attendre(Condition([&](bool) { return tache; }), 0);
  EXPECT_TRUE(tache);
}

}  // namespace
}  // namespace orv
