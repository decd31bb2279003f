/*
 * Checks the default comparers used by sets and arrays once the time units have started. A set
 * relies on its comparer to tell duplicates from distinct values, so a comparer that merges two
 * marks or mishandles NaN would lose elements. The cases cover grades, floating-point numbers and
 * lists of intervals.
 */
#include "foundation/time/DemarrageTemps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/text/Note.h"
#include "foundation/time/IntervalDateTime.h"

namespace orv {
namespace {

// The test program starts like the console (DeclarerClassesFondation), so
// the default comparers are in place; starting again changes nothing.
TEST(DemarrageTemps, ASetOfGradesKeepsEveryMarkInTheOrderOfGrades) {
  DemarrerUnitesTemps();
  const std::vector<TypeNote> attendu = {NoteNonNote, NoteDispense, NoteInapte,  NoteAbsent,
                                         NoteNonRendu, NoteMasque,  -1.0,        0.0,
                                         NoteNonRenduZero, NoteAbsentZero, 12.0, NoteFelicitations};
  TypeEnsemble<TypeNote> notes;
  // 12.0 goes in first and the rest in scrambled order, so the final order can only come from the
  // comparer.
  EXPECT_TRUE(notes.Ajouter(12.0));
  for (const TypeNote note : {NoteAbsent, NoteAbsentZero, NoteFelicitations, NoteNonRenduZero, NoteMasque, 0.0,
                              NoteNonRendu, NoteInapte, NoteDispense, NoteNonNote, -1.0})
    EXPECT_TRUE(notes.Ajouter(note)) << std::bit_cast<uint64_t>(note);
  EXPECT_FALSE(notes.Ajouter(NoteAbsentZero));
  EXPECT_FALSE(notes.Ajouter(-0.0)) << "-0 is 0";
  const std::vector<TypeNote> obtenu = notes.EnTableau();
  // The loop below indexes both arrays, so a size mismatch has to stop the test here.
  ASSERT_EQ(obtenu.size(), attendu.size());
  for (size_t i = 0; i < attendu.size(); ++i) EXPECT_TRUE(NotesIdentiques(obtenu[i], attendu[i])) << i;
  // Sorting by the grades' own comparer is unchanged: the zero-counted marks rank as 0.
  EXPECT_EQ(TCompareTypeNote().Compare(NoteAbsentZero, 0.0), 0);
}

TEST(DemarrageTemps, NoSetOfDoublesLosesANaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TypeEnsemble<double> valeurs;
  for (const double v : {2.0, nan, 1.0, -nan, nan, std::numeric_limits<double>::infinity()}) valeurs.Ajouter(v);
  const std::vector<double> obtenu = valeurs.EnTableau();
  // Six values go in and the second positive NaN is a duplicate, leaving -NaN, 1, 2, infinity and
  // NaN.
  ASSERT_EQ(obtenu.size(), 5u);
  EXPECT_TRUE(std::isnan(obtenu.front()) && std::signbit(obtenu.front()));
  EXPECT_TRUE(std::isnan(obtenu.back()) && !std::signbit(obtenu.back()));
  EXPECT_TRUE(valeurs.Contient(nan));
  TypeEnsemble<float> flottants;
  EXPECT_TRUE(flottants.Ajouter(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(flottants.Ajouter(0.5f));
  EXPECT_FALSE(flottants.Ajouter(std::numeric_limits<float>::quiet_NaN()));
}

TEST(DemarrageTemps, ArraysOfIntervalsCompareByTheirComparer) {
  const TIntervalDatetimeDynArray a = {{1.0, 2.0}}, ab = {{1.0, 2.0}, {0.5, 0.8}}, vide;
  ASSERT_TRUE(ComparateurParDefaut<TIntervalDatetimeDynArray>::Fonction());
  // Only the common length counts: the first intervals are equal and the second one of ab has no
  // counterpart.
  EXPECT_EQ(ComparateurParDefaut<TIntervalDatetimeDynArray>::Comparer(a, ab), 0);
  EXPECT_EQ(ComparateurParDefaut<TIntervalDatetimeDynArray>::Comparer(vide, a), 1);
  EXPECT_EQ(ComparateurParDefaut<TIntervalDatetimeDynArray>::Comparer(a, vide), -1);
  // The ends are equal, so the start decides: 1.0 comes after 0.5.
  EXPECT_EQ(ComparateurParDefaut<TIntervalDatetimeDynArray>::Comparer(a, {{0.5, 2.0}}), 1);
}

}  // namespace
}  // namespace orv
