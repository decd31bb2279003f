/*
 * Holds an integer and its text in step while the user types. KeyPress tries each key on a copy of
 * the text and refuses it when the result could not stand; Change then checks the whole text, so
 * pasted text meets the same rules, and stores its number. Writes made by the field itself go
 * through EcrireTexte, whose guard makes Change return at once.
 */
#include "ui/inputs/KBEditEntier.h"

#include <algorithm>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Controls.h"

namespace orv {

namespace {
bool EstChiffreEntier(char16_t AC) { return AC >= u'0' && AC <= u'9'; }
}  // namespace

TKBEditEntier::TKBEditEntier(TComponent* AOwner) : TCustomEdit(AOwner) { SetAlignment(taRightJustify); }

void TKBEditEntier::SetValeur(int AValue) {
  FValeur = AValue;
  EcrireTexte(IntToStr(AValue));
}

void TKBEditEntier::SetBornes(bool ANegatifs, int AMin, int AMax) {
  FValeurMin = AMin;
  FValeurMax = AMax;
  // Equal bounds mean no bounds: (true, 0, 0) allows negatives, (true, 0, 100) does not.
  FNegatifsAutorises = ANegatifs && !(AMin >= 0 && AMin != AMax);
}

bool TKBEditEntier::ValeurDansBornes() const {
  return !AvecBornes() || (FValeurMin <= FValeur && FValeur <= FValeurMax);
}

void TKBEditEntier::SetTexteSpecial(StringView AValue) {
  if (!AValue.empty()) FTexteSpecial = String(AValue);
  FValeur = 0;
  EcrireTexte(FTexteSpecial);
}

void TKBEditEntier::EcrireTexte(StringView ATexte) {
  // The former state is put back rather than false, so a nested write does not lift an outer
  // guard.
  const bool avant = FMiseAJour;
  FMiseAJour = true;
  SetText(ATexte);
  FMiseAJour = avant;
}

bool TKBEditEntier::WantSpecialKey(Word AKey) {
  return AKey == VK_TAB || AKey == VK_RETURN || AKey == VK_ESCAPE || AKey == VK_LEFT || AKey == VK_RIGHT ||
         AKey == VK_UP || AKey == VK_DOWN;
}

bool TKBEditEntier::TexteValide(StringView ATexte) const {
  const size_t moins = static_cast<size_t>(std::count(ATexte.begin(), ATexte.end(), u'-'));
  if (moins > 1 || (moins == 1 && ATexte[0] != u'-')) return false;
  int32_t n = 0;
  if (!AvecBornes() || !TryStrToInt(ATexte, n)) return true;
  // The longest text the bounds allow for a number of that sign.
  int r = FValeurMax;
  // With bounds -5 and 100, "-12" is measured against "-5" and refused. "250" is as long as "100"
  // and passes: only the length is limited here, and ValeurDansBornes tells the rest.
  if (FValeurMin < 0 && !(FValeurMax > 0 && n >= 0)) r = FValeurMin;
  return ATexte.size() <= IntToStr(r).size();
}

void TKBEditEntier::KeyPress(char16_t& AKey) {
  TCustomEdit::KeyPress(AKey);
  if (AKey == 0 || AKey == VK_BACK) return;
  const String texte = Text();
  const auto debut = static_cast<size_t>(std::clamp(SelStart(), 0, static_cast<int>(texte.size())));
  const auto longueur = std::min(static_cast<size_t>(std::max(0, SelLength())), texte.size() - debut);
  String reste = texte;
  reste.erase(debut, longueur);
  // The minus is sought outside the selection, so typing over a selected one works.
  const bool permis =
      EstChiffreEntier(AKey) || (AKey == u'-' && FNegatifsAutorises && reste.find(u'-') == String::npos);
  String resultat = reste;
  resultat.insert(debut, 1, AKey);
  if (permis && TexteValide(resultat)) return;
  // Control characters (Enter, Ctrl+V typed) are refused too.
  AKey = 0;
  MessageBeep(0);
}

void TKBEditEntier::Change() {
  if (FMiseAJour) return;
  const String texte = Text();
  if (texte.empty()) {
    if (RemiseAZeroSiVide) FValeur = 0;
  } else {
    const bool forme =
        std::all_of(texte.begin(), texte.end(), [](char16_t AC) { return EstChiffreEntier(AC) || AC == u'-'; }) &&
        (FNegatifsAutorises || texte.find(u'-') == String::npos) && TexteValide(texte);
    int32_t n = 0;
    if (!forme)
      EcrireTexte(IntToStr(FValeur));
    else if (TryStrToInt(texte, n))
      FValeur = n;
    // else a lone '-' or a number too large for the type stays as typed.
  }
  TCustomEdit::Change();
}

void TKBEditEntier::FocusPerdu() {
  TCustomEdit::FocusPerdu();
  // An empty text, a lone '-' or a number too large gives way to the last valid number.
  if (!EgalSansCasse(Text(), FTexteSpecial)) EcrireTexte(IntToStr(FValeur));
}

}  // namespace orv
