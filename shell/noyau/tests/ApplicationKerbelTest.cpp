/*
 * Checks the order of the application object's steps through the letters the test object writes
 * down: a failing Initialiser skips Executer but still reaches Finaliser ("IF"), and a full run
 * gives "IEAPF". The fixture supplies the loop and a recording information box, which it puts in
 * the extension dictionary shared by the process and takes out after each test. The run that stops
 * the services goes into a child process. The last test needs no fixture and checks how thread
 * names are cut.
 */
#include "shell/noyau/ApplicationKerbel.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <stdexcept>
#include <thread>

#include "foundation/object/Chaines_Objet.h"
#include "platform/rtl/Thread.h"
#include "shell/noyau/tests/EssaiApplication.h"

namespace orv {
namespace {

using test::TAfficheurEssai;
using test::TApplicationEssai;

class ApplicationKerbel : public testing::Test {
protected:
  ApplicationKerbel() {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IAfficheurInformation::IID, Ref<IAfficheurInformation>(FAfficheur.get()));
  }
  ~ApplicationKerbel() override {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IAfficheurInformation::IID);
    TServicesApplication::Finaliser();
  }

  TBoucleMessages FBoucle;
  // Built before the constructor's body runs, which registers it.
  Ref<TAfficheurEssai> FAfficheur = Creer<TAfficheurEssai>();
};

TEST_F(ApplicationKerbel, UnInitialiserQuiEchoueSauteLExecutionMaisPasLaFinalisation) {
  TApplicationEssai application(FBoucle);
  application.SurInitialiser = [] { throw Exception(u"boom"); };
  application.Execute();
  EXPECT_EQ(application.Journal, "IF");  // Executer never ran
  ASSERT_EQ(application.ErreursInitialisation.size(), 1u);
  EXPECT_EQ(application.ErreursInitialisation[0], (std::pair<String, String>{u"Exception", u"boom"}));
  EXPECT_EQ(FAfficheur->Informations, std::vector<String>{u"boom"});
}

TEST_F(ApplicationKerbel, UnObjetQuiNEstPasUneExceptionSortDExecuteApresLaFinalisation) {
  TApplicationEssai application(FBoucle);
  // Not an Exception of this code base, so it is neither recorded as an initialisation error nor
  // shown in a box.
  application.SurInitialiser = [] { throw std::runtime_error("bas niveau"); };
  EXPECT_THROW(application.Execute(), std::runtime_error);
  EXPECT_EQ(application.Journal, "IF");
  EXPECT_TRUE(application.ErreursInitialisation.empty());
  EXPECT_TRUE(FAfficheur->Informations.empty());
}

TEST_F(ApplicationKerbel, UneExtensionAbsenteLeveSaufSiNilEstPermis) {
  TApplicationEssai application(FBoucle);
  Ref<ISurchargeRepertoiresWindows> surcharges;
  // The override service answers as soon as the object is constructed; the event manager below
  // needs Initialiser, which this test never runs.
  application.GetExtension(surcharges, false);
  EXPECT_TRUE(surcharges);
  Ref<IGestionGlobaleEvenements> evenements;
  application.GetExtension(evenements, true);
  EXPECT_FALSE(evenements);  // not before Initialiser
  try {
    application.GetExtension(evenements, false);
    ADD_FAILURE() << "a missing extension must raise";
  } catch (const EExtensionNonSupportee_GraveNePasIgnorer& e) {
    EXPECT_TRUE(e.Message().starts_with(u"Extension non recensée")) << UTF8Encode(e.Message());
  }
}

TEST_F(ApplicationKerbel, LaFermetureEstAnnonceeUneFoisPuisLesServicesCommunsPartent) {
  // Executer stops the application services for the rest of the process.
  test::DansUnEnfant([&](test::TRapportEnfant& ARapport) {
    {
      TApplicationEssai application(FBoucle);
      test::TPiloteEssai pilote(FBoucle);
      application.DefinirPilote(&pilote);
      int notifications = 0;
      bool icuPresente = false;
      // Runs inside Executer, after Initialiser has registered the event manager, hence false: its
      // absence would be an error.
      application.SurAvant = [&] {
        Ref<IGestionGlobaleEvenements> globaux;
        application.GetExtension(globaux, false);
        TypePtrMethode<> abonne;
        abonne.Donnees = &notifications;
        abonne.Appel = [&] {
          ++notifications;
          Ref<IGestionIcu> icu;
          // With true, a missing manager leaves icu null and is reported below, instead of raising
          // inside the broadcast.
          application.GetExtension(icu, true);
          icuPresente = static_cast<bool>(icu);
        };
        globaux->GetGestionnaireInvocateurs().GetInvocateurEvenement<TNotifFermetureApplication>().Ajouter(abonne,
                                                                                                           false);
        application.Terminer();
      };
      application.Execute();
      ARapport.Verifier(notifications == 1, "one closing notice");
      ARapport.Verifier(icuPresente, "the collation manager is still there when the notice comes");
      for (const Guid& guid : {IGestionGlobaleEvenements::IID, IGestionIcu::IID, IAttente::IID,
                               IListePersistanceParametresApplicatif::IID})
        ARapport.Verifier(!TSingletonDictionnaireExtensions::Connait(guid), "a shared service is left");
      ARapport.Verifier(application.Journal == "IEAPF", "steps " + application.Journal);
    }
    // The inner scope has destroyed the application by now; the four services above had to be gone
    // while it still existed.
    ARapport.Verifier(!TSingletonDictionnaireExtensions::Connait(ISurchargeRepertoiresWindows::IID),
                      "the override service leaves with the object");
  });
}

// The main thread's name ("Thread principal") is cut to the 15 bytes the system keeps, never
// inside a character.
TEST(NomThread, LeNomEstCoupeAQuinzeOctetsEntreDeuxCaracteres) {
  struct Cas {
    const char16_t* Nom;
    const char* Lu;
  };
  // The first name has 16 bytes and loses its last letter. In the second each letter takes two
  // bytes in UTF-8: 15 bytes would split the eighth, so seven letters, 14 bytes, remain.
  for (const Cas& cas : {Cas{u"Thread principal", "Thread principa"}, Cas{u"ééééééééé", "ééééééé"}}) {
    std::string lu;
    // Named on a thread of its own, so the test runner's thread keeps its name; join makes lu
    // readable afterwards.
    std::thread([&] {
      NommerThreadCourant(cas.Nom);
      // Room for 15 bytes and the terminating zero.
      char nom[16] = {};
      pthread_getname_np(pthread_self(), nom, sizeof nom);
      lu = nom;
    }).join();
    EXPECT_EQ(lu, cas.Lu);
  }
}

}  // namespace
}  // namespace orv
