// The base of the console's main window: an application service whose
// periodic work runs at most every 500 ms; a window that comes to the front
// when a second console of the same login session starts, and that ends the
// application when another process asks the program's copies to stop (before
// an update replaces it) or the desktop session ends; and a window that keeps
// its menu's shortcuts away from the field the user types in. The console's
// main window derives from it. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/coeur/GestionInstancesApplication.h"
#include "foundation/object/ServicesApplication.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/Forms.h"

namespace orv {

class TRecepteurMessagesInterProcessus;

// The least time between two runs of the periodic work.
inline constexpr uint64_t kIntervalleTachePeriodiqueMs = 500;

class TKBFenetrePrincipaleCommune : public TForm, public IServiceKerbel, public IServiceKerbelEcheance {
public:
  // AHorloge: the clock of the periodic work (nullptr: the console's).
  explicit TKBFenetrePrincipaleCommune(TComponent* AOwner, SourceTickCount AHorloge = nullptr);
  // Leaves the application's services, where a derived window registered it.
  ~TKBFenetrePrincipaleCommune() override;

  // --- IServiceKerbel (registered by the derived window) ---
  bool GetActif() override { return FServiceActif; }
  void SetActif(bool AActif) override { FServiceActif = AActif; }
  // ExecuterService; always done.
  bool Executer() override;
  bool Entrer() override;
  void Sortir() override { --FCompteurExecution; }
  // --- IServiceKerbelEcheance: the idle loop wakes when the work falls due ---
  std::optional<uint64_t> ProchaineEcheanceMs() override;

  // The window is owned by its owner, not by a count.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // The messages it reacts to (0: none).
  uint32_t MessageAmenerAuPremierPlan() const { return FMessageAmenerAuPremierPlan; }
  uint32_t MessageArret() const { return FMessageArret; }

  // The window's operations, in this order (derived windows override them).
  // The periodic work, when it falls due.
  virtual void ExecuterService();
  // Before the window is made visible.
  virtual void AvantAffichage() {}
  // Restores the window when minimised; a second console asked for it.
  virtual void AmenerAuPremierPlan();
  // Before the shortcut rules: true when the key was handled.
  virtual bool TraiterRaccourciAvant(Word /*AKey*/, TShiftState /*AShift*/) { return false; }
  // What a field of the window that the user types in is: an edit (a memo
  // and a rich edit included), a combo box, a list box or the HTML viewer;
  // not nullptr.
  virtual bool EstControleSaisie(TControl* AControl);
  // After them, before the menus: true when the key was handled.
  virtual bool TraiterRaccourciApres(Word /*AKey*/, TShiftState /*AShift*/) { return false; }
  // The window's periodic work.
  virtual void ExecuterTachePeriodique() = 0;

  // A left press on a panel of a window without border moves the window
  // with the mouse.
  void DeplacerFenetre(TMouseButton AButton);

  // The desktop session ends: when the window lets it, the application ends.
  bool FinSessionDemandee() override;
  // A key reaches the menus' shortcuts only when the window's rules let it:
  // not while an edit is in progress, the window is hidden or the focus is
  // in a field the user types in.
  bool IsShortCut(Word AKey, TShiftState AShift) override;

protected:
  // An allowed message of another process: the wake-up of a second console
  // (with its login session) or the stop request.
  virtual void TraiterMessageInterProcessus(uint32_t AMessage, uint32_t AParametre);

  void CreateWnd() override;
  void DestroyWnd() override;
  void VisibleChanging() override;

  bool FServiceActif = false;
  int32_t FCompteurExecution = 0;
  // The tick before which the periodic work does not run again; 0 before its first run.
  uint64_t FProchaineExecution = 0;
  Ref<IGestionInstancesApplication> FGestionInstances;
  uint32_t FMessageAmenerAuPremierPlan = 0;
  uint32_t FMessageArret = 0;

private:
  SourceTickCount FHorloge;
  std::unique_ptr<TRecepteurMessagesInterProcessus> FRecepteur;
};

}  // namespace orv
