// A waiting context of the communication tests: asks the condition with its interruption flag;
// when that does not end the wait, runs what happens meanwhile (a response arriving) and asks
// again, once. The delays asked are kept.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/Exceptions.h"

namespace orv {

class TAttenteEssai : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteEssai, TObjetInterfacable, IReveilThread, IAttente)
public:
  TAttenteEssai() : TObjetInterfacable(true) {}

  bool Interrompre = false;
  std::function<void()> Pendant;
  std::vector<int64_t> Delais;

  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t ADelai) override {
    Delais.push_back(ADelai);
    if (ACondition->EstAtteinte(Interrompre, true)) return;
    if (Pendant) Pendant();
    if (!ACondition->EstAtteinte(Interrompre, true)) throw Exception(u"attente sans fin");
  }
  bool EstEnAttente() override { return false; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
};

}  // namespace orv
