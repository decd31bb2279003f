// Application services: the periodic work of the console (state machines,
// reconnections, deferred treatments, refreshes, watchers), run by the GUI
// thread's loop whenever it has nothing else to do. A service is registered
// under a trigger (idle, or main loop) and a priority; it answers whether it is
// done, and one that is not keeps the loop from blocking. Services are not
// re-entered by the nested loops of modal waits. Everything here runs on the
// GUI thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "foundation/object/Attente.h"
#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

enum TypeDeclenchementServiceKerbel : uint8_t { dsiBouclePrincApp, dsiIdle };
enum TypePrioriteServiceKerbel : uint8_t { psiEnPremier, psiIndifferent, psiEnDernier };

class IServiceKerbel : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}");
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  // True when the service has nothing more to do for now; false to be called
  // again without waiting.
  virtual bool Executer() = 0;
  // True, and the service marked running, when it was not running.
  virtual bool Entrer() = 0;
  virtual void Sortir() = 0;
};

// A service whose work falls due at known ticks (a reconnection every few
// seconds, a periodic refresh) says when: the application's loop then wakes
// at that tick even when no message comes, and sleeps otherwise.
class IServiceKerbelEcheance : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5B0E7A4C-2D61-4F8E-9C3A-71E4B2D09F56}");
  // The tick (the loop's clock, in ms) of the service's next due work; none
  // when nothing is due until something else happens.
  virtual std::optional<uint64_t> ProchaineEcheanceMs() = 0;
};

class TServicesApplication : public TClasseFinalisable {
public:
  // Registers a service (moving it when it was registered already); true when
  // it was not registered before. Raises "Arrêt de l'application en cours..."
  // once the trigger is stopped.
  static bool Ajouter(const Ref<IServiceKerbel>& AServiceKerbel, TypeDeclenchementServiceKerbel ADeclenchement,
                      TypePrioriteServiceKerbel APriorite, bool AActiverService);
  static bool Enlever(const Ref<IServiceKerbel>& AServiceKerbel);
  // Runs the active services of the trigger that are not running already;
  // true when each of those that ran is done. General exceptions of a service
  // are dropped.
  static bool Invoquer(TypeDeclenchementServiceKerbel ADeclenchement);
  // Deactivates and drops the trigger's services; from then on the trigger
  // refuses new ones, for the life of the process.
  static void Arreter(TypeDeclenchementServiceKerbel ADeclenchement);
  static bool GetArretEnCours(TypeDeclenchementServiceKerbel ADeclenchement);
  // The earliest due tick among the trigger's active services that tell one
  // (IServiceKerbelEcheance); none when none does.
  static std::optional<uint64_t> ProchaineEcheance(TypeDeclenchementServiceKerbel ADeclenchement);

  // Set by the application shell while its GUI loop runs. Until then (and in
  // the roles without one), main-loop services register and run as idle ones.
  static void SetBouclePrincipaleEnCours(bool AEnCours);
  static bool GetBouclePrincipaleEnCours();

  static void Finaliser();
};

// Base of nearly every service: an activity flag and the non-reentrance guard.
class TServiceKerbelNonReentrant : public TObjetInterfacable, public IServiceKerbel {
  ORV_CLASSE(TServiceKerbelNonReentrant, TObjetInterfacable, IServiceKerbel)
public:
  explicit TServiceKerbelNonReentrant(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FActif = AActif; }
  bool Entrer() override { return EntrerCommun(); }
  void Sortir() override { SortirCommun(); }

  // Run by Creer with the complete class: when that class keeps the activity flag and the guard
  // of this one, the registry's passes run them without calling through the interface (the idle
  // pass runs on every idle turn of the loop).
  template <class T>
  void ApresCreation() noexcept {
    FGardeCommune = GardeHeritee<T>();
  }
  bool GardeCommune() const { return FGardeCommune; }
  // The activity flag and the guard as this class has them; for the registry, when GardeCommune.
  bool ActifCommun() const { return FActif; }
  bool EntrerCommun() {
    if (FExecutions != 0) return false;
    FExecutions = 1;
    return true;
  }
  void SortirCommun() { --FExecutions; }

private:
  // Whether T overrides none of GetActif, Entrer and Sortir (an ambiguous name counts as one).
  template <class T>
  static constexpr bool GardeHeritee() {
    if constexpr (requires { &T::GetActif, &T::Entrer, &T::Sortir; })
      return std::is_same_v<decltype(&T::GetActif), bool (TServiceKerbelNonReentrant::*)()> &&
             std::is_same_v<decltype(&T::Entrer), bool (TServiceKerbelNonReentrant::*)()> &&
             std::is_same_v<decltype(&T::Sortir), void (TServiceKerbelNonReentrant::*)()>;
    else
      return false;
  }

  bool FActif = false;
  int32_t FExecutions = 0;
  bool FGardeCommune = false;
};

// The condition the shell's loop asks before blocking: with processing
// allowed it runs the main-loop services and answers true when one of them is
// not done (the loop must not block).
class TConditionAttenteBouclePrincipale : public TObjetInterfacable, public IConditionFinDAttente {
  ORV_CLASSE(TConditionAttenteBouclePrincipale, TObjetInterfacable, IConditionFinDAttente)
public:
  explicit TConditionAttenteBouclePrincipale(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;
};

Ref<IConditionFinDAttente> ConditionAttenteBouclePrincipale();

}  // namespace orv
