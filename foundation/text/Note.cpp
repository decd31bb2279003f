/*
 * Turns grades, coefficients, scales and bonuses into cell text, and ranks grades for sorting.
 * Both jobs first separate finite values from the marks, which are recognised by their bits.
 * NoteToStr holds the text of each mark, and NoteToStrBareme and BonusToStr settle their own cases
 * before calling it with fixed flags. Sorting replaces each grade by a key from CleTriNote and
 * compares the keys. Nothing is kept between calls.
 */
#include "foundation/text/Note.h"

#include <cmath>
#include <limits>

#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// A NaN is unequal to everything, itself included, so == cannot recognise a mark; its 64 bits can.
uint64_t Motif(double AV) { return std::bit_cast<uint64_t>(AV); }

// With two decimals the mask is "0.00" or "0.##", so 12.5 keeps or loses its last zero; AAvecZero
// pads the whole part to two digits.
String MasqueNote(bool AAfficherDecimale, bool AAvecZero, int ANbDecimales) {
  String motif = AAvecZero ? u"00." : u"0.";
  if (ANbDecimales > 0) motif.append(static_cast<size_t>(ANbDecimales), AAfficherDecimale ? u'0' : u'#');
  return motif;
}

String FormaterNombreNote(double AValeur, bool AAfficherDecimale, bool AAvecZero, int ANbDecimales) {
  return FormatFloat(MasqueNote(AAfficherDecimale, AAvecZero, ANbDecimales), AValeur);
}

constexpr char16_t kTexteMasque[] = u"xx,xx";

}  // namespace

bool EstNoteValide(TypeNote ANote) { return std::isfinite(ANote); }

bool NotesIdentiques(TypeNote ANote, double AAutre) { return Motif(ANote) == Motif(AAutre); }

double MultiplierNote(TypeNote ANote, double AFacteur) {
  return EstNoteValide(ANote) ? ANote * AFacteur : ANote;
}

// ADefaut is needed because > is false whenever a NaN takes part, which would pass for a real
// answer.
bool NoteSuperieure(TypeNote AA, TypeNote AB, bool ADefaut) {
  return EstNoteValide(AA) && EstNoteValide(AB) ? AA > AB : ADefaut;
}

double CleTriNote(TypeNote ANote) {
  if (EstNoteValide(ANote)) return ANote;
  const uint64_t m = Motif(ANote);
  if (m == MotifNoteAbsentZero || m == MotifNoteNonRenduZero) return -0.0;
  if (m == MotifNoteFelicitations) return std::numeric_limits<double>::infinity();
  // The marks left here have the sign bit set, and a total order puts such NaNs below the numbers,
  // larger payloads first: 0x14 (not graded) comes before 0x13 (exempted).
  return ANote;
}

int ComparerNotes(TypeNote AA, TypeNote AB) {
  int32_t r;
  ComparerReelsOrdreTotal(CleTriNote(AA), CleTriNote(AB), r);
  return r;
}

// A set takes 0 to mean the same member. The two zero-counted marks share a key, so ComparerNotes
// gives 0 for them and the raw values decide.
int32_t TCompareTypeNote::CompareDistinctes(const TypeNote& AA, const TypeNote& AB) {
  const int r = ComparerNotes(AA, AB);
  if (r != 0) return r;
  int32_t motifs;
  ComparerReelsOrdreTotal(AA, AB, motifs);
  return motifs;
}

String TUtilitaireNoteString::NoteToStr(TypeNote ANote, bool AAvecZero, int ANbDecimalesASaisir,
                                        TypeNote ABaremeGeneral, bool AAvecFelicitations,
                                        bool AAuFormatIDNB, bool AAfficherDecimale,
                                        bool AAuFormatSIDI) {
  // The IDNB codes merge marks: exempted and unfit both give "DI", so the mark cannot be recovered
  // from the text.
  switch (Motif(ANote)) {
    case MotifNoteAbsent: return AAuFormatIDNB ? RS_ChaineAbsentIDNB : RS_ChaineAbsent;
    case MotifNoteDispense: return AAuFormatIDNB ? RS_ChaineDispenseIDNB : RS_ChaineDispense;
    case MotifNoteNonNote:
      if (AAuFormatIDNB) return RS_ChaineNonNoteIDNB;
      return AAuFormatSIDI ? RS_ChaineNonNoteSIDI : RS_ChaineNonNote;
    case MotifNoteInapte: return AAuFormatIDNB ? RS_ChaineDispenseIDNB : RS_ChaineInapte;
    case MotifNoteNonRendu: return AAuFormatIDNB ? RS_ChaineNonNoteIDNB : RS_ChaineNonRendu;
    case MotifNoteAbsentZero:
      return AAuFormatIDNB ? String(RS_ChaineAbsentIDNB) : String(RS_ChaineZeroAbsent) + u"*";
    case MotifNoteNonRenduZero:
      return AAuFormatIDNB ? String(RS_ChaineNonNoteIDNB) : String(RS_ChaineZeroNonRendu) + u"*";
    case MotifNoteFelicitations: {
      // The mark has no points of its own, so the general scale is written in its place, with its
      // decimals whatever AAfficherDecimale says.
      String texte = FormaterNombreNote(ABaremeGeneral, true, false, ANbDecimalesASaisir);
      if (AAvecFelicitations) texte += RS_ChaineFelicitations;
      return texte;
    }
    case MotifNoteMasque: return kTexteMasque;
    default: break;
  }
  if (EstNoteValide(ANote))
    return FormaterNombreNote(ANote, AAfficherDecimale, AAvecZero, ANbDecimalesASaisir);
  // Infinities and NaNs of any other pattern end here.
  return String();
}

String TUtilitaireNoteString::NoteToStrBareme(TypeNote ANote, TypeNote ABareme,
                                              int ANbDecimalesASaisir, TypeNote ABaremeGeneral,
                                              bool AAvecFelicitations) {
  auto texte = [&](TypeNote AN) {
    return NoteToStr(AN, false, ANbDecimalesASaisir, ABaremeGeneral, AAvecFelicitations, false, true, false);
  };
  // With a scale of 20, a grade of 21 is written as 20 followed by "+", while exactly 20 takes the
  // ordinary path because the comparison is strict.
  if (AAvecFelicitations &&
      (NotesIdentiques(ANote, NoteFelicitations) || NoteSuperieure(ANote, ABareme, false)))
    return texte(ABareme) + RS_ChaineFelicitations;
  return texte(ANote);
}

String TUtilitaireNoteString::CoefficientToStr(TypeCoefficient ACoefficient, bool AAvecZero,
                                               int ANbDecimalesASaisir) {
  if (EstNoteValide(ACoefficient))
    return FormaterNombreNote(ACoefficient, true, AAvecZero, ANbDecimalesASaisir);
  return NotesIdentiques(ACoefficient, CoefficientMasque) ? kTexteMasque : String();
}

String TUtilitaireNoteString::BaremeToStr(TypeNote ABareme, bool AAvecDecimale,
                                          int ANbDecimalesASaisir) {
  if (NotesIdentiques(ABareme, NoteMasque)) return kTexteMasque;
  if (EstNoteValide(ABareme))
    return FormaterNombreNote(ABareme, AAvecDecimale, false, ANbDecimalesASaisir);
  return String();
}

String TUtilitaireNoteString::BonusToStr(TypeNote ABonus, int ANbDecimalesASaisir,
                                         TypeNote ABaremeGeneral, bool AAvecFelicitations) {
  if (!EstNoteValide(ABonus) || ABonus == 0.0) return String();
  String texte = NoteToStr(ABonus, false, ANbDecimalesASaisir, ABaremeGeneral, AAvecFelicitations,
                           false, true, false);
  // A negative bonus already carries its sign, so only the others get one: 1.5 starts with "+",
  // -1.5 stays as formatted.
  if (texte.find(u'-') == String::npos) texte.insert(texte.begin(), u'+');
  return texte;
}

}  // namespace orv
