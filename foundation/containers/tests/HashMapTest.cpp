/*
 * Exercises THashMap through its public calls, mostly with small hand-made cases and once against
 * std::unordered_map as the reference. The cases fix when capacity grows, how a refused insertion
 * differs from a replacing one, and that an assigned copy keeps its own content while the source
 * changes. Integer, GUID, class pointer and string keys are covered.
 */
#include "foundation/containers/HashMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/Format.h"

namespace orv {
namespace {

TEST(HashMapTest, GrowsBeforeTheFourthInsertion) {
  THashMap<uint32_t, uint32_t> m;
  EXPECT_EQ(m.Capacite(), 0);
  for (uint32_t k = 1; k <= 3; ++k) EXPECT_TRUE(m.EssayerAjouter(k, k * 10));
  EXPECT_EQ(m.Capacite(), 4);
  EXPECT_TRUE(m.EssayerAjouter(4, 40));
  EXPECT_EQ(m.Capacite(), 8);
  // A refused insertion must leave the stored value alone, which is why key 4 is read back as 40
  // and not 99.
  EXPECT_FALSE(m.EssayerAjouter(4, 99));
  uint32_t v = 0;
  EXPECT_TRUE(m.EssayerObtenir(4, v));
  EXPECT_EQ(v, 40u);
  EXPECT_FALSE(m.Contient(5));
  try {
    m.Ajouter(2, 0);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"Doublons non autorisés");
  }
}

TEST(HashMapTest, MatchesAStandardMapAndCopiesOnWrite) {
  std::mt19937 aleatoire(7);
  THashMap<uint32_t, String> m;
  std::unordered_map<uint32_t, String> attendu;
  THashMap<uint32_t, String> instantane;
  for (int i = 0; i < 5000; ++i) {
    const uint32_t k = aleatoire() % 4000;
    const String v = Format(u"%d", {i});
    EXPECT_EQ(m.EssayerAjouter(k, v), attendu.emplace(k, v).second);
    // The snapshot is taken halfway, so the insertions that follow hit storage both maps may
    // share.
    if (i == 2500) instantane = m;
  }
  EXPECT_EQ(m.Count(), static_cast<int32_t>(attendu.size()));
  for (const auto& [k, v] : attendu) {
    const String* trouve = m.Trouver(k);
    ASSERT_NE(trouve, nullptr);
    EXPECT_EQ(*trouve, v);
  }
  EXPECT_LT(instantane.Count(), m.Count());
  for (const auto& [k, v] : attendu) {
    // Absence is allowed here, since the key may have been added after the snapshot. A key that is
    // present must hold its first value, because EssayerAjouter never replaces one.
    const String* trouve = instantane.Trouver(k);
    if (trouve) {
      EXPECT_EQ(*trouve, v);
    }
  }
}

TEST(HashMapTest, KeysOfEveryKind) {
  THashMap<Guid, Ref<IInterface>> parGuid;
  EXPECT_TRUE(parGuid.EssayerAjouter(IInterface::IID, nullptr));
  EXPECT_TRUE(parGuid.Contient(IInterface::IID));
  EXPECT_FALSE(parGuid.Contient(Guid{}));
  THashMap<const ClassInfo*, uint32_t> parClasse;
  parClasse.Ajouter(TObject::StaticClassType(), 1);
  parClasse.Ajouter(TObjetInterfacable::StaticClassType(), 2);
  EXPECT_EQ(*parClasse.Trouver(TObjetInterfacable::StaticClassType()), 2u);
  THashMap<String, int32_t> parNom;
  parNom.Ajouter(u"a", 1);
  EXPECT_FALSE(parNom.Contient(u"A"));
}

TEST(HashMapTest, ValuesOrDefaultReplacementEmptyingAndCapacity) {
  THashMap<uint32_t, uint32_t> colonnes;
  colonnes.Ajouter(25, 7);
  EXPECT_EQ(colonnes.ValeurOuZero(25), 7u);
  EXPECT_EQ(colonnes.ValeurOuZero(26), 0u);
  THashMap<uint32_t, String> textes;
  EXPECT_EQ(textes.ValeurOuVide(3), u"");
  textes.AjouterOuModifier(3, u"a");
  const THashMap<uint32_t, String> copie = textes;
  textes.AjouterOuModifier(3, u"b");
  EXPECT_EQ(textes.ValeurOuVide(3), u"b");
  EXPECT_EQ(copie.ValeurOuVide(3), u"a");  // the copy keeps its own value
  EXPECT_EQ(textes.Count(), 1);
  for (uint32_t k = 10; k < 20; ++k) textes.Ajouter(k, u"x");
  try {
    // Key 3 and keys 10 to 19 make 11 entries, so this asks for room for 10 and must be refused.
    textes.SetCapacite(textes.Count() - 1);
    FAIL();
  } catch (const EArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.Message(), u"Argument hors limites");
  }
  textes.SetCapacite(100);
  const int32_t capacite = textes.Capacite();
  // Eighty more keys bring the count to 91, within the 100 asked for, so no growth may happen.
  for (uint32_t k = 20; k < 100; ++k) textes.Ajouter(k, u"y");
  EXPECT_EQ(textes.Capacite(), capacite);  // room was made once
  EXPECT_EQ(textes.ValeurOuVide(3), u"b");
  EXPECT_EQ(textes.ValeurOuVide(99), u"y");
  textes.Vider();
  EXPECT_EQ(textes.Count(), 0);
  EXPECT_EQ(textes.Capacite(), 0);
  EXPECT_FALSE(textes.Contient(3));
  // Emptying brought the capacity down to 0, so this insertion has to allocate again.
  textes.Ajouter(3, u"c");
  EXPECT_EQ(textes.ValeurOuVide(3), u"c");
}

}  // namespace
}  // namespace orv
