/*
 * Runs the correction dialog modally over a text and, through FDialogue, lets EchangerTexte swap
 * that text while the modal loop is running.
 */
#include "ui/spelling/InstanciateurSpellRichEditDialog.h"

#include <memory>

#include "platform/vcl/Forms.h"
#include "ui/spelling/FicheCP_SpellRichEdit.h"
#include "ui/spelling/KBSpellRichEdit.h"

namespace orv {

bool TInstanciateurRichEditDialog::Executer(TControl* AControle, int32_t AMaxLength, const TRect& AAncre,
                                            uint8_t AAlignH, uint8_t AAlignV, StringView ATexte, String& ATexteCorrige,
                                            const TOnCountCharProc& AOnCountChar,
                                            const TOnValiderSpellRichEdit& AOnValider,
                                            const TOnErreurSpellRichEdit& AOnErreur, uint8_t AMode) {
  ATexteCorrige.clear();
  TCustomForm* proprietaire = nullptr;
  // The walk starts at the control itself, so a form passed as AControle becomes the owner;
  // otherwise the nearest enclosing form does.
  for (TControl* c = AControle; c && !proprietaire; c = c->Parent()) proprietaire = dynamic_cast<TCustomForm*>(c);
  if (!proprietaire && Application()) proprietaire = Application()->MainForm();
  auto fiche =
      std::make_unique<TFormSpellRichEdit>(proprietaire, AAncre, AAlignH, AAlignV, AOnValider, AOnErreur, AMode);
  fiche->SetTexte(ATexte);
  fiche->SetLimiteTexte(AMaxLength);
  fiche->RichEditCorrecteurSaisie->OnCountChar = AOnCountChar;
  // Dropped however the dialog ends.
  struct Fin {
    ISpellRichEditDialog*& Dialogue;
    ~Fin() { Dialogue = nullptr; }
  } fin{FDialogue};
  // Set just before the modal loop. The guard is declared after fiche and so destroyed before it:
  // FDialogue is already nil when the form it pointed to is freed.
  FDialogue = fiche.get();
  if (fiche->ShowModal() != mrOk) return false;
  ATexteCorrige = fiche->GetTexteCorrige();
  return true;
}

bool TInstanciateurRichEditDialog::EchangerTexte(StringView ATexte, String& AAncien) {
  AAncien.clear();
  if (!FDialogue) return false;
  AAncien = FDialogue->GetTexteCorrige();
  FDialogue->SetTexte(ATexte);
  return true;
}

}  // namespace orv
