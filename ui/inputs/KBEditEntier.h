// The light integer input of the lists' in-place integer fields: it takes
// digits and a leading minus sign only, no more characters than its bounds
// can need, keeps the last valid number it showed, and beeps at every key it
// refuses. A special text ("XXX" by default) may stand instead of a number.
// GUI thread only.
#pragma once

#include "platform/rtl/String.h"
#include "platform/vcl/Edits.h"

namespace orv {

class TKBEditEntier : public TCustomEdit {
public:
  // Right-aligned, 0, without bounds nor negatives.
  explicit TKBEditEntier(TComponent* AOwner);

  // The last valid number of the text.
  int Valeur() const { return FValeur; }
  // The number and its text, without the change rules.
  void SetValeur(int AValue);
  int ValeurMin() const { return FValeurMin; }
  int ValeurMax() const { return FValeurMax; }
  bool NegatifsAutorises() const { return FNegatifsAutorises; }
  // Bounds with a non-negative minimum refuse negatives, whatever ANegatifs says.
  void SetBornes(bool ANegatifs, int AMin, int AMax);
  // The bounds exist when they differ.
  bool AvecBornes() const { return FValeurMin != FValeurMax; }
  bool ValeurDansBornes() const;
  const String& TexteSpecial() const { return FTexteSpecial; }
  // A non-empty text replaces the special text; the field then shows it, its
  // number 0.
  void SetTexteSpecial(StringView AValue);
  bool EstVide() const { return Text().empty(); }

  // An emptied text sets the number to 0 (it is kept otherwise).
  bool RemiseAZeroSiVide = false;

protected:
  // Lists and grids hold the field: Tab, Enter, Escape and the arrows are its own.
  bool WantSpecialKey(Word AKey) override;
  void KeyPress(char16_t& AKey) override;
  void Change() override;
  bool ChangementBloque() const override { return FMiseAJour; }
  void FocusPerdu() override;

private:
  // Whether ATexte may stand in the field: one '-' at most, first, and no
  // more characters than the bounds need.
  bool TexteValide(StringView ATexte) const;
  // Writes the text under the guard.
  void EcrireTexte(StringView ATexte);

  int FValeur = 0;
  int FValeurMin = 0;
  int FValeurMax = 0;
  bool FNegatifsAutorises = false;
  String FTexteSpecial = u"XXX";
  bool FMiseAJour = false;  // the updating guard
};

}  // namespace orv
