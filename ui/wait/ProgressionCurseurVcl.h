// The lightest progress indicator: no window, only the hourglass cursor while
// shown. The remote file explorer and the remote file and folder choosers use
// it for their many short calls. Values, bounds and options are kept but show
// nowhere. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/serialisation/Progression.h"

namespace orv {

class TProgressionCurseurVcl : public TObjetInterfacable, public IProgression {
  ORV_CLASSE(TProgressionCurseurVcl, TObjetInterfacable, IProgression)
public:
  TProgressionCurseurVcl() : TObjetInterfacable(true) {}
  // Masquer: the cursor never stays an hourglass after its indicator.
  ~TProgressionCurseurVcl() override;

  bool EstInterrompue() override { return false; }
  void AcquitterInterruption() override {}
  void SetTitre(const String&) override {}
  void SetTexte(const String&) override {}
  int32_t GetValeur() override { return FValeur; }
  void SetValeur(int32_t AValeur) override { FValeur = AValeur; }
  int32_t GetMin() override { return FMin; }
  void SetMin(int32_t AMin) override { FMin = AMin; }
  int32_t GetMax() override { return FMax; }
  void SetMax(int32_t AMax) override { FMax = AMax; }
  // Only sets the hourglass again while shown (something else may have
  // changed the cursor meanwhile); the value stays.
  void Avancer(int32_t ADelta) override;
  TKBPatienceOptions GetOptions() override { return FOptions; }
  void SetOptions(TKBPatienceOptions AOptions) override { FOptions = AOptions; }
  bool EstVisible() override { return FAffichee; }
  TRect GetInfoLocale() override { return TRect{0, 0, 0, 0}; }
  void Afficher() override;
  void Masquer() override;

private:
  bool FAffichee = false;
  int32_t FValeur = 0;
  int32_t FMin = 0;
  int32_t FMax = 0;
  TKBPatienceOptions FOptions;
};

Ref<IProgression> CreerProgressionCurseur();

}  // namespace orv
