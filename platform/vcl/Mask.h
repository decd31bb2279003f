// The edit that follows an edit mask ("!90\/90\/0000;1;0", the dates, the
// telephone numbers, a hexadecimal colour): typing fills the mask's slots one
// by one, the caret skipping the literals, a character the slot refuses left
// out; the display shows the blank character in the empty slots; Text gives
// the value with or without the literals as the mask says; leaving the field
// or Enter checks that every required slot is filled. The mask language is
// the one of FormatMaskText (platform/rtl/MaskUtils.h). GUI thread only.
#pragma once

#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Edits.h"

namespace orv {

inline constexpr char16_t RS_SaisieMasqueIncorrecte[] =
    u"Valeur saisie incorrecte. Utilisez la touche Échap pour abandonner les modifications.";

// A masked field left incomplete (RS_SaisieMasqueIncorrecte).
ORV_EXCEPTION(EDBEditError, Exception);

class TCustomMaskEdit : public TCustomEdit {
public:
  explicit TCustomMaskEdit(TComponent* AOwner);
  ~TCustomMaskEdit() override;

  const String& EditMask() const { return FEditMask; }
  // Lays the current value out along the new mask (empty: a plain edit).
  void SetEditMask(StringView AValue);
  bool IsMasked() const { return !FElements.empty(); }
  // The value: with a mask whose second field is 0, the slots' characters
  // only; otherwise the display's characters, literals included. An empty
  // slot reads as a space.
  String Text() const;
  // Without literals (second field 0) the value is laid out as
  // FormatMaskText does ("!" aligns it right); otherwise it is taken
  // character by character, a space making a slot empty.
  void SetText(StringView AValue);
  // What the field shows: the literals, and the blank character in the empty
  // slots.
  String EditText() const;
  void SetEditText(StringView AValue);

  // Raises EDBEditError after a beep, the caret on the first empty required
  // slot, when the user changed the value and left a required slot empty.
  virtual void ValidateEdit();

  // Takes the private message that gives the focus back after a failed
  // check; descendants that handle their own messages call it for the rest.
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;

  void CutToClipboard() override;
  void PasteFromClipboard() override;
  void ClearSelection() override;

protected:
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void DoEnter() override;
  void DoExit() override;

private:
  enum class Casse : uint8_t { Aucune, Majuscules, Minuscules };
  struct Element {
    bool Emplacement = false;
    char16_t Caractere = 0;  // the slot's kind, or the literal
    Casse CasseImposee = Casse::Aucune;
  };
  void Analyser(StringView AMasque);
  bool Accepte(const Element& AElement, char16_t AC) const;
  static bool Requis(char16_t AGenre);
  // The first slot at or after APosition (the elements' count when none).
  int EmplacementSuivant(int APosition) const;
  void Afficher(int ACurseur);
  // Empties the slots of [ADebut, AFin).
  void Vider(int ADebut, int AFin);
  // ValidateEdit, its error handed to the application; false when it failed.
  bool ValiderGarde();
  // Types AC at the caret: true when a slot took it.
  bool Taper(char16_t AC);

  String FEditMask;
  std::vector<Element> FElements;
  // One per element: a slot's character, 0 while it is empty.
  std::vector<char16_t> FValeurs;
  bool FGarderLitteraux = true;
  char16_t FBlanc = u'_';
  // What Escape brings back: the slots when the focus came in.
  std::vector<char16_t> FValeursEntree;
};

class TMaskEdit : public TCustomMaskEdit {
public:
  using TCustomMaskEdit::TCustomMaskEdit;
};

}  // namespace orv
