// The standard vocabulary of the database engine's events (roots and
// operation segments) and the base of its publishers, which can inhibit the
// "API" events.
#pragma once

#include <cstdint>

#include "foundation/object/Publisher.h"

namespace orv {

inline constexpr StringView cRacineXics = u"XICS";            // events of the database of tables
inline constexpr StringView cRacineParamBase = u"PARAMBASE";  // events of base parameters
inline constexpr StringView cRacineApi = u"API";              // inhibited by TPublisherStd

enum TypeOperation : uint8_t {
  cNotifGenerique,
  cNotifAvantCreation,
  cNotifApresCreation,
  cNotifAvantModification,
  cNotifApresModification,
  cNotifAvantSuppression,
  cNotifApresSuppression,
};

// The path segment of an operation ("AvantCreation", ...).
StringView SegmentOperation(TypeOperation AOperation);

class TPublisherStd : public TPublisher {
public:
  bool InhibitionAffichage() const { return FCompteurInhibationAffichage > 0; }
  bool BlocageApi() const { return FCompteurBlocageApi > 0; }

  // Subclasses inhibit their own roots after the inherited call and release
  // them before it, so that inhibitions nest in reverse order.
  virtual void InhiberEvenementsBase();
  virtual void DesinhiberEvenementsBase();

private:
  int32_t FCompteurInhibationAffichage = 0;
  int32_t FCompteurBlocageApi = 0;
};

}  // namespace orv
