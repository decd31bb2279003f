// The factory of the advanced corrector that the console installs at start-up
// (TFabriqueSpellRichEditDialog::Definir): it shows the dialog modally over a text and gives the
// corrected text back, and while the dialog is shown lets its text be exchanged. GUI thread only.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "ui/spelling/I_SpellRichEditDialog.h"

namespace orv {

class TInstanciateurRichEditDialog : public TObjetInterfacable, public IInstanciateurSpellRichEditDialog {
  ORV_CLASSE(TInstanciateurRichEditDialog, TObjetInterfacable, IInstanciateurSpellRichEditDialog)
public:
  TInstanciateurRichEditDialog() : TObjetInterfacable(true) {}

  // The dialog is owned by the form that holds AControle (the main form without one) and freed on
  // return; true only on OK, ATexteCorrige then the corrected text cut to AMaxLength.
  bool Executer(TControl* AControle, int32_t AMaxLength, const TRect& AAncre, uint8_t AAlignH, uint8_t AAlignV,
                StringView ATexte, String& ATexteCorrige, const TOnCountCharProc& AOnCountChar,
                const TOnValiderSpellRichEdit& AOnValider, const TOnErreurSpellRichEdit& AOnErreur,
                uint8_t AMode) override;
  bool EchangerTexte(StringView ATexte, String& AAncien) override;

private:
  // The dialog being shown; nil otherwise.
  ISpellRichEditDialog* FDialogue = nullptr;
};

}  // namespace orv
