#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/environnement/PersistanceParametresApplicatif.h"
#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/RucheRegistre.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {

namespace {

class TAbonneSurveillanceTest : public TObjetInterfacable, public ITraitementModifExternePersistanceApplicatif {
  ORV_CLASSE(TAbonneSurveillanceTest, TObjetInterfacable, ITraitementModifExternePersistanceApplicatif)
public:
  TAbonneSurveillanceTest() : TObjetInterfacable(true) {}
  void SurModificationExterne(const Ref<IPersistanceParametresApplicatif>&, bool AEcritureEnCours) override {
    if (!AEcritureEnCours) ++FLectures;
  }
  int FLectures = 0;
};

// The watcher, run by the idle services as the console's loop runs them, tells the subscriber of a
// file written by another writer.
TEST(PersistanceSurveillance, AChangeReachesTheSubscriberThroughTheIdleServices) {
  test::DossierTemporaire dossier;
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(dossier.Sous("verrous"))), 0);
  const String fichier = dossier.Sous("partage.xcfg");

  auto p = TPersistanceParametresApplicatif::Create(fichier, nullptr, u"1");
  p->EcrireFichier();
  auto abonne = Creer<TAbonneSurveillanceTest>();
  p->SetTraitementModifExterne(Ref<ITraitementModifExternePersistanceApplicatif>(abonne));
  p->SetAvecServiceKerbelSurveillance(true);
  EXPECT_TRUE(p->GetAvecServiceKerbelSurveillance());

  // The worker may start watching after a first write: the other writer writes until told.
  auto autre = TPersistanceParametresApplicatif::Create(fichier, nullptr, u"1");
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (int i = 0; abonne->FLectures == 0 && std::chrono::steady_clock::now() < limite; ++i) {
    autre->AjouterNoeud(u"S" + IntToStr(i), 0, false);
    autre->EcrireFichier();
    for (int tour = 0; tour < 10 && abonne->FLectures == 0; ++tour) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  EXPECT_GE(abonne->FLectures, 1);

  p->SetAvecServiceKerbelSurveillance(false);
  EXPECT_FALSE(p->GetAvecServiceKerbelSurveillance());
  const int lectures = abonne->FLectures;
  autre->AjouterNoeud(u"Fin", 0, false);
  autre->EcrireFichier();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(abonne->FLectures, lectures);
  // Watching on again after off, then the object goes with its watcher.
  p->SetAvecServiceKerbelSurveillance(true);
}

}  // namespace

}  // namespace orv
