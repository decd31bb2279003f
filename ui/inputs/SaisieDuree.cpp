/*
 * Lays a borderless edit over a control and waits in a local loop until the duration typed there
 * is validated, cancelled or abandoned. SaisirDuree builds the field, gives it its opening text
 * and, after each wait, reads the input state shared through TSingletonGestionSaisies to decide
 * whether to check the text, reopen the field or give up. The caller's duration is written only at
 * the very end. SaisirHeure and SaisirDureeSurPlace narrow the same loop to a time of day.
 * Durations are counted in days, with one NaN standing for the undefined one.
 */
#include "ui/inputs/SaisieDuree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/time/CustomTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Forms.h"
#include "ui/inputs/Chaines_ChampsSaisie.h"
#include "ui/inputs/OuvertureChamp.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

namespace {

constexpr uint64_t kBitsDureeIndefinie = 0xFFF8000000000000ULL;
// The widest range the field offers, in days either way.
constexpr TypeDuree kLimiteDuree = 20000.0;

// The step in whole minutes when it is one (the sequence mode counts in it).
int64_t MinutesSequence(const TypeDuree& ASequence, TypeOptionsSaisieDuree AOptions) {
  // Returns 0 when the field does not count in steps; a step that comes to 0 minutes is treated
  // alike, so neither TexteInitial nor TexteBorne divides by zero. A step of 0.25 day gives 360.
  if (!AOptions.Contient(SD_EnSequence) || std::isnan(ASequence)) return 0;
  return DureeEnUnites(ASequence, MinutesParJour);
}

// The clamp comes before the cast, so a count beyond 32 bits stops at the limit instead of
// wrapping to the other sign.
int32_t MinutesEntieres(const TypeDuree& ADuree) {
  const int64_t minutes = DureeEnUnites(ADuree, MinutesParJour);
  return static_cast<int32_t>(std::clamp<int64_t>(minutes, INT32_MIN, INT32_MAX));
}

// The text the field opens with for ADuree.
String TexteInitial(const TypeDuree& ADuree, const TypeDuree& ASequence, TypeOptionsSaisieDuree AOptions) {
  // No number can show an undefined duration: the field opens empty for it
  // whatever the options (the options say only whether it may be given back).
  if (std::isnan(ADuree)) return String();
  // Divides the days themselves, not whole minutes, so a duration off the step keeps its fraction:
  // 0.375 day in steps of 0.25 opens as 1.5 steps.
  if (MinutesSequence(ASequence, AOptions) != 0) return Format(u"%.2f", {ADuree / ASequence});
  // Order matters when options are combined: steps win over hundredths, and hundredths over the
  // hour format.
  if (AOptions.Contient(SD_EnCentieme))
    return TCustomTime::HeureEnChaine(TCustomTime::MinuteToCentihour(MinutesEntieres(ADuree)), true, true, u"");
  if (AOptions.Contient(SD_TraitementHeure)) return TCustomTime::FormatHeure(ADuree);
  return TCustomTime::MinuteToString(MinutesEntieres(ADuree), false);
}

// The characters a count of steps in hundredths may hold.
bool CaractereNumerique(char16_t AKey) {
  if (AKey >= u'0' && AKey <= u'9') return true;
  switch (AKey) {
    // Control codes arrive as characters too: 3, 22 and 24 are Ctrl+C, Ctrl+V and Ctrl+X, and 8 is
    // Backspace. Without them the filter would block the clipboard and erasing.
    case 3:
    case 8:
    case 22:
    case 24:
    case u'.':
    case u',':
    case u'-':
    case u'+': return true;
    default: return AKey == TFormatSettings::Processus().DecimalSeparator;
  }
}

}  // namespace

// Built from its bits, because a NaN produced by a calculation may carry others.
TypeDuree DureeIndefinieSaisie() { return std::bit_cast<TypeDuree>(kBitsDureeIndefinie); }

// Compared as integers, since a NaN is unequal even to itself under ==.
bool EstDureeIndefinieSaisie(const TypeDuree& ADuree) { return std::bit_cast<uint64_t>(ADuree) == kBitsDureeIndefinie; }

// --- The field ---

TChampsSaisieDuree::TChampsSaisieDuree(TComponent* AOwner, const TRect& ARect, TypeDuree ADureeMin, TypeDuree ADureeMax,
                                       TypeDuree ADureeSequence, TypeOptionsSaisieDuree AOptions)
    : TKBEdit(AOwner),
      FModeHeure(AOptions.Contient(SD_TraitementHeure)),
      FVideAutorise(AOptions.Contient(SD_AutoriserValeurVide) || AOptions.Contient(SD_AutoriserValeurIndefinie)),
      FDureeMin(ADureeMin),
      FDureeMax(ADureeMax),
      FDureeSequence(ADureeSequence),
      FOptions(AOptions) {
  PreparerChamp(*this);
  SetHeight(ARect.Height());
  SetTabStop(false);
  // Enter and Tab validate; an empty text is a value (or refused by the reading), never a cancel.
  FRegles.AnnulerSiVide = false;
  FRegles.TestTouche = ToucheValidationEntreeTabulation;
}

bool TChampsSaisieDuree::CanResize(int&, int&) { return true; }
bool TChampsSaisieDuree::CanAutoSize(int&, int&) { return true; }

void TChampsSaisieDuree::KeyDown(Word& AKey, TShiftState AShift) {
  // A key taken by the entry rules leaves the field at once, and the return keeps it from the base
  // edit.
  if (TraiterToucheSaisie(*this, FRegles, AKey, AShift)) {
    DoExit();
    return;
  }
  TKBEdit::KeyDown(AKey, AShift);
}

void TChampsSaisieDuree::KeyPress(char16_t& AKey) {
  // Only steps combined with hundredths filter here; setting AKey to 0 drops the character. Other
  // modes leave the choice to the base edit.
  if (FOptions.Contient(SD_EnCentieme) && FOptions.Contient(SD_EnSequence)) {
    if (AKey != u' ' && !CaractereNumerique(AKey)) AKey = 0;
    return;
  }
  TKBEdit::KeyPress(AKey);
}

// Reserved keys are claimed in addition to the base's, so that they reach KeyDown rather than the
// form's dialog navigation.
bool TChampsSaisieDuree::WantSpecialKey(Word AKey) { return TKBEdit::WantSpecialKey(AKey) || ToucheReservee(AKey); }

void TChampsSaisieDuree::FontChanged() {
  TKBEdit::FontChanged();
  AppliquerPoliceChampSurChangement(*this, Font(), FPoliceEnCours);
}

void TChampsSaisieDuree::DoExit() {
  TKBEdit::DoExit();
  ValiderParClicAilleurs();
}

void TChampsSaisieDuree::FocusPerdu() {
  TKBEdit::FocusPerdu();
  ValiderParClicAilleurs();
}

TSaisieHoraire::TypeErreurSaisieHoraire TChampsSaisieDuree::Valider(TypeDuree& ADuree) {
  const String texte = Text();
  // ADuree is not written here; SaisirDuree looks at the empty text again to choose between the
  // undefined duration and 0.
  if (texte.empty() && FVideAutorise) return TSaisieHoraire::esAucune;
  return TSaisieHoraire::ValiderSaisie(texte, FOptions, FDureeMin, FDureeMax, FDureeSequence, ADuree);
}

String TChampsSaisieDuree::TexteBorne(const TypeDuree& ADuree) const {
  const int32_t minutes = MinutesEntieres(ADuree);
  // A bound is given in steps when the user types steps: 120 minutes with a 15-minute step reads
  // as 8.
  if (const int64_t pas = MinutesSequence(FDureeSequence, FOptions); pas != 0)
    return Format(u"%n", {static_cast<double>(minutes) / static_cast<double>(pas)});
  if (FOptions.Contient(SD_EnCentieme))
    return TCustomTime::CentihourToString(TCustomTime::MinuteToCentihour(minutes), false);
  return TCustomTime::MinuteToString(minutes, false);
}

void TChampsSaisieDuree::AfficherErreur(TSaisieHoraire::TypeErreurSaisieHoraire AErreur) {
  String message;
  switch (AErreur) {
    case TSaisieHoraire::esFormatInvalide: message = String(RS_FormatInvalide); break;
    case TSaisieHoraire::esDureeHorsLimite:
      message = Format(FModeHeure ? RS_HeureErreurMinMax_SS : RS_DureeErreurMinMax_SS,
                       {TexteBorne(FDureeMin), TexteBorne(FDureeMax)});
      break;
    case TSaisieHoraire::esAucune: return;
  }
  AfficherMessageSimple(true, message, u"", GM_Information, BM_OK, nullptr, false, true, EM_ParDefaut, false);
}

// --- The entries ---

bool SaisirDuree(TWinControl* AControle, TRect ARect, TypeDuree ADureeMin, TypeDuree ADureeMax,
                 TypeDuree ADureeSequence, TypeToucheDeValidation& ATouche, TypeDuree& ADuree,
                 TypeOptionsSaisieDuree AOptions) {
  // An entry already open has to end first; if it cannot, ATouche and ADuree are left untouched.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  ADureeMax = std::min(ADureeMax, kLimiteDuree);
  ADureeMin = std::max(ADureeMin, -kLimiteDuree);
  TOuvertureChamp<TChampsSaisieDuree> ouverture(AControle, ARect, ADureeMin, ADureeMax, ADureeSequence, AOptions);
  TChampsSaisieDuree& champ = ouverture.Champ();
  champ.SetAlignment(AOptions.Contient(SD_TraitementHeure) ? taLeftJustify : taRightJustify);
  champ.SetParent(AControle);
  AppliquerPoliceChamp(champ, champ.Font());
  champ.SetMaxLength(12);
  const String texteInitial = TexteInitial(ADuree, ADureeSequence, AOptions);
  champ.SetText(texteInitial);
  champ.SetAutoSelect(true);
  // The value read is kept aside: the caller's value changes only when the
  // entry ends with one.
  TypeDuree lue = ADuree;
  {
    const TPorteeGestionnaireException gestionnaire = GestionnaireErreurSaisie();
    PlacerChamp(champ, AControle, ARect);
    champ.SelectAll();
    for (;;) {
      AttendreSaisie();
      // The field may have been destroyed during the wait, so champ must not be touched before
      // this test.
      if (!ouverture.Vivant()) return false;
      const TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie();
      if (etat == esInit) continue;
      if (etat == esAnnulation || etat == esError) break;
      const TSaisieHoraire::TypeErreurSaisieHoraire erreur = champ.Valider(lue);
      if (erreur == TSaisieHoraire::esAucune) break;
      // When another entry forces this one to end, a refused text is neither explained nor
      // reopened: it becomes a cancellation below.
      if (etat != esValidationParSortirSiEnSaisie) {
        champ.AfficherErreur(erreur);
        // The field may also disappear while the message is shown, hence a second test.
        if (!ouverture.Vivant()) return false;
        // The field reopens only if it still has the focus; otherwise the entry is cancelled.
        if (champ.Focused()) {
          champ.SetText(texteInitial);
          // Without this reset the next turn would still read the old validation and check the
          // text again.
          TSingletonGestionSaisies::SetEtatSaisie(esInit);
          champ.SelectAll();
          continue;
        }
      }
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
      break;
    }
    champ.SetVisible(false);
  }
  ATouche = champ.ToucheValidation();
  // Read again after the loop, which may itself have just turned a refusal into esAnnulation.
  const TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie();
  if (etat == esAnnulation || etat == esError) return false;
  if (champ.Text().empty())
    ADuree = AOptions.Contient(SD_AutoriserValeurIndefinie) ? DureeIndefinieSaisie() : 0.0;
  else
    ADuree = lue;
  return true;
}

bool SaisirHeure(TWinControl* AControle, TRect ARect, TypeToucheDeValidation& ATouche, TypeDuree& AHeure,
                 String& ATexte) {
  ATexte.clear();
  const bool resultat = SaisirDuree(AControle, ARect, 0.0, 1.0, 0.0, ATouche, AHeure, {SD_TraitementHeure});
  // Filled on failure too: AHeure is then unchanged, so the text shows the former hour.
  ATexte = TCustomTime::FormatHeure(AHeure);
  return resultat;
}

bool SaisirDureeSurPlace(TWinControl* AControle, TypeToucheDeValidation& ATouche, TypeDuree& AHeure, String& ATexte) {
  ATexte.clear();
  // A control without the facade interface gets the field over its whole client area.
  auto* facade = dynamic_cast<IControleFacadeEdition*>(AControle);
  const TRect rectangle = facade ? facade->RectangleTexte(2) : AControle->ClientRect();
  return SaisirHeure(AControle, rectangle, ATouche, AHeure, ATexte);
}

}  // namespace orv
