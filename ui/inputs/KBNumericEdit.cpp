/*
 * Keeps a number, FValeur, and its displayed text in step under the rules held in FRegles. Values
 * set by code, steps and rule changes go through AppliquerValeur, which computes the value to hold
 * and writes its text. Typed keys are filtered by KeyPress, then Change normalises the whole text
 * and reads the number back from it. FMiseAJour is raised while Change writes its corrected text,
 * so that this write does not start another round. Leaving the field applies the value a last time
 * and clears the notice.
 */
#include "ui/inputs/KBNumericEdit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

constexpr int kHauteurNumA96 = 20;

// The resolution the edit is shown at: its form's, the screen's outside one.
int DpiEdit(const TControl* AControle) {
  // The topmost parent decides, so an edit nested in panels still gets its form's resolution.
  const TControl* racine = AControle;
  while (racine && racine->Parent()) racine = racine->Parent();
  if (const auto* forme = dynamic_cast<const TCustomForm*>(racine)) return forme->PixelsPerInch();
  return Screen().PixelsPerInch();
}

bool EstChiffreSaisi(char16_t AC) { return AC >= u'0' && AC <= u'9'; }

// The notice without the line breaks and spaces around it.
String RognerAvis(StringView ATexte) {
  // Everything up to the space character counts as blank, control characters included. A notice
  // made of blanks alone ends with both indexes equal and gives an empty string.
  size_t debut = 0;
  size_t fin = ATexte.size();
  while (debut < fin && ATexte[debut] <= u' ') ++debut;
  while (fin > debut && ATexte[fin - 1] <= u' ') --fin;
  return String(ATexte.substr(debut, fin - debut));
}

}  // namespace

TKBNumericEdit::TKBNumericEdit(TComponent* AOwner) : TKBCustomEdit(AOwner) {
  FRegles.NbChiffresEntiers = FRegles.CalculerNbChiffresEntiers();
}

double TKBNumericEdit::Value() const { return LireValeur(FRegles, FValeur); }

void TKBNumericEdit::SetValue(double AValue) { AppliquerValeur(AValue); }

void TKBNumericEdit::SetValueSansEvenement(double AValue) {
  TNotifyEvent garde = std::move(OnChange);
  // Emptied explicitly, as a moved-from handler is not sure to be empty. Only OnChange is
  // silenced: OnInputErrors can still fire.
  OnChange = nullptr;
  AppliquerValeur(AValue);
  OnChange = std::move(garde);
}

int TKBNumericEdit::Hours() const {
  if (!FRegles.TypeDuree() || EstValeurVide(FValeur)) return 0;
  return static_cast<int>(std::trunc(FValeur));
}

// A duration is stored as hours.minutes, so 7.45 is 7 h 45 and not a fraction of an hour. Rounding
// absorbs the binary error: the decimals of 8.29 times 100 fall just under 29, which a plain cast
// would cut to 28.
TKBNumericEdit::TMinute TKBNumericEdit::Minutes() const {
  if (!FRegles.TypeDuree() || EstValeurVide(FValeur)) return 0;
  return static_cast<int>(std::lround((FValeur - std::trunc(FValeur)) * 100));
}

void TKBNumericEdit::SetHours(int AValue) {
  if (!FRegles.TypeDuree()) return;
  AppliquerValeur(AValue + Minutes() / 100.0);
}

void TKBNumericEdit::SetMinutes(TMinute AValue) {
  if (!FRegles.TypeDuree()) return;
  // Minutes occupy the two decimals, so the precision must be 2 before the value is applied. 75 is
  // held to 59, as it could not be read back as minutes.
  FRegles.Decimal = 2;
  AppliquerValeur(std::trunc(Value()) + std::clamp(AValue, 0, 59) / 100.0);
}

// The order matters: the digit count is derived from the new rules first, since both the applied
// value and the width are worked out from FRegles.
void TKBNumericEdit::ReglesChangees() {
  FRegles.NbChiffresEntiers = FRegles.CalculerNbChiffresEntiers();
  AppliquerValeur(FValeur);
  AjusterLargeur();
}

void TKBNumericEdit::SetMinValue(double AValue) {
  FRegles.MinValue = std::max(AValue, -999999999.0);
  ReglesChangees();
}

void TKBNumericEdit::SetMaxValue(double AValue) {
  FRegles.MaxValue = std::min(AValue, 999999999.0);
  ReglesChangees();
}

// A duration type overwrites the separator, the precision and MaxValue, so a maximum of the
// caller's own must be set after the type. vtTime stops at 23.59, that is 23 h 59. vtInteger
// leaves the other rules as they were.
void TKBNumericEdit::SetValueType(TypeValueType AValue) {
  FRegles.ValueType = AValue;
  if (AValue == vtFloat) {
    FRegles.CustomSeparator = 0;
  } else if (FRegles.TypeDuree()) {
    FRegles.CustomSeparator = TFormatSettings::Processus().TimeSeparator;
    FRegles.ShowDigits = true;
    FRegles.Decimal = 2;
    FRegles.MaxValue = AValue == vtTime ? 23.59 : 0;
  }
  ReglesChangees();
}

void TKBNumericEdit::SetDecimal(TypePrecision AValue) {
  FRegles.Decimal = std::clamp(AValue, 0, 15);
  ReglesChangees();
}

void TKBNumericEdit::SetShowDigits(bool AValue) {
  if (FRegles.ShowDigits == AValue) return;
  FRegles.ShowDigits = AValue;
  AppliquerValeur(FValeur);
}

void TKBNumericEdit::SetCustomSeparator(char16_t AValue) {
  // The characters that always stand for the decimal separator cannot
  // separate anything else.
  if (EstChiffreSaisi(AValue) || AValue == u',' || AValue == u'.' || AValue == u';' ||
      AValue == TFormatSettings::Processus().DecimalSeparator)
    return;
  FRegles.CustomSeparator = AValue;
  AppliquerValeur(FValeur);
}

void TKBNumericEdit::SetUnitText(StringView AValue) {
  FUnitText = String(AValue);
  DessinerUnite();
  // Clearing the unit later does not put the former alignment back.
  if (!FUnitText.empty()) SetAlignment(taRightJustify);
  AjusterLargeur();
}

void TKBNumericEdit::SetAutosize(bool AValue) {
  FAutosize = AValue;
  AjusterLargeur();
}

void TKBNumericEdit::DessinerUnite() {
  // Without a unit the bitmap stays empty and still goes to SetIcone, which replaces the image of
  // the former unit.
  auto image = std::make_unique<TBitmap>();
  if (!FUnitText.empty()) {
    const auto preparer = [this](TCanvas& ACanvas) {
      ACanvas.Font().SetName(u"Arial");
      ACanvas.Font().SetStyle({fsBold, fsItalic});
      ACanvas.Font().SetSize(Font().Size());
      ACanvas.Font().SetColor(GetCouleurTexte(false));
    };
    preparer(image->Canvas());
    const TSize taille = image->Canvas().TextExtent(FUnitText);
    image->SetSize(taille.cx, taille.cy);
    TCanvas& canvas = image->Canvas();
    // The font is needed once to measure the text and is set again after the resize, so the
    // drawing does not rely on the canvas keeping it.
    preparer(canvas);
    canvas.Brush().SetColor(GetCouleurFondSaisie(!Enabled() || ReadOnly()));
    canvas.FillRect(Rect(0, 0, taille.cx, taille.cy));
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(0, 0, FUnitText);
  }
  SetIcone(std::move(image));
}

// The width is that of a sample of the widest expected text. A vtFloat with 3 integer digits, 2
// decimals and the unit "kg" measures "999", the separator and "99", then two spaces and "kg",
// with a space at each end.
void TKBNumericEdit::AjusterLargeur() {
  if (!FAutosize) return;
  const String sep(1, Separateur());
  // Held at 0 or more, since a negative count turned into size_t would ask for a huge string.
  const String neufs(static_cast<size_t>(std::max(0, FRegles.NbChiffresEntiers)), u'9');
  String echantillon;
  switch (FRegles.ValueType) {
    case vtInteger: echantillon = neufs; break;
    case vtFloat: echantillon = neufs + sep + String(static_cast<size_t>(FRegles.Decimal), u'9'); break;
    case vtHours: echantillon = neufs + sep + u"59"; break;
    case vtTime: echantillon = u"23" + sep + u"59"; break;
  }
  // An integer type with a digit count of 0 leaves nothing to measure.
  if (echantillon.empty()) echantillon = u"999";
  const String texte =
      FUnitText.empty() ? Format(u" %s ", {echantillon}) : Format(u" %s  %s ", {echantillon, FUnitText});
  const int dpi = DpiEdit(this);
  const TSize taille = CalculerTailleTexteAuDPI(&Font(), texte, dpi);
  SetBounds(Left(), Top(), taille.cx + 2 * MargeBordure(BorderStyle()), EchelleDPI(kHauteurNumA96, dpi));
}

void TKBNumericEdit::AppliquerValeur(double AValue) {
  const ValeurAppliquee r = CalculerValeurAppliquee(FRegles, AValue);
  FValeur = r.Valeur;
  // Not under the guard: the text's own normalisation reads the value back
  // (an emptied duration holds 0).
  SetText(r.Texte);
  // The notice comes after SetText because the Change it sets off shows a notice of its own, which
  // would replace this one.
  if (EstValeurVide(AValue)) {
    AfficherInfo(u"");
  } else if (r.Erreurs != 0) {
    SignalerErreurs(r.Erreurs);
  }
}

void TKBNumericEdit::Change() {
  // The edit's own writing of its text: neither normalised nor announced.
  if (FMiseAJour) return;
  const String texte = Text();
  // The caret is read and set only once the window exists; before that it counts as 0.
  int curseur = HandleAllocated() ? SelStart() : 0;
  int selection = 0;
  String local;
  if (texte.empty()) {
    AppliquerValeur(ValeurVide());
    curseur = 0;
  } else {
    const TexteNormalise n = NormaliserTexte(FRegles, texte, curseur);
    local = n.Texte;
    curseur = n.Curseur;
    selection = n.LongueurSelection;
    SignalerErreurs(n.Erreurs);
    // A converted number is stored without AppliquerValeur, which would rewrite the text in the
    // middle of typing.
    if (n.Conversion)
      FValeur = n.Valeur;
    else
      AppliquerValeur(ValeurVide());
  }
  // This also undoes what AppliquerValeur(ValeurVide()) wrote above: the user's normalised text,
  // or the empty one, comes back while the value stays empty. The caret follows the write because
  // changing the text can move it.
  if (local != Text()) {
    FMiseAJour = true;
    SetText(local);
    FMiseAJour = false;
    if (HandleAllocated()) {
      SetSelStart(curseur);
      SetSelLength(selection);
    }
  }
  TKBCustomEdit::Change();
}

void TKBNumericEdit::SignalerErreurs(TInputErrors AErrors) {
  String avis = TexteErreurs(FRegles, AErrors);
  if (AErrors != 0 && OnInputErrors) OnInputErrors(*this, AErrors, avis);
  // Reached with no error too: Change calls this after each normalisation, so the notice follows
  // the current text.
  AfficherInfo(RognerAvis(avis));
}

double TKBNumericEdit::PasCourant() const {
  // The caret is passed because the step can depend on where it stands. The orv:: prefix is
  // needed, as the method hides the free function of the same name.
  return orv::PasCourant(FRegles, Text(), HandleAllocated() ? SelStart() : 0, Increment);
}

void TKBNumericEdit::ChangerValeurPas(bool AHaut) { ChangerValeurPas(AHaut, 1); }

void TKBNumericEdit::ChangerValeurPas(bool AHaut, double AFacteur) {
  double courante = 0;
  // A text that is not a number cannot be stepped: nothing changes and no event fires.
  if (!EssayerTexteVersValeur(FRegles, Text(), courante)) return;
  const double avant = Value();
  const double nouvelle = ValeurApresPas(FRegles, courante, FValeur, PasCourant() * AFacteur, AHaut);
  const int curseur = HandleAllocated() ? SelStart() : 0;
  AppliquerValeur(nouvelle);
  // The new text may be shorter: from "100" to "99", a caret at 3 comes back at 2.
  if (HandleAllocated()) SetSelStart(std::min(curseur, static_cast<int>(Text().size())));
  // A step that leaves the value equal, as at a limit, raises neither event.
  if (nouvelle > avant) {
    if (OnValueUp) OnValueUp(*this);
  } else if (nouvelle < avant) {
    if (OnValueDown) OnValueDown(*this);
  }
}

void TKBNumericEdit::KeyDown(Word& AKey, TShiftState AShift) {
  TKBCustomEdit::KeyDown(AKey, AShift);
  if (AKey == 0) return;
  const bool pas = AKey == VK_UP || AKey == VK_DOWN || AKey == VK_PRIOR || AKey == VK_NEXT;
  if (SupportUpDownKeys && pas) {
    double courante = 0;
    if (!ReadOnly() && EssayerTexteVersValeur(FRegles, Text(), courante))
      ChangerValeurPas(AKey == VK_UP || AKey == VK_PRIOR, (AKey == VK_PRIOR || AKey == VK_NEXT) ? 10 : 1);
    // The key is consumed even when the field is read-only or its text does not convert, so it
    // never moves the caret instead.
    AKey = 0;
    return;
  }
  const bool sansMaj = !AShift.Contient(ssShift);
  if ((AKey == VK_LEFT || AKey == VK_RIGHT) && sansMaj && !ReadOnly()) {
    // The character after the caret is selected, so that a typed digit
    // overwrites it.
    const int longueur = static_cast<int>(Text().size());
    // In "123" with the caret at 0, Right goes to 1 and selects "2". At the end there is nothing
    // left to select.
    const int position = std::clamp(SelStart() + (AKey == VK_LEFT ? -1 : 1), 0, longueur);
    SetSelStart(position);
    SetSelLength(position < longueur ? 1 : 0);
    AKey = 0;
    return;
  }
  if (FRegles.TypeDuree() && sansMaj && (AKey == VK_HOME || AKey == VK_END)) {
    const int longueur = static_cast<int>(Text().size());
    // End selects the last character rather than going past it, so the next digit overwrites it as
    // after an arrow key.
    SetSelStart(AKey == VK_END ? std::max(0, longueur - 1) : 0);
    SetSelLength(longueur > 0 ? 1 : 0);
    AKey = 0;
  }
}

void TKBNumericEdit::KeyPress(char16_t& AKey) {
  TKBCustomEdit::KeyPress(AKey);
  if (AKey == 0 || ReadOnly()) return;
  if (AKey == VK_ESCAPE || AKey == VK_RETURN || AKey == VK_TAB || EstChiffreSaisi(AKey)) return;
  if (AKey == VK_BACK) {
    if (SelLength() > 0) return;
    String copie = Text();
    if (copie.empty()) return;
    // The deletion is tried on a copy. In "12.5" with the caret at the end it leaves "12.", whose
    // separator is dropped too, giving "12" in one write. Any other result is left to the edit's
    // own Backspace.
    copie.erase(static_cast<size_t>(std::max(0, SelStart() - 1)), 1);
    if (!copie.empty() && EstSeparateur(copie.back())) {
      copie.pop_back();
      SetText(copie);
      SetSelStart(static_cast<int>(Text().size()));
      AKey = 0;
    }
    return;
  }
  if (AKey == u'-') {
    // The minus switches the sign wherever the caret is, "12" to "-12" and back, so the character
    // itself is never inserted.
    AKey = 0;
    if (!NegatifAutorise()) {
      SignalerErreurs(ieBadRange);
      return;
    }
    String texte = Text();
    const int curseur = SelStart();
    if (!texte.empty() && texte[0] == u'-')
      texte.erase(0, 1);
    else if (texte.find(u'-') == String::npos)
      texte.insert(texte.begin(), u'-');
    else
      return;
    SetText(texte);
    SetSelStart(std::min(curseur + 1, static_cast<int>(Text().size())));
    return;
  }
  if (EstSeparateur(AKey)) {
    if (FRegles.ValueType == vtInteger) {
      AKey = 0;
      SignalerErreurs(ieBadChar);
      return;
    }
    // A second separator is not inserted: the caret jumps past the existing one, to 3 in "12.5",
    // ready for the decimals.
    const size_t position = Text().find(Separateur());
    if (position != String::npos) {
      AKey = 0;
      SetSelStart(static_cast<int>(position) + 1);
      SetSelLength(0);
      return;
    }
    // Whichever accepted separator was typed, the one in use is inserted.
    AKey = Separateur();
    return;
  }
  AKey = 0;
  SignalerErreurs(ieBadChar);
}

bool TKBNumericEdit::DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) {
  double courante = 0;
  if (Enabled() && !ReadOnly() && SupportUpDownWheel && EssayerTexteVersValeur(FRegles, Text(), courante)) {
    SendCancelMode(this);
    // Only the direction of the wheel counts: one step per message, whatever the size of ADelta.
    ChangerValeurPas(ADelta > 0);
    return true;
  }
  return TKBCustomEdit::DoMouseWheel(AShift, ADelta, AMousePos);
}

void TKBNumericEdit::DoExit() {
  double valeur = 0;
  // An empty value stays empty, but a duration has its text written again, since Change leaves it
  // blank during typing. A text that converts is applied for its final form, and one that does not
  // falls back to the minimum.
  if (EstValeurVide(FValeur)) {
    if (FRegles.TypeDuree()) AppliquerValeur(ValeurVide());
  } else if (EssayerTexteVersValeur(FRegles, Text(), valeur)) {
    AppliquerValeur(valeur);
  } else {
    AppliquerValeur(FRegles.MinValue);
  }
  // Cleared after the value is applied, as applying it may itself show a notice.
  AfficherInfo(u"");
  TKBCustomEdit::DoExit();
}

void TKBNumericEdit::FontChanged() {
  TKBCustomEdit::FontChanged();
  FRegles.NbChiffresEntiers = FRegles.CalculerNbChiffresEntiers();
  AjusterLargeur();
}

void TKBNumericEdit::EnabledChanged() {
  TKBCustomEdit::EnabledChanged();
  // The unit stands on the input background of the state.
  if (!FUnitText.empty()) DessinerUnite();
}

}  // namespace orv
