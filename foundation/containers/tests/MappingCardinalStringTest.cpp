/*
 * Checks TMappingCardinalString, a map from unsigned keys to strings that can also be walked in
 * value order when built with its reverse index. The tests fill a mapping, drain its iterators
 * into vectors through Parcourir and compare whole sequences. They also require an iterator to go
 * on showing the content present at its creation.
 */
#include "foundation/containers/MappingCardinalString.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

template <class I>
auto Parcourir(I& AIterateur) {
  // The decay keeps values in the vector even if GetCurrent returns a reference.
  std::vector<std::decay_t<decltype(AIterateur.GetCurrent())>> vus;
  while (AIterateur.MoveNext()) vus.push_back(AIterateur.GetCurrent());
  return vus;
}

TEST(MappingCardinalStringTest, UniqueKeysAndReplacedValues) {
  for (bool inverse : {false, true}) {
    TMappingCardinalString m(inverse);
    m.SetValue(7, u"a");
    m.SetValue(7, u"b");
    EXPECT_EQ(m.Count(), 1);
    EXPECT_EQ(m.GetValue(7), u"b");
    EXPECT_EQ(m.GetValue(8), u"");
  }
}

TEST(MappingCardinalStringTest, OrdersAndDirections) {
  TMappingCardinalString m(true);
  m.SetValue(2, u"c");
  // The largest unsigned key must sort last; compared as signed it would be -1 and come first.
  m.SetValue(0xFFFFFFFF, u"a");
  m.SetValue(1, u"b");
  m.SetValue(3, u"a");
  auto parCle = m.Keys(false, false);
  EXPECT_EQ(Parcourir(*parCle), (std::vector<uint32_t>{1, 2, 3, 0xFFFFFFFF}));
  auto inverse = m.Keys(false, true);
  EXPECT_EQ(Parcourir(*inverse), (std::vector<uint32_t>{0xFFFFFFFF, 3, 2, 1}));
  auto parValeur = m.Keys(true, false);
  // Keys 3 and 0xFFFFFFFF share the value "a", and the tie is settled by ascending key.
  EXPECT_EQ(Parcourir(*parValeur), (std::vector<uint32_t>{3, 0xFFFFFFFF, 1, 2}));
  // Replacing "c" by "0" moves key 2 from last to first in value order, so its former reverse
  // entry must not remain.
  m.SetValue(2, u"0");
  auto apres = m.Keys(true, false);
  EXPECT_EQ(Parcourir(*apres), (std::vector<uint32_t>{2, 3, 0xFFFFFFFF, 1}));
  TITerateurMappingValeur valeurs(m, true, true);
  EXPECT_EQ(Parcourir(valeurs), (std::vector<String>{u"b", u"a", u"a", u"0"}));

  // Without the reverse index, value order falls back to key order.
  TMappingCardinalString sansInverse;
  sansInverse.SetValue(2, u"a");
  sansInverse.SetValue(1, u"b");
  auto cles = sansInverse.Keys(true, false);
  EXPECT_EQ(Parcourir(*cles), (std::vector<uint32_t>{1, 2}));
  TMappingCardinalString vide;
  EXPECT_FALSE(vide.Keys(false, false)->MoveNext());
  EXPECT_FALSE(vide.Keys(false, true)->MoveNext());
}

TEST(MappingCardinalStringTest, IteratorSeesTheMappingAsItWas) {
  TMappingCardinalString m(true);
  for (uint32_t k = 1; k <= 3; ++k) m.SetValue(k, u"v");
  auto cles = m.Keys(false, false);
  TITerateurMappingValeur valeurs(m, false, false);
  // Insertion, replacement and emptying all come after both iterators exist, and none of them may
  // show in what they return.
  m.SetValue(0, u"nouveau");
  m.SetValue(2, u"change");
  m.Clear();
  m.SetValue(9, u"autre");
  EXPECT_EQ(Parcourir(*cles), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(Parcourir(valeurs), (std::vector<String>{u"v", u"v", u"v"}));
  EXPECT_EQ(m.Count(), 1);
  EXPECT_EQ(m.GetValue(9), u"autre");
  EXPECT_EQ(m.GetValue(2), u"");
}

}  // namespace
}  // namespace orv
