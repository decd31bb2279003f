/*
 * Drives the five form queries through their free functions, with a scripted service registered,
 * with none registered and from a second thread. InterrogerServicesFiches stores the answers in
 * one shared array that each test then checks. The fixture registers the service in a global
 * dictionary and removes it in TearDown, so the test that expects no service can run after the
 * others.
 */
#include "foundation/affichage/ServicesFiches.h"

#include <gtest/gtest.h>

#include <thread>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"

namespace orv {
namespace {

using test::TServicesFichesScriptes;

bool ReponsesServicesFiches[5];

void InterrogerServicesFiches(TControl* AFiche) {
  ReponsesServicesFiches[0] = SortirDeSaisieEtFermerFiches(AFiche);
  ReponsesServicesFiches[1] = FermerMenusEtFichesAuDessus(AFiche);
  ReponsesServicesFiches[2] = MessageEnAttenteAffiche();
  ReponsesServicesFiches[3] = ListeDeroulanteOuverte();
  ReponsesServicesFiches[4] = FenetrePrincipaleReduite();
}

class ServicesFichesEnregistres : public testing::Test {
protected:
  void SetUp() override {
    FServices->FichesRestees = FServices->FichesFermees = FServices->MessageEnAttente = FServices->ListeOuverte =
        FServices->Reduite = true;
    // Every answer is true by now, so a false in a test cannot come from the script.
    TSingletonDictionnaireExtensions::AjouterExtensions({IServicesFiches::IID}, Ref<IInterface>(FServices));
  }
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IServicesFiches::IID); }

  Ref<TServicesFichesScriptes> FServices = Creer<TServicesFichesScriptes>();
};

TEST_F(ServicesFichesEnregistres, QueriesReachTheService) {
  int fiche = 0;
  // Only the address is recorded and compared; the double never dereferences it.
  TControl* controle = reinterpret_cast<TControl*>(&fiche);
  InterrogerServicesFiches(controle);
  for (bool reponse : ReponsesServicesFiches) EXPECT_TRUE(reponse);
  EXPECT_EQ(FServices->Appels, 5);
  // Two of the five queries take a window, hence two entries.
  EXPECT_EQ(FServices->Fiches, (std::vector<TControl*>{controle, controle}));

  FServices->ListeOuverte = false;
  EXPECT_FALSE(ListeDeroulanteOuverte());
}

TEST(ServicesFichesAbsents, EveryQueryAnswersFalse) {
  InterrogerServicesFiches(nullptr);
  for (bool reponse : ReponsesServicesFiches) EXPECT_FALSE(reponse);
}

class ServicesFichesThreadSecondaire : public ServicesFichesEnregistres {};

TEST_F(ServicesFichesThreadSecondaire, NoWindowsOutsideTheMainThread) {
  // The join ends the writes to the shared array before the loop reads it.
  std::thread([] { InterrogerServicesFiches(nullptr); }).join();
  for (bool reponse : ReponsesServicesFiches) EXPECT_FALSE(reponse);
  // The service is registered here, so zero calls shows that the thread stopped the queries before
  // they reached it.
  EXPECT_EQ(FServices->Appels, 0);
}

}  // namespace
}  // namespace orv
