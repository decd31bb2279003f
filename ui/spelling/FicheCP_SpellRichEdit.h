// The advanced corrector: a dialog that walks through the spelling errors of a copy of a text one
// at a time, lists the suggestions and lets the user apply one, ignore the word while the
// application runs, add it to the dictionary or delete a repeated word; closing it hands the
// corrected text back. Opened by the memo field's context menu through the factory of
// I_SpellRichEditDialog.h (TInstanciateurRichEditDialog). GUI thread only.
#pragma once

#include <cstdint>

#include "platform/rtl/Types.h"
#include "ui/forms/KBSkinForm.h"
#include "ui/spelling/I_SpellRichEditDialog.h"

namespace orv {

class TKBButton;
class TKBFlatBoutonImage;
class TKBLabel;
class TKBListBox;
class TKBSkinPanel;
class TKBSpellRichEdit;
class TTimer;

// The private message the form posts itself at each activation.
inline constexpr unsigned WM_ACTIVATION_CORRECTEUR = 0x0400 + 256;

class TFormSpellRichEdit : public TKBSkinForm, public ISpellRichEditDialog {
public:
  // AAncre, AAlignH and AAlignV place the dialog (0 left or top, 1 right or bottom, 2 centred);
  // AMode 1: shown at once; 0: out of sight until an error is found.
  TFormSpellRichEdit(TComponent* AOwner, const TRect& AAncre, uint8_t AAlignH, uint8_t AAlignV,
                     TOnValiderSpellRichEdit AOnValider, TOnErreurSpellRichEdit AOnErreur, uint8_t AMode);
  ~TFormSpellRichEdit() override;

  // ISpellRichEditDialog
  void SetTexte(StringView AValue) override;
  String GetTexteCorrige() override;
  bool EstModifie() override;
  void SetLimiteTexte(int32_t AValue) override;
  // The form's interface, not counted: the form lives as long as Executer runs.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  TKBSkinPanel* PanelButtons;
  TKBSkinPanel* PanelBoutonAlRight;
  TKBButton* BtnFermer;
  TKBSkinPanel* PanelBoutonAlClient;
  TKBFlatBoutonImage* BtnDicos;
  TKBFlatBoutonImage* BtnLangues;
  TKBSkinPanel* PanelAlClient;
  TKBLabel* LblNotFoundText;
  TKBSpellRichEdit* RichEditCorrecteurSaisie;
  TKBSkinPanel* PanelAlRight;
  TKBLabel* LblSuggestions;
  TKBListBox* ListboxSuggestions;
  TKBButton* BtnAppliquerCorrection;
  TKBButton* BtnIgnoreAll;
  TKBButton* BtnAdd;
  TTimer* NextTimer;

  // Mode 0 keeps the dialog out of sight (fully transparent) until the first error.
  bool HorsDeVue() const;

  void BtnFermerClick();
  void Appliquer();
  void BtnIgnoreAllClick();
  void BtnAddClick();

protected:
  void PositionnerFiche() override;
  void Activate() override;
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;

private:
  void PlanifierEtape(unsigned ADelai);
  void EtapeSuivante();
  void AfficherGenre(uint32_t AGenre);
  void SuggestionsDeLaSelection();
  void DessinerSuggestion(int AIndex, const TRect& ARect);
  void Cacher();
  void Montrer();

  TRect FAncre;
  uint8_t FAlignH, FAlignV;
  TOnValiderSpellRichEdit FOnValider;
  TOnErreurSpellRichEdit FOnErreur;
  uint8_t FMode;
  bool FDoubleClic = false;
};

}  // namespace orv
