// The check boxes and radio buttons of every window. They paint themselves,
// through a bitmap: a box or a circle drawn smooth, and a caption that is a
// small HTML document — either the caption itself (HTMLCaption) or the plain
// caption made preformatted HTML with its accelerator letter underlined.
// They size themselves to their caption (within a target size when one is
// given), open the links of their caption when clicked (without toggling),
// show the title of the element under the mouse as hint, and raise events
// with the HTML nodes under the mouse. Screens and dialogs load their values
// with the setters that raise no OnClick. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/skin/Dpi.h"

namespace orv {

class TBasicAction;
class TCustomAction;
class TBitmap;
class TControlActionLink;
class THtmlBlock;
class THtmlContent;
class THtmlDocument;
class THtmlInLine;

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

// The HTML nodes under the mouse: the blocks and the inlines whose drawn
// rectangles hold the point. The result says whether the event was used.
using THitNodeEvent =
    std::function<bool(TComponent& ASender, TShiftState AShiftState, std::span<THtmlBlock* const> AHtmlBlocks,
                       std::span<THtmlInLine* const> AHtmlInlines)>;
// Before a link of the caption is opened: AExecute false opens nothing,
// ACheck true lets the click toggle the box as well.
using TOnBeforeBrowse = std::function<void(TComponent& ASender, THtmlContent& AHC, bool& AExecute, bool& ACheck)>;

// The document source of a caption: with AHTMLCaption the caption as it is;
// otherwise its accelerators resolved (a final "&" dropped, "&&" one "&", the
// first other "&" marking the next letter, later single ones deleted), the
// text escaped with its CR LF as line breaks, the marked letter underlined,
// all inside a <pre> block in Arial.
String SourceCaptionHtml(StringView ACaption, bool AHTMLCaption);

// What check boxes and radio buttons share: the caption document, the
// layout and painting, the mouse over the caption and its links, the target
// size, the linked action.
class TKBCaseLegendeHtml : public TCustomControl {
public:
  ~TKBCaseLegendeHtml() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  bool HTMLCaption() const { return FHTMLCaption; }
  // Loads the caption again and re-fits.
  void SetHTMLCaption(bool AValue);
  // taRightJustify (the default): the box at the left; taLeftJustify: at the
  // right, the caption starting at x = 0.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  // The control's own auto size (the platform's stays off): turning it on
  // re-fits.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValue);
  // A size to fit the caption in (0: none), kept with the resolution it was
  // set at and read at the control's.
  int32_t TargetWidth() const { return FTailleCible.GetLargeur(); }
  void SetTargetWidth(int32_t AValue);
  int32_t TargetHeight() const { return FTailleCible.GetHauteur(); }
  void SetTargetHeight(int32_t AValue);

  // The action the control shows and runs; nullptr for none or once freed.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* AAction);

  virtual bool Checked() const = 0;
  virtual void SetChecked(bool AValue) = 0;

  // The rectangles of the last layout, in client coordinates.
  const TRect& RectCaption() const { return FRectCaption; }
  const TRect& RectCase() const { return FRectCase; }
  THtmlDocument& Document() const { return *FDocument; }
  // The link under the mouse at its last move; nullptr when none.
  THtmlInLine* LienMemorise() const { return FLienMemorise; }
  // The state the next paint draws with.
  const TEtatDessinCoche& EtatVisuel() const { return FEtat; }

  // Refreshes the state and lays the control out on its bitmap, measuring
  // (and taking the measured size) with AutoSize.
  void AjusterTaille();

  // Both re-fit.
  void SetParent(TWinControl* AParent) override;
  void ChangeScale(int AM, int AD) override;

  THitNodeEvent HitNodeMouseDown;
  THitNodeEvent HitNodeMouseMove;
  THitNodeEvent HitNodeMouseUp;
  TOnBeforeBrowse OnBeforeBrowse;

protected:
  // 17 x 17, the caption rectangle (17, 0, 17, 17), the standard font, the
  // parent's colour, auto sized; the platform style paints the client only.
  explicit TKBCaseLegendeHtml(TComponent* AOwner);

  virtual bool EstRadio() const = 0;
  // The visual state of the control's value (checked, grayed).
  virtual void EtatValeur(bool& ACoche, bool& AGrise) const = 0;
  // What a click of the user, Space or the accelerator does: the check box
  // toggles, the radio button checks itself.
  virtual void ActionUtilisateur() = 0;
  // OnClick when set, else the linked action.
  void Click() override;
  // The action's state copied into the control, without events.
  virtual void AppliquerAction(const TCustomAction& AAction);

  // The value set with no click at all (the linked action's state).
  virtual void CocherSansClic(bool AValeur) = 0;
  void MettreAJourEtat();
  void Loaded() override;
  void FontChanged() override;
  void ColorChanged() override;
  void EnabledChanged() override;
  void FocusRecu() override;
  void FocusPerdu() override;
  void Paint() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void KeyUp(Word& AKey, TShiftState AShift) override;
  bool TraiterAccelerateur(Word AKey) override;
  // The title of the element under the cursor.
  int HintShow(THintInfo& AHintInfo) override;

private:
  // The caption into the document; the remembered link goes.
  void ChargerCaption();
  // Lays out (AMesure: measures and takes the size) or paints on ACanvas.
  void DessinerCaseOuRadio(TCanvas& ACanvas, bool AMesure);
  void SurvolerCaption(TShiftState AShift, int AX, int AY);
  bool DeclencherHitNode(TShiftState AShift, int AX, int AY, const THitNodeEvent& AEvenement);
  // Whether a click at (AX, AY) on the caption was used (a link opened, a
  // node event answered true): it then neither toggles nor raises OnClick.
  bool TraiterClicCaption(int AX, int AY, TShiftState AShift);

  String FCaption;
  bool FHTMLCaption = false;
  TAlignment FAlignment = taRightJustify;
  bool FWordWrap = false;
  bool FAutoSize = true;
  TypeTailleCibleDPI FTailleCible;
  TRect FRectCaption;
  TRect FRectCase;
  std::unique_ptr<THtmlDocument> FDocument;
  std::unique_ptr<TBitmap> FBitmap;
  TPoint FPointAppui;
  bool FAppuiGauche = false;
  bool FEspaceEnfonce = false;
  THtmlInLine* FLienMemorise = nullptr;
  TEtatDessinCoche FEtat;
  bool FFocalise = false;
  std::unique_ptr<TControlActionLink> FLienAction;
};

class TKBCustomCheckBox : public TKBCaseLegendeHtml {
public:
  // Stops the Tab key.
  explicit TKBCustomCheckBox(TComponent* AOwner);

  TCheckBoxState State() const { return FState; }
  // A new state repaints and raises OnClick (or runs the action).
  void SetState(TCheckBoxState AValue);
  bool Checked() const override { return FState == cbChecked; }
  void SetChecked(bool AValue) override { SetState(AValue ? cbChecked : cbUnchecked); }
  // Whether the user's clicks go through the third state.
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool AValue) { FAllowGrayed = AValue; }

  // The state set with OnClick detached (a linked action still runs).
  void SetCheckedSansEvenement(bool AValeur);
  // State = cbChecked: grayed is not checked.
  bool EstEtatCoche() const { return FState == cbChecked; }

protected:
  bool EstRadio() const override { return false; }
  void EtatValeur(bool& ACoche, bool& AGrise) const override;
  void CocherSansClic(bool AValeur) override;
  // Unchecked to grayed (with AllowGrayed) or checked, checked to
  // unchecked, grayed to checked.
  void ActionUtilisateur() override;

private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
};

class TKBCheckBox : public TKBCustomCheckBox {
public:
  using TKBCustomCheckBox::TKBCustomCheckBox;
};

class TKBRadioButton : public TKBCaseLegendeHtml {
public:
  explicit TKBRadioButton(TComponent* AOwner);

  bool Checked() const override { return FChecked; }
  // Checking unchecks the other radio buttons of the parent with the same
  // GroupeIndex, then raises the click (OnClick or the action) unless
  // silenced; the Tab key stops only on the checked one.
  void SetChecked(bool AValue) override;
  int GroupeIndex() const { return FGroupeIndex; }
  void SetGroupeIndex(int AValue) { FGroupeIndex = AValue; }

  // Neither the click, nor OnClick, nor the linked action.
  void SetCheckedSansEvenement(bool AValeur);
  // OnClick detached; the linked action still runs.
  void CocherSansOnClick(bool AValeur);

protected:
  bool EstRadio() const override { return true; }
  void EtatValeur(bool& ACoche, bool& AGrise) const override;
  void ActionUtilisateur() override { SetChecked(true); }
  void CocherSansClic(bool AValeur) override { SetCheckedSansEvenement(AValeur); }
  // Checked silently, then OnClick or the action.
  void Click() override;

private:
  bool FChecked = false;
  int FGroupeIndex = 0;
  bool FSilencieux = false;
};

// Sets the value with OnClick detached (put back also when it raises).
void CocherSansEvenement(TKBCaseLegendeHtml& ACase, bool AValeur);

}  // namespace orv
