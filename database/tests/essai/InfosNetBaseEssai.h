// What a stored unit sees of its base in the tests: state bits and options, nothing else.
#pragma once

#include <cstdint>

#include "database/base/InterfacesNetBase.h"

namespace orv::test {

// Answers a unit's questions about its base from two public fields: PositionnerEtat and
// RetirerEtat edit the mask GetEtat returns, and FOptions is set directly. The other getters
// return constants, and the header flag setters drop their value, so GetDrapeauEntete0 is still
// false after SetDrapeauEntete0(true).
class TInfosNetBaseEssai : public TObjetInterfacable, public IInfosNetBase {
  ORV_CLASSE(TInfosNetBaseEssai, TObjetInterfacable, IInfosNetBase)
public:
  TInfosNetBaseEssai() : TObjetInterfacable(false) {}
  Ref<IInformationApplication> GetInformationApplication() override { return nullptr; }
  TypeProduitKerbel GetProduitEcrivain() override { return PKB_NONASSIGNE; }
  TypeVersion GetVersionFichier() override { return {}; }
  TypeVersion GetVersionBase() override { return {}; }
  void GetVersionProgramme(TypeVersion&) override {}
  uint32_t GetEtat() override { return FEtat; }
  int32_t GetOptions() override { return FOptions; }
  // ANumero is a bit position and not a mask: 3 adds the value 8. It must lie between 0 and 31 for
  // the shift to be defined.
  void PositionnerEtat(int32_t ANumero) override { FEtat |= 1u << ANumero; }
  void RetirerEtat(int32_t ANumero) override { FEtat &= ~(1u << ANumero); }
  uint8_t GetGenreDistant() override { return 0; }
  bool EstChargementReel() override { return true; }
  bool GetDrapeauEntete0() override { return false; }
  bool GetDrapeauEntete1() override { return false; }
  void SetDrapeauEntete0(bool) override {}
  void SetDrapeauEntete1(bool) override {}

  uint32_t FEtat = 0;
  int32_t FOptions = 0;
};

}  // namespace orv::test
