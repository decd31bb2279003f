// Interfaces of the ICU collation service: string comparers of one locale
// and strength, and the loader that hands them out. When comparisons go
// through ICU, the same strings sort the same way on every machine.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

// Collation strengths, those of ICU.
inline constexpr int32_t kForcePrimaire = 0;    // base letters only
inline constexpr int32_t kForceSecondaire = 1;  // accents count, case does not
inline constexpr int32_t kForceIdentique = 15;

class IComparateurChaines : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4CBA2F67-38AF-48BC-BA80-7499D9F4C46D}");

  // -1, 0 or 1.
  virtual int32_t Compare(const String& AA, const String& AB) = 0;
  virtual int32_t Comparer(const char16_t* ATexte1, int32_t ALongueur1, const char16_t* ATexte2,
                           int32_t ALongueur2) = 0;

protected:
  ~IComparateurChaines() = default;
};

class IGestionIcu : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{44B5EEF8-E09E-4EC9-BEFB-D4F22BDC7FA6}");

  virtual bool EstCharge() = 0;
  // Raises the internal error (context "LCIDToLocaleName") for an unknown identifier.
  virtual Ref<IComparateurChaines> CreerComparateur(int32_t AForce, uint32_t ALocale) = 0;
  // An ICU comparer when ICU is in use, else a native one.
  virtual Ref<IComparateurChaines> CreerComparateur(int32_t AForce, StringView ANomLocale) = 0;

protected:
  ~IGestionIcu() = default;
};

}  // namespace orv
