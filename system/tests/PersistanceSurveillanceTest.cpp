#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/rtl/Format.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/RucheRegistre.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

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

// Another program replaces the file as every writer of the console does (a finished copy renamed
// over it), deletes it or creates it again: "remplacer N", "supprimer" or "creer".
constexpr const char* kAutreEcrivain = R"(
import os, sys, tempfile
action, fichier = sys.argv[1], sys.argv[2]
if action == "supprimer":
    os.remove(fichier)
else:
    dossier, nom = os.path.split(fichier)
    fd, copie = tempfile.mkstemp(prefix=".~" + nom + ".", dir=dossier)
    with os.fdopen(fd, "w") as f:
        f.write('<?xml version="1.0"?><ROOT VERSION="1"><S%s/></ROOT>' % sys.argv[3])
    os.rename(copie, fichier)
)";

// Runs the idle services until the subscriber has read AAttendu times (at most 5 s), then a little
// longer to see whether more come.
int AttendreLectures(TAbonneSurveillanceTest& AAbonne, int AAttendu) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (AAbonne.FLectures < AAttendu && std::chrono::steady_clock::now() < limite) {
    TServicesApplication::Invoquer(dsiIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int tour = 0; tour < 4; ++tour) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    TServicesApplication::Invoquer(dsiIdle);
  }
  return AAbonne.FLectures;
}

// With the filter the parameter files use, each replacement by another process is heard once, and
// so are the deletion and the new creation.
TEST(PersistanceSurveillance, EachReplacementByAnotherProcessIsOneSignal) {
  test::DossierTemporaire dossier;
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
  ASSERT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(dossier.Sous("verrous"))), 0);
  const String fichier = dossier.Sous("config.xcfg");
  const std::string chemin = UTF8Encode(fichier);

  auto p = TPersistanceParametresApplicatif::Create(fichier, nullptr, u"1");
  p->EcrireFichier();
  auto abonne = Creer<TAbonneSurveillanceTest>();
  p->SetTraitementModifExterne(Ref<ITraitementModifExternePersistanceApplicatif>(abonne));
  p->SetAvecServiceKerbelSurveillance(true);
  // The worker watches once it has heard a first replacement.
  for (int i = 0; abonne->FLectures == 0 && i < 50; ++i) {
    ASSERT_EQ(test::Executer({"/usr/bin/python3", "-c", kAutreEcrivain, "remplacer", chemin, "0"}), 0);
    AttendreLectures(*abonne, 1);
  }
  ASSERT_GE(abonne->FLectures, 1);
  abonne->FLectures = 0;

  for (int i = 1; i <= 40; ++i) {
    ASSERT_EQ(test::Executer({"/usr/bin/python3", "-c", kAutreEcrivain, "remplacer", chemin, std::to_string(i)}), 0);
    ASSERT_EQ(AttendreLectures(*abonne, i), i) << "write " << i;
  }
  ASSERT_EQ(test::Executer({"/usr/bin/python3", "-c", kAutreEcrivain, "supprimer", chemin}), 0);
  EXPECT_EQ(AttendreLectures(*abonne, 41), 41);
  ASSERT_EQ(test::Executer({"/usr/bin/python3", "-c", kAutreEcrivain, "creer", chemin, "x"}), 0);
  EXPECT_EQ(AttendreLectures(*abonne, 42), 42);
  p->SetAvecServiceKerbelSurveillance(false);
}

}  // namespace

}  // namespace orv
