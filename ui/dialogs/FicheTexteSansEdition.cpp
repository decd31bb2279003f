/*
 * Builds a small modal window around one read-only edit whose text also goes to the clipboard.
 * AfficherTexteSansEdition fills Texte before ShowModal because DoShow is what carries it to the
 * edit and the clipboard; a value assigned after the window is shown would reach neither.
 */
#include "ui/dialogs/FicheTexteSansEdition.h"

#include "platform/vcl/Clipbrd.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_Saisies.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

TFicheTexteSansEdition::TFicheTexteSansEdition(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 464, 74);
  Constraints().SetMaxWidth(600);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetPosition(poMainFormCenter);

  EditTexte = &Creer<TKBEdit>(*this);
  EditTexte->SetParent(this);
  EditTexte->SetBounds(8, 12, 448, 22);
  EditTexte->SetAnchors({akLeft, akTop, akRight});
  EditTexte->SetReadOnly(true);
  BtnAnnuler = &Creer<TKBButton>(*this);
  BtnAnnuler->SetParent(this);
  BtnAnnuler->SetAutoSize(false);
  BtnAnnuler->SetBounds(387, 44, 69, 22);
  BtnAnnuler->SetAnchors({akRight, akBottom});
  // Escape triggers this button, and its modal result ends ShowModal, so no click handler is
  // needed.
  BtnAnnuler->SetCancel(true);
  BtnAnnuler->SetModalResult(mrClose);
}

void TFicheTexteSansEdition::DoShow() {
  TKBSkinForm::DoShow();
  EditTexte->SetText(Texte);
  Clipboard().SetAsText(Texte);
  EditTexte->SetReadOnly(true);
  BtnAnnuler->SetCaption(LoadResString(RS_SaisieFermer));
}

void AfficherTexteSansEdition(StringView ATitre, StringView ATexte) {
  // The form lives on the stack without an owner, so it is destroyed when this function returns.
  TFicheTexteSansEdition fiche(nullptr);
  fiche.SetCaption(ATitre);
  fiche.Texte = String(ATexte);
  fiche.ShowModal();
}

}  // namespace orv
