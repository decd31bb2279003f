// The input of numbers, decimal numbers and durations of the administration
// screens (ports, days, copies, zoom, durations, colour components): it keeps
// a typed value beside its text, brings the text back to a number after
// every change, refuses what cannot belong to one, keeps the value within
// its bounds, steps it with the arrow and page keys and the wheel, may show
// a unit after the number and tells each refusal in the edit's tip.
// GUI thread only.
#pragma once

#include <functional>

#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/ReglesNumeriques.h"

namespace orv {

class TKBNumericEdit : public TKBCustomEdit {
public:
  using TMinute = int;  // 0..59
  using TInputError = orv::TInputError;
  using TInputErrors = orv::TInputErrors;
  // May rewrite the notice of refused input.
  using TInputErrorsProc = std::function<void(TKBNumericEdit& ASender, TInputErrors AErrors, String& AErrorsText)>;

  explicit TKBNumericEdit(TComponent* AOwner);

  // The value, within the bounds (a zero upper bound counting as none); an
  // empty field reads 0 for durations, MinValue otherwise.
  double Value() const;
  void SetValue(double AValue);
  // The same without raising OnChange (its other listeners still hear it).
  void SetValueSansEvenement(double AValue);
  // The value held, NaN while the field is empty.
  double ValeurStockee() const { return FValeur; }
  // Parts of a duration; 0 for the other types.
  int Hours() const;
  TMinute Minutes() const;
  void SetHours(int AValue);
  void SetMinutes(TMinute AValue);

  double MinValue() const { return FRegles.MinValue; }
  double MaxValue() const { return FRegles.MaxValue; }
  void SetMinValue(double AValue);
  void SetMaxValue(double AValue);
  TypeValueType ValueType() const { return FRegles.ValueType; }
  void SetValueType(TypeValueType AValue);
  TypePrecision Decimal() const { return FRegles.Decimal; }
  void SetDecimal(TypePrecision AValue);
  bool ShowDigits() const { return FRegles.ShowDigits; }
  void SetShowDigits(bool AValue);
  char16_t CustomSeparator() const { return FRegles.CustomSeparator; }
  void SetCustomSeparator(char16_t AValue);
  const String& UnitText() const { return FUnitText; }
  void SetUnitText(StringView AValue);
  bool Autosize() const { return FAutosize; }
  void SetAutosize(bool AValue);

  bool SansBornes() const { return FRegles.SansBornes(); }
  bool NegatifAutorise() const { return FRegles.NegatifAutorise(); }
  char16_t Separateur() const { return FRegles.Separateur(); }
  bool EstSeparateur(char16_t AC) const { return FRegles.EstSeparateur(AC); }
  int NbChiffresEntiers() const { return FRegles.NbChiffresEntiers; }
  const ReglesNumeriques& Regles() const { return FRegles; }

  // Sizes the edit to its widest number (and unit), only with Autosize.
  void AjusterLargeur();

  double Increment = 1.0;
  // Kept with the forms; no step reads it.
  double LargeIncrement = 10.0;
  bool SupportUpDownKeys = true;
  bool SupportUpDownWheel = true;
  TInputErrorsProc OnInputErrors;
  TNotifyEvent OnValueUp;
  TNotifyEvent OnValueDown;

protected:
  void Change() override;
  bool ChangementBloque() const override { return FMiseAJour; }
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;
  void DoExit() override;
  void FontChanged() override;
  void EnabledChanged() override;

  void AppliquerValeur(double AValue);
  void SignalerErreurs(TInputErrors AErrors);
  double PasCourant() const;
  void ChangerValeurPas(bool AHaut);
  // AFacteur: 10 for the page keys.
  void ChangerValeurPas(bool AHaut, double AFacteur);

private:
  // Re-applies the value held after a change of the rules.
  void ReglesChangees();
  void DessinerUnite();

  bool FMiseAJour = false;  // the updating guard
  ReglesNumeriques FRegles;
  double FValeur = 0;
  String FUnitText;
  bool FAutosize = false;
};

}  // namespace orv
