// The outcome of an asynchronous operation, with the wait for it: the caller
// hands the callback to the operation, then waits on it. The wait runs the
// application's waiting loop until the outcome arrives, the user interrupts,
// the application stops or the time-out expires; it shows the progress
// indicator after two seconds and turns a failure into an exception.
#pragma once

#include <cstdint>

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/Progression.h"

namespace orv {

class ICallbackStatutOperation : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C438C2A5-8DCD-4178-A0A9-3812DA9AC11D}");
  virtual void SignalerSucces() = 0;
  virtual void SignalerEchec(const String& AErreur) = 0;
  virtual void SignalerCodeEchec(uint32_t ACode, const String& AErreur) = 0;
};

class ICallbackStatutOperationResult : public ICallbackStatutOperation {
public:
  static constexpr Guid IID = Guid::Litteral("{12E140B1-F832-48E4-B7B7-680E1874052A}");
  virtual bool EstUnSucces() = 0;
  virtual bool EstUnEchec() = 0;
  virtual bool EstFait() = 0;
  virtual String Erreur() = 0;
  virtual uint32_t CodeErreur() = 0;
  // Raises the general exception with the error text after any failure.
  virtual void Attendre(const Ref<IAttente>& AAttente, const Ref<IProgression>& AProgression,
                        int32_t ATimeOutMsec) = 0;
};

// Told by an asynchronous service that it ends (here: that it gave up).
class ICallbackServiceAsynchrone : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{76E94CC4-7B56-4BDF-B658-983786818A35}");
  virtual void SignalerAbandon(bool AEchec, const String& AMessage) = 0;
};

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
