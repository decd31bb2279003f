// The in-place fields: a borderless edit laid over the text of a control (a
// list cell, a panel edit, a header) to change a text or an integer where it
// is shown. A local loop runs until the user validates with a key, cancels
// with Escape, clicks elsewhere, or another action asks to leave the input;
// the caller learns whether a value was entered and which key ended the
// input, to move on to the next cell. The input's state and the mouse filter
// belong to TSingletonGestionSaisies; one field is open at a time. GUI
// thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBEditEntier.h"

namespace orv {

// Whether AKey with AShift validates the input, the caret being at the very
// start or end of the text (no selection); ATouche then says which key.
using TTestToucheValidation = bool (*)(Word AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                                       TypeToucheDeValidation& ATouche);

// Validation by Enter, and by Enter or Tab.
bool ToucheValidationEntree(Word AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                            TypeToucheDeValidation& ATouche);
bool ToucheValidationEntreeTabulation(Word AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                                      TypeToucheDeValidation& ATouche);
// The common rule for a set of allowed keys (the grids pass their own): each
// key counts only in its own conditions (Enter without Shift, Home and End
// with Ctrl, Left and Right at their end of the text or with Ctrl, …).
bool TesterToucheValidation(std::initializer_list<Word> AClesAutorisees, Word AKey, TShiftState AShift,
                            bool ACurseurAuDebut, bool ACurseurALaFin, TypeToucheDeValidation& ATouche);

// Sees each character of a text field before it is kept: may replace it,
// or set it to 0 to drop it.
class IFiltreCaractereSaisie {
public:
  virtual void FiltrerCaractere(char16_t& ACaractere) = 0;

protected:
  ~IFiltreCaractereSaisie() = default;
};

// What both fields share for their keys.
struct TReglesChampSaisie {
  bool AnnulerSiVide = false;
  TTestToucheValidation TestTouche = ToucheValidationEntree;
  TypeToucheDeValidation ToucheValidation = tvAucune;
};

class TChampsSaisieSimple : public TKBEdit, public IControleDynamiqueSaisie {
public:
  // Hidden, borderless, in the standard font, without auto-select; the
  // input's state is set to esInit.
  explicit TChampsSaisieSimple(TComponent* AOwner);

  bool EstVisible() override { return Visible(); }
  TWinControl* GetHandle() override { return this; }
  bool EstVide() override { return Text().empty(); }

  TReglesChampSaisie Regles;
  // Borrowed; nullptr: every character is kept.
  IFiltreCaractereSaisie* Filtre = nullptr;

  // Runs the text through the filter, from the last character to the
  // first; the caret stays where it was.
  void FiltrerTexte();

protected:
  // The field takes the size of the text it covers.
  bool CanResize(int& AWidth, int& AHeight) override;
  bool CanAutoSize(int& AWidth, int& AHeight) override;
  void Change() override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  bool WantSpecialKey(Word AKey) override;
  void FontChanged() override;
  // Leaving the field while it is open validates it (a click elsewhere).
  void DoExit() override;

private:
  bool FPoliceEnCours = false;
};

class TChampsSaisieEntier : public TKBEditEntier, public IControleDynamiqueSaisie {
public:
  explicit TChampsSaisieEntier(TComponent* AOwner);

  bool EstVisible() override { return Visible(); }
  TWinControl* GetHandle() override { return this; }
  bool EstVide() override { return Text().empty(); }

  TReglesChampSaisie Regles;
  // An empty text may stay: leaving the field does not write the number back.
  bool VideAutorise = false;

  // An empty rectangle hides the field; else it is placed there, repainted
  // (ARedessiner) and focused when it can be.
  void Positionner(const TRect& ARect, bool ARedessiner);

protected:
  bool CanResize(int& AWidth, int& AHeight) override;
  bool CanAutoSize(int& AWidth, int& AHeight) override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  bool WantSpecialKey(Word AKey) override;
  void FontChanged() override;
  void DoExit() override;
  void FocusPerdu() override;

private:
  bool FPoliceEnCours = false;
};

// The keys of an open field (its KeyDown): Escape cancels; a validation key
// validates unless the text is empty with cancel-if-empty. Answers whether
// the key was taken (AKey is then 0).
bool TraiterToucheSaisie(TCustomEdit& AChamp, TReglesChampSaisie& ARegles, Word& AKey, TShiftState AShift);

// Opens a text field over ARect of AControle and waits for its end. True
// when a text was entered, ATexte then holds it; ATouche says which key
// ended the input. ATestTouche nullptr: Enter alone. AFiltre may be nullptr.
bool OuvrirChampSaisie(TWinControl* AControle, TRect ARect, int ALongueurMax, bool AAutoSelect, bool AAnnulerSiVide,
                       TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche, String& ATexte,
                       IFiltreCaractereSaisie* AFiltre, bool AAnnulerSiInchange);
// The same over the text of a control that answers IControleFacadeEdition,
// after ending the input in progress; an unchanged text counts as a cancel.
bool OuvrirChampSaisieSurControle(TWinControl* AControle, int ALongueurMax, bool AAutoSelect, bool AAnnulerSiVide,
                                  TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche, String& ATexte,
                                  IFiltreCaractereSaisie* AFiltre);

// An integer between AMin and AMax (any when they are equal); a value out
// of range validated by a key shows AMessageErreur (empty: the standard
// one) and reopens the field while it has the focus. AVide in and out: the
// field empty (allowed with AVideAutorise). AIndefini shows the undefined
// marker, which cancels when validated.
bool SaisirEntier(TWinControl* AControle, TRect ARect, bool ANegatifAutorise, int AMin, int AMax, bool AAutoSelect,
                  bool AAnnulerSiVide, TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche, int& AValeur,
                  bool& AVide, bool AVideAutorise, bool AIndefini, StringView AMessageErreur, bool AAnnulerSiInchange);
bool SaisirEntierSimple(TWinControl* AControle, TRect ARect, bool ANegatifAutorise, int AMin, int AMax,
                        bool AAutoSelect, bool AAnnulerSiVide, TTestToucheValidation ATestTouche,
                        TypeToucheDeValidation& ATouche, int& AValeur, bool AIndefini, StringView AMessageErreur,
                        bool AAnnulerSiInchange);
bool SaisirEntierSurControle(TWinControl* AControle, bool ANegatifAutorise, int AMin, int AMax, bool AAutoSelect,
                             bool AAnnulerSiVide, TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche,
                             int& AValeur, bool AIndefini, StringView AMessageErreur);

// An input refused: an error with its title and one closing button, modal,
// never queued.
void AfficherErreurSaisie(StringView ATitre, StringView AMessage);

}  // namespace orv
