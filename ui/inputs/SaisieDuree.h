// The in-place duration and hour field: a borderless edit laid over the text
// of a control (a timetable cell, a panel edit) to change a duration or a
// time of day where it is shown, with the same local loop as the text and
// integer fields. The text is read and checked against a range by
// TSaisieHoraire; a badly written or out-of-range value is explained and the
// field reopens. A cancelled entry leaves the caller's value as it was.
// GUI thread only.
#pragma once

#include "foundation/time/Duree.h"
#include "foundation/time/SaisieHoraire.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBChampsSaisie.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {

// The undefined duration: the NaN whose bits are $FFF8000000000000, and the
// test of exactly those bits (another NaN is not it).
TypeDuree DureeIndefinieSaisie();
bool EstDureeIndefinieSaisie(const TypeDuree& ADuree);

class TChampsSaisieDuree : public TKBEdit, public IControleDynamiqueSaisie {
public:
  // Hidden, borderless, in the standard font, ARect's height, out of the tab
  // order; the input's state is set to esInit.
  TChampsSaisieDuree(TComponent* AOwner, const TRect& ARect, TypeDuree ADureeMin, TypeDuree ADureeMax,
                     TypeDuree ADureeSequence, TypeOptionsSaisieDuree AOptions);

  bool EstVisible() override { return Visible(); }
  TWinControl* GetHandle() override { return this; }
  bool EstVide() override { return Text().empty(); }

  // The text read into ADuree: esAucune when it is a value in the range (an
  // empty text where empty is allowed leaves ADuree as it is).
  TSaisieHoraire::TypeErreurSaisieHoraire Valider(TypeDuree& ADuree);
  // Explains a refusal to the user: an information without title.
  void AfficherErreur(TSaisieHoraire::TypeErreurSaisieHoraire AErreur);

  TypeToucheDeValidation ToucheValidation() const { return FRegles.ToucheValidation; }

protected:
  bool CanResize(int& AWidth, int& AHeight) override;
  bool CanAutoSize(int& AWidth, int& AHeight) override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  bool WantSpecialKey(Word AKey) override;
  void FontChanged() override;
  void DoExit() override;
  void FocusPerdu() override;

private:
  // A bound or value as the user writes it in this field's mode.
  String TexteBorne(const TypeDuree& ADuree) const;

  bool FModeHeure;
  bool FVideAutorise;
  TypeDuree FDureeMin;
  TypeDuree FDureeMax;
  TypeDuree FDureeSequence;
  TypeOptionsSaisieDuree FOptions;
  TReglesChampSaisie FRegles;
  bool FPoliceEnCours = false;
};

// A duration between ADureeMin and ADureeMax (clipped to ±20000 days),
// counted in steps of ADureeSequence with SD_EnSequence, over ARect of
// AControle. True when a value was entered: ADuree then holds it (a
// validated empty text gives the undefined duration with
// SD_AutoriserValeurIndefinie, else 0); ATouche says which key ended the
// input (Enter and Tab validate).
bool SaisirDuree(TWinControl* AControle, TRect ARect, TypeDuree ADureeMin, TypeDuree ADureeMax,
                 TypeDuree ADureeSequence, TypeToucheDeValidation& ATouche, TypeDuree& ADuree,
                 TypeOptionsSaisieDuree AOptions);
// A time of day (0 to 1 day); ATexte receives the hour as shown ("08h30").
bool SaisirHeure(TWinControl* AControle, TRect ARect, TypeToucheDeValidation& ATouche, TypeDuree& AHeure,
                 String& ATexte);
// The same over the text of a control that answers IControleFacadeEdition.
bool SaisirDureeSurPlace(TWinControl* AControle, TypeToucheDeValidation& ATouche, TypeDuree& AHeure, String& ATexte);

}  // namespace orv
