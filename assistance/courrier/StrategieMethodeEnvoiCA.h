// How the support mail chooses between the maker's web service and the user's SMTP server: fixed by
// the mail's creator, or left to the process-wide calculator the application installs at start-up
// (the console always sends through the web service). GUI thread.
#pragma once

#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/TypeInfo.h"

namespace orv {

ORV_ENUMERATION(TypeStrategieMethodeEnvoiCA, uint8_t, SME_Applicative, SME_ForcerEnvoiHttp, SME_PermettreChoix);

class ICalculateurStrategieApplicativeMethodeEnvoiCA : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6C1E0B7A-2D94-4F3E-9A58-B1C7E4D20F36}");
  virtual TypeStrategieMethodeEnvoiCA CalculerStrategie() = 0;

protected:
  ~ICalculateurStrategieApplicativeMethodeEnvoiCA() = default;
};

// Always the strategy it was made with.
class TCalculateurStrategieApplicativeMethodeEnvoiCAStatique : public TObjetInterfacable,
                                                               public ICalculateurStrategieApplicativeMethodeEnvoiCA {
  ORV_CLASSE(TCalculateurStrategieApplicativeMethodeEnvoiCAStatique, TObjetInterfacable,
             ICalculateurStrategieApplicativeMethodeEnvoiCA)
public:
  TCalculateurStrategieApplicativeMethodeEnvoiCAStatique(bool AAutoLiberation, TypeStrategieMethodeEnvoiCA AStrategie)
      : TObjetInterfacable(AAutoLiberation), FStrategie(AStrategie) {}
  TypeStrategieMethodeEnvoiCA CalculerStrategie() override { return FStrategie; }

private:
  TypeStrategieMethodeEnvoiCA FStrategie;
};

// The process's calculator; nil removes it.
void DefinirCalculateurStrategieMethodeEnvoiCA(const Ref<ICalculateurStrategieApplicativeMethodeEnvoiCA>& ACalculateur);
// The strategy a mail created with AStrategie follows: SME_Applicative asks the process's
// calculator, SME_ForcerEnvoiHttp without one.
TypeStrategieMethodeEnvoiCA StrategieMethodeEnvoiCAEffective(TypeStrategieMethodeEnvoiCA AStrategie);

}  // namespace orv
