/*
 * Checks TypeListe, a list that keeps duplicates and insertion order and tracks whether its items
 * are still ascending. Searches must give right answers in both states, and copies must not see
 * each other's changes. The last test covers DecouperEnListe, which cuts a text into such a list.
 */
#include "foundation/containers/TypeListe.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

template <class T>
std::vector<T> ContenuTypeListe(const TypeListe<T>& AL) {
  return std::vector<T>(AL.Elements().begin(), AL.Elements().end());
}

TEST(TypeListeTest, UnsortedFlagAndSearch) {
  TypeListe<uint32_t> l{1, 2, 3};
  EXPECT_FALSE(l.NonTrie());
  // A missing value gives -(Count + 1), here -4 for three items. It is not an insertion point: in
  // the next test 0 and 9 both give -11.
  EXPECT_EQ(l.IndiceDe(9), -4);
  l.Ajouter(0);
  EXPECT_TRUE(l.NonTrie());
  EXPECT_EQ(l.IndiceDe(0), 3) << "found by the scan although out of order";
  l.Vider();
  EXPECT_FALSE(l.NonTrie());
  EXPECT_EQ(l.Count(), 0);
}

TEST(TypeListeTest, BisectionFindsTheFirstEqualItem) {
  TypeListe<int32_t> l{1, 2, 2, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_FALSE(l.NonTrie());
  EXPECT_EQ(l.IndiceDe(2), 1);
  EXPECT_EQ(l.IndiceDe(8), 9);
  EXPECT_EQ(l.IndiceDe(0), -11);
  EXPECT_EQ(l.IndiceDe(9), -11);
  EXPECT_TRUE(l.Contient(5));
}

TEST(TypeListeTest, EnleverRemovesEveryOccurrenceInOrder) {
  TypeListe<int32_t> l{4, 1, 4, 2, 4};
  TypeListe<int32_t> copie = l;
  EXPECT_EQ(l.Enlever(4), 3);
  EXPECT_EQ(ContenuTypeListe(l), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(l.Enlever(7), 0);
  EXPECT_EQ(ContenuTypeListe(copie), (std::vector<int32_t>{4, 1, 4, 2, 4})) << "copy on write";
}

TEST(TypeListeTest, IndexesAndRanges) {
  TypeListe<String> l{u"a", u"b", u"c"};
  EXPECT_EQ(l.GetItem(-1), u"c");
  int32_t i = 0;
  l.NormaliserIndice(i, true);
  // With true, index 0 becomes 3, the position past the last item; with false, -2 counts from the
  // end and becomes 1.
  EXPECT_EQ(i, 3);
  i = -2;
  l.NormaliserIndice(i, false);
  EXPECT_EQ(i, 1);
  // Valid indexes for three items run from -3 to 2, so these are the first ones outside on each
  // side.
  for (int32_t indice : {3, -4}) {
    try {
      (void)l.GetItem(indice);
      FAIL();
    } catch (const ERangeError& e) {
      EXPECT_EQ(e.Message(), u"Erreur de vérification d'étendue");
    }
  }
  l.SetItem(-1, u"0");
  EXPECT_EQ(l.GetItem(2), u"0");
  EXPECT_TRUE(l.NonTrie());
}

TEST(TypeListeTest, AppendingCopiesAndSelf) {
  TypeListe<uint32_t> a{5, 6};
  TypeListe<uint32_t> b = a;
  // Source and destination are the same list, and its storage may still be shared with a; the
  // items must be added exactly once.
  b.AjouterListe(b);
  b.AjouterTableau(std::vector<uint32_t>{1});
  EXPECT_EQ(ContenuTypeListe(b), (std::vector<uint32_t>{5, 6, 5, 6, 1}));
  EXPECT_EQ(ContenuTypeListe(a), (std::vector<uint32_t>{5, 6}));
  // Each step adds the last item plus one, so the list goes from 6 to 106 and stays ascending.
  for (int i = 0; i < 100; ++i) a.Ajouter(a.GetItem(-1) + 1);
  EXPECT_EQ(a.Count(), 102);
  EXPECT_EQ(a.GetItem(-1), 106u);
  EXPECT_FALSE(a.NonTrie());
  TableauPartage<uint32_t> t = a.GetTableau();
  EXPECT_EQ(t.Longueur(), 102);
  a.Ajouter(0);
  EXPECT_EQ(t.Longueur(), 102);
  EXPECT_EQ(t[101], 106u);
}

TEST(TypeListeTest, DecouperEnListe) {
  struct Cas {
    StringView texte;
    std::vector<String> attendu;
  };
  // Blanks around the whole text go, and so do those leading each piece, but "a " keeps the blank
  // before its separator. An empty piece in the middle counts, whereas a final separator adds
  // none.
  const Cas cas[] = {
      {u"", {}},
      {u"   ", {}},
      {u" a ; b ;c ", {u"a ", u"b ", u"c"}},
      {u"a;;b;", {u"a", u"", u"b"}},
      {u"\ta", {u"a"}},
  };
  for (const Cas& c : cas) EXPECT_EQ(ContenuTypeListe(DecouperEnListe(c.texte, u";")), c.attendu) << UTF8Encode(c.texte);
}

}  // namespace
}  // namespace orv
