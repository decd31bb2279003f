/*
 * Checks how a chart picks its ordinate range and the horizontal lines drawn across it.
 * CalculerPlageOrdonnees reduces the series to a range and to totals per abscissa;
 * ComputeGraduations then takes that range and the series, fills a vector of line positions and
 * may move the two limits it receives by reference. Most tests exercise one of the two functions
 * from a table of cases, and the last one chains them as a chart would. Degenerate input matters
 * as much as ordinary input here: empty or infinite ranges, NaN values and subnormal widths must
 * end quickly with a defined result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ui/charts/KBGraphGraduations.h"

namespace orv {
namespace {

// One bar serie per value list.
std::unique_ptr<TSeries> SeriesDeValeurs(std::initializer_list<std::vector<double>> AValeurs,
                                         TSerieKind AGenre = skBars) {
  // The list takes the serie by unique_ptr, so the raw pointer returned by Add is usable only
  // while the list lives.
  auto series = std::make_unique<TSeries>(true);
  for (const auto& valeurs : AValeurs) {
    TSerie* serie = series->Add(std::make_unique<TSerie>());
    serie->SerieKind = AGenre;
    for (double v : valeurs) serie->AddValue(u"v", v);
  }
  return series;
}

// The requested number of lines is a wish, not a floor: values 1 and 2 over 0..2 ask for five and
// get three. With adjustment, 12..97 takes a step of 20 and widens to 0..100. A limit moves only
// as far as a line: -3.2 drops to -5, while 7.9 stays because the last line is at 7.5. Without
// adjustment 5..95 keeps its limits although the first line, 0, lies below them.
TEST(KBGraphGraduations, TableOfGraduations) {
  struct Cas {
    std::vector<double> valeurs;
    double min, max;
    int lignesMin;
    bool ajuster;
    double minFinal, maxFinal;
    std::vector<double> lignes;
  } cas[] = {
      {{0, 100}, 0, 100, 5, true, 0, 100, {0, 25, 50, 75, 100}},
      {{0, 100}, 0, 100, 5, false, 0, 100, {0, 25, 50, 75, 100}},
      {{12, 97}, 12, 97, 5, true, 0, 100, {0, 20, 40, 60, 80, 100}},
      {{5, 95}, 5, 95, 5, false, 5, 95, {0, 20, 40, 60, 80}},
      {{-3.2, 7.9}, -3.2, 7.9, 5, true, -5, 7.9, {-5, -2.5, 0, 2.5, 5, 7.5}},
      {{1, 2}, 0, 2, 5, true, 0, 2, {0, 1, 2}},
      {{0.5, 1.25}, 0.5, 1.25, 5, true, 0.5, 1.3, {0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3}},
      {{0, 7}, 0, 7, 2, true, 0, 10, {0, 5, 10}},
      {{-4, -1}, -4, -1, 5, true, -4, -1, {-4, -3, -2, -1}},
  };
  for (const Cas& c : cas) {
    auto series = SeriesDeValeurs({c.valeurs});
    double min = c.min, max = c.max;
    // The 42 is a leftover that must vanish: the size check below fails if the function appends
    // instead of starting from an empty vector.
    std::vector<double> lignes{42};
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.ajuster ? " adjust" : ""));
    ASSERT_TRUE(ComputeGraduations(*series, min, max, lignes, c.lignesMin, c.ajuster));
    EXPECT_NEAR(min, c.minFinal, 1e-9);
    EXPECT_NEAR(max, c.maxFinal, 1e-9);
    ASSERT_EQ(lignes.size(), c.lignes.size());
    for (size_t i = 0; i < lignes.size(); ++i) EXPECT_NEAR(lignes[i], c.lignes[i], 1e-9) << i;
  }
}

// Four ways to have no usable width, plus one that only shows in the arithmetic: -1e308 and 1e308
// are both finite, but their difference, 2e308, exceeds the largest double and becomes infinite.
// On failure the vector must come back empty, not with its old content.
TEST(KBGraphGraduations, NoRangeGivesNoLines) {
  auto series = SeriesDeValeurs({{1000}});
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Cas {
    double min, max;
  } cas[] = {{1000, 1000}, {5, 1}, {nan, 1}, {0, inf}, {-1e308, 1e308}};
  for (const Cas& c : cas) {
    double min = c.min, max = c.max;
    std::vector<double> lignes{1};
    EXPECT_FALSE(ComputeGraduations(*series, min, max, lignes, 5, true)) << c.min << ".." << c.max;
    EXPECT_TRUE(lignes.empty());
  }
}

TEST(KBGraphGraduations, TinyRangesEndQuickly) {
  auto series = SeriesDeValeurs({{0.5}});
  // 1e-300 divided by 50 is still an ordinary double. 1e-320 is subnormal and has few digits left,
  // and 5e-324 is the smallest positive double, so dividing it by 50 gives 0 and a loop adding
  // such a step would never advance.
  for (const double r : {1e-300, 1e-320, 5e-324}) {
    double min = 0, max = r;
    std::vector<double> lignes;
    // A runaway loop would not come back, or with millions of lines.
    const bool ok = ComputeGraduations(*series, min, max, lignes, 50, true);
    EXPECT_LE(lignes.size(), 200u) << r;
    // Just the first width must succeed. For the two subnormal ones either answer is accepted,
    // provided the number of lines stays bounded.
    if (r == 1e-300) {
      EXPECT_TRUE(ok);
      EXPECT_GE(lignes.size(), 50u);
    }
  }
}

// A single value gets a tenth of its size on both sides, so 1000 gives 900..1100, and 0 stays
// 0..0. When stacked, magnitudes add up per abscissa and NaN counts for nothing: {3, 5} over {nan,
// -1} gives heights 3 and 5 + 1 = 6. Dots do not join the stack but still stretch the range, here
// from 0..3 to -2..9.
TEST(KBGraphGraduations, AutomaticRangeOfHistogramsAndStackedBars) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Cas {
    std::vector<std::vector<double>> series;
    bool empile;
    double min, max;
    std::vector<double> points{};
  } cas[] = {
      {{{1000}}, false, 900, 1100},
      {{{-1000}}, false, -1100, -900},
      {{{0}}, false, 0, 0},
      {{}, false, 0, 0},
      {{{nan, nan}}, false, 0, 0},
      {{{3, 7}, {-2}}, false, -2, 7},
      // A stack of 3 and -1 is 4 high, whatever its total.
      {{{3}, {-1}}, true, 0, 4},
      {{{3, 5}, {nan, -1}}, true, 0, 6},
      // Points above or below the stacks.
      {{{3}}, true, -2, 9, {9, nan, -2}},
  };
  for (const Cas& c : cas) {
    TSeries series(true);
    for (const auto& valeurs : c.series) {
      TSerie* s = series.Add(std::make_unique<TSerie>());
      s->SerieKind = skBars;
      for (double v : valeurs) s->AddValue(u"", v);
    }
    // An empty points list means no dot serie at all, so the other rows test bars alone.
    if (!c.points.empty()) {
      TSerie* s = series.Add(std::make_unique<TSerie>());
      s->SerieKind = skDots;
      for (double v : c.points) s->AddValue(u"", v);
    }
    TypePlageOrdonnees plage;
    CalculerPlageOrdonnees(series, true, c.empile, plage);
    EXPECT_DOUBLE_EQ(plage.MinOrd, c.min);
    EXPECT_DOUBLE_EQ(plage.MaxOrd, c.max);
  }
}

// Dots count for the number of abscissae and for the maximum, but not for the totals. The bar
// serie has two values, 3 and NaN, so the totals are 3, 0 for the NaN, and 0 for the third
// abscissa, where it has no value.
TEST(KBGraphGraduations, TotalsSumOnlyBarSeries) {
  TSeries series(true);
  TSerie* barres = series.Add(std::make_unique<TSerie>());
  barres->SerieKind = skBars;
  barres->AddValue(u"", 3);
  barres->AddValue(u"", std::numeric_limits<double>::quiet_NaN());
  // SerieKind keeps its initial value, which must not be a bar kind: otherwise the first total
  // would be 53.
  TSerie* points = series.Add(std::make_unique<TSerie>());
  points->AddValue(u"", 50);
  points->AddValue(u"", 60);
  points->AddValue(u"", 70);
  TypePlageOrdonnees plage;
  CalculerPlageOrdonnees(series, true, false, plage);
  EXPECT_EQ(plage.NbAbscisses, 3);
  EXPECT_EQ(plage.TotauxAbscisses, (std::vector<double>{3, 0, 0}));
  EXPECT_DOUBLE_EQ(plage.MaxOrd, 70);
  // Without the automatic range, only stacked bars move the bottom to 0.
  plage.MinOrd = -4;
  plage.MaxOrd = 8;
  CalculerPlageOrdonnees(series, false, false, plage);
  EXPECT_EQ(plage.MinOrd, -4);
  CalculerPlageOrdonnees(series, false, true, plage);
  EXPECT_EQ(plage.MinOrd, 0);
  EXPECT_EQ(plage.MaxOrd, 8);
  // After three calls on the same structure there are still three totals, so a call rebuilds them
  // rather than appending to the previous ones.
  EXPECT_EQ(plage.TotauxAbscisses.size(), 3u);
}

// The two functions in sequence: 1000 alone gives 900..1100, and at least five lines over that
// width of 200 lead to a step of 50. The exact vector comparison works because these whole numbers
// have no rounding error.
TEST(KBGraphGraduations, AutomaticRangeOfASingleValueGraduatesByFifties) {
  auto series = SeriesDeValeurs({{1000}});
  TypePlageOrdonnees plage;
  CalculerPlageOrdonnees(*series, true, false, plage);
  std::vector<double> lignes;
  ASSERT_TRUE(ComputeGraduations(*series, plage.MinOrd, plage.MaxOrd, lignes, 5, true));
  EXPECT_EQ(lignes, (std::vector<double>{900, 950, 1000, 1050, 1100}));
}

}  // namespace
}  // namespace orv
