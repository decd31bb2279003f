/*
 * Exercises a base class for main windows: its throttled periodic work, its hook before showing,
 * its choice between typing a letter and firing a shortcut, and the messages it receives from
 * other processes. The tests inside this process use a small subclass that counts or forces the
 * hooks, with a manual clock and simulated keys. The last ones start a helper program holding such
 * a window and read its printed lines in order, which shows what it received and when its loop
 * ended.
 */
#include "app/fenetres/KBFenetrePrincipaleCommune.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/loop/CanalLocal.h"
#include "platform/loop/tests/DossierExecutionEssai.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/ProcessusSysteme.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/MessagesInterProcessus.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/ProgrammeExterne.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/forms/I_Saisies.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {
namespace test {
// The window of the main-window base on its own loop (orv_fenetre_principale_essai).
const char* ProgrammeFenetrePrincipaleEssai();
}  // namespace test

namespace {

// Makes the protected hooks observable: two counters for work done and showings, and one switch
// that lets the window claim a key before the menus are searched.
class TFenetreCommuneEssai : public TKBFenetrePrincipaleCommune {
public:
  using TKBFenetrePrincipaleCommune::TKBFenetrePrincipaleCommune;
  int Executions = 0;
  int Affichages = 0;
  bool RaccourciAvant = false;

protected:
  void ExecuterTachePeriodique() override { ++Executions; }
  void AvantAffichage() override { ++Affichages; }
  bool TraiterRaccourciAvant(Word, TShiftState) override { return RaccourciAvant; }
};

// --- Periodic work ---

TEST(TKBFenetrePrincipaleCommune, ThePeriodicWorkRunsAtMostEvery500MsOfTheManualClock) {
  AvancerTemps(0);
  TFenetreCommuneEssai fenetre(nullptr);
  const Ref<IServiceKerbel> service(static_cast<IServiceKerbel*>(&fenetre));
  EXPECT_FALSE(fenetre.GetActif()) << "inactive at creation";
  ASSERT_TRUE(TServicesApplication::Ajouter(service, dsiIdle, psiIndifferent, false));
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(fenetre.Executions, 0) << "nothing runs while the service is inactive";
  // An inactive service gives no due time either, so it does not make the idle loop wake for
  // nothing.
  EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiIdle), std::nullopt);

  fenetre.SetActif(true);
  struct Passe {
    uint64_t Avance;
    int Executions;
  };
  // Idle passes at 0, +100, +500 (still not past the due tick), +600, +1100, +1101.
  const Passe passes[] = {{0, 1}, {100, 1}, {400, 1}, {100, 2}, {500, 2}, {1, 3}};
  // The work runs when the clock is strictly past the due tick, which is the last run plus 500.
  // After the run at 0 the pass at 500 does nothing and the one at 600 runs; the next due tick is
  // 1100, so 1100 does nothing and 1101 runs.
  for (const Passe& p : passes) {
    AvancerTemps(p.Avance);
    EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
    EXPECT_EQ(fenetre.Executions, p.Executions) << "after " << p.Avance;
  }
  // The loop wakes when the work falls due again: once the clock is past the tick kept.
  EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiIdle), LireTickCount() + 501);

  // A nested loop inside the work does not run it again.
  EXPECT_TRUE(fenetre.Entrer());
  EXPECT_FALSE(fenetre.Entrer());
  // Well past the due tick, so the guard alone explains why the count stays at 3.
  AvancerTemps(1000);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(fenetre.Executions, 3);
  fenetre.Sortir();
  // The clock has not moved again: the work that was held back is still due and runs on the first
  // pass after the release.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(fenetre.Executions, 4);
  // The service is registered outside this test and refers to a local window, so it is withdrawn
  // before the window is destroyed.
  TServicesApplication::Enlever(service);
}

TEST(TKBFenetrePrincipaleCommune, BeforeShowingAndWithoutInstanceManager) {
  TFenetreCommuneEssai fenetre(nullptr);
  EXPECT_EQ(fenetre.MessageAmenerAuPremierPlan(), 0u) << "no instance manager on this thread";
  // The stop message is derived from the lower-cased path of the running executable, so any
  // program that knows the path can obtain the same identifier.
  EXPECT_EQ(fenetre.MessageArret(),
            EnregistrerMessageInterProcessus(MinusculesInvariant(UTF8ToString(CheminExecutableProcessusCourant())),
                                             OIP_ArretDemande));
  fenetre.Show();
  EXPECT_EQ(fenetre.Affichages, 1);
  // Hiding must not trigger the hook, and showing again must: the count goes 1, 1, 2.
  fenetre.Hide();
  EXPECT_EQ(fenetre.Affichages, 1);
  fenetre.Show();
  EXPECT_EQ(fenetre.Affichages, 2);
}

TEST(TKBFenetrePrincipaleCommune, ASessionEndRefusedByTheWindowEndsNothing) {
  TFenetreCommuneEssai fenetre(nullptr);
  fenetre.OnCloseQuery = [](TComponent&, bool& APermis) { APermis = false; };
  bool termine = false;
  // The answer goes back to whoever asked for the session to end; false means that one window
  // refused.
  EXPECT_FALSE(ApplicationEssais().DemanderFinSession());
  // The loop was not asked to end: a posted task still runs.
  BoucleEssais().Poster([&] { termine = true; });
  TraiterEvenements();
  EXPECT_TRUE(termine);
}

// --- Fields the user types in, and shortcuts ---

TEST(TKBFenetrePrincipaleCommune, InputControlsAreEditsComboAndListBoxesAndTheHtmlViewer) {
  // The controls are created with the window as owner, so they are freed with it. A null control,
  // as when nothing has the focus, must give false rather than fail.
  TFenetreCommuneEssai fenetre(nullptr);
  struct Cas {
    TControl* Controle;
    bool Saisie;
    const char* Nom;
  };
  const Cas cas[] = {
      {nullptr, false, "nil"},
      {new TEdit(&fenetre), true, "edit"},
      {new TMemo(&fenetre), true, "memo"},
      {new TRichEdit(&fenetre), true, "rich edit"},
      {new TComboBox(&fenetre), true, "combo box"},
      {new TListBox(&fenetre), true, "list box"},
      {new TKBHTMLViewer(&fenetre), true, "HTML viewer"},
      {new TButton(&fenetre), false, "button"},
      {new TKBSkinPanel(&fenetre), false, "panel"},
  };
  for (const Cas& c : cas) EXPECT_EQ(fenetre.EstControleSaisie(c.Controle), c.Saisie) << c.Nom;
}

// A shown window with a menu item of shortcut Q, a frame holding an edit, and a button.
struct FenetreRaccourcisEssai {
  FenetreRaccourcisEssai() {
    fenetre.SetBounds(40, 40, 320, 160);
    auto* element = new TMenuItem(&fenetre);
    element->SetCaption(u"Quitter");
    // A bare letter with no modifier, so the same key is either text or a command depending on
    // what has the focus.
    element->SetShortCut(TShortCut('Q'));
    element->OnClick = [this](TComponent&) { ++clics; };
    menu.Items().Add(*element);
    cadre.SetParent(&fenetre);
    cadre.SetBounds(0, 0, 320, 80);
    // The edit sits in a frame and not directly on the window, so the window has to recognise a
    // field nested deeper than its own children.
    saisie.SetParent(&cadre);
    saisie.SetBounds(10, 10, 200, 24);
    bouton.SetParent(&fenetre);
    bouton.SetBounds(10, 100, 100, 28);
    bouton.SetCaption(u"Bouton");
    fenetre.Show();
    // Focus changes count in the active window, so it is activated before a test moves the focus.
    ActiverFenetre(fenetre);
    TraiterEvenements();
  }
  TFenetreCommuneEssai fenetre{nullptr};
  // Built with the window as owner, which frees them; the window is declared first because these
  // initialisers use it.
  TMainMenu& menu = *new TMainMenu(&fenetre);
  TCustomFrame& cadre = *new TCustomFrame(&fenetre);
  TEdit& saisie = *new TEdit(&fenetre);
  TButton& bouton = *new TButton(&fenetre);
  int clics = 0;
};

TEST(TKBFenetrePrincipaleCommune, ALetterGoesToTheEditOfAFrameAndFiresTheMenuFromAButton) {
  FenetreRaccourcisEssai f;
  f.saisie.SetFocus();
  TraiterEvenements();
  SimulerCaracteres(u"q");
  EXPECT_EQ(f.saisie.Text(), u"q");
  EXPECT_EQ(f.clics, 0);

  f.bouton.SetFocus();
  TraiterEvenements();
  // With the button focused the same letter goes to the menu, and the edit keeps the text it had.
  SimulerTouche('Q');
  EXPECT_EQ(f.clics, 1);
  EXPECT_EQ(f.saisie.Text(), u"q");

  // A rich edit is a field too: the letter is typed, the menu stays still.
  auto& editeur = *new TRichEdit(&f.fenetre);
  editeur.SetParent(&f.fenetre);
  editeur.SetBounds(120, 100, 180, 40);
  editeur.SetFocus();
  TraiterEvenements();
  SimulerCaracteres(u"q");
  EXPECT_EQ(editeur.Text(), u"q");
  EXPECT_EQ(f.clics, 1);
  // Back on the button, where Q was seen to fire the menu, so in the checks below the focus cannot
  // be what holds it back.
  f.bouton.SetFocus();
  TraiterEvenements();

  // While an edit is in progress nothing fires, whatever has the focus.
  TSingletonGestionSaisies::DefinirQuestionEnSaisie([] { return true; });
  SimulerTouche('Q');
  TSingletonGestionSaisies::DefinirQuestionEnSaisie(nullptr);
  EXPECT_EQ(f.clics, 1);

  // The window's own rule comes first, edit or not.
  f.fenetre.RaccourciAvant = true;
  SimulerTouche('Q');
  EXPECT_EQ(f.clics, 1) << "handled by the window, not by the menu";
  f.fenetre.RaccourciAvant = false;

  // A disabled item fires nothing; an action list's shortcut fires too.
  f.menu.Items().Items(0)->SetEnabled(false);
  // The window no longer claims the key, so the disabled state is now the reason why the count
  // stays at 1.
  SimulerTouche('Q');
  EXPECT_EQ(f.clics, 1);
  auto* liste = new TActionList(&f.fenetre);
  auto* action = new TAction(&f.fenetre);
  // The action reaches the window through its list alone: no menu item carries Ctrl+K, so the
  // search has to cover action lists as well as menus.
  action->SetActionList(liste);
  action->SetShortCut(TShortCut(scCtrl | 'K'));
  int executions = 0;
  action->OnExecute = [&](TComponent&) { ++executions; };
  SimulerTouche('K', {ssCtrl});
  EXPECT_EQ(executions, 1);
}

// --- Messages between two consoles (real processes) ---

Ref<TGestionInstancesApplication> GestionConsoleLocale() {
  // Static, because the manager receives the information object by reference and this one outlives
  // the managers built from it.
  static Ref<IInformationApplication> info(Creer<TInformationApplication>(
      true, u"AdminServeurOV", PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 0, 2, 5}, 1, FRANCE, 0));
  return Ref<TGestionInstancesApplication>(Creer<TGestionInstancesApplication>(true, *info, false, 4, u"LOCAL"));
}

TEST(TKBFenetrePrincipaleCommuneProcessus, ASecondConsoleOfTheSessionBringsTheFirstForward) {
  // Declared before the child process, so it is destroyed after it.
  test::DossierExecutionEssai dossier;
  test::ProcessusExterne premiere({test::ProgrammeFenetrePrincipaleEssai()});
  // Waits until the helper says it is ready; a message sent earlier could go out before its window
  // listens.
  ASSERT_EQ(premiere.LireLigne(30000), "pret");

  const uint32_t session = IdentifiantSessionCourante();
  // Another login session's wake-up is heard, and ignored.
  auto gestion = GestionConsoleLocale();
  // Sent on the channel named after the lower-cased instance name, with the number of a session
  // that is not the current one. The next line read after its reception is the one for the real
  // session, so no "premier-plan" came from this one.
  ASSERT_EQ(DiffuserCanalLocal(MinusculesInvariant(gestion->GetNom()), session + 1), 1);
  EXPECT_EQ(premiere.LireLigne(30000), "recu " + std::to_string(session + 1));

  // The second console of this session finds the instance taken and wakes the first.
  String refus;
  // One call does both jobs: it refuses the second instance with a text for the user, and it wakes
  // the first, whose three lines follow.
  EXPECT_FALSE(gestion->VerifierInstanceUnique(1, refus, true));
  EXPECT_EQ(refus, u"Cette application ne peut être lancée qu'une seule fois sur ce poste.");
  EXPECT_EQ(premiere.LireLigne(30000), "recu " + std::to_string(session));
  EXPECT_EQ(premiere.LireLigne(30000), "premier-plan");
  EXPECT_EQ(premiere.LireLigne(30000), "devant");
  // -1 stands for a process that had to be stopped, as opposed to the 0 of one that ended by
  // itself in the tests below.
  EXPECT_EQ(premiere.Arreter(), -1) << "still running until stopped";
}

TEST(TKBFenetrePrincipaleCommuneProcessus, TheStopRequestOfTheProgramFileEndsTheFirstConsolesLoop) {
  test::DossierExecutionEssai dossier;
  test::ProcessusExterne premiere({test::ProgrammeFenetrePrincipaleEssai()});
  ASSERT_EQ(premiere.LireLigne(30000), "pret");
  // Another program's stop request is not this window's.
  DiffuserMessageInterProcessus(
      EnregistrerMessageInterProcessus(UTF8ToString(CheminExecutableProcessusCourant()), OIP_ArretDemande), false);
  // The path in another case is the same request.
  String chemin = UTF8ToString(test::ProgrammeFenetrePrincipaleEssai());
  DiffuserMessageInterProcessus(EnregistrerMessageInterProcessus(MajusculesInvariant(chemin), OIP_ArretDemande), false);
  // Two broadcasts have gone out, but a single reception is printed before the loop ends: the one
  // built from the helper's own path.
  EXPECT_EQ(premiere.LireLigne(30000), "recu 0");
  EXPECT_EQ(premiere.LireLigne(30000), "fin");
  EXPECT_EQ(premiere.LireLigne(30000), "") << "its output ends with the process";
  EXPECT_EQ(premiere.Arreter(), 0);
}

TEST(TKBFenetrePrincipaleCommuneProcessus, TheEndOfTheDesktopSessionEndsTheConsole) {
  test::DossierExecutionEssai dossier;
  // The argument makes the helper go through the end of a session on its own, so this test sends
  // nothing and expects no "recu" line between "pret" and "fin".
  test::ProcessusExterne premiere({test::ProgrammeFenetrePrincipaleEssai(), "fin-session"});
  ASSERT_EQ(premiere.LireLigne(30000), "pret");
  EXPECT_EQ(premiere.LireLigne(30000), "fin");
  EXPECT_EQ(premiere.LireLigne(30000), "") << "its output ends with the process";
  EXPECT_EQ(premiere.Arreter(), 0);
}

}  // namespace
}  // namespace orv
