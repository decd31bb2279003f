/*
 * Checks that an address is cut at each dot with empty parts kept, so n dots give n + 1 parts,
 * except that an empty address gives none.
 */
#include "foundation/object/FabriqueurAdresseCollection.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(FabriqueurAdresseCollection, SplitAdresse) {
  const struct {
    String adresse;
    std::vector<String> parties;
  } cas[] = {
      {u"", {}},
      {u"onglet", {u"onglet"}},
      {u"a..b", {u"a", u"", u"b"}},
      {u"général.sécurité.", {u"général", u"sécurité", u""}},
      {u".", {u"", u""}},
  };
  for (const auto& c : cas) EXPECT_EQ(TFabriqueurAdresseCollection::SplitAdresse(c.adresse), c.parties);
}

}  // namespace
}  // namespace orv
