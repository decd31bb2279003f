/*
 * Exercises the data behind a chart: single values, the series that hold them and the list of
 * series. The tests cover ordering with a tolerant comparison, formatting of a value, the
 * rectangle used to hit it, binding and notification on insertion, and copying between lists.
 * Ownership runs through them: containers receive objects by unique_ptr and hand back raw
 * pointers, values point back to their serie, and a copied list must not refer to its source. The
 * polygon test used for hit detection is checked here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/charts/KBGraphObjects.h"

namespace orv {
namespace {

// Returns the names in the current iteration order, so a whole ordering can be compared in one
// assertion.
std::vector<String> NomsDansLOrdre(const TSerie& ASerie) {
  std::vector<String> noms;
  for (const TGraphValue* v : ASerie) noms.push_back(v->ValName);
  return noms;
}

TEST(KBGraphObjects, ValuesSortByNumberThenByNameWithAsciiFolding) {
  TSerie serie;
  serie.AddValue(u"b", 3.0);
  serie.AddValue(u"A", 3.0);
  serie.AddValue(u"nan", std::numeric_limits<double>::quiet_NaN());
  serie.AddValue(u"moins", -1.0);
  serie.AddValue(u"zero", 0.0);
  serie.AddValue(u"ab", 3.0);
  // Folded to capitals, "a_" is "A_", and "_" comes after every capital.
  serie.AddValue(u"a_", 3.0);
  serie.Sort();
  EXPECT_TRUE(serie.Sorted());
  // NaN compares as 0, then the names decide; a prefix comes first.
  EXPECT_EQ(NomsDansLOrdre(serie), (std::vector<String>{u"moins", u"nan", u"zero", u"A", u"ab", u"a_", u"b"}));
  // 1.0 belongs before the values at 3.0, so the order no longer holds and the flag must drop
  // until the next Sort.
  serie.AddValue(u"c", 1.0);
  EXPECT_FALSE(serie.Sorted());
}

// The cases fit a tolerance of about 1e-12 relative to the values, with a fixed floor near zero.
// At 1e9 a gap of 1e-4 is 1e-13 of the value and counts as equal, while 1e-2 is 1e-11 and does
// not. Against 0.0, where a purely relative test would accept nothing, 5e-13 is still equal and
// 2e-12 is not.
TEST(KBGraphObjects, ComparerToleratesRelativeNoiseOnly) {
  TValueComparer comparer;
  TGraphValue a, b;
  struct Cas {
    double a, b;
    int signe;
  } cas[] = {{1e9, 1e9 + 1e-4, 0}, {1e9, 1e9 + 1e-2, -1}, {0.0, 5e-13, 0}, {0.0, 2e-12, -1}, {2.0, 1.0, 1}};
  for (const Cas& c : cas) {
    a.ValDouble = c.a;
    b.ValDouble = c.b;
    const int r = comparer.Compare(a, b);
    // Reduces the result to -1, 0 or 1, because its magnitude is not part of the contract.
    EXPECT_EQ((r > 0) - (r < 0), c.signe) << c.a << " / " << c.b;
  }
}

// Tolerance equality is not transitive: a chain of values 0.6e-12 apart makes
// an inconsistent ordering. The sort must still end, in bounds, with every value.
TEST(KBGraphObjects, SortSurvivesAnInconsistentComparer) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 alea(12345);
  // The interval from A to z also holds the punctuation between Z and a, such as the underscore,
  // whose place depends on the folding.
  std::uniform_int_distribution<int> lettre(u'A', u'z');
  std::uniform_int_distribution<int> cran(0, 1000);
  // With 1e-16 the values spread over 1e-13 at most, so they compare equal and the names decide.
  // With 0.6e-12 neighbours are equal but values two steps apart, 1.2e-12, are not, which breaks
  // transitivity.
  for (const double ecart : {1e-16, 0.6e-12}) {
    TSerie serie;
    for (int i = 0; i < 10000; ++i) {
      String nom;
      for (int j = 0; j < 4; ++j) nom += static_cast<char16_t>(lettre(alea));
      serie.AddValue(nom, 1.0 + cran(alea) * ecart);
    }
    // Compares the pointers before and after, both lists ordered by address. The resulting order
    // is left open, but a lost or duplicated value would make the lists differ.
    std::vector<const TGraphValue*> avant(serie.begin(), serie.end());
    serie.Sort();
    ASSERT_EQ(serie.Count(), 10000);
    std::vector<const TGraphValue*> apres(serie.begin(), serie.end());
    std::sort(avant.begin(), avant.end());
    std::sort(apres.begin(), apres.end());
    EXPECT_EQ(avant, apres);
  }
}

// A nonzero backup replaces the value in the text, so 50 with a backup of 7 prints 7, but a value
// of 0 still prints 0. NaN gives an empty text. Whole numbers have no decimals; the others are
// rounded to two.
TEST(KBGraphObjects, ValueTextUsesTheBackupAndTheFrenchSeparator) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Cas {
    double valeur, sauvegarde;
    const char16_t* texte;
  } cas[] = {{2, 0, u"2"}, {2.5, 0, u"2,50"}, {50, 7, u"7"}, {0, 7, u"0"}, {nan, 0, u""}, {-1.234, 0, u"-1,23"}};
  for (const Cas& c : cas) {
    TGraphValue v;
    v.ValDouble = c.valeur;
    v.ValDoubleBackup = c.sauvegarde;
    EXPECT_EQ(v.ValDoubleToString(), String(c.texte)) << c.valeur;
  }
}

TEST(KBGraphObjects, HitRectangleStretchesAwayFromTheZeroLine) {
  // The system's double-click height serves as the minimum height of the hit rectangle, so the
  // expectations are built from it rather than from a fixed number.
  const int h = GetSystemMetrics(SM_CYDOUBLECLK);
  ASSERT_GT(h, 0);
  TGraphValue v;
  // A flat bar of no height. With a value of 0, or NaN further down, it grows upwards from y =
  // 100; with a negative value it grows downwards.
  v.ValRect = Rect(10, 100, 20, 100);
  EXPECT_EQ(v.ValRectMin(), Rect(10, 100 - h, 20, 100));
  v.ValDouble = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(v.ValRectMin(), Rect(10, 100 - h, 20, 100));
  v.ValDouble = -3;
  EXPECT_EQ(v.ValRectMin(), Rect(10, 100, 20, 100 + h));
  // One pixel taller than the minimum, so the rectangle comes back unchanged.
  v.ValRect = Rect(10, 0, 20, h + 1);
  EXPECT_EQ(v.ValRectMin(), Rect(10, 0, 20, h + 1));
}

TEST(KBGraphObjects, InsertionBindsOnlyUnboundValues) {
  TSerie serie;
  std::vector<std::pair<TGraphValue*, TCollectionNotification>> vus;
  serie.SerieOnNotify = [&](TGraphValue* AValeur, TCollectionNotification AAction) {
    // An unbound value is already bound when the handler runs.
    if (AAction == cnAdded && AValeur->ValId != 7) EXPECT_EQ(AValeur->ValSerie, &serie);
    vus.emplace_back(AValeur, AAction);
  };
  TGraphValue* premiere = serie.AddValue(u"x", 1);
  TGraphValue* seconde = serie.AddValue(u"y", 2);
  EXPECT_EQ(premiere->ValId, 0);
  EXPECT_EQ(seconde->ValId, 1);
  TSerie autre;
  // A value that already has an id and a serie. Insertion must leave both alone, whereas the two
  // values before it received their index as id and this serie as owner.
  auto liee = std::make_unique<TGraphValue>();
  liee->ValId = 7;
  liee->ValSerie = &autre;
  TGraphValue* gardee = serie.Add(std::move(liee));
  EXPECT_EQ(gardee->ValId, 7);
  EXPECT_EQ(gardee->ValSerie, &autre);
  TGraphValue* extraite = serie.Extract(premiere);
  ASSERT_EQ(extraite, premiere);
  // Extraction hands the value back to the caller, so a unique_ptr takes it to free it at the end
  // of the test.
  std::unique_ptr<TGraphValue> rendue(extraite);
  // Three insertions and one extraction.
  ASSERT_EQ(vus.size(), 4u);
  EXPECT_EQ(vus[3].second, cnExtracted);
  // Two values remain, so index 2 is just past the end.
  EXPECT_THROW(serie.Items(2), EListError);
  EXPECT_THROW(serie.Items(-1), EListError);
}

// The copy is declared outside the inner block so that it outlives its source. Reading through a
// back-pointer that still led to the source would then touch freed memory.
TEST(KBGraphObjects, CopiesBelongToTheirHolderOnceTheSourceIsGone) {
  TSeries copie(true);
  {
    TSeries source(true);
    auto serie = std::make_unique<TSerie>();
    serie->SerieName = u"S";
    serie->SerieKind = skBars;
    serie->AddValue(u"a", 1);
    serie->AddValue(u"b", 2)->ValTag = 5;
    source.Add(std::move(serie));
    // An empty second serie, there to check that the copy numbers its series and not just its
    // values.
    source.Add(std::make_unique<TSerie>());
    copie.Assign(source);
  }
  ASSERT_EQ(copie.Count(), 2);
  TSerie* s = copie[0];
  EXPECT_EQ(s->SerieName, u"S");
  EXPECT_EQ(s->SerieKind, skBars);
  EXPECT_EQ(copie[1]->SeriePosition, 1);
  ASSERT_EQ(s->Count(), 2);
  for (int i = 0; i < s->Count(); ++i) {
    EXPECT_EQ(s->Items(i)->ValSerie, s);
    EXPECT_EQ(s->Items(i)->ValId, i);
  }
  // Read through the back-pointer, as a hint does: the source is freed.
  EXPECT_EQ(s->Items(1)->ValSerie->SerieName, u"S");
  EXPECT_EQ(s->Items(1)->ValTag, 5);
  // A list built with false refuses Assign instead of receiving copies.
  TSeries temporaire(false);
  EXPECT_THROW(temporaire.Assign(copie), EInvalidOperation);
}

// The backup, the percentage, the rectangle and the domain stay behind. This shows in the text:
// the source, 4 with a backup of 9, prints 9, while the copy has no backup and prints 4.
TEST(KBGraphObjects, AssignCopiesOnlyTheListedFields) {
  TGraphValue source;
  source.ValName = u"n";
  source.ValDouble = 4;
  source.ValDoubleBackup = 9;
  source.ValPerCent = 50;
  source.ValRect = Rect(1, 2, 3, 4);
  source.ValDomain = {5, 6};
  source.ValPieInfo.ValStartAngle = 30;
  source.AssignValuesVector(1.5, -2);
  TGraphValue v;
  v.Assign(source);
  EXPECT_EQ(v.ValName, u"n");
  EXPECT_EQ(v.ValDouble, 4);
  EXPECT_EQ(v.ValPieInfo.ValStartAngle, 30);
  EXPECT_EQ(v.VecCenterGraphCenterRect.X(), 1.5);
  EXPECT_EQ(v.VecCenterGraphCenterRect.Y(), -2);
  EXPECT_EQ(v.ValDoubleBackup, 0);
  EXPECT_EQ(v.ValPerCent, 0);
  EXPECT_EQ(v.ValRect, TRect{});
  EXPECT_EQ(v.ValDomain.X2, 0);
}

TEST(KBGraphObjects, PatternExistsOnlyOnceSized) {
  TSerie serie;
  EXPECT_FALSE(serie.HasPattern());
  // Calling Pattern() gives access to an image that still has no size, and that alone must not
  // count as having a pattern.
  serie.Pattern();
  EXPECT_FALSE(serie.HasPattern());
  serie.Pattern().SetSize(4, 4);
  EXPECT_TRUE(serie.HasPattern());
}

// Inside means an odd number of edges to the right. From (5, 5) there is one, x = 10; from (-1, 5)
// there are two, and from (15, 5) none. A point on the lower edge, (5, 10), counts as inside, and
// a polygon without points contains nothing.
TEST(KBGraphObjects, PointInPolygonCountsEdgesRightOfThePoint) {
  const std::vector<TPoint> carre{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Cas {
    int x, y;
    bool dedans;
  } cas[] = {{5, 5, true}, {15, 5, false}, {5, 10, true}, {-1, 5, false}, {5, 11, false}};
  for (const Cas& c : cas) EXPECT_EQ(PointInPolygon(c.x, c.y, carre), c.dedans) << c.x << "," << c.y;
  EXPECT_FALSE(PointInPolygon(0, 0, std::vector<TPoint>{}));
}

TEST(KBGraphObjects, SeriesGetTheirPositionAndReverse) {
  TSeries series(true);
  // Names the series a, b and c, so c coming first proves the reversal.
  for (int i = 0; i < 3; ++i) series.Add(std::make_unique<TSerie>())->SerieName = String(1, u'a' + i);
  EXPECT_EQ(series[2]->SeriePosition, 2);
  series.Reverse();
  EXPECT_EQ(series[0]->SerieName, u"c");
  series.Delete(0);
  EXPECT_EQ(series.Count(), 2);
}

}  // namespace
}  // namespace orv
