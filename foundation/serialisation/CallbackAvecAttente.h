// The outcome of an asynchronous operation, with the wait for it: the caller
// hands the callback to the operation, then waits on it. The wait runs the
// application's waiting loop until the outcome arrives, the user interrupts,
// the application stops or the time-out expires; it shows the progress
// indicator after two seconds and turns a failure into an exception.
#pragma once

#include <cstdint>

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "foundation/serialisation/Progression.h"

namespace orv {

// The outcome of an operation, told back by the side that runs it (a server
// calls it back on the console).
ORV_INTERFACE_INVOCABLE(ICallbackStatutOperation, IInterface, "{C438C2A5-8DCD-4178-A0A9-3812DA9AC11D}",
  (void, SignalerSucces),
  (void, SignalerEchec, (const, String, AErreur)),
  (void, SignalerCodeEchec, (valeur, uint32_t, ACode), (const, String, AErreur)));

// The outcome with its state and the wait for it. Attendre raises the
// general exception with the error text after any failure.
ORV_INTERFACE_INVOCABLE(ICallbackStatutOperationResult, ICallbackStatutOperation,
                        "{12E140B1-F832-48E4-B7B7-680E1874052A}",
  (bool, EstUnSucces),
  (bool, EstUnEchec),
  (bool, EstFait),
  (String, Erreur),
  (uint32_t, CodeErreur),
  (void, Attendre, (const, Ref<IAttente>, AAttente), (const, Ref<IProgression>, AProgression),
   (valeur, int32_t, ATimeOutMsec)));

// Told by an asynchronous service that it ends (here: that it gave up).
ORV_INTERFACE_INVOCABLE(ICallbackServiceAsynchrone, IInterface, "{76E94CC4-7B56-4BDF-B658-983786818A35}",
  (void, SignalerAbandon, (valeur, bool, AEchec), (const, String, AMessage)));

// Failure codes the callback sets itself (others come from SignalerCodeEchec).
enum : uint32_t {
  cCodeEchecSignale = 1,
  cCodeAbandon = 2,
  cCodeArretApplication = 3,
  cCodeInterruption = 4,
  cCodeDelaiDepasse = 5,
};

class TCallbackAvecAttente : public TObjetInterfacable,
                             public IConditionFinDAttente,
                             public ICallbackStatutOperationResult,
                             public ICallbackServiceAsynchrone {
  ORV_CLASSE(TCallbackAvecAttente, TObjetInterfacable, IConditionFinDAttente, ICallbackStatutOperationResult,
             ICallbackStatutOperation, ICallbackServiceAsynchrone)
public:
  static constexpr uint64_t DelaiAffichageProgressionMs = 2000;

  explicit TCallbackAvecAttente(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  // A later signal overwrites an earlier one.
  void SignalerSucces() override;
  void SignalerEchec(const String& AErreur) override;
  void SignalerCodeEchec(uint32_t ACode, const String& AErreur) override;
  // Only while not done; the first argument plays no part.
  void SignalerAbandon(bool AEchec, const String& AMessage) override;

  bool EstUnSucces() override { return FSucces; }
  bool EstUnEchec() override { return FEchec; }
  bool EstFait() override { return FFait; }
  String Erreur() override { return FErreur; }
  uint32_t CodeErreur() override { return FCodeErreur; }
  void Attendre(const Ref<IAttente>& AAttente, const Ref<IProgression>& AProgression,
                int32_t ATimeOutMsec) override;

  // Asked by the waiting loop; only the application stop is used.
  bool EstAtteinte(bool AArretApplication, bool ATraitementAutorise) override;

private:
  uint64_t FEcheance = 0;
  uint64_t FAffichage = 0;
  Ref<IProgression> FProgression;  // during Attendre only
  bool FSucces = false;
  bool FEchec = false;
  bool FFait = false;
  uint32_t FCodeErreur = 0;
  String FErreur;
};

Ref<ICallbackStatutOperationResult> CreerCallbackAvecAttente();

}  // namespace orv
