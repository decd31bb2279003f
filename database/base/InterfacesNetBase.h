// What the stored units, the results of base operations and the work session see of the stored
// base (NetBase) that owns them: its state and versions (IInfosNetBase) and the control of its
// remote link and of its save notifications (IControleBase). The stored base implements both.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/serialisation/Version.h"

namespace orv {

class IInfosNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{21D37BB4-E6E1-4725-A068-48BD8F5B9CF1}");
  virtual Ref<IInformationApplication> GetInformationApplication() = 0;
  // The product that wrote the file read.
  virtual TypeProduitKerbel GetProduitEcrivain() = 0;
  virtual TypeVersion GetVersionFichier() = 0;
  virtual TypeVersion GetVersionBase() = 0;
  virtual void GetVersionProgramme(TypeVersion& AVersion) = 0;
  virtual uint32_t GetEtat() = 0;
  virtual int32_t GetOptions() = 0;
  virtual void PositionnerEtat(int32_t ANumero) = 0;
  virtual void RetirerEtat(int32_t ANumero) = 0;
  virtual uint8_t GetGenreDistant() = 0;
  // True when state bit 17 is set, or when a real load runs with bits 16 and 18 clear.
  virtual bool EstChargementReel() = 0;
  virtual bool GetDrapeauEntete0() = 0;
  virtual bool GetDrapeauEntete1() = 0;
  virtual void SetDrapeauEntete0(bool AValeur) = 0;
  virtual void SetDrapeauEntete1(bool AValeur) = 0;

protected:
  ~IInfosNetBase() = default;
};

class IControleBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1CD102C6-5150-4AA3-910F-4811F606704D}");
  virtual bool GetDistant() = 0;
  // The remote flag becomes whether an object was given.
  virtual void SetLienDistant(const Ref<IInterface>& ALien) = 0;
  virtual bool GetNotifier() = 0;
  // While true, every save of the file calls the notify listener, when one is set.
  virtual void SetNotifier(bool AValeur) = 0;

protected:
  ~IControleBase() = default;
};

}  // namespace orv
