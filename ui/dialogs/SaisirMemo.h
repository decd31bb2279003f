// The memo entry the screens open for a comment or a long text: a title, the spell-checking memo
// field and a help line in italics, "Annuler" and "Valider", centred on the main form. Enter
// validates unless the caller wants it to break lines (Shift+Enter always breaks one). GUI thread
// only.
#pragma once

#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBLabel;
class TKBSkinPanel;
class TKBSpellRichEdit;

class TFicheMemo : public TKBSkinForm {
public:
  explicit TFicheMemo(TComponent* AOwner);

  TKBSkinPanel* PanelTitreEtMemo;
  TKBSkinPanel* PanelTitre;
  TKBLabel* LabelMemo;
  TKBSpellRichEdit* MemoTexte;
  TKBLabel* LabelRetourALaLigne;
  TKBSkinPanel* PanelMilieu;
  TKBSkinPanel* PanelBas;
  TKBButton* BtnAnnule;
  TKBButton* BtnValider;
  // Enter breaks the line instead of validating.
  bool EntreeRetourALaLigne = false;

protected:
  void DoShow() override;
  // The first activation gives the focus (the window is not active yet while it shows).
  void Activate() override;

private:
  bool FFocusDonne = false;
  void MemoKeyDown(Word& AKey, TShiftState AShift);
};

// Asks for a text of at most ALongueurMax characters (0: no limit); true when validated, ATexte
// then the text and AModifie whether it differs from the one given. Cancelled, ATexte is kept and
// AModifie false. AAide: a help line, to which the Shift+Enter hint is added unless Enter breaks
// lines.
bool SaisirMemo(StringView ATitre, StringView ALibelle, bool AModifiable, String& ATexte, int ALongueurMax,
                bool& AModifie, StringView AAide = {}, bool AEntreeRetourALaLigne = false);
bool SaisirMemo(StringView ATitre, StringView ALibelle, bool AModifiable, String& ATexte, int ALongueurMax,
                StringView AAide = {}, bool AEntreeRetourALaLigne = false);

}  // namespace orv
