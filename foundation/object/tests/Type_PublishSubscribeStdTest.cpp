/*
 * Checks that a publisher can hold back its API events by nested inhibitions while other events
 * still reach the subscriber, and that each operation maps to its path segment.
 */
#include <gtest/gtest.h>

#include "foundation/object/Type_PublishSubscribeStd.h"

namespace orv {
namespace {

TEST(TPublisherStd, InhibitionBlocksApiEventsOnlyAndNests) {
  TPublisherStd p;
  int appels = 0;
  std::vector<StringView> racine;
  // The empty path receives events under both roots used below.
  p.Abonner(racine, [&](TPublisher&, CheminEvenement, void*) { ++appels; });
  p.InhiberEvenementsBase();
  p.InhiberEvenementsBase();
  p.Notifier({cRacineApi, SegmentOperation(cNotifApresCreation)});
  p.DesinhiberEvenementsBase();
  // Two inhibitions less one release leave one in force, so this event is still held back.
  p.Notifier({cRacineApi});
  EXPECT_EQ(appels, 0);
  p.Notifier({cRacineParamBase, u"TParam", SegmentOperation(cNotifAvantModification), u"Nom"});
  EXPECT_EQ(appels, 1);
  p.DesinhiberEvenementsBase();
  p.Notifier({cRacineApi});
  EXPECT_EQ(appels, 2);
  EXPECT_FALSE(p.BlocageApi());
  EXPECT_FALSE(p.InhibitionAffichage());
}

TEST(TPublisherStd, OperationSegments) {
  const StringView attendus[] = {u"NotifGenerique",    u"AvantCreation",    u"ApresCreation",
                                 u"AvantModification", u"ApresModification", u"AvantSuppression",
                                 u"ApresSuppression"};
  // The operation's value is the index into attendus, so the texts must keep the order of the
  // enumeration.
  for (int i = 0; i <= cNotifApresSuppression; ++i)
    EXPECT_EQ(SegmentOperation(static_cast<TypeOperation>(i)), attendus[i]);
}

}  // namespace
}  // namespace orv
