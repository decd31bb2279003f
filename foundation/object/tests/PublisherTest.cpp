/*
 * Tests a publisher whose subscriptions hang on a tree of path segments. A notification walks down
 * the tree along its path, then calls the subscribers of the matching nodes from the deepest up to
 * the root, handing each the part of the path below its node. Deactivation counts sit on the same
 * nodes, and a node left with no subscription, count or child is pruned. JournalPublisher records
 * the calls so that order and tails can be compared afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/object/Publisher.h"

namespace orv {
namespace {

// Records who was called, with which tail, in which order.
struct JournalPublisher {
  std::vector<std::pair<String, std::vector<String>>> Appels;
  // The callback captures this, so the journal must be alive whenever the publisher notifies. The
  // tail is copied into Strings so that it can be examined once the notification is over.
  TypeCallbackNotification Callback(String ANom) {
    return [this, ANom](TPublisher&, CheminEvenement AQueue, void*) {
      Appels.push_back({ANom, std::vector<String>(AQueue.begin(), AQueue.end())});
    };
  }
  std::vector<String> Noms() const {
    std::vector<String> r;
    for (const auto& a : Appels) r.push_back(a.first);
    return r;
  }
};

// The vector holds views, not text. That works here because string literals last for the whole
// program.
std::vector<StringView> Chemin(std::initializer_list<StringView> AL) { return AL; }

TEST(Publisher, NotificationReachesDeepestPrefixFirstWithTheTailBelowEachNode) {
  TPublisher p;
  JournalPublisher j;
  auto racine = Chemin({});
  auto xics = Chemin({u"XICS"});
  auto table = Chemin({u"XICS", u"Table"});
  p.Abonner(racine, j.Callback(u"racine"));
  p.Abonner(xics, j.Callback(u"xics"));
  p.Abonner(table, j.Callback(u"table"));

  // The path has four segments, so the nodes at depth 2, 1 and 0 receive tails of 2, 3 and 4
  // segments.
  p.Notifier({u"XICS", u"Table", u"ApresCreation", u"Nom"});
  ASSERT_EQ(j.Appels.size(), 3u);
  EXPECT_EQ(j.Appels[0], (std::pair<String, std::vector<String>>{u"table", {u"ApresCreation", u"Nom"}}));
  EXPECT_EQ(j.Appels[1],
            (std::pair<String, std::vector<String>>{u"xics", {u"Table", u"ApresCreation", u"Nom"}}));
  EXPECT_EQ(j.Appels[2].second.size(), 4u);

  j.Appels.clear();
  p.Notifier({});  // empty path: the root only, with an empty tail
  EXPECT_EQ(j.Noms(), std::vector<String>{u"racine"});
  EXPECT_TRUE(j.Appels[0].second.empty());

  j.Appels.clear();
  p.Notifier({u"XICS", u"Table"});  // the whole path matches: empty tail
  EXPECT_EQ(j.Appels[0].second, std::vector<String>{});
  j.Appels.clear();
  p.Notifier({u"xics"});  // segments are case-sensitive
  EXPECT_EQ(j.Noms(), std::vector<String>{u"racine"});
}

TEST(Publisher, DeactivatedPrefixBlocksEverythingBelowItAndNestsByCount) {
  TPublisher p;
  JournalPublisher j;
  auto racine = Chemin({});
  p.Abonner(racine, j.Callback(u"racine"));

  // The subscriber sits at the root, above the deactivated node, and still gets nothing: a
  // deactivated node on the path stops the whole notification, whether the path ends there or goes
  // on.
  p.ActivationEvenement({u"API"}, false);
  p.Notifier({u"API", u"X"});
  p.Notifier({u"API"});
  EXPECT_TRUE(j.Appels.empty());
  p.Notifier({u"api", u"X"});  // another segment: not blocked
  p.Notifier({u"XICS"});
  EXPECT_EQ(j.Appels.size(), 2u);

  // The count goes from 1 to 2 and back to 1, so one reactivation is not enough to let the event
  // through.
  p.ActivationEvenement({u"API"}, false);
  p.ActivationEvenement({u"API"}, true);
  j.Appels.clear();
  p.Notifier({u"API", u"X"});
  EXPECT_TRUE(j.Appels.empty());
  ASSERT_EQ(p.Racine().Suffixes().size(), 1u);
  EXPECT_EQ(p.Racine().Suffixes()[0]->NbDesactivations(), 1);

  p.ActivationEvenement({u"API"}, true);
  EXPECT_TRUE(p.Racine().Suffixes().empty());  // pruned
  p.Notifier({u"API", u"X"});
  EXPECT_EQ(j.Appels.size(), 1u);
}

TEST(Publisher, ReactivationWithoutDeactivationLeavesMinusOneThatSwallowsTheNextDeactivation) {
  TPublisher p;
  JournalPublisher j;
  auto racine = Chemin({});
  p.Abonner(racine, j.Callback(u"racine"));
  p.ActivationEvenement({u"A", u"B"}, true);
  ASSERT_EQ(p.Racine().Suffixes().size(), 1u);
  // This reference is valid only while the node exists. The deactivation further down prunes it,
  // so b must not be read after that.
  const TNoeudEvenement& b = *p.Racine().Suffixes()[0]->Suffixes()[0];
  EXPECT_EQ(b.NbDesactivations(), -1);
  EXPECT_EQ(b.Niveau(), 2);
  p.Notifier({u"A", u"B"});
  EXPECT_EQ(j.Appels.size(), 1u);  // -1 is not a deactivation

  p.ActivationEvenement({u"A", u"B"}, false);  // back to 0: no deactivation, nodes pruned
  p.Notifier({u"A", u"B"});
  EXPECT_EQ(j.Appels.size(), 2u);
  EXPECT_TRUE(p.Racine().Suffixes().empty());
}

TEST(Publisher, OnceOnlyCallbacksRunAtOneNotificationAndAreGone) {
  TPublisher p;
  JournalPublisher j;
  auto a = Chemin({u"A"});
  p.AbonnerUneFois(a, j.Callback(u"une fois"));
  p.Abonner(a, j.Callback(u"toujours"));
  // The permanent subscriber runs before the once-only one, although it subscribed later. The
  // second notification reaches only the permanent one, which makes three calls in all.
  p.Notifier({u"A"});
  p.Notifier({u"A"});
  EXPECT_EQ(j.Noms(), (std::vector<String>{u"toujours", u"une fois", u"toujours"}));
}

TEST(Publisher, CallbackThatUnsubscribesDuringANotificationIsSafeAndTheTrieIsPrunedAfter) {
  TPublisher p;
  JournalPublisher j;
  auto ab = Chemin({u"A", u"B"});
  auto a = Chemin({u"A"});
  TPublisher::IdAbonnement id = 0;
  // The lambda captures id by reference because Abonner returns it only after the lambda is built;
  // a copy would still hold 0 when the callback unsubscribes.
  id = p.Abonner(ab, [&](TPublisher& AS, CheminEvenement, void*) { AS.Desabonner(ab, id); });
  p.Abonner(a, j.Callback(u"a"));
  p.Notifier({u"A", u"B"});
  EXPECT_EQ(j.Noms(), std::vector<String>{u"a"});
  ASSERT_EQ(p.Racine().Suffixes().size(), 1u);
  // Node A stays because it has its own subscription, while B has lost its only one and is gone.
  EXPECT_TRUE(p.Racine().Suffixes()[0]->Suffixes().empty());
}

TEST(Publisher, ArgumentIsPassedOnUntouched) {
  TPublisher p;
  int valeur = 0;
  auto racine = Chemin({});
  // The void pointer carries no type, so the callback must cast to exactly what the notifier
  // passed, here an int.
  p.Abonner(racine, [](TPublisher&, CheminEvenement, void* AArg) { ++*static_cast<int*>(AArg); });
  p.Notifier({u"X"}, &valeur);
  EXPECT_EQ(valeur, 1);
}

TEST(Publisher, SegmentHashCombinesLengthAndLastThreeCharacters) {
  struct Cas {
    StringView segment;
    // The expected value is the length shifted by 24, plus the last character, the one before
    // shifted by 8 and the third from the end shifted by 16. For XICS that is 4, S, C and I; the X
    // plays no part. The terms are added, not ORed, since 16-bit characters overlap at these
    // shifts and carry, as the 0xFFFF row shows.
    uint32_t attendu;
  } cas[] = {
      {u"", 0},
      {u"A", (1u << 24) + 'A'},
      {u"AB", (2u << 24) + 'B' + ('A' << 8)},
      {u"API", (3u << 24) + 'I' + ('P' << 8) + ('A' << 16)},
      {u"XICS", (4u << 24) + 'S' + ('C' << 8) + ('I' << 16)},
      {u"\uFFFF\uFFFF\uFFFF", (3u << 24) + 0xFFFF + (0xFFFFu << 8) + (0xFFFFu << 16)},
  };
  for (const auto& c : cas)
    EXPECT_EQ(static_cast<uint32_t>(TNoeudEvenement::HashSegment(c.segment)), c.attendu);
  // The length wraps in 32 bits: 256 characters shift out entirely.
  String long256(256, u'a');
  EXPECT_EQ(static_cast<uint32_t>(TNoeudEvenement::HashSegment(long256)),
            uint32_t('a' + ('a' << 8) + ('a' << 16)));
}

}  // namespace
}  // namespace orv
