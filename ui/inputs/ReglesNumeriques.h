// The rules of the numeric edit without its window: how a value is shown,
// read back, clamped and stepped, and how a typed text is brought back to a
// number the field accepts. The edit applies them to its text; the tests
// check them by tables.
// Durations are held in one double: hours in the integer part, minutes as
// hundredths (1 h 30 is 1.30).
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

// Integer; decimal number; duration in hours and minutes (hours not limited);
// time of day up to 23 h 59.
enum TypeValueType { vtInteger, vtFloat, vtHours, vtTime };
// Digits of the fraction, 0..15.
using TypePrecision = int;

// A refused input: a character, a value out of range, a fraction too long.
enum TInputError : uint8_t { ieBadChar = 1, ieBadRange = 2, ieDoublePrecision = 4 };
using TInputErrors = uint8_t;

// The value held by an empty field.
double ValeurVide();
bool EstValeurVide(double AValeur);

struct ReglesNumeriques {
  TypeValueType ValueType = vtInteger;
  double MinValue = 0;
  double MaxValue = 0;
  TypePrecision Decimal = 2;
  bool ShowDigits = false;
  char16_t CustomSeparator = 0;
  // Most digits before the separator (CalculerNbChiffresEntiers).
  int NbChiffresEntiers = 9;

  bool TypeDuree() const { return ValueType == vtHours || ValueType == vtTime; }
  bool SansBornes() const { return MinValue == 0 && MaxValue == 0; }
  bool NegatifAutorise() const { return SansBornes() || MinValue < 0; }
  // Between integer and fraction, or hours and minutes; 0 for integers.
  char16_t Separateur() const;
  // Whether AC may stand for the separator when typed.
  bool EstSeparateur(char16_t AC) const;
  int CalculerNbChiffresEntiers() const;
};

String FormaterValeur(const ReglesNumeriques& ARegles, double AValeur);
// Raises EConvertError on a text that is no number.
double TexteVersValeur(const ReglesNumeriques& ARegles, StringView ATexte);
bool EssayerTexteVersValeur(const ReglesNumeriques& ARegles, StringView ATexte, double& AValeur);

// What applying a value makes of it: the value kept (empty stays empty),
// the text shown and the errors to report.
struct ValeurAppliquee {
  double Valeur = 0;
  String Texte;
  TInputErrors Erreurs = 0;
};
ValeurAppliquee CalculerValeurAppliquee(const ReglesNumeriques& ARegles, double AValeur);

// The value a field holding AStockee reads: the bounds applied, a zero upper
// bound counting as none.
double LireValeur(const ReglesNumeriques& ARegles, double AStockee);

// A typed text brought back to what the field accepts, with the caret and
// selection to show and the errors to report. AConversion tells whether the
// text converted (the value then in Valeur).
struct TexteNormalise {
  String Texte;
  int Curseur = 0;
  int LongueurSelection = 0;
  TInputErrors Erreurs = 0;
  bool Conversion = false;
  double Valeur = 0;
};
// ATexte not empty (an empty text empties the value instead).
TexteNormalise NormaliserTexte(const ReglesNumeriques& ARegles, StringView ATexte, int ACurseur);

// The step of a key or wheel notch: a unit of the last fraction digit times
// AIncrement when the caret stands after the separator, else AIncrement.
double PasCourant(const ReglesNumeriques& ARegles, StringView ATexte, int ACurseur, double AIncrement);
// The value after a step up or down from ACourante (the value read), AStockee
// being the value held: past .59 a duration goes to the next hour, past .99 a
// decimal to the next unit; the result within the bounds.
double ValeurApresPas(const ReglesNumeriques& ARegles, double ACourante, double AStockee, double APas, bool AHaut);

// The notice of AErreurs, one line each, not trimmed.
String TexteErreurs(const ReglesNumeriques& ARegles, TInputErrors AErreurs);

}  // namespace orv
