/*
 * Edits word lists that belong to the spelling engine. Opening the form fills the combo box with
 * the dictionaries, each entry carrying a plain pointer to the engine's object, and choosing one
 * sets FDico and copies its words to the list box. Adding, renaming and deleting change the
 * engine's list and the list box together, so a row has the same index in both. These edits set
 * Modified, and only OK writes them to disk.
 */
#include "ui/spelling/FicheEditCustomDicts.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/vcl/InputQuery.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBListBox.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/spelling/Chaines_Orthographe.h"
#include "ui/spelling/I_SpellKerbel.h"

namespace orv {

namespace {

TKBButton& Bouton(TKBSkinForm& AFiche, TWinControl& AParent, StringView ACaption, TAlign AAlign, int ALargeur,
                  int AHauteur) {
  auto& bouton = Creer<TKBButton>(AFiche);
  bouton.SetParent(&AParent);
  bouton.SetAutoSize(false);
  // Top 10000 sends a new button to the bottom of the column. Left 0 sends a new button aligned to
  // the right to the left of the earlier ones, so BtnCancel, created first, ends up rightmost.
  bouton.SetBounds(0, 10000, ALargeur, AHauteur);
  bouton.SetAlignWithMargins(true);
  // A column of buttons from the top, a row from the right.
  if (AAlign == alTop)
    bouton.Margins().SetBounds(5, 0, 0, 5);
  else
    bouton.Margins().SetBounds(5, 0, 0, 0);
  bouton.SetAlign(AAlign);
  bouton.SetCaption(LoadResString(ACaption));
  return bouton;
}

}  // namespace

TFormEditCustomDicts::TFormEditCustomDicts(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  DefinirTailleClient(*this, 484, 221);
  Constraints().SetMinWidth(500);
  Constraints().SetMinHeight(260);
  SetBorderIcons({biSystemMenu, biMinimize});
  // The form sees the keys before the focused control, which lets FormKeyDown work while the word
  // list has the focus.
  SetKeyPreview(true);
  Padding().SetBounds(5, 5, 5, 5);
  SetPosition(poOwnerFormCenter);

  PanelBtns = &CreerPanneauMiseEnPage(*this, *this, alBottom);
  PanelBtns->SetHeight(24);
  BtnCancel = &Bouton(*this, *PanelBtns, RS_Annuler, alRight, 69, 24);
  BtnCancel->SetCancel(true);
  BtnCancel->SetModalResult(mrCancel);
  BtnOK = &Bouton(*this, *PanelBtns, RS_Valider, alRight, 69, 24);
  BtnOK->SetDefault(true);
  // BtnOK has no modal result of its own: the handler sets it once all the files are written, so a
  // failed save leaves the form open.
  BtnOK->OnClick = [this](TComponent&) { BtnOKClick(); };

  PanelObject = &CreerPanneauMiseEnPage(*this, *this, alTop);
  PanelObject->SetHeight(22);
  LblDictNames = &Creer<TKBLabel>(*this);
  LblDictNames->SetParent(PanelObject);
  LblDictNames->SetAlign(alLeft);
  LblDictNames->Constraints().SetMinWidth(100);
  LblDictNames->SetLayout(tlCenter);
  LblDictNames->SetAlignWithMargins(true);
  LblDictNames->Margins().SetBounds(0, 0, 5, 0);
  CBDictNames = &Creer<TKBComboBox>(*this);
  CBDictNames->SetParent(PanelObject);
  CBDictNames->SetStyle(csDropDownList);
  CBDictNames->SetAlign(alClient);
  CBDictNames->OnChange = [this](TComponent&) { CBDictNamesChange(); };

  PanelCmd = &CreerPanneauMiseEnPage(*this, *this, alRight);
  PanelCmd->SetWidth(138);
  PanelCmd->SetAlignWithMargins(true);
  PanelCmd->Margins().SetBounds(0, 5, 0, 5);
  BtnAdd = &Bouton(*this, *PanelCmd, RS_BoutonAjouterMot, alTop, 69, 22);
  BtnAdd->OnClick = [this](TComponent&) { BtnAddClick(); };
  BtnMod = &Bouton(*this, *PanelCmd, RS_BoutonModifierMot, alTop, 69, 22);
  BtnMod->OnClick = [this](TComponent&) { BtnModClick(); };
  BtnDel = &Bouton(*this, *PanelCmd, RS_BoutonSupprimerMot, alTop, 69, 22);
  BtnDel->OnClick = [this](TComponent&) { BtnDelClick(); };

  LBWords = &Creer<TKBListBox>(*this);
  LBWords->SetParent(this);
  LBWords->SetAlignWithMargins(true);
  LBWords->Margins().SetBounds(0, 5, 0, 5);
  LBWords->SetAlign(alClient);
  LBWords->SetMultiSelect(true);
  LBWords->SetIntegralHeight(false);
  LBWords->SetItemHeight(14);
  LBWords->OnClick = [this](TComponent&) { MettreAJourBoutons(); };
  // The selection can also change by keyboard, so the buttons are updated on key release as well
  // as on click.
  LBWords->OnKeyUp = [this](TComponent&, Word&, TShiftState) { MettreAJourBoutons(); };

  OnKeyDown = [this](TComponent&, Word& AKey, TShiftState AShift) { FormKeyDown(AKey, AShift); };
  // Last, because it fills controls that must all exist by now.
  Ouvrir();
}

void TFormEditCustomDicts::Ouvrir() {
  SetCaption(LoadResString(RS_CaptionEditionDictionnaires));
  LblDictNames->SetCaption(LoadResString(RS_ListeDictionnairesInstalles));
  Ref<IKerbelSpellChecker> moteur;
  TListeDicos* dicos = nullptr;
  if (!TSpellKerbel::TryGet(moteur)) {
    AfficherErreur(LoadResString(RS_AucunCorrecteurCharge));
  } else {
    // Comes before the list is borrowed, so that the pointers stored in the combo box are taken
    // from the reloaded dictionaries.
    moteur->Refresh(1);
    // A failed call, a null list and an empty list all get the same message and leave the combo
    // box empty.
    if (!moteur->GetDictionaries(dicos) || !dicos || dicos->empty()) {
      dicos = nullptr;
      AfficherErreur(LoadResString(RS_AucunDictionnaireRecense));
    }
  }
  int choix = -1;
  if (dicos) {
    const String courante = moteur->GetLanguageUIName();
    for (const auto& d : *dicos) {
      if (!d->DicIsPresent()) continue;
      String libelle = d->DictLangName;
      if (d->Default) libelle += u" " + LoadResString(RS_ParDefaut);
      // The combo box does not own the object: the engine must keep its dictionaries alive while
      // the form is open.
      const int index = CBDictNames->Items().AddObject(libelle, d.get());
      // Keeps the position in the combo box, not in the engine's list, as dictionaries without a
      // file are skipped. If the first of three has no file and the second is the current
      // language, the choice is 0.
      if (d->UIName == courante) choix = index;
    }
  }
  if (CBDictNames->Items().Count() == 0) {
    MettreAJourBoutons();
    return;
  }
  CBDictNames->SetItemIndex(choix >= 0 ? choix : 0);
  // Called by hand, since setting ItemIndex from code does not raise OnChange in the VCL.
  CBDictNamesChange();
}

void TFormEditCustomDicts::CBDictNamesChange() {
  const int index = CBDictNames->ItemIndex();
  FDico = index >= 0 ? static_cast<TFileDicObj*>(CBDictNames->Items().Objects(index)) : nullptr;
  if (FDico)
    LBWords->Items().Assign(*FDico->FileLines);
  else
    LBWords->Items().Clear();
  MettreAJourBoutons();
}

void TFormEditCustomDicts::MettreAJourBoutons() {
  // Renaming needs exactly one selected word, deleting at least one, and adding only a dictionary.
  // To be called after each change of words or selection.
  const int selection = LBWords->SelCount();
  BtnAdd->SetEnabled(FDico != nullptr);
  BtnMod->SetEnabled(selection == 1);
  BtnDel->SetEnabled(selection > 0);
  const bool mots = LBWords->Items().Count() > 0;
  LBWords->SetEnabled(mots);
  LBWords->SetColor(GetCouleurFondSaisie(!mots));
}

void TFormEditCustomDicts::BtnAddClick() {
  if (!FDico) return;
  String mot;
  if (!InputQuery(LoadResString(RS_AjouterMotDictionnaire), LoadResString(RS_InviteMot), mot)) return;
  // Trimmed before the tests, so that blanks alone count as empty and " mot " is recognised as a
  // duplicate of "mot".
  mot = String(Trim(mot));
  if (mot.empty() || FDico->FileLines->IndexOf(mot) >= 0) return;
  FDico->FileLines->Add(mot);
  LBWords->Items().Add(mot);
  FDico->Modified = true;
  // The list allows several selected rows, so the old selection is cleared to leave only the new
  // word selected.
  LBWords->ClearSelection();
  LBWords->SetSelected(LBWords->Items().Count() - 1, true);
  LBWords->EssayerDonnerFocus();
  MettreAJourBoutons();
}

void TFormEditCustomDicts::BtnModClick() {
  if (!FDico) return;
  int index = -1;
  // Takes the first selected row. The keyboard shortcut gets here without looking at the button's
  // state, so several rows, or none, may be selected.
  for (int i = 0; i < LBWords->Items().Count() && index < 0; ++i)
    if (LBWords->Selected(i)) index = i;
  if (index < 0 || index >= FDico->FileLines->Count()) return;
  const String ancien = LBWords->Items().Strings(index);
  String mot = ancien;
  if (!InputQuery(LoadResString(RS_ModifierMotDictionnaire), LoadResString(RS_InviteMot), mot)) return;
  mot = String(Trim(mot));
  // An empty, unchanged or already listed word leaves the dictionary untouched and unmarked.
  if (mot.empty() || mot == ancien || FDico->FileLines->IndexOf(mot) >= 0) return;
  LBWords->ClearSelection();
  FDico->FileLines->SetStrings(index, mot);
  LBWords->Items().SetStrings(index, mot);
  LBWords->SetSelected(index, true);
  FDico->Modified = true;
  MettreAJourBoutons();
}

void TFormEditCustomDicts::BtnDelClick() {
  if (!FDico) return;
  int plusBas = -1;
  // Goes from the bottom up, so that a deletion does not shift the rows still to be visited. With
  // rows 1 and 3 of five selected, row 3 goes first, then row 1, and plusBas ends at 1.
  for (int i = LBWords->Items().Count() - 1; i >= 0; --i) {
    if (!LBWords->Selected(i)) continue;
    if (i < FDico->FileLines->Count()) FDico->FileLines->Delete(i);
    LBWords->Items().Delete(i);
    plusBas = i;
  }
  if (plusBas < 0) return;
  FDico->Modified = true;
  LBWords->ClearSelection();
  // Selects the word that moved up into the lowest freed row, so that deleting can be repeated. If
  // the end of the list was deleted, nothing is selected.
  if (plusBas < LBWords->Items().Count()) LBWords->SetSelected(plusBas, true);
  MettreAJourBoutons();
}

void TFormEditCustomDicts::SelectionnerTout() {
  for (int i = 0; i < LBWords->Items().Count(); ++i) LBWords->SetSelected(i, true);
  MettreAJourBoutons();
}

void TFormEditCustomDicts::BtnOKClick() {
  for (int i = 0; i < CBDictNames->Items().Count(); ++i) {
    auto* dico = static_cast<TFileDicObj*>(CBDictNames->Items().Objects(i));
    // Dictionaries that were not edited are not rewritten.
    if (!dico || !dico->Modified) continue;
    const bool entete = !dico->DicFileHeaderLangID.empty();
    if (entete) dico->FileLines->Insert(0, dico->DicFileHeaderLangID);
    try {
      dico->SaveDic();
    } catch (...) {
      // Takes the header out again before passing the error on, otherwise it would remain among
      // the words. Dictionaries saved earlier in the loop stay written.
      if (entete) dico->FileLines->Delete(0);
      throw;
    }
    // The engine's list keeps only the words: the header is written, never shown as one.
    if (entete) dico->FileLines->Delete(0);
  }
  SetModalResult(mrOk);
}

void TFormEditCustomDicts::FormKeyDown(Word& AKey, TShiftState AShift) {
  if (AShift.Contient(ssCtrl) && (AKey == 65 || AKey == 97)) {
    SelectionnerTout();
    AKey = 0;
    return;
  }
  // Combinations with Shift, Ctrl or Alt are left to the focused control; Ctrl+A has been handled
  // above.
  if (AShift.Contient(ssShift) || AShift.Contient(ssCtrl) || AShift.Contient(ssAlt)) return;
  switch (AKey) {
    case VK_INSERT:
      if (FDico) BtnAddClick();
      break;
    // The code after VK_F1 is that of F2.
    case VK_F1 + 1: BtnModClick(); break;
    case VK_DELETE: BtnDelClick(); break;
    default: return;
  }
  // Reached only by the handled keys: clearing the code keeps the focused control from acting on
  // them too.
  AKey = 0;
}

}  // namespace orv
