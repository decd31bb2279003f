#include "shell/noyau/ApplicationKerbelVcl.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <optional>

#include "platform/loop/SignauxArret.h"
#include "shell/noyau/FormatDateCourte.h"
#include "shell/noyau/tests/EssaiApplication.h"

namespace orv {
namespace {

using test::gMaintenantEssai;
using test::TApplicationEssai;
using test::TPiloteEssai;
using test::TRapportEnfant;
using test::TServiceEssai;

// Each test runs in a child process (the loop's end stops the services for the whole process), on
// a loop over the manual clock, driven by the recording pilot.
struct TBancBoucle {
  TBancBoucle() { gMaintenantEssai = 0; }
  TBoucleMessages Boucle{test::HorlogeEssai};
  TPiloteEssai Pilote{Boucle};
  TApplicationEssai Application{Boucle};
  void Executer() {
    Application.DefinirPilote(&Pilote);
    Application.Execute();
  }
};

TEST(ApplicationKerbelVcl, LaBoucleTourneSansAttendreTantQuUnServiceAEncoreAFaireEtLArretSuitSonOrdre) {
  test::DansUnEnfant([](TRapportEnfant& ARapport) {
    TBancBoucle banc;
    int appels = 0;
    int appelsALaPremiereAttente = -1;
    banc.Pilote.SurAttente = [&] {
      if (appelsALaPremiereAttente < 0) appelsALaPremiereAttente = appels;
    };
    // Answers false twice: the loop must not block before the third call.
    auto service = Ref<IServiceKerbel>(Creer<TServiceEssai>([&] { return ++appels > 2; }));
    banc.Application.SurAvant = [&] {
      TServicesApplication::Ajouter(service, dsiBouclePrincApp, psiIndifferent, true);
    };
    bool arretPrincipalVu = false, arretInactiviteVu = true, ajoutRefuse = false;
    banc.Application.SurApres = [&] {
      arretPrincipalVu = TServicesApplication::GetArretEnCours(dsiBouclePrincApp);
      arretInactiviteVu = TServicesApplication::GetArretEnCours(dsiIdle);
      try {
        TServicesApplication::Ajouter(Creer<TServiceEssai>([] { return true; }), dsiBouclePrincApp, psiIndifferent,
                                      true);
      } catch (const Exception& e) {
        ajoutRefuse = e.Message() == u"Arrêt de l'application en cours...";
      }
    };
    banc.Executer();
    ARapport.Verifier(appelsALaPremiereAttente == 3, "first wait after " + std::to_string(appelsALaPremiereAttente));
    // The pilot's endless wait stands for the stop request; the services then run once more.
    ARapport.Verifier(banc.Pilote.Attentes == std::vector<int>{-1}, "one endless wait");
    ARapport.Verifier(appels == 4, "main-loop services after the loop: " + std::to_string(appels));
    ARapport.Verifier(arretPrincipalVu && !arretInactiviteVu, "main-loop services stopped before, idle ones after");
    ARapport.Verifier(ajoutRefuse, "a main-loop service refused after the stop");
    ARapport.Verifier(TServicesApplication::GetArretEnCours(dsiIdle), "idle services stopped");
    ARapport.Verifier(!TServicesApplication::GetBouclePrincipaleEnCours(), "main-loop flag off");
    ARapport.Verifier(banc.Application.Journal == "IEAPF", "steps " + banc.Application.Journal);
  });
}

TEST(ApplicationKerbelVcl, UnEchecAvantLaBoucleArreteQuandMemeLesDeuxSortesDeServices) {
  struct Cas {
    std::function<void()> Lever;
    std::vector<String> ErreursAttendues;
  };
  const Cas cas[] = {
      {[] { throw EAbort(u"silencieux"); }, {}},
      {[] { throw Exception(u""); }, {}},
      {[] { throw Exception(u"oups"); }, {u"oups"}},
  };
  for (const Cas& c : cas) {
    test::DansUnEnfant([&](TRapportEnfant& ARapport) {
      TBancBoucle banc;
      banc.Application.SurAvant = c.Lever;
      banc.Executer();
      ARapport.Verifier(banc.Application.Erreurs == c.ErreursAttendues, "error boxes");
      ARapport.Verifier(banc.Pilote.Attentes.empty(), "the loop did not run");
      ARapport.Verifier(banc.Boucle.EstTermine(), "terminated");
      ARapport.Verifier(
          TServicesApplication::GetArretEnCours(dsiBouclePrincApp) && TServicesApplication::GetArretEnCours(dsiIdle),
          "both kinds stopped");
      ARapport.Verifier(banc.Application.Journal == "IEAPF", "steps " + banc.Application.Journal);
    });
  }
}

TEST(ApplicationKerbelVcl, UneExceptionDansUnTourVaALEvenementEtLaBouclePoursuit) {
  test::DansUnEnfant([](TRapportEnfant& ARapport) {
    TBancBoucle banc;
    std::vector<String> recues;
    banc.Application.SetOnException([&](const std::exception& AE) { recues.push_back(MessageDe(AE)); });
    bool suiteExecutee = false;
    banc.Application.SurAvant = [&] {
      banc.Boucle.Poster([] { throw Exception(u"tâche en échec"); });
      banc.Boucle.Poster([&] {
        suiteExecutee = true;
        banc.Application.Terminer();
      });
    };
    banc.Executer();
    ARapport.Verifier(recues == std::vector<String>{u"tâche en échec"}, "the exception event got it once");
    ARapport.Verifier(suiteExecutee, "the loop went on");
  });
}

// A stop order received while a box shown before the loop waits (an error at start-up) ends that
// box's nested loop at once, and the application after it, without waiting for the user.
TEST(ApplicationKerbelVcl, UnOrdreDArretPendantUneBoiteAvantLaBoucleTermineLApplication) {
  test::DansUnEnfant([](TRapportEnfant& ARapport) {
    BloquerSignauxArret();
    TBancBoucle banc;
    bool boiteFinie = true;
    banc.Application.SurAvant = [&] {
      kill(getpid(), SIGTERM);
      // Stands for the box: its run ends only with the loop.
      boiteFinie = banc.Boucle.ExecuterJusqua([] { return false; });
    };
    banc.Executer();
    ARapport.Verifier(!boiteFinie, "the box's run ended by the loop's end");
    ARapport.Verifier(banc.Pilote.Attentes.empty(), "the order was read before any wait");
    ARapport.Verifier(banc.Application.Journal == "IEAPF", "steps " + banc.Application.Journal);
  });
}

// A question asked during the initialisation (an option file's at start-up) waits in a nested run:
// a stop order ends it and the application, and once the application object is gone the signals
// have their default action back.
TBoucleMessages* gBoucleQuestionEssai = nullptr;
bool gQuestionFinie = true;

TEST(ApplicationKerbelVcl, UnOrdreDArretPendantUneQuestionDeLInitialisationTermineLApplication) {
  test::DansUnEnfant([](TRapportEnfant& ARapport) {
    BloquerSignauxArret();
    {
      TBancBoucle banc;
      gBoucleQuestionEssai = &banc.Boucle;
      ChainerInitialisationApplication([] {
        kill(getpid(), SIGTERM);
        gQuestionFinie = gBoucleQuestionEssai->ExecuterJusqua([] { return false; });
      });
      banc.Executer();
      ARapport.Verifier(!gQuestionFinie, "the question's run ended by the loop's end");
      ARapport.Verifier(banc.Pilote.Attentes.empty(), "the loop did not wait");
      ARapport.Verifier(banc.Application.Journal == "IEAPF", "steps " + banc.Application.Journal);
    }
    sigset_t masque;
    pthread_sigmask(SIG_BLOCK, nullptr, &masque);
    ARapport.Verifier(!sigismember(&masque, SIGTERM) && !sigismember(&masque, SIGINT), "signals unblocked");
  });
}

// An idle service due every 4 s, as the reconnections are.
class TServiceEcheanceEssai : public TServiceKerbelNonReentrant, public IServiceKerbelEcheance {
  ORV_CLASSE(TServiceEcheanceEssai, TServiceKerbelNonReentrant, IServiceKerbelEcheance)
public:
  TServiceEcheanceEssai(TApplicationKerbelVcl& AApplication, TBoucleMessages& ABoucle)
      : TServiceKerbelNonReentrant(true), FApplication(AApplication), FBoucle(ABoucle) {}
  bool Executer() override {
    if (FBoucle.Maintenant() < FProchaine) return true;
    ++Passages;
    FProchaine += 4000;
    if (Passages == 5) FApplication.Terminer();
    return true;
  }
  std::optional<uint64_t> ProchaineEcheanceMs() override { return FProchaine; }
  int Passages = 0;

private:
  TApplicationKerbelVcl& FApplication;
  TBoucleMessages& FBoucle;
  uint64_t FProchaine = 4000;
};

TEST(ApplicationKerbelVcl, LaBoucleSeReveilleAChaqueEcheanceDUnServiceEtSeulementAlors) {
  test::DansUnEnfant([](TRapportEnfant& ARapport) {
    TBancBoucle banc;
    auto service = Creer<TServiceEcheanceEssai>(banc.Application, banc.Boucle);
    TServicesApplication::Ajouter(Ref<IServiceKerbel>(service.get()), dsiIdle, psiIndifferent, true);
    banc.Executer();
    ARapport.Verifier(service->Passages == 5, "passes: " + std::to_string(service->Passages));
    ARapport.Verifier(gMaintenantEssai == 20000, "clock: " + std::to_string(gMaintenantEssai));
    ARapport.Verifier(banc.Pilote.Attentes == std::vector<int>(5, 4000), "one wake-up per due tick");
  });
}

TEST(FormatDateCourte, SuitLOrdreEtLeSeparateurDeLaLocale) {
  struct Cas {
    const char16_t* Motif;
    const char16_t* Format;
    char16_t Separateur;
  };
  const Cas cas[] = {
      {u"dd/MM/y", u"dd/mm/yyyy", u'/'},     // France
      {u"M/d/yy", u"mm/dd/yyyy", u'/'},      // United States
      {u"y-MM-dd", u"yyyy/mm/dd", u'-'},     // Sweden
      {u"dd.MM.yy", u"dd/mm/yyyy", u'.'},    // Germany
      {u"y. M. d.", u"yyyy/mm/dd", u'.'},    // Korea: the spaces are no separator
      {u"'le' d/M/y", u"dd/mm/yyyy", u'/'},  // quoted text is skipped
      {u"y/dd/MM", u"mm/dd/yyyy", u'/'},     // year first, day before month: month first
      {u"", u"mm/dd/yyyy", u'/'},
  };
  for (const Cas& c : cas) {
    const TypeFormatDateCourte format = FormatDateCourteDepuisMotif(c.Motif);
    EXPECT_EQ(format.Format, c.Format) << UTF8Encode(c.Motif);
    EXPECT_EQ(format.Separateur, c.Separateur) << UTF8Encode(c.Motif);
  }
}

}  // namespace
}  // namespace orv
