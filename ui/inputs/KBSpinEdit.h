// The number input with two arrow buttons of the password policy (maximum
// age of the passwords) and of the calendar's year: a numeric edit that
// holds the value, its bounds and its text, and an up and a down button
// beside it that step the value by its increment, repeating while held.
// GUI thread only.
#pragma once

#include "platform/vcl/Controls.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/inputs/KBNumericEdit.h"

namespace orv {

class TKBSpinEdit;

// The arrow buttons: flat buttons without anything of their own.
class TFlatHelper : public TKBFlatBoutonImage {
public:
  using TKBFlatBoutonImage::TKBFlatBoutonImage;
};

// The spin edit's inner edit: it lets its spin edit see Escape, Enter and
// Tab before it handles them itself.
class TKBSpinNumericEdit : public TKBNumericEdit {
public:
  TKBSpinNumericEdit(TComponent* AOwner, TKBSpinEdit& ASpin);

protected:
  void TraiterToucheAvant(Word& AKey, TShiftState AShift) override;

private:
  TKBSpinEdit& FSpin;
};

class TKBSpinEdit : public TCustomControl {
public:
  // 60 x 20, its edit (the tab stop) and two repeating arrow buttons.
  explicit TKBSpinEdit(TComponent* AOwner);

  // Read and written through the inner edit.
  double Value() const { return FEdit->Value(); }
  void SetValue(double AValue) { FEdit->SetValue(AValue); }
  void SetValueSansEvenement(double AValue) { FEdit->SetValueSansEvenement(AValue); }
  double MinValue() const { return FEdit->MinValue(); }
  void SetMinValue(double AValue) { FEdit->SetMinValue(AValue); }
  double MaxValue() const { return FEdit->MaxValue(); }
  void SetMaxValue(double AValue) { FEdit->SetMaxValue(AValue); }
  TypeValueType ValueType() const { return FEdit->ValueType(); }
  void SetValueType(TypeValueType AValue) { FEdit->SetValueType(AValue); }
  TypePrecision Decimal() const { return FEdit->Decimal(); }
  void SetDecimal(TypePrecision AValue) { FEdit->SetDecimal(AValue); }
  double Increment() const { return FEdit->Increment; }
  void SetIncrement(double AValue) { FEdit->Increment = AValue; }
  int MaxLength() const { return FEdit->MaxLength(); }
  void SetMaxLength(int AValue) { FEdit->SetMaxLength(AValue); }
  bool ReadOnly() const { return FEdit->ReadOnly(); }
  void SetReadOnly(bool AValue) { FEdit->SetReadOnly(AValue); }

  TKBSpinNumericEdit& Edit() { return *FEdit; }
  TFlatHelper& BoutonHaut() { return *FBoutonHaut; }
  TFlatHelper& BoutonBas() { return *FBoutonBas; }

  // Escape, Enter or Tab pressed in the inner edit, before it handles the
  // key (AKey := 0 keeps it from the edit and the form). Nothing here.
  virtual void ToucheSpeciale(Word& /*AKey*/) {}

  // A button stepped the value (the button as sender), or the keys or the
  // wheel did in the edit (the spin edit as sender).
  TNotifyEvent OnUpButtonClick;
  TNotifyEvent OnDownButtonClick;
  // The inner edit's events, the edit as sender.
  TNotifyEvent OnChange;
  TKeyEvent OnEditKeyDown;
  TKeyPressEvent OnEditKeyPress;
  TKeyEvent OnEditKeyUp;
  TNotifyEvent OnEditEnter;
  TNotifyEvent OnEditExit;

protected:
  void Paint() override;
  void Resize() override;
  void ChangeScale(int AM, int AD) override;
  bool CanResize(int& AWidth, int& AHeight) override;
  bool CanAutoSize(int& AWidth, int& AHeight) override;
  void CreateWnd() override;
  void FocusRecu() override;
  void EnabledChanged() override;

private:
  // Lays the edit and the buttons out in the control's size.
  void Placer();
  // A click of one of the buttons.
  void Pas(TComponent& ABouton);
  TFlatHelper* CreerBouton(TypeCodeChar ACode);

  TKBSpinNumericEdit* FEdit = nullptr;
  TFlatHelper* FBoutonHaut = nullptr;
  TFlatHelper* FBoutonBas = nullptr;
};

}  // namespace orv
