/*
 * Asks for a text in a modal form and hands it back only when it is validated. The constructor
 * builds the controls, SaisirMemo fills them from its arguments and shows the form, DoShow then
 * sets the minimum size from the controls as laid out, and Activate gives the focus once. The
 * captions must be set before ShowModal, because DoShow reads the label's to decide whether the
 * title panel shows.
 */
#include "ui/dialogs/SaisirMemo.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_Saisies.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/spelling/KBSpellRichEdit.h"

namespace orv {

namespace {

// The height counts for a top or bottom panel; a client panel is stretched over the room left.
TKBSkinPanel& PanneauMemo(TComponent& AFiche, TWinControl& AParent, TAlign AAlign, int AHauteur) {
  TKBSkinPanel& panneau = CreerPanneauMiseEnPage(AFiche, AParent, AAlign);
  panneau.SetHeight(AHauteur);
  return panneau;
}

}  // namespace

TFicheMemo::TFicheMemo(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 539, 165);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetPosition(poMainFormCenter);

  PanelBas = &PanneauMemo(*this, *this, alBottom, 30);
  const auto bouton = [&](StringView ACaption, TModalResult AResultat, int AMargeDroite) {
    auto& b = Creer<TKBButton>(*this);
    b.SetParent(PanelBas);
    b.SetAutoSize(false);
    b.SetBounds(0, 0, 69, 22);
    b.SetAlignWithMargins(true);
    // In a bottom panel 30 high, the margins of 4 above and below leave exactly the button's 22.
    b.Margins().SetBounds(0, 4, AMargeDroite, 4);
    b.SetAlign(alRight);
    b.SetCaption(LoadResString(ACaption));
    b.SetModalResult(AResultat);
    return &b;
  };
  BtnValider = bouton(RS_SaisieValider, mrOk, 6);
  BtnAnnule = bouton(RS_SaisieAnnuler, mrCancel, 6);
  // Escape presses this button, and its modal result closes the form as cancelled.
  BtnAnnule->SetCancel(true);
  PanelMilieu = &PanneauMemo(*this, *this, alBottom, 4);
  PanelMilieu->SetVisible(false);
  PanelTitreEtMemo = &PanneauMemo(*this, *this, alClient, 100);
  PanelTitreEtMemo->SetBorderWidth(8);
  PanelTitre = &PanneauMemo(*this, *PanelTitreEtMemo, alTop, 20);
  LabelMemo = &Creer<TKBLabel>(*this);
  LabelMemo->SetParent(PanelTitre);
  LabelMemo->SetAlign(alLeft);
  LabelMemo->SetLayout(tlCenter);
  LabelRetourALaLigne = &Creer<TKBLabel>(*this);
  LabelRetourALaLigne->SetParent(PanelTitreEtMemo);
  LabelRetourALaLigne->SetAlign(alBottom);
  LabelRetourALaLigne->Font().SetStyle({fsItalic});
  MemoTexte = &Creer<TKBSpellRichEdit>(*this);
  MemoTexte->SetParent(PanelTitreEtMemo);
  MemoTexte->SetAlign(alClient);
  MemoTexte->OnKeyDown = [this](TComponent&, Word& AKey, TShiftState AShift) { MemoKeyDown(AKey, AShift); };
}

void TFicheMemo::MemoKeyDown(Word& AKey, TShiftState AShift) {
  if (AKey != VK_RETURN || AShift.Contient(ssShift) || EntreeRetourALaLigne) return;
  // Cleared to mark the key as handled, even when the button is disabled and nothing is validated.
  AKey = 0;
  if (BtnValider->Enabled()) BtnValider->Click();
}

// The title panel is shown or hidden before the measures, because hiding it gives its height to
// the memo. The minimum height is what surrounds the memo plus 60: a form 200 high with a memo of
// 110 cannot go below 150.
void TFicheMemo::DoShow() {
  TKBSkinForm::DoShow();
  PanelTitre->SetVisible(!LabelMemo->Caption().empty());
  // Never lower than a memo of 60 pixels, never narrower than the help line.
  Constraints().SetMinHeight(std::max(100, Height() - MemoTexte->Height() + 60));
  Constraints().SetMinWidth(std::max(100, LabelRetourALaLigne->Left() + LabelRetourALaLigne->Width() + Width() -
                                              PanelTitreEtMemo->Width() + 2 * PanelTitreEtMemo->BorderWidth()));
}

void TFicheMemo::Activate() {
  TKBSkinForm::Activate();
  // A form is activated again when the user comes back to it; the focus and the caret then stay
  // where they were left.
  if (FFocusDonne) return;
  FFocusDonne = true;
  // SaisirMemo disables the validate button for a read-only text, which leaves the cancel button
  // to take the focus.
  TWinControl* focus = MemoTexte->ReadOnly() ? static_cast<TWinControl*>(BtnAnnule) : MemoTexte;
  if (focus->CanFocus()) focus->SetFocus();
  // Shown, the memo put its caret at the start: it goes to the end of the text.
  MemoTexte->SetSelStart(MemoTexte->GetTextLen());
}

bool SaisirMemo(StringView ATitre, StringView ALibelle, bool AModifiable, String& ATexte, int ALongueurMax,
                bool& AModifie, StringView AAide, bool AEntreeRetourALaLigne) {
  AModifie = false;
  // A local form, destroyed on return: the text has to be copied out of the memo before that.
  TFicheMemo fiche(Application() ? Application()->MainForm() : nullptr);
  fiche.EntreeRetourALaLigne = AEntreeRetourALaLigne;
  fiche.MemoTexte->SetReadOnly(!AModifiable);
  fiche.BtnValider->SetEnabled(AModifiable);
  fiche.SetCaption(ATitre);
  fiche.LabelMemo->SetCaption(ALibelle);
  fiche.MemoTexte->SetMaxLength(ALongueurMax);
  fiche.MemoTexte->SetTexteSansModification(ATexte);
  fiche.MemoTexte->SetSelStart(fiche.MemoTexte->GetTextLen());
  String aide(AAide);
  // The hint goes on its own line under the caller's help, or stands alone without a blank line
  // above it.
  if (!AEntreeRetourALaLigne) {
    if (!aide.empty()) aide += u"\r\n";
    aide += LoadResString(RS_AideRetourALaLigne);
  }
  fiche.LabelRetourALaLigne->SetCaption(aide);
  fiche.LabelRetourALaLigne->SetVisible(!aide.empty());
  // Cancelled, the caller's text stays as it was.
  if (fiche.ShowModal() != mrOk) return false;
  const String texte = fiche.MemoTexte->Text();
  // Compared before ATexte is overwritten, while it still holds the text given.
  AModifie = texte != ATexte;
  ATexte = texte;
  return true;
}

// For callers that do not need to know whether the text changed; the extra flag selects the other
// overload, which does the work.
bool SaisirMemo(StringView ATitre, StringView ALibelle, bool AModifiable, String& ATexte, int ALongueurMax,
                StringView AAide, bool AEntreeRetourALaLigne) {
  bool modifie = false;
  return SaisirMemo(ATitre, ALibelle, AModifiable, ATexte, ALongueurMax, modifie, AAide, AEntreeRetourALaLigne);
}

}  // namespace orv
