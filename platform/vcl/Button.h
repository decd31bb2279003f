// The push button of the console's dialogs, over the toolkit's push button:
// its caption's "&" letter is its accelerator, a click sets its form's
// ModalResult (which ends a modal run) and then runs its action or OnClick,
// and the form's Enter and Escape click its Default and Cancel buttons.
// GUI thread only.
#pragma once

#include <memory>

#include "platform/rtl/Types.h"
#include "platform/vcl/StdCtrls.h"

namespace orv {

class TBasicAction;
class TControlActionLink;

class TCustomButton : public TButtonControl {
public:
  explicit TCustomButton(TComponent* AOwner);
  ~TCustomButton() override;

  // Set into the parent form's ModalResult by a click; mrNone by default.
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult AValue) { FModalResult = AValue; }
  // The caption cut at blanks into lines as wide as the button.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  // The action the button shows and runs (see TControlActionLink); nullptr
  // for none or once it is freed.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* AAction);

  // Sets the form's ModalResult, then runs OnClick when the code set one,
  // else the linked action's Execute. The handlers may free the button.
  void Click() override;

protected:
  bool EstBoutonPoussoir() const override { return true; }
  void TexteModifie() override;
  void FontChanged() override;
  void Resize() override;
  void StyleElementsChanged() override;

private:
  struct Impl;
  // The toolkit's button takes the caption, cut into lines with WordWrap.
  void Actualiser();

  TModalResult FModalResult = 0;
  bool FWordWrap = false;
  std::unique_ptr<Impl> FImpl;
  std::unique_ptr<TControlActionLink> FLienAction;
};

class TButton : public TCustomButton {
public:
  using TCustomButton::TCustomButton;
};

}  // namespace orv
