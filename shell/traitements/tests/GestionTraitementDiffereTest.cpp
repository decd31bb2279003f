/*
 * Drives the manager of deferred treatments, which keeps one queue for the idle trigger and one
 * for the main loop, and runs at most one ready treatment per pass. Journal treatments write a
 * letter when they run, so a string shows what ran and in which order, and the test sets their
 * answers after queuing them. Passes are started directly with ExecuterTraitement or through the
 * application services, as the loop does. In these tests a pass answers false when it ran a
 * treatment and others remain queued, and true otherwise. The later tests cover owned senders,
 * menu items, the treatment that waits for windows to close, and the accessor.
 */
#include "shell/traitements/ImplGestionTraitementDiffere.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Menus.h"
#include "shell/traitements/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"
#include "shell/traitements/tests/EssaiTraitements.h"

namespace orv {
namespace {

// A treatment that writes its letter in a journal when it runs and answers what the test set.
class TTraitementJournal : public TTraitementDiffere {
public:
  TTraitementJournal(std::string& AJournal, char ALettre, StringView AIdentifiant = {})
      : TTraitementDiffere(true, AIdentifiant), FJournal(AJournal), FLettre(ALettre) {}

  bool Executer() override {
    FJournal += FLettre;
    if (Travail) Travail();
    return true;
  }
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override {
    if (EtatLeve) throw Exception(u"état");
    // Left unset, the answer is the base class's, which runs the treatment normally and drops it
    // once the application has terminated.
    return Etat ? *Etat : TTraitementDiffere::GetEtatExecution(AApplicationTerminee);
  }
  bool TraiterException(bool AEnExecution, const Exception&) override {
    // X marks a failure of the run, E one of the state query. The answer matters for the state
    // query: true lets the walk go on, false lets the exception leave the pass.
    Exceptions += AEnExecution ? 'X' : 'E';
    return ExceptionTraitee;
  }
  bool ExecutionNonBloquante() override { return NonBloquante; }

  std::function<void()> Travail;
  std::optional<TypeEtatTraitementDiffere> Etat;
  bool EtatLeve = false;
  bool ExceptionTraitee = false;
  bool NonBloquante = false;
  std::string Exceptions;

private:
  std::string& FJournal;
  char FLettre;
};

class GestionTraitementDiffere : public test::TBoucleTraitementsEssai {
protected:
  // Runs before the base fixture's members go, so the manager leaves the services while the loop
  // is still registered. For a test that called Terminer itself this is only a repeat.
  ~GestionTraitementDiffere() override { FGestion->Terminer(); }

  // The reference returned lets a test set the treatment's answers after queuing, as nothing runs
  // before a pass, and read its Exceptions once it has left the queue.
  Ref<TTraitementJournal> Ajouter(char ALettre, bool ABouclePrincipale = false, StringView AIdentifiant = {}) {
    Ref<TTraitementJournal> traitement = Creer<TTraitementJournal>(FJournal, ALettre, AIdentifiant);
    FGestion->Ajouter(traitement, ABouclePrincipale);
    return traitement;
  }

  std::string FJournal;
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
};

TEST_F(GestionTraitementDiffere, APassRunsOneReadyTreatmentInArrivalOrder) {
  EXPECT_TRUE(FGestion->ExecuterTraitement(false));
  EXPECT_FALSE(FGestion->TimerActif());

  Ajouter('A');
  Ajouter('B');
  Ajouter('C');
  EXPECT_TRUE(FGestion->TimerActif());
  // The main-loop queue is another queue: nothing there.
  EXPECT_TRUE(FGestion->ExecuterTraitement(true));
  EXPECT_EQ(FJournal, "");

  // After A and after B something is still queued, so the passes answer false and the timer stays
  // on; C empties the queue, which gives true and stops the timer.
  std::vector<bool> resultats;
  for (int i = 0; i < 3; ++i) {
    resultats.push_back(FGestion->ExecuterTraitement(false));
    EXPECT_EQ(FGestion->TimerActif(), i < 2) << i;
  }
  EXPECT_EQ(FJournal, "ABC");
  EXPECT_EQ(resultats, (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
}

TEST_F(GestionTraitementDiffere, AWaitingHeadDoesNotHoldBackTheOnesBehindIt) {
  Ref<TTraitementJournal> tete = Ajouter('A', true, u"tete");
  tete->Etat = ETD_EnAttente;
  Ajouter('B', true);

  EXPECT_FALSE(FGestion->ExecuterTraitement(true));  // the head remains
  EXPECT_EQ(FJournal, "B");
  EXPECT_TRUE(FGestion->TimerActif());
  EXPECT_TRUE(FGestion->ExisteTraitement(u"tete"));

  // C joins the queue while A is still at its head: having been passed over does not cost A its
  // place.
  Ajouter('C', true);
  tete->Etat = ETD_AExecuter;
  EXPECT_FALSE(FGestion->ExecuterTraitement(true));
  EXPECT_EQ(FJournal, "BA");  // still first
}

TEST_F(GestionTraitementDiffere, ATreatmentQueuedByARunningOneWaitsForTheNextPass) {
  Ref<TTraitementJournal> premier = Ajouter('A');
  premier->Travail = [this] { Ajouter('B'); };

  // False although A was alone when the pass began: B, queued during the run, is what remains.
  EXPECT_FALSE(FGestion->ExecuterTraitement(false));
  EXPECT_EQ(FJournal, "A");
  EXPECT_TRUE(FGestion->ExecuterTraitement(false));
  EXPECT_EQ(FJournal, "AB");
}

TEST_F(GestionTraitementDiffere, DroppedAndFailingStateQueriesLeaveTheQueue) {
  // A single pass takes all three out of the queue: A is dropped, B leaves with its failure
  // handled, and C runs.
  Ref<TTraitementJournal> abandonne = Ajouter('A');
  abandonne->Etat = ETD_AAbandonner;
  Ref<TTraitementJournal> traite = Ajouter('B');
  traite->EtatLeve = true;
  traite->ExceptionTraitee = true;
  Ajouter('C');

  // A handled failure lets the walk go on to the ready treatment.
  EXPECT_TRUE(FGestion->ExecuterTraitement(false));
  EXPECT_EQ(FJournal, "C");
  EXPECT_EQ(traite->Exceptions, "E");
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());

  // Unhandled, it leaves the pass, out of the queue, and the timer keeps its state.
  Ref<TTraitementJournal> leve = Ajouter('D');
  leve->EtatLeve = true;
  Ajouter('E');
  EXPECT_THROW(FGestion->ExecuterTraitement(false), Exception);
  EXPECT_EQ(leve->Exceptions, "E");
  EXPECT_TRUE(FGestion->TimerActif());
  // D left the queue before its exception left the pass; otherwise this pass would meet it again
  // and throw instead of reaching E.
  EXPECT_TRUE(FGestion->ExecuterTraitement(false));
  EXPECT_EQ(FJournal, "CE");
}

TEST_F(GestionTraitementDiffere, ExceptionsOfARunStayInThePass) {
  struct Cas {
    std::function<void()> Leve;
    std::string Exceptions;
  };
  const Cas cas[] = {
      {[] { throw Exception(u"boum"); }, "X"}, {[] { throw EAbort(u""); }, ""},  // silent
  };
  // An ordinary exception reaches TraiterException with X and, even though that answers false
  // here, does not leave the pass, unlike a failing state query. An EAbort is not shown to
  // TraiterException at all, hence the empty string.
  for (const Cas& c : cas) {
    Ref<TTraitementJournal> traitement = Ajouter('A');
    traitement->Travail = c.Leve;
    EXPECT_TRUE(FGestion->ExecuterTraitement(false));
    EXPECT_EQ(traitement->Exceptions, c.Exceptions);
  }
}

TEST_F(GestionTraitementDiffere, ANestedLoopRunsNoOtherTreatmentUnlessTheRunningOneAllowsIt) {
  int passesImbriquees = 0;
  // What a modal window's loop does when idle: both triggers. Answering "more to do" keeps the
  // nested loop from blocking on the real clock.
  FBoucle.DefinirInactivite([&] {
    ++passesImbriquees;
    TServicesApplication::Invoquer(dsiIdle);
    TServicesApplication::Invoquer(dsiBouclePrincApp);
    return false;
  });
  for (bool nonBloquante : {false, true}) {
    FJournal.clear();
    Ref<TTraitementJournal> modal = Ajouter('M');
    modal->NonBloquante = nonBloquante;
    modal->Travail = [&] {
      FJournal += '<';
      passesImbriquees = 0;
      // Two idle turns, so that the second proves nothing more runs once the first has had its
      // chance.
      FBoucle.ExecuterJusqua([&] { return passesImbriquees >= 2; });
      FJournal += '>';
    };
    Ajouter('I');
    Ajouter('P', true);

    TServicesApplication::Invoquer(dsiIdle);
    EXPECT_EQ(FJournal, nonBloquante ? "M<IP>" : "M<>") << nonBloquante;
    // The guard is back to rest: the next passes run what is left, and one more.
    Ajouter('Z');
    TServicesApplication::Invoquer(dsiIdle);
    TServicesApplication::Invoquer(dsiIdle);
    TServicesApplication::Invoquer(dsiBouclePrincApp);
    EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente()) << nonBloquante;
  }
  // The hook refers to a local of this test, so it must leave the loop before that local goes.
  FBoucle.DefinirInactivite(nullptr);
}

TEST_F(GestionTraitementDiffere, OnceTheApplicationTerminatesBaseTreatmentsAreDroppedUnrun) {
  Ajouter('A');
  Ajouter('B', true);
  FBoucle.Terminer();
  EXPECT_TRUE(FGestion->ExecuterTraitement(false));
  EXPECT_TRUE(FGestion->ExecuterTraitement(true));
  EXPECT_EQ(FJournal, "");
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
  EXPECT_FALSE(FGestion->TimerActif());
}

TEST_F(GestionTraitementDiffere, TerminerLeavesTheServicesAndEmptiesTheQueuesOnce) {
  Ajouter('A');
  Ajouter('B', true);
  FGestion->Terminer();
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
  EXPECT_FALSE(FGestion->TimerActif());
  FGestion->Terminer();
  Ajouter('C');
  TServicesApplication::Invoquer(dsiIdle);  // its service is gone: nothing runs
  EXPECT_EQ(FJournal, "");
}

// The manager's last reference released by a running treatment: the pass ends on a live manager,
// which goes with its waiting treatments right after.
TEST_F(GestionTraitementDiffere, AManagerReleasedByItsRunningTreatmentLivesToThePassesEnd) {
  // A manager apart from FGestion, because the fixture's reference would keep that one alive
  // whatever the treatment released.
  Ref<TGestionTraitementDiffere> seul = Creer<TGestionTraitementDiffere>(true);
  TGestionTraitementDiffere* const gestion = seul.get();
  std::string journal;
  const Ref<TTraitementJournal> attente = Creer<TTraitementJournal>(journal, 'W');
  attente->Etat = ETD_EnAttente;
  gestion->Ajouter(attente, false);
  const Ref<TTraitementJournal> liberant = Creer<TTraitementJournal>(journal, 'L');
  // The test's only reference goes first, and the manager is then used through the plain pointer:
  // this holds only because the pass under way keeps it alive. N joins the queue and is freed
  // unrun with it.
  liberant->Travail = [&] {
    seul = nullptr;
    gestion->Ajouter(Creer<TTraitementJournal>(journal, 'N'), false);
  };
  gestion->Ajouter(liberant, false);
  const int32_t references = attente->RefCount();
  EXPECT_FALSE(gestion->ExecuterTraitement(false));
  EXPECT_EQ(journal, "L");
  EXPECT_EQ(attente->RefCount(), references - 1);  // the manager went, and its queue with it
}

// A sender that says when it goes.
class TSenderCompte : public TComponent {
public:
  explicit TSenderCompte(int& ALiberations) : TComponent(nullptr), FLiberations(ALiberations) {}
  ~TSenderCompte() override { ++FLiberations; }

private:
  int& FLiberations;
};

// A terminated loop stays so: each case has its own.
TEST(GestionTraitementDiffereSender, ANotifyEventFreesTheSenderItOwnsOnEveryPath) {
  enum Fin { Executee, Levee, AbandonneeApplicationTerminee, VideeParTerminer };
  for (Fin fin : {Executee, Levee, AbandonneeApplicationTerminee, VideeParTerminer}) {
    // The order of these declarations counts: at the end of each turn the manager goes first, then
    // the registration, then the loop it refers to.
    TBoucleMessages boucle(test::HorlogeEssai);
    TEnregistrementBouclePrincipale enregistrement(boucle);
    Ref<TGestionTraitementDiffere> gestion = Creer<TGestionTraitementDiffere>(true);
    int liberations = 0;
    int appels = 0;
    TComponent* recu = nullptr;
    TComponent* sender = new TSenderCompte(liberations);
    // The true after the sender gives it away: the test never deletes it, so a path that forgot it
    // would leave the count at 0.
    gestion->AjouterNotifyEvent(
        [&](TComponent& ASender) {
          ++appels;
          recu = &ASender;
          if (fin == Levee) throw Exception(u"boum");
        },
        sender, true, false);
    if (fin == AbandonneeApplicationTerminee) boucle.Terminer();
    if (fin == VideeParTerminer)
      gestion->Terminer();
    else
      EXPECT_TRUE(gestion->ExecuterTraitement(false));
    EXPECT_EQ(liberations, 1) << fin;
    EXPECT_EQ(appels, fin == Executee || fin == Levee ? 1 : 0) << fin;
    // Compares addresses only: the sender has already been freed and must not be read.
    if (appels) EXPECT_EQ(recu, sender);
    // Takes the manager out of the services before this turn's loop goes; on the last path it is a
    // second call.
    gestion->Terminer();
  }
}

TEST_F(GestionTraitementDiffere, ASenderNotGivenAwayStaysWithItsOwner) {
  int liberations = 0;
  TSenderCompte sender(liberations);
  // With false the sender stays the test's: it lives on the stack, where a delete would be an
  // error.
  FGestion->AjouterNotifyEvent([](TComponent&) {}, &sender, false, false);
  FGestion->ExecuterTraitement(false);
  EXPECT_EQ(liberations, 0);
  // The handler receives its sender by reference, so a missing one is refused when queuing, not
  // when running.
  EXPECT_THROW(FGestion->AjouterNotifyEvent([](TComponent&) {}, nullptr, false, false), EArgumentException);
}

class GestionTraitementDiffereMenus : public GestionTraitementDiffere {
protected:
  TMenuItem& Element(TMenuItem& AParent, StringView ANom) {
    TMenuItem& element = AParent.Add(std::make_unique<TMenuItem>(nullptr));
    element.SetName(ANom);
    // Refers to the item itself, which its parent owns, so the handler is usable as long as the
    // menu lives. The name tells which item was clicked, and the sender is noted apart since it
    // may be another component.
    element.OnClick = [this, &element](TComponent& ASender) {
      FClics += StripHotkey(element.Name());
      FSenders.push_back(&ASender);
    };
    return element;
  }

  TMainMenu FMenu{nullptr};
  String FClics;
  std::vector<TComponent*> FSenders;
};

TEST_F(GestionTraitementDiffereMenus, ItemsRegisterDepthFirstAndADuplicateEndsItsLevelOnly) {
  TMenuItem& a = Element(FMenu.Items(), u"A");
  Element(a, u"A1");
  Element(a, u"A");  // already registered when its turn comes
  Element(a, u"A3");
  Element(FMenu.Items(), u"B");
  FGestion->EnregistrerMenu(FMenu);

  // Registration goes A, A1, then the second A, whose duplicate name ends the walk of that
  // submenu: A3 is never reached, while B, one level up, still is. The clicks run together as A,
  // A1, B.
  for (StringView nom : {u"A", u"A1", u"B"}) EXPECT_TRUE(FGestion->ExecuterElementMenu(nom, nullptr, true, false));
  EXPECT_FALSE(FGestion->ExecuterElementMenu(u"A3", nullptr, true, false));
  EXPECT_EQ(FClics, u"AA1B");
  // Registering one item directly reports the duplicate, where the walk of a whole menu stops the
  // level without raising.
  EXPECT_THROW(FGestion->EnregistrerElementMenu(a), EListError);
}

TEST_F(GestionTraitementDiffereMenus, AnItemThatCannotRunQueuesNothing) {
  TMenuItem& sansClic = Element(FMenu.Items(), u"SansClic");
  sansClic.OnClick = nullptr;
  TMenuItem& inactif = Element(FMenu.Items(), u"Inactif");
  inactif.SetEnabled(false);
  FGestion->EnregistrerMenu(FMenu);

  // Each name is tried for both queues, chosen by the last argument; the false before it asks for
  // queuing instead of running at once. The refusal comes at the call, before anything is queued.
  for (StringView nom : {u"Inconnu", u"SansClic", u"Inactif"}) {
    EXPECT_FALSE(FGestion->ExecuterElementMenu(nom, nullptr, false, false)) << UTF8Encode(nom);
    EXPECT_FALSE(FGestion->ExecuterElementMenu(nom, nullptr, false, true)) << UTF8Encode(nom);
  }
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
}

TEST_F(GestionTraitementDiffereMenus, AQueuedCommandGoesToTheItemWhenNoSenderIsGiven) {
  TMenuItem& ouvrir = Element(FMenu.Items(), u"Ouvrir");
  FGestion->EnregistrerMenu(FMenu);
  TComponent autre(nullptr);

  EXPECT_TRUE(FGestion->ExecuterElementMenu(u"Ouvrir", nullptr, false, true));
  EXPECT_TRUE(FGestion->ExecuterElementMenu(u"Ouvrir", &autre, false, true));
  EXPECT_EQ(FClics, u"");
  // Two commands need two passes, as each pass runs one.
  FGestion->ExecuterTraitement(true);
  FGestion->ExecuterTraitement(true);
  EXPECT_EQ(FSenders, (std::vector<TComponent*>{&ouvrir, &autre}));

  // At once, a raising handler answers false.
  ouvrir.OnClick = [](TComponent&) { throw Exception(u"boum"); };
  EXPECT_FALSE(FGestion->ExecuterElementMenu(u"Ouvrir", nullptr, true, false));
}

TEST_F(GestionTraitementDiffere, IdentifiersAreFoundExactly) {
  EXPECT_FALSE(FGestion->ExisteTraitement(u""));
  Ajouter('A', false, u"IdTraitementDiffActualisationBarre");
  EXPECT_TRUE(FGestion->ExisteTraitement(u"IdTraitementDiffActualisationBarre"));
  EXPECT_FALSE(FGestion->ExisteTraitement(u"idtraitementdiffactualisationbarre"));
  EXPECT_FALSE(FGestion->ExisteTraitement(u""));
  // A callback is queued without an identifier, so the search for the empty one, which failed with
  // only a named treatment waiting, now succeeds.
  FGestion->AjouterCallback([this] { FJournal += 'c'; }, true);
  EXPECT_TRUE(FGestion->ExisteTraitement(u""));
  FGestion->ExecuterTraitement(true);
  EXPECT_EQ(FJournal, "c");
}

TEST_F(GestionTraitementDiffere, AnotherThreadCannotQueue) {
  bool refuse = false;
  std::thread([&] {
    // Caught inside the thread, since an exception leaving a thread's function ends the program.
    // The flag is read only after join, so the two threads never touch it together.
    try {
      FGestion->AjouterCallback([] {}, false);
    } catch (const EInvalidOperation&) {
      refuse = true;
    }
  }).join();
  EXPECT_TRUE(refuse);
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
}

TEST_F(GestionTraitementDiffere, TheWakeUpTimerTicksWhileATreatmentWaits) {
  int tours = 0;
  FBoucle.DefinirInactivite([&] {
    ++tours;
    TServicesApplication::Invoquer(dsiIdle);
    return false;  // no blocking wait on the real clock
  });
  Ref<TTraitementJournal> attente = Ajouter('A');
  attente->Etat = ETD_EnAttente;
  EXPECT_EQ(FBoucle.DelaiProchaineEcheance(), std::optional<uint64_t>(500));
  attente->Etat = ETD_AExecuter;
  // The clock is moved by hand because Avancer would also run the due timer, and the test wants
  // the tick and the idle hook in two separate turns of the loop.
  test::gMaintenantEssai += 500;
  FBoucle.ExecuterUnTour();  // the tick
  EXPECT_EQ(tours, 0);
  FBoucle.ExecuterUnTour();  // then the idle hook, which runs the treatment
  EXPECT_EQ(tours, 1);
  EXPECT_EQ(FJournal, "A");
  EXPECT_FALSE(FGestion->TimerActif());
  // Switched off, the wake-up timer leaves the loop when it falls due, ticking nothing.
  test::gMaintenantEssai += 500;
  FBoucle.ExecuterUnTour();
  EXPECT_EQ(FBoucle.DelaiProchaineEcheance(), std::nullopt);
  EXPECT_EQ(FJournal, "A");
  FBoucle.DefinirInactivite(nullptr);
}

class TraitementApresFermetureFiches : public GestionTraitementDiffere {
protected:
  TraitementApresFermetureFiches() {
    // The treatment finds the form services through the dictionary, so the scripted ones must be
    // registered before a treatment is built: its constructor already calls them.
    TSingletonDictionnaireExtensions::AjouterExtensions({IServicesFiches::IID}, Ref<IInterface>(FServices));
  }
  ~TraitementApresFermetureFiches() override {
    // The dictionary outlives the test, so the entry is taken out here rather than left to the
    // tests that follow.
    TSingletonDictionnaireExtensions::SupprimerExtension(IServicesFiches::IID);
  }

  class TApresFermeture : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
  public:
    TApresFermeture(TControl* AFiche, std::string& AJournal)
        : TTraitementDiffereApresSortieSaisieEtFermetureFiches(true, AFiche), FJournal(AJournal) {}
    bool Executer() override {
      FJournal += 'F';
      return true;
    }

  private:
    std::string& FJournal;
  };

  Ref<test::TServicesFichesScriptes> FServices = Creer<test::TServicesFichesScriptes>();
};

TEST_F(TraitementApresFermetureFiches, RunsOnceNothingIsOpenAnyMore) {
  int fiche = 0;
  // The treatment only passes this pointer on and never reads through it, so the address of an int
  // is enough.
  TControl* appelante = reinterpret_cast<TControl*>(&fiche);
  FServices->FichesRestees = true;
  FGestion->Ajouter(Creer<TApresFermeture>(appelante, FJournal), false);
  EXPECT_EQ(FServices->Appels, 1);  // asked at once

  // True because nothing ran, although the treatment is still queued; the active timer is what
  // brings the next pass.
  EXPECT_TRUE(FGestion->ExecuterTraitement(false));
  EXPECT_EQ(FJournal, "");
  EXPECT_TRUE(FGestion->TimerActif());
  FServices->FichesRestees = false;
  EXPECT_TRUE(FGestion->ExecuterTraitement(false));
  EXPECT_EQ(FJournal, "F");
  // Three requests, each with the calling window: the constructor's, that of the pass that waited
  // and that of the pass that ran.
  EXPECT_EQ(FServices->Fiches, (std::vector<TControl*>(3, appelante)));

  // Without a calling window it asks nothing and runs at the first pass.
  FServices->FichesRestees = true;
  FGestion->Ajouter(Creer<TApresFermeture>(nullptr, FJournal), false);
  EXPECT_TRUE(FGestion->ExecuterTraitement(false));
  EXPECT_EQ(FJournal, "FF");
  EXPECT_EQ(FServices->Appels, 3);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST_F(GestionTraitementDiffere, TheAccessorAnswersTheRegisteredManagerNilOrTheDictionarysError) {
  // Removes whatever manager may be registered, so that the lookups start from an empty entry.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
  EXPECT_EQ(GetGestionTraitementDiffere(true), nullptr);
  String erreur;
  try {
    // The argument decides what a missing manager gives: true answers nil, false raises the
    // dictionary's error, whose text carries the GUID of the interface sought.
    GetGestionTraitementDiffere(false);
  } catch (const Exception& e) {
    erreur = e.Message();
  }
  EXPECT_TRUE(erreur.starts_with(u"Extension non recensée ")) << UTF8Encode(erreur);
  EXPECT_NE(UTF8Encode(erreur).find("E8540033-B8D2-47A6-96C8-0DF357408A50"), std::string::npos) << UTF8Encode(erreur);

  auto* gestion = static_cast<IGestionTraitementDiffere*>(FGestion.get());
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionTraitementDiffere::IID}, Ref<IInterface>(gestion));
  EXPECT_EQ(GetGestionTraitementDiffere(false).get(), gestion);
  // Another thread meets the dictionary's refusal.
  String refus;
  std::thread([&] {
    try {
      // Even true, which makes a missing manager acceptable, does not silence the refusal of
      // another thread, and here a manager is registered.
      GetGestionTraitementDiffere(true);
    } catch (const Exception& e) {
      refus = e.Message();
    }
  }).join();
  EXPECT_EQ(refus, u"On ne doit pas accéder aux extensions plusieurs threads.");
  // Withdrawn here because the fixture's destructor only ends the manager and does not touch the
  // dictionary.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
}

}  // namespace
}  // namespace orv
