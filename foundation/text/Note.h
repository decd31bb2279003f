// Grades as lists show and sort them. A grade is a double: a finite value is a
// number of points, and the special marks (absent, exempted, not graded, ...)
// are NaNs with fixed bit patterns, always compared by pattern, never as
// numbers.
#pragma once

#include <bit>
#include <cstdint>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/Interface.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

using TypeNote = double;
using TypeCoefficient = double;

inline constexpr uint64_t MotifNoteAbsent = 0xFFF8000000000011ull;
inline constexpr uint64_t MotifNoteDispense = 0xFFF8000000000013ull;
inline constexpr uint64_t MotifNoteNonNote = 0xFFF8000000000014ull;
inline constexpr uint64_t MotifNoteInapte = 0xFFF8000000000012ull;
inline constexpr uint64_t MotifNoteNonRendu = 0xFFF8000000000010ull;
inline constexpr uint64_t MotifNoteAbsentZero = 0x7FF8000000000011ull;
inline constexpr uint64_t MotifNoteNonRenduZero = 0x7FF8000000000010ull;
inline constexpr uint64_t MotifNoteFelicitations = 0x7FF8000000000012ull;
inline constexpr uint64_t MotifNoteMasque = 0xFFF8000000000001ull;

inline const TypeNote NoteAbsent = std::bit_cast<double>(MotifNoteAbsent);
inline const TypeNote NoteDispense = std::bit_cast<double>(MotifNoteDispense);
inline const TypeNote NoteNonNote = std::bit_cast<double>(MotifNoteNonNote);
inline const TypeNote NoteInapte = std::bit_cast<double>(MotifNoteInapte);
inline const TypeNote NoteNonRendu = std::bit_cast<double>(MotifNoteNonRendu);
inline const TypeNote NoteAbsentZero = std::bit_cast<double>(MotifNoteAbsentZero);
inline const TypeNote NoteNonRenduZero = std::bit_cast<double>(MotifNoteNonRenduZero);
inline const TypeNote NoteFelicitations = std::bit_cast<double>(MotifNoteFelicitations);
inline const TypeNote NoteMasque = std::bit_cast<double>(MotifNoteMasque);
inline const TypeCoefficient CoefficientMasque = NoteMasque;

inline constexpr char16_t RS_ChaineAbsent[] = u"Abs";
inline constexpr char16_t RS_ChaineAbsentIDNB[] = u"AB";
inline constexpr char16_t RS_ChaineDispense[] = u"Disp";
inline constexpr char16_t RS_ChaineDispenseIDNB[] = u"DI";
inline constexpr char16_t RS_ChaineNonNote[] = u"N.Not";
inline constexpr char16_t RS_ChaineNonNoteIDNB[] = u"NN";
inline constexpr char16_t RS_ChaineNonNoteSIDI[] = u"NC";
inline constexpr char16_t RS_ChaineInapte[] = u"Inap";
inline constexpr char16_t RS_ChaineNonRendu[] = u"N.Rdu";
inline constexpr char16_t RS_ChaineZeroAbsent[] = u"Abs";
inline constexpr char16_t RS_ChaineZeroNonRendu[] = u"N.Rdu";
inline constexpr char16_t RS_ChaineFelicitations[] = u"+";

// Rounding choices of grades (applied elsewhere).
ORV_ENUMERATION(TypeArrondi, uint8_t, PasDArrondi, DixiemePointSuperieur, QuartPointSuperieur,
                DemiPointSuperieur, PointSuperieur, DixiemePointLePlusProche,
                QuartPointLePlusProche, DemiPointLePlusProche, PointLePlusProche);

// A finite value.
bool EstNoteValide(TypeNote ANote);
// Same 64-bit pattern.
bool NotesIdentiques(TypeNote ANote, double AAutre);
// ANote x AFacteur for a valid grade, else ANote unchanged.
double MultiplierNote(TypeNote ANote, double AFacteur);
// A > B when both are valid, else ADefaut.
bool NoteSuperieure(TypeNote AA, TypeNote AB, bool ADefaut);
// The value a grade sorts by: the zero-counted marks as 0, congratulations
// above every number, the other marks below them.
double CleTriNote(TypeNote ANote);
// -1, 0 or 1: not graded, exempted, unfit, absent, not handed in, the mask,
// then the numbers (zero-counted marks as 0), then congratulations.
int ComparerNotes(TypeNote AA, TypeNote AB);

// The comparer of grades handed to sorted lists.
class TCompareTypeNote {
public:
  int Compare(const TypeNote& AA, const TypeNote& AB) const { return ComparerNotes(AA, AB); }
  // The default order of grades in the containers: Compare, grades that sort
  // alike (the zero-counted marks and 0) then ordered by their patterns, so
  // that each mark stays a member of its own in a set.
  static int32_t CompareDistinctes(const TypeNote& AA, const TypeNote& AB);
};

// The grading parameters a list's grade cells are made with: the general
// scale, whether the congratulations mark applies, and how many decimals a
// grade is entered with. The parameters' other operations have no caller here.
class IParametresNotes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{98C5A7C6-6F42-40D6-A254-AC48A6E8B1FF}");
  virtual TypeNote GetBaremeGeneral() = 0;
  virtual bool GetAvecFelicitations() = 0;
  virtual int32_t GetNbDecimalesASaisir() = 0;
};

// Texts of grades, scales, coefficients and bonuses in list cells.
class TUtilitaireNoteString : public TClasseNonInstanciable {
public:
  static String NoteToStr(TypeNote ANote, bool AAvecZero, int ANbDecimalesASaisir,
                          TypeNote ABaremeGeneral, bool AAvecFelicitations, bool AAuFormatIDNB,
                          bool AAfficherDecimale, bool AAuFormatSIDI);
  static String NoteToStrBareme(TypeNote ANote, TypeNote ABareme, int ANbDecimalesASaisir,
                                TypeNote ABaremeGeneral, bool AAvecFelicitations);
  static String CoefficientToStr(TypeCoefficient ACoefficient, bool AAvecZero,
                                 int ANbDecimalesASaisir);
  static String BaremeToStr(TypeNote ABareme, bool AAvecDecimale, int ANbDecimalesASaisir);
  static String BonusToStr(TypeNote ABonus, int ANbDecimalesASaisir, TypeNote ABaremeGeneral,
                           bool AAvecFelicitations);
};

}  // namespace orv
