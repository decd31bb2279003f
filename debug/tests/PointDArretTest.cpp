/*
 * Checks where each answer to the breakpoint dialog leads and which threads stand still while it
 * shows. Scripted boxes take the place of the real ones and record every request, so titles, texts
 * and button labels can be compared in order. The freeze is measured from inside a box, by
 * watching counters that background threads increase. A last test covers the listing of the
 * process's threads.
 */
#include "debug/contrat/PointDArret.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "debug/tests/BoitesScriptees.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ProcessusSysteme.h"
#include "platform/rtl/SuspensionThreads.h"
#include "platform/rtl/Thread.h"
#include "platform/vcl/BoiteMessageSysteme.h"
#include "platform/win/Systeme.h"

namespace orv {
namespace {

// The dialog adds this to the caller's question; the tests pass only "Vraiment ?".
const String kConfirmationSuite = u"\r\n\r\n(Cliquez sur \"Non\" pour revenir à l'écran précédent)";

TEST(DialoguePointDArret, EachAnswerLeadsWhereTheDeveloperExpects) {
  // Holds the path and number of the running process, so it has to be built at run time.
  const String impossible =
      u"Aucun débugger n'a été détecté.\r\nVeuiller attacher un debugger au processus actuel.\r\n\r\n" +
      CheminExecutable() + u" (" + Format(u"%d", {NumeroProcessusCourant()}) + u")";
  struct Cas {
    const char* Nom;
    std::vector<int32_t> Reponses;
    int32_t Resultat;
    std::vector<String> Titres;
  };
  // Answers are used in order, one per box. With {IDCANCEL, IDNO, IDNO}, the first IDNO refuses
  // the confirmation and brings the dialog back, and the second one continues: three boxes in all.
  const Cas cas[] = {
      {"continue", {IDNO}, PointDArretContinuer, {u"Titre"}},
      {"ignore once confirmed", {IDCANCEL, IDYES}, PointDArretIgnorerToujours, {u"Titre", u"Confirmation"}},
      {"No in the confirmation asks again",
       {IDCANCEL, IDNO, IDNO},
       PointDArretContinuer,
       {u"Titre", u"Confirmation", u"Titre"}},
      {"break without a debugger explains and asks again",
       {IDYES, IDOK, IDNO},
       PointDArretContinuer,
       {u"Titre", u"Opération impossible", u"Titre"}},
  };
  for (const Cas& c : cas) {
    BoitesScriptees boites(c.Reponses);
    EXPECT_EQ(DialoguePointDArret(u"Titre", u"Texte", u"Vraiment ?"), c.Resultat) << c.Nom;
    // Must stop here on a mismatch, since the first box is read next.
    ASSERT_EQ(boites.Titres(), c.Titres) << c.Nom;
    const TDemandeBoiteMessageSysteme& premiere = boites.Vues()[0];
    EXPECT_EQ(premiere.Texte, u"Texte");
    EXPECT_EQ(premiere.Drapeaux, MB_YESNOCANCEL | MB_ICONERROR | MB_TASKMODAL);
    // The labels follow the order Yes, No, Cancel: IDYES breaks, IDNO continues, IDCANCEL asks to
    // ignore from now on.
    EXPECT_EQ(premiere.Libelles, (std::vector<String>{u"Arrêter (INT3)", u"Continuer", u"Tjs ignorer"}));
    for (const TDemandeBoiteMessageSysteme& d : boites.Vues()) {
      if (d.Titre == u"Confirmation") {
        EXPECT_EQ(d.Texte, u"Vraiment ?" + kConfirmationSuite);
        EXPECT_EQ(d.Libelles, (std::vector<String>{u"&Oui", u"&Non"}));
      }
      if (d.Titre == u"Opération impossible") EXPECT_EQ(d.Texte, impossible);
    }
  }
  // Every path, including those that ask again, must bring the count of dialogs back to zero.
  EXPECT_EQ(NombreDialoguesPointDArret(), 0);
}

// A worker started through the run time's threads, counting as fast as it can; with ABloque it
// blocks every signal first, so that nothing can freeze it.
class Compteur : public TThread {
public:
  explicit Compteur(bool ABloque = false) : FBloque(ABloque) {}
  // The thread is stopped and joined here because Execute uses this class's members, which are
  // destroyed right after this body.
  ~Compteur() override {
    Terminate();
    WaitFor();
  }
  std::atomic<uint64_t> Valeur{0};

protected:
  void Execute() override {
    if (FBloque) {
      sigset_t tous;
      sigfillset(&tous);
      // A signal mask belongs to the calling thread, so it is set here and not in the constructor,
      // which runs in the creating thread.
      pthread_sigmask(SIG_BLOCK, &tous, nullptr);
    }
    while (!Terminated()) Valeur.fetch_add(1, std::memory_order_relaxed);
  }

private:
  bool FBloque;
};

// Waits (at most a minute) until the counter passes AAu.
bool Depasse(const std::atomic<uint64_t>& ACompteur, uint64_t AAu) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // The comparison is strict: given the counter's present value, the wait lasts until at least one
  // more increment. A counter that stands still gives false at the deadline instead of hanging the
  // test.
  while (ACompteur.load() <= AAu) {
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(DialoguePointDArret, OnlyTheProgramsOwnWorkersStandStillWhileItShows) {
  Compteur inscrit;
  Compteur sourd(true);
  std::atomic<bool> fin{false};
  std::atomic<uint64_t> etranger{0};
  std::thread autre([&] {
    while (!fin.load()) etranger.fetch_add(1, std::memory_order_relaxed);
  });
  inscrit.Start();
  sourd.Start();
  // Both workers must be seen running first, otherwise an unchanged counter would prove nothing
  // about the freeze.
  ASSERT_TRUE(Depasse(inscrit.Valeur, 0));
  ASSERT_TRUE(Depasse(sourd.Valeur, 0));

  bool fige = false;
  bool autresLibres = false;
  BoitesScriptees boites({IDNO}, [&] {
    const uint64_t avant = inscrit.Valeur.load();
    // The others run on: each counter moves while the registered one does not.
    autresLibres = Depasse(etranger, etranger.load()) && Depasse(sourd.Valeur, sourd.Valeur.load());
    fige = inscrit.Valeur.load() == avant;
  });
  EXPECT_EQ(DialoguePointDArret(u"Titre", u"Texte", u"Vraiment ?"), PointDArretContinuer);
  EXPECT_TRUE(fige);
  EXPECT_TRUE(autresLibres);
  // Once the dialog has returned, the frozen worker must count again.
  EXPECT_TRUE(Depasse(inscrit.Valeur, inscrit.Valeur.load()));
  fin = true;
  autre.join();
}

TEST(SuspensionThreads, TheListHoldsTheCallerOnlyWhenAsked) {
  const std::vector<uint32_t> tous = ListerThreadsProcessus(true);
  const std::vector<uint32_t> autres = ListerThreadsProcessus(false);
  EXPECT_NE(std::find(tous.begin(), tous.end(), GetCurrentThreadId()), tous.end());
  EXPECT_EQ(std::find(autres.begin(), autres.end(), GetCurrentThreadId()), autres.end());
  // Whole vectors are compared, so the order of the threads counts too.
  EXPECT_EQ(tous, ThreadsDuProcessus());
}

}  // namespace
}  // namespace orv
