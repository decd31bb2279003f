// The deferred-treatment manager: one per process, created by the console's application object and
// registered in the extension dictionary under IGestionTraitementDiffere. It keeps two queues, the
// idle queue served from the idle trigger and the main-loop queue served from the main-loop trigger,
// each by an application service of its own; a pass runs at most one treatment. A 500 ms timer
// ticks while a treatment waits, so that the loop comes back to the triggers even when nothing else
// happens. Also the ready-made treatments: a menu item's command, a notify event, a method.
//
// The manager belongs to the thread that created it (the GUI thread, which runs the loop): a
// treatment queued from another thread is refused with EInvalidOperation. Threads hand their work
// to the loop (TBoucleMessages::Poster), which queues it.
#pragma once

#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/object/ServicesApplication.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"

namespace orv {

class TTimer;
class TServiceTraitementDiffere;

// The manager's counting: a treatment may release the manager's last reference (the dictionary's)
// while it runs; the manager then lives until the pass that runs it ends. Cheaper than a counted
// guard around every pass, which runs on each idle turn while a treatment waits.
class TObjetLiberableApresPasse : public TObjetInterfacable {
  ORV_CLASSE(TObjetLiberableApresPasse, TObjetInterfacable)
public:
  explicit TObjetLiberableApresPasse(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  int32_t _Release() override;

protected:
  void DebutPasse() noexcept { ++FPassesEnCours; }
  // Frees the object when its last reference went during the passes: nothing may follow.
  void FinPasse();

private:
  int32_t FPassesEnCours = 0;
  bool FLiberationDifferee = false;
};

class TGestionTraitementDiffere : public TObjetLiberableApresPasse, public IGestionTraitementDiffere {
  ORV_CLASSE(TGestionTraitementDiffere, TObjetLiberableApresPasse, IGestionTraitementDiffere)
public:
  // Registers its two services first among the idle and main-loop services, activated. Raises
  // EInvalidOperation when no main loop is registered (its timer needs one).
  explicit TGestionTraitementDiffere(bool AAutoLiberation);
  // Terminer.
  ~TGestionTraitementDiffere() override;

  void EnregistrerMenu(TMenu& AMenu) override;
  void EnregistrerElementMenu(TMenuItem& AElement) override;
  bool AjouterNotifyEvent(TNotifyEvent AEvenement, TComponent* ASender, bool ALibererSender,
                          bool ABouclePrincipale) override;
  bool ExecuterElementMenu(StringView ANom, TComponent* ASender, bool AImmediat, bool ABouclePrincipale) override;
  bool Ajouter(const Ref<ITraitementDiffere>& ATraitement, bool ABouclePrincipale) override;
  bool AjouterCallback(TypeMethodeSansParametre AMethode, bool ABouclePrincipale) override;
  bool ExisteTraitementsEnAttente() override;
  bool ExisteTraitement(StringView AIdentifiant) override;
  void Terminer() override;

  // One pass over one queue, run by that queue's service: true when the queue is now empty or no
  // treatment was ready, false when treatments remain after one ran (the loop calls again at once).
  bool ExecuterTraitement(bool ABouclePrincipale);
  // The guard both services share: while a treatment runs, a nested loop runs no other one.
  bool EntrerExecution();
  void SortirExecution();

  // Whether the wake-up timer ticks (true exactly while a treatment is queued).
  bool TimerActif() const;

private:
  using TypeFile = std::vector<Ref<ITraitementDiffere>>;

  void VerifierThread() const;
  // Takes the treatment out of the queue (looked for at ARang first); while a pass runs, it is
  // released when the outermost one ends (a pass's snapshot may still reach it).
  void Retirer(TypeFile& AFile, ITraitementDiffere* ATraitement, size_t ARang = 0);
  bool FilesNonVides() const { return !FFileIdle.empty() || !FFileBouclePrincipale.empty(); }
  struct Passe;
  void ExecuterChoisi(ITraitementDiffere& ATraitement);
  void MettreAJourTimer();

  std::map<String, TMenuItem*> FElementsMenu;  // borrowed: the menus outlive the manager's use
  TypeFile FFileIdle;
  TypeFile FFileBouclePrincipale;
  Ref<TServiceTraitementDiffere> FServiceIdle;
  Ref<TServiceTraitementDiffere> FServiceBouclePrincipale;
  std::unique_ptr<TTimer> FTimer;
  int32_t FCompteurExecution = 0;
  std::thread::id FThread;
  // A pass walks a snapshot of plain pointers taken into a buffer kept per nesting level (a pass
  // runs on every idle turn while a treatment waits: no allocation, no count changes); what leaves
  // a queue meanwhile waits in FALiberer for the outermost pass to end.
  int32_t FProfondeurPasses = 0;
  std::vector<std::unique_ptr<std::vector<ITraitementDiffere*>>> FInstantanes;
  TypeFile FALiberer;
};

// The service that serves one queue of the manager. It holds the manager by a plain pointer, which
// Terminer clears: a service a running pass still reaches then does nothing.
class TServiceTraitementDiffere : public TObjetInterfacable, public IServiceKerbel {
  ORV_CLASSE(TServiceTraitementDiffere, TObjetInterfacable, IServiceKerbel)
public:
  TServiceTraitementDiffere(TGestionTraitementDiffere* AGestion, bool ABouclePrincipale)
      : TObjetInterfacable(true), FGestion(AGestion), FBouclePrincipale(ABouclePrincipale) {}

  bool GetActif() override { return FGestion != nullptr; }
  void SetActif(bool) override {}
  bool Executer() override;
  bool Entrer() override;
  void Sortir() override;

  void Detacher() { FGestion = nullptr; }

private:
  TGestionTraitementDiffere* FGestion;
  bool FBouclePrincipale;
};

// A registered menu item's command: the item's OnClick at the time it runs, with the sender.
class TTraitementDiffereMenu : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereMenu, TTraitementDiffere)
public:
  TTraitementDiffereMenu(TMenuItem& AElement, TComponent& ASender)
      : TTraitementDiffere(true), FElement(AElement), FSender(ASender) {}
  // False when the item has no handler any more or the handler raised (swallowed).
  bool Executer() override;

private:
  TMenuItem& FElement;
  TComponent& FSender;
};

// A notify event with its sender. With ALibererSender the treatment owns the sender and frees it
// after the event, also when the event raised, and when the treatment goes unrun.
class TTraitementDiffereNotifyEvent : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereNotifyEvent, TTraitementDiffere)
public:
  TTraitementDiffereNotifyEvent(TNotifyEvent AEvenement, TComponent& ASender, bool ALibererSender);
  ~TTraitementDiffereNotifyEvent() override;
  // False when the event raised (swallowed).
  bool Executer() override;

private:
  TNotifyEvent FEvenement;
  TComponent* FSender;
  std::unique_ptr<TComponent> FSenderPossede;
};

class TTraitementDiffereCallback : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereCallback, TTraitementDiffere)
public:
  explicit TTraitementDiffereCallback(TypeMethodeSansParametre AMethode)
      : TTraitementDiffere(true), FMethode(std::move(AMethode)) {}
  // False when the method raised (swallowed).
  bool Executer() override;

private:
  TypeMethodeSansParametre FMethode;
};

}  // namespace orv
