// The editor of the user dictionaries of the system's spell checker (the "default.dic" word list of
// each language): the user picks a language, adds, renames and deletes words, and OK writes every
// edited list back with its header line. Opened modally from the memo field's spelling menu and
// from the correction dialog, owned by the top-most form; the dictionaries belong to the engine and
// the form only borrows them. GUI thread only.
#pragma once

#include "platform/rtl/Types.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TFileDicObj;
class TKBButton;
class TKBComboBox;
class TKBLabel;
class TKBListBox;
class TKBSkinPanel;

class TFormEditCustomDicts : public TKBSkinForm {
public:
  // Reloads the engine's dictionaries from disk and offers those whose file exists; without an
  // engine or dictionaries, says so and stays empty.
  explicit TFormEditCustomDicts(TComponent* AOwner);

  TKBSkinPanel* PanelObject;
  TKBLabel* LblDictNames;
  TKBComboBox* CBDictNames;
  TKBListBox* LBWords;
  TKBSkinPanel* PanelCmd;
  TKBButton* BtnAdd;
  TKBButton* BtnMod;
  TKBButton* BtnDel;
  TKBSkinPanel* PanelBtns;
  TKBButton* BtnOK;
  TKBButton* BtnCancel;

  // The dictionary whose words are shown; nullptr without one.
  TFileDicObj* DictionnaireChoisi() const { return FDico; }

  void CBDictNamesChange();
  void BtnAddClick();
  void BtnModClick();
  void BtnDelClick();
  // Writes every edited dictionary, its header line first.
  void BtnOKClick();

private:
  void Ouvrir();
  void MettreAJourBoutons();
  void SelectionnerTout();
  void FormKeyDown(Word& AKey, TShiftState AShift);

  TFileDicObj* FDico = nullptr;
};

}  // namespace orv
