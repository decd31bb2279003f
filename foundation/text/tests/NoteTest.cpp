/*
 * Pins the text that grades and special marks are turned into, and the order in which they sort. A
 * mark travels in the same TypeNote as an ordinary number, so the tests check that special values
 * get their own label while numbers print with a decimal comma. Standard fixes the shared
 * formatting arguments for the first two tests; the formatting tests after them call the functions
 * directly and vary one argument at a time. The last two tests cover comparison and the helpers
 * that tell marks apart by bit pattern.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/text/Note.h"

namespace orv {
namespace {

using UNote = TUtilitaireNoteString;

// With these arguments 12.5 gives "12,50": no zero in front, two decimals, trailing zeros kept.
// The 20.0 is the number printed for NoteFelicitations, and the true after it adds the "+", hence
// "20,00+".
String Standard(TypeNote AN, bool AIdnb = false, bool ASidi = false) {
  return UNote::NoteToStr(AN, false, 2, 20.0, true, AIdnb, true, ASidi);
}

TEST(Note, MarksInTheThreeFormats) {
  struct Cas {
    TypeNote note;
    const char16_t* standard;
    const char16_t* idnb;
    const char16_t* sidi;
  } cas[] = {
      {NoteAbsent, u"Abs", u"AB", u"Abs"},
      {NoteDispense, u"Disp", u"DI", u"Disp"},
      {NoteNonNote, u"N.Not", u"NN", u"NC"},
      {NoteInapte, u"Inap", u"DI", u"Inap"},
      {NoteNonRendu, u"N.Rdu", u"NN", u"N.Rdu"},
      {NoteAbsentZero, u"Abs*", u"AB", u"Abs*"},
      {NoteNonRenduZero, u"N.Rdu*", u"NN", u"N.Rdu*"},
      {NoteFelicitations, u"20,00+", u"20,00+", u"20,00+"},
      {NoteMasque, u"xx,xx", u"xx,xx", u"xx,xx"},
      {12.5, u"12,50", u"12,50", u"12,50"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Standard(c.note), c.standard);
    EXPECT_EQ(Standard(c.note, true), c.idnb);
    EXPECT_EQ(Standard(c.note, false, true), c.sidi);
  }
  // With both flags set the idnb label wins: "NN", not the "NC" that sidi alone gives.
  EXPECT_EQ(Standard(NoteNonNote, true, true), u"NN");
}

TEST(Note, InvalidValuesHaveNoText) {
  // Carries a payload that belongs to no mark. Being a NaN is not enough to get a label, so it
  // must print nothing, like the infinities.
  const double autreNaN = std::bit_cast<double>(0x7FF8000000000099ull);
  for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   autreNaN, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(Standard(v), u"");
}

TEST(Note, NumberPatternsAndCongratulations) {
  // The seventh argument keeps trailing zeros (5,5 becomes 5,50) and the second pads the whole
  // part to two digits (05,50).
  EXPECT_EQ(UNote::NoteToStr(5.5, false, 2, 20, false, false, false, false), u"5,5");
  EXPECT_EQ(UNote::NoteToStr(5.5, false, 2, 20, false, false, true, false), u"5,50");
  EXPECT_EQ(UNote::NoteToStr(5.5, true, 2, 20, false, false, true, false), u"05,50");
  EXPECT_EQ(UNote::NoteToStr(12, false, 2, 20, false, false, false, false), u"12");
  // Zero decimals also drop the comma, even when trailing zeros are asked for.
  EXPECT_EQ(UNote::NoteToStr(12.4, false, 0, 20, false, false, true, false), u"12");
  EXPECT_EQ(UNote::NoteToStr(NoteFelicitations, false, 2, 20, false, false, true, false), u"20,00");
}

TEST(Note, GradeOnAScale) {
  // Above its scale a grade is shown as the scale with "+": 21 on 20 gives "20,00+". Equal to the
  // scale it gets no sign, and with the last argument false the real value is printed.
  EXPECT_EQ(UNote::NoteToStrBareme(21, 20, 2, 20, true), u"20,00+");
  EXPECT_EQ(UNote::NoteToStrBareme(20, 20, 2, 20, true), u"20,00");
  EXPECT_EQ(UNote::NoteToStrBareme(21, 20, 2, 20, false), u"21,00");
  // The number shown comes from the scale of 10 in the second argument, not from the 20 in the
  // fourth.
  EXPECT_EQ(UNote::NoteToStrBareme(NoteFelicitations, 10, 1, 20, true), u"10,0+");
  EXPECT_EQ(UNote::NoteToStrBareme(NoteAbsent, 20, 2, 20, true), u"Abs");
}

TEST(Note, CoefficientsScalesAndBonuses) {
  EXPECT_EQ(UNote::CoefficientToStr(1.5, false, 2), u"1,50");
  EXPECT_EQ(UNote::CoefficientToStr(1.5, true, 1), u"01,5");
  EXPECT_EQ(UNote::CoefficientToStr(CoefficientMasque, false, 2), u"xx,xx");
  // A mark other than the mask has no meaning as a coefficient and gives an empty text.
  EXPECT_EQ(UNote::CoefficientToStr(NoteAbsent, false, 2), u"");
  EXPECT_EQ(UNote::BaremeToStr(20, false, 2), u"20");
  EXPECT_EQ(UNote::BaremeToStr(20, true, 2), u"20,00");
  EXPECT_EQ(UNote::BaremeToStr(NoteMasque, true, 2), u"xx,xx");
  // A bonus carries its sign in both directions; zero and a mark give an empty text.
  EXPECT_EQ(UNote::BonusToStr(1.5, 2, 20, true), u"+1,50");
  EXPECT_EQ(UNote::BonusToStr(-0.5, 2, 20, true), u"-0,50");
  EXPECT_EQ(UNote::BonusToStr(0, 2, 20, true), u"");
  EXPECT_EQ(UNote::BonusToStr(NoteAbsent, 2, 20, true), u"");
}

TEST(Note, SortOrderOfMarksAndNumbers) {
  std::vector<TypeNote> notes = {12, NoteAbsent, NoteFelicitations, NoteAbsentZero, -1};
  std::stable_sort(notes.begin(), notes.end(), [](TypeNote AA, TypeNote AB) { return ComparerNotes(AA, AB) < 0; });
  const std::vector<TypeNote> attendu = {NoteAbsent, -1, NoteAbsentZero, 12, NoteFelicitations};
  ASSERT_EQ(notes.size(), attendu.size());
  // Compared with NotesIdentiques rather than ==, since a value coded as a NaN would not equal
  // even itself.
  for (size_t i = 0; i < notes.size(); ++i) EXPECT_TRUE(NotesIdentiques(notes[i], attendu[i])) << i;

  // The marks below the numbers, in their order.
  const TypeNote ordre[] = {NoteNonNote, NoteDispense, NoteInapte, NoteAbsent, NoteNonRendu,
                            NoteMasque,  -5,           0,          NoteFelicitations};
  // Adjacent pairs are enough to fix the order. Each is compared both ways, once through the
  // function and once through the comparer class, so the two must agree and be antisymmetric.
  for (size_t i = 0; i + 1 < std::size(ordre); ++i) {
    EXPECT_EQ(ComparerNotes(ordre[i], ordre[i + 1]), -1) << i;
    EXPECT_EQ(TCompareTypeNote().Compare(ordre[i + 1], ordre[i]), 1) << i;
  }
  // The "zero" marks sort exactly as 0, which is why NoteAbsentZero lands between -1 and 12 above.
  EXPECT_EQ(ComparerNotes(NoteAbsentZero, 0.0), 0);
  EXPECT_EQ(ComparerNotes(NoteNonRenduZero, NoteAbsentZero), 0);
  EXPECT_EQ(ComparerNotes(NoteAbsent, NoteAbsent), 0);
}

TEST(Note, HelpersLookAtPatterns) {
  EXPECT_TRUE(NotesIdentiques(NoteAbsent, NoteAbsent));
  EXPECT_FALSE(NotesIdentiques(NoteAbsent, NoteAbsentZero));
  const TypeNote copie = NoteNonRendu;
  // A copy must keep its exact bits, because the pattern is what identifies the mark.
  EXPECT_EQ(std::bit_cast<uint64_t>(copie), MotifNoteNonRendu);
  EXPECT_TRUE(NotesIdentiques(MultiplierNote(NoteDispense, 2), NoteDispense));
  EXPECT_EQ(MultiplierNote(7, 2), 14);
  // A mark counts as higher than 3 here, although ComparerNotes puts NoteAbsent below the numbers.
  EXPECT_TRUE(NoteSuperieure(NoteAbsent, 3, true));
  EXPECT_FALSE(NoteSuperieure(2, 3, true));
}

}  // namespace
}  // namespace orv
