// A set of options bound by hand, without a record description, that shows every kind of binding
// in the options editor; never read at start-up.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/object/KbSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"
#include "shell/options/OptionsWrapper.h"

namespace orv {

ORV_ENUMERATION(TypeEnumTestOptions, uint8_t, etoPremier, etoDeuxieme, etoTroisieme);
using TypeSetTestOptions = KbSet<TypeEnumTestOptions, etoPremier, etoTroisieme>;

struct TypeTestOptionsParametrables {
  bool NotreBool = false;
  int32_t NotreInt = 0;
  struct {
    String MaChaine;
    TypeEnumTestOptions MonEnum = etoPremier;
    std::array<uint8_t, 8> MesSemaines{};
    uint32_t UnCardinal = 0;
    int64_t UnInt64 = 0;
    double UnDouble = 0;
  } MesOptions;
  struct {
    TypeSetTestOptions TonSetOfType;
    std::array<uint8_t, 4> TonSetOfNonType{};
    TDateTime UneDate = 0;
  } TesOptions;
};

// The process's test options, and their defaults.
TypeTestOptionsParametrables& TestOptionsParametrables();
const TypeTestOptionsParametrables& TestOptionsParametrablesParDefaut();

class TOptionsWrapperTest : public TOptionsWrapper {
  ORV_CLASSE(TOptionsWrapperTest, TOptionsWrapper)
public:
  TOptionsWrapperTest();
  void Lier(bool ALire) override;

  TypeTestOptionsParametrables* FOptions;
  TypeTestOptionsParametrables FDefaut;
};

}  // namespace orv
