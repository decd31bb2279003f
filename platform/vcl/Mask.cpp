/*
 * Parses an edit mask into a list of elements, each a slot or a literal, and keeps the slots'
 * characters in FValeurs, which has one entry per element at the same index. The display is
 * derived from these two lists: typing, deleting, pasting and setting the value change FValeurs
 * first, then Afficher rebuilds the whole text and places the caret. SetEditMask has to size
 * FValeurs after each parse, since the other methods index it by element without checking. Enter
 * and the loss of focus both go through ValiderGarde, which turns the exception of ValidateEdit
 * into a result. Without a mask the element list is empty and the calls go to the plain edit.
 */
#include "platform/vcl/Mask.h"

#include <QChar>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "platform/rtl/Casse.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/MaskUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/ServicesApplication.h"

namespace orv {

namespace {

// The private message posted to a mask edit whose check failed as the focus
// left it.
constexpr unsigned kMessageRetourFocusMasque = 0xB250;

}  // namespace

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

TCustomMaskEdit::~TCustomMaskEdit() = default;

// Upper-case kinds and 0 have to be filled; 9, # and the lower-case letters may stay empty.
// ValidateEdit relies on this split, while Accepte treats both forms of a letter alike.
bool TCustomMaskEdit::Requis(char16_t AGenre) {
  return AGenre == u'0' || AGenre == u'L' || AGenre == u'A' || AGenre == u'C';
}

// Reads the pattern up to the first unescaped semicolon, then the two optional fields. With
// "!90\/90\/0000;1;0" the pattern gives ten elements, the slashes being literals 2 and 5; the 1
// keeps the literals in Text, and the 0 becomes the blank character. FValeurs is not resized here,
// so the caller does it.
void TCustomMaskEdit::Analyser(StringView AMasque) {
  FElements.clear();
  FGarderLitteraux = true;
  FBlanc = u'_';
  const TFormatSettings& fs = TFormatSettings::Francais();
  Casse casse = Casse::Aucune;
  size_t i = 0;
  for (; i < AMasque.size(); ++i) {
    const char16_t c = AMasque[i];
    if (c == u';') break;
    switch (c) {
      case u'\\':
        // The escaped character is consumed here, so an escaped semicolon does not end the
        // pattern. A backslash at the very end adds nothing.
        if (++i < AMasque.size()) FElements.push_back({false, AMasque[i], Casse::Aucune});
        break;
      case u'!': break;
      case u'>': casse = Casse::Majuscules; break;
      case u'<':
        // "<>" switches the case directives off.
        if (i + 1 < AMasque.size() && AMasque[i + 1] == u'>') {
          casse = Casse::Aucune;
          ++i;
        } else {
          casse = Casse::Minuscules;
        }
        break;
      case u'0':
      case u'9':
      case u'#':
      case u'L':
      case u'l':
      case u'A':
      case u'a':
      case u'C':
      case u'c': FElements.push_back({true, c, casse}); break;
      case u':': FElements.push_back({false, fs.TimeSeparator, Casse::Aucune}); break;
      case u'/': FElements.push_back({false, fs.DateSeparator, Casse::Aucune}); break;
      default: FElements.push_back({false, c, Casse::Aucune}); break;
    }
  }
  // The fields after the pattern: literals kept, then the blank character.
  if (i < AMasque.size()) {
    // Just the first character of the field counts, and anything but 0 keeps the literals. A
    // missing or empty field leaves the defaults set at the top.
    const StringView reste = AMasque.substr(i + 1);
    const size_t separateur = reste.find(u';');
    if (!reste.empty()) FGarderLitteraux = reste[0] != u'0';
    if (separateur != StringView::npos && separateur + 1 < reste.size()) FBlanc = reste[separateur + 1];
  }
}

// Taper applies the slot's case before it asks, so the character tested is the one that would be
// stored. Kinds C and c fall to the default and take what passes the first test.
bool TCustomMaskEdit::Accepte(const Element& AElement, char16_t AC) const {
  // A slot holds one unit: halves of pairs and control characters stay out.
  if (AC < u' ' || QChar::isSurrogate(AC)) return false;
  const QChar c(AC);
  switch (AElement.Caractere) {
    case u'0':
    case u'9': return AC >= u'0' && AC <= u'9';
    case u'#': return (AC >= u'0' && AC <= u'9') || AC == u'+' || AC == u'-';
    case u'L':
    case u'l': return c.isLetter();
    case u'A':
    case u'a': return c.isLetterOrNumber();
    default: return true;
  }
}

void TCustomMaskEdit::SetEditMask(StringView AValue) {
  // Read before the parse, because Text depends on the old elements, values and literal setting.
  const String valeur = Text();
  FEditMask = String(AValue);
  Analyser(FEditMask);
  FValeurs.assign(FElements.size(), 0);
  if (!IsMasked()) {
    TCustomEdit::SetText(valeur);
    return;
  }
  // The mask makes the length.
  SetMaxLength(static_cast<int>(FElements.size()));
  // From here the text reaches the field through the slots, not by a drop straight into the
  // display.
  AccepterTexteDepose(false);
  SetText(valeur);
}

// In "00-00", position 2 gives 3 and position 5 gives 5. The result can equal the element count,
// so callers test it before indexing.
int TCustomMaskEdit::EmplacementSuivant(int APosition) const {
  int p = std::max(0, APosition);
  while (p < static_cast<int>(FElements.size()) && !FElements[static_cast<size_t>(p)].Emplacement) ++p;
  return p;
}

String TCustomMaskEdit::EditText() const {
  if (!IsMasked()) return TCustomEdit::Text();
  String texte;
  texte.reserve(FElements.size());
  for (size_t i = 0; i < FElements.size(); ++i)
    texte += FElements[i].Emplacement ? (FValeurs[i] != 0 ? FValeurs[i] : FBlanc) : FElements[i].Caractere;
  return texte;
}

// Differs from EditText in the empty slots, which read as spaces whatever the blank character is.
// For "00-00" with 1 and 2 typed, the value is "12-  " with literals and "12  " without.
String TCustomMaskEdit::Text() const {
  if (!IsMasked()) return TCustomEdit::Text();
  String texte;
  texte.reserve(FElements.size());
  for (size_t i = 0; i < FElements.size(); ++i) {
    if (FElements[i].Emplacement)
      texte += FValeurs[i] != 0 ? FValeurs[i] : u' ';
    else if (FGarderLitteraux)
      texte += FElements[i].Caractere;
  }
  return texte;
}

void TCustomMaskEdit::SetText(StringView AValue) {
  if (!IsMasked()) {
    TCustomEdit::SetText(AValue);
    return;
  }
  // Laid out along the mask as the formatting function does, then read slot
  // by slot.
  const String affiche = FGarderLitteraux ? String(AValue) : FormatMaskText(FEditMask, AValue);
  // Element i reads character i, so the literals take up a place in the text but are not compared.
  // A short value leaves the remaining slots empty. Accepte is not consulted: a value set by code
  // is stored even if typing would refuse it.
  for (size_t i = 0; i < FElements.size(); ++i) {
    if (!FElements[i].Emplacement) continue;
    const char16_t c = i < affiche.size() ? affiche[i] : u' ';
    FValeurs[i] = c == u' ' || QChar::isSurrogate(c) || c < u' ' ? 0 : c;
  }
  Afficher(0);
  SetModified(false);
}

// Takes text in the form EditText gives, so the blank character means an empty slot, as a space
// does. In "00-00", "12-__" fills slots 0 and 1 and empties 3 and 4.
void TCustomMaskEdit::SetEditText(StringView AValue) {
  if (!IsMasked()) {
    TCustomEdit::SetText(AValue);
    return;
  }
  for (size_t i = 0; i < FElements.size(); ++i) {
    if (!FElements[i].Emplacement) continue;
    const char16_t c = i < AValue.size() ? AValue[i] : FBlanc;
    FValeurs[i] = c == FBlanc || c == u' ' || QChar::isSurrogate(c) || c < u' ' ? 0 : c;
  }
  Afficher(0);
  SetModified(false);
}

// Has to follow each change of FValeurs, as nothing else carries the slots to the screen.
void TCustomMaskEdit::Afficher(int ACurseur) { DefinirTexteAffiche(EditText(), ACurseur); }

// Both ends are clamped, so callers may pass a range that runs past the last element. Entries
// under literals are zeroed too, with no effect, since readers test Emplacement first.
void TCustomMaskEdit::Vider(int ADebut, int AFin) {
  for (int i = std::max(0, ADebut); i < std::min(AFin, static_cast<int>(FElements.size())); ++i)
    FValeurs[static_cast<size_t>(i)] = 0;
}

// In "00-00" with the caret at 1, typing 5 fills slot 1 and puts the caret at 3, past the hyphen.
// With the caret at 2, typing the hyphen moves to 3 without storing anything.
bool TCustomMaskEdit::Taper(char16_t AC) {
  int p = SelStart();
  if (SelLength() > 0) Vider(p, p + SelLength());
  const int taille = static_cast<int>(FElements.size());
  // Typing the literal that stands at the caret steps over it.
  if (p < taille && !FElements[static_cast<size_t>(p)].Emplacement &&
      FElements[static_cast<size_t>(p)].Caractere == AC) {
    Afficher(EmplacementSuivant(p + 1));
    return true;
  }
  p = EmplacementSuivant(p);
  if (p >= taille) return false;
  const Element& element = FElements[static_cast<size_t>(p)];
  char16_t c = AC;
  if (element.CasseImposee == Casse::Majuscules)
    c = static_cast<char16_t>(MajusculeCaractere(c));
  else if (element.CasseImposee == Casse::Minuscules)
    c = static_cast<char16_t>(MinusculeCaractere(c));
  if (!Accepte(element, c)) return false;
  FValeurs[static_cast<size_t>(p)] = c;
  SetModified(true);
  Afficher(EmplacementSuivant(p + 1));
  return true;
}

void TCustomMaskEdit::KeyPress(char16_t& AKey) {
  TCustomEdit::KeyPress(AKey);
  // A key already cleared by the base class, a control character or a read-only field ends the
  // handling here.
  if (!IsMasked() || AKey == 0 || AKey < u' ' || ReadOnly()) return;
  const int avant = SelStart();
  if (!Taper(AKey)) {
    // Refused: the caret stays where it was, the selection gone.
    SetSelStart(avant);
  }
  AKey = 0;
}

void TCustomMaskEdit::KeyDown(Word& AKey, TShiftState AShift) {
  TCustomEdit::KeyDown(AKey, AShift);
  if (!IsMasked() || AKey == 0) return;
  const bool modificateur = AShift.Contient(ssAlt) || AShift.Contient(ssCtrl);
  switch (AKey) {
    case VK_ESCAPE:
      if (!Modified() || modificateur) return;
      // The entry copy is used only when it still has one value per element, because a mask set
      // since then may have another length.
      if (FValeursEntree.size() == FValeurs.size()) FValeurs = FValeursEntree;
      Afficher(0);
      SetModified(false);
      AKey = 0;
      return;
    case VK_RETURN:
      // The error goes to the application here rather than through the
      // toolkit's frames, and the form does not act on the key.
      if (!modificateur && !ValiderGarde()) AKey = 0;
      return;
    case VK_BACK:
    case VK_DELETE: {
      if (ReadOnly() || modificateur || AShift.Contient(ssShift)) return;
      int p = SelStart();
      if (SelLength() > 0) {
        Vider(p, p + SelLength());
      } else if (AKey == VK_BACK) {
        // Back over the literals to the slot before the caret.
        while (p > 0 && !FElements[static_cast<size_t>(p - 1)].Emplacement) --p;
        if (p > 0) {
          --p;
          Vider(p, p + 1);
        }
      } else {
        // The caret stays at p and the later slots do not shift left. With no slot ahead, s is the
        // element count and Vider has nothing to empty.
        const int s = EmplacementSuivant(p);
        Vider(s, s + 1);
      }
      SetModified(true);
      Afficher(p);
      AKey = 0;
      return;
    }
    default: return;
  }
}

void TCustomMaskEdit::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  if (AId != kMessageRetourFocusMasque) return TCustomEdit::MessagePersonnalise(AId, AWParam, ALParam);
  // The message arrives later than the failed exit, and by then the control may no longer be able
  // to take the focus.
  if (CanFocus()) SetFocus();
}

void TCustomMaskEdit::CutToClipboard() {
  if (!IsMasked()) return TCustomEdit::CutToClipboard();
  if (!CopiePossible() || ReadOnly() || SelLength() == 0) return;
  // Copied before the clearing, which rebuilds the display and ends the selection.
  Clipboard().SetAsText(SelText());
  ClearSelection();
}

void TCustomMaskEdit::ClearSelection() {
  if (!IsMasked()) return TCustomEdit::ClearSelection();
  if (ReadOnly() || SelLength() == 0) return;
  const int p = SelStart();
  Vider(p, p + SelLength());
  SetModified(true);
  Afficher(p);
}

void TCustomMaskEdit::PasteFromClipboard() {
  if (!IsMasked()) return TCustomEdit::PasteFromClipboard();
  if (ReadOnly()) return;
  // Typed one character at a time; the mask never takes more than its slots,
  // so no more is read from the clipboard than twice that.
  const String texte = Clipboard().TexteBorne(2 * FElements.size());
  // Refused characters are dropped and the paste goes on. Pasting "12-34" into "00-00" puts the
  // caret at 3 after the 2, so the hyphen meets a digit slot and is left out, then 3 and 4 follow.
  for (const char16_t c : texte)
    if (c >= u' ') Taper(c);
}

void TCustomMaskEdit::ValidateEdit() {
  // SetText and SetEditText clear Modified, so an incomplete value set by code does not hold the
  // user in the field.
  if (!IsMasked() || !Modified()) return;
  for (size_t i = 0; i < FElements.size(); ++i) {
    if (FElements[i].Emplacement && Requis(FElements[i].Caractere) && FValeurs[i] == 0) {
      SetSelStart(static_cast<int>(i));
      MessageBeep(0);
      throw EDBEditError(RS_SaisieMasqueIncorrecte);
    }
  }
}

bool TCustomMaskEdit::ValiderGarde() {
  bool valide = true;
  // The exception is rethrown so that the guard receives it; the flag, captured by reference, is
  // what tells the caller of the failure.
  ExecuterGarde([&] {
    try {
      ValidateEdit();
    } catch (...) {
      valide = false;
      throw;
    }
  });
  return valide;
}

void TCustomMaskEdit::DoEnter() {
  FValeursEntree = FValeurs;
  TCustomEdit::DoEnter();
}

void TCustomMaskEdit::DoExit() {
  if (IsMasked()) {
    if (!ValiderGarde()) {
      // The field keeps the user until its value is whole; the focus comes
      // back once the move that left it is over.
      PostMessage(*this, kMessageRetourFocusMasque, 0, 0);
      // Returns before the base class's exit handling, which therefore runs only for a field that
      // passed.
      return;
    }
  }
  TCustomEdit::DoExit();
}

}  // namespace orv
