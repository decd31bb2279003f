// A progress indicator for the tests of code that reports its progress: it keeps what it is given
// (value, bounds, options, visibility), is interrupted when the test says so and notes the
// acknowledgement. Tests that need more (a journal of the calls, the calling thread) derive from it
// and override the call they watch. Auto-free.
#pragma once

#include "foundation/serialisation/Progression.h"

namespace orv::test {

class TProgressionEssai : public TObjetInterfacable, public IProgression {
  ORV_CLASSE(TProgressionEssai, TObjetInterfacable, IProgression)
public:
  TProgressionEssai() : TObjetInterfacable(true) {}

  bool EstInterrompue() override { return FInterrompue; }
  void AcquitterInterruption() override { FAcquittee = true; }
  void SetTitre(const String&) override {}
  void SetTexte(const String&) override {}
  int32_t GetValeur() override { return FValeur; }
  void SetValeur(int32_t AValeur) override { FValeur = AValeur; }
  int32_t GetMin() override { return FMin; }
  void SetMin(int32_t AMin) override { FMin = AMin; }
  int32_t GetMax() override { return FMax; }
  void SetMax(int32_t AMax) override { FMax = AMax; }
  void Avancer(int32_t ADelta) override { FValeur += ADelta; }
  TKBPatienceOptions GetOptions() override { return FOptions; }
  void SetOptions(TKBPatienceOptions AOptions) override { FOptions = AOptions; }
  bool EstVisible() override { return FVisible; }
  TRect GetInfoLocale() override { return {}; }
  void Afficher() override { FVisible = true; }
  void Masquer() override { FVisible = false; }

  bool FInterrompue = false;
  bool FAcquittee = false;
  int32_t FValeur = 0;
  int32_t FMin = 0;
  int32_t FMax = 0;
  TKBPatienceOptions FOptions;
  bool FVisible = false;
};

}  // namespace orv::test
