/*
 * Picks an operation's path segment by using the enum value as an index, so the table must keep
 * the enumerators' order, and turns the API root off or on.
 */
#include "foundation/object/Type_PublishSubscribeStd.h"

namespace orv {

StringView SegmentOperation(TypeOperation AOperation) {
  static constexpr StringView Segments[] = {
      u"NotifGenerique",    u"AvantCreation",    u"ApresCreation",   u"AvantModification",
      u"ApresModification", u"AvantSuppression", u"ApresSuppression",
  };
  return Segments[AOperation];
}

void TPublisherStd::InhiberEvenementsBase() { ActivationEvenement({cRacineApi}, false); }

void TPublisherStd::DesinhiberEvenementsBase() { ActivationEvenement({cRacineApi}, true); }

}  // namespace orv
